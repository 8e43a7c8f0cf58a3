/*
 * Replaces the compile backend so that a test can watch a compile without a file being written.
 * The constructor installs a create function that hands out a Target and a light function that
 * stands for the lighting step, and the destructor puts the old backend back. A Target turns the
 * arguments of a call into text, appends it to the recorder's log and returns the result set for
 * that call. Bulk data, such as vertices and gallery sections, is kept in lists beside the log. A
 * Target only refers to its recorder, so the recorder must outlive it.
 */
#pragma once
// A course compiler that writes down every call it gets, as one line each, and answers what
// the test told it to; installed as the compile backend for as long as it lives.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/utils/CGUIDUtils.h"
#include "editor/compile/CompileTarget.h"

class CompileRecorder {
 public:
  CompileRecorder() {
    CompileBackend backend;
    // Keeps a copy of the frame, so that tests can read its fields directly, and logs it as a
    // "create" line ahead of the calls on the Target.
    backend.create = [this](const CompileCourseFrame& f) -> std::unique_ptr<CCompileTarget> {
      frames.push_back(f);
      Log("create " + Guid(f.course) + " " + Num(f.xMin) + " " + Num(f.zMin) + " " + Num(f.xMax) + " " +
          Num(f.zMax) + " " + std::to_string(f.faceCount) + " " + std::to_string(f.vertexCount) + " " + f.name + " " +
          std::to_string(f.patchEdge));
      return std::make_unique<Target>(*this);
    };
    // Logged in the order path, reflections, tree lighting, with the switches as 1 or 0.
    backend.light = [this](const char* path, bool reflections, bool treeLighting) {
      Log(std::string("light ") + path + " " + std::to_string(reflections) + " " + std::to_string(treeLighting));
      return Answer("light");
    };
    // The old backend is kept for the destructor. Recorders that overlap must therefore end in
    // reverse order, or an outdated backend would be put back.
    m_previous = SetCompileBackend(backend);
  }
  ~CompileRecorder() { SetCompileBackend(m_previous); }
  // The installed functions hold this object's address, and a copy would also restore the backend
  // a second time.
  CompileRecorder(const CompileRecorder&) = delete;
  CompileRecorder& operator=(const CompileRecorder&) = delete;

