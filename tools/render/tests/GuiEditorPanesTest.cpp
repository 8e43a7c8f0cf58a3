// The editor's main view with a course generated from the sample libraries: the perspective
// pane draws what layvane-render draws from the same eye, the navigation pane shows the whole
// course with the plan view's area, and a screen point taken to the ground through the depth
// buffer and back lands within a pixel, in the plan and in the perspective pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/registry/CRegistry.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/NavigationViewCamera.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/frame/MainFrm.h"
#include "editor/testsupport/StandInDocument.h"
#include "editor/testsupport/ViewHarness.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/LayvaneView.h"
#include "language/Language.h"
#include "editor/view/ViewCommandIds.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CDialog.h"
#include "platform/win32/Menus.h"
#include "editor/dialogs/CameraPropertiesDlg.h"
#include "editor/view/LayersBar.h"
#include "editor/view/ViewCommands.h"
#include "model/objects/CObjectManager.h"
#include "model/terrain/TerrainObject.h"
#include "platform/win32/MessageBox.h"
#include "model/terrain/TerrainStatistics.h"
#include "platform/testsupport/TestHome.h"
#include "render/renderer/GenRender.h"
#include "tools/render/png/Png.h"
#include "tools/render/scene/Scene.h"
#include "turfdex/library/LibraryC.h"

namespace {

using namespace viewcmd;

constexpr int kPaneWidth = 320;
constexpr int kPaneHeight = 240;

bool ReadTarget(GenRender& r, std::vector<uint32_t>* out) { return scene::ReadTargetPixels(r, out); }

class EditorPanesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TestHome::Use("editor-panes");
    // The renderer finds the sky domes through the install folder, as an installed editor does.
    CRegistry machine(HKEY_LOCAL_MACHINE, "");
    ASSERT_TRUE(machine.Valid());
    machine.SetString("Install Dir", LAYVANE_SAMPLE_DATA);
    scene::CourseOptions options;
    options.triangles = 6000;
    options.trees = 40;
    std::string error;
    course_ = scene::Course::Generate(LAYVANE_SAMPLE_DATA, options, &error).release();
    ASSERT_NE(course_, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete course_;
    course_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(course_, nullptr);
    CRegistry registry(HKEY_CURRENT_USER, "Layvane");
    for (const char* key : {"CourseView", "PerspectiveView", "NavigationView"}) registry.DeleteKey(key);
    GetTxtInstance();
    document_.width = document_.length = int(course_->Size());
    document_.root = course_->Root();
    document_.lowest = course_->LowestTerrainHeight();
    document_.highest = 3000.0f;
    LibraryC* library = course_->Library();
    document_.libraries.push_back({library->GetName(), library->GetId(), library});
    document_.panorama = library->GetId();
    harness_ = std::make_unique<ViewHarness>();
    view_ = harness_->Open(document_);
    ASSERT_NE(view_, nullptr);
  }
  void TearDown() override {
    harness_.reset();
    if (g_pCourseDocument == &document_) g_pCourseDocument = courseDocument_;
  }
  // The model's edits (the object manager's) reach this test's document instead of the
  // generated course's own, which keeps drawing the course.
  void ModelUsesTestDocument() {
    courseDocument_ = g_pCourseDocument;
    g_pCourseDocument = &document_;
  }
  CEditorCameraManager& Manager() { return *view_->GetCameraManager(); }
  void Command(UINT id) { harness_->Command(id); }
  // Opens the perspective pane at the pane size, looking from the first tee along the hole;
  // null when it does not open.
  CPerspectiveViewCamera* OpenPerspectiveAtTee(D3DVECTOR* eyeOut = nullptr, D3DVECTOR* lookOut = nullptr) {
    Command(ID_WINDOW_CAMERA);
    CPerspectiveViewCamera* pane = Manager().GetPerspectiveCamera();
    if (!pane) return nullptr;
    pane->MoveWindow(CRect(10, 10, 10 + kPaneWidth, 10 + kPaneHeight), true);
    D3DVECTOR eye, look;
    course_->TeeView(0, &eye, &look);
    pane->SetCameraPosition(eye.x, eye.y, eye.z);
    pane->SetCameraDirection(look.x - eye.x, look.y - eye.y, look.z - eye.z);
    if (eyeOut) *eyeOut = eye;
    if (lookOut) *lookOut = look;
    return pane;
  }
  // The plan view low enough over the centre that it shows part of the course only.
  void LowerPlanView() {
    const float centre = course_->Size() / 2;
    Manager().GetCourseViewCamera()->SetCameraPosition(centre, 40000.0f, centre);
    document_.RedrawCameras(nullptr, CCourseDocumentServices::kPlanView, false);
  }

