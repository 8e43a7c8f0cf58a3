// The fractal field: reproducible from a seed, only lifting, sampled to 0 at its lowest cell
// and severity x 4800 at its highest, and safe to sample anywhere.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/utils/Random.h"
#include "model/land/CFractalField.h"

namespace {

// Builds fields from a fixed seed and checks their cells and samples. The helper sets the area,
// severity and change area first and seeds the generator right before generating, so each field
// starts from the same point of the random sequence. The tests then compare cells, sweep samples
// over the 20000 by 10000 area, and try points and areas at the limits.
void Generate(CFractalField& field, unsigned seed, float severity, float area) {
  field.SetArea(CFloatRect(0.0f, 10000.0f, 20000.0f, 0.0f));
  field.m_fSeverity = severity;
  field.m_fChangeArea = area;
  seedrn(seed);
  field.Generate();
}

TEST(FractalField, ASeedRepeatsTheField) {
  CFractalField a, b, c;
  Generate(a, 17, 0.5f, 0.5f);
  Generate(b, 17, 0.5f, 0.5f);
  Generate(c, 18, 0.5f, 0.5f);
  bool same = true, differs = false;
  // Strides of 7 and 5 visit a part of the cells: every visited cell must match for the equal
  // seeds, while one differing cell is enough for the other seed.
  for (int r = 0; r < CFractalField::kSize; r += 7)
    for (int q = 0; q < CFractalField::kSize; q += 5) {
      same = same && a.GetCell(r, q) == b.GetCell(r, q);
      differs = differs || a.GetCell(r, q) != c.GetCell(r, q);
    }
  EXPECT_TRUE(same);
  EXPECT_TRUE(differs);
}

TEST(FractalField, SamplesSpanZeroToSeverityTimes4800) {
  for (float severity : {0.05f, 0.5f, 1.0f}) {
    for (float area : {0.0f, 0.01f, 1.0f}) {
      SCOPED_TRACE(testing::Message() << severity << " " << area);
      CFractalField field;
      Generate(field, 3, severity, area);
      EXPECT_LT(field.GetLowest(), field.GetHighest());
      EXPECT_GE(field.GetLowest(), 0.0f);  // the random terms never lower the ground
      EXPECT_EQ(field.GetMiddle(), (field.GetHighest() - field.GetLowest()) / 2 + field.GetLowest());
      float lo = 1e30f, hi = -1e30f;
      // This coarse sweep checks the bounds but can step over the extremes, so the extreme cells
      // are looked up below.
      for (float x = 0; x <= 20000; x += 97)
        for (float z = 0; z <= 10000; z += 89) {
          const float s = field.Sample(x, z);
          lo = std::min(lo, s);
          hi = std::max(hi, s);
        }
      EXPECT_GE(lo, 0.0f);
      // The factor leaves room for float rounding: at severity 0.5 the bound is 2400.24 instead of
      // 2400.
      EXPECT_LE(hi, severity * 4800.0f * 1.0001f);
      // Find the extreme cells and sample them through the area's coordinates.
      int rl = 0, ql = 0, rh = 0, qh = 0;
      for (int r = 0; r < CFractalField::kSize - 1; ++r)
        for (int q = 0; q < CFractalField::kSize - 1; ++q) {
          if (field.GetCell(r, q) < field.GetCell(rl, ql)) rl = r, ql = q;
          if (field.GetCell(r, q) > field.GetCell(rh, qh)) rh = r, qh = q;
        }
      // Rows run along x and columns along z. The added half aims at the middle of a cell, so
      // rounding cannot tip the point into its neighbour.
      const auto at = [](int r, int q, float* x, float* z) {
        *x = (r + 0.5f) * 20000.0f / (CFractalField::kSize - 2);
        *z = (q + 0.5f) * 10000.0f / (CFractalField::kSize - 2);
      };
      float x, z;
      at(rh, qh, &x, &z);
      // The search above leaves out the last row and column; when the true extreme lies there, no
      // sample is checked.
      if (field.GetCell(rh, qh) == field.GetHighest()) {
        EXPECT_NEAR(field.Sample(x, z), severity * 4800.0f, 1e-2f);
      }
      at(rl, ql, &x, &z);
      if (field.GetCell(rl, ql) == field.GetLowest()) {
        EXPECT_NEAR(field.Sample(x, z), 0.0f, 1e-3f);
      }
    }
  }
}

TEST(FractalField, DegenerateAreasAndPointsOffTheAreaAreSafe) {
  CFractalField field;
  Generate(field, 5, 1.0f, 0.5f);
  for (float x : {-1e9f, -1.0f, 20000.0f, 20001.0f, 1e9f}) {
    const float s = field.Sample(x, 5000.0f);
    EXPECT_GE(s, 0.0f);
    EXPECT_LE(s, 4800.0f);
  }
  // With no width and no height there is no extent to scale a point by, and the sample must still
  // come out as 0.
  field.SetArea(CFloatRect(100.0f, 100.0f, 100.0f, 100.0f));
  EXPECT_EQ(field.Sample(100.0f, 100.0f), 0.0f);
  CFractalField empty;  // never generated: a flat field
  empty.SetArea(CFloatRect(0.0f, 10.0f, 10.0f, 0.0f));
  empty.m_fSeverity = 1.0f;
  EXPECT_EQ(empty.Sample(5.0f, 5.0f), 0.0f);
}

}  // namespace
