// The land editor's tools run on a course through the model's services, with the dialogs'
// answers given by the test: hill, bunker, slope, flatten, smooth, roughen and the random
// relief, with their messages, undo and the soundness of the terrain after each.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <utility>

#include "model/land/CLandEditor.h"
#include "model/shapes/CAreaShape.h"
#include "model/tests/LandTestUtil.h"
#include "model/tests/ShapeTestUtil.h"
#include "model/services/StatusProgress.h"
#include "model/undo/CUndoStack.h"
#include "platform/win32/MessageBox.h"

namespace {

using landtest::ExpectValidTerrain;

// Heights stay between 430 and 570 inches whatever the position, so the ground is positive
// everywhere. The flatten test relies on that when it uses a negative level to mean "not set yet".
float Rolling(float x, float z) { return 500.0f + 40.0f * std::sin(x / 900.0f) + 30.0f * std::cos(z / 700.0f); }

// Routes the tools' undo actions into a real stack, so that a test can count the steps and run
// them.
class UndoDocument : public FakeCourseDocument {
 public:
  using FakeCourseDocument::FakeCourseDocument;
  void PushUndo(CUndoAction* pAction) override { stack.Push(pAction); }
  CUndoStack* GetUndoStack() override { return &stack; }
  CUndoStack stack;
};

// Answers in place of the dialogs. Each Run method does what the user would do while the dialog is
// open, then returns the prepared answer, so the editor's code before and after the dialog runs as
// usual. The fields are set by the test before it calls a tool.
class TestHost : public CLandEditorHost {
 public:
  CTerrain* GetRootTerrain() override { return pRoot; }
  void Undo() override {
    // Counted apart from the stack so that a test can tell an undo asked for by the editor from
    // one it runs itself.
    ++undos;
    pDocument->stack.Undo();
  }
  INT_PTR RunChangeElevation(CLandEditor& editor, CPaneCamera*, UINT nStatusId) override {
    status = nStatusId;
    // The preview state is recorded here because it can be seen only during the call; the tool has
    // switched it off again by the time it returns.
    previewOn = editor.IsPreviewOn();
    editor.SetPreviewHeight(height);
    return elevationAnswer;
  }
  INT_PTR RunFlattenLand(int* pMethod) override {
    *pMethod = method;
    return flattenAnswer;
  }
  INT_PTR RunSmooth(CLandEditor& editor) override {
    // Each pass works on the terrain as the pass before it left it, all within one opening of the
    // dialog.
    for (int k = 0; k < applies; ++k) editor.SmoothArea(amount);
    return smoothAnswer;
  }
  // Both pointers are borrowed. A test that works on a terrain of its own points pRoot at it and
  // must keep that terrain alive while the tools run. Undo goes through pDocument, so it has to be
  // set wherever the editor may ask for an undo.
  CTerrain* pRoot = nullptr;
  UndoDocument* pDocument = nullptr;
  // In inches; a negative height digs.
  float height = 240.0f;
  INT_PTR elevationAnswer = IDOK;
  int method = 1;
  INT_PTR flattenAnswer = IDOK;
  int amount = 5;
  int applies = 1;
  INT_PTR smoothAnswer = IDOK;
  UINT status = 0;
  BOOL previewOn = FALSE;
  int undos = 0;
};

using Heights = std::map<std::pair<float, float>, float>;

// Keyed by the exact plan position, because the tools insert points and an index alone would not
// identify one. Looking up a point that a tool added finds nothing, which is how the tests below
// tell old points from new. This works only while the tools leave x and z of existing points
// untouched.
Heights HeightsOf(const CTerrain& t) {
  Heights h;
  for (const TerrainVertex& v : t.GetVertices()) h[{v.x, v.z}] = v.y;
  return h;
}


// A rolling course 20,000 inches across with two concentric rings at its middle, of radius 3000
// and 1000. The order of the members matters: the terrain is built on the document and the editor
// on the host, so each must be declared after what it points to.
struct EditorFixture : ::testing::Test {
  void SetUp() override {
    ClearRecordedMessageBoxes();
    landtest::MakeCourse(root, 20000.0f, 1500, 21, Rolling);
    // Building the course counts as a change; clearing it lets the tests start from an unmodified
    // terrain.
    root.ClearModified();
    host.pRoot = &root;
    host.pDocument = &doc;
    pane.pTerrain = &root;
    landtest::MakeRingShape(outer, 10000, 10000, 3000);
    landtest::MakeRingShape(inner, 10000, 10000, 1000);
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const MessageBoxRequest& r : RecordedMessageBoxes()) out.push_back(r.text);
    return out;
  }
  UndoDocument doc{20000, 20000};
  CTerrain root{&doc};
  TestHost host;
  CLandEditor editor{&host};
  shapetest::PlanPane pane;
  CAreaShape outer;
  CAreaShape inner;
};

