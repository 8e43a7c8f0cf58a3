/*
 * Lights a compiled course held in memory and, through LightCourseFile, writes the result back
 * over the same path. A Pass first checks the bytes and sets up views that point into them, then
 * runs three parallel steps whose order matters: normals are summed across patches, terrain points
 * are coloured from those normals, and objects take their light from the coloured points. Each
 * step splits its work so that no two threads write the same element, so none takes a lock. The
 * header's CRC is stored after the last step.
 */
#include "compiler/CourseLighting.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>

#include "base/geometry/VertexShading.h"
#include "compiler/CourseCompiler.h"
#include "compiler/internal/Parallel.h"
#include "platform/win32/Path.h"
#include "turfdex/writer/AtomicFile.h"

using namespace course_layout;

namespace {

// Stands in for the patch edge until a light record supplies a non-zero one; it only limits how
// far the water search reaches.
constexpr DWORD kFallbackPatchEdge = 4000;

// Returns the code it is given so a caller can record the reason and leave in one statement. A
// null error pointer just drops the text.
int Fail(std::string* error, const std::string& why, int result = kCompileBadFile) {
  if (error != nullptr) *error = why;
  return result;
}

// Copies byte by byte because a record may start at an address that is not aligned for T; T must
// be trivially copyable.
template <typename T>
T Load(const BYTE* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

template <typename T>
void Store(BYTE* p, const T& v) {
  std::memcpy(p, &v, sizeof(T));
}

// The colour a surface of unit normal n (or none) has under the lights.
DWORD Shade(const std::vector<StoredLight>& lights, const D3DVECTOR* n) {
  float level[3] = {0, 0, 0};
  for (const StoredLight& l : lights) {
    // Without a normal the share is 0 for every light that is not ambient.
    const float share = l.kind == kLightAmbient ? 1.0f : (n != nullptr ? shading::Incidence({l.x, l.y, l.z}, *n) : 0);
    level[0] += l.red * share;
    level[1] += l.green * share;
    level[2] += l.blue * share;
  }
  return shading::OpaqueColour(shading::ChannelOf(level[0]), shading::ChannelOf(level[1]),
                               shading::ChannelOf(level[2]));
}

// One patch of the file, as the pass works on it.
struct Patch {
  // Record and block point into the file's byte vector, so that vector must not be resized while
  // patches exist.
  tagPatch* record = nullptr;
  BYTE* block = nullptr;
  PatchView view;
  // Holds each group's own sums first, then the sums shared with matching points; ShadePoints
  // finally scales them to unit length in place. Stays empty for a patch without terrain.
  std::vector<std::vector<D3DVECTOR>> normals;  // by group, by point
};

// A point's share of the normal of every point at the same place on the same texture.
struct NormalEntry {
  // Bit patterns, x in the high half and y in the low. Places therefore match only when the
  // coordinates are exactly equal; there is no tolerance.
  std::uint64_t xy;
  std::uint64_t zTexture;
  std::uint32_t patch;
  std::uint32_t group;
  std::uint32_t point;
  D3DVECTOR normal;

  bool SamePlace(const NormalEntry& o) const { return xy == o.xy && zTexture == o.zTexture; }
  // Place and texture come first so that matching points end up side by side. Patch, group and
  // point break the ties, which leaves no two entries equal and the order of summing fixed.
  bool operator<(const NormalEntry& o) const {
    if (xy != o.xy) return xy < o.xy;
    if (zTexture != o.zTexture) return zTexture < o.zTexture;
    if (patch != o.patch) return patch < o.patch;
    if (group != o.group) return group < o.group;
    return point < o.point;
  }
};

// Bits of a coordinate with the two zeros made one.
std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v + 0.0f); }

// Folds the high bits into the low ones, since the bucket is picked by a remainder that may depend
// on the low bits alone.
std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return h;
}

