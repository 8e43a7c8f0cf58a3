/*
 * Turns packed course and object records into usable values and back. Poly objects take two forms,
 * one living in a loaded block and reached through offsets, one built in memory with arrays of its
 * own; the accessors hide the difference, so Transform and Write serve both. A block from a file
 * has to pass ValidatePolyObject before the accessors follow its offsets. Compact vertices depend
 * on one process-wide set of scales, which must be the same when they are encoded and decoded. The
 * two helper classes step over full or compact arrays and hand out full records by value.
 */
#include "turfdex/format/ContainerRecords.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/mfc/CFile.h"

namespace {

// The position of a name is its type number, so the order has to match TextureTypesE.
const char* const kTextureTypeNames[kNumTextureTypes] = {
    "Green", "Fringe", "Fairway", "Rough", "WeedRough", "BunkerSand",
    "Water", "Cement", "Asphalt", "TeeBox", "Flowerbed", "WoodChips"};

// The decoding parameters of compressed vertices, shared by the whole process. The
// texture-coordinate scale is always 1, so it is not kept.
struct CompressionScales {
  float origin[3] = {0, 0, 0};
  float heightScale = 1;
  float groundScale = 1;
  // The inverses are kept beside the scales so that Decode multiplies instead of dividing for each
  // coordinate.
  float invHeight = 1;
  float invGround = 1;
};
CompressionScales g_scales;

// A zero scale gives a zero inverse, so decoding with it puts each point on the origin instead of
// producing infinities.
float SafeInverse(float v) { return v != 0.0f ? 1.0f / v : 0.0f; }

// Truncates to an integer without the undefined behaviour of an out-of-range cast.
LONG TruncateToLong(float v) {
  // The bound is the largest float below 2^31. The test is written as a negated range because NaN
  // fails both comparisons and so ends up here as 0 too.
  if (!(v > -2147483520.0f && v < 2147483520.0f)) {
    return 0;
  }
  return LONG(v);
}

// Bit 19 is the sign of a 20-bit value: 0x7FFFF stays 524287, 0x80000 becomes -524288 and 0xFFFFF
// becomes -1. Higher bits of the input are dropped first.
LONG SignExtend20(DWORD v) {
  v &= 0xFFFFF;
  return (v & 0x80000) ? LONG(v | 0xFFF00000u) : LONG(v);
}

}  // namespace

int GetTextureType(const char* text) {
  if (text == nullptr) {
    return -1;
  }
  for (int i = 0; i < kNumTextureTypes; ++i) {
    if (strcasecmp(text, kTextureTypeNames[i]) == 0) {
      return i;
    }
  }
  return -1;
}

// An unknown number gives an empty string, not null, so the result can be used as text without a
// test.
const char* GetTextureTypeName(int type) {
  return (type >= 0 && type < kNumTextureTypes) ? kTextureTypeNames[type] : "";
}

void tagDescriptor::SetToCD(DWORD base) {
  RemoveFromRam();
  // The sum is formed in 64 bits so that it cannot wrap: base 0xFFFFFFF0 with location2 0x20
  // exceeds 32 bits and leaves the flag as it is. The block counts as out of memory in either
  // case.
  if (IsOnHD() && ULONGLONG(base) + location2 <= 0xFFFFFFFFull) {
    SetLocToCD();
  }
}

// ---- poly objects ----

tagPolyObject::tagPolyObject() {
  std::memset(static_cast<void*>(this), 0, kHeadSize);
}

tagPolyObject::~tagPolyObject() {
  if (!OwnsArrays()) {
    return;  // lives in a loaded block
  }
  // Neighbouring groups may share one point array, so it is freed only at the first group of such
  // a run. Groups that share have to be adjacent, since just the previous pointer is remembered.
  // Triangle arrays are not shared and are freed for each group.
  const FileVertex* previous = nullptr;
  for (int i = 0; i < numGroups; ++i) {
    tagPolyGroup& g = Group(i);
    if (g.memPoints != previous) {
      delete[] g.memPoints;
    }
    previous = g.memPoints;
    delete[] g.memPolys;
    g.memPoints = nullptr;
    g.memPolys = nullptr;
  }
}