  // The calls whose line starts with the prefix.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : log)
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }
  // The first call of that name in the log, or -1.
  int IndexOf(const std::string& prefix) const {
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
  }

  // %g keeps six significant digits, so 1234567 becomes 1.23457e+06 and values that differ only
  // beyond that look the same. A negated zero prints as -0, so an expected line must negate the
  // value in the same way.
  static std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
  }
  static std::string Point(const CVector3& p) { return Num(p.x) + "," + Num(p.y) + "," + Num(p.z); }
  static std::string Guid(const GUID& g) {
    char text[40] = {};
    CGUIDUtils::StringFromGUID(g, text);
    return text;
  }

  std::vector<std::string> log;
  std::vector<CompileCourseFrame> frames;
  // One list of vertices for each AddTerrainPolys call, in the order of the calls.
  std::vector<std::vector<TerrainVertex>> terrains;
  std::vector<Turfdex::GallerySection> sections;
  // The result a call answers, by its name; 0 for the others.
  std::map<std::string, int> answers;

 private:
  void Log(const std::string& line) { log.push_back(line); }
  // Looks the name up without adding an entry. The answer is read at the time of the call, so a
  // test may set it at any point before.
  int Answer(const std::string& call) const {
    auto found = answers.find(call);
    return found == answers.end() ? 0 : found->second;
  }

  class Target : public CCompileTarget {
   public:
    explicit Target(CompileRecorder& r) : m_r(r) {}
    // Shows in the log when the compile let go of its compiler object, compared with the other
    // calls.
    ~Target() override { m_r.Log("destroy"); }
    int AddDefaultLights() override { return Say("AddDefaultLights", ""); }
    int AddTerrainPolys(WORD texture, const GUID* library, WORD vertexCount, const TerrainVertex* vertices,
                        DWORD faceCount, const WORD* faces, bool flag) override {
      // Copied, so that a test can still compare the vertices after the buffer passed in has gone.
      m_r.terrains.emplace_back(vertices, vertices + vertexCount);
      // The highest vertex number among the three corners of each face, for comparison with the
      // vertex count in the same line; 0 when there are no faces.
      DWORD highest = 0;
      for (DWORD i = 0; i < faceCount * 3; ++i) highest = std::max<DWORD>(highest, faces[i]);
      return Say("AddTerrainPolys", std::to_string(texture) + " " + Guid(*library) + " " + std::to_string(vertexCount) +
                                        " " + std::to_string(faceCount) + " " + std::to_string(highest) + " " +
                                        std::to_string(flag));
    }
    int Add3DObject(int item, const GUID& library, float x, float y, float z, float height, float angle) override {
      return Say("Add3DObject", std::to_string(item) + " " + Guid(library) + " " + Point({x, y, z}) + " " +
                                    Num(height) + " " + Num(angle));
    }
    int AddStructure(int item, const GUID& library, float x, float y, float z, float scale, float angle,
                     bool flag) override {
      return Say("AddStructure", std::to_string(item) + " " + Guid(library) + " " + Point({x, y, z}) + " " +
                                     Num(scale) + " " + Num(angle) + " " + std::to_string(flag));
    }
    int AddPanorama(const GUID& library, bool flag) override {
      return Say("AddPanorama", Guid(library) + " " + std::to_string(flag));
    }
    int AddCourseParAndVelocity(float par, float velocity) override {
      return Say("AddCourseParAndVelocity", Num(par) + " " + Num(velocity));
    }
    int AddHolePar(int hole, int par) override {
      return Say("AddHolePar", std::to_string(hole) + " " + std::to_string(par));
    }
    int AddHoleHandicap(int hole, int rank) override {
      return Say("AddHoleHandicap", std::to_string(hole) + " " + std::to_string(rank));
    }
    int AddHoleTee(int hole, int tee, const CVector3& p) override {
      return Say("AddHoleTee", std::to_string(hole) + " " + std::to_string(tee) + " " + Point(p));
    }
    int AddHolePivot(int hole, int index, const CVector3& p) override {
      return Say("AddHolePivot", std::to_string(hole) + " " + std::to_string(index) + " " + Point(p));
    }
    int AddHolePin(int hole, int index, const CVector3& p) override {
      return Say("AddHolePin", std::to_string(hole) + " " + std::to_string(index) + " " + Point(p));
    }
    int AddHoleOB(int hole, int line, int index, const CVector3& p) override {
      return Say("AddHoleOB", std::to_string(hole) + " " + std::to_string(line) + " " + std::to_string(index) + " " +
                                  Point(p));
    }
    int AddGallery(int hole, int count) override {
      return Say("AddGallery", std::to_string(hole) + " " + std::to_string(count));
    }
    int AddGallerySection(int hole, int index, const Turfdex::GallerySection& section) override {
      // Stored before the answer is given, so a section that is refused is kept too.
      m_r.sections.push_back(section);
      return Say("AddGallerySection", std::to_string(hole) + " " + std::to_string(index));
    }
    int AddCourseHazardPosition(int hazard, int index, const CVector3& p) override {
      return Say("AddCourseHazardPosition", std::to_string(hazard) + " " + std::to_string(index) + " " + Point(p));
    }
    int AddCourseSoundPosition(const GUID& library, int sound, const CVector3& p, float radius, float frequency,
                               bool loop) override {
      return Say("AddCourseSoundPosition", Guid(library) + " " + std::to_string(sound) + " " + Point(p) + " " +
                                               Num(radius) + " " + Num(frequency) + " " + std::to_string(loop));
    }
    int Write(const char* path, CompileProgressFn progress) override {
      // Reports progress up to 100 even when the answer is a failure, so a full progress bar does
      // not prove a successful write. The function is called without a check, so the caller must
      // pass one.
      for (WORD p : {0, 50, 100}) progress(p);
      return Say("Write", path);
    }

   private:
    // Logs first and answers afterwards, so a refused call is in the log as well. A call without
    // arguments gets no trailing space and can be compared by its bare name.
    int Say(const std::string& call, const std::string& args) {
      m_r.Log(args.empty() ? call : call + " " + args);
      return m_r.Answer(call);
    }
    CompileRecorder& m_r;
  };

  CompileBackend m_previous;
};
