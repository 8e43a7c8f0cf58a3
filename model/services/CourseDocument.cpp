#include "services/CourseDocument.h"

CCourseDocumentServices* g_pCourseDocument = nullptr;
