// Runs layvane-render on the build's sample libraries and checks facts of its pictures that
// the eye would catch: the plan shows each green, bunker and pond where the course has it,
// north up, in its own texture; the perspective view has sky above and trees standing
// upright on the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include "tools/render/png/Png.h"

#include "tools/render/scene/Scene.h"
#include "base/geometry/TerrainVertex.h"
#include "turfdex/library/LibraryC.h"
#include "render/renderer/GenRender.h"
#include "model/terrain/CTerrain.h"

// Runs the renderer as a child process and judges it by its exit status, its standard error and
// the PNG it writes. The expected places come from a course generated in this process out of the
// same sample data with default options, so the checks hold only while the tool lays out that same
// course. The picture tests build an argument list, render it, and compare mean colours of small
// pixel squares with a reference: a texture drawn here off screen, a second picture with the sky
// or trees left out, or a fixed margin between channels. The course and the scratch folder are
// made once and shared by the fixture's tests, which keep their pictures apart by file name. The
// PNG test stands outside the fixture and makes its own folder.
extern char** environ;

namespace {

// The status stays -1 when the process could not be started or did not exit normally, such as when
// a signal ended it. An exit status lies in 0 to 255, so -1 cannot be mistaken for one.
struct ToolRun {
  int status = -1;
  std::string err;
};

// mkdtemp replaces the six X characters in place, so it needs a writable buffer with a terminating
// null rather than the string itself. The result is empty when no folder could be made, and
// callers must test for that.
std::string TempFolder() {
  std::string pattern = testing::TempDir() + "render-tool-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* made = mkdtemp(buffer.data());
  return made ? std::string(made) : std::string();
}

// The tool with the given arguments; its standard error is kept.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& folder) {
  // The first entry serves both as the program to start and as the child's argv[0]. posix_spawn
  // does not search PATH, so the macro has to hold a path to the tool.
  std::vector<std::string> all = {LAYVANE_RENDER_TOOL};
  all.insert(all.end(), args.begin(), args.end());
  // These pointers lead into the strings of the list above, which must not grow or change until
  // the process has been started. The null entry ends the list for the child.
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string errPath = folder + "/stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's error output goes to a file in the given folder, which must exist already.
  // Truncating it on opening keeps the text of an earlier run in the same folder out of this
  // result.
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ToolRun run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    // Waiting for the child to end comes before the file is read below, as otherwise its message
    // could be incomplete.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(errPath);
  std::stringstream text;
  text << in.rdbuf();
  run.err = text.str();
  return run;
}

// Channel means on the 0 to 255 scale of the pixels. They stay fractional, so small differences
// between two squares are not rounded away.
struct Colour {
  double r = 0, g = 0, b = 0;
  // Shading scales the ground's colour; the shares of the channels stay.
  double Distance(const Colour& o) const {
    // Each colour is divided by its own channel sum before comparing: (100, 50, 50) and (50, 25,
    // 25) both become shares of 0.5, 0.25 and 0.25, at distance 0. The tiny addend keeps black
    // from dividing by zero; black gets shares of 0 and so lies about 0.61 from that colour.
    const double s = r + g + b + 1e-9, t = o.r + o.g + o.b + 1e-9;
    return std::hypot(r / s - o.r / t, g / s - o.g / t, b / s - o.b / t);
  }
};

// Averages the square of 2 * half + 1 pixels a side around the centre, so half 3 covers up to 49
// pixels. Pixels beyond the picture's edge are left out of both sum and count, and a square wholly
// outside gives black.
Colour MeanOf(const png::Image& image, int cx, int cy, int half) {
  Colour c;
  int n = 0;
  for (int y = cy - half; y <= cy + half; ++y) {
    for (int x = cx - half; x <= cx + half; ++x) {
      if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
      const uint32_t p = image.pixel(x, y);
      c.r += png::Red(p);
      c.g += png::Green(p);
      c.b += png::Blue(p);
      ++n;
    }
  }
  if (n > 0) {
    c.r /= n;
    c.g /= n;
    c.b /= n;
  }
  return c;
}