  static scene::Course* course_;
  CCourseDocumentServices* courseDocument_ = nullptr;
  StandInDocument document_;
  std::unique_ptr<ViewHarness> harness_;
  CLayvaneView* view_ = nullptr;
};

scene::Course* EditorPanesTest::course_ = nullptr;

TEST_F(EditorPanesTest, ThePerspectivePaneDrawsWhatTheRenderToolDrawsFromTheSameEye) {
  ASSERT_TRUE(course_->SkyLibrary()) << "the sample sky domes are missing";
  D3DVECTOR eye, look;
  CPerspectiveViewCamera* pane = OpenPerspectiveAtTee(&eye, &look);
  ASSERT_NE(pane, nullptr);
  pane->SetElevation(eye.y - course_->Elevation(eye.x, eye.z));
  document_.RedrawCameras(nullptr, CCourseDocumentServices::kPerspectiveView, false);
  D3DVECTOR seated;
  pane->GetCameraPosition(seated);
  ASSERT_NEAR(seated.y, eye.y, 0.5f);
  std::vector<uint32_t> panePixels, toolPixels;
  ASSERT_TRUE(ReadTarget(*pane->GetGenRender(), &panePixels));

  scene::OffscreenRenderer tool;
  std::string error;
  ASSERT_TRUE(tool.Create(kPaneWidth, kPaneHeight, &error)) << error;
  // From the eye as the pane seated it, to the same point.
  const D3DVECTOR toolLook(look.x, look.y + seated.y - eye.y, look.z);
  // The first frame of a renderer decodes its textures, and a few texels come out otherwise
  // than in every later frame; the pane's picture above is a later one.
  ASSERT_TRUE(scene::DrawPerspective(tool.Renderer(), *course_, seated, toolLook, 1));
  ASSERT_TRUE(scene::DrawPerspective(tool.Renderer(), *course_, seated, toolLook, 1));
  ASSERT_TRUE(ReadTarget(tool.Renderer(), &toolPixels));
  ASSERT_EQ(panePixels.size(), toolPixels.size());

  size_t differing = 0, sky = 0;
  int largest = 0;
  for (size_t i = 0; i < panePixels.size(); ++i) {
    if (panePixels[i] != toolPixels[i]) ++differing;
    for (int shift : {0, 8, 16})
      largest = std::max(largest, std::abs(int((panePixels[i] >> shift) & 0xFF) - int((toolPixels[i] >> shift) & 0xFF)));
    const uint32_t p = toolPixels[i];
    if ((p & 0xFF) > ((p >> 8) & 0xFF) && (p & 0xFF) > 100) ++sky;
  }
  if (differing) {
    const std::string out = testing::TempDir();
    png::Write(out + "pane.png", kPaneWidth, kPaneHeight, panePixels, nullptr);
    png::Write(out + "tool.png", kPaneWidth, kPaneHeight, toolPixels, nullptr);
  }
  EXPECT_EQ(differing, 0u) << "largest channel difference " << largest << "; pictures in " << testing::TempDir();
  // The picture shows sky, so the sky dome was drawn at all.
  EXPECT_GT(sky, panePixels.size() / 20);
}

