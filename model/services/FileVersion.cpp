#include "services/FileVersion.h"

float g_fCourseFileVersion = kCurrentCourseFileVersion;
