#pragma once
// The program's own pictures (tool bar strips), built into the library from editor/resources.

#include <cstddef>

struct EditorArtFile {
  unsigned id;  // the tool bar resource the strip belongs to
  const unsigned char* data;
  std::size_t size;
};

extern const EditorArtFile kEditorArt[];
extern const std::size_t kEditorArtCount;
