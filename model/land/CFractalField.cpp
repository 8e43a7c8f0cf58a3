/*
 * Fills a square grid with wrapping fractal noise, coarse to fine, then reads it as lift over a
 * ground rectangle. Generate must run before Sample, which answers 0 while the lowest and highest
 * cells are equal. Generate reads m_fChangeArea, while the area and m_fSeverity count only in
 * Sample, so changing those two needs no new field.
 */
#include "model/land/CFractalField.h"

#include <algorithm>
#include <cmath>

#include "base/utils/Random.h"

CFractalField::CFractalField(unsigned nSeed) : m_grid(static_cast<size_t>(kSize) * kSize, 0.0f) {
  m_area.SetEmpty();
  if (nSeed != 0) {
    seedrn(nSeed);
  } else {
    randomize();
  }
}

void CFractalField::Generate() {
  const int n = m_nSize;
  std::fill(m_grid.begin(), m_grid.end(), 0.0f);
  // Runs from 0.9 at change area 0 to 2.5 at 1; at step 256 the amplitude is then 274 or 90, after
  // 512 in the first pass.
  const double exponent = 2.5 + (0.9 - 2.5) * (1.0 - static_cast<double>(m_fChangeArea));
  int step = n;
  int start = 0;
  while (step > 1) {
    const float amplitude = std::max(1.0f, std::trunc(static_cast<float>(std::pow(static_cast<double>(step) / n, exponent) * n)));
    for (int y = start; y < n; y += step) {
      for (int x = start; x < n; x += step) {
        const float c00 = Cell(y, x);
        const float c10 = Cell((y + step) % n, x);
        const float c01 = Cell(y, (x + step) % n);
        const float c11 = Cell((y + step) % n, (x + step) % n);
        const int r1 = (y + step / 4) % n;
        const int q1 = (x + step / 4) % n;
        const int r2 = (r1 + step / 2) % n;
        const int q2 = (q1 + step / 2) % n;
        // The weights 9, 3, 3 and 1 sum to 16, hence 0.0625. Reordering the rn() calls changes the
        // field a seed yields.
        const float a = rn() * amplitude + (9 * c00 + 3 * c10 + 3 * c01 + c11) * 0.0625f;
        const float b = rn() * amplitude + (9 * c10 + 3 * c00 + 3 * c11 + c01) * 0.0625f;
        const float c = rn() * amplitude + (9 * c01 + 3 * c00 + 3 * c11 + c10) * 0.0625f;
        const float d = rn() * amplitude + (9 * c11 + 3 * c10 + 3 * c01 + c00) * 0.0625f;
        Cell(r1, q1) = a;
        Cell(r2, q1) = b;
        Cell(r1, q2) = c;
        Cell(r2, q2) = d;
      }
    }
    // The next pass starts on the cells just written: 128 and 384 after step 512.
    start = step / 4;
    step /= 2;
  }
  m_fLowest = m_fHighest = m_grid[0];
  for (float v : m_grid) {
    m_fLowest = std::min(m_fLowest, v);
    m_fHighest = std::max(m_fHighest, v);
  }
  m_fMiddle = (m_fHighest - m_fLowest) / 2.0f + m_fLowest;
}

float CFractalField::Sample(float x, float z) const {
  const float width = m_area.GetWidth();
  const float depth = m_area.GetDepth();
  const float range = m_fHighest - m_fLowest;
  // An area without extent, a flat field or a point off the area has no cell of its own:
  // it samples the nearest one, or nothing.
  if (!(width > 0.0f) || !(depth > 0.0f) || !(range > 0.0f)) {
    return 0.0f;
  }
  const float u = (x - m_area.GetMinX()) * static_cast<float>(m_nSize - 2) / width;
  const float v = (z - std::min(m_area.GetZMin(), m_area.GetZMax())) * static_cast<float>(m_nSize - 2) / depth;
  // Clamped before the cast, since converting an out-of-range float to int is undefined.
  const int row = std::clamp(static_cast<int>(std::clamp(u, 0.0f, static_cast<float>(m_nSize - 1))), 0, m_nSize - 1);
  const int column = std::clamp(static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(m_nSize - 1))), 0, m_nSize - 1);
  // A cell midway between lowest and highest gives 1200 at severity 0.5.
  return (GetCell(row, column) - m_fLowest) / range * m_fSeverity * kFullHeight;
}
