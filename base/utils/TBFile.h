// A stdio file with typed little-endian reads and writes, scrambled raw data, compressed
// blocks and an optional window onto part of the file.
//
// Block: method | 0x80 (1 byte; 0 stored, 3 TBCrush), packed size + 4 and unpacked size
// (4 bytes each, little-endian), then the packed bytes.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "platform/win32/WinTypes.h"

class TBFile {
 public:
  TBFile() = default;
  TBFile(const char* path, const char* mode);
  ~TBFile();

  // One owner per stream: a copy would close it twice.
  TBFile(const TBFile&) = delete;
  TBFile& operator=(const TBFile&) = delete;
  TBFile(TBFile&& other) noexcept;
  TBFile& operator=(TBFile&& other) noexcept;

  // False when already open, the path is empty or the file cannot be opened. The path may
  // be in Windows form.
  bool Open(const char* path, const char* mode);
  // The fclose result; -1 when not open. Clears the window too.
  int Close();
  bool IsOpen() const { return m_file != nullptr; }
  static bool Exist(const char* path);

  // Limits positions, sizes and reads to `length` bytes from `start` (length 0: the whole
  // file) and moves to the window's start.
  bool SetWindow(long start, long length);

  // Raw data, scrambled on the way out and unscrambled on the way in; the count moved.
  DWORD Read(void* buffer, DWORD size);
  DWORD Write(const void* buffer, DWORD size);

  bool Read(char& value);
  bool Read(short& value);
  bool Read(long& value);
  bool Write(char value);
  bool Write(short value);
  bool Write(long value);
  bool ReadInt8(BYTE& value);
  bool ReadInt16(WORD& value);
  bool ReadInt32(DWORD& value);
  bool WriteInt8(BYTE value);
  bool WriteInt16(WORD value);
  bool WriteInt32(DWORD value);

  // Reads up to and including a zero byte, at most `size` bytes (nothing when size is 0:
  // the buffer's length must be known); the count read.
  DWORD ReadString(char* buffer, DWORD size);
  // The text without its terminator, at most `size` bytes when size is not 0.
  DWORD WriteString(const char* text, DWORD size = 0);
  int Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  long Tell() const;
  int Seek(long offset, int origin);
  void Rewind() { Seek(0, SEEK_SET); }
  long Size() const;
  bool Eof() const;

  // Writes one block; the packed size, 0 when nothing could be written. Methods 1 and 2
  // have no packing and are refused.
  DWORD Compress(const void* data, DWORD size, int method);
  // Reads one block into *buffer (allocated with malloc when *buffer is null; the caller
  // frees it). A caller's buffer needs a non-zero `sizeLimit`, its length. An old block
  // (no high bit, accepted on request) has only its packed size and unpacks `sizeLimit`
  // bytes. Returns the unpacked size, 0 on any failure with *buffer unchanged.
  DWORD Uncompress(void** buffer, DWORD sizeLimit, bool acceptOldForm);

 private:
  DWORD ReadRaw(void* buffer, DWORD size);
  DWORD WriteRaw(const void* buffer, DWORD size);
  long Remaining() const;
  void Clear();

  long m_windowStart = 0;
  long m_windowLength = 0;
  long m_windowPosition = 0;
  DWORD m_reserved = 0;
  FILE* m_file = nullptr;
};