// Collapses the box to one point. Call it with the first point before UpdateExtents; a new
// object's box is all zero, so growing that one would draw the coordinate origin into it.
void tagPolyObject::SetExtents(float x, float y, float z) {
  minXYZ[0] = maxXYZ[0] = x;
  minXYZ[1] = maxXYZ[1] = y;
  minXYZ[2] = maxXYZ[2] = z;
}

void tagPolyObject::UpdateExtents(float x, float y, float z) {
  const float p[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    minXYZ[i] = std::min(minXYZ[i], p[i]);
    maxXYZ[i] = std::max(maxXYZ[i], p[i]);
  }
}

void tagPolyObject::SetName(const char* text) {
  std::memset(name, 0, sizeof(name));
  if (text != nullptr) {
    // A text of 24 or more characters fills the whole field without a closing zero. The terminator
    // byte lies directly behind the field, so Name() still ends there; a 30-character text keeps
    // its first 24.
    std::memcpy(name, text, std::min(std::strlen(text), sizeof(name)));
  }
  terminator = 0;
}

PolyIndex* tagPolyObject::GetPolys(int group) {
  tagPolyGroup& g = Group(group);
  if (g.memPolys != nullptr) {
    return g.memPolys;
  }
  return reinterpret_cast<PolyIndex*>(reinterpret_cast<BYTE*>(this) + g.polyOffset);
}

FileVertex* tagPolyObject::GetPoints(int group) {
  tagPolyGroup& g = Group(group);
  if (g.memPoints != nullptr) {
    return g.memPoints;
  }
  return reinterpret_cast<FileVertex*>(reinterpret_cast<BYTE*>(this) + g.pointOffset);
}

// For arrays built in memory the stored offset only says that info exists, and the address is
// computed from the end of the triangles. For a block the offset is real and counts from the
// object's start.
BYTE* tagPolyObject::GetExtendedInfo(int group) {
  const tagPolyGroup& g = Group(group);
  if (g.extendedOffset == 0) {
    return nullptr;
  }
  if (g.memPolys != nullptr) {
    return reinterpret_cast<BYTE*>(g.memPolys + size_t(g.numPolys) * 3);
  }
  return reinterpret_cast<BYTE*>(this) + g.extendedOffset;
}

tagPolyObject* CreateEmptyPolyObject(int groups) {
  groups = std::max(groups, 0);
  // The groups lie behind the head in the same allocation, so plain new would be too small: two
  // groups need 61 + 2 * 44 = 149 bytes.
  void* memory = ::operator new(tagPolyObject::SizeFor(groups));
  std::memset(memory, 0, tagPolyObject::SizeFor(groups));
  auto* object = new (memory) tagPolyObject();
  std::memset(static_cast<void*>(object->Groups()), 0, sizeof(tagPolyGroup) * size_t(groups));
  object->numGroups = groups;
  // Set after the constructor has run, since that zeroes the head. This mark is what lets the
  // destructor free the group arrays.
  object->reserved32 = tagPolyObject::kOwnsArrays;
  return object;
}

// Only for objects from CreateEmptyPolyObject. The destructor leaves the arrays of an object
// inside a loaded block alone, but delete would still try to free the object's own address, which
// is no allocation.
void DestroyPolyObject(tagPolyObject* object) {
  if (object == nullptr) {
    return;
  }
  delete object;
}

