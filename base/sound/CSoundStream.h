// What a placed sound source plays its sound through.
#pragma once

#include "platform/win32/WinTypes.h"

class AudioServices;

class CSoundStream {
 public:
  virtual ~CSoundStream() = default;
  virtual int OpenFromHandle(HANDLE file, DWORD size, AudioServices* audio) = 0;
  virtual int OpenFromMemory(void* image, DWORD size, AudioServices* audio) = 0;
  virtual int OpenFromFile(const char* path, AudioServices* audio) = 0;
  virtual int Close() = 0;
  virtual int Play() = 0;
  virtual int Stop() = 0;
  virtual int FadeOut(DWORD milliseconds) = 0;
  virtual void SetLooping(BOOL looping) = 0;
  virtual BOOL IsPlaying() = 0;
  virtual long SetVolume(long volume) = 0;
  // Two operations that streams of other kinds give a meaning; a streaming buffer answers 0.
  virtual long Reserved1(long a, long b, long c) = 0;
  virtual long Reserved2(long a, long b, long c) = 0;
};
