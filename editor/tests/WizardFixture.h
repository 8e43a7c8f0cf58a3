// A new flat course in the editor's document under the main view, with the New Course
// Wizard's view in place of the plan view and the shipped Power Catalog, for the wizard's
// tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/cameras/WizardViewCamera.h"
#include "editor/catalog/PowerCatalog.h"
#include "editor/doc/LayvaneDoc.h"
#include "editor/testsupport/ViewHarness.h"
#include "editor/tests/EditorTestHome.h"
#include "editor/tests/ShownMessages.h"
#include "editor/view/EditorCameraManager.h"
#include "language/Language.h"
#include "model/shapes/CAreaShape.h"
#include "model/shapes/ShapeArrays.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CDialog.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Windows.h"

// What the wizard's window was told to show.
struct RecordingWizardLink : CWizardWindowLink {
  void SelectHole(int hole) override { holes.push_back(hole); }
  void SelectTab(int tab) override { tabs.push_back(tab); }
  // Recorded as -1 in the same list as the numbered tabs, so a test can tell "some hole tab" from
  // SelectTab(0) and still check the order of the calls.
  void SelectHoleTab() override { tabs.push_back(-1); }
  std::vector<int> holes, tabs;
};

// Tests work through the real document, view and camera manager. Holes are counted from 0
// throughout, so hole 4 on the course is index 3 here.
class WizardCourse : public ::testing::Test {
 protected:
  void SetUp() override {
    EditorTestHome::Use();
    GetTxtInstance();
    data_ = folder_.Path() / "data";
    // The second tool runs only if the first succeeds, and either one failing gives a nonzero
    // result. The single quotes keep paths with spaces whole.
    const std::string build = std::string("'") + LAYVANE_LIBBUILDER + "' '" + data_.string() +
                              "' --register >/dev/null && '" + LAYVANE_POWERCATALOG + "' '" + data_.string() + "'";
    // A failed ASSERT only leaves this SetUp, so a derived fixture has to check HasFatalFailure()
    // before it uses view_ or wizard_.
    ASSERT_EQ(std::system(build.c_str()), 0) << build;
    doc_ = std::make_unique<CLayvaneDoc>();
    // doc_ owns the document, so it must not delete itself when its last view closes.
    doc_->m_bAutoDelete = FALSE;
    harness_ = std::make_unique<ViewHarness>();
    view_ = harness_->Open(*doc_);
    ASSERT_TRUE(view_);
    // A new course of the default size without relief; the wizard is started by the test.
    std::vector<UINT> shown;
    // Modal dialogs would wait for a user, so the hook answers them: 267 and 288 with OK, others
    // with Cancel. It stays in place for both calls below.
    ModalDialogHook old = SetModalDialogHook([&](CDialog* d) {
      shown.push_back(d->m_nIDTemplate);
      if (d->m_nIDTemplate == 267) ::CheckDlgButton(d->m_hWnd, 1259, BST_UNCHECKED);
      if (d->m_nIDTemplate == 267 || d->m_nIDTemplate == 288)
        d->SendMessage(WM_COMMAND, IDOK, 0);
      else
        d->EndDialog(IDCANCEL);
    });
    const bool made = doc_->CreateNewCourse();
    manager_ = view_->GetCameraManager();
    manager_->StartWizardView(true);
    // Put back before the next ASSERT can return, because the hook holds a reference to the local
    // list shown.
    SetModalDialogHook(old);
    ASSERT_TRUE(made);
    wizard_ = dynamic_cast<CWizardViewCamera*>(manager_->GetCourseViewCamera());
    ASSERT_TRUE(wizard_);
    locationDialogs_ = int(std::count(shown.begin(), shown.end(), 288u));
    wizard_->Navigate(11);
    wizard_->SetWindowLink(&link_);
    pages_ = BuildPowerCatalogPages(GetPowerCatalogFolder());
    ASSERT_EQ(pages_.size(), 5u);
    ClearRecordedMessageBoxes();
    ClearScriptedMessageBoxAnswers();
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when wizard_ may still be null. The link is
    // detached while the camera still exists, and the view goes before its document.
    if (wizard_) wizard_->SetWindowLink(nullptr);
    harness_.reset();
    doc_.reset();
  }

  // The part of that file title on the page.
  CPowerCatalogItem* Part(int page, const char* title) {
    CLibraryPage& items = *pages_[size_t(page)];
    for (int i = 0; i < items.GetItemCount(); ++i) {
      auto* item = dynamic_cast<CPowerCatalogItem*>(items.GetItem(i));
      if (item && std::filesystem::path(static_cast<LPCSTR>(item->GetLayoutPath())).stem() == title) return item;
    }
    ADD_FAILURE() << "no part " << title;
    return nullptr;
  }
  // Uses the ground's height at x, z, so the pane point falls on the terrain's surface.
  CPoint PaneAt(float x, float z) { return wizard_->GroundToScreen(D3DVECTOR(x, doc_->GetGroundHeight(x, z), z)); }
  // DropCatalogItem is given display points, while SelectAt and the mouse handlers take PaneAt's
  // points unconverted.
  CPoint DisplayAt(float x, float z) {
    CPoint p = PaneAt(x, z);
    wizard_->CameraToDisplay(p);
    return p;
  }
  void Drop(CPowerCatalogItem* item, float x, float z) {
    const CPoint p = DisplayAt(x, z);
    wizard_->DropCatalogItem(p.x, p.y, item);
  }
  CLandShapeArray& Shapes() { return doc_->m_landShapes; }
  CTerrain& Root() { return *doc_->GetRootTerrain(); }
  CCoursePositionInfo& Course() { return doc_->m_positionInfo; }
  // The bounds of the floating shapes' control points.
  CFloatRect ShapeBounds() {
    CFloatRect bounds;
    bounds.SetEmpty();
    for (int k = 0; k < Shapes().GetSize(); ++k) bounds.Extend(Shapes()[k].GetBounds());
    return bounds;
  }
  int TerrainsOfHole(int hole) {
    CObArray all;
    Root().CollectTerrains(all);
    int n = 0;
    for (int k = 0; k < all.GetSize(); ++k)
      if (static_cast<CTerrain*>(all[k])->GetLandShape().GetWizardHole() == hole) ++n;
    return n;
  }
  int PlacedObjects() {
    CObArray all;
    Root().CollectTerrains(all);
    int n = 0;
    for (int k = 0; k < all.GetSize(); ++k) n += static_cast<CTerrain*>(all[k])->CountObjects(2);
    return n;
  }
  bool Shown(UINT id) { return MessageWasShown(id); }

  EditorTestFolder folder_{"wizard"};
  std::filesystem::path data_;
  std::unique_ptr<CLayvaneDoc> doc_;
  std::unique_ptr<ViewHarness> harness_;
  // Borrowed pointers, not to be used once TearDown has reset harness_.
  CLayvaneView* view_ = nullptr;
  CEditorCameraManager* manager_ = nullptr;
  CWizardViewCamera* wizard_ = nullptr;
  RecordingWizardLink link_;
  std::vector<std::unique_ptr<CLibraryPage>> pages_;
  int locationDialogs_ = 0;
};