// Barycentric weights of (x, z) in the ground triangle a, b, c; false when it lies outside.
bool Weights(const FileVertex& a, const FileVertex& b, const FileVertex& c, float x, float z, float w[3]) {
  const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
  // Twice the signed ground area, so a triangle standing upright gives 0 and is rejected before
  // the division. Written as a negated comparison so that NaN is rejected too.
  if (!(std::fabs(d) > 0.0f)) return false;
  w[0] = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
  w[1] = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
  w[2] = 1.0f - w[0] - w[1];
  // A slightly negative weight still counts as inside; otherwise rounding could make a point on a
  // shared edge miss both triangles.
  constexpr float kEdge = -1e-4f;
  return w[0] >= kEdge && w[1] >= kEdge && w[2] >= kEdge;
}

float SegmentDistance(float px, float pz, const FileVertex& a, const FileVertex& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float length = dx * dx + dz * dz;
  // A segment of no length keeps t at 0, which gives the distance to point a.
  float t = length > 0 ? ((px - a.x) * dx + (pz - a.z) * dz) / length : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(px - (a.x + t * dx), pz - (a.z + t * dz));
}

// Ground distance from (x, z) to a triangle: 0 inside it.
float TriangleDistance(const FileVertex& a, const FileVertex& b, const FileVertex& c, float x, float z) {
  float w[3];
  if (Weights(a, b, c, x, z, w)) return 0.0f;
  // Also covers triangles that stand upright: they have no inside on the ground, but their edges
  // still have a distance.
  return std::min({SegmentDistance(x, z, a, b), SegmentDistance(x, z, b, c), SegmentDistance(x, z, c, a)});
}

// Works in place on the caller's bytes, which must outlive it. Read has to succeed before the
// other steps, as it fills every member they use.
class Pass {
 public:
  Pass(std::vector<BYTE>& file, const LightingOptions& options) : m_file(file), m_options(options) {}
  int Run(std::string* error);

 private:
  int Read(std::string* error);
  void Normals(int threads);
  void ShadePoints(int threads);
  void Objects(int threads);
  // Visits the triangles of the patch and its eight neighbours.
  template <typename Visit>
  void Around(const Patch& patch, Visit&& visit) const;
  const Patch* At(int column, int row) const;

  std::vector<BYTE>& m_file;
  LightingOptions m_options;
  HeaderView m_view;
  std::vector<StoredLight> m_lights;
  DWORD m_edge = kFallbackPatchEdge;
  // Indexed by texture number; filled by Read and only read by the worker threads.
  std::vector<bool> m_water;
  std::vector<Patch> m_patches;
  std::unordered_map<std::uint32_t, int> m_grid;  // (row << 16 | column) to patch
};