// Uses the host's default height of 240 inches. Old points are compared one by one with the
// snapshot: outside the shape they must not move at all, and inside they must rise by the height
// times the falloff weight, so a weight of 0.5 means 120 inches.
TEST_F(EditorFixture, AHillRaisesTheInsideByItsHeightAndUndoPutsEveryHeightBack) {
  const Heights before = HeightsOf(root);
  const int nBefore = root.GetVertexCount();
  editor.SetShape(&outer, TRUE);
  editor.ChangeElevation(&pane, CLandEditor::kMakeHill);
  EXPECT_TRUE(host.previewOn);
  EXPECT_EQ(host.status, 59017u);
  EXPECT_FALSE(editor.IsPreviewOn());
  EXPECT_TRUE(Messages().empty());
  EXPECT_GT(root.GetVertexCount(), nBefore);  // detail points where the hill bends
  ExpectValidTerrain(root);

  CPoly& area = editor.GetOuterPolygon();
  const D3DVECTOR c = editor.GetLand().GetCentrePoint();
  float highestRise = 0.0f;
  int nInside = 0;
  for (const TerrainVertex& v : root.GetVertices()) {
    auto old = before.find({v.x, v.z});
    // Detail points added by the hill have no earlier height to compare with.
    if (old == before.end()) continue;
    const float rise = v.y - old->second;
    if (!area.IsInside(v.Position())) {
      EXPECT_EQ(rise, 0.0f) << v.x << "," << v.z;
      continue;
    }
    ++nInside;
    EXPECT_GE(rise, -0.01f);
    EXPECT_LE(rise, 240.01f);
    highestRise = std::max(highestRise, rise);
    // The second argument is 0 for a point within half an inch of the outline and 1 for one
    // further in, so a point on the edge has to be told apart before its weight can be recomputed.
    const float weight = editor.GetLand().ComputeFalloff(v.Position(), area.DistanceToOutline(v.Position()) < 0.5f ? 0 : 1, nullptr);
    EXPECT_NEAR(rise, 240.0f * weight, 0.05f) << v.x << "," << v.z;
    (void)c;
  }
  // Guards against a loop that passes because it met hardly any points inside.
  EXPECT_GT(nInside, 50);
  // Some point must come near the full height; the limits checked in the loop would also hold for
  // a hill that hardly rises.
  EXPECT_GT(highestRise, 0.9f * 240.0f);
  EXPECT_GE(editor.m_fHighest, highestRise);
  EXPECT_TRUE(doc.modified);

  // One tool run is one undo step, however many points it moved or added.
  ASSERT_EQ(doc.stack.GetCount(), 1);
  ASSERT_TRUE(doc.stack.Undo());
  for (const TerrainVertex& v : root.GetVertices()) {
    auto old = before.find({v.x, v.z});
    if (old != before.end()) {
      // Exact equality is meant: undo has to put back the stored heights, not subtract the rise,
      // which could leave rounding errors.
      EXPECT_EQ(v.y, old->second);
    } else {
      // The hill's own detail points stay, at the ground's height from before.
      EXPECT_NEAR(v.y, Rolling(v.x, v.z), 15.0f);
    }
  }
  ExpectValidTerrain(root);
}

// The points of breakline k of a terrain, as a set.
std::set<std::tuple<float, float, float>> BreaklinePoints(const CTerrain& t, int k) {
  // A set drops the order of the points and the repeated one that closes a line, so two outlines
  // compare equal even if they start at different points or run in opposite directions. Heights
  // are part of the key, so a gap between the two borders shows up as a difference.
  std::set<std::tuple<float, float, float>> points;
  for (WORD i : t.GetBreaklines()[static_cast<size_t>(k)].indices) {
    const TerrainVertex& v = t.GetVertices()[i];
    points.insert({v.x, v.y, v.z});
  }
  return points;
}

// The child is a ring of radius 1200 at the middle, and the three hills meet it differently. The
// first, of radius 3000, covers it whole. The second spans x from 9500 to 13500 and so crosses its
// border, which ends at 11200. The third is smaller than the child and crosses the border near z =
// 11200. In each case the border is stored twice, in the child and in the parent, and both copies
// must get the same new points and heights.
TEST_F(EditorFixture, AChildTerrainUnderTheHillKeepsItsBorderWithTheParent) {
  struct Case {
    float cx, cz, r;
  } cases[] = {{10000, 10000, 3000}, {11500, 10000, 2000}, {10000, 11000, 900}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cx << "," << c.cz << " r " << c.r);
    CTerrain course{&doc};
    landtest::MakeCourse(course, 20000.0f, 1500, 21, Rolling);
    TerrainVertexList ring = Ring(10000, 10000, 1200, 24);
    // The ring is laid on the course's surface first, so that the child starts level with the
    // ground around it.
    for (TerrainVertex& v : ring) v.y = course.GetElevation(v.x, 0, v.z, FALSE, nullptr);
    CTerrain* pChild = course.InsertOutline(GUID{}, 1, ring, FALSE);
    ASSERT_NE(pChild, nullptr);
    course.MarkModified(TRUE);
    host.pRoot = &course;
    pane.pTerrain = &course;
    const int nChildBefore = pChild->GetBreaklines()[0].GetPointCount();
    landtest::MakeRingShape(outer, c.cx, c.cz, c.r);
    editor.SetShape(&outer, TRUE);
    // Clears the second shape, so that the hill is shaped by the outer ring alone.
    editor.SetShape(nullptr, FALSE);
    host.height = 600.0f;
    editor.ChangeElevation(&pane, CLandEditor::kMakeHill);
    EXPECT_TRUE(Messages().empty()) << (Messages().empty() ? "" : Messages()[0]);
    ASSERT_EQ(course.GetChildCount(), 1);
    // The child must be the same object as before; a rebuilt one would leave pChild pointing at
    // something else.
    ASSERT_EQ(course.GetChild(0), pChild);
    EXPECT_GT(pChild->GetBreaklines()[0].GetPointCount(), nChildBefore);  // subdivided where it bends
    // Breakline 0 of a terrain is its own outline, so the child's border is the parent's breakline
    // 1.
    EXPECT_EQ(BreaklinePoints(*pChild, 0), BreaklinePoints(course, 1));
    ExpectValidTerrain(course);
    ASSERT_TRUE(doc.stack.Undo());
    // Undo must bring both copies back together, not just the parent's.
    EXPECT_EQ(BreaklinePoints(*pChild, 0), BreaklinePoints(course, 1));
  }
}

