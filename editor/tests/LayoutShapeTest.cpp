// Layout shape files: the land shapes with their texture names, read back onto the textures
// of those names; a damaged file changes nothing; the export through its dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/registry/CRegistry.h"
#include "base/utils/CGUIDUtils.h"
#include "editor/doc/LayvaneDoc.h"
#include "editor/tests/EditorTestHome.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win32/MessageBox.h"

namespace fs = std::filesystem;

namespace {

// The sample object library, built into a folder of the test's own and registered in its
// store, so that the document loads it.
class SampleLibrary {
 public:
  // Runs the library builder through the shell and keeps only whether it exited with 0, which a
  // test can check with Ok(). folder_ is declared before ok_ and is built before this body runs,
  // so Folder() is usable here.
  SampleLibrary() {
    const std::string command = std::string("'") + LAYVANE_LIBBUILDER + "' '" + Folder().string() + "' --register";
    ok_ = std::system(command.c_str()) == 0;
  }
  // Deletes each key found under Libraries, so that a later test doesn't start with this one's
  // library registered. The names are collected first, because deleting while enumerating would
  // shift the remaining keys. If the key can't be opened, the list stays empty and the loop does
  // nothing.
  ~SampleLibrary() {
    CRegistry libraries(HKEY_LOCAL_MACHINE, "Libraries");
    CStringArray keys;
    if (libraries.Valid()) libraries.EnumKeys(keys);
    for (int i = 0; i < keys.GetSize(); ++i) libraries.DeleteKey(keys[i]);
  }
  bool Ok() const { return ok_; }
  const fs::path& Folder() const { return folder_.Path(); }

 private:
  EditorTestFolder folder_{"layout-shapes"};
  bool ok_ = false;
};

CAreaShape Triangle(const GUID& library, WORD texture) {
  CAreaShape shape;
  shape.Add(CShapePoint(1000.0f, 1000.0f));
  shape.Add(CShapePoint(4000.0f, 1000.0f));
  shape.Add(CShapePoint(2000.0f, 3000.0f));
  shape.SetTexture(library, texture);
  return shape;
}

// Lays the file out by hand as the shape array followed by the names, one per shape in the same
// order. The caller picks the names, so they can disagree with the texture indices stored in the
// shapes. Close() flushes the archive while the file under it is still open.
void WriteShapes(const fs::path& path, CLandShapeArray& shapes, const std::vector<std::string>& names) {
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  shapes.Serialize(ar);
  for (const std::string& name : names) ar << CString(name.c_str());
  ar.Close();
}

WORD TextureOf(const CAreaShape& shape) {
  GUID library{};
  WORD index = 0;
  shape.GetTexture(library, index);
  return index;
}

std::vector<unsigned char> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(LayoutShapes, TexturesAreFoundAgainByNameAndAnUnknownNameKeepsItsIndex) {
  SampleLibrary sample;
  ASSERT_TRUE(sample.Ok());
  CLayvaneDoc doc;
  ASSERT_GT(doc.GetLibraryCount(), 0);
  const GUID library = doc.GetLibraryGuid(0);
  LibraryC* pLibrary = doc.GetLibraryAt(0);
  ASSERT_GE(pLibrary->GetTextureCount(), 3);
  const std::string third = pLibrary->GetTextureName(2);
  CLandShapeArray shapes;
  shapes.Add(Triangle(library, 0));  // stored as 0, named as texture 2
  shapes.Add(Triangle(library, 1));  // a name the library lacks
  const fs::path file = sample.Folder() / "layout.lsf";
  WriteShapes(file, shapes, {third, "no texture of this name"});
  doc.LoadLayoutShapes(file.c_str());
  ASSERT_EQ(doc.GetLandShapeCount(), 2);
  // The name outranks the stored index where the library has it, so 0 becomes 2; the second shape
  // finds no match and stays at 1.
  EXPECT_EQ(TextureOf(doc.m_landShapes[0]), 2);
  EXPECT_EQ(TextureOf(doc.m_landShapes[1]), 1);

  // Written again, the names are the library's.
  const fs::path again = sample.Folder() / "again.lsf";
  ASSERT_TRUE(doc.WriteLayoutShapes(again.c_str()));
  CLayvaneDoc other;
  other.LoadLayoutShapes(again.c_str());
  ASSERT_EQ(other.GetLandShapeCount(), 2);
  EXPECT_EQ(TextureOf(other.m_landShapes[0]), 2);
  EXPECT_EQ(TextureOf(other.m_landShapes[1]), 1);
}

TEST(LayoutShapes, DamagedFileLeavesTheShapesAsTheyWere) {
  SampleLibrary sample;
  CLayvaneDoc doc;
  // Differs from the file's content in both count and index, one shape with 5 against two with 0,
  // so even a partly applied load would show.
  doc.m_landShapes.Add(Triangle(GUID{}, 5));
  CLandShapeArray shapes;
  shapes.Add(Triangle(GUID{}, 0));
  shapes.Add(Triangle(GUID{}, 0));
  const fs::path good = sample.Folder() / "good.lsf";
  WriteShapes(good, shapes, {"a", "b"});
  const std::vector<unsigned char> bytes = ReadBytes(good);
  // An empty file, a cut near the start, one in the middle, and one that loses just the last byte,
  // which falls in the final name, after the shapes.
  for (size_t size : {size_t(0), size_t(2), bytes.size() / 2, bytes.size() - 1}) {
    SCOPED_TRACE(size);
    const fs::path cut = sample.Folder() / "cut.lsf";
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the load opens the file.
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(size));
    bool thrown = false;
    try {
      doc.LoadLayoutShapes(cut.c_str());
    } catch (CException* e) {
      // MFC exceptions are thrown by pointer, so the handler has to free this one.
      e->Delete();
      thrown = true;
    }
    EXPECT_TRUE(thrown);
    ASSERT_EQ(doc.GetLandShapeCount(), 1);
    EXPECT_EQ(TextureOf(doc.m_landShapes[0]), 5);
  }
}

