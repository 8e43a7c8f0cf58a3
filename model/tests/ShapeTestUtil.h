// A pane for shape and sound tests: a plan view looking straight down, one pixel per
// fScale inches, ground z growing upwards on the screen, every point at depth 100, over an
// optional flat terrain.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "model/services/PaneCamera.h"
#include "model/tests/ArchiveTestUtil.h"
#include "platform/mfc/Exceptions.h"
#include "model/services/TerrainSurface.h"
#include "model/shapes/CShapeBase.h"

namespace shapetest {

class FlatTerrain : public CTerrainSurface {
 public:
  // Ground at fHeight inside [-fHalfSize, fHalfSize] on x and z; none outside.
  FlatTerrain(float fHeight, float fHalfSize) : m_fHeight(fHeight), m_fHalf(fHalfSize) {}
  DWORD FindTriangle(float, float) override { return kNoTriangle; }
  BOOL GetTriangleCorners(const D3DVECTOR&, TerrainVertex*, TerrainVertex*, TerrainVertex*) override { return FALSE; }
  float GetElevation(float x, float, float z, BOOL, CTerrain**) override {
    return (x < -m_fHalf || x > m_fHalf || z < -m_fHalf || z > m_fHalf) ? -1.0f : m_fHeight;
  }

 private:
  float m_fHeight;
  float m_fHalf;
};

class PlanPane : public CPaneCamera {
 public:
  explicit PlanPane(float fScale = 1.0f, float fOriginX = 0.0f, float fOriginZ = 0.0f)
      : m_fScale(fScale), m_fOriginX(fOriginX), m_fOriginZ(fOriginZ) {}
  void WorldToScreen(float x, float, float z, float& sx, float& sy, float& depth, bool bSetUp) override {
    if (bSetUp) ++setUps;
    sx = (x - m_fOriginX) / m_fScale;
    sy = (m_fOriginZ - z) / m_fScale;
    depth = 100.0f;
  }
  void ScreenToWorld(int x, int y, float& wx, float& wy, float& wz, bool bSetUp) override {
    if (bSetUp) ++setUps;
    wx = m_fOriginX + static_cast<float>(x) * m_fScale;
    wy = 0.0f;
    wz = m_fOriginZ - static_cast<float>(y) * m_fScale;
  }
  CTerrainSurface* GetTerrain() override { return pTerrain; }
  void RefreshOverlay() override { ++refreshes; }
  void ShowPerimeterLayer() override { ++perimeterShown; }

  CTerrainSurface* pTerrain = nullptr;
  int setUps = 0;
  int refreshes = 0;
  int perimeterShown = 0;

 private:
  float m_fScale;
  float m_fOriginX;
  float m_fOriginZ;
};

struct XZ {
  float x, z;
  bool operator==(const XZ&) const = default;
};

template <class Shape>
void SetPoints(Shape& shape, const std::vector<XZ>& points, const std::vector<int>& selected = {}) {
  shape.SetSize(static_cast<int>(points.size()));
  for (size_t k = 0; k < points.size(); ++k) shape[static_cast<int>(k)] = CShapePoint(points[k].x, points[k].z);
  for (int k : selected) shape[k].SetSelected(1);
}

// Each of the byte strings fails to load into a fresh Object with an archive error.
template <class Object>
void ExpectEachFailsToLoad(const std::vector<Bytes>& damaged) {
  for (const Bytes& bytes : damaged) {
    Object back;
    try {
      Load(back, bytes);
      ADD_FAILURE() << "loaded " << bytes.size() << " bytes";
    } catch (CArchiveException* e) {
      e->Delete();
    }
  }
}

// The bytes cut short every few bytes.
inline std::vector<Bytes> CutsOf(const Bytes& good, size_t nStep) {
  std::vector<Bytes> cuts;
  for (size_t n = 0; n < good.size(); n += nStep) cuts.emplace_back(good.begin(), good.begin() + long(n));
  return cuts;
}

inline std::vector<XZ> PointsOf(const CShapeBase& shape) {
  std::vector<XZ> out;
  for (int k = 0; k < shape.GetSize(); ++k) out.push_back({shape[k].x, shape[k].z});
  return out;
}

inline std::vector<int> SelectedOf(const CShapeBase& shape) {
  std::vector<int> out;
  for (int k = 0; k < shape.GetSize(); ++k) {
    if (shape[k].IsSelected()) out.push_back(k);
  }
  return out;
}

}  // namespace shapetest

#include <memory>
#include <string>

#include "platform/mfc/CDC.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/GdiPixelFormat.h"

namespace shapetest {

// A device context over a small 32-bit image, which the test reads back as colours.
class Canvas {
 public:
  Canvas(int width, int height) : m_width(width), m_height(height), m_bits(static_cast<size_t>(width) * height * 4, 0) {
    m_view = PixelView{m_bits.data(), width, height, width * 4, PixelMasks::Xrgb8888()};
    m_dc.Attach(CreatePixelDeviceContext(m_view, POINT{0, 0}, [] {}));
  }
  ~Canvas() { DeleteDC(m_dc.Detach()); }
  CDC* dc() { return &m_dc; }
  // As a COLORREF; 0 (black) where nothing was drawn.
  COLORREF At(int x, int y) const {
    const DWORD raw = ReadPixelBytes(m_view.At(x, y), 4);
    return RGB((raw >> 16) & 0xFF, (raw >> 8) & 0xFF, raw & 0xFF);
  }
  int Count(COLORREF color) const {
    int n = 0;
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) n += At(x, y) == color ? 1 : 0;
    }
    return n;
  }
  int CountDrawn() const { return m_width * m_height - Count(0); }

 private:
  int m_width;
  int m_height;
  std::vector<BYTE> m_bits;
  PixelView m_view;
  CDC m_dc;
};

}  // namespace shapetest
