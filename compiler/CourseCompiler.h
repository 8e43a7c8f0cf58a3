// The course compiler: takes a course as the editor hands it over (terrain, trees,
// structures, panorama, holes, galleries, hazards, sounds) and writes it as a compiled
// course (.qcr) in the container format that the course data library reads; then lights it.
//
// Every call checks what it is given and answers a result code (CompileResult); a refused
// call changes nothing. Units are inches, x and z span the ground, y is height.
#pragma once

#include <memory>

#include "base/geometry/TerrainVertex.h"
#include "base/math/MathTypes.h"
#include "platform/win32/WinTypes.h"
#include "turfdex/galleries/Gallery.h"

enum CompileResult : int {
  kCompileOk = 0,
  kCompileBadArgument = 1,      // a null pointer, an empty path, a value out of its range
  kCompileNotFinite = 2,        // a coordinate or value is not a number within +-10,000,000
  kCompileBadHole = 3,          // a hole outside 0-20
  kCompileBadTee = 4,           // a tee outside 0-4
  kCompileBadIndex = 5,         // an index that leaves a gap or lies past its list
  kCompileTooMuchDetail = 6,    // a patch would hold more than 65535 terrain points
  kCompileTooManyLibraries = 7, // the item's library would be the course's 33rd
  kCompileUnknownLibrary = 8,   // the library is not registered or cannot be opened
  kCompileUnknownItem = 9,      // the library has no such item
  kCompileTooMany = 10,         // a list is full (its count is stored in 16 bits)
  kCompileBadCourse = 11,       // the course frame or patch edge cannot be used
  kCompileWriteFailed = 12,     // the file could not be written (none is left behind)
  kCompileBadFile = 13,         // not a compiled course that can be lit
};

// What a result code means, in words.
const char* DescribeCompileResult(int result);

// Progress of Write, 0..100, called on the thread that called Write.
using CompileProgressFn = void (*)(WORD progress);

class CourseCompiler {
 public:
  static constexpr int kNumHoles = 21;  // 0-17 the holes, 18 driving range, 19 chipping green, 20 putting green
  static constexpr int kDrivingRange = 18;
  static constexpr int kChippingGreen = 19;
  static constexpr int kPuttingGreen = 20;
  static constexpr int kNumTees = 5;  // 0 forward (red) .. 4 tournament (gold)
  static constexpr int kMaxLibraries = 32;
  static constexpr int kMaxListEntries = 4096;  // points of a pivot, pin, out-of-bounds or hazard list
  static constexpr int kMaxOutOfBoundsLines = 256;

  // One course: its GUID, the rectangle of its ground (whole inches), the total face count
  // and the 16-bit (wrapped) total vertex count of its terrains, its name and the edge of the
  // square patches its ground is split into. The counts are kept as told and never trusted
  // for sizes. A frame or patch edge that cannot be used makes every later call answer
  // kCompileBadCourse.
  CourseCompiler(const GUID& course, float xMin, float zMin, float xMax, float zMax, DWORD faceCount,
                 WORD vertexCount, const char* name, int patchEdge);
  ~CourseCompiler();
  CourseCompiler(const CourseCompiler&) = delete;
  CourseCompiler& operator=(const CourseCompiler&) = delete;

  // The lights every course compiled from now on is lit with: the sun of the editor's views.
  static int AddDefaultLights();

  // One terrain object: its texture (index into the library), its vertices and its
  // triangles (three indices each). Too much detail: a patch would hold more than 65535
  // terrain points. The flag is accepted and not used.
  int AddTerrainPolys(WORD texture, const GUID* library, WORD vertexCount, const TerrainVertex* vertices,
                      DWORD faceCount, const WORD* faces, bool flag);
  // A tree: an object of a library with its foot, height and angle (radians).
  int Add3DObject(int item, const GUID& library, float x, float y, float z, float height, float angle);
  // A structure of a library with its position, scale, angle and the placed object's flag.
  int AddStructure(int item, const GUID& library, float x, float y, float z, float scale, float angle, bool flag);
  // The library whose panorama rings the course; a null GUID means none. The flag is not used.
  int AddPanorama(const GUID& library, bool flag);

  int AddCourseParAndVelocity(float par, float velocity);
  int AddHolePar(int hole, int par);            // par 0-10
  int AddHoleHandicap(int hole, int rank);      // rank 0-18 (0: none)
  int AddHoleTee(int hole, int tee, const CVector3& point);
  // List entries: an index equal to the count appends, a lower one replaces.
  int AddHolePivot(int hole, int index, const CVector3& point);
  int AddHolePin(int hole, int index, const CVector3& point);
  int AddHoleOB(int hole, int line, int index, const CVector3& point);
  // The hole's gallery of that many sections (all zero until given), then each section.
  int AddGallery(int hole, int sections);
  int AddGallerySection(int hole, int index, const Turfdex::GallerySection& section);
  int AddCourseHazardPosition(int hazard, int index, const CVector3& point);
  int AddCourseSoundPosition(const GUID& library, int sound, const CVector3& position, float radius, float frequency,
                             bool loop);

  // Writes the compiled course; a failed write leaves no file behind (and an earlier file
  // of that name as it was).
  int Write(const char* path, CompileProgressFn progress);

  // Shades the written course's terrain with its lights, marks what water reflects (with
  // reflections) and lights its trees and structures (with tree lighting), then rewrites the
  // file in place; uses every core. The libraries are not needed.
  static int DoLightingAndReflections(const char* path, bool reflections, bool treeLighting);

  // ---- what the compiler holds (tools and tests) ----
  int LibraryCount() const;
  int TextureCount() const;
  int PatchCount() const;  // the patches that hold something
  DWORD FaceCountTold() const;
  WORD VertexCountTold() const;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};
