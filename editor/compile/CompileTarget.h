#pragma once
// What the Course Compiler dialog hands a course to: the course compiler, behind an interface
// so that tests can put a recorder in its place and check what reaches it, in what order.

#include <functional>
#include <memory>
#include <string>

#include "base/geometry/TerrainVertex.h"
#include "base/math/MathTypes.h"
#include "compiler/CourseCompiler.h"
#include "platform/win32/WinTypes.h"
#include "turfdex/galleries/Gallery.h"

// The course as the compiler is first told of it.
struct CompileCourseFrame {
  GUID course{};
  float xMin = 0.0f;
  float zMin = 0.0f;
  float xMax = 0.0f;
  float zMax = 0.0f;
  DWORD faceCount = 0;
  WORD vertexCount = 0;
  std::string name;
  int patchEdge = 0;
};

// The calls of CourseCompiler, each answering its result code.
class CCompileTarget {
 public:
  virtual ~CCompileTarget() = default;
  virtual int AddDefaultLights() = 0;
  virtual int AddTerrainPolys(WORD texture, const GUID* library, WORD vertexCount, const TerrainVertex* vertices,
                              DWORD faceCount, const WORD* faces, bool flag) = 0;
  virtual int Add3DObject(int item, const GUID& library, float x, float y, float z, float height, float angle) = 0;
  virtual int AddStructure(int item, const GUID& library, float x, float y, float z, float scale, float angle,
                           bool flag) = 0;
  virtual int AddPanorama(const GUID& library, bool flag) = 0;
  virtual int AddCourseParAndVelocity(float par, float velocity) = 0;
  virtual int AddHolePar(int hole, int par) = 0;
  virtual int AddHoleHandicap(int hole, int rank) = 0;
  virtual int AddHoleTee(int hole, int tee, const CVector3& point) = 0;
  virtual int AddHolePivot(int hole, int index, const CVector3& point) = 0;
  virtual int AddHolePin(int hole, int index, const CVector3& point) = 0;
  virtual int AddHoleOB(int hole, int line, int index, const CVector3& point) = 0;
  virtual int AddGallery(int hole, int sections) = 0;
  virtual int AddGallerySection(int hole, int index, const Turfdex::GallerySection& section) = 0;
  virtual int AddCourseHazardPosition(int hazard, int index, const CVector3& point) = 0;
  virtual int AddCourseSoundPosition(const GUID& library, int sound, const CVector3& position, float radius,
                                     float frequency, bool loop) = 0;
  virtual int Write(const char* path, CompileProgressFn progress) = 0;
};

// Makes the compiler of one course, and lights a written course file (no compiler object
// lives then).
struct CompileBackend {
  std::function<std::unique_ptr<CCompileTarget>(const CompileCourseFrame&)> create;
  std::function<int(const char* path, bool reflections, bool treeLighting)> light;
};

// The backend compiles go to: the course compiler unless a test put another in; answers the
// one it replaces. An empty backend puts the course compiler back.
CompileBackend SetCompileBackend(CompileBackend backend);
const CompileBackend& GetCompileBackend();