int Pass::Read(std::string* error) {
  if (m_file.size() < sizeof(tagCourse)) return Fail(error, "the file is too short for a course");
  const tagCourse head = Load<tagCourse>(m_file.data());
  std::string why;
  // The size tests come first so that Check runs only on a header block that lies within the file.
  // If they fail, the reason is still empty and the general message is used.
  if (head.headerSize < sizeof(tagCourse) || head.headerSize > m_file.size() ||
      !HeaderView::Check(m_file.data(), head.headerSize, m_file.size(), &why)) {
    return Fail(error, why.empty() ? "the header block does not fit the file" : why);
  }
  m_view = HeaderView(m_file.data(), head.headerSize);
  const tagCourse& h = *m_view.Header();
  if (!h.IsLayvaneCourse() || h.numPatches == 0 || h.patchTableOffset == 0) {
    return Fail(error, "the file is not a course that the compiler wrote");
  }
  // A block inside the file and behind the header block, as the writer lays them.
  auto blockOf = [&](const tagDescriptor& d) -> BYTE* {
    // The sum is taken in 64 bits: in 32 bits, location 0xFFFFFFF0 with size 0x20 would wrap to
    // 0x10 and pass.
    if (d.IsOnHD() || d.location < head.headerSize || ULONGLONG(d.location) + d.size > m_file.size()) return nullptr;
    return m_file.data() + d.location;
  };
  // Stays in force when the course has no light record or its record lists no lights.
  m_lights = DefaultLights();
  if (h.numGenericData > 0) {
    const tagDescriptor* d = m_view.Descriptor(kTableGenericData, 0);
    const BYTE* block = d != nullptr ? blockOf(*d) : nullptr;
    std::vector<StoredLight> stored;
    DWORD edge = 0;
    if (block == nullptr || !ReadLights(block, d->size, &stored, &edge, &why)) {
      return Fail(error, block == nullptr ? "the light record lies outside the file" : why);
    }
    if (!stored.empty()) m_lights = stored;
    // Taken independently of the lights: a record may give either one without the other.
    if (edge > 0) m_edge = edge;
  }
  for (int t = 0; t < h.numTextures; ++t) {
    const tagTerrainInfoSection* s = m_view.TerrainInfoSection(t);
    m_water.push_back(s != nullptr && (s->renderProps & tagTerrainInfoSection::kWaterBit) != 0);
  }
  std::vector<std::pair<DWORD, DWORD>> extents;
  m_patches.resize(h.numPatches);
  for (int i = 0; i < h.numPatches; ++i) {
    Patch& p = m_patches[size_t(i)];
    p.record = m_view.Patch(i);
    p.block = p.record != nullptr ? blockOf(p.record->data) : nullptr;
    if (p.block == nullptr) return Fail(error, "patch " + std::to_string(i) + " lies outside the file");
    if (!ReadPatch(*p.record, p.block, p.record->data.size, h.num3DObjects, h.numStructures, h.numTextures, &p.view,
                   &why)) {
      return Fail(error, "patch " + std::to_string(i) + ": " + why);
    }
    extents.emplace_back(DWORD(p.record->data.location), DWORD(p.record->data.size));
    // Row 2, column 3 gives 0x00020003, the same key that At builds.
    const std::uint32_t cell = (std::uint32_t(p.record->U16(kPatchRow)) << 16) | p.record->U16(kPatchColumn);
    // A cell can name only one patch, so with a duplicate the neighbour search would overlook the
    // other.
    if (!m_grid.emplace(cell, i).second) return Fail(error, "two patches share a grid cell");
  }
  // Patches are rewritten in parallel: no two may share bytes.
  std::sort(extents.begin(), extents.end());
  // With the extents sorted by start, comparing neighbours is enough. A patch at 1000 of size 200
  // may be followed by one at 1200, but not by one at 1199.
  for (size_t i = 1; i < extents.size(); ++i) {
    if (ULONGLONG(extents[i - 1].first) + extents[i - 1].second > extents[i].first) {
      return Fail(error, "two patches share bytes of the file");
    }
  }
  return kCompileOk;
}