// The strip is 90,000 by 400 inches. Spacing taken from the short side alone would be 20 inches
// and give 4500 * 20 = 90,000 points, more than a terrain can index. The detail step is called
// directly here, without the dialog or an undo step.
TEST(LandEditor, InteriorDetailOfALongThinShapeStaysBounded) {
  UndoDocument doc{100000, 100000};
  CTerrain root{&doc};
  landtest::MakeCourse(root, 100000.0f, 2000, 3, Rolling);
  TestHost host;
  host.pRoot = &root;
  CLandEditor editor{&host};
  CPoly& strip = editor.GetOuterPolygon();
  for (const auto& [x, z] : std::vector<std::pair<float, float>>{{1000, 50000}, {91000, 50000}, {91000, 50400}, {1000, 50400}}) {
    strip.AddPoint(MakeVertex(x, 0, z));
  }
  ASSERT_TRUE(strip.Close(FALSE));
  // The patches must be collected first, since the detail step puts its new points into them.
  root.CollectPatches(nullptr, strip, editor.GetPatches(), nullptr);
  editor.AddInteriorDetail(editor.GetPatches(), 0);
  int added = 0;
  for (int i = 0; i < editor.GetPatches().GetSize(); ++i) added += editor.GetPatches().GetAt(i)->GetNewVertexCount();
  // A twentieth of the short side would be 4500 columns by 20 rows.
  EXPECT_GT(added, 100);
  EXPECT_LE(added, 2 * CLandEditor::kMaxGridSide);
}

