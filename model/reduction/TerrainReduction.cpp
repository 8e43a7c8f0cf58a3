/*
 * Builds a costed reduction model from a terrain's mesh, thins breakline outlines, and hands the
 * model to an installed dialog callback. The callback and the settings are process-wide state.
 * Allocation failures caught here are rethrown as the MFC memory exception.
 */
#include "model/reduction/TerrainReduction.h"

#include <new>

#include "platform/mfc/Exceptions.h"
#include "platform/win32/MessageBox.h"

OptimizeDetailSettings g_optimizeDetailSettings;

namespace {
OptimizeDetailPrompt g_prompt;
}

DWORD CountBreaklinePoints(const TerrainBreaklineList& breaklines, size_t nVertices) {
  size_t nCount = 0;
  for (const TerrainBreakline& b : breaklines) {
    if (!b.indices.empty()) {
      // The empty check keeps this unsigned subtraction from wrapping. Breaklines of 5 and 4
      // indices give 4 + 3 = 7, which a 6-vertex terrain caps at 6.
      nCount += b.indices.size() - 1;
    }
  }
  return static_cast<DWORD>(nCount < nVertices ? nCount : nVertices);
}

std::unique_ptr<CReduceMesh> BuildTerrainReduceMesh(const TerrainVertexList& vertices,
                                                    const TerrainBreaklineList& breaklines,
                                                    const TerrainTriangleList& triangles) {
  std::unique_ptr<CReduceMesh> pMesh;
  try {
    pMesh = std::make_unique<CReduceMesh>(CReduceMesh::kClassCount, CountBreaklinePoints(breaklines, vertices.size()));
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  std::vector<CReduceVertex*> built;
  // The order matters: triangles find their corners through built, and costs need the faces and
  // neighbours the triangles supply.
  pMesh->BuildReduceVertices(vertices, built);
  pMesh->BuildReduceTriangles(triangles, built);
  pMesh->ComputeAllCosts(built);
  SetUnlinkFlag(TRUE);
  return pMesh;
}

void SimplifyOutline(const TerrainVertexList& vertices, const TerrainBreakline& breakline, float fValue,
                     TerrainVertexList& points) {
  TerrainVertexList copy;
  try {
    // Written as k + 1 < size so that an empty breakline runs no pass.
    for (size_t k = 0; k + 1 < breakline.indices.size(); ++k) {
      const WORD index = breakline.indices[k];
      if (index >= vertices.size()) {
        continue;
      }
      TerrainVertex v{};
      v.x = vertices[index].x;
      v.y = vertices[index].y;
      v.z = vertices[index].z;
      copy.push_back(v);
    }
    CTerrain::ThinPoints(copy, fValue);
    // Thinning ran on the separate copy, so points already in the list stay untouched.
    points.insert(points.end(), copy.begin(), copy.end());
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

void SetOptimizeDetailPrompt(OptimizeDetailPrompt prompt) { g_prompt = std::move(prompt); }

int RunOptimizeDetailPrompt(CReduceMesh& model, CCourseDocumentServices* pDocument) {
  return g_prompt ? g_prompt(model, pDocument) : IDCANCEL;
}
