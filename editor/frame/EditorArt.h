#pragma once
// The program's own pictures (tool bar strips, splash, float buttons, icon), built into the
// library from editor/resources.

#include <cstddef>

#include "platform/win32/Resources.h"

// One entry per picture: RT_BITMAP, RT_ICON or RT_CURSOR under its id.
extern const ResourceEntry kEditorArt[];
extern const std::size_t kEditorArtCount;

// Registers the program's own resource module: tool bars, their texts and these pictures.
// Safe to call more than once; the splash may need it before the main frame exists.
void RegisterEditorResources();
