/*
 * Saves one terrain to an archive and loads it back, both sides walking the same sequence:
 * outline, texture, vertices, breaklines, triangles, grid, objects, two shapes and then the
 * children. Loading starts from an emptied terrain and checks mesh indices against the counts read
 * earlier, throwing an archive exception on a mismatch. Child terrains are loaded through the
 * collector, and a per-thread depth counter bounds the nesting. A change to one side of the
 * sequence needs the same change on the other.
 */
#include <cmath>
#include <new>

#include "platform/mfc/CArchive.h"
#include "model/objects/CLibObject.h"
#include "model/services/CourseDocument.h"
#include "model/services/FileVersion.h"
#include "model/services/StatusProgress.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainCollector.h"

namespace {

[[noreturn]] void Damaged() { AfxThrowArchiveException(CArchiveException::badIndex); }

void ReadGuid(CArchive& ar, GUID& guid) {
  if (ar.Read(&guid, sizeof guid) != sizeof guid) {
    AfxThrowArchiveException(CArchiveException::endOfFile);
  }
}

// Counts in a file are not trusted for an allocation: storage grows as elements arrive, so a
// damaged count ends at the end of the data instead of in a huge reservation.
constexpr size_t kReserveLimit = 1u << 16;

// Children nest far less deep on any course; a file that nests deeper is damaged, and reading
// it on would exhaust the stack.
constexpr int kMaxNesting = 256;
thread_local int t_nLoadDepth = 0;

struct LoadDepth {
  LoadDepth() {
    if (++t_nLoadDepth > kMaxNesting) {
      // A constructor that throws gets no destructor call, so the count is taken back here;
      // otherwise the thread would carry it into later loads. The 257th nested load raises it to
      // 257 and puts it back to 256.
      --t_nLoadDepth;
      AfxThrowArchiveException(CArchiveException::badIndex);
    }
  }
  ~LoadDepth() { --t_nLoadDepth; }
  LoadDepth(const LoadDepth&) = delete;
  LoadDepth& operator=(const LoadDepth&) = delete;
};

}  // namespace

void CTerrain::ReadObjects(CArchive& ar) {
  // The terrain owns its objects, so the old ones are deleted before the list is emptied.
  for (int k = 0; k < m_objects.GetSize(); ++k) delete m_objects.GetAt(k);
  m_objects.RemoveAll();
  const DWORD_PTR nObjects = ar.ReadCount();
  for (DWORD_PTR k = 0; k < nObjects; ++k) {
    auto* pObject = static_cast<CLibObject*>(ar.ReadObject(RUNTIME_CLASS(CLibObject)));
    // Each object stands on one terrain: a null entry, or a second reference to an object
    // already placed, is damage.
    if (pObject == nullptr || pObject->m_pTerrain != nullptr) Damaged();
    AddObject(pObject);
  }
}

