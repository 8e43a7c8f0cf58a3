// Plays one WAV sound through a secondary buffer of about two seconds that a periodic timer
// refills from the sound's data.
#pragma once

#include "platform/dx/DSound.h"
#include "platform/mfc/Sync.h"
#include "base/sound/CSoundStream.h"

class AudioServices;
class CMultimediaTimer;
class CWaveFile;

class CStreamingSoundBuffer : public CSoundStream {
 public:
  CStreamingSoundBuffer();
  ~CStreamingSoundBuffer() override;
  CStreamingSoundBuffer(const CStreamingSoundBuffer&) = delete;
  CStreamingSoundBuffer& operator=(const CStreamingSoundBuffer&) = delete;

  int OpenFromHandle(HANDLE file, DWORD size, AudioServices* audio) override;
  int OpenFromMemory(void* image, DWORD size, AudioServices* audio) override;
  int OpenFromFile(const char* path, AudioServices* audio) override;
  int Close() override;
  int Play() override;
  int Stop() override;
  int FadeOut(DWORD milliseconds) override;
  void SetLooping(BOOL looping) override;
  BOOL IsPlaying() override;
  long SetVolume(long volume) override;
  long Reserved1(long, long, long) override { return 0; }
  long Reserved2(long, long, long) override { return 0; }

  virtual int CreateBuffer();
  virtual int Prime();
  virtual int Refill(DWORD bytes);
  virtual int FillSilence(DWORD bytes);
  virtual DWORD GetWritableBytes();
  // One timer tick: keeps the buffer ahead of the play cursor, ends and fades the sound.
  virtual int Service();

  DWORD GetBufferSize() const { return m_dwBufferSize; }
  DWORD GetWritePosition() const { return m_dwWritePos; }
  int GetFadeSteps() const { return m_nFadeSteps; }
  long GetFadeVolumeStep() const { return m_lFadeStep; }

 private:
  template <class OpenReader>
  int OpenWith(AudioServices* audio, OpenReader open);
  static void TimerTick(DWORD_PTR self);
  HRESULT LockAtWritePosition(DWORD bytes, void** p1, DWORD* n1, void** p2, DWORD* n2, bool* restored);
  DWORD WritableBytesAt(DWORD play);
  // Counts the bytes the play cursor went through since the last tick; whole laps of the
  // ring, which the cursor cannot show, are told by the clock.
  void CountPlayed(DWORD play, DWORD now);

  AudioServices* m_pAudio = nullptr;
  CWaveFile* m_pWaveFile = nullptr;
  CMultimediaTimer* m_pTimer = nullptr;
  BOOL m_bPrimed = FALSE;
  BOOL m_bPlaying = FALSE;
  DSBUFFERDESC m_dsbd{};
  DWORD m_dwWritePos = 0;
  DWORD m_nBufLength = 2000;
  DWORD m_dwBufferSize = 0;
  DWORD m_nStep = 100;
  DWORD m_nDuration = 0;
  DWORD m_nTimeStarted = 0;
  DWORD m_nTimeElapsed = 0;
  BOOL m_bLooping = FALSE;
  IDirectSoundBuffer* m_pDSB = nullptr;
  // A one-shot sound ends once the play cursor has gone through all of its data.
  unsigned long long m_ullPlayed = 0;
  DWORD m_dwLastCursor = 0;
  DWORD m_nLastTick = 0;
  int m_nFadeSteps = -1;
  long m_lFadeStep = 0;
  long m_lVolume = 0;
  // The timer's tick and the UI thread both change the playing state and the write
  // position; both take this section.
  CCriticalSection m_csState;
};
