/*
 * Defines the process-wide document pointer, which starts out null.
 */
#include "model/services/CourseDocument.h"

CCourseDocumentServices* g_pCourseDocument = nullptr;
