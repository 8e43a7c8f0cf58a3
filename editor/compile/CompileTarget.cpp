/*
 * Passes the editor's compile calls on to CourseCompiler through the CCompileTarget interface, and
 * holds the process-wide backend that decides who receives them. A caller gets the backend, has
 * create build a target for one course frame, feeds it and calls Write; light then works on the
 * written file by its path alone. SetCompileBackend swaps both functions together and hands back
 * the old pair, so that a test can restore it afterwards.
 */
#include "editor/compile/CompileTarget.h"

#include <utility>

namespace {

// The course compiler itself, call for call.
class CourseCompilerTarget : public CCompileTarget {
 public:
  // f.name goes over as a pointer into the caller's frame. Compile declares its frame before the
  // target, so the string outlives the compiler object.
  explicit CourseCompilerTarget(const CompileCourseFrame& f)
      : m_compiler(f.course, f.xMin, f.zMin, f.xMax, f.zMax, f.faceCount, f.vertexCount, f.name.c_str(), f.patchEdge) {}

  // A static call that does not touch m_compiler; it is in the interface so that a test's recorder
  // sees it in order with the rest.
  int AddDefaultLights() override { return CourseCompiler::AddDefaultLights(); }
  int AddTerrainPolys(WORD texture, const GUID* library, WORD vertexCount, const TerrainVertex* vertices,
                      DWORD faceCount, const WORD* faces, bool flag) override {
    return m_compiler.AddTerrainPolys(texture, library, vertexCount, vertices, faceCount, faces, flag);
  }
  int Add3DObject(int item, const GUID& library, float x, float y, float z, float height, float angle) override {
    return m_compiler.Add3DObject(item, library, x, y, z, height, angle);
  }
  int AddStructure(int item, const GUID& library, float x, float y, float z, float scale, float angle,
                   bool flag) override {
    return m_compiler.AddStructure(item, library, x, y, z, scale, angle, flag);
  }
  int AddPanorama(const GUID& library, bool flag) override { return m_compiler.AddPanorama(library, flag); }
  int AddCourseParAndVelocity(float par, float velocity) override {
    return m_compiler.AddCourseParAndVelocity(par, velocity);
  }
  int AddHolePar(int hole, int par) override { return m_compiler.AddHolePar(hole, par); }
  int AddHoleHandicap(int hole, int rank) override { return m_compiler.AddHoleHandicap(hole, rank); }
  int AddHoleTee(int hole, int tee, const CVector3& point) override { return m_compiler.AddHoleTee(hole, tee, point); }
  int AddHolePivot(int hole, int index, const CVector3& point) override {
    return m_compiler.AddHolePivot(hole, index, point);
  }
  int AddHolePin(int hole, int index, const CVector3& point) override {
    return m_compiler.AddHolePin(hole, index, point);
  }
  int AddHoleOB(int hole, int line, int index, const CVector3& point) override {
    return m_compiler.AddHoleOB(hole, line, index, point);
  }
  int AddGallery(int hole, int sections) override { return m_compiler.AddGallery(hole, sections); }
  int AddGallerySection(int hole, int index, const Turfdex::GallerySection& section) override {
    return m_compiler.AddGallerySection(hole, index, section);
  }
  int AddCourseHazardPosition(int hazard, int index, const CVector3& point) override {
    return m_compiler.AddCourseHazardPosition(hazard, index, point);
  }
  int AddCourseSoundPosition(const GUID& library, int sound, const CVector3& position, float radius, float frequency,
                             bool loop) override {
    return m_compiler.AddCourseSoundPosition(library, sound, position, radius, frequency, loop);
  }
  int Write(const char* path, CompileProgressFn progress) override { return m_compiler.Write(path, progress); }

 private:
  // Held by value, so the compiler lives exactly as long as its target; target.reset() in Compile
  // ends it before lighting starts.
  CourseCompiler m_compiler;
};

CompileBackend CourseCompilerBackend() {
  CompileBackend backend;
  backend.create = [](const CompileCourseFrame& frame) -> std::unique_ptr<CCompileTarget> {
    return std::make_unique<CourseCompilerTarget>(frame);
  };
  backend.light = [](const char* path, bool reflections, bool treeLighting) {
    return CourseCompiler::DoLightingAndReflections(path, reflections, treeLighting);
  };
  return backend;
}

// Built on first use, so a call made while other globals are still being set up already finds a
// working backend. Callers get a reference to the shared object, so a later swap shows through
// references already handed out.
CompileBackend& Backend() {
  static CompileBackend backend = CourseCompilerBackend();
  return backend;
}

}  // namespace

CompileBackend SetCompileBackend(CompileBackend backend) {
  // One missing function replaces the whole pair: with create set but light empty, std::function
  // would throw only at the lighting step, after the course had been written.
  if (!backend.create || !backend.light) backend = CourseCompilerBackend();
  return std::exchange(Backend(), std::move(backend));
}

const CompileBackend& GetCompileBackend() { return Backend(); }
