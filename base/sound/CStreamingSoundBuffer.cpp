/*
 * Streams a WAV sound through a looping DirectSound buffer used as a ring. An open call makes the
 * reader, the buffer and an idle timer; Play primes the ring if needed and starts device and
 * timer. A tick then runs Service, which tops up the space the play cursor has freed, counts what
 * was played and steps a fade. The tick and the caller's thread share this state under one
 * section, which a thread may enter again, as Service does through Refill. Waiting for a tick
 * while holding that section would deadlock.
 */
#include "base/sound/CStreamingSoundBuffer.h"

#include <cstring>

#include "base/dx/ComRelease.h"
#include "base/sound/AudioServices.h"
#include "base/sound/CMultimediaTimer.h"
#include "base/sound/CWaveFile.h"
#include "platform/win32/WinBase.h"

CStreamingSoundBuffer::CStreamingSoundBuffer() = default;

CStreamingSoundBuffer::~CStreamingSoundBuffer() {
  Close();
}

// Shared by the open calls, which differ only in how the reader gets its source. The audio object
// is borrowed and must stay alive, since FadeOut asks it for the rolloff. A failed open leaves no
// reader, buffer or timer.
template <class OpenReader>
int CStreamingSoundBuffer::OpenWith(AudioServices* audio, OpenReader open) {
  Close();
  m_pAudio = audio;
  m_pWaveFile = new CWaveFile;
  if (!open(m_pWaveFile) || !CreateBuffer()) {
    m_pWaveFile->Close();
    delete m_pWaveFile;
    m_pWaveFile = nullptr;
    return 0;
  }
  m_pTimer = new CMultimediaTimer;
  m_pTimer->Setup(m_nStep, m_nStep, reinterpret_cast<DWORD_PTR>(this), TimerTick);
  return 1;
}

int CStreamingSoundBuffer::OpenFromFile(const char* path, AudioServices* audio) {
  if (!path || !audio) return 0;
  return OpenWith(audio, [&](CWaveFile* wave) { return wave->Open(path); });
}

int CStreamingSoundBuffer::OpenFromMemory(void* image, DWORD size, AudioServices* audio) {
  if (!image || !audio) return 0;
  return OpenWith(audio, [&](CWaveFile* wave) { return wave->OpenMemory(image, size); });
}

int CStreamingSoundBuffer::OpenFromHandle(HANDLE file, DWORD size, AudioServices* audio) {
  if (!file || file == INVALID_HANDLE_VALUE || !audio) return 0;
  return OpenWith(audio, [&](CWaveFile* wave) { return wave->OpenHandle(file, size); });
}

void CStreamingSoundBuffer::TimerTick(DWORD_PTR self) {
  reinterpret_cast<CStreamingSoundBuffer*>(self)->Service();
}

int CStreamingSoundBuffer::CreateBuffer() {
  const WAVEFORMATEX* format = m_pWaveFile->GetFormat();
  const unsigned long long rate = m_pWaveFile->GetAvgDataRate();
  m_nDuration = m_pWaveFile->GetDuration();
  // Adding 500 rounds to the nearest byte: at 22050 bytes a second, 2000 ms gives 44100 bytes and
  // a step of 100 ms gives 2205.
  unsigned long long size = (rate * m_nBufLength + 500) / 1000;
  if (size > m_pWaveFile->GetDataSize()) size = m_pWaveFile->GetDataSize();
  const unsigned long long step = (rate * m_nStep + 500) / 1000;
  // A byte rate too small for one byte a step cannot be streamed.
  if (step == 0) return 0;
  size += size % step;
  // Whole frames only: a ring that wraps inside a frame mixes up its channels.
  size -= size % m_pWaveFile->GetBlockAlign();
  if (size == 0 || size > DSBSIZE_MAX) return 0;
  m_dwBufferSize = static_cast<DWORD>(size);

  std::memset(&m_dsbd, 0, sizeof m_dsbd);
  m_dsbd.dwSize = kDSBufferDescSize32;
  m_dsbd.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME;
  m_dsbd.dwBufferBytes = m_dwBufferSize;
  m_dsbd.lpwfxFormat = const_cast<WAVEFORMATEX*>(format);
  IDirectSound* ds = m_pAudio->GetPDS();
  if (!ds) return 0;
  IDirectSoundBuffer* buffer = nullptr;
  if (FAILED(ds->CreateSoundBuffer(&m_dsbd, &buffer, nullptr)) || !buffer) return 0;
  m_pDSB = buffer;
  Prime();
  return 1;
}

// Fills the ring from the start of the sound. Play clears the flag, so a replay primes again and
// begins at the first byte.
int CStreamingSoundBuffer::Prime() {
  CSingleLock lock(&m_csState, TRUE);
  if (m_bPrimed) return 1;
  m_dwWritePos = 0;
  m_pWaveFile->Rewind();
  m_pDSB->SetCurrentPosition(0);
  int result = Refill(m_dwBufferSize);
  m_bPrimed = TRUE;
  return result;
}

