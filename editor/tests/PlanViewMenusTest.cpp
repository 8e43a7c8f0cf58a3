// The edit camera's right-click menus and catalog drops in the plan view, through the view's
// window and its scripted menus: land shapes and their control points, terrain objects,
// textures and panoramas, shape templates from the shape catalog (whole and damaged), Auto
// Focus Camera, and an undo step that cannot be recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/registry/CRegistry.h"
#include "editor/catalog/LibraryItem.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/frame/MainFrm.h"
#include "editor/tests/PlanViewFixture.h"
#include "editor/view/ViewCommandIds.h"
#include "model/objects/CLibObject.h"
#include "model/shapes/ShapeCatalog.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/CUndoStack.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win32/Menus.h"
#include "platform/win32/MessageBox.h"

namespace fs = std::filesystem;

namespace {

using namespace viewcmd;

// A stack that cannot keep anything once told so, as when memory runs out.
class FailingStack : public CUndoStack {
 public:
  // Off at first, so the fixture and ordinary tests record steps as usual; a test turns it on just
  // around the edit it wants to go unrecorded.
  bool fail = false;
  int Push(CUndoAction* action) override {
    if (!fail) return CUndoStack::Push(action);
    // An action pushed here belongs to the stack, so the refusing path frees it before throwing.
    // The throw does not return, which is why no value follows it.
    delete action;
    AfxThrowMemoryException();
  }
};

// Wired like StackDocument, with a FailingStack as the member. Push is virtual, so the refusal
// also happens for callers that hold only the CUndoStack pointer from GetUndoStack.
class FailingStackDocument : public StandInDocument {
 public:
  FailingStackDocument() { stack.SetLimit(20); }
  CUndoStack* GetUndoStack() override { return &stack; }
  // An exception from Push passes straight through here to the edit that asked for the step; that
  // edit has to deal with it.
  void PushUndo(CUndoAction* action) override { stack.Push(action); }
  FailingStack stack;
};

// The braces zero the whole vertex first, so fields other than the position hold no stray values.
TerrainVertex Vertex(float x, float y, float z) {
  TerrainVertex v{};
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

// Marks the disc's texture together with index 3. The fixture adds no library with this id; the
// tests compare only the id and the index.
const GUID kTextures{7, 7, 7, {7, 7, 7, 7, 7, 7, 7, 7}};

// The course's ground with one terrain object, a disc round its centre made from a land
// shape.
class PlanViewMenus : public PlanViewFixture<FailingStackDocument> {
 protected:
  void SetUp() override {
    PlanViewFixture::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so this one must check for
    // itself before using the plan view.
    if (!plan_) return;
    const float w = float(document_.width), l = float(document_.length);
    // The ground covers the whole course, from (0, 0) to (width, length). The breakline names the
    // four corners in order and repeats index 0 to close the ring.
    TerrainVertexList outline = {Vertex(0, 0, 0), Vertex(w, 0, 0), Vertex(w, 0, l), Vertex(0, 0, l)};
    TerrainBreakline b{{0, 1, 2, 3, 0}};
    root_ = std::make_unique<CTerrain>(&document_);
    ASSERT_TRUE(root_->CreateFromOutline(GUID{}, 0, outline, b, nullptr, nullptr));
    // Twelve points, 30 degrees apart, 3000 from the course's centre: k = 0 lies at (w/2 + 3000,
    // l/2), k = 3 at (w/2, l/2 + 3000).
    TerrainVertexList ring;
    for (int k = 0; k < 12; ++k) {
      const double a = 2.0 * 3.14159265358979 * k / 12;
      ring.push_back(Vertex(w / 2 + 3000.0f * float(std::cos(a)), 0.0f, l / 2 + 3000.0f * float(std::sin(a))));
    }
    child_ = root_->InsertOutline(kTextures, 3, ring, FALSE);
    ASSERT_TRUE(child_);
    // The object's land shape gets the same points in the same order as its outline; Use as a
    // Shape copies from this land shape, so without it there would be no points to compare.
    for (const TerrainVertex& v : ring) child_->GetLandShape().Add(CShapePoint(v.x, v.z));
    document_.root = root_.get();
    centre_ = plan_->WorldToScreen(w / 2, 0.0f, l / 2, true);
    // The recordings outlive a single test, so they are emptied here; tests below expect the
    // message box list to start empty.
    ClearRecordedPopupMenus();
    ClearRecordedMessageBoxes();
  }
  // The order matters: the view closes while the terrain it draws still exists, then the document
  // lets go of its plain pointer, and only then is the terrain freed. child_ is not freed on its
  // own, as it hangs under root_.
  void TearDown() override {
    PlanViewFixture::TearDown();
    document_.root = nullptr;
    root_.reset();
  }
  // Hides the fixture's Click and takes window coordinates as they are. The release is posted
  // before the press is sent, so a loop started by the press finds it waiting.
  void Click(int x, int y) {
    view_->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PumpWaitingMessages();
  }
  // A right click whose menu answers with the command (0: closed without a choice).
  void RightClick(CPoint at, UINT command) {
    // The answer has to be in place before the clicks, because the menu opens while they are being
    // handled. The pump afterwards delivers the chosen command.
    ScriptPopupMenuAnswers({command});
    view_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    view_->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    PumpWaitingMessages();
  }
  // The fourth click falls on the first point and closes the shape, which leaves three points, not
  // four. The reference points into the document's array, so take values from it before adding or
  // deleting shapes.
  CAreaShape& DrawTriangle() {
    harness_->Command(ID_TOOLS_LAND_SHAPE);
    Click(300, 300);
    Click(500, 300);
    Click(500, 500);
    Click(300, 300);
    EXPECT_EQ(document_.landShapeArray.GetSize(), 1);
    return document_.landShapeArray[0];
  }
  // DropAtPoint expects a point of the whole view, so the pane's corner is added to the pane
  // point. The result tells whether something took the item.
  BOOL Drop(CPoint at, CLibraryItem& item) {
    CPoint display = at;
    display.Offset(plan_->Rect().left, plan_->Rect().top);
    return manager_->DropAtPoint(display, &item);
  }

  std::unique_ptr<CTerrain> root_;
  CTerrain* child_ = nullptr;
  CPoint centre_;
};

TEST_F(PlanViewMenus, TheLandShapeMenuDuplicatesAndDeletesTheShapeUnderTheClick) {
  CAreaShape& shape = DrawTriangle();
  // Drawing the triangle has already pushed a step, so the test counts from here instead of from
  // zero.
  const int undo = document_.stack.GetCount();
  // Copied out before the menu runs, since the array that shape refers into is about to grow.
  const float x0 = shape[0].x, z0 = shape[0].z;
  document_.modifiedCalls = 0;
  // The triangle's centroid, ((300 + 500 + 500) / 3, (300 + 300 + 500) / 3): well inside the shape
  // and away from its handles, which have a menu of their own.
  RightClick(CPoint(433, 367), ID_LAYOUT_DUPLICATE);
  ASSERT_EQ(document_.landShapeArray.GetSize(), 2);
  // Ten pixels up and to the left, the copy selected and its source not.
  D3DVECTOR offset;
  // The expected shift comes from the plan view's own conversion of a ten-pixel step, so the check
  // holds at whatever scale the view opened.
  plan_->ScreenDeltaToWorld(offset, 40, 40, 50, 50);
  CAreaShape& copy = document_.landShapeArray[1];
  EXPECT_FLOAT_EQ(copy[0].x, x0 + offset.x);
  EXPECT_FLOAT_EQ(copy[0].z, z0 + offset.z);
  EXPECT_TRUE(copy.AllPointsSelected());
  EXPECT_FALSE(document_.landShapeArray[0].HasSelectedPoints());
  EXPECT_EQ(document_.stack.GetCount(), undo + 1);
  EXPECT_GT(document_.modifiedCalls, 0);

  // Delete takes the first shape under the click (inside both outlines); undo brings both
  // back.
  RightClick(CPoint(440, 370), ID_LAYOUT_DELETE);

  ASSERT_EQ(document_.landShapeArray.GetSize(), 1);
  // The shape left over carries the offset, so it is the copy that stayed and the source at index
  // 0 that went.
  EXPECT_FLOAT_EQ(document_.landShapeArray[0][0].x, x0 + offset.x);
  // One undo reverses the delete alone; the duplicate made before it remains, hence two shapes.
  EXPECT_TRUE(document_.stack.Undo());
  EXPECT_EQ(document_.landShapeArray.GetSize(), 2);
}

TEST_F(PlanViewMenus, TheHandleMenuAddsAndTakesPointsAndAsksBeforeAShapeFallsBelowThree) {
  DrawTriangle();
  // A point goes in halfway to the one before it, (500, 500); then the point itself goes.
  RightClick(CPoint(500, 300), ID_LAYOUT_HANDLE_DUPLICATE);
  ASSERT_EQ(document_.landShapeArray.GetSize(), 1);
  EXPECT_EQ(document_.landShapeArray[0].GetSize(), 4);
  RightClick(CPoint(500, 300), ID_LAYOUT_HANDLE_DELETE);
  // From four points to three is still a valid shape, so no question was asked.
  EXPECT_EQ(document_.landShapeArray[0].GetSize(), 3);
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  // At three points: Cancel keeps the shape, OK deletes all of it.
  const CPoint handle(300, 300);
  ScriptMessageBoxAnswers({IDCANCEL});
  RightClick(handle, ID_LAYOUT_HANDLE_DELETE);
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_NE(RecordedMessageBoxes()[0].text.find("less than the required points"), std::string::npos);
  EXPECT_EQ(document_.landShapeArray.GetSize(), 1);
  EXPECT_EQ(document_.landShapeArray[0].GetSize(), 3);
  ScriptMessageBoxAnswers({IDOK});
  RightClick(handle, ID_LAYOUT_HANDLE_DELETE);
  // The box's OK removes the whole shape, not just the point, and a single undo brings it back.
  EXPECT_EQ(document_.landShapeArray.GetSize(), 0);
  EXPECT_TRUE(document_.stack.Undo());
  EXPECT_EQ(document_.landShapeArray.GetSize(), 1);
}

TEST_F(PlanViewMenus, UseAsAShapeGivesTheTerrainObjectsOutlineBackAsAFloatingShape) {
  const int undo = document_.stack.GetCount();
  // The record follows the click: on the object its commands are offered, on the course not.
  RightClick(plan_->WorldToScreen(5000.0f, 0.0f, 5000.0f, true), 0);
  // The menu closed without a choice, so the record of the clicked object is still there to read.
  // The root is the course itself and does not count as a child object.
  EXPECT_EQ(plan_->m_pContextTerrain, root_.get());
  EXPECT_FALSE(plan_->IsChildTerrainAtPoint());
  RightClick(centre_, 0);
  EXPECT_EQ(plan_->m_pContextTerrain, child_);
  EXPECT_TRUE(plan_->IsChildTerrainAtPoint());
  // The course's own ground is refused as a source for a shape.
  EXPECT_FALSE(plan_->UseTerrainAsShape(root_.get()));

  RightClick(centre_, ID_TERRAIN_USE_AS_SHAPE);
  ASSERT_EQ(document_.landShapeArray.GetSize(), 1);
  CAreaShape& shape = document_.landShapeArray[0];
  EXPECT_EQ(shape.GetSize(), child_->GetLandShape().GetSize());
  // Point 4 of the ring stands at 120 degrees, x = w/2 - 1500; finding it at the same index shows
  // that the order of points was kept.
  EXPECT_FLOAT_EQ(shape[4].x, child_->GetLandShape()[4].x);
  EXPECT_TRUE(shape.AllPointsSelected());
  GUID library;
  WORD index = 0;
  shape.GetTexture(library, index);
  EXPECT_TRUE(IsEqualGUID(library, kTextures));
  EXPECT_EQ(index, 3);
  // Carrying out the command clears the record, so a later command cannot act on this object by
  // mistake.
  EXPECT_EQ(plan_->m_pContextTerrain, nullptr);
  EXPECT_EQ(document_.stack.GetCount(), undo + 1);
  // Land shapes are switched on so that the new one can be seen.
  EXPECT_EQ(plan_->m_bShowLandShapes, 1);
}

TEST_F(PlanViewMenus, ATextureDroppedOnATerrainObjectCanBeUndoneAndAPanoramaBelongsToTheCourse) {
  // Index 12 differs from the disc's 3, so both the change and its undo show up in
  // GetTextureIndex.
  CCatalogItem texture(CLibraryItem::kTexture, kTextures, 12);
  document_.modifiedCalls = 0;
  EXPECT_TRUE(Drop(centre_, texture));
  EXPECT_EQ(child_->GetTextureIndex(), 12);
  EXPECT_EQ(document_.stack.GetCount(), 1);
  EXPECT_GT(document_.modifiedCalls, 0);
  EXPECT_TRUE(document_.stack.Undo());
  EXPECT_EQ(child_->GetTextureIndex(), 3);
  // Beyond the course no terrain object takes it.
  const CPoint off = plan_->WorldToScreen(-5000.0f, 0.0f, float(document_.length / 2), true);
  EXPECT_FALSE(Drop(off, texture));
  // The undo took the count from 1 back to 0, and the refused drop pushed no step.
  EXPECT_EQ(document_.stack.GetCount(), 0);

  const GUID panoramas{5, 5, 5, {5, 5, 5, 5, 5, 5, 5, 5}};
  CCatalogItem panorama(CLibraryItem::kPanorama, panoramas, 2);
  // Dropped on the same spot as the texture, yet it is the document that receives it, not the
  // terrain object under the point.
  EXPECT_TRUE(Drop(centre_, panorama));
  EXPECT_TRUE(IsEqualGUID(document_.GetPanoramaLibrary(), panoramas));
  EXPECT_EQ(document_.GetPanoramaIndex(), 2);
}

TEST_F(PlanViewMenus, TreesAndStructuresDroppedOnTheGroundStandOnItsTerrainObject) {
  const GUID objects{3, 3, 3, {3, 3, 3, 3, 3, 3, 3, 3}};
  CCatalogItem tree(CLibraryItem::kCourseObject, objects, 4);
  CCatalogItem house(CLibraryItem::kStructure, objects, 1);
  document_.modifiedCalls = 0;
  EXPECT_TRUE(Drop(centre_, tree));
  EXPECT_TRUE(Drop(centre_, house));
  // The disc lies over the root at the centre, so both objects go to child_, in the order they
  // were dropped.
  ASSERT_EQ(child_->GetObjects().GetSize(), 2);
  // Without their models: the tree at the least default height, the structure at the least
  // structure height.
  auto* placed = static_cast<CLibObject*>(child_->GetObjects().GetAt(0));
  auto* structure = static_cast<CLibObject*>(child_->GetObjects().GetAt(1));
  EXPECT_EQ(placed->GetKind(), CTerrainObject::kTree);
  EXPECT_FLOAT_EQ(placed->m_fHeight, 12.0f);
  EXPECT_EQ(structure->GetKind(), CTerrainObject::kStructure);
  EXPECT_FLOAT_EQ(structure->m_fHeight, 3.0f);
  const TerrainVertex ground = plan_->ScreenToWorld(centre_, true);
  EXPECT_NEAR(placed->m_x, ground.x, 0.5f);
  EXPECT_NEAR(placed->m_z, ground.z, 0.5f);
  EXPECT_GT(document_.modifiedCalls, 0);
  // Beyond the course no terrain object takes it, and it is given up again.
  const CPoint off = plan_->WorldToScreen(-5000.0f, 0.0f, float(document_.length / 2), true);
  EXPECT_FALSE(Drop(off, tree));
  // Both lists are added up so that a refused tree handed to the root instead would be noticed
  // too.
  EXPECT_EQ(child_->GetObjects().GetSize() + root_->GetObjects().GetSize(), 2);
}

// The shape catalog of a data folder of the test's own.
class ShapeCatalogDrops : public PlanViewMenus {
 protected:
  void SetUp() override {
    PlanViewMenus::SetUp();
    if (!view_) return;
    // The process id in the name keeps test programs running side by side out of each other's
    // folder.
    data_ = fs::path(::testing::TempDir()) / ("catalog-" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same id may have left.
    fs::remove_all(data_);
    fs::create_directories(data_);
    CRegistry product(HKEY_LOCAL_MACHINE, "");
    // The catalog is looked up through this registry value, so the old one is kept for TearDown
    // and the test's folder put in its place.
    product.GetString("Install Dir", oldInstall_);
    product.SetString("Install Dir", data_.string().c_str());
  }
  void TearDown() override {
    {
      CRegistry product(HKEY_LOCAL_MACHINE, "");
      product.SetString("Install Dir", oldInstall_);
    }
    fs::remove_all(data_);
    PlanViewMenus::TearDown();
  }
  // A square 100 wide whose corner is at (10, 10), not the origin, so a drop that failed to take
  // the corner off would land beside its point. With the scale of 2 in x and z it comes out 200
  // wide for kind 5 and 600 for kind 6.
  static CatalogShapeRecord Square(float kind) {
    CatalogShapeRecord r;
    r.kind = kind;
    r.scale[0] = r.scale[2] = 2.0f;
    for (auto [x, z] : {std::pair{10.0f, 10.0f}, {110.0f, 10.0f}, {110.0f, 110.0f}, {10.0f, 110.0f}})
      r.points.push_back({x, 0.0f, z});
    return r;
  }
  void WriteCatalog(const std::vector<uint8_t>& bytes, const fs::path& folder) {
    // Opening the stream empties an existing file, so each call replaces the catalog; binary mode
    // keeps the bytes exactly as given.
    std::ofstream out(folder / "terrain.cat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<uint8_t> TwoShapes() {
    std::vector<uint8_t> bytes;
    AppendCatalogRecord(bytes, Square(5.0f));
    AppendCatalogRecord(bytes, Square(6.0f));
    return bytes;
  }
  fs::path data_;
  CString oldInstall_;
};

TEST_F(ShapeCatalogDrops, AShapeTemplateLandsWithItsLowerLeftCornerAtTheDropAndMarksTheCourseModified) {
  WriteCatalog(TwoShapes(), data_);
  const CPoint at(400, 300);
  const TerrainVertex ground = plan_->ScreenToWorld(at, true);
  document_.SetModifiedFlag(FALSE);
  for (int index : {0, 1}) {
    CCatalogItem item(CLibraryItem::kShapeTemplate, GUID{}, index);
    EXPECT_TRUE(Drop(at, item));
  }
  ASSERT_EQ(document_.landShapeArray.GetSize(), 2);
  EXPECT_TRUE(document_.IsModified());
  EXPECT_EQ(plan_->m_bShowLandShapes, 1);
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  // Each sits on the drop point; kind 6 comes out three times as large as kind 5.
  for (int k = 0; k < 2; ++k) {
    const CFloatRect bounds = document_.landShapeArray[k].GetBounds();
    EXPECT_NEAR(bounds.GetMinX(), ground.x, 0.01f);
    const float width = bounds.GetWidth();
    // Either width is accepted for either shape; the sum of 800 below then requires one of each,
    // 200 + 600.
    EXPECT_TRUE(std::abs(width - 200.0f) < 0.01f || std::abs(width - 600.0f) < 0.01f) << width;
  }
  EXPECT_FLOAT_EQ(document_.landShapeArray[0].GetBounds().GetWidth() + document_.landShapeArray[1].GetBounds().GetWidth(),
                  800.0f);
}

TEST_F(ShapeCatalogDrops, TheCatalogIsTakenFromTheDataFolderNotTheFolderTheProgramStartedIn) {
  const fs::path elsewhere = data_ / "elsewhere";
  fs::create_directories(elsewhere);
  WriteCatalog(TwoShapes(), elsewhere);
  const fs::path before = fs::current_path();
  // The current folder belongs to the whole process, so it is changed only around the drop and put
  // back before the checks.
  fs::current_path(elsewhere);
  CCatalogItem item(CLibraryItem::kShapeTemplate, GUID{}, 0);
  Drop(CPoint(400, 300), item);
  fs::current_path(before);
  // The only catalog is in the folder started in, so a shape here would mean that one had been
  // read.
  EXPECT_EQ(document_.landShapeArray.GetSize(), 0);
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(ShapeCatalogDrops, ADamagedCatalogIsRefusedWithItsReasonAndAddsNothing) {
  auto with = [](CatalogShapeRecord r) {
    std::vector<uint8_t> bytes;
    AppendCatalogRecord(bytes, r);
    return bytes;
  };
  // Works on its own copy, so whole stays intact for the other cases. The low byte goes first:
  // 0x7FFFFFFF is stored as FF FF FF 7F.
  auto poke32 = [](std::vector<uint8_t> bytes, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) bytes[at + size_t(k)] = uint8_t(v >> (8 * k));
    return bytes;
  };
  const std::vector<uint8_t> whole = TwoShapes();
  // Also where the second record starts. Within a record the cases below find the length at byte
  // 16 and the point count at byte 84 (16 + 4 + 68 - 4), so a change to the record layout must be
  // carried into these offsets.
  const size_t second = whole.size() / 2;  // both records are the same size
  CatalogShapeRecord nan = Square(5.0f);
  nan.scale[0] = std::nanf("");
  CatalogShapeRecord line = Square(5.0f);
  line.points.resize(2);
  CatalogShapeRecord far = Square(5.0f);
  // A finite number, unlike the other two bad values, so this one is caught by its size and not by
  // a test for NaN or infinity.
  far.points[1].x = 1e30f;
  CatalogShapeRecord badKind = Square(std::numeric_limits<float>::infinity());
  // Each case gives the file's bytes, the shape asked for and a piece of the message expected.
  // Damage to the second record goes with index 1, since reading has to reach it.
  const struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int index;
    const char* reason;
  } cases[] = {
      {"index past the end", whole, 2, "fewer shapes"},
      {"index far past the end", whole, 1000000, "fewer shapes"},
      {"empty file", {}, 0, "fewer shapes"},
      {"last record cut", std::vector<uint8_t>(whole.begin(), whole.end() - 7), 1, "ends inside"},
      {"header cut", std::vector<uint8_t>(whole.begin(), whole.begin() + long(second) + 10), 1, "ends inside"},
      {"length beyond the file", poke32(whole, second + 16, 0x7FFFFFFF), 1, "ends inside"},
      {"length below the fields", poke32(whole, 16, 8), 0, "shorter than the points"},
      {"count beyond the length", poke32(whole, 16 + 4 + 68 - 4, 5), 0, "shorter than the points"},
      {"negative count", poke32(whole, 16 + 4 + 68 - 4, 0xFFFFFFFF), 0, "shorter than the points"},
      {"scale not a number", with(nan), 0, "not a valid number"},
      {"kind not finite", with(badKind), 0, "not a valid number"},
      {"point far off", with(far), 0, "not a valid number"},
      {"two points", with(line), 0, "fewer than the three points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteCatalog(c.bytes, data_);
    // Emptied for each case, so the single box counted below is this case's own.
    ClearRecordedMessageBoxes();
    document_.SetModifiedFlag(FALSE);
    CCatalogItem item(CLibraryItem::kShapeTemplate, GUID{}, c.index);
    Drop(CPoint(400, 300), item);
    EXPECT_EQ(document_.landShapeArray.GetSize(), 0);
    EXPECT_FALSE(document_.IsModified());
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    const std::string text = RecordedMessageBoxes()[0].text;
    EXPECT_NE(text.find("terrain.cat"), std::string::npos) << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
  }
  // Without a catalog the drop does nothing and says nothing.
  fs::remove(data_ / "terrain.cat");
  ClearRecordedMessageBoxes();
  CCatalogItem item(CLibraryItem::kShapeTemplate, GUID{}, 0);
  EXPECT_FALSE(Drop(CPoint(400, 300), item));
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(PlanViewMenus, AnUndoStepThatCannotBeRecordedIsReportedAndTheEditStands) {
  // Set before the drawing, so the shape's own step is the one refused; the shape must still be
  // there afterwards.
  document_.stack.fail = true;
  DrawTriangle();
  EXPECT_EQ(document_.landShapeArray.GetSize(), 1);
  // The exception was caught and counted by the plan view, once for the one step.
  EXPECT_EQ(plan_->m_nUndoFailures, 1);
  const std::string told = static_cast<LPCSTR>(harness_->frame->GetStatusBar().GetPaneText(0));
  EXPECT_NE(told.find("could not be recorded for Undo"), std::string::npos) << told;
  document_.stack.fail = false;
}

TEST_F(PlanViewMenus, AutoFocusFramesTheSelectionFromAtLeastTwoHundredAndFortyInches) {
  harness_->Command(ID_WINDOW_CAMERA);
  CPerspectiveViewCamera* eye = manager_->GetPerspectiveCamera();
  ASSERT_TRUE(eye);
  // A known start with x = z, on the diagonal through the later square's centre, looking along z
  // alone. An unchanged x therefore means the command did nothing, and equal x and z in the
  // direction mean the camera turned.
  eye->SetCameraPosition(1000.0f, 500.0f, 1000.0f);
  eye->SetCameraDirection(0.0f, 0.0f, 1.0f);
  // One selected point frames nothing.
  CAreaShape point;
  // The third value marks the point as selected.
  point.Add(CShapePoint(5000.0f, 5000.0f, 1));
  document_.landShapeArray.Add(point);
  harness_->Command(ID_VIEW_AUTO_FOCUS);
  D3DVECTOR p, d;
  eye->GetCameraPosition(p);
  EXPECT_FLOAT_EQ(p.x, 1000.0f);
  // Takes the lone point away so that the square is the whole selection.
  document_.landShapeArray.RemoveAll();
  // A square of 100 inches: the camera ends 240 inches from its centre, looking at it.
  CAreaShape square;
  for (auto [x, z] : {std::pair{4950.0f, 4950.0f}, {5050.0f, 4950.0f}, {5050.0f, 5050.0f}, {4950.0f, 5050.0f}})
    square.Add(CShapePoint(x, z, 1));
  document_.landShapeArray.Add(square);
  harness_->Command(ID_VIEW_AUTO_FOCUS);
  eye->GetCameraPosition(p);
  eye->GetCameraDirection(d);
  // Measured on the ground plane. Coming from (1000, 1000), the camera stops near (4830, 4830), as
  // 240 / √2 is about 170, and looks towards larger x and z.
  EXPECT_NEAR(std::hypot(p.x - 5000.0f, p.z - 5000.0f), 240.0f, 0.05f);
  EXPECT_NEAR(d.x, d.z, 1e-3f);
  EXPECT_GT(d.x, 0.0f);
  EXPECT_FLOAT_EQ(eye->GetElevation(), 120.0f);
}

}  // namespace