void Pass::Normals(int threads) {
  // Each point's own share, then the shares of every point at the same place and texture
  // summed, bucket by bucket (a hash of the place picks the bucket).
  const size_t buckets = size_t(threads) * 4;
  using Buckets = std::vector<std::vector<NormalEntry>>;
  // One set of buckets per thread, so the first loop can append without a lock.
  std::vector<Buckets> entries(static_cast<size_t>(threads), Buckets(buckets));
  ParallelFor(m_patches.size(), threads, [&](size_t i, int thread) {
    Patch& p = m_patches[i];
    tagPolyObject* terrain = p.view.terrain;
    if (terrain == nullptr) return;
    p.normals.resize(size_t(terrain->numGroups));
    for (int g = 0; g < terrain->numGroups; ++g) {
      const tagPolyGroup& group = terrain->Group(g);
      const FileVertex* points = terrain->GetPoints(g);
      const PolyIndex* corners = terrain->GetPolys(g);
      std::vector<D3DVECTOR>& normals = p.normals[size_t(g)];
      normals.assign(size_t(group.numPoints), D3DVECTOR(0.0f));
      for (LONG t = 0; t < group.numPolys; ++t) {
        const WORD a = corners[3 * t], b = corners[3 * t + 1], c = corners[3 * t + 2];
        const D3DVECTOR n = shading::WeightedFaceNormal(D3DVECTOR(points[a].x, points[a].y, points[a].z),
                                                        D3DVECTOR(points[b].x, points[b].y, points[b].z),
                                                        D3DVECTOR(points[c].x, points[c].y, points[c].z));
        // The face normal is added at the length it comes with, so larger values pull the sum
        // harder; scaling to unit length waits until ShadePoints.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
      }
      for (LONG k = 0; k < group.numPoints; ++k) {
        NormalEntry e;
        e.xy = (std::uint64_t(Bits(points[k].x)) << 32) | Bits(points[k].y);
        // The texture is part of the key, so shading runs smoothly across groups and patch seams
        // of one texture but keeps an edge where two textures meet.
        e.zTexture = (std::uint64_t(Bits(points[k].z)) << 32) | std::uint32_t(group.texture);
        e.patch = std::uint32_t(i);
        e.group = std::uint32_t(g);
        e.point = std::uint32_t(k);
        e.normal = normals[size_t(k)];
        // The bucket depends on place and texture alone, so all entries that must be summed
        // together land in the same bucket number, whichever thread found them.
        entries[size_t(thread)][Mix(e.xy ^ Mix(e.zTexture)) % buckets].push_back(e);
      }
    }
  });
  // Each point has one entry and thus belongs to one bucket, so the buckets can write their sums
  // into the patches' normals in parallel.
  ParallelFor(buckets, threads, [&](size_t b, int) {
    std::vector<NormalEntry> all;
    for (auto& perThread : entries) {
      all.insert(all.end(), perThread[b].begin(), perThread[b].end());
      // Swapping with an empty vector gives the memory back at once, where clear would keep it.
      std::vector<NormalEntry>().swap(perThread[b]);
    }
    // Sorted fully, so the sums come out the same however many threads ran.
    std::sort(all.begin(), all.end());
    // Handles one run of equal places per round. If entries 0 to 2 match, the sum goes to all
    // three and the next round starts at 3. A run holds at least its first entry, so the loop
    // always advances.
    for (size_t from = 0; from < all.size();) {
      size_t to = from;
      D3DVECTOR sum(0.0f);
      while (to < all.size() && all[to].SamePlace(all[from])) sum += all[to++].normal;
      for (size_t k = from; k < to; ++k) {
        m_patches[all[k].patch].normals[all[k].group][all[k].point] = sum;
      }
      from = to;
    }
  });
}

// Needs the finished sums from Normals, and must end for all patches before Objects reads colours
// across patch borders.
void Pass::ShadePoints(int threads) {
  ParallelFor(m_patches.size(), threads, [&](size_t i, int) {
    Patch& p = m_patches[i];
    tagPolyObject* terrain = p.view.terrain;
    if (terrain == nullptr) return;
    for (int g = 0; g < terrain->numGroups; ++g) {
      FileVertex* points = terrain->GetPoints(g);
      std::vector<D3DVECTOR>& normals = p.normals[size_t(g)];
      for (LONG k = 0; k < terrain->Group(g).numPoints; ++k) {
        D3DVECTOR& n = normals[size_t(k)];
        // A point of no triangle has no normal: only the ambient light reaches it.
        points[k].diffuse = Shade(m_lights, shading::Normalize(&n) ? &n : nullptr);
      }
    }
  });
}

const Patch* Pass::At(int column, int row) const {
  // Tested before the key is built: a column of -1 or 65536 would spill into the row bits and find
  // a wrong patch.
  if (column < 0 || row < 0 || column > 0xFFFF || row > 0xFFFF) return nullptr;
  auto it = m_grid.find((std::uint32_t(row) << 16) | std::uint32_t(column));
  return it == m_grid.end() ? nullptr : &m_patches[size_t(it->second)];
}

template <typename Visit>
void Pass::Around(const Patch& patch, Visit&& visit) const {
  const int column = patch.record->U16(kPatchColumn), row = patch.record->U16(kPatchRow);
  for (int dr = -1; dr <= 1; ++dr) {
    for (int dc = -1; dc <= 1; ++dc) {
      const Patch* near = At(column + dc, row + dr);
      if (near == nullptr || near->view.terrain == nullptr) continue;
      const tagPolyObject* terrain = near->view.terrain;
      for (int g = 0; g < terrain->numGroups; ++g) {
        const FileVertex* points = terrain->GetPoints(g);
        const PolyIndex* corners = terrain->GetPolys(g);
        for (LONG t = 0; t < terrain->Group(g).numPolys; ++t) {
          if (!visit(terrain->Group(g).texture, points[corners[3 * t]], points[corners[3 * t + 1]],
                     points[corners[3 * t + 2]])) {
            return;
          }
        }
      }
    }
  }
}