HRESULT CStreamingSoundBuffer::LockAtWritePosition(DWORD bytes, void** p1, DWORD* n1, void** p2, DWORD* n2,
                                                   bool* restored) {
  *restored = false;
  // The span wraps at the end of the ring, so it can come back in two pieces, the second starting
  // at offset 0.
  HRESULT hr = m_pDSB->Lock(m_dwWritePos, bytes, p1, n1, p2, n2, 0);
  if (hr == DSERR_BUFFERLOST) {
    *restored = true;
    return m_pDSB->Restore();
  }
  return hr;
}

// Copies sample data to the write position, which moves by what was read and not by what was
// asked. A buffer that had to be restored gets no data in this call.
int CStreamingSoundBuffer::Refill(DWORD bytes) {
  CSingleLock lock(&m_csState, TRUE);
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  bool restored = false;
  HRESULT hr = LockAtWritePosition(bytes, &p1, &n1, &p2, &n2, &restored);
  if (restored) return SUCCEEDED(hr) ? 1 : 0;
  if (FAILED(hr)) return 0;
  DWORD read1 = m_pWaveFile->Read(p1, n1);
  DWORD read2 = 0;
  bool complete = read1 == n1;
  if (complete && p2 && n2) {
    read2 = m_pWaveFile->Read(p2, n2);
    complete = read2 == n2;
  }
  m_dwWritePos = (m_dwWritePos + read1 + read2) % m_dwBufferSize;
  m_pDSB->Unlock(p1, read1, p2, read2);
  return complete ? 1 : 0;
}

// Keeps old samples in the ring from being heard again while the last data of a one-shot sound
// plays out.
int CStreamingSoundBuffer::FillSilence(DWORD bytes) {
  CSingleLock lock(&m_csState, TRUE);
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  bool restored = false;
  HRESULT hr = LockAtWritePosition(bytes, &p1, &n1, &p2, &n2, &restored);
  if (restored) return SUCCEEDED(hr) ? 1 : 0;
  if (FAILED(hr)) return 0;
  const BYTE silence = m_pWaveFile->GetSilenceByte();
  if (p1) std::memset(p1, silence, n1);
  if (p2) std::memset(p2, silence, n2);
  m_dwWritePos = (m_dwWritePos + n1 + n2) % m_dwBufferSize;
  m_pDSB->Unlock(p1, n1, p2, n2);
  return 1;
}

DWORD CStreamingSoundBuffer::GetWritableBytes() {
  DWORD play = 0, write = 0;
  if (FAILED(m_pDSB->GetCurrentPosition(&play, &write))) return 0;
  return WritableBytesAt(play);
}

DWORD CStreamingSoundBuffer::WritableBytesAt(DWORD play) {
  CSingleLock lock(&m_csState, TRUE);
  // Equal positions count as a full ring with nothing to write, as after a complete priming. In a
  // ring of 44100, writing at 40000 and playing at 1000 leaves 4100 + 1000 = 5100 bytes.
  if (m_dwWritePos <= play) return play - m_dwWritePos;
  return m_dwBufferSize - m_dwWritePos + play;
}

void CStreamingSoundBuffer::CountPlayed(DWORD play, DWORD now) {
  const unsigned long long size = m_dwBufferSize;
  // Distance round the ring since the last tick: from 40000 to 1000 in a ring of 44100 is 5100.
  const unsigned long long advance = (play + size - m_dwLastCursor % size) % size;
  const unsigned long long byClock =
      static_cast<unsigned long long>(now - m_nLastTick) * m_pWaveFile->GetAvgDataRate() / 1000;
  // Laps implied by the clock, rounded to the nearest. After 2100 ms at 22050 bytes a second the
  // clock says 46305; a cursor advance of 2205 leaves 44100, which is one lap.
  const unsigned long long laps = byClock > advance ? (byClock - advance + size / 2) / size : 0;
  m_ullPlayed += advance + laps * size;
  m_dwLastCursor = play;
  m_nLastTick = now;
}

int CStreamingSoundBuffer::Play() {
  if (!m_pDSB) return 0;
  if (IsPlaying() && SoundEnabled == 1) Stop();
  // Starting the timer stops a running event first; that waits for its tick, which needs
  // the section, so it happens before the section is taken.
  if (m_pTimer) m_pTimer->Stop();
  CSingleLock lock(&m_csState, TRUE);
  if (!m_bPrimed) Prime();
  HRESULT hr = m_pDSB->Play(0, 0, DSBPLAY_LOOPING);
  if (hr == DSERR_BUFFERLOST) hr = m_pDSB->Restore();
  if (FAILED(hr)) return 0;
  if (!m_pTimer || !m_pTimer->Start()) {
    if (SoundEnabled == 1) m_pDSB->Stop();
    return 0;
  }
  m_nTimeStarted = timeGetTime();
  m_nLastTick = m_nTimeStarted;
  m_ullPlayed = 0;
  m_dwLastCursor = 0;
  m_bPlaying = TRUE;
  m_bPrimed = FALSE;
  m_nFadeSteps = -1;
  return 1;
}

