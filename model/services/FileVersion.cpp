/*
 * Starts at the current layout, 1.14, until a reader assigns another.
 */
#include "model/services/FileVersion.h"

float g_fCourseFileVersion = kCurrentCourseFileVersion;
