/*
 * Converts between stored inches and the numbers the dialogs show. Slider positions count whole
 * feet or inches even with the metric switch, which changes only the numbers shown or typed. Whole
 * results round to the nearest, halves away from zero, so a round trip can shift a value.
 */
#include "editor/dialogs/ObjectHeightUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace object_units {

namespace {

int Round(double v) { return static_cast<int>(std::lround(v)); }

std::string Whole(int n) { return std::to_string(n); }

std::string Fixed2(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

}  // namespace

// For 50 inches and a plus/minus of 20, the position is 4 and the edit shows 2; in metric it shows
// 1, as 0.508 rounds up.
SliderScale FeetScale(float fHeight, int nPlusMinus, bool bMetric) {
  SliderScale s{1, 120, Round(fHeight / 12.0), "1", Whole(1440 / 12), 0};
  if (bMetric) {
    s.lowLabel = Fixed2(0.3048);
    s.highLabel = Fixed2(1440 * 0.0254);
    s.plusMinusShown = Round(nPlusMinus * 0.0254);
  } else {
    s.plusMinusShown = Round(nPlusMinus / 12.0);
  }
  return s;
}

SliderScale InchesScale(float fHeight, int nPlusMinus, bool bMetric) {
  SliderScale s{1, 48, Round(fHeight), "1", "48", nPlusMinus};
  if (bMetric) {
    s.lowLabel = Fixed2(2.54);
    s.highLabel = Fixed2(48 * 2.54);
    s.plusMinusShown = Round(nPlusMinus * 2.54);
  }
  return s;
}

std::string HeightText(float fHeight, bool bFeet, bool bMetric) {
  if (bFeet) return bMetric ? Fixed2(fHeight * 0.0254) : Whole(Round(fHeight / 12.0));
  return bMetric ? Fixed2(fHeight * 2.54) : Whole(Round(fHeight));
}

float SliderToInches(int nPosition, bool bFeet) { return static_cast<float>(bFeet ? nPosition * 12 : nPosition); }

// Does not exactly undo the rounding for display: 20 inches shown as 1 metre comes back as 39.
int PlusMinusToInches(int nShown, bool bFeet, bool bMetric) {
  if (bFeet) return bMetric ? Round(nShown * 39.37008) : nShown * 12;
  return bMetric ? Round(nShown / 2.54) : nShown;
}

int PlusMinusOnScale(int nPlusMinus, bool bFeet) { return bFeet ? Round(nPlusMinus / 12.0) : nPlusMinus; }

// The limit is 70% of the position: 10 feet allows 7, or 2 metres (2.13 rounded).
int PlusMinusLimit(int nSliderPosition, bool bFeet, bool bMetric) {
  double m = nSliderPosition * 0.7;
  if (bMetric) m *= bFeet ? 0.3048 : 2.54;
  return Round(m);
}

Elevation SplitElevation(float fInches, bool bMetric) {
  if (bMetric) {
    // Rounding before the split keeps the minor part below a full unit: 71.7 inches gives 6 feet
    // 0, not 5 feet 12.
    const int cm = Round(fInches * 2.54);
    return {cm / 100, cm % 100};
  }
  const int e = Round(fInches);
  return {e / 12, e % 12};
}

float JoinElevation(int nMajor, int nMinor, bool bMetric) {
  if (bMetric) return static_cast<float>((nMajor * 100 + nMinor) * 0.39370078);
  return static_cast<float>(nMajor * 12 + nMinor);
}

int ScaleToSpin(float fScale) { return std::clamp(Round(fScale * 100.0), 0, 500); }

float SpacingToInches(int nPosition, bool bFeet) { return static_cast<float>(bFeet ? nPosition * 12 : nPosition); }

std::string SpacingNumber(int nPosition, bool bFeet, bool bMetric) {
  if (!bMetric) return Whole(nPosition);
  return Fixed2(nPosition * (bFeet ? 0.3048 : 2.54));
}

}  // namespace object_units
