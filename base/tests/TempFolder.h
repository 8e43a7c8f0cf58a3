// A fresh folder per test under the system's temporary folder, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "layvane-base-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
};

#include <cstdlib>
#include <optional>

#include "platform/win32/Registry.h"

// A temporary folder that also stands in for the registry's home and the temporary folder
// of the profile code, so registry and overflow files start empty and stay private.
class TempHomeTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    Save("LAYVANE_HOME", &savedHome_);
    Save("TMPDIR", &savedTmp_);
    setenv("LAYVANE_HOME", folder_.c_str(), 1);
    std::filesystem::create_directories(folder_ / "tmp");
    setenv("TMPDIR", (folder_ / "tmp").c_str(), 1);
    ResetRegistryForTests();
  }
  void TearDown() override {
    Restore("LAYVANE_HOME", savedHome_);
    Restore("TMPDIR", savedTmp_);
    ResetRegistryForTests();
    TempFolderTest::TearDown();
  }

 private:
  static void Save(const char* name, std::optional<std::string>* out) {
    if (const char* v = std::getenv(name)) *out = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::optional<std::string> savedHome_;
  std::optional<std::string> savedTmp_;
};
