// Reading a terrain object of the older product's courses: 32-bit counts and indices, any
// number of points, and a record of old placed objects where this editor keeps its object
// list. It becomes a terrain of this editor's form, its texture mapped to a current library's.
#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "model/convert/CCourseConverter.h"
#include "model/convert/CLayvaneException.h"
#include "model/objects/CLibObject.h"
#include "model/reduction/ReduceMesh.h"
#include "model/services/CourseDocument.h"
#include "model/services/StatusProgress.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainCollector.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CmdTarget.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr char kAskReduce[] =
    "One or more terrain objects contains too many points.  Can I remove an appropriate amount of detail?";
constexpr char kRefuse[] =
    "Open this course in Dravik2000 and remove detail until no terrain object has more than 65535 points.";
constexpr char kCannotReduce[] =
    "We aren't able to remove enough points.  This could be due to an object having many breakline points.  "
    "Please manually remove detail from this course in Dravik2000, then reimport.\n";
constexpr char kStillTooMany[] =
    "The importer is unable to reduce enough detail.  Please return to Dravik2000 and reduce detail in every "
    "object to less than 65535 points.";
constexpr char kBreaklineTooLong[] =
    "A terrain object in your course has more breakline points than QL06 can handle.  Please return to "
    "Dravik2000 and make sure all terrain objects have no more than 65535 points.";

// The most points a converted terrain object or breakline may have: one less than the 16-bit
// limit, which the older product's courses must stay below.
constexpr DWORD kOldPointLimit = 65535;

[[noreturn]] void Damaged() { AfxThrowArchiveException(CArchiveException::badIndex); }

// A count read from the file is believed only when the rest of the file can hold that many
// elements of at least this size.
void CheckRoom(CArchive& ar, ULONGLONG nCount, ULONGLONG nBytesEach) {
  if (nCount * nBytesEach > ar.GetBytesLeft()) AfxThrowArchiveException(CArchiveException::endOfFile);
}

using OldBreakline = OldBreaklineList::value_type;
using OldTriangle = OldTriangleList::value_type;

// A terrain object as the older product stores it, before it becomes 16-bit.
struct OldMesh {
  TerrainVertexList vertices;
  OldBreaklineList breaklines;
  OldTriangleList triangles;
};

void RecordHeight(float y) {
  if (g_pCourseDocument != nullptr) g_pCourseDocument->RecordTerrainHeight(y);
}

void ReadVertices(CArchive& ar, OldMesh& old) {
  LONG n = 0;
  ar >> n;
  if (n < 0) Damaged();
  CheckRoom(ar, static_cast<ULONGLONG>(n), 12);
  old.vertices.assign(static_cast<size_t>(n), TerrainVertex{});
  for (TerrainVertex& v : old.vertices) {
    ar >> v.x >> v.y >> v.z;
    RecordHeight(v.y);
  }
}

void ReadBreaklines(CArchive& ar, OldMesh& old) {
  WORD m = 0;
  ar >> m;
  const DWORD nVertices = static_cast<DWORD>(old.vertices.size());
  for (WORD k = 0; k < m; ++k) {
    DWORD c = 0;
    ar >> c;
    if (c >= kOldPointLimit) ThrowLayvaneException(kBreaklineTooLong);
    CheckRoom(ar, c, 4);
    OldBreakline b(c);
    for (DWORD& i : b) {
      ar >> i;
      if (i >= nVertices) Damaged();
    }
    old.breaklines.push_back(std::move(b));
  }
}

void ReadTriangles(CArchive& ar, OldMesh& old) {
  LONG t = 0;
  ar >> t;
  if (t < 0) Damaged();
  CheckRoom(ar, static_cast<ULONGLONG>(t), 12);
  const DWORD nVertices = static_cast<DWORD>(old.vertices.size());
  old.triangles.resize(static_cast<size_t>(t));
  for (OldTriangle& tri : old.triangles) {
    ar >> tri[0] >> tri[1] >> tri[2];
    if (tri[0] >= nVertices || tri[1] >= nVertices || tri[2] >= nVertices) Damaged();
  }
}

