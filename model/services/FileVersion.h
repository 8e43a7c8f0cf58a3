// The file-version number of the course document being read; the archived layouts compare it
// with their thresholds. The document sets it before reading a course.
#pragma once

// The layout that storing always writes.
constexpr float kCurrentCourseFileVersion = 1.14f;

extern float g_fCourseFileVersion;