void tagPolyObject::CreateGroup(int index, int triangles, int points, int texture, const void* extended,
                                DWORD length) {
  if (numGroups <= 0) {
    return;
  }
  // A negative index lands on group 0, one past the end on the last group.
  index = std::clamp(index, 0, numGroups - 1);
  triangles = std::max(triangles, 0);
  points = std::max(points, 0);
  tagPolyGroup& g = Group(index);
  g.length = length;
  g.numPolys = triangles;
  g.numPoints = points;
  g.texture = texture;
  // At least one element is allocated, so the pointer is non-null even for a group without points
  // and GetPoints picks it rather than the unset offset.
  g.memPoints = new FileVertex[size_t(points) > 0 ? size_t(points) : 1]();
  // The extended info (its own size in its first DWORD) travels behind the triangles.
  DWORD extendedSize = 0;
  if (extended != nullptr) {
    std::memcpy(&extendedSize, extended, 4);
    extendedSize = std::max<DWORD>(extendedSize, 4);
  }
  const size_t polyEntries = size_t(triangles) * 3;
  // The info's byte size is rounded up to whole WORD entries, and one spare entry keeps the array
  // from being empty. Two triangles with 10 bytes of info take 6 + 5 + 1 = 12 entries.
  g.memPolys = new PolyIndex[polyEntries + (extendedSize + 1) / 2 + 1]();
  g.extendedOffset = 0;
  if (extended != nullptr) {
    std::memcpy(g.memPolys + polyEntries, extended, extendedSize);
    g.extendedOffset = 1;  // in memory only a marker: the block follows the triangles
  }
  numPoints += points;
}

// A quarter turn takes (1, 0, 0) to (0, 0, 1). The stored extents are not touched, so they
// describe the object as it was before the move.
void tagPolyObject::Transform(float x, float y, float z, float angle, float scale) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  for (int i = 0; i < numGroups; ++i) {
    FileVertex* p = GetPoints(i);
    if (i > 0 && p == GetPoints(i - 1)) {
      continue;  // shared with the previous group: already moved
    }
    for (int k = 0; k < Group(i).numPoints; ++k) {
      const float px = p[k].x * scale;
      const float py = p[k].y * scale;
      const float pz = p[k].z * scale;
      p[k].x = px * c - pz * s + x;
      p[k].y = py + y;
      p[k].z = px * s + pz * c + z;
    }
  }
}

// The head and group records go out first to reserve their space, then the arrays, and finally the
// head again with the offsets now known. With one group of 3 points and 1 triangle, the points
// start at 61 + 44 = 105, the triangles at 105 + 96 = 201, and the object ends at 207.
ULONGLONG tagPolyObject::Write(CFile& file) {
  const ULONGLONG start = file.GetPosition();
  const size_t headSize = SizeFor(numGroups);
  std::vector<BYTE> head(headSize);
  std::memcpy(head.data(), this, headSize);
  auto* groups = reinterpret_cast<tagPolyGroup*>(head.data() + kHeadSize);
  // Cleared in the copy only, so that an object later read from the file does not claim to own
  // arrays while this one still does.
  reinterpret_cast<tagPolyObject*>(head.data())->reserved32 = 0;
  file.Write(head.data(), UINT(headSize));

  DWORD offset = DWORD(headSize);
  const FileVertex* previousPoints = nullptr;
  DWORD previousPointOffset = 0;
  LONG total = 0;
  for (int i = 0; i < numGroups; ++i) {
    const tagPolyGroup& g = Group(i);
    tagPolyGroup& out = groups[i];
    const FileVertex* points = GetPoints(i);
    if (i > 0 && points == previousPoints) {
      out.pointOffset = previousPointOffset;
    } else {
      out.pointOffset = offset;
      file.Write(points, UINT(sizeof(FileVertex) * size_t(g.numPoints)));
      offset += DWORD(sizeof(FileVertex) * size_t(g.numPoints));
      total += g.numPoints;
    }
    previousPoints = points;
    previousPointOffset = out.pointOffset;

    out.polyOffset = offset;
    file.Write(GetPolys(i), UINT(6 * size_t(g.numPolys)));
    offset += DWORD(6 * size_t(g.numPolys));

    const BYTE* extended = GetExtendedInfo(i);
    if (extended != nullptr) {
      DWORD extSize = 0;
      std::memcpy(&extSize, extended, 4);
      out.extendedOffset = offset;
      file.Write(extended, extSize);
      offset += extSize;
    } else {
      out.extendedOffset = 0;
    }
    // Addresses mean nothing in a file, and ValidatePolyObject rejects a group where these are not
    // zero.
    out.memPoints = nullptr;
    out.memPolys = nullptr;
  }
  reinterpret_cast<tagPolyObject*>(head.data())->numPoints = total;
  // The object's own count is changed too: CreateGroup added the points of each group, whereas
  // here a shared array counts once.
  numPoints = total;
  const ULONGLONG end = file.GetPosition();
  file.Seek(LONGLONG(start), CFile::begin);
  file.Write(head.data(), UINT(headSize));
  // Leaves the file position behind the object, so the caller can go on writing there.
  file.Seek(LONGLONG(end), CFile::begin);
  return end - start;
}