TEST_F(EditorPanesTest, AScreenPointTakenToTheGroundAndBackLandsWithinAPixel) {
  CPerspectiveViewCamera* perspective = OpenPerspectiveAtTee();
  CCourseViewCamera* plan = Manager().GetCourseViewCamera();
  ASSERT_TRUE(perspective && plan);
  LowerPlanView();
  document_.RedrawCameras(nullptr, 0, false);
  for (CRenderCamera* pane : {static_cast<CRenderCamera*>(plan), static_cast<CRenderCamera*>(perspective)}) {
    SCOPED_TRACE(pane->Type());
    ASSERT_TRUE(pane->IsImageRendered());
    const int w = pane->Rect().Width(), h = pane->Rect().Height();
    int tried = 0;
    for (int gy = 1; gy < 8; ++gy)
      for (int gx = 1; gx < 8; ++gx) {
        const CPoint point(w * gx / 8, h * gy / 8);
        const D3DVECTOR ground = pane->ScreenToWorldVector(point, true);
        // Only points on the course: the sky has no ground to land on.
        const float height = course_->Elevation(ground.x, ground.z);
        if (height == -1.0f) continue;
        ++tried;
        // The depth buffer's steps grow with the distance.
        const D3DVECTOR& at = pane->CameraPosition();
        const float distance = std::sqrt((ground.x - at.x) * (ground.x - at.x) + (ground.z - at.z) * (ground.z - at.z) +
                                         (ground.y - at.y) * (ground.y - at.y));
        EXPECT_NEAR(ground.y, height, std::max(20.0f, distance * 0.01f)) << point.x << "," << point.y;
        float sx = 0, sy = 0, depth = 0;
        pane->WorldToScreen(ground.x, ground.y, ground.z, sx, sy, depth, true);
        EXPECT_NEAR(sx, float(point.x), 1.0f) << point.x << "," << point.y;
        EXPECT_NEAR(sy, float(point.y), 1.0f) << point.x << "," << point.y;
        // The shapes edited in the pane reach the same conversion and ground.
        CPaneCamera& asPane = *pane;
        const D3DVECTOR viaPane = GroundPointUnder(asPane, point.x, point.y, true);
        EXPECT_EQ(viaPane.x, ground.x);
        EXPECT_EQ(viaPane.z, ground.z);
        EXPECT_EQ(GroundHeightAt(&asPane, ground.x, ground.z), height);
      }
    EXPECT_GT(tried, 20);
  }
}

TEST_F(EditorPanesTest, TheNavigationPaneShowsTheCourseAndFramesThePlanViewsArea) {
  LowerPlanView();
  Command(ID_WINDOW_NAVIGATION);
  CNavigationViewCamera* nav = Manager().GetNavigationCamera();
  ASSERT_NE(nav, nullptr);
  const int side = int(course_->Size() * 0.000027777778f * 150.0f);
  EXPECT_EQ(nav->Rect().Size(), CSize(side, side));
  ASSERT_TRUE(nav->IsImageRendered());
  EXPECT_TRUE(nav->OnDraw());
  const CRect area = nav->GetAreaRect();
  EXPECT_FALSE(area.IsRectEmpty());
  EXPECT_GE(area.left, 0);
  EXPECT_GE(area.top, 0);
  EXPECT_LT(area.right, nav->Rect().Width());
  EXPECT_LT(area.bottom, nav->Rect().Height());
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(ReadTarget(*nav->GetGenRender(), &pixels));
  size_t lit = 0;
  for (uint32_t p : pixels) lit += p != 0;
  EXPECT_GT(lit, pixels.size() / 2) << "the course fills most of the window";

  // A drag in the window moves the plan view's eye in x and z only.
  D3DVECTOR before;
  Manager().GetCourseViewCamera()->GetCameraPosition(before);
  const CPoint inside(nav->Rect().left + side / 4, nav->Rect().top + side / 4 + 20);
  view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
  view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
  D3DVECTOR after;
  Manager().GetCourseViewCamera()->GetCameraPosition(after);
  EXPECT_FLOAT_EQ(after.y, before.y);
  EXPECT_TRUE(after.x != before.x || after.z != before.z);
}