// Holds the course and folder in statics, because gtest builds a new fixture object for every test
// while the suite's setup runs once.
class RenderToolTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    // The static pointer takes over ownership from the smart pointer, and the suite's teardown
    // deletes it.
    course_ = scene::Course::Generate(LAYVANE_SAMPLE_DATA, scene::CourseOptions{}, &error).release();
    ASSERT_NE(course_, nullptr) << error;
    folder_ = TempFolder();
    ASSERT_FALSE(folder_.empty());
  }
  static void TearDownTestSuite() {
    // Teardown also has to cope with a setup that stopped early: deleting a null course does
    // nothing, and an empty folder name skips the removal.
    delete course_;
    course_ = nullptr;
    if (!folder_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(folder_, ignored);
    }
  }

  // Returns the picture by value, which rules out ASSERT macros here since they need a void
  // function. A failed run or read is recorded and the test goes on, so callers check isNull
  // before relying on the pixels. The name must differ between pictures that are to be kept apart.
  png::Image Render(const std::vector<std::string>& args, const std::string& name) {
    const std::string out = folder_ + "/" + name;
    std::vector<std::string> all = {"--data", LAYVANE_SAMPLE_DATA, "--out", out};
    all.insert(all.end(), args.begin(), args.end());
    const ToolRun run = RunTool(all, folder_);
    EXPECT_EQ(run.status, 0) << run.err;
    png::Image image;
    std::string error;
    EXPECT_TRUE(image.Read(out, &error)) << error;
    return image;
  }

  // Each ground texture's mean colour as the device draws it: a flat white-lit square of it
  // seen from above.
  static std::map<int, Colour> TextureColours(const std::vector<int>& textures) {
    std::map<int, Colour> colours;
    scene::OffscreenRenderer target;
    std::string error;
    // Without a render target the map comes back empty, which callers notice by checking its size.
    if (!target.Create(64, 64, &error)) return colours;
    GenRender& r = target.Renderer();
    LibraryC* library = course_->Library();
    GUID guid = library->GetId();
    // An index that occurs several times is drawn again and lands on the same map entry, so the
    // size of the result counts distinct textures.
    for (int t : textures) {
      std::vector<TerrainVertex> quad(4);
      const float corners[4][2] = {{-20000, -20000}, {20000, -20000}, {20000, 20000}, {-20000, 20000}};
      // The square lies flat at height 0 and reaches 20000 to each side while the eye hangs 2000
      // above its middle. That is ten times the viewing height, which keeps the cleared background
      // out of the mean.
      for (int k = 0; k < 4; ++k) {
        quad[k] = TerrainVertex{corners[k][0], 0, corners[k][1], 0xFFFFFFFFu, 0, 0, 0, 0};
      }
      // Two triangles that share the diagonal from corner 0 to corner 2. With culling switched off
      // below, their winding does not decide whether they show.
      unsigned short indices[6] = {0, 2, 1, 0, 3, 2};
      r.SetViewer(D3DVECTOR(0, -1, 0), D3DVECTOR(0, 2000, 0), 0);
      r.Clear(nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
      r.SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
      r.SetTexture(library->GetTexture(WORD(t)), guid, t);
      r.SetPolys(indices, 2);
      r.SetPoints(quad.data(), 4);
      r.Render(D3DVECTOR(0, -1, 0), D3DVECTOR(0, 2000, 0), 0);
      std::vector<uint32_t> pixels;
      // A texture whose pixels cannot be read gets no entry, so the map is left one short instead
      // of holding a false black.
      if (!target.ReadPixels(&pixels)) continue;
      Colour c;
      for (uint32_t p : pixels) {
        c.r += (p >> 16) & 0xFF;
        c.g += (p >> 8) & 0xFF;
        c.b += p & 0xFF;
      }
      c.r /= double(pixels.size());
      c.g /= double(pixels.size());
      c.b /= double(pixels.size());
      colours[t] = c;
    }
    return colours;
  }

  static scene::Course* course_;
  static std::string folder_;
};

scene::Course* RenderToolTest::course_ = nullptr;
std::string RenderToolTest::folder_;