bool ValidatePolyObject(const void* block, size_t size) {
  if (block == nullptr || size < tagPolyObject::kHeadSize) {
    return false;
  }
  const auto* object = static_cast<const tagPolyObject*>(block);
  const LONG groups = object->numGroups;
  // The group records have to fit before the loop reads them; the negative test comes first
  // because SizeFor converts the count to an unsigned size.
  if (groups < 0 || tagPolyObject::SizeFor(groups) > size) {
    return false;
  }
  for (int i = 0; i < groups; ++i) {
    const tagPolyGroup& g = object->Group(i);
    // A non-zero pointer would be preferred to the offset by GetPoints and GetPolys, so a stored
    // one must not get through.
    if (g.memPoints != nullptr || g.memPolys != nullptr || g.numPoints < 0 || g.numPolys < 0) {
      return false;
    }
    // Sizes and the sums below are 64-bit, so a huge count or offset cannot wrap round to a small
    // value that seems to fit. An empty array may have any offset, because nothing is read through
    // it.
    const ULONGLONG pointBytes = ULONGLONG(g.numPoints) * sizeof(FileVertex);
    const ULONGLONG polyBytes = ULONGLONG(g.numPolys) * 6;
    if (g.numPoints > 0 && (g.pointOffset < tagPolyObject::kHeadSize || g.pointOffset + pointBytes > size)) {
      return false;
    }
    if (g.numPolys > 0 && (g.polyOffset < tagPolyObject::kHeadSize || g.polyOffset + polyBytes > size)) {
      return false;
    }
    if (g.extendedOffset != 0) {
      // The size field itself must lie in the block before it can be read; the size it gives
      // includes those 4 bytes.
      if (ULONGLONG(g.extendedOffset) + 4 > size) {
        return false;
      }
      DWORD extSize = 0;
      std::memcpy(&extSize, static_cast<const BYTE*>(block) + g.extendedOffset, 4);
      if (extSize < 4 || ULONGLONG(g.extendedOffset) + extSize > size) {
        return false;
      }
    }
    // Triangles index the group's points: an index past them would read outside the array.
    const BYTE* polys = static_cast<const BYTE*>(block) + g.polyOffset;
    for (ULONGLONG k = 0; k < ULONGLONG(g.numPolys) * 3; ++k) {
      WORD index = 0;
      std::memcpy(&index, polys + 2 * k, 2);
      if (index >= g.numPoints) {
        return false;
      }
    }
  }
  return true;
}

// ---- patches ----

WORD tagPatch::U16(size_t offset) const {
  // Offsets count from the start of the patch, its 19-byte descriptor included, and may be odd,
  // hence the byte copy. There is no range check: the caller keeps the field within the 310 bytes.
  WORD v = 0;
  std::memcpy(&v, reinterpret_cast<const BYTE*>(this) + offset, 2);
  return v;
}

void tagPatch::SetU16(size_t offset, WORD v) { std::memcpy(reinterpret_cast<BYTE*>(this) + offset, &v, 2); }

DWORD tagPatch::U32(size_t offset) const {
  DWORD v = 0;
  std::memcpy(&v, reinterpret_cast<const BYTE*>(this) + offset, 4);
  return v;
}

void tagPatch::SetU32(size_t offset, DWORD v) { std::memcpy(reinterpret_cast<BYTE*>(this) + offset, &v, 4); }

int tagPatch::GetNumPoints() const {
  // The four counts are alternatives, not parts of a sum: 40, 25, 12 and 6 give 40.
  return std::max({U16(51), U16(53), U16(55), U16(57)});
}