TEST_F(EditorPanesTest, CourseInfoTotalsTheTerrainsOfTheCourse) {
  CObArray terrains;
  course_->Root()->CollectTerrains(terrains);
  CTerrainStatistics totals;
  for (int k = 0; k < terrains.GetSize(); ++k) static_cast<CTerrain*>(terrains.GetAt(k))->GatherStatistics(totals);
  ASSERT_GT(totals.faces, 1000);
  document_.sounds = 3;
  ClearRecordedMessageBoxes();
  Command(ID_COURSE_INFO);
  const std::vector<MessageBoxRequest> shown = RecordedMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  const std::string& text = shown[0].text;
  EXPECT_EQ(text.rfind("Totals:", 0), 0u) << text;
  for (const std::string& line : {"Terrain Objects: " + std::to_string(terrains.GetSize()),
                                 "\nPoints: " + std::to_string(totals.points), "Faces: " + std::to_string(totals.faces),
                                 std::string("\nSounds: 3")})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
  // Megabytes with two decimals; the course is far below one.
  EXPECT_NE(text.find("Total: 0."), std::string::npos) << text;
}

TEST_F(EditorPanesTest, ChoosePanoramaKeepsTheChosenLibraryWithTheCourse) {
  Command(ID_WINDOW_CAMERA);
  document_.panorama = GUID{};
  document_.modifiedCalls = 0;
  document_.redraws.clear();
  int offered = -1;
  ModalDialogHook old = SetModalDialogHook([&offered](CDialog* d) {
    HWND list = ::GetDlgItem(d->m_hWnd, 1265);
    offered = int(::SendMessage(list, CB_GETCOUNT, 0, 0));
    ::SendMessage(list, CB_SETCURSEL, 0, 0);
    d->OnOK();
  });
  Command(ID_TOOLS_PANORAMA);
  SetModalDialogHook(old);
  // The sample library carries a panorama: it is offered, and choosing it stores its GUID
  // as the course's panorama, marks the course modified and redraws the perspective pane.
  EXPECT_EQ(offered, 1);
  EXPECT_TRUE(IsEqualGUID(document_.panorama, course_->Library()->GetId()));
  EXPECT_GT(document_.modifiedCalls, 0);
  EXPECT_NE(std::find(document_.redraws.begin(), document_.redraws.end(), CCourseDocumentServices::kPerspectiveView),
            document_.redraws.end());
}

TEST_F(EditorPanesTest, ThePerspectiveEyeStandsOnTheGroundAndTheSkyBeyondTheCourseOffersItsPopup) {
  Command(ID_WINDOW_CAMERA);
  CPerspectiveViewCamera* pane = Manager().GetPerspectiveCamera();
  ASSERT_NE(pane, nullptr);
  EXPECT_FLOAT_EQ(pane->GetElevation(), CPerspectiveViewCamera::kDefaultElevation);
  // Off the course there is no ground: the eye stands on 12000.
  pane->SetCameraPosition(-40000.0f, 0.0f, -40000.0f);
  pane->SeatOnTerrain();
  EXPECT_FLOAT_EQ(pane->CameraPosition().y, 12000.0f + CPerspectiveViewCamera::kDefaultElevation);
  // Centre Camera: over the plan view's centre, at the height above the ground it had.
  LowerPlanView();
  Command(ID_VIEW_CENTER_CAMERA);
  D3DVECTOR plan;
  Manager().GetCourseViewCamera()->GetCameraPosition(plan);
  const D3DVECTOR& eye = pane->CameraPosition();
  EXPECT_FLOAT_EQ(eye.x, plan.x);
  EXPECT_FLOAT_EQ(eye.z, plan.z);
  EXPECT_NEAR(eye.y, course_->Elevation(plan.x, plan.z) + CPerspectiveViewCamera::kDefaultElevation, 0.5f);

  // Looking at the horizon: a right-click high in the sky lies beyond the terrain and offers
  // the sky popup; one low on the ground offers the terrain's menu instead.
  pane->MoveWindow(CRect(10, 10, 10 + kPaneWidth, 10 + kPaneHeight), true);
  pane->SetCameraDirection(0.0f, 0.0f, 1.0f);
  document_.RedrawCameras(nullptr, CCourseDocumentServices::kPerspectiveView, false);
  ClearRecordedPopupMenus();
  ScriptPopupMenuAnswers({0});
  EXPECT_TRUE(pane->ShowContextMenu(CPoint(kPaneWidth / 2, kPaneHeight - 5)));
  ASSERT_EQ(RecordedPopupMenus().size(), 1u);
  EXPECT_NE(pane->m_pContextTerrain, nullptr);
  ClearRecordedPopupMenus();
  // The popup's Choose Sky Dome runs the Sky Picker; Stormy is chosen.
  ScriptPopupMenuAnswers({ID_SKY_CHOOSE_DOME});
  ModalDialogHook old = SetModalDialogHook([](CDialog* d) {
    ::SendMessage(d->m_hWnd, WM_COMMAND, MAKEWPARAM(1198, BN_CLICKED), LPARAM(::GetDlgItem(d->m_hWnd, 1198)));
    d->OnOK();
  });
  document_.modifiedCalls = 0;
  EXPECT_TRUE(pane->ShowContextMenu(CPoint(kPaneWidth / 2, 25)));
  PumpWaitingMessages();
  SetModalDialogHook(old);
  EXPECT_EQ(RecordedPopupMenus().size(), 1u);
  EXPECT_EQ(pane->GetSkyType(), 6);
  EXPECT_GT(document_.modifiedCalls, 0);
}