// Reads terrain colours of neighbouring patches, which no longer change at this stage, and writes
// only to its own patch's object records and patch record.
void Pass::Objects(int threads) {
  const D3DVECTOR up(0.0f, -1.0f, 0.0f);  // the normal of flat ground, as the shading's point
  const DWORD flatGround = Shade(m_lights, &up);
  ParallelFor(m_patches.size(), threads, [&](size_t i, int) {
    Patch& p = m_patches[i];
    WORD reflected = 0;
    // The light at a foot: the ground's colour there, or flat ground's off the terrain.
    auto lightAt = [&](float x, float z) {
      DWORD colour = flatGround;
      Around(p, [&](int, const FileVertex& a, const FileVertex& b, const FileVertex& c) {
        float w[3];
        // True means keep looking. The first triangle that covers the foot decides the colour,
        // whatever its height.
        if (!Weights(a, b, c, x, z, w)) return true;
        const FileVertex* v[3] = {&a, &b, &c};
        DWORD channels[3] = {0, 0, 0};
        for (int ch = 0; ch < 3; ++ch) {
          float level = 0;
          // The shift runs 16, 8, 0 for red, green and blue. Weights are clamped because Weights
          // lets them fall a little below 0.
          for (int k = 0; k < 3; ++k) level += std::clamp(w[k], 0.0f, 1.0f) * float((v[k]->diffuse >> (16 - 8 * ch)) & 0xFF);
          // After clamping, the weights can add up to slightly more than 1, so the level is held
          // to 255 before its fraction is cut off.
          channels[ch] = DWORD(std::clamp(level, 0.0f, 255.0f));
        }
        colour = shading::OpaqueColour(channels[0], channels[1], channels[2]);
        return false;
      });
      return colour;
    };
    // Whether water lies within reach of a foot (an object's reflection may fall on it).
    auto nearWater = [&](float x, float z, float reach) {
      // Around looks only one patch beyond the foot's own, so a longer reach would find water on
      // some sides and miss it on others. With an edge of 4000, an object 6000 high searches 4000.
      reach = std::min(reach, float(m_edge));
      bool found = false;
      Around(p, [&](int texture, const FileVertex& a, const FileVertex& b, const FileVertex& c) {
        if (!m_water[size_t(texture)]) return true;
        // A cheap box test that spares most distant triangles the exact distance.
        if (x + reach < std::min({a.x, b.x, c.x}) || x - reach > std::max({a.x, b.x, c.x}) ||
            z + reach < std::min({a.z, b.z, c.z}) || z - reach > std::max({a.z, b.z, c.z})) {
          return true;
        }
        // The first water triangle within reach settles the answer and stops the walk.
        found = TriangleDistance(a, b, c, x, z) <= reach;
        return !found;
      });
      return found;
    };
    auto treat = [&](BYTE* at, WORD flagsAt, float x, float z, float height, size_t colourAt) {
      WORD flags = Load<WORD>(at + flagsAt);
      // Both marks are cleared first, so lighting a course again with an option off removes what
      // an earlier run had set.
      flags = WORD(flags & ~(kRecordReflected | kRecordLit));
      // Without tree lighting the record gets plain white, which also replaces a colour from an
      // earlier run.
      DWORD colour = 0xFFFFFFFFu;
      if (m_options.treeLighting) {
        colour = lightAt(x, z);
        flags |= kRecordLit;
      }
      // The object's height serves as its reach: one 300 high is marked when water lies 250 away,
      // but not at 350.
      if (m_options.reflections && nearWater(x, z, height)) {
        flags |= kRecordReflected;
        // Counts the patch's trees and structures together.
        ++reflected;
      }
      Store(at + flagsAt, flags);
      Store(at + colourAt, colour);
    };
    BYTE* trees = p.block + p.record->U32(kPatchTreeRecords);
    for (int t = 0; t < p.view.numTrees; ++t) {
      BYTE* at = trees + size_t(t) * sizeof(TreeRecord);
      const TreeRecord r = Load<TreeRecord>(at);
      treat(at, offsetof(TreeRecord, flags), r.x, r.z, r.height, offsetof(TreeRecord, colour));
    }
    BYTE* structures = p.block + p.record->U32(kPatchStructureRecords);
    for (int s = 0; s < p.view.numStructures; ++s) {
      BYTE* at = structures + size_t(s) * sizeof(StructureRecord);
      const StructureRecord r = Load<StructureRecord>(at);
      treat(at, offsetof(StructureRecord, flags), r.x, r.z, r.height, offsetof(StructureRecord, colour));
    }
    // The two optional marks are rebuilt from this run's options, while the lit mark is set on
    // every run, even for a patch without objects.
    DWORD flags = p.record->U32(kPatchFlags) & ~(kPatchReflectionsMarked | kPatchObjectsLit);
    flags |= kPatchLit;
    if (m_options.reflections) flags |= kPatchReflectionsMarked;
    if (m_options.treeLighting) flags |= kPatchObjectsLit;
    p.record->SetU32(kPatchFlags, flags);
    p.record->SetU16(kPatchReflected, reflected);
  });
}

