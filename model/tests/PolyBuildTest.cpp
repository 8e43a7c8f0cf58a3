#include <gtest/gtest.h>

#include "shapes/CPoly.h"

TEST(PolyBuild, Smoke) {
  CPoly poly(TRUE, FALSE, TRUE, FALSE, TRUE);
  ASSERT_TRUE(poly.AddPoint(D3DVECTOR(0, 0, 0)));
  ASSERT_TRUE(poly.AddPoint(D3DVECTOR(100, 0, 0)));
  ASSERT_TRUE(poly.AddPoint(D3DVECTOR(100, 0, 100)));
  ASSERT_TRUE(poly.AddPoint(D3DVECTOR(0, 0, 100)));
  ASSERT_TRUE(poly.Close(FALSE));
  EXPECT_FLOAT_EQ(poly.GetArea(), 10000.0f);
  EXPECT_TRUE(poly.IsInside(D3DVECTOR(50, 0, 50)));
}
