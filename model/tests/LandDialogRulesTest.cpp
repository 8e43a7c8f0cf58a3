// The rules of the land tools' dialogs, without windows: reading the height, the slider's
// mapping and the shown texts, the characters the number field takes, and the presets.
#include <gtest/gtest.h>

#include "model/land/dialogs/CChangeElevationDlg.h"
#include "model/land/dialogs/CNumberEdit.h"
#include "model/land/dialogs/CRandomizeTerrainDlg.h"
#include "platform/win32/Locale.h"

namespace {

// Feet are multiplied by 12 and metres by 39.37008, so "36.58" metric reads as 1440.157 inches,
// close to the 1440 of "120" feet. The down flag only flips the sign. Text with no digits in it,
// such as "", "abc" or ".", reads as zero rather than as an error.
TEST(LandDialogRules, HeightTextReadsAsFeetOrMetresInInches) {
  struct Case {
    const char* text;
    bool metric;
    bool down;
    float inches;
  } cases[] = {
      {"10", false, false, 120.0f},  {"10", false, true, -120.0f},   {"0.5", false, false, 6.0f},
      {"1", true, false, 39.37008f}, {"36.58", true, false, 1440.157f}, {"", false, false, 0.0f},
      {"abc", true, true, 0.0f},     {".", false, false, 0.0f},        {"120", false, false, 1440.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NEAR(CChangeElevationDlg::HeightFromText(c.text, c.metric, c.down), c.inches, 0.01f);
  }
}

// The mapping is not linear: position 200, half of the travel, gives 7.7476 feet and not about 60,
// which leaves the low heights finer steps. The shown text is rounded after conversion, so 120
// feet is 36.576 metres and shows as "36.58".
TEST(LandDialogRules, SliderRunsFromHalfAFootTo120Feet) {
  struct Case {
    int position;
    double feet;
    const char* shownFeet;
    const char* shownMetres;
  } cases[] = {{1, 0.5072, "0.51", "0.15"}, {200, 7.7476, "7.75", "2.36"}, {400, 120.0, "120.00", "36.58"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_NEAR(CChangeElevationDlg::SliderFeet(c.position), c.feet, 1e-3);
    EXPECT_STREQ(CChangeElevationDlg::DisplayText(CChangeElevationDlg::SliderFeet(c.position), false, 2), c.shownFeet);
    EXPECT_STREQ(CChangeElevationDlg::DisplayText(CChangeElevationDlg::SliderFeet(c.position), true, 2), c.shownMetres);
  }
  // The starting height.
  EXPECT_STREQ(CChangeElevationDlg::DisplayText(0.5, false, 1), "0.5");
  // Half a foot is 0.1524 metres, which one decimal rounds up to "0.2".
  EXPECT_STREQ(CChangeElevationDlg::DisplayText(0.5, true, 1), "0.2");
}

TEST(LandDialogRules, NumberFieldTakesDigitsBackspaceAndOneSeparator) {
  struct Case {
    const char* text;
    // Character code 8 is the backspace.
    UINT ch;
    char separator;
    bool accepted;
  } cases[] = {
      {"", '0', '.', true},     {"12", '9', '.', true},   {"12", 8, '.', true},     {"12", '.', '.', true},
      {"1.2", '.', '.', false}, {".5", '.', '.', false},  {"12", ',', ',', true},   {"12", '.', ',', false},
      {"1,2", ',', ',', false}, {"12", 'a', '.', false},  {"12", ' ', '.', false},  {"12", 'e', '.', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" + " << c.ch);
    EXPECT_EQ(CNumberEdit::Accepts(c.text, c.ch, c.separator), c.accepted);
  }
  // The override holds until it is cleared at the end. HeightFromText follows the same separator,
  // so "2,5" feet reads as 2.5 * 12 = 30 inches.
  SetLocaleInfoOverride(LOCALE_SDECIMAL, ",");
  EXPECT_EQ(CNumberEdit::DecimalSeparator(), ',');
  EXPECT_NEAR(CChangeElevationDlg::HeightFromText("2,5", false, false), 30.0f, 1e-4f);
  SetLocaleInfoOverride(LOCALE_SDECIMAL, "::");  // too long for the two-character buffer
  EXPECT_EQ(CNumberEdit::DecimalSeparator(), '.');
  ClearLocaleInfoOverrides();
}

TEST(LandDialogRules, PresetsGiveTheirSliderValues) {
  struct Case {
    int preset;
    bool fixed;
    int severity;
    int area;
  } cases[] = {{0, true, 1, 1},     {1, true, 25, 1},   {2, true, 50, 50},
               {3, true, 100, 100}, {4, true, 100, 1},  {5, false, 7, 9}};
  for (const Case& c : cases) {
    // Starting from 7 and 9, which no fixed preset uses, shows that preset 5 returns false and
    // leaves both values alone.
    int severity = 7, area = 9;
    EXPECT_EQ(CRandomizeTerrainDlg::PresetValues(c.preset, &severity, &area), c.fixed);
    EXPECT_EQ(severity, c.severity);
    EXPECT_EQ(area, c.area);
  }
}

}  // namespace
