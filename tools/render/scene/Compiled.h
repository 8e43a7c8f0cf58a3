// The generated course through the course compiler: handed over as the editor's compile run
// hands a course over, written, lit and registered; and a compiled course drawn from its
// file, as the plan view draws the model, so that the two pictures can be compared.
#pragma once

#include <string>

#include "compiler/CourseCompiler.h"

class GenRender;
class TurfdexManager;

namespace scene {

class Course;

struct CompileSettings {
  GUID guid{};
  std::string name = "Generated Course";
  bool light = true;        // DoLightingAndReflections after the write
  bool reflections = true;
  bool treeLighting = true;
  CompileProgressFn progress = nullptr;
};

// A CompileResult; the call that refused and why in *error.
int CompileCourse(Course& course, const std::string& path, const CompileSettings& settings, std::string* error);

// Records the compiled course under the machine-wide "Courses" key, as the editor does after
// a compile: Name and Filename, and AVI, Music and Picture kept (or written empty). False
// when a value could not be written.
bool RegisterCompiledCourse(const GUID& guid, const std::string& name, const std::string& path);

// The plan of an open compiled course, as DrawPlan draws the model.
bool DrawCompiledPlan(GenRender& renderer, TurfdexManager& course, float centreX, float centreZ, float width);

}  // namespace scene