TEST_F(EditorPanesTest, CameraPropertiesCancelPutsTheEyeBackExactlyAndOkKeepsTheChange) {
  CPerspectiveViewCamera* pane = OpenPerspectiveAtTee();
  ASSERT_NE(pane, nullptr);
  pane->SeatOnTerrain();
  const D3DVECTOR position = pane->CameraPosition(), direction = pane->CameraDirection();
  const float elevation = pane->GetElevation();
  // Raises the eye to 600 inches and turns it by 90 degrees, each a finished slider movement.
  auto moveSliders = [](CDialog* d, int answer) {
    HWND height = ::GetDlgItem(d->m_hWnd, CCameraPropertiesDlg::IDC_ELEVATION);
    HWND turn = ::GetDlgItem(d->m_hWnd, CCameraPropertiesDlg::IDC_DIRECTION);
    const int at = int(::SendMessage(turn, TBM_GETPOS, 0, 0));
    ::SendMessage(height, TBM_SETPOS, TRUE, 1212 - 600);
    ::SendMessage(d->m_hWnd, WM_VSCROLL, SB_ENDSCROLL, LPARAM(height));
    ::SendMessage(turn, TBM_SETPOS, TRUE, (at + 90) % 360);
    ::SendMessage(d->m_hWnd, WM_HSCROLL, SB_ENDSCROLL, LPARAM(turn));
    d->EndDialog(answer);
  };
  for (int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    bool moved = false;
    ModalDialogHook old = SetModalDialogHook([&](CDialog* d) {
      moveSliders(d, answer);
      moved = pane->GetElevation() == 600.0f;
    });
    Command(ID_CAMERA_PROPERTIES);
    SetModalDialogHook(old);
    EXPECT_TRUE(moved);
    const D3DVECTOR& nowPosition = pane->CameraPosition();
    const D3DVECTOR& nowDirection = pane->CameraDirection();
    if (answer == IDCANCEL) {
      EXPECT_EQ(pane->GetElevation(), elevation);
      EXPECT_EQ(nowPosition.x, position.x);
      EXPECT_EQ(nowPosition.y, position.y);
      EXPECT_EQ(nowPosition.z, position.z);
      EXPECT_EQ(nowDirection.x, direction.x);
      EXPECT_EQ(nowDirection.y, direction.y);
      EXPECT_EQ(nowDirection.z, direction.z);
    } else {
      EXPECT_EQ(pane->GetElevation(), 600.0f);
      EXPECT_NEAR(nowPosition.y, course_->Elevation(nowPosition.x, nowPosition.z) + 600.0f, 0.5f);
      // Turned a quarter round: the new direction is square to the old one on the ground.
      const float dot = nowDirection.x * direction.x + nowDirection.z * direction.z;
      const float lengths = std::hypot(nowDirection.x, nowDirection.z) * std::hypot(direction.x, direction.z);
      ASSERT_GT(lengths, 0.0f);
      EXPECT_NEAR(dot / lengths, 0.0f, 0.02f);
    }
  }
}