// A course whose perimeter is smaller than its rectangle: a hill near the perimeter, whose
// bounds meet its long outline segments, still changes the land (the course's own outline is
// not subdivided, as no parent would follow it).
TEST(LandEditor, AHillBesideTheCoursePerimeterWorks) {
  // The outline is a diamond in a square course. Its four corners come first in the vertex list
  // because the breakline names them by index, 0 to 3 and back to 0.
  UndoDocument doc{20000, 20000};
  CTerrain root{&doc};
  TerrainVertexList v = {MakeVertex(10000, 0, 1000), MakeVertex(19000, 0, 10000), MakeVertex(10000, 0, 19000),
                         MakeVertex(1000, 0, 10000)};
  std::mt19937 rng(4);
  std::uniform_real_distribution<float> pos(1000.0f, 19000.0f);
  CPoly diamond{TRUE, FALSE, TRUE, FALSE, TRUE};
  for (const TerrainVertex& p : v) diamond.AddPoint(p);
  ASSERT_TRUE(diamond.Close(FALSE));
  while (v.size() < 800) {
    const TerrainVertex p = MakeVertex(pos(rng), 0, pos(rng));
    // Points outside the diamond or within 50 inches of its edge are drawn again, which keeps the
    // interior points clear of the outline.
    if (diamond.IsInside(p.Position()) && diamond.DistanceToOutline(p.Position()) > 50.0f) v.push_back(p);
  }
  for (TerrainVertex& p : v) p.y = Rolling(p.x, p.z);
  TerrainBreakline b;
  b.indices = {0, 1, 2, 3, 0};
  ASSERT_TRUE(root.CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
  TestHost host;
  host.pRoot = &root;
  host.pDocument = &doc;
  host.height = 900.0f;
  shapetest::PlanPane pane;
  pane.pTerrain = &root;
  CLandEditor editor{&host};
  CAreaShape shape;
  // The edge is the line x + z = 29,000. The corner of the bounds at (15,000, 15,000) adds up to
  // 30,000 and lies beyond it, while the centre is 5000 / 1.414, about 3535 inches, from the edge,
  // more than the radius of 3000.
  landtest::MakeRingShape(shape, 12000, 12000, 3000);  // its bounds cross the north-east edge, it does not
  editor.SetShape(&shape, TRUE);
  ClearRecordedMessageBoxes();
  const int nOutline = root.GetBreaklines()[0].GetPointCount();
  const Heights before = HeightsOf(root);
  editor.ChangeElevation(&pane, CLandEditor::kMakeHill);
  for (const MessageBoxRequest& r : RecordedMessageBoxes()) ADD_FAILURE() << r.text;
  // An unchanged count shows that the tool left the outline undivided even though its segments
  // meet the shape's bounds.
  EXPECT_EQ(root.GetBreaklines()[0].GetPointCount(), nOutline);
  ExpectValidTerrain(root);
  float rise = 0.0f;
  for (const TerrainVertex& p : root.GetVertices()) {
    auto old = before.find({p.x, p.z});
    if (old != before.end()) rise = std::max(rise, p.y - old->second);
  }
  EXPECT_GT(rise, 600.0f);
  EXPECT_EQ(doc.stack.GetCount(), 1);
}

// A steep bunker over coarse ground would scatter far more points than the change may have:
// at most 5000 remain, and the shape's outlines (its own and the rim 24 inches out) join them.
TEST(LandEditor, ASteepChangeKeepsItsDetailWithinTheCap) {
  // The ground has about 40 points over 8000 inches, while the bunker drops 1440 inches within a
  // radius of 300, so nearly all the detail must come from the tool.
  UndoDocument doc{8000, 8000};
  CTerrain root{&doc};
  landtest::MakeCourse(root, 8000.0f, 40, 6, Rolling);  // coarse: the change bends across wide triangles
  TestHost host;
  host.pRoot = &root;
  host.pDocument = &doc;
  host.height = -1440.0f;
  shapetest::PlanPane pane;
  pane.pTerrain = &root;
  CLandEditor editor{&host};
  CAreaShape shape;
  landtest::MakeRingShape(shape, 4000, 4000, 300);
  editor.SetShape(&shape, TRUE);
  // A precondition: only a shape that counts as changed shows, by losing that state, that its
  // outlines were inserted.
  ASSERT_TRUE(shape.IsChanged());
  const int before = root.GetVertexCount();
  ClearRecordedMessageBoxes();
  editor.ChangeElevation(&pane, CLandEditor::kMakeBunker);
  for (const MessageBoxRequest& r : RecordedMessageBoxes()) ADD_FAILURE() << r.text;
  EXPECT_FALSE(shape.IsChanged());  // its outlines went in as detail
  const int added = root.GetVertexCount() - before;
  // The lower limit, 2500 points, shows that the detail was thinned and not dropped altogether.
  EXPECT_GT(added, CLand::kMaxDetailPoints / 2);
  // The scattered points, the two high-resolution outlines of about 500 points each.
  EXPECT_LE(added, CLand::kMaxDetailPoints + 2 * 500);
  ExpectValidTerrain(root);
  EXPECT_EQ(doc.stack.GetCount(), 1);
}

// A terrain too near its point limit for more detail is outlined in red while the user is told
// so, and nothing changes.
TEST(LandEditor, ATerrainNearItsPointLimitRefusesWithItsOutlineInRed) {
  UndoDocument doc{20000, 20000};
  CTerrain root{&doc};
  landtest::MakeCourse(root, 20000.0f, 60100, 12, Rolling);
  // Breakline indices are 16-bit, so a terrain holds at most 65,536 points. With 60,001 or more
  // there is no room left for 5535 others, and the tool has to refuse.
  ASSERT_GE(root.GetVertexCount() + 5535, 65536);
  TestHost host;
  host.pRoot = &root;
  host.pDocument = &doc;
  shapetest::PlanPane pane;
  pane.pTerrain = &root;
  CLandEditor editor{&host};
  CAreaShape shape;
  landtest::MakeRingShape(shape, 10000, 10000, 2000);
  editor.SetShape(&shape, TRUE);
  ClearRecordedMessageBoxes();
  const TerrainVertexList before = root.GetVertices();
  editor.ChangeElevation(&pane, CLandEditor::kMakeHill);
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_NE(RecordedMessageBoxes()[0].text.find("outlined in red"), std::string::npos);
  // Two calls are expected: one to highlight the outline before the message and one with null to
  // take the highlight away.
  ASSERT_EQ(doc.highlights.size(), 2u);
  EXPECT_EQ(doc.highlights[0], &root.GetOutline());
  EXPECT_EQ(doc.highlights[1], nullptr);
  // The counts are compared first because the loop indexes both lists together.
  ASSERT_EQ(root.GetVertices().size(), before.size());
  for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(root.GetVertices()[k].y, before[k].y);
  EXPECT_EQ(doc.stack.GetCount(), 0);
}

// The inner ring is chosen first on purpose. The editor must find out which shape encloses the
// other and swap them, so that the first is the outer one.
TEST_F(EditorFixture, BunkerAndSlopeWithTwoShapesChosenInnerFirst) {
  for (UINT command : {CLandEditor::kMakeBunker, CLandEditor::kMakeSlope}) {
    SCOPED_TRACE(command);
    // Taken anew for each command, since the slope is built on the ground the bunker has already
    // changed.
    const Heights before = HeightsOf(root);
    host.height = -120.0f;
    editor.SetShape(&inner, TRUE);
    editor.SetShape(&outer, FALSE);
    editor.ChangeElevation(&pane, command);
    EXPECT_EQ(host.status, 59018u);
    EXPECT_EQ(editor.GetFirstShape(), &outer);  // swapped
    EXPECT_EQ(editor.GetSecondShape(), &inner);
    ExpectValidTerrain(root);
    for (const TerrainVertex& v : root.GetVertices()) {
      auto old = before.find({v.x, v.z});
      if (old == before.end()) continue;
      if (editor.GetInnerPolygon().IsInside(v.Position())) {
        // The whole floor inside the inner shape moves by the full 120 inches; the falloff lies
        // only between the two outlines, where no exact height is checked.
        EXPECT_NEAR(v.y - old->second, -120.0f, 1e-2f);
      } else if (!editor.GetOuterPolygon().IsInside(v.Position())) {
        EXPECT_EQ(v.y, old->second);
      }
    }
  }
}

// Each case must give exactly one message and leave points, heights and undo stack as they were.
// The cases run in order on the fixture's shapes, so each sets up whatever the one before it
// changed.
TEST_F(EditorFixture, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    std::function<void()> choose;
    const char* message;
  } cases[] = {
      {"overlapping shapes",
       [&] {
         // The inner ring now reaches x = 13,500, past the outer ring's 13,000.
         landtest::MakeRingShape(inner, 12500, 10000, 1000);
         editor.SetShape(&outer, TRUE);
         editor.SetShape(&inner, FALSE);
       },
       "Inner shape must be completely inside the outer shape."},
      {"off the course",
       [&] {
         // The ring reaches x = 22,000 on a course that ends at 20,000.
         landtest::MakeRingShape(outer, 19000, 10000, 3000);
         editor.SetShape(&outer, TRUE);
         editor.SetShape(nullptr, FALSE);
       },
       "Part or all of the Land Shape you've specified is off the course.  Elevation changes are not possible."},
      {"too few points",
       [&] {
         // Two points enclose no area, so there is nothing to change.
         shapetest::SetPoints(outer, {{100, 100}, {200, 100}});
         outer.DropCurve();
         editor.SetShape(&outer, TRUE);
         editor.SetShape(nullptr, FALSE);
       },
       "Shape is too complex or too small.  Please simplify or make larger."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearRecordedMessageBoxes();
    const TerrainVertexList before = root.GetVertices();
    c.choose();
    editor.ChangeElevation(&pane, CLandEditor::kMakeHill);
    ASSERT_EQ(Messages().size(), 1u) << c.what;
    EXPECT_EQ(Messages()[0], c.message);
    ASSERT_EQ(root.GetVertices().size(), before.size());
    for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(root.GetVertices()[k].y, before[k].y);
    EXPECT_EQ(doc.stack.GetCount(), 0);
  }
  // Cancel in the dialog: nothing changes and the preview is gone.
  ClearRecordedMessageBoxes();
  // The last case left the shape with two points; without a new ring the tool would refuse before
  // it opened the dialog, and Cancel would not be tried.
  landtest::MakeRingShape(outer, 10000, 10000, 3000);
  editor.SetShape(&outer, TRUE);
  host.elevationAnswer = IDCANCEL;
  const TerrainVertexList before = root.GetVertices();
  editor.ChangeElevation(&pane, CLandEditor::kMakeHill);
  EXPECT_FALSE(editor.IsPreviewOn());
  EXPECT_EQ(root.GetVertices().size(), before.size());
  EXPECT_EQ(doc.stack.GetCount(), 0);
  // Without a chosen shape the area tools ask for one.
  CLandEditor fresh(&host);
  fresh.Flatten(&pane);
  fresh.Smooth(&pane);
  fresh.RoughenArea(&pane);
  // The list was last cleared before the cancelled hill, so finding exactly three messages also
  // shows that Cancel gave none.
  EXPECT_EQ(Messages(), std::vector<std::string>(3, "Please select a land shape."));
}

// Every way out of a tool closes the progress indicator it opened.
TEST_F(EditorFixture, EveryExitClosesTheProgressIndicator) {
  // Counts openings and closings instead of drawing anything.
  struct Display : CStatusProgressDisplay {
    void Show(UINT id, int, int) override { shown.push_back(id); }
    void SetPos(int) override {}
    void Repaint() override {}
    void Hide() override { ++hidden; }
    std::vector<UINT> shown;
    int hidden = 0;
  } display;
  CStatusProgress::SetDisplay(&display);
  const auto tools = [&] {
    editor.Flatten(&pane);
    editor.Smooth(&pane);
    editor.RoughenArea(&pane);
    // With the shape off the course or too small, this tool refuses before its dialog opens and so
    // shows no indicator.
    editor.ChangeElevation(&pane, CLandEditor::kMakeSlope);
  };
  // Off the course, then too small, then done.
  landtest::MakeRingShape(outer, 19000, 10000, 3000);
  editor.SetShape(&outer, TRUE);
  tools();
  shapetest::SetPoints(outer, {{100, 100}, {200, 100}});
  outer.DropCurve();
  tools();
  landtest::MakeRingShape(outer, 10000, 10000, 3000);
  tools();
  // The display is a local object registered globally, so it must be taken out before the test
  // returns.
  CStatusProgress::SetDisplay(nullptr);
  // The elevation change opens its indicator only once its dialog has said OK.
  EXPECT_EQ(display.shown.size(), 10u);
  EXPECT_EQ(display.hidden, static_cast<int>(display.shown.size()));
}

TEST_F(EditorFixture, PreviewGridCoversTheShapeAndIsDrawnOnlyWhileTheDialogIsOpen) {
  editor.SetShape(&outer, TRUE);
  shapetest::Canvas canvas(400, 400);
  int drawnDuring = -1;
  // Draws from inside the dialog call, the only time at which the preview is on, and then cancels
  // so that the terrain stays as it was.
  struct DrawingHost : TestHost {
    std::function<void(CLandEditor&)> during;
    INT_PTR RunChangeElevation(CLandEditor& editor, CPaneCamera* p, UINT id) override {
      TestHost::RunChangeElevation(editor, p, id);
      during(editor);
      return IDCANCEL;
    }
  } drawing;
  drawing.pRoot = &root;
  drawing.pDocument = &doc;
  // The view runs from 7000 to 13,000, the extent of the ring, so that the preview fills the
  // picture.
  shapetest::PlanPane small(60.0f, 7000.0f, 13000.0f);
  drawing.during = [&](CLandEditor& e) {
    e.DrawPreview(canvas.dc(), &small);
    drawnDuring = 400 * 400 - canvas.Count(RGB(0, 0, 0));
  };
  CLandEditor previewing(&drawing);
  previewing.SetShape(&outer, TRUE);
  // The canvas counts as undrawn where it is black, so the pen must be of another colour.
  canvas.dc()->SelectStockObject(WHITE_PEN);
  previewing.ChangeElevation(&pane, CLandEditor::kMakeHill);
  // The starting value of -1 makes this fail too if the drawing step was never run.
  EXPECT_GT(drawnDuring, 100);
  ASSERT_EQ(previewing.GetPreviewGrid().size(), 51u * 51u);
  // The grid has 51 lines each way with 50 segments apiece, and a segment takes two end points: 2
  // * 2 * 50 * 51 = 10,200.
  EXPECT_EQ(previewing.GetPreviewLines().size(), 2u * 2u * 50u * 51u);
  int inside = 0;
  for (DWORD f : previewing.GetPreviewFlags()) inside += f != 0;
  // A circle fills about 79 percent of the square around it, some 2040 of the 2601 grid points, so
  // a third is a loose lower limit.
  EXPECT_GT(inside, 51 * 51 / 3);
  // The grid floats one inch above the ground.
  EXPECT_EQ(previewing.GetPreviewGrid()[0].y, root.GetElevation(previewing.GetPreviewGrid()[0].x, 0,
                                                                 previewing.GetPreviewGrid()[0].z, TRUE, nullptr) + 1.0f);
  // Closed: nothing more is drawn.
  shapetest::Canvas after(400, 400);
  previewing.DrawPreview(after.dc(), &small);
  EXPECT_EQ(after.Count(RGB(0, 0, 0)), 400 * 400);
}

// Points well inside the shape must share one height exactly, and that height must be no lower
// than any ground the shape covered before.
TEST_F(EditorFixture, FlattenToTheHighestPointKeepsTheTerrainSoundAndUndoes) {
  const Heights before = HeightsOf(root);
  editor.SetShape(&outer, TRUE);
  host.method = 1;  // maximum
  editor.Flatten(&pane);
  EXPECT_TRUE(Messages().empty()) << (Messages().empty() ? "" : Messages()[0]);
  EXPECT_EQ(doc.stack.GetCount(), 1);
  ExpectValidTerrain(root);
  float level = -1.0f;
  for (const TerrainVertex& v : root.GetVertices()) {
    // The shape's outline points went in as anchors at the ground's height.
    if (!editor.GetOuterPolygon().IsInside(v.Position()) || editor.GetOuterPolygon().DistanceToOutline(v.Position()) < 0.5f) {
      continue;
    }
    // The first inside point sets the level and the others are held to it.
    if (level < 0.0f) level = v.y;
    EXPECT_EQ(v.y, level);
  }
  float highest = -1e30f;
  for (const auto& [at, h] : before) {
    if (editor.GetOuterPolygon().IsInside(D3DVECTOR(at.first, 0, at.second))) highest = std::max(highest, h);
  }
  EXPECT_GE(level, highest - 1e-3f);
  ASSERT_TRUE(doc.stack.Undo());
  for (const TerrainVertex& v : root.GetVertices()) {
    auto old = before.find({v.x, v.z});
    if (old != before.end()) {
      EXPECT_EQ(v.y, old->second);
    }
  }
  // Cancel in the dialog does nothing at all.
  host.flattenAnswer = IDCANCEL;
  const size_t n = root.GetVertices().size();
  editor.Flatten(&pane);
  // An unchanged count shows that no anchors are inserted before the dialog is answered.
  EXPECT_EQ(root.GetVertices().size(), n);
}

TEST_F(EditorFixture, SmoothingReproducesAPlaneAndCancelRestoresTheHeights) {
  // A tilted plane is its own smooth surface at every amount.
  CTerrain plane{&doc};
  // The smoothing weights are symmetric and add up to one, so a weighted mean of a plane's heights
  // lands on the plane again. A drift here would mean a shifted or badly scaled sample grid. Each
  // amount works on the result of the one before, so errors would add up.
  landtest::MakeCourse(plane, 20000.0f, 1500, 4, [](float x, float z) { return 100.0f + 0.02f * x + 0.01f * z; });
  host.pRoot = &plane;
  pane.pTerrain = &plane;
  editor.SetShape(&outer, TRUE);
  for (int amount : {1, 4, 5, 11}) {
    SCOPED_TRACE(amount);
    host.amount = amount;
    host.applies = 1;
    editor.Smooth(&pane);
    for (const TerrainVertex& v : plane.GetVertices()) {
      EXPECT_NEAR(v.y, 100.0f + 0.02f * v.x + 0.01f * v.z, 0.05f) << v.x << "," << v.z;
    }
  }
  ExpectValidTerrain(plane);

  // On rolling ground, three passes and Cancel: back to the heights of before the first.
  host.pRoot = &root;
  pane.pTerrain = &root;
  const Heights before = HeightsOf(root);
  host.amount = 5;
  host.applies = 3;
  host.smoothAnswer = IDCANCEL;
  editor.Smooth(&pane);
  // One undo call brings back the heights from before the first pass, so the three passes must
  // form a single undo step.
  EXPECT_EQ(host.undos, 1);
  for (const TerrainVertex& v : root.GetVertices()) {
    auto old = before.find({v.x, v.z});
    if (old != before.end()) {
      EXPECT_EQ(v.y, old->second);
    }
  }
  ExpectValidTerrain(root);
}

TEST_F(EditorFixture, SmoothingFlattensAStepAndKeepsTheOutlineHeights) {
  CTerrain step{&doc};
  // The step runs through the middle of the ring, so the smoothed area has both levels in it.
  const auto stepHeight = [](float x, float) { return x < 10000.0f ? 0.0f : 300.0f; };
  landtest::MakeCourse(step, 20000.0f, 2500, 8, stepHeight);
  host.pRoot = &step;
  pane.pTerrain = &step;
  editor.SetShape(&outer, TRUE);
  const Heights before = HeightsOf(step);
  host.amount = 8;
  host.smoothAnswer = IDOK;
  editor.Smooth(&pane);
  // The outline heights checked below are expected to stay only while edge blending is on.
  ASSERT_TRUE(editor.IsEdgeBlending());
  ExpectValidTerrain(step);
  int changed = 0;
  for (const TerrainVertex& v : step.GetVertices()) {
    auto old = before.find({v.x, v.z});
    if (old == before.end()) continue;
    const float d = editor.GetOuterPolygon().DistanceToOutline(v.Position());
    if (!editor.GetOuterPolygon().IsInside(v.Position()) || d < 0.1f) {
      EXPECT_EQ(v.y, old->second);
    } else if (v.y != old->second) {
      ++changed;
      // Weights that are not negative and add up to one cannot leave the range of their samples, 0
      // to 300; an inch is allowed at each end.
      EXPECT_GT(v.y, -1.0f);
      EXPECT_LT(v.y, 301.0f);
    }
  }
  EXPECT_GT(changed, 20);
}

TEST_F(EditorFixture, RoughenOnlyLiftsTheArea) {
  const Heights before = HeightsOf(root);
  editor.SetShape(&outer, TRUE);
  // A fixed seed makes the random lifts the same in every run.
  editor.m_nRandomSeed = 9;
  editor.RoughenArea(&pane);
  ExpectValidTerrain(root);
  int lifted = 0;
  for (const TerrainVertex& v : root.GetVertices()) {
    auto old = before.find({v.x, v.z});
    if (old == before.end()) continue;
    const float rise = v.y - old->second;
    if (!editor.GetOuterPolygon().IsInside(v.Position())) {
      EXPECT_EQ(rise, 0.0f);
    } else {
      EXPECT_GE(rise, 0.0f);
      // The largest lift is 0.05 * 4800 = 240 inches. A lift of zero is allowed, so the points
      // that did rise are counted separately.
      EXPECT_LE(rise, 0.05f * 4800.0f + 1e-3f);
      lifted += rise > 0.0f;
    }
  }
  EXPECT_GT(lifted, 20);
  ASSERT_TRUE(doc.stack.Undo());
  for (const TerrainVertex& v : root.GetVertices()) {
    auto old = before.find({v.x, v.z});
    if (old != before.end()) {
      EXPECT_EQ(v.y, old->second);
    }
  }
}

TEST_F(EditorFixture, RandomReliefIsReproducibleFromItsSeed) {
  // Despite its name this is the rolling ground, and the relief is measured as what was added to
  // it.
  const TerrainVertexList flat = root.GetVertices();
  editor.m_nRandomSeed = 77;
  editor.RandomizeTerrain(0.5f, 0.5f);
  const TerrainVertexList first = root.GetVertices();
  // This tool leaves no undo step, so the second run gets its starting ground back by copying.
  // Without that it would pile its relief on top of the first.
  root.GetVertices() = flat;
  editor.RandomizeTerrain(0.5f, 0.5f);
  ASSERT_EQ(root.GetVertices().size(), first.size());
  for (size_t k = 0; k < first.size(); ++k) {
    EXPECT_EQ(root.GetVertices()[k].y, first[k].y);
    EXPECT_GE(first[k].y - flat[k].y, 0.0f);
    // With 0.5 the limit is 2400 inches, half of the 4800 that the roughening test takes five
    // percent of.
    EXPECT_LE(first[k].y - flat[k].y, 2400.0f + 1e-2f);
  }
  EXPECT_EQ(doc.stack.GetCount(), 0);  // no undo for a new course's relief
  ExpectValidTerrain(root);
}

}  // namespace

