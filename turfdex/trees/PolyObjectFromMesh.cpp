/*
 * Copies a skinned mesh's vertex and index buffers into a new poly object, one group per attribute
 * range. The vertex layout and the reach of each range are checked before anything is allocated.
 * The values of the indices are checked while they are copied, so a bad one destroys the
 * half-built object and gives null.
 */
#include "turfdex/trees/PolyObjectFromMesh.h"

#include <cstring>

#include "platform/dx/vidshim/CSkinMesh.h"

namespace {

// Where the colour sits in a vertex of the format, or -1 when the format carries none.
long DiffuseOffset(DWORD fvf) {
  if ((fvf & D3DFVF_DIFFUSE) == 0) {
    return -1;
  }
  // The position comes first and each blend value after it adds 4 bytes, then the normal and the
  // reserved field push the colour further. With XYZB3 and a normal it sits at 24 + 12 = 36.
  long offset = 0;
  switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: offset = 12; break;
    case D3DFVF_XYZRHW: offset = 16; break;
    case D3DFVF_XYZB1: offset = 16; break;
    case D3DFVF_XYZB2: offset = 20; break;
    case D3DFVF_XYZB3: offset = 24; break;
    case D3DFVF_XYZB4: offset = 28; break;
    case D3DFVF_XYZB5: offset = 32; break;
    default: return -1;
  }
  if ((fvf & D3DFVF_NORMAL) != 0) offset += 12;
  if ((fvf & D3DFVF_RESERVED1) != 0) offset += 4;
  return offset;
}

float FloatAt(const BYTE* p) {
  // The copy avoids reading a float through a pointer that may not be aligned for one.
  float f;
  std::memcpy(&f, p, sizeof(f));
  return f;
}

}  // namespace

tagPolyObject* PolyObjectFromMesh(const vidshim::CSkinMesh& mesh) {
  const auto& ranges = mesh.GetMesh().ranges;
  const vidshim::CVertexBuffer& vertices = mesh.GetVertexBuffer();
  const vidshim::CIndexBuffer& indices = mesh.GetIndexBuffer();
  const BYTE* data = vertices.Data();
  const size_t stride = vertices.GetStride();
  const long diffuse = DiffuseOffset(vertices.GetFVF());
  // A vertex must hold its position and the texture pair read from its end.
  if (ranges.empty() || data == nullptr || stride < 20 || (diffuse >= 0 && size_t(diffuse) + 4 > stride - 8)) {
    return nullptr;
  }
  for (const vidshim::AttributeRange& r : ranges) {
    // The sums are made in 64 bits so that large 32-bit values cannot wrap past the test. A
    // group's indices are WORDs, so 65536 points, numbered 0 to 65535, are the most it can
    // address.
    if (r.firstVertex + (unsigned long long)r.vertexCount > vertices.GetCount() ||
        (r.firstTriangle + (unsigned long long)r.triangleCount) * 3 > indices.GetCount() || r.vertexCount > 65536) {
      return nullptr;
    }
  }

  tagPolyObject* object = CreateEmptyPolyObject(int(ranges.size()));
  bool first = true;
  for (size_t g = 0; g < ranges.size(); ++g) {
    const vidshim::AttributeRange& r = ranges[g];
    object->CreateGroup(int(g), int(r.triangleCount), int(r.vertexCount), r.texture, nullptr, 0);
    FileVertex* points = object->GetPoints(int(g));
    for (DWORD i = 0; i < r.vertexCount; ++i) {
      const BYTE* v = data + (size_t(r.firstVertex) + i) * stride;
      FileVertex& p = points[i];
      p.x = FloatAt(v);
      p.y = FloatAt(v + 4);
      p.z = FloatAt(v + 8);
      p.diffuse = 0xFFFFFFFFu;
      if (diffuse >= 0) std::memcpy(&p.diffuse, v + diffuse, 4);
      p.tu = FloatAt(v + stride - 8);
      p.tv = FloatAt(v + stride - 4);
      p.tu2 = p.tv2 = 0.0f;
      // The flag spans all groups, so the extents start once, at a real point; starting at zero
      // would draw the origin into them.
      if (first) {
        object->SetExtents(p.x, p.y, p.z);
        first = false;
      } else {
        object->UpdateExtents(p.x, p.y, p.z);
      }
    }
    // Each group's triangles count from its own first point, which is where the earlier
    // ranges' points end when the ranges follow one another.
    PolyIndex* polys = object->GetPolys(int(g));
    const WORD* source = indices.Data() + size_t(r.firstTriangle) * 3;
    for (size_t k = 0; k < size_t(r.triangleCount) * 3; ++k) {
      // Source indices count from the start of the whole vertex buffer. With firstVertex 100 and
      // 50 vertices, 120 becomes 20, while 99 and 150 fall outside and are refused.
      const long local = long(source[k]) - long(r.firstVertex);
      if (local < 0 || local >= long(r.vertexCount)) {
        DestroyPolyObject(object);
        return nullptr;
      }
      polys[k] = WORD(local);
    }
  }
  return object;
}
