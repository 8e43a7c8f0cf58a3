// Command-line values shared by the render and compile tools: whole-text parses (trailing
// characters make a value invalid) and the options that choose the generated course.
#pragma once

#include <cstdlib>
#include <string>

#include "tools/render/scene/Scene.h"

namespace tool_options {

inline bool ParseInt(const char* text, long low, long high, int* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < low || v > high) return false;
  *out = int(v);
  return true;
}

// --triangles, --trees and --seed; false when the option is none of them. *ok tells whether
// its value was valid.
inline bool ParseCourseOption(const std::string& option, const char* value, scene::CourseOptions* course, bool* ok) {
  if (option == "--triangles") {
    *ok = ParseInt(value, 100, 120000, &course->triangles);
  } else if (option == "--trees") {
    *ok = ParseInt(value, 0, 5000, &course->trees);
  } else if (option == "--seed") {
    int seed = 0;
    *ok = ParseInt(value, 0, 2147483647L, &seed);
    course->seed = unsigned(seed);
  } else {
    return false;
  }
  return true;
}

// The message for an option given last without its value, or a word that is no option.
inline std::string MissingValue(const std::string& argument) {
  return argument.rfind("--", 0) == 0 ? "option " + argument + " needs a value" : "unknown argument " + argument;
}

}  // namespace tool_options
