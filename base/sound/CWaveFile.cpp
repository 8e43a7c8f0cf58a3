/*
 * Opens a WAV sound through the multimedia file functions and serves its sample bytes in order.
 * The open calls set up their source and then share the header reading, which keeps a copy of the
 * format and leaves the file at the start of the data chunk. Read moves forward from there, and
 * Rewind searches for the chunk again. The chunk's size field doubles as the count of bytes still
 * to read.
 */
#include "base/sound/CWaveFile.h"

#include <cstdlib>
#include <cstring>

CWaveFile::CWaveFile() = default;

CWaveFile::~CWaveFile() {
  Close();
}

BOOL CWaveFile::Open(const char* path) {
  Close();
  m_hmmio = mmioOpen(const_cast<LPSTR>(path), nullptr, MMIO_ALLOCBUF | MMIO_READ);
  if (!m_hmmio) {
    m_mmr = MMIOERR_CANNOTOPEN;
    return FALSE;
  }
  m_bOpenedByName = TRUE;
  return ReadHeader();
}

// The image is read in place, so the caller must keep it alive until Close.
BOOL CWaveFile::OpenMemory(void* image, DWORD size) {
  Close();
  MMIOINFO info;
  std::memset(&info, 0, sizeof info);
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = static_cast<char*>(image);
  info.cchBuffer = static_cast<LONG>(size > 0x7FFFFFFFu ? 0x7FFFFFFFu : size);
  m_hmmio = mmioOpen(nullptr, &info, MMIO_READ);
  if (!m_hmmio) {
    m_mmr = MMIOERR_CANNOTOPEN;
    return FALSE;
  }
  m_bFromMemory = TRUE;
  return ReadHeader();
}

BOOL CWaveFile::OpenHandle(HANDLE file, DWORD bufferSize) {
  Close();
  MMIOINFO info;
  std::memset(&info, 0, sizeof info);
  info.fccIOProc = FOURCC_DOS;
  // This is the size of the read buffer, not of the sound; the cap keeps it positive in a signed
  // field.
  info.cchBuffer = static_cast<LONG>(bufferSize > 0x7FFFFFFFu ? 0x7FFFFFFFu : bufferSize);
  info.adwInfo[0] = reinterpret_cast<DWORD_PTR>(file);
  m_hmmio = mmioOpen(nullptr, &info, MMIO_READ);
  if (!m_hmmio) {
    m_mmr = MMIOERR_CANNOTOPEN;
    return FALSE;
  }
  // Set before the header is read: a failure there calls Close, which must know to leave the
  // caller's handle open.
  m_bBorrowedHandle = TRUE;
  return ReadHeader();
}

void CWaveFile::FreeFormat() {
  std::free(m_pwfmt);
  m_pwfmt = nullptr;
}

void CWaveFile::Close() {
  FreeFormat();
  if (m_hmmio) {
    mmioClose(m_hmmio, m_bBorrowedHandle ? MMIO_FHOPEN : 0);
    m_hmmio = nullptr;
  }
  m_bOpenedByName = m_bFromMemory = m_bBorrowedHandle = FALSE;
}

