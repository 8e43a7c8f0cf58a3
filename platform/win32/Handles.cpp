/*
 * Maps numeric handles to shared kernel objects in one process-wide table guarded by a mutex.
 * Lookups hand out shared ownership, so closing a handle removes its entry while an operation in
 * progress keeps the object alive.
 */
#include "platform/win32/Handles.h"

#include <mutex>
#include <unordered_map>

namespace {

struct HandleTable {
  std::mutex mutex;
  std::unordered_map<UINT_PTR, std::shared_ptr<KernelObject>> objects;
  UINT_PTR next = 0x100;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;  // lives to the end: handles may close late
  return *table;
}

}  // namespace

HANDLE RegisterKernelObject(std::shared_ptr<KernelObject> object) {
  HandleTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Small multiples of 4, as on Windows; they also fit an HFILE.
  UINT_PTR id;
  do {
    id = t.next;
    // Ids run 0x100, 0x104 and so on, then wrap; the loop skips those still open. A closed id
    // returns only after a wrap.
    t.next = t.next >= 0x3FFFFFF0 ? 0x100 : t.next + 4;
  } while (t.objects.count(id) != 0);
  t.objects.emplace(id, std::move(object));
  return reinterpret_cast<HANDLE>(id);
}

std::shared_ptr<KernelObject> LookupKernelObject(HANDLE handle) {
  HandleTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<UINT_PTR>(handle));
  if (it == t.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

BOOL CloseHandle(HANDLE handle) {
  // Declared outside the locked block so that OnClose and a possible destructor run unlocked;
  // either may then use the handle table without deadlock.
  std::shared_ptr<KernelObject> object;
  {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<UINT_PTR>(handle));
    if (it == t.objects.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    object = std::move(it->second);
    t.objects.erase(it);
  }
  object->OnClose();
  return TRUE;
}
