// A wrap-around fractal height field over a ground rectangle: the random relief of a new
// course and the roughening of an area. It only lifts the ground, by up to severity x 4800
// inches; a large change area keeps the fine detail small (broad trends), a small one rugged.
#pragma once

#include <vector>

#include "base/geometry/CFloatRect.h"

class CFractalField {
 public:
  static constexpr int kSize = 512;
  static constexpr float kFullHeight = 4800.0f;

  // Seeds the process-wide random generator from the clock, or with the seed when it is not
  // 0 (a reproducible field).
  explicit CFractalField(unsigned nSeed = 0);

  void SetArea(const CFloatRect& area) { m_area = area; }
  const CFloatRect& GetArea() const { return m_area; }
  void Generate();
  // The height to add at (x, z); points outside the area take its nearest edge cell.
  float Sample(float x, float z) const;

  float GetCell(int row, int column) const { return m_grid[static_cast<size_t>(row) * kSize + static_cast<size_t>(column)]; }
  float GetLowest() const { return m_fLowest; }
  float GetHighest() const { return m_fHighest; }
  float GetMiddle() const { return m_fMiddle; }

  float m_fSeverity = 0.0f;
  float m_fChangeArea = 0.0f;

 private:
  float& Cell(int row, int column) { return m_grid[static_cast<size_t>(row) * kSize + static_cast<size_t>(column)]; }

  int m_nSize = kSize;
  float m_fLowest = 0.0f;
  float m_fHighest = 0.0f;
  float m_fMiddle = 0.0f;
  CFloatRect m_area;
  std::vector<float> m_grid;
};