// The whole course, and close views of the small features: every green, bunker, fairway, tee box and the
// pond shows, at the place a north-up map puts it, the texture of its own kind rather than
// another's.
TEST_F(RenderToolTest, PlanShowsEachFeatureInItsTextureWhereTheCourseHasIt) {
  std::vector<int> textures;
  // One entry per feature, with repeats. TextureColours merges them, which is why the size check
  // below can count kinds of ground.
  for (const scene::Feature& f : course_->Features()) textures.push_back(f.texture);
  const int rough = course_->Root()->GetTextureIndex();
  EXPECT_EQ(rough, course_->Library()->GetTextureIdByType(kTextureRough))
      << "the library's first ground of the rough's kind is its rough";
  textures.push_back(rough);
  const std::map<int, Colour> colours = TextureColours(textures);
  ASSERT_EQ(colours.size(), 6u) << "rough, tee box, fairway, green, sand and water";

  struct View {
    float x, z, side;
    bool region;
  };
  // The first view is the whole course and passes no region to the tool. Its side of 1.02 times
  // the course must agree with the frame the tool picks by itself, because the pixel positions
  // below are worked out from it.
  std::vector<View> views = {{course_->Size() / 2, course_->Size() / 2, course_->Size() * 1.02f, false}};
  // Small features get a close view of their own unless an earlier one holds them.
  for (const scene::Feature& f : course_->Features()) {
    // Features of radius 400 or more ask for no close view. The search starts at view 1, so lying
    // in the whole-course view does not count as held. A feature is held when it fits entirely:
    // with side 6000 and radius 300, its centre must be less than 2700 from the view's centre on
    // both axes.
    bool held = f.radius >= 400.0f;
    for (size_t v = 1; v < views.size(); ++v) {
      held = held || (std::abs(f.x - views[v].x) < views[v].side / 2 - f.radius &&
                      std::abs(f.z - views[v].z) < views[v].side / 2 - f.radius);
    }
    if (!held) views.push_back(View{f.x, f.z, 6000.0f, true});
  }
  const int size = 800;
  std::map<const scene::Feature*, int> checked;
  for (size_t v = 0; v < views.size(); ++v) {
    const View& view = views[v];
    const std::string name = "plan" + std::to_string(v) + ".png";
    std::vector<std::string> args = {"--plan", "--size", std::to_string(size) + "x" + std::to_string(size)};
    if (view.region) {
      std::ostringstream region;
      region << view.x << "," << view.z << "," << view.side;
      args.insert(args.end(), {"--region", region.str()});
    }
    const png::Image image = Render(args, name);
    ASSERT_FALSE(image.isNull());
    // Pixels per course unit: a close view gives 800 / 6000, or about 0.133.
    const float scale = float(size) / view.side;
    for (const scene::Feature& f : course_->Features()) {
      // A feature that crosses the edge of this view is left to another one.
      if (std::abs(f.x - view.x) > view.side / 2 - f.radius || std::abs(f.z - view.z) > view.side / 2 - f.radius) continue;
      // Half the radius keeps the sampled square inside a round feature, as its corners reach
      // about 0.71 of the radius. Radius 300 in a close view gives 300 * 0.133 * 0.5 = 20 pixels.
      const int half = int(f.radius * scale * 0.5f);
      // Too few pixels to judge here. The count after the loop fails if a feature was passed over
      // in every view.
      if (half < 2) continue;
      // East to the right, north up.
      const int px = int(std::lround(size / 2.0 + (f.x - view.x) * scale));
      // Rows count downwards while z grows to the north, hence the minus. A feature 1500 east and
      // 1500 north of a close view's centre is looked for at pixel (600, 200).
      const int py = int(std::lround(size / 2.0 - (f.z - view.z) * scale));
      const Colour seen = MeanOf(image, px, py, half);
      int nearest = -1;
      double best = 1e9;
      // The seen colour is matched against all the reference colours, so the test asks which
      // ground it resembles most and needs no tolerance for lighting.
      for (const auto& [t, c] : colours) {
        if (seen.Distance(c) < best) {
          best = seen.Distance(c);
          nearest = t;
        }
      }
      EXPECT_EQ(nearest, f.texture) << name << ": feature of kind " << int(f.kind) << " at " << f.x << "," << f.z
                                    << " (pixel " << px << "," << py << ")";
      // Keyed by feature, so one that appears in several views counts once in the final
      // comparison.
      ++checked[&f];
    }
  }
  EXPECT_EQ(checked.size(), course_->Features().size()) << "every feature was looked at";
}

