// The Shape Properties and Land Properties dialogs as the plan view opens them: filled from
// the land shape or the terrain object, and what OK changed made one undo step that puts the
// stored bytes back; OK with nothing changed and Cancel change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/FeatureDialogsHost.h"
#include "editor/tests/PlanViewFixture.h"
#include "model/land/dialogs/CFeaturePropertiesDlg.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CFile.h"
#include "platform/testsupport/ArchiveBytes.h"
#include "turfdex/writer/LibraryWriter.h"

namespace {

using Bytes = std::vector<BYTE>;
constexpr GUID kTextures = {0x7E47E47E, 0x3333, 0x4444, {2, 4, 6, 8, 10, 12, 14, 16}};

class PlanViewFeatureDialogs : public PlanViewFixture<StackDocument> {
 protected:
  void SetUp() override {
    PlanViewFixture::SetUp();
    if (!plan_) return;
    ASSERT_FALSE(files_.Path().empty());
    folder_ = files_.Path().string();
    texture_cache::Cache::Instance().SetPath(folder_ + "/SwapFiles/cache.lsw");
    // Three terrain textures; the picker lists them whether or not it can draw them.
    LibraryWriter writer;
    writer.SetGuid(kTextures);
    writer.SetName("Textures");
    for (int k = 0; k < 3; ++k) {
      TextureItem t;
      t.name = "t" + std::to_string(k) + ".dds";
      tagTerrainInfo info{};
      info.typeBits = 1;
      t.terrainInfo.push_back(info);
      writer.AddTexture(t);
    }
    std::string error;
    ASSERT_TRUE(writer.Write(folder_ + "/textures.clb", &error)) << error;
    ASSERT_TRUE(document_.AddLibraryEntry("Textures", kTextures, (folder_ + "/textures.clb").c_str()));
    CAreaShape shape;
    for (auto [x, z] : {std::pair{10000.0f, 10000.0f}, {20000.0f, 10000.0f}, {15000.0f, 20000.0f}})
      shape.Add(CShapePoint(x, z));
    shape.SetTexture(kTextures, 0);
    document_.landShapeArray.Add(shape);
    SetMetric(false);
  }
  void TearDown() override {
    PlanViewFixture::TearDown();
    texture_cache::Cache::Instance().SetPath("");
  }
  // Runs the dialog the call opens with the user's steps.
  template <class Call>
  auto WithUser(const std::function<void(CDialog*)>& user, Call call) {
    ModalDialogHook old = SetModalDialogHook(user);
    auto result = call();
    SetModalDialogHook(old);
    return result;
  }
  static void Press(CDialog* d, int id) { ::SendMessage(::GetDlgItem(d->m_hWnd, id), BM_CLICK, 0, 0); }
  static CTexturePickerCombo* Picker(CDialog* d) {
    return static_cast<CTexturePickerCombo*>(CWnd::FromHandlePermanent(::GetDlgItem(d->m_hWnd, CTexturePickerCombo::kControlId)));
  }
  float ShapeWidth() {
    const CAreaShape& shape = document_.landShapeArray[0];
    float low = shape[0].x, high = shape[0].x;
    for (int k = 1; k < shape.GetSize(); ++k) {
      low = std::min(low, shape[k].x);
      high = std::max(high, shape[k].x);
    }
    return high - low;
  }
  Bytes StoredShapes() {
    return ArchiveBytes([&](CArchive& ar) { document_.landShapeArray.Serialize(ar); });
  }

  EditorTestFolder files_{"feature-dialogs"};
  std::string folder_;
};

TEST_F(PlanViewFeatureDialogs, ShapePropertiesChangesTheShapeAsOneUndoStep) {
  const Bytes before = StoredShapes();
  // OK with nothing changed, and Cancel after changes, leave the shape and the stack alone.
  EXPECT_FALSE(WithUser([](CDialog* d) {
    CTexturePickerCombo* picker = Picker(d);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->GetCount(), 3);
    EXPECT_EQ(picker->GetCurSel(), 0) << "the shape's own texture";
    EXPECT_EQ(d->IsDlgButtonChecked(CTextureAmountDlg::kFeet), BST_CHECKED);
    Press(d, IDOK);
  }, [&] { return EditLandShapeTexture(*plan_, 0); }));
  EXPECT_FALSE(WithUser([](CDialog* d) {
    Picker(d)->SetCurSel(2);
    d->SetDlgItemText(CTextureAmountDlg::kAmountEdit, "3");
    Press(d, IDCANCEL);
  }, [&] { return EditLandShapeTexture(*plan_, 0); }));
  EXPECT_EQ(StoredShapes(), before);
  EXPECT_EQ(document_.stack.GetCount(), 0);

  // Another texture and two feet more all round.
  const float was = ShapeWidth();
  EXPECT_TRUE(WithUser([](CDialog* d) {
    Picker(d)->SetCurSel(2);
    d->SetDlgItemText(CTextureAmountDlg::kAmountEdit, "2");
    Press(d, IDOK);
  }, [&] { return EditLandShapeTexture(*plan_, 0); }));
  GUID g{};
  WORD index = 0;
  document_.landShapeArray[0].GetTexture(g, index);
  EXPECT_TRUE(IsEqualGUID(g, kTextures));
  EXPECT_EQ(index, 2);
  EXPECT_GT(ShapeWidth(), was + 40.0f) << "grown by two feet on each side";
  ASSERT_EQ(document_.stack.GetCount(), 1);
  ASSERT_TRUE(document_.stack.Undo());
  EXPECT_EQ(StoredShapes(), before);
  // No shape there: nothing opens.
  EXPECT_FALSE(EditLandShapeTexture(*plan_, 1));
}

TEST_F(PlanViewFeatureDialogs, LandPropertiesChangesOneObjectOrAllThatShareItsTexture) {
  CTerrain root(&document_);
  const float w = 30000.0f;
  TerrainVertexList v(4);
  v[1].x = w;
  v[2].x = w;
  v[2].z = w;
  v[3].z = w;
  TerrainBreakline b{{0, 1, 2, 3, 0}};
  ASSERT_TRUE(root.CreateFromOutline(kTextures, 1, v, b, nullptr, nullptr));
  document_.root = &root;
  // OK with nothing changed: nothing pushed.
  EXPECT_FALSE(WithUser([](CDialog* d) {
    EXPECT_EQ(Picker(d)->GetCurSel(), 1);
    CString points;
    d->GetDlgItemText(CLandPropertiesDlg::kPointCount, points);
    EXPECT_STREQ(points, "4");
    Press(d, IDOK);
  }, [&] { return EditTerrainTexture(*plan_, &root); }));
  EXPECT_EQ(document_.stack.GetCount(), 0);
  // Another texture, for this object alone, then for all that share it; each undone.
  for (bool all : {false, true}) {
    SCOPED_TRACE(all);
    EXPECT_TRUE(WithUser([all](CDialog* d) {
      Picker(d)->SetCurSel(0);
      if (all) Press(d, CLandPropertiesDlg::kApplyToAll);
      Press(d, IDOK);
    }, [&] { return EditTerrainTexture(*plan_, &root); }));
    EXPECT_EQ(root.GetTextureIndex(), 0);
    ASSERT_EQ(document_.stack.GetCount(), 1);
    ASSERT_TRUE(document_.stack.Undo());
    EXPECT_EQ(root.GetTextureIndex(), 1);
    document_.stack.Clear();
  }
  document_.root = nullptr;
}

}  // namespace
