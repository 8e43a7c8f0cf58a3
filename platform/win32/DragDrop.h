// Drag and drop between the program's own windows: data offered under registered format
// names, targets registered per window, a drag run from a source window. Drags never leave
// the process: data dragged in from another program is not offered to a target.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/WinTypes.h"
#include "platform/win32/Windows.h"

#define DROPEFFECT_NONE 0u
#define DROPEFFECT_COPY 1u
#define DROPEFFECT_MOVE 2u
#define DROPEFFECT_LINK 4u

// The same number for the same name (case-insensitive), from 0xC000 on; 0 for an empty name.
UINT RegisterClipboardFormat(LPCSTR name);
// The registered name of a format; empty when it is none.
std::string GetClipboardFormatNameString(UINT format);

// What a drag carries: bytes under format numbers.
struct DragData {
  std::vector<std::pair<UINT, std::vector<BYTE>>> formats;
  void Set(UINT format, std::vector<BYTE> bytes);
  // Null when the format is not offered.
  const std::vector<BYTE>* Find(UINT format) const;
};

// A window's side of drops; the windowing system calls it while a drag passes over it.
// Points are client coordinates of the window.
class DropTargetHandler {
 public:
  virtual ~DropTargetHandler() = default;
  virtual DWORD OnDragEnter(HWND window, const DragData& data, DWORD keyState, POINT point) = 0;
  virtual DWORD OnDragOver(HWND window, const DragData& data, DWORD keyState, POINT point) = 0;
  virtual void OnDragLeave(HWND window) = 0;
  virtual BOOL OnDrop(HWND window, const DragData& data, DWORD effect, POINT point) = 0;
};

BOOL RegisterDragDrop(HWND window, DropTargetHandler* handler);
BOOL RevokeDragDrop(HWND window);
// The handler of the window, or null.
DropTargetHandler* FindDropTarget(HWND window);

// Runs a drag from the source window until it is dropped or given up; `feedback` hears the
// effect the window under the mouse offers as it changes. Returns the effect of the drop.
DWORD DoDragDrop(HWND source, const DragData& data, DWORD allowedEffects, const std::function<void(DWORD)>& feedback);

// ---- test support ----
// The next drag is dropped at once on the window at the client point, as though the mouse
// had carried it there (enter, over, drop with what the target offered).
void ScriptNextDrop(HWND target, int x, int y);
// A drag from this process passing over the window and dropped with `effect`: what the
// target's drop answered, FALSE when the window takes no drops or refused the drag.
BOOL SimulateDrop(HWND target, const DragData& data, int x, int y, DWORD effect);