// From the tee the sky dome fills the top of the picture and the course its bottom.
TEST_F(RenderToolTest, PerspectiveHasSkyAboveAndGroundBelow) {
  const png::Image image = Render({"--perspective", "--hole", "1", "--size", "320x240"}, "tee.png");
  ASSERT_FALSE(image.isNull());
  const png::Image bare = Render({"--perspective", "--hole", "1", "--size", "320x240", "--sky", "0"}, "tee-nosky.png");
  ASSERT_FALSE(bare.isNull());
  // Samples eight columns from 5 to 285. The sky squares cover rows 1 to 7 and the ground squares
  // rows 231 to 237 of 240, well away from the horizon.
  for (int x = 5; x < 320; x += 40) {
    const Colour sky = MeanOf(image, x, 4, 3);
    EXPECT_GT(sky.b, sky.g + 20) << "sky at column " << x;
    EXPECT_GT(sky.b, sky.r + 40) << "sky at column " << x;
    // The control picture: the background has less blue than green, so the blue found above must
    // come from the dome.
    const Colour none = MeanOf(bare, x, 4, 3);
    EXPECT_LT(none.b, none.g) << "without a dome the background shows";
    const Colour ground = MeanOf(image, x, 234, 3);
    EXPECT_GT(ground.g, ground.b + 30) << "grass at column " << x;
    EXPECT_GT(ground.g, ground.r + 30) << "grass at column " << x;
  }
}

// A level view from the tee: the scene's own projection (far plane 200000) shows the sky
// dome down to the panorama's hills and the hills down to the ground, with no background
// left between them; without a sky the background shows above the horizon.
TEST_F(RenderToolTest, SkyAndPanoramaReachTheGroundWithTheScenesProjection) {
  D3DVECTOR eye, look;
  course_->TeeView(0, &eye, &look);
  std::ostringstream from, to;
  from << eye.x << "," << eye.y << "," << eye.z;
  // The target takes the eye's own height, which makes the line of sight level and puts the
  // horizon on the middle row.
  to << look.x << "," << eye.y << "," << look.z;
  const std::vector<std::string> view = {"--perspective", "--eye", from.str(), "--look", to.str(), "--size", "320x240"};
  std::vector<std::string> bareView = view;
  bareView.insert(bareView.end(), {"--sky", "0"});
  const png::Image image = Render(view, "level.png");
  const png::Image bare = Render(bareView, "level-nosky.png");
  ASSERT_FALSE(image.isNull());
  ASSERT_FALSE(bare.isNull());
  // The top left corner of the picture without a sky supplies the background colour, so no value
  // is fixed here.
  const uint32_t background = bare.pixel(0, 0);
  const int horizon = image.height() / 2;
  int backgroundShown = 0, bareAbove = 0, hills = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Compared exactly and over the entire picture, ground included: a single pixel of the
      // background colour fails the test.
      backgroundShown += image.pixel(x, y) == background ? 1 : 0;
      bareAbove += y < horizon && bare.pixel(x, y) == background ? 1 : 0;
    }
  }
  EXPECT_EQ(backgroundShown, 0) << "the background shows between sky and ground, eye " << from.str();
  // At 320 by 240 more than 34560 of the 38400 pixels above the horizon must be background. The
  // tenth left over allows for trees and ground that rise above it.
  EXPECT_GT(bareAbove, image.width() * horizon * 9 / 10) << "without a sky the background fills the view above";
  for (int x = 0; x < image.width(); ++x) {
    // Three rows above the horizon, row 117 of 240, the hills should stand before the sky. Green
    // above blue counts as hill, and more than 288 of the 320 columns must have it.
    const uint32_t above = image.pixel(x, horizon - 3);
    hills += png::Green(above) > png::Blue(above) ? 1 : 0;
    const Colour sky = MeanOf(image, x, 2, 2);
    EXPECT_GT(sky.b, sky.g) << "sky at the top of column " << x;
  }
  EXPECT_GT(hills, image.width() * 9 / 10) << "the panorama's hills ring the horizon";
}