// ---- compressed vertices and structures ----

void TerrainVertexCompressed::SetScales(float heightScale, float groundScale, float /*uvScale*/,
                                        const float origin[3]) {
  // Replaces the parameters for all later Encode and Decode calls, so vertices from another source
  // need their own scales set again before they are read.
  g_scales.heightScale = heightScale;
  g_scales.groundScale = groundScale;
  g_scales.invHeight = SafeInverse(heightScale);
  g_scales.invGround = SafeInverse(groundScale);
  for (int i = 0; i < 3; ++i) {
    g_scales.origin[i] = origin[i];
  }
}

void TerrainVertexCompressed::ComputeAndSetScales(const float minimum[3], const float maximum[3], float /*uvRange*/,
                                                  float& heightScale, float& groundScale, float& uvScale) {
  const float dx = maximum[0] - minimum[0];
  const float dy = maximum[1] - minimum[1];
  const float dz = maximum[2] - minimum[2];
  const float ground = std::max(dx, dz);
  // 524287 is the largest positive 20-bit value, and the factor 1.1 leaves headroom above the
  // measured range. A range of 200000 gives about 2.38, so its far end encodes to about 476624;
  // ranges up to about 119000 get the cap of 4. A flat range takes the cap as well, which avoids
  // dividing by zero.
  heightScale = dy > 0 ? std::min(524287.0f / (dy * 1.1f), 4.0f) : 4.0f;
  groundScale = ground > 0 ? std::min(524287.0f / (ground * 1.1f), 4.0f) : 4.0f;
  uvScale = 1.0f;
  SetScales(heightScale, groundScale, uvScale, minimum);
}

// With origin 0 and scale 4, 10.5 is stored as 42 and -1 as -4, whose low 20 bits 0xFFFFC split
// into 0xF and 0xFFFC. Truncation loses less than one step, here 0.25. Alpha and the second
// texture coordinates have no place in the compact form.
void TerrainVertexCompressed::Encode(const TerrainVertex& in, TerrainVertexCompressed& out) {
  const DWORD x = DWORD(TruncateToLong((in.x - g_scales.origin[0]) * g_scales.groundScale));
  const DWORD y = DWORD(TruncateToLong((in.y - g_scales.origin[1]) * g_scales.heightScale));
  const DWORD z = DWORD(TruncateToLong((in.z - g_scales.origin[2]) * g_scales.groundScale));
  out.xLow = WORD(x & 0xFFFF);
  out.xHigh = BYTE((x >> 16) & 0xF);
  out.yLow = WORD(y & 0xFFFF);
  out.yHigh = BYTE((y >> 16) & 0xF);
  out.zLow = WORD(z & 0xFFFF);
  out.zHigh = BYTE((z >> 16) & 0xF);
  out.red = BYTE((in.diffuse >> 16) & 0xFF);
  out.green = BYTE((in.diffuse >> 8) & 0xFF);
  out.blue = BYTE(in.diffuse & 0xFF);
  out.u = in.tu;
  out.v = in.tv;
}

void TerrainVertexCompressed::Decode(const TerrainVertexCompressed& in, TerrainVertex& out) {
  const LONG x = SignExtend20((DWORD(in.xHigh & 0xF) << 16) | in.xLow);
  const LONG y = SignExtend20((DWORD(in.yHigh & 0xF) << 16) | in.yLow);
  const LONG z = SignExtend20((DWORD(in.zHigh & 0xF) << 16) | in.zLow);
  out.x = g_scales.origin[0] + float(x) * g_scales.invGround;
  out.y = g_scales.origin[1] + float(y) * g_scales.invHeight;
  out.z = g_scales.origin[2] + float(z) * g_scales.invGround;
  // Alpha was not stored, so each decoded vertex is opaque.
  out.diffuse = 0xFF000000u | (DWORD(in.red) << 16) | (DWORD(in.green) << 8) | DWORD(in.blue);
  out.tu = in.u;
  out.tv = in.v;
  out.tu2 = 0;
  out.tv2 = 0;
}

