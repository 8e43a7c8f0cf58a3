// The librarian's thumbnail caches (<library GUID>.lsw): every record of a file that reads
// lies inside the file and loads as a picture from its own bytes alone; the records written
// again read back the same.
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/bitmaps/CDib.h"
#include "editor/catalog/LibrarySwapFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<BYTE> bytes(data, data + size);
  std::vector<CLibrarySwapFile::Record> records;
  CLibrarySwapFile::Stamp stamp;
  if (!CLibrarySwapFile::Parse(bytes, &records, &stamp)) return 0;
  FUZZ_CHECK(size >= 2 + CLibrarySwapFile::kStampSize);
  CLibrarySwapFile again;
  again.BeginWrite();
  for (const CLibrarySwapFile::Record& r : records) {
    FUZZ_CHECK(r.size >= CLibrarySwapFile::kBitmapHeader);
    FUZZ_CHECK(r.header + r.size <= size - CLibrarySwapFile::kStampSize);
    // A copy of just the record's bytes: drawing it must need nothing beyond them.
    const std::vector<BYTE> picture(data + r.header, data + r.header + r.size);
    CDib dib;
    if (dib.LoadSwapData(picture.data(), picture.size())) FUZZ_CHECK(dib.ImageSize() <= picture.size());
    FUZZ_CHECK(again.Append(r.index, r.kind, r.width, r.height, r.unplayable, r.freeDrop, picture.data(), picture.size()));
  }
  const std::string path = fuzz::InputFile(nullptr, 0, ".lsw");
  FUZZ_CHECK(again.Commit(path, stamp));
  CLibrarySwapFile reread;
  FUZZ_CHECK(reread.Read(path, stamp));
  FUZZ_CHECK(reread.GetRecordCount() == records.size());
  FUZZ_CHECK(reread.Bytes().size() == size && std::memcmp(reread.Bytes().data(), data, size) == 0);
  return 0;
}