void CTerrain::Serialize(CArchive& ar) {
  // The version is a float, hence the tolerance. Storing does not take this branch, whatever
  // version was loaded.
  if (ar.IsLoading() && std::fabs(g_fCourseFileVersion - 1.11f) < 0.001f) {
    const LoadDepth depth;
    SerializeOldFormat(ar);
    return;
  }
  if (ar.IsStoring()) {
    m_outline.Serialize(ar);
    ar << m_nTextureIndex;
    ar.Write(&m_textureLibrary, sizeof m_textureLibrary);
    ar << static_cast<WORD>(m_vertices.size());
    for (const TerrainVertex& v : m_vertices) {
      ar << v.x << v.y << v.z;
    }
    ar << static_cast<WORD>(m_breaklines.size());
    for (const TerrainBreakline& b : m_breaklines) {
      ar << b.GetPointCount();
      for (WORD i : b.indices) {
        ar << i;
      }
    }
    ar << static_cast<DWORD>(m_triangles.size());
    for (const TerrainTriangle& t : m_triangles) {
      ar << t.v[0] << t.v[1] << t.v[2];
    }
    ar << m_grid.columns << m_grid.rows;
    ar << m_grid.cellSize;
    // The reader derives the number of cells from columns and rows, so exactly that many are
    // written; cells the vector lacks go out with a count of zero.
    const size_t nCells = static_cast<size_t>(m_grid.columns) * m_grid.rows;
    for (size_t c = 0; c < nCells; ++c) {
      const std::vector<DWORD>* pCell = c < m_grid.cells.size() ? &m_grid.cells[c] : nullptr;
      ar.WriteCount(pCell != nullptr ? pCell->size() : 0);
      if (pCell != nullptr) {
        for (DWORD t : *pCell) {
          ar << t;
        }
      }
    }
    ar.WriteCount(static_cast<DWORD_PTR>(m_objects.GetSize()));
    for (int k = 0; k < m_objects.GetSize(); ++k) {
      ar << m_objects.GetAt(k);
    }
    m_landShape.Serialize(ar);
    m_pathShape.Serialize(ar);
    if (m_pChildren != nullptr && m_breaklines.size() >= 2) {
      m_pChildren->Serialize(ar);
    }
    return;
  }

  // Loading: from an empty mesh, whatever the terrain held before.
  const LoadDepth depth;
  FreeMesh();
  // The pointer is nulled at once, because a later read may throw and must not leave it naming a
  // deleted collector.
  delete m_pChildren;
  m_pChildren = nullptr;
  m_byModified = 1;
  try {
    m_outline.Serialize(ar);
    ar >> m_nTextureIndex;
    ReadGuid(ar, m_textureLibrary);

    WORD nVertices = 0;
    ar >> nVertices;
    m_vertices.assign(nVertices, TerrainVertex{});
    for (TerrainVertex& v : m_vertices) {
      ar >> v.x >> v.y >> v.z;
      if (g_pCourseDocument != nullptr) {
        g_pCourseDocument->RecordTerrainHeight(v.y);
      }
    }

    WORD nBreaklines = 0;
    ar >> nBreaklines;
    m_breaklines.reserve(std::min<size_t>(nBreaklines, kReserveLimit));
    for (WORD k = 0; k < nBreaklines; ++k) {
      WORD n = 0;
      ar >> n;
      TerrainBreakline b;
      b.indices.resize(n);
      for (WORD& i : b.indices) {
        ar >> i;
        // With 10 vertices, the indices 0 to 9 pass and 10 is damage.
        if (i >= nVertices) {
          Damaged();
        }
      }
      m_breaklines.push_back(std::move(b));
    }
    // Breakline 0 is the outline and each further one belongs to a child, so 3 breaklines mean two
    // children. LoadChildren fills the collector at the end.
    if (nBreaklines > 1) {
      m_pChildren = new CTerrainCollector(this);
    }

    DWORD nTriangles = 0;
    ar >> nTriangles;
    m_triangles.reserve(std::min<size_t>(nTriangles, kReserveLimit));
    for (DWORD k = 0; k < nTriangles; ++k) {
      TerrainTriangle t{};
      ar >> t.v[0] >> t.v[1] >> t.v[2];
      if (t.v[0] >= nVertices || t.v[1] >= nVertices || t.v[2] >= nVertices) {
        Damaged();
      }
      m_triangles.push_back(t);
    }

    ar >> m_grid.columns >> m_grid.rows;
    ar >> m_grid.cellSize;
    // The product is taken in 64 bits, so large dimensions cannot wrap to a small count. 256 by
    // 128 gives 32768 and passes; 256 by 129 is refused.
    const unsigned long long nCells = static_cast<unsigned long long>(m_grid.columns) * m_grid.rows;
    // Cells are addressed with 16-bit arithmetic: a grid never holds more.
    if (nCells > 0x8000) {
      Damaged();
    }
    m_grid.cells.resize(static_cast<size_t>(nCells));
    for (std::vector<DWORD>& cell : m_grid.cells) {
      const DWORD_PTR n = ar.ReadCount();
      cell.reserve(std::min<size_t>(n, kReserveLimit));
      for (DWORD_PTR k = 0; k < n; ++k) {
        DWORD t = 0;
        ar >> t;
        if (t >= nTriangles) {
          Damaged();
        }
        cell.push_back(t);
      }
    }
    // The archive holds only x, y and z per vertex, so the lighting is worked out anew once the
    // triangles are in.
    ComputeLighting();

    ReadObjects(ar);
    m_landShape.Serialize(ar);
    m_pathShape.Serialize(ar);
    LoadChildren(ar, nBreaklines);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

void CTerrain::LoadChildren(CArchive& ar, size_t nBreaklines) {
  if (g_pLoadProgress != nullptr && ar.GetFile() != nullptr) {
    g_pLoadProgress->SetPos(static_cast<int>(ar.GetFile()->GetPosition()));
  }
  if (m_pChildren != nullptr) {
    m_pChildren->Serialize(ar);
    // Child k's outline is breakline k + 1.
    if (static_cast<size_t>(m_pChildren->GetCount()) + 1 != nBreaklines) {
      Damaged();
    }
  }
}
