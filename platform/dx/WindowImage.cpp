/*
 * Keeps one pixel image for each window in a map guarded by its own mutex, while each image guards
 * its size, pixels and repaint handler with another. Windows are looked up by handle, and callers
 * share ownership, so an image outlives its removal from the map while someone still uses it. A
 * device context pins the pixels it draws into and, on release, reports the whole client area as
 * changed.
 */
#include "platform/dx/WindowImage.h"

#include <algorithm>
#include <map>

#include "platform/win32/Gdi.h"
#include "platform/win32/GdiObjects.h"

// masks_ has to be set before Allocate, which reads its bits per pixel.
WindowImage::WindowImage(const RECT& clientOnScreen, const PixelMasks& masks) : client_(clientOnScreen), masks_(masks) {
  Allocate(clientOnScreen.right - clientOnScreen.left, clientOnScreen.bottom - clientOnScreen.top);
}

void WindowImage::Allocate(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3, so 12 bytes.
  LONG pitch = static_cast<LONG>(((static_cast<long long>(width) * masks_.bitsPerPixel + 31) / 32) * 4);
  // A fresh vector, not a resize, so that pinned views keep their old memory.
  storage_ = std::make_shared<std::vector<BYTE>>(static_cast<size_t>(pitch) * height, 0);
  view_ = PixelView{storage_->data(), width, height, pitch, masks_};
}

void WindowImage::SetClientRect(const RECT& clientOnScreen) {
  std::lock_guard<std::mutex> lock(mutex_);
  int w = clientOnScreen.right - clientOnScreen.left;
  int h = clientOnScreen.bottom - clientOnScreen.top;
  // A plain move keeps the pixels.
  if (w != view_.width || h != view_.height) Allocate(w, h);
  client_ = clientOnScreen;
}

PixelView WindowImage::PinnedView(std::shared_ptr<const void>* pin) const {
  std::lock_guard<std::mutex> lock(mutex_);
  *pin = storage_;
  return view_;
}

RECT WindowImage::ClientRectOnScreen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return client_;
}

int WindowImage::Width() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return view_.width;
}

int WindowImage::Height() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return view_.height;
}

void WindowImage::SetRepaintHandler(std::function<void(const RECT&)> handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  repaint_ = std::move(handler);
}

void WindowImage::Invalidate(const RECT& clientArea) {
  std::function<void(const RECT&)> handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The handler is copied out because it may call back into this image, and the mutex is not
    // recursive.
    handler = repaint_;
  }
  if (handler && clientArea.right > clientArea.left && clientArea.bottom > clientArea.top) handler(clientArea);
}

DWORD WindowImage::PixelAt(int x, int y) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (x < 0 || y < 0 || x >= view_.width || y >= view_.height) return CLR_INVALID;
  return ReadPixelBytes(view_.At(x, y), static_cast<int>(masks_.bitsPerPixel / 8));
}

COLORREF WindowImage::ColorAt(int x, int y) const {
  DWORD p = PixelAt(x, y);
  // A white 32-bit pixel can equal CLR_INVALID, so the bounds are checked again before the value
  // is taken as outside.
  if (p == CLR_INVALID && (x < 0 || y < 0 || x >= Width() || y >= Height())) return CLR_INVALID;
  return PixelConverter(masks_).ToColorRef(p);
}

namespace {

std::mutex& ImagesMutex() {
  static std::mutex m;
  return m;
}
std::map<HWND, std::shared_ptr<WindowImage>>& Images() {
  static std::map<HWND, std::shared_ptr<WindowImage>> images;
  return images;
}

// GetDC of a window draws into its image in client coordinates; releasing the context
// repaints the window.
HDC WindowDeviceContext(HWND window) {
  std::shared_ptr<WindowImage> image = FindWindowImage(window);
  if (!image) return nullptr;
  std::shared_ptr<const void> pixels;
  PixelView view = image->PinnedView(&pixels);
  // The closure holds both the image and the pinned pixels until the context is released.
  return CreatePixelDeviceContext(view, POINT{0, 0}, [image, pixels]() {
    image->Invalidate(RECT{0, 0, image->Width(), image->Height()});
  });
}

// Runs during static initialisation.
const bool g_windowContextsRegistered = [] {
  SetWindowDeviceContextProvider(WindowDeviceContext);
  return true;
}();

}  // namespace

std::shared_ptr<WindowImage> CreateWindowImage(HWND window, const RECT& clientOnScreen) {
  auto image = std::make_shared<WindowImage>(clientOnScreen, DesktopPixelMasks());
  std::lock_guard<std::mutex> lock(ImagesMutex());
  Images()[window] = image;
  return image;
}

std::shared_ptr<WindowImage> FindWindowImage(HWND window) {
  std::lock_guard<std::mutex> lock(ImagesMutex());
  auto it = Images().find(window);
  return it == Images().end() ? nullptr : it->second;
}

void DestroyWindowImage(HWND window) {
  std::lock_guard<std::mutex> lock(ImagesMutex());
  // Drops only the map's reference.
  Images().erase(window);
}
