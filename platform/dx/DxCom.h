// The component-object base of the DirectX stand-in: IUnknown, the declaration macros the
// interfaces use, a reference-counting base for our own objects and a small owning pointer.
#pragma once

#include <atomic>
#include <utility>

#include "platform/win32/WinError.h"
#include "platform/win32/WinTypes.h"

#define STDMETHOD(method) virtual HRESULT method
#define STDMETHOD_(type, method) virtual type method
#define STDMETHODIMP HRESULT
#define STDMETHODIMP_(type) type
#define PURE = 0
#define THIS_
#define THIS void

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* ppvObj) PURE;
  STDMETHOD_(ULONG, AddRef)() PURE;
  STDMETHOD_(ULONG, Release)() PURE;

 protected:
  // Objects die through Release only.
  virtual ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

// The shared count of an object that answers several interfaces: each of them adds to and
// takes from one count, and the object deletes itself when it reaches zero.
class ComRefCount {
 public:
  ULONG AddRefCount() { return ++count_; }
  // True when the count reached zero and the caller must delete the object.
  bool ReleaseCount(ULONG* remaining) {
    ULONG left = --count_;
    *remaining = left;
    return left == 0;
  }
  ULONG Count() const { return count_.load(); }
  // Release of an object that owns this count: runs its deleter at zero (the owner's, so that
  // destructors can stay private). Nothing of the count is touched after the delete.
  template <class Destroy>
  ULONG Release(Destroy&& destroy) {
    ULONG left = 0;
    if (ReleaseCount(&left)) destroy();
    return left;
  }

 private:
  std::atomic<ULONG> count_{1};
};

// Owning pointer for our own code: releases what it holds, adds a reference when copied.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Adopts the caller's reference.
  static ComPtr Adopt(T* p) {
    ComPtr r;
    r.p_ = p;
    return r;
  }
  // Takes a reference of its own.
  static ComPtr Share(T* p) {
    if (p) p->AddRef();
    return Adopt(p);
  }
  ComPtr(const ComPtr& other) : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Hands the reference to the caller.
  T* Detach() { return std::exchange(p_, nullptr); }

 private:
  T* p_ = nullptr;
};