int CStreamingSoundBuffer::Stop() {
  {
    CSingleLock lock(&m_csState, TRUE);
    // Clearing the flag makes a tick that was waiting for the section return without work.
    if (m_bPlaying) {
      m_bPlaying = FALSE;
      m_nFadeSteps = -1;
      if (SoundEnabled == 1 && m_pDSB) m_pDSB->Stop();
    }
  }
  // Outside the section: from the UI thread this waits for a tick in progress.
  if (m_pTimer) m_pTimer->Stop();
  return 1;
}

int CStreamingSoundBuffer::Close() {
  if (SoundEnabled == 1) Stop();
  // The timer goes first: its destructor lets a tick in progress finish.
  delete m_pTimer;
  m_pTimer = nullptr;
  // Taken only after the timer is gone, because its destructor waits for a tick that may need this
  // section.
  CSingleLock lock(&m_csState, TRUE);
  if (m_pWaveFile) {
    m_pWaveFile->Close();
    delete m_pWaveFile;
    m_pWaveFile = nullptr;
  }
  ReleaseAndClear(m_pDSB);
  // What was primed was the buffer just released; a new one must be primed again.
  m_bPrimed = FALSE;
  m_dwWritePos = 0;
  return 1;
}

int CStreamingSoundBuffer::FadeOut(DWORD milliseconds) {
  CSingleLock lock(&m_csState, TRUE);
  if (!m_pDSB) return 0;
  // A fade shorter than one step takes one step.
  int steps = static_cast<int>(milliseconds / m_nStep);
  if (steps < 1) steps = 1;
  m_nFadeSteps = steps;
  // For 2000 ms there are 2000 / 100 = 20 steps of 10000 / 20 = 500. A listener rolloff of 0.05
  // turns that into 500 * 0.05 * 10 = 250.
  m_lFadeStep = 10000 / steps;
  float rolloff = 0.0f;
  if (m_pAudio && m_pAudio->GetListenerRolloffFactor(&rolloff)) {
    m_lFadeStep = static_cast<long>(static_cast<double>(m_lFadeStep) * rolloff * 10.0);
  }
  LONG volume = 0;
  m_pDSB->GetVolume(&volume);
  // The fade counts down from this copy, so a SetVolume call during a fade lasts only until the
  // next tick.
  m_lVolume = volume;
  return 1;
}

void CStreamingSoundBuffer::SetLooping(BOOL looping) {
  CSingleLock lock(&m_csState, TRUE);
  m_bLooping = looping;
}

BOOL CStreamingSoundBuffer::IsPlaying() {
  CSingleLock lock(&m_csState, TRUE);
  return m_bPlaying;
}

long CStreamingSoundBuffer::SetVolume(long volume) {
  return m_pDSB ? m_pDSB->SetVolume(volume) : 0;
}

int CStreamingSoundBuffer::Service() {
  CSingleLock lock(&m_csState, TRUE);
  if (!m_bPlaying) return 0;
  int result = 1;
  const DWORD now = timeGetTime();
  m_nTimeElapsed = now - m_nTimeStarted;
  DWORD play = 0, write = 0;
  const bool cursor = SUCCEEDED(m_pDSB->GetCurrentPosition(&play, &write));
  if (cursor) CountPlayed(play, now);
  // The end of a one-shot sound is the play cursor passing its last byte: the clock runs
  // ahead of a device that started late and would cut the sound short. Only a device that
  // cannot tell its cursor is stopped by the clock.
  const bool ended = cursor ? m_ullPlayed >= m_pWaveFile->GetDataSize() : m_nTimeElapsed >= m_nDuration;
  if (ended && !m_bLooping) {
    if (SoundEnabled == 1) Stop();
  } else {
    DWORD n = cursor ? WritableBytesAt(play) : 0;
    if (n == 0) {
      result = 0;
    } else {
      // With 1000 bytes left and 2205 free, 1000 are copied first; the other 1205 are silence for
      // a one-shot sound, or come from the rewound start for a looping one.
      const DWORD remaining = m_pWaveFile->GetDataSize() - m_pWaveFile->GetNumBytesRead();
      bool fill = true;
      if (remaining == 0) {
        if (!m_bLooping) {
          result = FillSilence(n);
          fill = false;
        } else if (!m_pWaveFile->Rewind()) {
          result = 0;
          fill = false;
        }
      } else if (remaining < n) {
        if (!Refill(remaining)) {
          result = 0;
          fill = false;
        } else {
          n -= remaining;
          if (!m_bLooping) {
            result = FillSilence(n);
            fill = false;
          } else if (!m_pWaveFile->Rewind()) {
            result = 0;
            fill = false;
          }
        }
      }
      if (fill) result = Refill(n);
    }
  }
  // The last step leaves 0, so the stop comes one tick after it. Stop sets -1, meaning no fade, so
  // a sound stopped above is not faded as well.
  if (m_nFadeSteps == 0) {
    if (SoundEnabled == 1) Stop();
  } else if (m_nFadeSteps > 0) {
    --m_nFadeSteps;
    m_lVolume -= m_lFadeStep;
    SetVolume(m_lVolume);
  }
  return result;
}
