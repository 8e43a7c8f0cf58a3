// The shape catalog ("terrain.cat"): the first byte chooses which record is asked for; every
// record read whole lies inside the file, becomes a shape, and written again reads back the
// same.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "model/shapes/CAreaShape.h"
#include "model/shapes/ShapeCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int64_t index = data[0] == 0xFF ? -1 : int64_t(data[0] % 8);
  CatalogShapeRecord record;
  if (ReadCatalogRecord(data + 1, size - 1, index, record) != CatalogError::kNone) return 0;
  FUZZ_CHECK(record.points.size() >= 3);
  FUZZ_CHECK(record.points.size() * 32 <= size);
  CAreaShape shape;
  CatalogRecordPoints(record, shape);
  FUZZ_CHECK(size_t(shape.GetSize()) == record.points.size());
  const int kind = CatalogKindNumber(record.kind);
  FUZZ_CHECK(kind >= 0 && kind <= 6);
  std::vector<uint8_t> again;
  AppendCatalogRecord(again, record);
  CatalogShapeRecord reread;
  FUZZ_CHECK(ReadCatalogRecord(again.data(), again.size(), 0, reread) == CatalogError::kNone);
  FUZZ_CHECK(reread.points.size() == record.points.size());
  FUZZ_CHECK(std::memcmp(&reread.kind, &record.kind, sizeof record.kind) == 0);
  for (size_t k = 0; k < record.points.size(); ++k) {
    FUZZ_CHECK(std::memcmp(&reread.points[k].x, &record.points[k].x, sizeof(float)) == 0);
    FUZZ_CHECK(std::memcmp(&reread.points[k].z, &record.points[k].z, sizeof(float)) == 0);
  }
  return 0;
}
