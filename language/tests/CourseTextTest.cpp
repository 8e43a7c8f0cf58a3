/*
 * Exercises course-text translation through the library's export and through translators built on
 * a callable that gives the file name, with the install folder coming from a registry value. A
 * translator looks that folder up once, so a test has to write the registry before the
 * translator's first call. EXPECT_EQ on returned pointers checks identity, meaning the caller's
 * own text came back, whereas EXPECT_STREQ compares characters.
 */
#include <fstream>
#include <string>

#include "language/Language.h"
#include "language/tests/LanguageFixture.h"
#include "language/text/CourseTextTranslator.h"

namespace {

class CourseTextTest : public LanguageTest {
 protected:
  // A failed ASSERT in here leaves only this helper; the calling test carries on.
  void SetInstallDir(const std::string& folder) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Vornix\\Quelvor 06", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // REG_SZ data counts its terminating null, hence size() + 1: a 12-character folder is stored
    // as 13 bytes.
    ASSERT_EQ(RegSetValueEx(key, "InstallDir", 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(folder.c_str()),
                            static_cast<DWORD>(folder.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  std::filesystem::path WriteTranslations() {
    std::filesystem::path install = home_ / "install";
    std::filesystem::create_directories(install);
    // The temporary stream closes at the end of this statement, so the entries are written out
    // before a translator looks for them.
    std::ofstream(install / "trans.ini") << "[CourseText]\nOak=Eiche\nPine Forest=Kiefernwald\n";
    return install;
  }
};

TEST_F(CourseTextTest, ShippedTableTurnsTranslationOff) {
  const char* text = "Oak";
  EXPECT_EQ(TranslateCourseString(text), text);
  EXPECT_STREQ(TranslateCourseString(""), "");
  EXPECT_STREQ(TranslateCourseString(nullptr), "");
  EXPECT_FALSE(HasLargeButtons());
}

TEST_F(CourseTextTest, TranslatesThroughTheFileInTheInstallFolder) {
  SetInstallDir(WriteTranslations().string());
  CourseTextTranslator translator([] { return std::string("trans.ini"); });
  EXPECT_STREQ(translator.Translate("Oak"), "Eiche");
  EXPECT_STREQ(translator.Translate("Pine Forest"), "Kiefernwald");
  // A missing key gives the text back, copied into the answer buffer.
  const char* text = "Birch";
  LPCSTR answer = translator.Translate(text);
  EXPECT_STREQ(answer, "Birch");
  EXPECT_NE(answer, text);
  EXPECT_STREQ(translator.Translate(""), "");
  // The file is looked for on every call; the folder only once.
  std::filesystem::remove(home_ / "install" / "trans.ini");
  // With the file gone the caller's pointer itself returns, unlike the copy made above while the
  // file was there.
  EXPECT_EQ(translator.Translate(text), text);
  EXPECT_EQ(translator.InstallDirLookups(), 1);
}

TEST_F(CourseTextTest, OffForTheRunWithoutAnInstallFolder) {
  CourseTextTranslator translator([] { return std::string("trans.ini"); });
  const char* text = "Oak";
  EXPECT_EQ(translator.Translate(text), text);
  // A folder that appears later is not looked at again.
  SetInstallDir(WriteTranslations().string());
  EXPECT_EQ(translator.Translate(text), text);
  EXPECT_EQ(translator.InstallDirLookups(), 1);

  // The name "0" switches translation off before the folder is sought, so the lookup count stays
  // at 0.
  CourseTextTranslator off([] { return std::string("0"); });
  EXPECT_EQ(off.Translate(text), text);
  EXPECT_EQ(off.InstallDirLookups(), 0);
}

TEST_F(CourseTextTest, LongOrMissingInstallFoldersTurnTranslationOff) {
  WriteTranslations();
  for (const std::string& folder :
       {(home_ / "no-such-folder").string(), std::string(2000, 'x')}) {
    SetInstallDir(folder);
    CourseTextTranslator translator([] { return std::string("trans.ini"); });
    const char* text = "Oak";
    EXPECT_EQ(translator.Translate(text), text) << folder.size();
  }
}

TEST_F(CourseTextTest, AboutBoxShowsTheTextAndTheNoticeLine) {
  ScriptMessageBoxAnswers({IDOK});
  ShowAboutBox("Course Layvane 06");
  std::vector<MessageBoxRequest> boxes = RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  CString notice;
  GetString(24002, notice);
  EXPECT_EQ(boxes[0].text, std::string("Course Layvane 06\n") + notice.GetString());
  // GetString answers "?" for a missing id, so the equality above would not by itself show that
  // the notice exists.
  EXPECT_NE(std::string(notice), "?");
  EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_OK);
}

}  // namespace
