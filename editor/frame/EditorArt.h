#pragma once
// The program's own pictures (tool bar strips, splash, float buttons, icon), built into the
// library from editor/resources.

#include <cstddef>

struct EditorArtFile {
  const char* type;  // RT_BITMAP or RT_ICON
  unsigned id;
  const unsigned char* data;
  std::size_t size;
};

extern const EditorArtFile kEditorArt[];
extern const std::size_t kEditorArtCount;

// Registers the program's own resource module: tool bars, their texts and these pictures.
// Safe to call more than once; the splash may need it before the main frame exists.
void RegisterEditorResources();
