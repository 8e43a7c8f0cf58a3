/*
 * Defines the process-wide editor pointer; null at start, so check it.
 */
#include "model/services/ObjectServices.h"

CObjectEditorServices* g_pObjectEditor = nullptr;
