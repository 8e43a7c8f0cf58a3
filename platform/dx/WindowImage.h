// The image of a window's client area. Blits to the primary surface through a clipper on
// the window, and drawing on the window's device context, land here; the windowing layer
// shows the image and is told which part changed. A window without a screen (tests, the
// offscreen platform) has an image all the same.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32/GdiPixelFormat.h"
#include "platform/win32/WinTypes.h"

class WindowImage {
 public:
  // Pixels in the given format; the client area at the given place on the screen.
  WindowImage(const RECT& clientOnScreen, const PixelMasks& masks);

  // Moves or resizes the client area; a new size starts black.
  void SetClientRect(const RECT& clientOnScreen);
  RECT ClientRectOnScreen() const;
  int Width() const;
  int Height() const;

  // Hold the mutex while using the view; the view changes when the size does.
  std::mutex& Mutex() const { return mutex_; }
  PixelView View() const { return view_; }
  // Keeps the pixels of the current view alive after a resize (for device contexts that
  // outlive it; they then draw into the old pixels, which nobody shows).
  PixelView PinnedView(std::shared_ptr<const void>* pin) const;

  // The changed area (client coordinates) goes to the handler, outside the mutex.
  void SetRepaintHandler(std::function<void(const RECT&)> handler);
  void Invalidate(const RECT& clientArea);

  // One pixel as stored and as a COLORREF (client coordinates); CLR_INVALID outside.
  DWORD PixelAt(int x, int y) const;
  COLORREF ColorAt(int x, int y) const;

 private:
  void Allocate(int width, int height);

  mutable std::mutex mutex_;
  RECT client_;
  PixelMasks masks_;
  std::shared_ptr<std::vector<BYTE>> storage_;
  PixelView view_;
  std::function<void(const RECT&)> repaint_;
};

// The window's image, made at the given place in the desktop's pixel format.
std::shared_ptr<WindowImage> CreateWindowImage(HWND window, const RECT& clientOnScreen);
// The window's image, or null.
std::shared_ptr<WindowImage> FindWindowImage(HWND window);
void DestroyWindowImage(HWND window);
