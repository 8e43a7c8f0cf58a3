// RIFF file reading over a named file, a memory image or a borrowed file handle.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/mm/MMSystem.h"
#include "platform/win32/FileApi.h"

namespace {

// Random access to the bytes behind one open multimedia file.
class MmioSource {
 public:
  // Closes nothing: a source gives up its handle in Close, which mmioClose calls before the
  // delete.
  virtual ~MmioSource() = default;
  // Bytes copied, or -1 on an error.
  virtual long long ReadAt(unsigned long long offset, char* buffer, unsigned long count) = 0;
  virtual unsigned long long Size() const = 0;
  virtual void Close(UINT flags) { (void)flags; }
};

// Borrows the caller's buffer without copying it, so the buffer must outlive the open file. Close
// stays the empty default.
class MemorySource : public MmioSource {
 public:
  MemorySource(const char* data, unsigned long long size) : data_(data), size_(size) {}
  long long ReadAt(unsigned long long offset, char* buffer, unsigned long count) override {
    // This test comes first because size_ - offset would wrap for an offset past the end. Near the
    // end the read is cut short: with 10 bytes, offset 8 and count 4, it copies 2.
    if (offset >= size_) return 0;
    unsigned long long n = size_ - offset < count ? size_ - offset : count;
    std::memcpy(buffer, data_ + offset, n);
    return static_cast<long long>(n);
  }
  unsigned long long Size() const override { return size_; }

 private:
  const char* data_;
  unsigned long long size_;
};

// The size is taken once at opening; a file that grows later still ends where it did then.
class HandleSource : public MmioSource {
 public:
  // owned: opened here by name, so closed whatever the caller's flags say.
  HandleSource(HANDLE handle, unsigned long long size, bool owned) : handle_(handle), size_(size), owned_(owned) {}
  long long ReadAt(unsigned long long offset, char* buffer, unsigned long count) override {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    // Every read sets the file pointer itself, so it does not matter where the owner of a borrowed
    // handle left it, but the owner will find it moved.
    if (!SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN)) return -1;
    DWORD got = 0;
    if (!ReadFile(handle_, buffer, count, &got, nullptr)) return -1;
    return got;
  }
  unsigned long long Size() const override { return size_; }
  void Close(UINT flags) override {
    if (owned_ || !(flags & MMIO_FHOPEN)) CloseHandle(handle_);
  }

 private:
  HANDLE handle_;
  unsigned long long size_;
  bool owned_;
};

// What an HMMIO points to. Reading, seeking, descending and ascending all share this one position,
// while the sources take explicit offsets and know nothing of it.
struct MmioFile {
  std::unique_ptr<MmioSource> source;
  unsigned long long position = 0;
};

MmioFile* FromHandle(HMMIO mmio) {
  return reinterpret_cast<MmioFile*>(mmio);
}

// A short read counts as failure and leaves the position where it was.
bool ReadExact(MmioFile* file, void* buffer, unsigned long count) {
  long long got = file->source->ReadAt(file->position, static_cast<char*>(buffer), count);
  if (got != static_cast<long long>(count)) return false;
  file->position += count;
  return true;
}

UINT Fail(LPMMIOINFO info, UINT code) {
  if (info) info->wErrorRet = code;
  return code;
}

}  // namespace

// The kind of source is chosen in order: FOURCC_MEM wins even when a file name is given,
// FOURCC_DOS counts only without a name, and everything else is opened by name.
HMMIO mmioOpen(LPSTR fileName, LPMMIOINFO info, DWORD openFlags) {
  if (openFlags & (MMIO_WRITE | MMIO_READWRITE)) {
    Fail(info, MMIOERR_CANNOTWRITE);
    return nullptr;
  }
  std::unique_ptr<MmioSource> source;
  if (info && info->fccIOProc == FOURCC_MEM) {
    if (!info->pchBuffer || info->cchBuffer < 0) {
      Fail(info, MMIOERR_CANNOTOPEN);
      return nullptr;
    }
    source = std::make_unique<MemorySource>(info->pchBuffer, static_cast<unsigned long long>(info->cchBuffer));
  } else if (info && info->fccIOProc == FOURCC_DOS && !fileName) {
    HANDLE handle = reinterpret_cast<HANDLE>(info->adwInfo[0]);
    LARGE_INTEGER size;
    if (!handle || handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(handle, &size) || size.QuadPart < 0) {
      Fail(info, MMIOERR_CANNOTOPEN);
      return nullptr;
    }
    source = std::make_unique<HandleSource>(handle, static_cast<unsigned long long>(size.QuadPart), false);
  } else {
    if (!fileName) {
      Fail(info, MMIOERR_CANNOTOPEN);
      return nullptr;
    }
    HANDLE handle = CreateFile(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
    LARGE_INTEGER size;
    if (handle == INVALID_HANDLE_VALUE) {
      Fail(info, MMIOERR_CANNOTOPEN);
      return nullptr;
    }
    if (!GetFileSizeEx(handle, &size) || size.QuadPart < 0) {
      // No HandleSource owns the handle yet, so it has to be closed here.
      CloseHandle(handle);
      Fail(info, MMIOERR_CANNOTOPEN);
      return nullptr;
    }
    source = std::make_unique<HandleSource>(handle, static_cast<unsigned long long>(size.QuadPart), true);
  }
  auto* file = new MmioFile;
  file->source = std::move(source);
  if (info) {
    info->wErrorRet = 0;
    info->hmmio = reinterpret_cast<HMMIO>(file);
  }
  return reinterpret_cast<HMMIO>(file);
}

MMRESULT mmioClose(HMMIO mmio, UINT flags) {
  MmioFile* file = FromHandle(mmio);
  if (!file) return MMSYSERR_INVALHANDLE;
  file->source->Close(flags);
  delete file;
  return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO mmio, char* buffer, LONG count) {
  MmioFile* file = FromHandle(mmio);
  if (!file || count < 0 || (!buffer && count > 0)) return -1;
  long long got = file->source->ReadAt(file->position, buffer, static_cast<unsigned long>(count));
  if (got < 0) return -1;
  // Moves by the bytes actually read, so after a short read the position stands at the end of the
  // data.
  file->position += static_cast<unsigned long long>(got);
  return static_cast<LONG>(got);
}

LONG mmioSeek(HMMIO mmio, LONG offset, int origin) {
  MmioFile* file = FromHandle(mmio);
  if (!file) return -1;
  long long base = 0;
  switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<long long>(file->position); break;
    case SEEK_END: base = static_cast<long long>(file->source->Size()); break;
    default: return -1;
  }
  long long to = base + offset;
  // The result must fit a LONG, hence the upper limit. A target past the end of the data is
  // accepted, and a refused one leaves the position alone. With 100 bytes, SEEK_END and -8 give
  // 92.
  if (to < 0 || to > 0x7FFFFFFFLL) return -1;
  file->position = static_cast<unsigned long long>(to);
  return static_cast<LONG>(to);
}

