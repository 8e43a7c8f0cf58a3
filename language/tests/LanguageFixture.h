// Each test gets its own registry and files, and a U.S. English locale whatever the machine's.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/win32/Locale.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Registry.h"

// SetUp points LAYVANE_HOME at a fresh folder and sets the locale texts; TearDown undoes both. A
// test may override a locale text or call UseHome again without affecting the next one.
class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    const char* old = std::getenv("LAYVANE_HOME");
    if (old) oldHome_ = old;
    // The process id separates test programs running at once, and the static counter separates
    // tests in one process: the second gets a name ending in "-2".
    home_ = std::filesystem::temp_directory_path() /
            ("language-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(home_);
    UseHome(home_);
    ClearLocaleInfoOverrides();
    SetLocaleInfoOverride(LOCALE_IMEASURE, "1");
    SetLocaleInfoOverride(LOCALE_SDECIMAL, ".");
    SetLocaleInfoOverride(LOCALE_STHOUSAND, ",");
    SetLocaleInfoOverride(LOCALE_SNEGATIVESIGN, "-");
    SetLocaleInfoOverride(LOCALE_SCURRENCY, "$");
    SetLocaleInfoOverride(LOCALE_ICURRENCY, "0");
    SetLocaleInfoOverride(LOCALE_SSHORTDATE, "M/d/yyyy");
    SetLocaleInfoOverride(LOCALE_SDATE, "/");
    ClearScriptedMessageBoxAnswers();
    ClearRecordedMessageBoxes();
  }

  void TearDown() override {
    ClearLocaleInfoOverrides();
    ClearScriptedMessageBoxAnswers();
    ClearRecordedMessageBoxes();
    // Empty stands for "was not set", so the variable is removed rather than set to an empty text.
    if (oldHome_.empty()) {
      unsetenv("LAYVANE_HOME");
    } else {
      setenv("LAYVANE_HOME", oldHome_.c_str(), 1);
    }
    ResetRegistryForTests();
    // With an error code, remove_all reports failure without throwing, so a leftover folder does
    // not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }

  static void UseHome(const std::filesystem::path& home) {
    setenv("LAYVANE_HOME", home.c_str(), 1);
    ResetRegistryForTests();
  }

  std::filesystem::path home_;
  std::string oldHome_;
};
