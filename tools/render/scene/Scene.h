// A generated course for pictures and benchmarks: a rolling root terrain with holes (tee
// boxes, fairways, greens, bunkers) and a pond made of the default library's textures, trees
// and a club house from that library, drawn from above (plan) or in perspective with a sky
// dome, off-screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dx/D3DTypes.h"

class CTerrain;
class GenRender;
class LibraryC;

namespace scene {

struct CourseOptions {
  // The terrain tree's triangle count, roughly (the triangulation decides the exact figure).
  int triangles = 20000;
  int trees = 150;
  unsigned seed = 1;
};

enum class SurfaceKind { kRough, kTeeBox, kFairway, kGreen, kBunker, kWater };

// A child terrain of the course: what it is, a point well inside it and the library texture
// it wears.
struct Feature {
  SurfaceKind kind;
  int hole;  // -1 for none
  float x, z;
  float radius;  // a disc of this radius about (x, z) lies inside the feature
  int texture;
};

// A library object standing on the ground: a tree (an object item) or a structure. The
// course also puts each one, as a terrain object, into the list of the terrain under it.
struct PlacedObject {
  bool structure;
  int item;
  float x, y, z;
  float rotation;
  float scale;
};

class Course {
 public:
  // The libraries are <data>/Libraries/Default.qcl and <data>/Courses/Skydome.qcl (the
  // second may be missing: no sky). Null, with the reason in *error, when the object library
  // is missing or unfit or the terrain cannot be built.
  static std::unique_ptr<Course> Generate(const std::string& dataFolder, const CourseOptions& options,
                                          std::string* error);
  ~Course();
  Course(const Course&) = delete;
  Course& operator=(const Course&) = delete;

  // The course is the square (0, 0) to (Size, Size) in inches; x is east, z north.
  float Size() const;
  CTerrain* Root();
  LibraryC* Library();
  LibraryC* SkyLibrary();  // null when the sky-dome library could not be opened
  DWORD TriangleCount() const;
  int TerrainCount() const;
  const std::vector<Feature>& Features() const;
  const std::vector<PlacedObject>& Objects() const;
  // The lowest ground of all terrains, as the document keeps it.
  float LowestTerrainHeight() const;
  // Ground height with the child terrains; -1 outside the course.
  float Elevation(float x, float z);
  // A good eye point: behind and above the tee of a hole, looking at its green.
  void TeeView(int hole, D3DVECTOR* eye, D3DVECTOR* look);
  int HoleCount() const;

  struct State;

 private:
  explicit Course(std::unique_ptr<State> state);
  std::unique_ptr<State> m_state;
};

// A renderer with its own render target and z-buffer, on no screen.
class OffscreenRenderer {
 public:
  OffscreenRenderer();
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  bool Create(int width, int height, std::string* error);
  GenRender& Renderer();
  int Width() const;
  int Height() const;
  // The render target as 0xFFRRGGBB pixels, row after row from the top.
  bool ReadPixels(std::vector<uint32_t>* pixels);

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

// Any renderer's target as 0xFFRRGGBB pixels, row after row from the top.
bool ReadTargetPixels(GenRender& renderer, std::vector<uint32_t>* pixels);

// One picture of the course into the renderer's target: the plan view shows the square
// (centre x, centre z, side width) north up; the perspective view looks from eye to look
// with the sky dome (1-based sky type) and the object library's panorama behind everything;
// sky 0 draws neither.
bool DrawPlan(GenRender& renderer, Course& course, float centreX, float centreZ, float width);
bool DrawPerspective(GenRender& renderer, Course& course, const D3DVECTOR& eye, const D3DVECTOR& look,
                     int sky = 1);

}  // namespace scene
