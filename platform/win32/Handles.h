// One table of kernel handles, so that CloseHandle works on every kind of object the
// platform hands out (files, file mappings, ...) and a stale or foreign handle is
// answered with ERROR_INVALID_HANDLE instead of a crash.
#pragma once

#include <memory>

#include "platform/win32/WinError.h"
#include "platform/win32/WinTypes.h"

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Called once when the last handle is closed; resources are released by the
  // destructor when no operation still holds the object.
  virtual void OnClose() {}
};

// Registers the object and returns its new handle (never null or INVALID_HANDLE_VALUE).
HANDLE RegisterKernelObject(std::shared_ptr<KernelObject> object);

// The object behind a handle, or null (with ERROR_INVALID_HANDLE set) when the handle is
// unknown or of another kind. Holding the result keeps the object alive while in use.
std::shared_ptr<KernelObject> LookupKernelObject(HANDLE handle);
template <class T>
std::shared_ptr<T> LookupKernelObjectAs(HANDLE handle) {
  std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(LookupKernelObject(handle));
  if (!typed) SetLastError(ERROR_INVALID_HANDLE);
  return typed;
}

// Removes the handle from the table; false with ERROR_INVALID_HANDLE when it is unknown.
BOOL CloseHandle(HANDLE handle);
