// Multimedia services: the periodic timer, the wave format record and RIFF file reading.
#pragma once

#include "platform/win32/WinError.h"
#include "platform/win32/WinTypes.h"

using MMRESULT = UINT;

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NOMEM 7
#define MMSYSERR_INVALPARAM 11

// ---- timer ----

#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97
#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001

using LPTIMECALLBACK = void(CALLBACK*)(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);
using TIMECALLBACK = void(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR);

// Each event runs on a thread of its own. The first call comes one period after the start;
// ticks that could not be delivered in time are dropped rather than delivered in a burst.
// Returns the event id, 0 when the event could not be made.
MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK proc, DWORD_PTR user, UINT event);
// After this returns no callback of the event starts again, and one that was running has
// finished, except when called from the event's own callback (that one finishes by itself).
MMRESULT timeKillEvent(UINT timerId);
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);

// ---- wave format ----

#define WAVE_FORMAT_PCM 1

#pragma pack(push, 1)
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
struct PCMWAVEFORMAT_ {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
};
#pragma pack(pop)
using PCMWAVEFORMAT = PCMWAVEFORMAT_;
using LPWAVEFORMATEX = WAVEFORMATEX*;
using LPCWAVEFORMATEX = const WAVEFORMATEX*;
static_assert(sizeof(WAVEFORMATEX) == 18);
static_assert(sizeof(PCMWAVEFORMAT) == 16);

// ---- RIFF file I/O ----

#define MMIOERR_BASE 256
#define MMIOERR_FILENOTFOUND (MMIOERR_BASE + 1)
#define MMIOERR_OUTOFMEMORY (MMIOERR_BASE + 2)
#define MMIOERR_CANNOTOPEN (MMIOERR_BASE + 3)
#define MMIOERR_CANNOTCLOSE (MMIOERR_BASE + 4)
#define MMIOERR_CANNOTREAD (MMIOERR_BASE + 5)
#define MMIOERR_CANNOTWRITE (MMIOERR_BASE + 6)
#define MMIOERR_CANNOTSEEK (MMIOERR_BASE + 7)
#define MMIOERR_CANNOTEXPAND (MMIOERR_BASE + 8)
#define MMIOERR_CHUNKNOTFOUND (MMIOERR_BASE + 9)
#define MMIOERR_UNBUFFERED (MMIOERR_BASE + 10)
#define MMIOERR_INVALIDFILE (MMIOERR_BASE + 16)

#define MMIO_READ 0x00000000
#define MMIO_WRITE 0x00000001
#define MMIO_READWRITE 0x00000002
#define MMIO_ALLOCBUF 0x00010000
#define MMIO_FHOPEN 0x0010
#define MMIO_FINDCHUNK 0x0010
#define MMIO_FINDRIFF 0x0020
#define MMIO_FINDLIST 0x0040

#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')
#define FOURCC_DOS mmioFOURCC('D', 'O', 'S', ' ')
#define FOURCC_MEM mmioFOURCC('M', 'E', 'M', ' ')

#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

using LPMMIOPROC = LRESULT(CALLBACK*)(LPSTR info, UINT msg, LPARAM p1, LPARAM p2);

struct MMIOINFO {
  DWORD dwFlags;
  FOURCC fccIOProc;
  LPMMIOPROC pIOProc;
  UINT wErrorRet;
  HANDLE htask;
  LONG cchBuffer;
  char* pchBuffer;
  char* pchNext;
  char* pchEndRead;
  char* pchEndWrite;
  LONG lBufOffset;
  LONG lDiskOffset;
  // Wide enough for a handle: FOURCC_DOS takes the open file handle in the first slot.
  DWORD_PTR adwInfo[3];
  DWORD dwReserved1;
  DWORD dwReserved2;
  HMMIO hmmio;
};
using LPMMIOINFO = MMIOINFO*;

struct MMCKINFO {
  FOURCC ckid;
  DWORD cksize;
  FOURCC fccType;
  DWORD dwDataOffset;
  DWORD dwFlags;
};
using LPMMCKINFO = MMCKINFO*;

// Opens for reading only: a named file, a memory image (FOURCC_MEM: pchBuffer/cchBuffer)
// or an open file handle (FOURCC_DOS: adwInfo[0]). On failure returns null and, when
// info is given, puts the reason into info->wErrorRet.
HMMIO mmioOpen(LPSTR fileName, LPMMIOINFO info, DWORD openFlags);
// MMIO_FHOPEN keeps a borrowed file handle open.
MMRESULT mmioClose(HMMIO mmio, UINT flags);
// Bytes read, 0 at the end, -1 on an error.
LONG mmioRead(HMMIO mmio, char* buffer, LONG count);
// New position, -1 on an error (including a position before the start).
LONG mmioSeek(HMMIO mmio, LONG offset, int origin);
// Chunk sizes are checked against the parent chunk and the end of the data: a chunk that
// claims to run past either gives MMIOERR_INVALIDFILE, never a read outside the data.
MMRESULT mmioDescend(HMMIO mmio, LPMMCKINFO chunk, const MMCKINFO* parent, UINT flags);
MMRESULT mmioAscend(HMMIO mmio, LPMMCKINFO chunk, UINT flags);
FOURCC mmioStringToFOURCC(LPCSTR text, UINT flags);