namespace {

// The basis tables sum to one in every row, mirror each other (k and the last minus k), and
// join up where one row's end meets the next row's start.
TEST(LandSmoothing, BasisTablesArePartitionsOfUnity) {
  // Order 3 blends 4 samples from a table of 100 rows and order 5 blends 6 from 1000. A table is
  // stored row after row, so weight i of row k is at k * samples + i.
  for (int order : {3, 5}) {
    SCOPED_TRACE(order);
    const std::vector<float>& w = CLandEditor::SmoothingWeights(order);
    const int samples = order == 3 ? 4 : 6;
    const int rows = order == 3 ? 100 : 1000;
    ASSERT_EQ(w.size(), static_cast<size_t>(samples * rows));
    for (int k = 0; k < rows; ++k) {
      double sum = 0;
      for (int i = 0; i < samples; ++i) {
        sum += w[static_cast<size_t>(k * samples + i)];
        EXPECT_GE(w[static_cast<size_t>(k * samples + i)], 0.0f);
      }
      EXPECT_NEAR(sum, 1.0, 5e-7 * samples);
      // Row 0 has no partner: its mirror would be the row at t = 1, one past the end of the table.
      if (k > 0) {
        for (int i = 0; i < samples; ++i) {
          // For the cubic, sample 0 of row 25 is at index 100 and must equal sample 3 of row 75,
          // at index 303.
          EXPECT_NEAR(w[static_cast<size_t>(k * samples + i)], w[static_cast<size_t>((rows - k) * samples + samples - 1 - i)], 1e-6f);
        }
      }
    }
    // At t = 0 the weights of the cubic are 1/6, 4/6, 1/6, 0; of the quintic 1, 26, 66, 26, 1, 0 (/120).
    const std::vector<double> start = order == 3 ? std::vector<double>{1 / 6.0, 4 / 6.0, 1 / 6.0, 0}
                                                 : std::vector<double>{1 / 120.0, 26 / 120.0, 66 / 120.0, 26 / 120.0, 1 / 120.0, 0};
    for (int i = 0; i < samples; ++i) EXPECT_NEAR(w[static_cast<size_t>(i)], start[static_cast<size_t>(i)], 1e-7);
  }
}

TEST(LandSmoothing, TheGridFollowsTheTableAndStaysBoundedForAHugeShape) {
  const CFloatRect small(1000.0f, 3000.0f, 3000.0f, 1000.0f);
  struct Case {
    int amount;
    float spacing;
    int samples;
  } cases[] = {{1, 20, 4}, {3, 30, 4}, {5, 40, 6}, {8, 150, 6}, {11, 800, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    const CLandEditor::SmoothGrid g = CLandEditor::SmoothingGrid(small, c.amount);
    EXPECT_EQ(g.spacing, c.spacing);
    // The grid goes beyond the shape by half the samples plus one spacing, so that points at the
    // edge still have a full set. For amount 5 that is (3 + 1) * 40 = 160 inches.
    const float margin = (c.samples * 0.5f + 1.0f) * c.spacing;
    EXPECT_EQ(g.xLow, 1000.0f - margin);
    EXPECT_EQ(g.zLow, 1000.0f - margin);
    // For amount 5 this is 2321 / 40, cut to 58, plus 1, or 59 samples. The extra inch keeps an
    // exact division from falling one short through rounding.
    EXPECT_EQ(g.nx, static_cast<int>((2000.0f + 2 * margin + 1.0f) / c.spacing) + 1);
  }
  // Amount 1 over a shape 50,000 inches across would be 2,500 samples a side.
  const CFloatRect huge(25000.0f, 75000.0f, 75000.0f, 25000.0f);
  const CLandEditor::SmoothGrid g = CLandEditor::SmoothingGrid(huge, 1);
  EXPECT_LE(g.nx, 2 * CLandEditor::kMaxGridSide + 10);
  EXPECT_LE(g.nz, 2 * CLandEditor::kMaxGridSide + 10);
  // The limit on samples is kept by widening the spacing beyond the table's 20 inches, not by
  // covering less of the shape.
  EXPECT_GT(g.spacing, 20.0f);
}

}  // namespace
