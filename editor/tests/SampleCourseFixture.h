// The sample course as a newcomer opens it, in the editor's document under the main view,
// with the input helpers of the plan view's window that the editing tests share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/doc/LayvaneDoc.h"
#include "editor/testsupport/ViewHarness.h"
#include "editor/tests/EditorTestHome.h"
#include "editor/tests/ShownMessages.h"
#include "language/Language.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/testsupport/ArchiveBytes.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Windows.h"

namespace sample_course {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

// A ground rectangle with its bounds in order.
struct Box {
  explicit Box(const CFloatRect& r)
      : minX(r.GetMinX()), maxX(r.GetMaxX()), minZ(std::min(r.GetZMin(), r.GetZMax())),
        maxZ(std::max(r.GetZMin(), r.GetZMax())) {}
  float minX, maxX, minZ, maxZ;
};

// The sample course as a newcomer opens it, in the editor's document under the main view.
class SampleCourse : public ::testing::Test {
 protected:
  void SetUp() override {
    EditorTestHome::Use();
    GetTxtInstance();
    const fs::path data = folder_.Path() / "data";
    const fs::path course = data / "Courses" / "Sample.lyc";
    const std::string build = std::string("'") + LAYVANE_LIBBUILDER + "' '" + data.string() +
                              "' --register >/dev/null && '" + LAYVANE_SAMPLECOURSE + "' '" + data.string() + "' '" +
                              course.string() + "'";
    ASSERT_EQ(std::system(build.c_str()), 0) << build;
    doc_ = std::make_unique<CLayvaneDoc>();
    doc_->m_bAutoDelete = FALSE;
    harness_ = std::make_unique<ViewHarness>();
    view_ = harness_->Open(*doc_);
    ASSERT_TRUE(view_);
    ASSERT_TRUE(doc_->OnOpenDocument(course.c_str()));
    PumpWaitingMessages();
    plan_ = view_->GetCameraManager()->GetCourseViewCamera();
    ASSERT_TRUE(plan_);
    ASSERT_GT(Root().GetChildCount(), 0);
    ClearRecordedMessageBoxes();
    ClearScriptedMessageBoxAnswers();
  }
  void TearDown() override {
    harness_.reset();
    doc_.reset();
  }

  CTerrain& Root() { return *doc_->GetRootTerrain(); }
  CLandShapeArray& Shapes() { return doc_->m_landShapes; }
  Bytes Stored() {
    return ArchiveBytes([&](CArchive& ar) { doc_->Serialize(ar); });
  }

  // The display point of a ground point.
  CPoint At(float x, float z) {
    CPoint p = plan_->GroundToScreen(D3DVECTOR(x, doc_->GetGroundHeight(x, z), z));
    plan_->CameraToDisplay(p);
    return p;
  }
  HWND Window() { return view_->m_hWnd; }
  // The release is queued before the press: a press on open ground runs the rubber band's own
  // loop, which takes it from there.
  void Click(const CPoint& p) {
    view_->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    SimulateMouse(Window(), kMousePress, MK_LBUTTON, p.x, p.y);
    PumpWaitingMessages();
    SimulateMouse(Window(), kMouseRelease, MK_LBUTTON, p.x, p.y);
    PumpWaitingMessages();
  }
  void Drag(const CPoint& from, const CPoint& to) {
    SimulateMouse(Window(), kMousePress, MK_LBUTTON, from.x, from.y);
    SimulateMouse(Window(), kMouseMove, MK_LBUTTON, (from.x + to.x) / 2, (from.y + to.y) / 2);
    SimulateMouse(Window(), kMouseMove, MK_LBUTTON, to.x, to.y);
    SimulateMouse(Window(), kMouseRelease, MK_LBUTTON, to.x, to.y);
    PumpWaitingMessages();
  }
  void Key(UINT key, UINT modifiers = 0, const char* text = nullptr) {
    SimulateKey(Window(), key, modifiers, text);
    PumpWaitingMessages();
  }
  void Undo() { Key('Z', MK_CONTROL); }

  // Presses L and clicks the corners of the square round (x, z), closing on the first.
  void DrawSquare(float x, float z, float half) {
    Key('L');
    const CPoint first = At(x - half, z - half);
    Click(first);
    Click(At(x + half, z - half));
    Click(At(x + half, z + half));
    Click(At(x - half, z + half));
    Click(CPoint(first.x + 1, first.y));
  }

  // A square of open ground: the course around it, and no terrain object near it.
  bool FindOpenGround(float half, float* x, float* z) {
    const float size = float(doc_->GetCourseWidth());
    for (float cz = size * 0.15f; cz < size * 0.85f; cz += half)
      for (float cx = size * 0.15f; cx < size * 0.85f; cx += half) {
        bool clear = true;
        for (int k = 0; k < Root().GetChildCount() && clear; ++k) {
          const Box b(Root().GetChild(k)->GetOutline().GetBoundingRect());
          clear = cx + 2 * half < b.minX || cx - 2 * half > b.maxX || cz + 2 * half < b.minZ || cz - 2 * half > b.maxZ;
        }
        if (clear) {
          *x = cx;
          *z = cz;
          return true;
        }
      }
    return false;
  }

  bool Shown(UINT id) { return MessageWasShown(id); }

  EditorTestFolder folder_{"sample-course"};
  std::unique_ptr<CLayvaneDoc> doc_;
  std::unique_ptr<ViewHarness> harness_;
  CLayvaneView* view_ = nullptr;
  CCourseViewCamera* plan_ = nullptr;
};

}  // namespace sample_course