void DecodeSurfaceStructure(const tagSurfaceStructureCompressed& in, const LONG origin[3],
                            tagSurfaceStructure& out) {
  std::memset(&out, 0, sizeof(out));
  // Compact coordinates are 16-bit distances from the origin, added as integers before the
  // conversion: -100 with origin 5000 gives 4900.
  out.x1 = float(in.x1 + origin[0]);
  out.y1 = float(in.y1 + origin[1]);
  out.z1 = float(in.z1 + origin[2]);
  out.word = in.word;
  out.angle = float(in.angle) * kStructureAngleStep;
  out.value = in.value;
  out.x2 = float(in.x2 + origin[0]);
  out.y2 = float(in.y2 + origin[1]);
  out.z2 = float(in.z2 + origin[2]);
  out.x3 = float(in.x3 + origin[0]);
  out.y3 = float(in.y3 + origin[1]);
  out.z3 = float(in.z3 + origin[2]);
}

TerrainVertex TerrainVertexHelper::GetTerrainVertex(int n) const {
  TerrainVertex v{};
  // The index is relative to the cursor and may be negative. The element is copied out because
  // arrays in blocks need not be aligned; the helper knows no array length, so the caller keeps
  // the index in range.
  const BYTE* p = m_data + ptrdiff_t(SizeOf()) * n;
  if (m_compressed) {
    TerrainVertexCompressed c;
    std::memcpy(&c, p, sizeof(c));
    TerrainVertexCompressed::Decode(c, v);
  } else {
    std::memcpy(&v, p, sizeof(v));
  }
  return v;
}

DWORD TerrainVertexHelper::GetDiffuse() const {
  if (m_compressed) {
    // The three packed coordinates take 3 bytes each, which puts red, green and blue at 9, 10 and
    // 11 and the texture coordinates at 12 and 16.
    return 0xFF000000u | (DWORD(m_data[9]) << 16) | (DWORD(m_data[10]) << 8) | DWORD(m_data[11]);
  }
  DWORD d = 0;
  std::memcpy(&d, m_data + offsetof(TerrainVertex, diffuse), 4);
  return d;
}

// In a compressed vertex the alpha is lost: setting 0x80102030 reads back as 0xFF102030.
void TerrainVertexHelper::SetDiffuse(DWORD colour) {
  if (m_compressed) {
    m_data[9] = BYTE(colour >> 16);
    m_data[10] = BYTE(colour >> 8);
    m_data[11] = BYTE(colour);
  } else {
    std::memcpy(m_data + offsetof(TerrainVertex, diffuse), &colour, 4);
  }
}

void TerrainVertexHelper::GetUV(float& u, float& v) const {
  const size_t at = m_compressed ? 12 : offsetof(TerrainVertex, tu);
  std::memcpy(&u, m_data + at, 4);
  std::memcpy(&v, m_data + at + 4, 4);
}

void TerrainVertexHelper::SetUV(float u, float v) {
  const size_t at = m_compressed ? 12 : offsetof(TerrainVertex, tu);
  std::memcpy(m_data + at, &u, 4);
  std::memcpy(m_data + at + 4, &v, 4);
}

// Uses whatever scales are set at the time of the call, so they must be those of the array the
// result goes into.
TerrainVertexCompressed TerrainVertexHelper::GetTerrainVertexCompressed(const TerrainVertex& v) {
  TerrainVertexCompressed c{};
  TerrainVertexCompressed::Encode(v, c);
  return c;
}

tagSurfaceStructure SurfaceStructureHelper::GetSurfaceStructure(int n) const {
  tagSurfaceStructure s{};
  const BYTE* p = m_data + ptrdiff_t(SizeOf()) * n;
  if (m_compressed) {
    tagSurfaceStructureCompressed c;
    std::memcpy(&c, p, sizeof(c));
    // The origin matters only here; full structures are returned with their coordinates as stored.
    DecodeSurfaceStructure(c, m_origin, s);
  } else {
    std::memcpy(&s, p, sizeof(s));
  }
  return s;
}