BOOL CWaveFile::ReadHeader() {
  // Close leaves m_mmr alone, so GetError still gives the reason after a failed open.
  auto fail = [this](MMRESULT code) {
    m_mmr = code;
    Close();
    return FALSE;
  };
  m_nDataSize = m_nDuration = m_nBytesRead = 0;
  std::memset(&m_mmckiRiff, 0, sizeof m_mmckiRiff);
  std::memset(&m_mmckiFmt, 0, sizeof m_mmckiFmt);
  std::memset(&m_mmckiData, 0, sizeof m_mmckiData);

  if (mmioDescend(m_hmmio, &m_mmckiRiff, nullptr, 0) != 0 || m_mmckiRiff.ckid != FOURCC_RIFF ||
      m_mmckiRiff.fccType != mmioFOURCC('W', 'A', 'V', 'E')) {
    return fail(MMIOERR_INVALIDFILE);
  }

  m_mmckiFmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
  MMRESULT r = mmioDescend(m_hmmio, &m_mmckiFmt, &m_mmckiRiff, MMIO_FINDCHUNK);
  if (r != 0) return fail(r == MMIOERR_INVALIDFILE ? MMIOERR_INVALIDFILE : MMIOERR_CANNOTREAD);
  PCMWAVEFORMAT pcm;
  if (m_mmckiFmt.cksize < sizeof pcm ||
      mmioRead(m_hmmio, reinterpret_cast<char*>(&pcm), sizeof pcm) != static_cast<LONG>(sizeof pcm)) {
    return fail(MMIOERR_CANNOTREAD);
  }
  WORD extra = 0;
  // A PCM format is complete after its 16 bytes. Other formats add a count and that many bytes: in
  // a chunk of 50 the count may be at most 50 - 16 - 2 = 32.
  if (pcm.wFormatTag != WAVE_FORMAT_PCM) {
    if (m_mmckiFmt.cksize < sizeof pcm + sizeof extra ||
        mmioRead(m_hmmio, reinterpret_cast<char*>(&extra), sizeof extra) != static_cast<LONG>(sizeof extra)) {
      return fail(MMIOERR_CANNOTREAD);
    }
    // The extra bytes must lie inside the format chunk.
    if (extra > m_mmckiFmt.cksize - sizeof pcm - sizeof extra) return fail(MMIOERR_CANNOTREAD);
  }
  // No byte rate or frame size makes every length and duration meaningless.
  if (pcm.nAvgBytesPerSec == 0 || pcm.nBlockAlign == 0) return fail(MMIOERR_INVALIDFILE);

  m_pwfmt = static_cast<WAVEFORMATEX*>(std::calloc(1, sizeof(WAVEFORMATEX) + extra));
  if (!m_pwfmt) return fail(MMIOERR_OUTOFMEMORY);
  std::memcpy(m_pwfmt, &pcm, sizeof pcm);
  m_pwfmt->cbSize = extra;
  if (extra > 0 && mmioRead(m_hmmio, reinterpret_cast<char*>(m_pwfmt + 1), extra) != extra) {
    return fail(MMIOERR_CANNOTREAD);
  }
  m_nBlockAlign = pcm.nBlockAlign;
  m_nAvgDataRate = pcm.nAvgBytesPerSec;
  mmioAscend(m_hmmio, &m_mmckiFmt, 0);

  // Searches from just after the WAVE mark, so a data chunk placed before the format chunk is
  // found too.
  if (mmioSeek(m_hmmio, static_cast<LONG>(m_mmckiRiff.dwDataOffset + sizeof(FOURCC)), SEEK_SET) == -1) {
    m_mmr = MMIOERR_CANNOTSEEK;
  } else {
    m_mmckiData.ckid = mmioFOURCC('d', 'a', 't', 'a');
    m_mmr = mmioDescend(m_hmmio, &m_mmckiData, &m_mmckiRiff, MMIO_FINDCHUNK);
    // A data chunk that claims more than the file holds is damage, not a missing chunk.
    if (m_mmr == MMIOERR_INVALIDFILE) return fail(MMIOERR_INVALIDFILE);
    // Without a data chunk the open still succeeds, with a size and duration of 0.
    if (m_mmr != 0) m_mmckiData.cksize = 0;
  }
  m_nBytesRead = 0;
  m_nDataSize = m_mmckiData.cksize;
  // Rounded to the nearest millisecond: 33075 bytes at 22050 a second give 1500.
  m_nDuration = static_cast<DWORD>((static_cast<unsigned long long>(m_nDataSize) * 1000 + m_nAvgDataRate / 2) /
                                   m_nAvgDataRate);
  return TRUE;
}

DWORD CWaveFile::Read(void* buffer, DWORD count) {
  if (!m_hmmio || !buffer) return 0;
  // A request beyond the end is cut to what is left: with 1000 bytes remaining, asking for 2205
  // returns 1000. A short read from the file returns 0.
  DWORD k = count < m_mmckiData.cksize ? count : m_mmckiData.cksize;
  m_mmckiData.cksize -= k;
  LONG got = k ? mmioRead(m_hmmio, static_cast<char*>(buffer), static_cast<LONG>(k)) : 0;
  DWORD result = got == static_cast<LONG>(k) ? k : 0;
  m_nBytesRead += result;
  return result;
}

BOOL CWaveFile::Rewind() {
  if (!m_hmmio) return FALSE;
  if (mmioSeek(m_hmmio, static_cast<LONG>(m_mmckiRiff.dwDataOffset + sizeof(FOURCC)), SEEK_SET) == -1) {
    m_mmr = MMIOERR_CANNOTSEEK;
    return FALSE;
  }
  m_mmckiData.ckid = mmioFOURCC('d', 'a', 't', 'a');
  // Descending again restores the full chunk size, which Read had counted down.
  m_mmr = mmioDescend(m_hmmio, &m_mmckiData, &m_mmckiRiff, MMIO_FINDCHUNK);
  if (m_mmr != 0) return FALSE;
  m_nBytesRead = 0;
  return TRUE;
}

BYTE CWaveFile::GetSilenceByte() const {
  // Samples of 8 bits are unsigned with their middle at 128; wider ones are signed around 0.
  return m_pwfmt && m_pwfmt->wBitsPerSample == 8 ? 128 : 0;
}
