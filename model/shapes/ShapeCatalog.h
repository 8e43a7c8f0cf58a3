// The shape catalog ("terrain.cat"): ready-made land shapes, one record after another, each
// a GUID, the length of what follows, a name, a scale, a texture, a terrain kind and its
// points (little-endian). The reader takes the file's bytes and checks every record against
// its length and the bytes that remain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CAreaShape;

struct CatalogShapePoint {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct CatalogShapeRecord {
  uint8_t guid[16] = {};
  char name[32] = {};
  float reserved[3] = {};
  float scale[3] = {1.0f, 1.0f, 1.0f};
  int32_t textureIndex = 0;
  float kind = 0.0f;
  std::vector<CatalogShapePoint> points;
};

// Why a record could not be read.
enum class CatalogError {
  kNone,
  kTooFewRecords,    // the file ends before the record asked for
  kCutShort,         // a record's length runs past the end of the file
  kBadLength,        // the length is too small for the fields, or for the points it counts
  kBadValue,         // a scale, kind or point is not a finite number in range
  kTooFewPoints,     // fewer than the three points a land shape needs
};

// The index-th record of the catalog (0 the first); kNone when it was read whole.
CatalogError ReadCatalogRecord(const uint8_t* data, size_t size, int64_t index, CatalogShapeRecord& record);

// The terrain kind of the record as a whole number (1 to 6), or 0 for any other kind.
int CatalogKindNumber(float kind);
// The texture type of the default library that a catalog kind takes (-1: the record's own
// texture index).
int CatalogKindTextureType(int kind);
// The shape's points: each record point scaled in x and z, three times as large for kind 6.
void CatalogRecordPoints(const CatalogShapeRecord& record, CAreaShape& shape);

// A record in the file's layout, for the tests and the fuzzer's seeds.
void AppendCatalogRecord(std::vector<uint8_t>& out, const CatalogShapeRecord& record);