TEST_F(EditorPanesTest, TheNavigationRectangleStaysInsideItsWindowAndADragNeedsRoomToMove) {
  Command(ID_WINDOW_NAVIGATION);
  CNavigationViewCamera* nav = Manager().GetNavigationCamera();
  ASSERT_NE(nav, nullptr);
  ASSERT_TRUE(nav->OnDraw());
  const CRect window = nav->Rect();
  // From high above the plan view shows all the course and more: nothing to drag.
  const float centre = course_->Size() / 2;
  Manager().GetCourseViewCamera()->SetCameraPosition(centre, 400000.0f, centre);
  ASSERT_TRUE(nav->UpdateAreaFromPlanView());
  const CRect whole = nav->GetAreaRect();
  ASSERT_GT(whole.Width(), window.Width());
  ASSERT_GT(whole.Height(), window.Height());
  const CPoint middle = window.CenterPoint();
  view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle.x, middle.y));
  EXPECT_FALSE(nav->IsDragging());
  view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
  LowerPlanView();
  ASSERT_TRUE(nav->UpdateAreaFromPlanView());
  const CSize size = nav->GetAreaRect().Size();
  ASSERT_LT(size.cx, window.Width());
  for (const CPoint& far : {CPoint(-500, -500), CPoint(5000, 5000), CPoint(-500, 5000), CPoint(5000, -500)}) {
    nav->CenterAreaOn(far);
    const CRect area = nav->GetAreaRect();
    EXPECT_EQ(area.Size(), size);
    EXPECT_GE(area.left, 0);
    EXPECT_GE(area.top, 0);
    EXPECT_LE(area.right, window.Width() - 1);
    EXPECT_LE(area.bottom, window.Height() - 1);
  }
}

TEST_F(EditorPanesTest, WithoutItsPanoramaLibraryThePerspectivePaneShowsNoSky) {
  Command(ID_WINDOW_CAMERA);
  CPerspectiveViewCamera* pane = Manager().GetPerspectiveCamera();
  ASSERT_NE(pane, nullptr);
  pane->SetCameraDirection(0.0f, 0.0f, 1.0f);
  auto skyPixels = [&]() {
    document_.RedrawCameras(nullptr, CCourseDocumentServices::kPerspectiveView, false);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(ReadTarget(*pane->GetGenRender(), &pixels));
    size_t sky = 0;
    for (uint32_t p : pixels) sky += (p & 0xFF) > ((p >> 8) & 0xFF) && (p & 0xFF) > 100;
    return sky;
  };
  EXPECT_NE(pane->FindPanoramaLibrary(), nullptr);
  EXPECT_GT(skyPixels(), 1000u);
  document_.panorama = GUID{9, 9, 9, {9, 9, 9, 9, 9, 9, 9, 9}};
  EXPECT_EQ(pane->FindPanoramaLibrary(), nullptr);
  EXPECT_FALSE(pane->DrawAfterTerrain());
  EXPECT_EQ(skyPixels(), 0u);
}

