/*
 * Reads, interprets and writes catalog records held in memory as bytes. ReadCatalogRecord walks
 * from header to header by the stored lengths until it reaches the wanted index, then checks that
 * record's length, values and point count before it accepts the points. The kind helpers and
 * CatalogRecordPoints work on a record already read, and AppendCatalogRecord writes the same
 * layout, so reader and writer must change together.
 */
#include "model/shapes/ShapeCatalog.h"

#include <cmath>
#include <cstring>

#include "model/shapes/CAreaShape.h"

namespace {

constexpr size_t kHeaderBytes = 16 + 4;
// Name, reserved vector, scale, texture index, kind and point count.
constexpr size_t kFieldBytes = 32 + 12 + 12 + 4 + 4 + 4;
constexpr size_t kPointBytes = 32;
// Course coordinates are inches on courses of a few miles; anything far beyond is damage.
constexpr float kLargestCoordinate = 1.0e7f;
constexpr float kLargestScale = 1.0e4f;

// Built up byte by byte, so neither the alignment of p nor the byte order of the machine matters.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
float F32(const uint8_t* p) {
  const uint32_t bits = U32(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
bool Finite(float f, float limit) { return std::isfinite(f) && std::fabs(f) <= limit; }

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
}
void PutF32(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  PutU32(out, bits);
}

}  // namespace

CatalogError ReadCatalogRecord(const uint8_t* data, size_t size, int64_t index, CatalogShapeRecord& record) {
  if (!data) size = 0;
  // On any error the record may already be partly filled, so its contents count only when kNone is
  // returned.
  if (index < 0) return CatalogError::kTooFewRecords;
  size_t pos = 0;
  for (int64_t k = 0;; ++k) {
    // Ending exactly at a record boundary, or inside a record before the wanted one, means too few
    // records; only a torn header of the wanted record itself is cut short.
    if (size - pos < kHeaderBytes) return pos == size || k < index ? CatalogError::kTooFewRecords : CatalogError::kCutShort;
    const uint32_t length = U32(data + pos + 16);
    // Cannot wrap below zero, since the check above left at least a header's worth of bytes.
    if (length > size - pos - kHeaderBytes) return k < index ? CatalogError::kTooFewRecords : CatalogError::kCutShort;
    if (k < index) {
      pos += kHeaderBytes + length;
      continue;
    }
    const uint8_t* p = data + pos;
    std::memcpy(record.guid, p, 16);
    if (length < kFieldBytes) return CatalogError::kBadLength;
    p += kHeaderBytes;
    std::memcpy(record.name, p, 32);
    p += 32;
    for (float& f : record.reserved) f = F32(p), p += 4;
    for (float& f : record.scale) f = F32(p), p += 4;
    record.textureIndex = int32_t(U32(p));
    p += 4;
    record.kind = F32(p);
    p += 4;
    const int32_t count = int32_t(U32(p));
    p += 4;
    // The product is taken in 64 bits so that a huge count cannot wrap. Three points need a length
    // of at least 68 + 3 * 32 = 164; surplus bytes are accepted.
    if (count < 0 || uint64_t(count) * kPointBytes > length - kFieldBytes) return CatalogError::kBadLength;
    // The y scale goes unchecked here, as does each point's y below; CatalogRecordPoints uses
    // neither.
    if (!Finite(record.scale[0], kLargestScale) || !Finite(record.scale[2], kLargestScale) ||
        !std::isfinite(record.kind))
      return CatalogError::kBadValue;
    if (count < 3) return CatalogError::kTooFewPoints;
    record.points.assign(size_t(count), CatalogShapePoint{});
    for (CatalogShapePoint& point : record.points) {
      point.x = F32(p);
      point.y = F32(p + 4);
      point.z = F32(p + 8);
      // Steps over the whole 32 bytes, of which only the first 12 are read.
      p += kPointBytes;
      if (!Finite(point.x, kLargestCoordinate) || !Finite(point.z, kLargestCoordinate)) return CatalogError::kBadValue;
    }
    return CatalogError::kNone;
  }
}

int CatalogKindNumber(float kind) {
  // Compared as a float before the truncation, so that no value is cast out of range.
  if (!(kind >= 1.0f && kind < 7.0f)) return 0;
  return int(kind);
}

int CatalogKindTextureType(int kind) {
  // Indexed by kind, with a filler at 0: kind 1 gives type 4 and kind 6 gives type 0.
  static constexpr int kTypes[] = {-1, 4, 3, 1, 2, 5, 0};
  return kind >= 1 && kind <= 6 ? kTypes[kind] : -1;
}

// Points are added after those the shape already holds.
void CatalogRecordPoints(const CatalogShapeRecord& record, CAreaShape& shape) {
  float sx = record.scale[0], sz = record.scale[2];
  if (record.kind == 6.0f) {
    sx *= 3.0f;
    sz *= 3.0f;
  }
  for (const CatalogShapePoint& point : record.points) {
    CShapePoint p;
    p.x = point.x * sx;
    p.z = point.z * sz;
    shape.Add(p);
  }
}

void AppendCatalogRecord(std::vector<uint8_t>& out, const CatalogShapeRecord& record) {
  out.insert(out.end(), record.guid, record.guid + 16);
  PutU32(out, uint32_t(kFieldBytes + record.points.size() * kPointBytes));
  out.insert(out.end(), record.name, record.name + 32);
  for (float f : record.reserved) PutF32(out, f);
  for (float f : record.scale) PutF32(out, f);
  PutU32(out, uint32_t(record.textureIndex));
  PutF32(out, record.kind);
  PutU32(out, uint32_t(record.points.size()));
  for (const CatalogShapePoint& point : record.points) {
    PutF32(out, point.x);
    PutF32(out, point.y);
    PutF32(out, point.z);
    // Fills the 12 bytes of coordinates up to kPointBytes.
    out.insert(out.end(), 20, uint8_t(0));
  }
}