TEST(LayoutShapes, ExportAsksForHolePositionsUntilTheBoxIsClearedThenWritesTheShapes) {
  SampleLibrary sample;
  CLayvaneDoc doc;
  doc.m_landShapes.Add(Triangle(doc.GetLibraryCount() > 0 ? doc.GetLibraryGuid(0) : GUID{}, 0));
  const fs::path target = sample.Folder() / "export.lsf";
  int shown = 0;
  std::string countText;
  // Stands in for the user each time the dialog opens. The first OK leads to a message box and the
  // dialog comes again; the second, with box 1252 cleared, lets the export go on to the file
  // dialog. The lambda holds references to locals, so the old hook has to be back before they go.
  ModalDialogHook old = SetModalDialogHook([&](CDialog* d) {
    ++shown;
    char text[64] = "";
    ::GetDlgItemText(d->m_hWnd, 1240, text, sizeof text);
    countText = text;
    // First with the shot path (the course has none), then without it.
    ::SendMessage(::GetDlgItem(d->m_hWnd, 1239), CB_SETCURSEL, 2, 0);
    if (shown > 1) ::CheckDlgButton(d->m_hWnd, 1252, BST_UNCHECKED);
    d->SendMessage(WM_COMMAND, IDOK, 0);
  });
  ClearRecordedMessageBoxes();
  ScriptFileDialogAnswers({target.string()});
  doc.OnExportLayoutShapes();
  SetModalDialogHook(old);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(countText, "Export 1 Shapes.");
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  // Selection 2 counts from zero, so the message speaks of hole 3.
  EXPECT_NE(RecordedMessageBoxes()[0].text.find("hole #3"), std::string::npos);
  CLayvaneDoc other;
  other.LoadLayoutShapes(target.c_str());
  EXPECT_EQ(other.GetLandShapeCount(), 1);
}