TEST_F(EditorPanesTest, ObjectCommandsSelectHideAndDeleteTheCoursesPlacedObjects) {
  ModelUsesTestDocument();
  CObjectManager* objects = GetObjectManager();
  objects->ClearSelection();
  CTerrain* root = course_->Root();
  auto countOf = [root](int kind) {
    CObArray found;
    root->CollectObjectsInRect(CRect(0, 0, 0, 0), found, kind);
    return int(found.GetSize());
  };
  const int trees = countOf(CTerrainObject::kTree);
  ASSERT_GT(trees, 0);
  EXPECT_TRUE(Query(*view_, ID_SELECT_OBJECTS).enabled);
  EXPECT_EQ(Query(*view_, ID_SELECT_STRUCTURES).enabled, countOf(CTerrainObject::kStructure) > 0);
  EXPECT_TRUE(Query(*view_, ID_OBJECT_DELETE).enabled);
  Command(ID_SELECT_OBJECTS);
  EXPECT_EQ(objects->GetSelection().GetSize(), trees);

  // Hiding the objects in the Layers bar lets go of them.
  Command(ID_VIEW_LAYERS);
  CLayersBar* bar = view_->GetLayersBar();
  ASSERT_TRUE(bar && bar->m_hWnd);
  HWND box = ::GetDlgItem(bar->m_hWnd, CLayersBar::IDC_OBJECTS);
  ::SendMessage(box, BM_CLICK, 0, 0);
  EXPECT_FALSE(Manager().GetCourseViewCamera()->GetDrawObjects());
  EXPECT_EQ(objects->GetSelection().GetSize(), 0);
  ::SendMessage(box, BM_CLICK, 0, 0);
  EXPECT_TRUE(Manager().GetCourseViewCamera()->GetDrawObjects());

  // Delete takes them off the course with an undo record and redraws the plan view; undoing
  // puts them back.
  Command(ID_SELECT_OBJECTS);
  document_.redraws.clear();
  document_.undo.clear();
  Command(ID_OBJECT_DELETE);
  EXPECT_EQ(countOf(CTerrainObject::kTree), 0);
  EXPECT_FALSE(Query(*view_, ID_SELECT_OBJECTS).enabled);
  EXPECT_NE(std::find(document_.redraws.begin(), document_.redraws.end(), CCourseDocumentServices::kPlanView),
            document_.redraws.end());
  ASSERT_EQ(document_.undo.size(), 1u);
  EXPECT_TRUE(document_.undo[0]->Apply(TRUE));
  EXPECT_EQ(countOf(CTerrainObject::kTree), trees);
  objects->ClearSelection();
}

TEST_F(EditorPanesTest, ClickPlacementIsAModalToolOfThePlanView) {
  ModelUsesTestDocument();
  Command(ID_TOOLS_CLICK_OBJECT);
  if (!GetObjectManager()->GetOpenDialog()) GTEST_SKIP() << "no placement dialog without a current item";
  EXPECT_EQ(Manager().GetEditState(), CEditorCameraManager::kEditPlacement);
  EXPECT_TRUE(document_.toolActive);
  EXPECT_TRUE(Query(*view_, ID_TOOLS_CLICK_OBJECT).checked);
  EXPECT_TRUE(Query(*view_, ID_TOOLS_CLICK_OBJECT).enabled);
  EXPECT_FALSE(Query(*view_, ID_TOOLS_HOLE_DEFINITION).enabled);
  EXPECT_FALSE(Query(*view_, ID_TOOLS_MEASURE).enabled);
  Command(ID_TOOLS_CLICK_OBJECT);
  EXPECT_EQ(GetObjectManager()->GetOpenDialog(), nullptr);
  EXPECT_EQ(Manager().GetEditState(), CEditorCameraManager::kEditNone);
  EXPECT_FALSE(document_.toolActive);
  EXPECT_FALSE(Query(*view_, ID_TOOLS_CLICK_OBJECT).checked);
}

// Under a real X server with LAYVANE_SAVE_SCREENSHOTS set: the main frame with the three
// panes over the course, for a look by eye.
TEST_F(EditorPanesTest, ScreenshotOfThePanes) {
  const std::string folder = ScreenshotFolder();
  if (folder.empty()) GTEST_SKIP() << "LAYVANE_SAVE_SCREENSHOTS is not set";
  ASSERT_NE(OpenPerspectiveAtTee(), nullptr);
  Command(ID_WINDOW_NAVIGATION);
  LowerPlanView();
  Command(ID_WINDOW_TILE);
  document_.RedrawCameras(nullptr, 0, false);
  PumpMessagesFor(200);
  EXPECT_TRUE(SaveWindowImage(harness_->frame->m_hWnd, folder + "/editor-panes.png"));
}

}  // namespace