void ReadGrid(CArchive& ar, TerrainTriangleGrid& grid, size_t nTriangles) {
  ar >> grid.columns >> grid.rows;
  ar >> grid.cellSize;
  const unsigned long long nCells = static_cast<unsigned long long>(grid.columns) * grid.rows;
  // The editor's grid is addressed with 16-bit arithmetic; it never holds more cells.
  if (nCells > 0x8000) Damaged();
  CheckRoom(ar, nCells, 2);
  grid.cells.resize(static_cast<size_t>(nCells));
  for (std::vector<DWORD>& cell : grid.cells) {
    const DWORD_PTR n = ar.ReadCount(4);
    cell.resize(n);
    for (DWORD& t : cell) {
      ar >> t;
      if (t >= nTriangles) Damaged();
    }
  }
}

// The vertices in the terrain's own form: a count of 65535 or more cannot be indexed.
void ConvertOldVertices(TerrainVertexList& destination, size_t nCount, TerrainVertexList& source,
                        CCourseDocumentServices* pDocument) {
  if (nCount >= kOldPointLimit || nCount > source.size()) ThrowLayvaneException(kStillTooMany);
  destination.assign(nCount, TerrainVertex{});
  for (size_t k = 0; k < nCount; ++k) {
    destination[k].x = source[k].x;
    destination[k].y = source[k].y;
    destination[k].z = source[k].z;
    if (pDocument != nullptr) pDocument->RecordTerrainHeight(source[k].y);
  }
  TerrainVertexList().swap(source);
}

void ConvertOldBreaklines(TerrainBreaklineList& destination, OldBreaklineList& source) {
  if (source.size() > 0xFFFF) ThrowLayvaneException(kBreaklineTooLong);
  destination.clear();
  destination.reserve(source.size());
  for (const OldBreakline& old : source) {
    if (old.size() >= kOldPointLimit) ThrowLayvaneException(kBreaklineTooLong);
    TerrainBreakline b;
    b.indices.reserve(old.size());
    for (DWORD i : old) {
      if (i > 0xFFFF) ThrowLayvaneException(kStillTooMany);
      b.indices.push_back(static_cast<WORD>(i));
    }
    destination.push_back(std::move(b));
  }
  OldBreaklineList().swap(source);
}

void ConvertOldTriangles(TerrainTriangleList& destination, OldTriangleList& source) {
  destination.resize(source.size());
  for (size_t k = 0; k < source.size(); ++k) {
    for (int c = 0; c < 3; ++c) {
      if (source[k][c] > 0xFFFF) ThrowLayvaneException(kStillTooMany);
      destination[k].v[c] = static_cast<WORD>(source[k][c]);
    }
  }
  OldTriangleList().swap(source);
}

// Asks once per import whether over-sized terrain objects may lose detail; No ends the import.
void AgreeToReduce(CCourseConverter& converter) {
  if (converter.m_bReduceAgreed) return;
  if (AfxMessageBox(kAskReduce, MB_YESNO | MB_ICONQUESTION) != IDYES) ThrowLayvaneException(kRefuse);
  converter.m_bReduceAgreed = TRUE;
}

}  // namespace

