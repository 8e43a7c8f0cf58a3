// The lighting pass over a compiled course file: vertex shading, reflections and the light of
// trees and structures. CourseCompiler::DoLightingAndReflections runs it on every core; the
// thread count is a parameter here so that it can be measured.
#pragma once

#include <string>
#include <vector>

#include "turfdex/format/CourseLayout.h"

struct LightingOptions {
  bool reflections = true;
  bool treeLighting = false;
  int threads = 0;  // 0: one per core
};

// The sun of the editor's views: one white light, down from the south-west.
std::vector<course_layout::StoredLight> DefaultLights();

// Lights the course at path and rewrites it atomically; a CompileResult. A file that is not a
// whole compiled course is left as it was (kCompileBadFile, the reason in error).
int LightCourseFile(const char* path, const LightingOptions& options, std::string* error = nullptr);

// Lights a compiled course held in memory (the same pass, without the file).
int LightCourseBytes(std::vector<BYTE>& file, const LightingOptions& options, std::string* error = nullptr);
