// The unit arithmetic of the object dialogs: heights and their plus/minus on the height
// slider's feet or inches scale (metres and centimetres with the metric switch), structure
// elevations in feet and inches or metres and centimetres, and the forest tool's spacing.
// Heights are held in inches throughout.
#pragma once

#include <string>

namespace object_units {

// A height of this many inches or more opens on the feet scale.
constexpr float kFeetScaleFrom = 48.0f;

struct SliderScale {
  int low;
  int high;
  int position;
  std::string lowLabel;
  std::string highLabel;
  // The plus/minus as the edit shows it on this scale.
  int plusMinusShown;
};

SliderScale FeetScale(float fHeight, int nPlusMinus, bool bMetric);
SliderScale InchesScale(float fHeight, int nPlusMinus, bool bMetric);

// The height label's number ("%d", metric "%.2f").
std::string HeightText(float fHeight, bool bFeet, bool bMetric);
// The slider position back to inches.
float SliderToInches(int nPosition, bool bFeet);
// The plus/minus edit's whole number to inches.
int PlusMinusToInches(int nShown, bool bFeet, bool bMetric);
// The plus/minus in inches on the slider's scale (the band around the thumb).
int PlusMinusOnScale(int nPlusMinus, bool bFeet);
// The most the plus/minus spin offers at the slider position.
int PlusMinusLimit(int nSliderPosition, bool bFeet, bool bMetric);

// A structure's elevation split for its two spins: feet and inches, or metres and cm.
struct Elevation {
  int major;
  int minor;
};
Elevation SplitElevation(float fInches, bool bMetric);
float JoinElevation(int nMajor, int nMinor, bool bMetric);
// The scale spin's position for a scale, kept within 0..500.
int ScaleToSpin(float fScale);

// The spacing slider's position to inches, and its label ("%d %s", metric "%.2f %s").
float SpacingToInches(int nPosition, bool bFeet);
std::string SpacingNumber(int nPosition, bool bFeet, bool bMetric);

}  // namespace object_units
