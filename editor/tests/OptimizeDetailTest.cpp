// The Optimize Detail dialog: its estimate over the slider, the save question on OK and the
// settings it leaves for the reduction.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "editor/app/LayvaneApp.h"
#include "editor/dialogs/OptimizeDetailDlg.h"
#include "editor/tests/EditorTestHome.h"
#include "model/reduction/ReduceMesh.h"
#include "model/reduction/TerrainReduction.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CDocument.h"
#include "platform/win32/MessageBox.h"

namespace {

// A flat square of 5 x 5 points, 100 inches apart, its outline a breakline: the nine inner
// points are free and all of the cheapest class; the outline points are listed but fixed.
std::unique_ptr<CReduceMesh> FlatMesh() {
  TerrainVertexList vertices;
  TerrainBreakline outline;
  auto add = [&](int i, int j) {
    TerrainVertex v{};
    v.x = 100.0f * static_cast<float>(i);
    v.z = 100.0f * static_cast<float>(j);
    vertices.push_back(v);
  };
  // The outline first, round the square, then the inner points.
  for (int i = 0; i < 4; ++i) add(i, 0);
  for (int j = 0; j < 4; ++j) add(4, j);
  for (int i = 4; i > 0; --i) add(i, 4);
  for (int j = 4; j > 0; --j) add(0, j);
  for (WORD k = 0; k < 16; ++k) outline.indices.push_back(k);
  outline.indices.push_back(0);
  for (int j = 1; j < 4; ++j)
    for (int i = 1; i < 4; ++i) add(i, j);
  auto index = [](int i, int j) -> WORD {
    if (j == 0) return static_cast<WORD>(i);
    if (i == 4) return static_cast<WORD>(4 + j);
    if (j == 4) return static_cast<WORD>(8 + (4 - i));
    if (i == 0) return static_cast<WORD>(12 + (4 - j));
    return static_cast<WORD>(16 + (j - 1) * 3 + (i - 1));
  };
  TerrainTriangleList triangles;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      triangles.push_back({{index(i, j), index(i + 1, j), index(i + 1, j + 1)}});
      triangles.push_back({{index(i, j), index(i + 1, j + 1), index(i, j + 1)}});
    }
  return BuildTerrainReduceMesh(vertices, {outline}, triangles);
}

class SavingDoc : public CDocument {
 public:
  int saves = 0;
  BOOL saved = TRUE;
  BOOL DoFileSave() override {
    ++saves;
    return saved;
  }
};

INT_PTR RunDialog(CDialog& dialog, const std::function<void(CDialog*)>& user) {
  ModalDialogHook old = SetModalDialogHook(user);
  const INT_PTR result = dialog.DoModal();
  SetModalDialogHook(old);
  return result;
}

std::string Text(CDialog* d, int id) {
  char text[32] = "";
  ::GetDlgItemText(d->m_hWnd, id, text, sizeof text);
  return text;
}

void MoveSlider(CDialog* d, int id, int position) {
  HWND slider = ::GetDlgItem(d->m_hWnd, id);
  ::SendMessage(slider, TBM_SETPOS, TRUE, position);
  d->SendMessage(WM_HSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(slider));
}

}  // namespace

TEST(OptimizeDetail, EstimateFollowsTheSliderAndOkAsksToSaveFirst) {
  EditorTestHome::Use();
  std::unique_ptr<CReduceMesh> mesh = FlatMesh();
  // Of the 25 listed points the nine free ones go.
  ASSERT_EQ(COptimizeDetailDlg::EstimatePercent(*mesh, 1), 36);
  g_optimizeDetailSettings = OptimizeDetailSettings();
  SavingDoc doc;
  // Cancel in the question keeps the dialog, as does Yes when the save fails; Yes saves, then
  // the choice is kept.
  COptimizeDetailDlg dialog(nullptr, mesh.get());
  dialog.m_pDocument = &doc;
  ClearRecordedMessageBoxes();
  const INT_PTR result = RunDialog(dialog, [&](CDialog* d) {
    EXPECT_EQ(Text(d, 1171), "36%");
    MoveSlider(d, 1170, 0);  // below the range: the slider holds it at 1
    EXPECT_EQ(::SendMessage(::GetDlgItem(d->m_hWnd, 1170), TBM_GETPOS, 0, 0), 1);
    MoveSlider(d, 1170, 7);
    MoveSlider(d, 1173, 40);
    ::CheckDlgButton(d->m_hWnd, 1169, BST_CHECKED);
    ScriptMessageBoxAnswers({IDCANCEL});
    d->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(d->m_nModalResult, -1);
    EXPECT_EQ(g_optimizeDetailSettings.nDetailLevel, 1);
    // Yes with a save that fails: no reduction without the copy, the dialog stays.
    doc.saved = FALSE;
    ScriptMessageBoxAnswers({IDYES});
    d->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(d->m_nModalResult, -1);
    EXPECT_EQ(g_optimizeDetailSettings.nDetailLevel, 1);
    doc.saved = TRUE;
    ScriptMessageBoxAnswers({IDYES});
    d->SendMessage(WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(doc.saves, 2);
  EXPECT_EQ(RecordedMessageBoxes().size(), 3u);
  EXPECT_EQ(g_optimizeDetailSettings.nDetailLevel, 7);
  EXPECT_FLOAT_EQ(g_optimizeDetailSettings.fBreaklineAmount, 0.4f);
  EXPECT_TRUE(g_optimizeDetailSettings.bIncludeChildren);

  // The next time the level and the box are as left, the breaklines start at 15 again.
  COptimizeDetailDlg again(nullptr, mesh.get());
  RunDialog(again, [&](CDialog* d) {
    EXPECT_EQ(::SendMessage(::GetDlgItem(d->m_hWnd, 1170), TBM_GETPOS, 0, 0), 7);
    EXPECT_EQ(::SendMessage(::GetDlgItem(d->m_hWnd, 1173), TBM_GETPOS, 0, 0), 15);
    EXPECT_EQ(::IsDlgButtonChecked(d->m_hWnd, 1169), static_cast<UINT>(BST_CHECKED));
    d->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(g_optimizeDetailSettings.nDetailLevel, 7);
}

TEST(OptimizeDetail, ProgramAnswersTheModelsPromptWithTheDialog) {
  EditorTestHome::Use();
  std::unique_ptr<CReduceMesh> mesh = FlatMesh();
  InstallModelHooks(true);
  int shown = 0;
  ModalDialogHook old = SetModalDialogHook([&](CDialog* d) {
    shown = static_cast<int>(d->m_nIDTemplate);
    d->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(RunOptimizeDetailPrompt(*mesh, nullptr), IDCANCEL);
  SetModalDialogHook(old);
  EXPECT_EQ(shown, 268);
  InstallModelHooks(false);
  // Without the program the command is cancelled unasked.
  EXPECT_NE(RunOptimizeDetailPrompt(*mesh, nullptr), IDOK);
}