// A tree seen from the side, level with the eye: its crown shows where an upright tree's
// crown is, the sky above its top is untouched, and without trees the crown's place shows
// what lies behind.
TEST_F(RenderToolTest, TreesStandUprightOnTheGround) {
  const scene::PlacedObject* tree = nullptr;
  float eyeZ = 0;
  for (const scene::PlacedObject& o : course_->Objects()) {
    if (o.structure || o.item > 1) continue;
    // The eye is to stand 2500 south of the tree, looking north along its axis. A tree that would
    // put the eye at z 1000 or less is passed over.
    const float ez = o.z - 2500.0f;
    bool clear = ez > 1000.0f;
    for (const scene::PlacedObject& other : course_->Objects()) {
      if (&other == &o) continue;
      // The lane runs 900 to each side, from 200 behind the eye to 4000 beyond the tree. Another
      // object in it could hide the crown or add a difference of its own between the pictures with
      // and without trees.
      if (std::abs(other.x - o.x) < 900.0f && other.z > ez - 200.0f && other.z < o.z + 4000.0f) clear = false;
    }
    if (clear) {
      tree = &o;
      eyeZ = ez;
      break;
    }
  }
  ASSERT_NE(tree, nullptr) << "a tree with a clear view from the south";
  tagPolyObject* model = course_->Library()->GetLargeObject(tree->item);
  ASSERT_NE(model, nullptr);
  const float height = model->maxXYZ[1] * tree->scale;
  // Starts from the higher of the tree's base and the ground under the eye, so a rise in front of
  // the tree cannot put the eye below the surface.
  const float eyeY = std::max(tree->y, course_->Elevation(tree->x, eyeZ)) + height * 0.6f;
  std::ostringstream eye, look;
  eye << tree->x << "," << eyeY << "," << eyeZ;
  look << tree->x << "," << eyeY << "," << tree->z;
  const std::vector<std::string> view = {"--perspective", "--eye", eye.str(), "--look", look.str(), "--size", "400x400"};
  std::vector<std::string> bareView = view;
  bareView.insert(bareView.end(), {"--trees", "0"});
  const png::Image with = Render(view, "tree.png");
  const png::Image without = Render(bareView, "notree.png");
  ASSERT_FALSE(with.isNull());
  ASSERT_FALSE(without.isNull());

  // Rows of points on the tree's axis at a height relative to its base.
  const float focal = 200.0f / std::tan(0.785398f / 2);
  // Turns a height above the tree's base into a pixel row. The focal length for a 45 degree view
  // and a half height of 200 pixels is about 483, so at distance 2500 one unit spans about 0.19
  // pixels. For a tree 500 high with the eye at 0.6 of that, the crown falls on row 200 and the
  // point at 1.4 on row 123. Higher ground under the eye moves both down the picture.
  auto row = [&](float above) { return int(std::lround(200.0f - (tree->y + above - eyeY) * focal / 2500.0f)); };
  const Colour crownWith = MeanOf(with, 200, row(height * 0.6f), 2);
  const Colour crownWithout = MeanOf(without, 200, row(height * 0.6f), 2);
  // Two measures are added, because a crown in front of green hills may have nearly the same
  // channel shares and differ mainly in how bright its green is.
  EXPECT_GT(crownWith.Distance(crownWithout) + std::abs(crownWith.g - crownWithout.g) / 255.0, 0.03)
      << "the crown is drawn at two-thirds of the tree's height";
  const Colour aboveWith = MeanOf(with, 200, row(height * 1.4f), 2);
  const Colour aboveWithout = MeanOf(without, 200, row(height * 1.4f), 2);
  // Sums the plain channel differences and allows a total of 6 out of 255 per channel, where a
  // crown drawn too high would change the sky.
  EXPECT_LT(std::abs(aboveWith.r - aboveWithout.r) + std::abs(aboveWith.g - aboveWithout.g) +
                std::abs(aboveWith.b - aboveWithout.b),
            6.0)
      << "nothing of the tree above its top";
}