// Reads headers from the current position until one matches. The chunk is both input and output:
// ckid or fccType holds what to look for and is overwritten only on a match. The position may have
// moved even when the search fails.
MMRESULT mmioDescend(HMMIO mmio, LPMMCKINFO chunk, const MMCKINFO* parent, UINT flags) {
  MmioFile* file = FromHandle(mmio);
  if (!file || !chunk) return MMSYSERR_INVALPARAM;
  const unsigned long long fileSize = file->source->Size();
  unsigned long long end = fileSize;
  if (parent) {
    // Summed in 64 bits, since offset plus size can exceed a DWORD. The smaller of this and the
    // file size bounds the search.
    unsigned long long parentEnd = static_cast<unsigned long long>(parent->dwDataOffset) + parent->cksize;
    if (parentEnd < end) end = parentEnd;
  }
  const FOURCC wantId = chunk->ckid;
  const FOURCC wantType = chunk->fccType;
  for (;;) {
    // Eight bytes are one header, id and size. Running out is an ordinary "not found" for a
    // search, but an invalid file when the caller simply expected a next chunk.
    if (file->position + 8 > end) {
      return flags & (MMIO_FINDCHUNK | MMIO_FINDRIFF | MMIO_FINDLIST) ? MMIOERR_CHUNKNOTFOUND : MMIOERR_INVALIDFILE;
    }
    DWORD header[2];
    if (!ReadExact(file, header, sizeof header)) return MMIOERR_CANNOTREAD;
    MMCKINFO found{};
    found.ckid = header[0];
    found.cksize = header[1];
    found.dwDataOffset = static_cast<DWORD>(file->position);
    // RIFF and LIST chunks start their data with a four-byte type that cksize includes, so a
    // smaller size cannot be valid. dwDataOffset points at the type, and the position ends up 4
    // bytes after it.
    const bool hasType = found.ckid == FOURCC_RIFF || found.ckid == FOURCC_LIST;
    // A chunk may not claim more than its parent and the data hold.
    if (found.dwDataOffset + static_cast<unsigned long long>(found.cksize) > end ||
        (hasType && found.cksize < 4)) {
      return MMIOERR_INVALIDFILE;
    }
    if (hasType) {
      if (!ReadExact(file, &found.fccType, 4)) return MMIOERR_CANNOTREAD;
    }
    // Without a search flag the first chunk is taken, whatever it is. A chunk that does not match
    // is skipped whole, so chunks nested inside it are not searched.
    bool match = true;
    if (flags & MMIO_FINDCHUNK) {
      match = found.ckid == wantId;
    } else if (flags & MMIO_FINDRIFF) {
      match = found.ckid == FOURCC_RIFF && found.fccType == wantType;
    } else if (flags & MMIO_FINDLIST) {
      match = found.ckid == FOURCC_LIST && found.fccType == wantType;
    }
    if (match) {
      *chunk = found;
      return MMSYSERR_NOERROR;
    }
    // Chunks are padded to an even length.
    file->position = found.dwDataOffset + static_cast<unsigned long long>(found.cksize) + (found.cksize & 1u);
  }
}

MMRESULT mmioAscend(HMMIO mmio, LPMMCKINFO chunk, UINT flags) {
  (void)flags;
  MmioFile* file = FromHandle(mmio);
  if (!file || !chunk) return MMSYSERR_INVALPARAM;
  // Goes to the start of the next chunk, past the padding byte: data at 20 with size 5 gives 20 +
  // 5 + 1 = 26. The clamp below covers a last chunk whose padding byte was left out.
  unsigned long long to = static_cast<unsigned long long>(chunk->dwDataOffset) + chunk->cksize + (chunk->cksize & 1u);
  if (to > file->source->Size()) to = file->source->Size();
  file->position = to;
  return MMSYSERR_NOERROR;
}

FOURCC mmioStringToFOURCC(LPCSTR text, UINT flags) {
  (void)flags;
  char c[4] = {' ', ' ', ' ', ' '};
  // Short text is padded with spaces, so "abc" gives 'a', 'b', 'c', ' '; null gives four spaces,
  // and characters after the fourth are ignored.
  for (int i = 0; i < 4 && text && text[i]; ++i) c[i] = text[i];
  return mmioFOURCC(c[0], c[1], c[2], c[3]);
}