int Pass::Run(std::string* error) {
  if (const int read = Read(error); read != kCompileOk) return read;
  const int threads = ThreadCount(m_options.threads);
  try {
    Normals(threads);
    ShadePoints(threads);
    Objects(threads);
  } catch (const std::bad_alloc&) {
    // The bytes may be partly lit by now. LightCourseFile returns on this code before it opens its
    // output.
    return Fail(error, "out of memory while lighting the course", kCompileWriteFailed);
  }
  // Taken after Objects, which changes flags and counts in the patch records; an earlier value
  // could be out of date.
  const DWORD crc = m_view.ComputeCRC();
  m_view.Header()->crc = crc;
  return kCompileOk;
}

}  // namespace

std::vector<StoredLight> DefaultLights() {
  // A single white light whose direction has unit length: 0.134 + 0.732 + 0.134 = 1. There is no
  // ambient light, so points without a normal get no light from this set.
  return {StoredLight{kLightDirectional, 0.366069f, -0.855563f, -0.366069f, 1.0f, 1.0f, 1.0f, 0}};
}

// Changes the bytes in place and never their number. A course that Read refuses is turned away
// before any lighting step runs.
int LightCourseBytes(std::vector<BYTE>& file, const LightingOptions& options, std::string* error) {
  Pass pass(file, options);
  return pass.Run(error);
}

int LightCourseFile(const char* path, const LightingOptions& options, std::string* error) {
  if (path == nullptr || *path == 0) return Fail(error, "no file named", kCompileBadArgument);
  const std::string file = ResolveWindowsPath(path);
  std::vector<BYTE> bytes;
  {
    FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) return Fail(error, "cannot open " + file);
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    // A failed ftell gives -1 and is refused here. The upper limit matches the 32-bit locations
    // and sizes that the format stores.
    ok = ok && size >= 0 && ULONGLONG(size) <= 0xFFFFFFFFull && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
      try {
        bytes.resize(size_t(size));
      } catch (const std::bad_alloc&) {
        // Caught here rather than left to escape, so that the file handle is still closed below.
        ok = false;
      }
    }
    // An empty file passes this test with 0 bytes read and is then refused by Read as too short.
    ok = ok && std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    if (!ok) return Fail(error, "cannot read " + file);
  }
  // All lighting happens in memory after the input is closed, so a course that cannot be lit never
  // reaches the output step.
  if (const int lit = LightCourseBytes(bytes, options, error); lit != kCompileOk) return lit;
  AtomicFile out(file);
  std::string why;
  if (!out.Open(&why) || !out.Write(bytes.data(), bytes.size()) || !out.Commit(&why)) {
    return Fail(error, why, kCompileWriteFailed);
  }
  return kCompileOk;
}