// Bad calls say what is wrong and fail.
// From above, each tree shows its top view where it stands and nothing beside it, and the club
// house shows its roof rather than the rough around it.
TEST_F(RenderToolTest, PlanShowsTheObjectsTopViewsWhereTheyStand) {
  const scene::PlacedObject* house = nullptr;
  std::vector<const scene::PlacedObject*> trees;
  for (const scene::PlacedObject& o : course_->Objects()) {
    // The last structure in the list is kept as the house, and the first three other objects serve
    // as the trees.
    if (o.structure) house = &o;
    else if (trees.size() < 3) trees.push_back(&o);
  }
  ASSERT_NE(house, nullptr);
  ASSERT_EQ(trees.size(), 3u);
  // Unlike Distance this keeps brightness, which suits two pictures of the same place under the
  // same light.
  auto plain = [](const Colour& a, const Colour& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
  const int size = 200;
  for (size_t k = 0; k < trees.size(); ++k) {
    const scene::PlacedObject& t = *trees[k];
    const float width = course_->Library()->GetLargeObject(t.item)->Width() * t.scale;
    // The view is four times as wide as the tree, so the tree spans the middle 50 of 200 pixels,
    // from 75 to 125.
    const float side = width * 4;
    std::ostringstream region;
    region << t.x << "," << t.z << "," << side;
    const std::vector<std::string> args = {"--plan", "--size", "200x200", "--region", region.str()};
    std::vector<std::string> bare = args;
    bare.insert(bare.end(), {"--trees", "0"});
    const png::Image with = Render(args, "tree-top" + std::to_string(k) + ".png");
    const png::Image without = Render(bare, "no-tree-top" + std::to_string(k) + ".png");
    // Gives 15, a square of 31 pixels inside those 50.
    const int crown = int(size / 4 * 0.3f);  // well inside the crown's square
    const double atTree = plain(MeanOf(with, size / 2, size / 2, crown), MeanOf(without, size / 2, size / 2, crown));
    // The square around pixel (20, 20) covers 16 to 24, far from the tree's nearest edge at 75.
    const double aside = plain(MeanOf(with, size / 10, size / 10, 4), MeanOf(without, size / 10, size / 10, 4));
    EXPECT_GT(atTree, 15.0) << "tree " << k << " of width " << width << " has its top view drawn";
    EXPECT_LT(aside, 1.0) << "nothing is drawn beside tree " << k;
  }
  // At 15 units per pixel the roof is sampled over 7 pixels, or 105 units, at the house's
  // position. The rough is sampled 90 pixels to the west and north, 1350 units away on each axis.
  const float side = 3000.0f;
  std::ostringstream region;
  region << house->x << "," << house->z << "," << side;
  const png::Image image = Render({"--plan", "--size", "200x200", "--region", region.str()}, "house-top.png");
  const std::map<int, Colour> rough = TextureColours({course_->Root()->GetTextureIndex()});
  const Colour roof = MeanOf(image, size / 2, size / 2, 3);
  ASSERT_EQ(rough.size(), 1u);
  // Distance is used against the reference because that was drawn in white light, while the ground
  // in the picture may be shaded.
  EXPECT_GT(roof.Distance(rough.begin()->second), 0.2) << "the roof, not the rough";
  EXPECT_LT(MeanOf(image, 10, 10, 4).Distance(rough.begin()->second), 0.05) << "the rough around it";
}

TEST_F(RenderToolTest, BadArgumentsAndMissingLibrariesFail) {
  const std::string out = folder_ + "/never.png";
  const std::string empty = folder_ + "/empty-data";
  // An existing folder without libraries, as opposed to the missing folder in the cases below: the
  // two must give different messages.
  ASSERT_EQ(mkdir(empty.c_str(), 0755), 0);
  // Only the object library, and a sky-dome library that is not one.
  const std::string skyless = folder_ + "/skyless-data";
  ASSERT_EQ(mkdir(skyless.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((skyless + "/Libraries").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((skyless + "/Courses").c_str(), 0755), 0);
  std::filesystem::copy_file(std::string(LAYVANE_SAMPLE_DATA) + "/Libraries/Default.qcl", skyless + "/Libraries/Default.qcl");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // tool starts.
  std::ofstream(skyless + "/Courses/Skydome.qcl") << "not a library";
  // Each case is a complete argument list with a fragment that the error output must contain. The
  // rest of the wording stays free to change.
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--data", LAYVANE_SAMPLE_DATA, "--out", out}, "--plan and --perspective"},
      {{"--data", LAYVANE_SAMPLE_DATA, "--out", out, "--plan", "--perspective"}, "--plan and --perspective"},
      {{"--data", folder_ + "/missing", "--out", out, "--plan"}, "does not exist"},
      {{"--data", empty, "--out", out, "--plan"}, "cannot open the object library"},
      {{"--data", skyless, "--out", out, "--perspective"}, "cannot open the sky-dome library"},
      {{"--data", LAYVANE_SAMPLE_DATA, "--out", out, "--perspective", "--eye", "1,2"}, "invalid value"},
      {{"--data", LAYVANE_SAMPLE_DATA, "--out", out, "--perspective", "--eye", "1,2,3"}, "go together"},
      {{"--data", LAYVANE_SAMPLE_DATA, "--out", out, "--perspective", "--eye", "1,2,3", "--look", "1,2,3"},
       "must be different"},
      {{"--data", LAYVANE_SAMPLE_DATA, "--out", out, "--plan", "--size", "100x0"}, "invalid value"},
      {{"--data", LAYVANE_SAMPLE_DATA, "--out", out, "--plan", "--trees"}, "needs a value"},
      {{"--data", LAYVANE_SAMPLE_DATA, "--out", out, "--plan", "--colour", "red"}, "unknown option"},
      {{"--data", LAYVANE_SAMPLE_DATA, "--out", folder_ + "/no/such/folder/p.png", "--plan", "--size", "32x32"},
       "cannot write"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.args, folder_);
    std::string call;
    for (const std::string& a : c.args) call += a + " ";
    EXPECT_NE(run.status, 0) << call;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << call << "\n" << run.err;
  }
  // This has to come before the runs below, which succeed and write to the same path.
  struct stat st {};
  EXPECT_NE(stat(out.c_str(), &st), 0) << "no picture is written by a failed call";
  // The plan needs no sky, nor does a perspective view without one.
  for (const char* view : {"--plan", "--perspective"}) {
    // The data folder still holds the unusable sky-dome file, so success shows that the view does
    // not depend on it when the sky is off.
    const ToolRun run = RunTool({"--data", skyless, "--out", out, view, "--sky", "0", "--size", "32x32"}, folder_);
    EXPECT_EQ(run.status, 0) << view << "\n" << run.err;
  }
}

}  // namespace

// The tool's pictures come back pixel for pixel; a damaged file is refused, not misread.
TEST(RenderToolPng, WrittenPicturesReadBackAndDamageIsRefused) {
  const std::string folder = TempFolder();
  ASSERT_FALSE(folder.empty());
  // Six pixels for a picture of 3 by 2, row by row from the top, with the high byte left at zero.
  const std::vector<uint32_t> pixels = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00123456u, 0x00FFFFFFu, 0x00000000u};
  const std::string path = folder + "/small.png";
  std::string error;
  ASSERT_TRUE(png::Write(path, 3, 2, pixels, &error)) << error;
  png::Image image;
  ASSERT_TRUE(image.Read(path, &error)) << error;
  ASSERT_EQ(image.width(), 3);
  ASSERT_EQ(image.height(), 2);
  // Reading sets the high byte to full opacity: entry 3, 0x00123456, comes back as 0xFF123456 at
  // column 0 of row 1.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(image.pixel(i % 3, i / 3), 0xFF000000u | pixels[size_t(i)]) << i;

  std::ifstream in(path, std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Cutting 20 bytes takes off the 12-byte end chunk and 8 bytes of what precedes it. Signature
  // and header fill the first 33 bytes of a PNG, and the next chunk's data begins at byte 41, so
  // byte 45 lies within data covered by that chunk's checksum. The last case lacks even the
  // signature.
  const struct {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"cut short", good.substr(0, good.size() - 20)},
      {"flipped byte in the data", [&] { std::string b = good; b[45] = char(b[45] ^ 0x40); return b; }()},
      {"not a PNG", "hello"},
  };
  for (const auto& d : damaged) {
    const std::string bad = folder + "/bad.png";
    std::ofstream(bad, std::ios::binary) << d.bytes;
    // A new image for each case, so that being null afterwards is the outcome of this read and not
    // left from an earlier one.
    png::Image refused;
    EXPECT_FALSE(refused.Read(bad, &error)) << d.what;
    EXPECT_TRUE(refused.isNull()) << d.what;
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
