/*
 * Keeps process-wide tables of format numbers and of drop handlers per window, and runs a drag
 * against a scripted target or else through the window backend. A window must be registered before
 * it can be found as a target. Its handler then hears enter, over, and finally either leave or
 * drop. A scripted drop comes before the backend and is used up by the next drag. The mutex guards
 * the format tables, not the handler table or the scripted drop.
 */
#include "platform/win32/DragDrop.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>

#include "platform/win32/internal/WindowBackend.h"

namespace {

std::string Lower(const std::string& s) {
  std::string out = s;
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// Both maps grow together under the lock: byName is keyed by the lower-cased name, while names
// keeps the spelling of the first registration.
struct Formats {
  std::mutex lock;
  std::map<std::string, UINT> byName;
  std::map<UINT, std::string> names;
};

Formats& TheFormats() {
  static Formats formats;
  return formats;
}

std::map<HWND, DropTargetHandler*>& Targets() {
  static std::map<HWND, DropTargetHandler*> targets;
  return targets;
}

struct PendingDrop {
  HWND target;
  POINT point;
};

std::optional<PendingDrop>& Pending() {
  static std::optional<PendingDrop> pending;
  return pending;
}

// The effect a target offered, narrowed to what the source allows (copy before move before link).
DWORD Allowed(DWORD offered, DWORD allowed) {
  // Offered copy and move (3) against an allowed move (2) leaves 2, so the answer is move.
  const DWORD both = offered & allowed;
  if (both & DROPEFFECT_COPY) return DROPEFFECT_COPY;
  if (both & DROPEFFECT_MOVE) return DROPEFFECT_MOVE;
  if (both & DROPEFFECT_LINK) return DROPEFFECT_LINK;
  return DROPEFFECT_NONE;
}

}  // namespace

UINT RegisterClipboardFormat(LPCSTR name) {
  if (name == nullptr || *name == '\0') return 0;
  Formats& f = TheFormats();
  std::lock_guard<std::mutex> guard(f.lock);
  const std::string key = Lower(name);
  auto it = f.byName.find(key);
  if (it != f.byName.end()) return it->second;
  // Entries are never erased, so the count gives the next free number: 0xC000 for the first name,
  // 0xC001 for the second.
  const UINT id = 0xC000u + UINT(f.byName.size());
  f.byName[key] = id;
  f.names[id] = name;
  return id;
}

std::string GetClipboardFormatNameString(UINT format) {
  Formats& f = TheFormats();
  std::lock_guard<std::mutex> guard(f.lock);
  auto it = f.names.find(format);
  return it != f.names.end() ? it->second : std::string();
}

void DragData::Set(UINT format, std::vector<BYTE> bytes) {
  for (auto& entry : formats)
    if (entry.first == format) {
      entry.second = std::move(bytes);
      return;
    }
  formats.emplace_back(format, std::move(bytes));
}

// The pointer leads into the formats vector, so a later Set may invalidate it.
const std::vector<BYTE>* DragData::Find(UINT format) const {
  for (const auto& entry : formats)
    if (entry.first == format) return &entry.second;
  return nullptr;
}

BOOL RegisterDragDrop(HWND window, DropTargetHandler* handler) {
  if (window == nullptr || handler == nullptr) return FALSE;
  // Registering again replaces the handler. The table holds a plain pointer and does not own it,
  // so the handler must live until RevokeDragDrop.
  Targets()[window] = handler;
  GetWindowBackend().AcceptOwnDrags(window, TRUE);
  return TRUE;
}

BOOL RevokeDragDrop(HWND window) {
  if (Targets().erase(window) == 0) return FALSE;
  GetWindowBackend().AcceptOwnDrags(window, FALSE);
  return TRUE;
}

DropTargetHandler* FindDropTarget(HWND window) {
  auto it = Targets().find(window);
  return it != Targets().end() ? it->second : nullptr;
}

void ScriptNextDrop(HWND target, int x, int y) { Pending() = PendingDrop{target, POINT{x, y}}; }

BOOL SimulateDrop(HWND target, const DragData& data, int x, int y, DWORD effect) {
  DropTargetHandler* handler = FindDropTarget(target);
  if (handler == nullptr || !IsWindow(target)) return FALSE;
  const POINT point{x, y};
  handler->OnDragEnter(target, data, 0, point);
  if (handler->OnDragOver(target, data, 0, point) == DROPEFFECT_NONE) {
    handler->OnDragLeave(target);
    return FALSE;
  }
  return handler->OnDrop(target, data, effect, point);
}

DWORD DoDragDrop(HWND source, const DragData& data, DWORD allowedEffects, const std::function<void(DWORD)>& feedback) {
  // The exchange empties the slot before a handler runs, so a drag started from inside a handler
  // does not meet the same script again.
  if (std::optional<PendingDrop> drop = std::exchange(Pending(), std::nullopt)) {
    DropTargetHandler* handler = FindDropTarget(drop->target);
    if (handler == nullptr || !IsWindow(drop->target)) return DROPEFFECT_NONE;
    handler->OnDragEnter(drop->target, data, 0, drop->point);
    const DWORD effect = Allowed(handler->OnDragOver(drop->target, data, 0, drop->point), allowedEffects);
    if (feedback) feedback(effect);
    if (effect == DROPEFFECT_NONE) {
      handler->OnDragLeave(drop->target);
      return DROPEFFECT_NONE;
    }
    // A handler that refuses the drop turns the answer into none, although feedback already heard
    // the effect.
    return handler->OnDrop(drop->target, data, effect, drop->point) ? effect : DROPEFFECT_NONE;
  }
  return GetWindowBackend().RunDrag(source, data, allowedEffects, feedback);
}
