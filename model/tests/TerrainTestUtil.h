// A stand-in for the course document and small terrains built by hand for the terrain tests.
#pragma once

#include <cmath>
#include <vector>

#include "model/services/CourseDocument.h"
#include "model/shapes/CPoly.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTinBuilder.h"
#include "model/undo/CUndoAction.h"

class FakeCourseDocument : public CCourseDocumentServices {
 public:
  FakeCourseDocument(int width = 100000, int length = 100000) : m_width(width), m_length(length) {
    g_pCourseDocument = this;
  }
  ~FakeCourseDocument() override {
    if (g_pCourseDocument == this) {
      g_pCourseDocument = nullptr;
    }
  }
  int GetCourseWidth() const override { return m_width; }
  int GetCourseLength() const override { return m_length; }
  void SetModifiedFlag(BOOL b) override { modified = b; }
  void RecordTerrainHeight(float y) override {
    if (y > highest) highest = y;
    if (y < lowest) lowest = y;
  }
  void SetHighlightOutline(const CPoly* p) override { highlights.push_back(p); }
  void GetLightDirection(D3DVECTOR* d) const override { *d = D3DVECTOR(0.0f, -1.0f, 0.0f); }
  void RedrawCameras(const CRect*, UINT, bool) override {}
  // The document owns what is pushed; this one keeps no undo steps.
  void PushUndo(CUndoAction* pAction) override { delete pAction; }
  BOOL SaveBeforeChange() override {
    ++saves;
    return saveSucceeds;
  }
  void SetCourseSize(int width, int length) {
    m_width = width;
    m_length = length;
  }

  BOOL modified = FALSE;
  float highest = -1e30f;
  float lowest = 1e30f;
  std::vector<const CPoly*> highlights;
  int saves = 0;
  BOOL saveSucceeds = TRUE;

 private:
  int m_width;
  int m_length;
};

inline TerrainVertex MakeVertex(float x, float y, float z) {
  TerrainVertex v{};
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

// Regular polygon of n points round (cx, cz) at height y, counterclockwise with z up.
inline std::vector<TerrainVertex> Ring(float cx, float cz, float r, int n, float y = 0.0f) {
  std::vector<TerrainVertex> pts;
  for (int k = 0; k < n; ++k) {
    const double a = 2.0 * M_PI * k / n;
    pts.push_back(MakeVertex(cx + r * float(std::cos(a)), y, cz + r * float(std::sin(a))));
  }
  return pts;
}

// Closes the terrain's outline on the given points.
inline void SetOutline(CTerrain& t, const std::vector<TerrainVertex>& points) {
  CPoly& outline = t.GetOutline();
  outline.RemoveAll();
  for (const TerrainVertex& p : points) {
    outline.AddPoint(p);
  }
  outline.Close(FALSE);
}

// Outline polygon, triangles given by hand, grid built over the outline's rectangle.
inline void SetMesh(CTerrain& t, const std::vector<TerrainVertex>& vertices, const std::vector<TerrainTriangle>& tris,
                    const std::vector<TerrainVertex>& outline) {
  t.GetVertices() = vertices;
  t.GetTriangles() = tris;
  SetOutline(t, outline);
  CFloatRect rc = t.GetOutline().GetBoundingRect();
  CTinBuilder::BuildGrid(t.GetVertices(), t.GetTriangles(), rc.GetCRect(), t.GetGrid());
}
