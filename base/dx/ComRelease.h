// Giving up one interface reference held in a member.
#pragma once

// Clears the member before the release, so that whatever the release sets off never sees a
// pointer to an object that may be gone.
template <class Interface>
void ReleaseAndClear(Interface*& p) {
  if (Interface* q = p) {
    p = nullptr;
    q->Release();
  }
}