void CTerrain::SerializeOldFormat(CArchive& ar) {
  // Only read: storing always writes this editor's own layout.
  if (ar.IsStoring()) AfxThrowNotSupportedException();
  CWaitCursor wait;
  FreeMesh();
  delete m_pChildren;
  m_pChildren = nullptr;
  for (int k = 0; k < m_objects.GetSize(); ++k) delete m_objects.GetAt(k);
  m_objects.RemoveAll();
  CCourseConverter& converter = *GetCourseConverter();
  try {
    m_outline.Serialize(ar);
    m_byModified = 1;
    ar >> m_nTextureIndex;
    if (ar.Read(&m_textureLibrary, sizeof m_textureLibrary) != sizeof m_textureLibrary) {
      AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    converter.MapTexture(m_textureLibrary, m_nTextureIndex);

    OldMesh old;
    ReadVertices(ar, old);
    ReadBreaklines(ar, old);
    const size_t nBreaklines = old.breaklines.size();
    if (nBreaklines > 1) m_pChildren = new CTerrainCollector(this);
    ReadTriangles(ar, old);
    ReadGrid(ar, m_grid, old.triangles.size());

    if (old.vertices.size() > kOldPointLimit) {
      AgreeToReduce(converter);
      ReduceOldDetail(old.vertices, old.breaklines, old.triangles);
    } else {
      ConvertOldVertices(m_vertices, old.vertices.size(), old.vertices, g_pCourseDocument);
      ConvertOldBreaklines(m_breaklines, old.breaklines);
      ConvertOldTriangles(m_triangles, old.triangles);
    }
    ComputeLighting();

    converter.AddRecord(ar, m_nIdentity);
    m_landShape.Serialize(ar);
    m_pathShape.Serialize(ar);
    LoadChildren(ar, nBreaklines);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

namespace {

struct PositionKey {
  float x, y, z;
  bool operator==(const PositionKey&) const = default;
};
struct PositionHash {
  size_t operator()(const PositionKey& p) const {
    const std::hash<float> h;
    return h(p.x) ^ (h(p.y) * 31) ^ (h(p.z) * 131);
  }
};

}  // namespace

void CTerrain::ReduceOldDetail(TerrainVertexList& vertices, OldBreaklineList& breaklines,
                               OldTriangleList& triangles) {
  const size_t nVertices = vertices.size();
  size_t nLocked = 0;
  for (const OldBreakline& b : breaklines) nLocked += b.empty() ? 0 : b.size() - 1;
  nLocked = std::min(nLocked, nVertices);

  auto pMesh = std::make_unique<CReduceMesh>(CReduceMesh::kClassCount, static_cast<DWORD>(nLocked));
  std::vector<CReduceVertex*> built;
  pMesh->BuildReduceVertices(vertices, built);
  pMesh->BuildReduceTriangles(triangles, built);
  pMesh->ComputeAllCosts(built);
  SetUnlinkFlag(TRUE);

  // The fewest cost classes whose vertices, once removed, leave few enough points.
  int nLevels = 0;
  while (nLevels < CReduceMesh::kClassCount - 1 && nVertices - pMesh->CountInClasses(nLevels) >= kOldPointLimit) {
    ++nLevels;
  }
  if (nVertices - pMesh->CountInClasses(nLevels) >= kOldPointLimit) ThrowLayvaneException(kCannotReduce);

  bool bReduced = false;
  {
    CStatusProgress progress(0, 0, static_cast<int>(std::min<size_t>(nVertices, 0x7FFFFFFF)));
    bReduced = pMesh->ReduceMesh(nLevels, &progress) != FALSE;
  }
  // A cancelled reduction leaves the lists too long: the conversion below refuses them.
  if (bReduced) {
    TerrainVertexList reduced(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(nLocked));
    for (const CReduceVertex* p : pMesh->ListedVertices()) {
      if (!p->IsFixed()) reduced.push_back(TerrainVertex::At(p->m_position));
    }
    pMesh.reset();
    // Each breakline finds its points again among the reduced vertices by position.
    std::unordered_map<PositionKey, DWORD, PositionHash> at;
    for (size_t k = reduced.size(); k-- > 0;) at[PositionKey{reduced[k].x, reduced[k].y, reduced[k].z}] = DWORD(k);
    for (OldBreakline& b : breaklines) {
      for (DWORD& i : b) {
        const TerrainVertex& v = vertices[i];
        auto it = at.find(PositionKey{v.x, v.y, v.z});
        if (it == at.end()) ThrowLayvaneException(kCannotReduce);
        i = it->second;
      }
    }
    vertices.swap(reduced);
    triangles.clear();
    m_grid.Clear();
    m_byModified = 1;
    if (g_pCourseDocument != nullptr) g_pCourseDocument->SetModifiedFlag(TRUE);
  }
  ConvertOldVertices(m_vertices, vertices.size(), vertices, g_pCourseDocument);
  ConvertOldBreaklines(m_breaklines, breaklines);
  m_triangles.clear();
  if (!InsertBreakline(nullptr, nullptr)) ThrowLayvaneException(kStillTooMany);
}
