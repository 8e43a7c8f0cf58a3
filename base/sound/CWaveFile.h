// Reads the format and the sample data of a RIFF WAVE sound from a named file, a memory
// image or an open file handle.
#pragma once

#include "platform/mm/MMSystem.h"

// Result codes beyond those of the multimedia file functions.
#define WAVEFILE_OK 0

class CWaveFile {
 public:
  CWaveFile();
  ~CWaveFile();
  CWaveFile(const CWaveFile&) = delete;
  CWaveFile& operator=(const CWaveFile&) = delete;

  BOOL Open(const char* path);
  BOOL OpenMemory(void* image, DWORD size);
  // The handle stays the caller's: closing the reader leaves it open.
  BOOL OpenHandle(HANDLE file, DWORD bufferSize);
  void Close();

  // Up to count bytes of the sample data; count when all of them arrived, else 0.
  DWORD Read(void* buffer, DWORD count);
  BOOL Rewind();
  BYTE GetSilenceByte() const;

  const WAVEFORMATEX* GetFormat() const { return m_pwfmt; }
  DWORD GetDuration() const { return m_nDuration; }
  DWORD GetAvgDataRate() const { return m_nAvgDataRate; }
  DWORD GetDataSize() const { return m_nDataSize; }
  DWORD GetNumBytesRead() const { return m_nBytesRead; }
  WORD GetBlockAlign() const { return m_nBlockAlign; }
  MMRESULT GetError() const { return m_mmr; }

 private:
  BOOL ReadHeader();
  void FreeFormat();

  WAVEFORMATEX* m_pwfmt = nullptr;
  HMMIO m_hmmio = nullptr;
  MMRESULT m_mmr = 0;
  MMCKINFO m_mmckiRiff{};
  MMCKINFO m_mmckiFmt{};
  MMCKINFO m_mmckiData{};
  DWORD m_nDuration = 0;
  WORD m_nBlockAlign = 0;
  DWORD m_nAvgDataRate = 0;
  DWORD m_nDataSize = 0;
  DWORD m_nBytesRead = 0;
  BOOL m_bOpenedByName = FALSE;
  BOOL m_bFromMemory = FALSE;
  BOOL m_bBorrowedHandle = FALSE;
};
