// Shared set-up of the pane tests: a desktop mode, a window whose client area sits at the
// screen's origin (so client and screen coordinates agree), and a display on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/dx/Display.h"
#include "platform/dx/WindowImage.h"
#include "platform/mfc/CWinApp.h"
#include "render/panes/CameraManager.h"
#include "platform/win32/Cursors.h"
#include "platform/win32/Gdi.h"

inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace panetest {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

class PaneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxWinInit(0, nullptr);  // cursors need the windowing system
    SetDesktopDisplayMode(DesktopDisplayMode{32, 1024, 768});
    window_ = reinterpret_cast<HWND>(&windowTag_);
    image_ = CreateWindowImage(window_, RECT{0, 0, kWidth, kHeight});
    display_ = std::make_unique<CDisplay>();
    ASSERT_TRUE(display_->Create(window_, kWidth, kHeight, -1));
  }
  void TearDown() override {
    display_.reset();
    image_.reset();
    DestroyWindowImage(window_);
    SetDesktopDisplayMode(DesktopDisplayMode{});
  }

  // One pixel of a surface, through its device context.
  static COLORREF SurfacePixel(CDirectDrawSurface& surface, int x, int y) {
    HDC dc = surface.GetDC();
    if (!dc) return CLR_INVALID;
    COLORREF color = GetPixel(dc, x, y);
    surface.ReleaseDC(dc);
    return color;
  }
  static CSize SurfaceSize(CDirectDrawSurface& surface) {
    CSize size(0, 0);
    if (!surface.IsEmpty()) surface.GetSize(size);
    return size;
  }
  COLORREF ScreenPixel(int x, int y) const { return image_->ColorAt(x, y); }

  int windowTag_ = 0;
  HWND window_ = nullptr;
  std::shared_ptr<WindowImage> image_;
  std::unique_ptr<CDisplay> display_;
};

// A pane that writes what reaches it into a shared log, and can be told to claim a mouse
// message in pre-processing.
class RecordingCamera : public CCamera {
 public:
  RecordingCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager,
                  std::vector<std::string>* log)
      : CCamera(display, type, styles, manager), log_(log) {}

  bool PreProcessMouseMessage(tagMOUSEMESSAGE kind, UINT, const CPoint&) override {
    Note("pre", kind);
    return claim_ == static_cast<int>(kind);
  }
  void MouseMessage(tagMOUSEMESSAGE kind, UINT, const CPoint&, short delta) override {
    Note("mouse", kind, delta);
  }
  void OnKeyDown(UINT ch, UINT, UINT) override { Note("keydown", static_cast<int>(ch)); }
  void OnKeyUp(UINT ch, UINT, UINT) override { Note("keyup", static_cast<int>(ch)); }
  void OnChar(UINT ch, UINT, UINT) override { Note("char", static_cast<int>(ch)); }
  void OnCreate() override { Note("create", 0); }
  void OnDestroy() override { Note("destroy", 0); }

  int claim_ = -1;

 private:
  void Note(const char* what, int value, int extra = 0) {
    std::string entry = std::to_string(Type()) + ":" + what + ":" + std::to_string(value);
    if (extra) entry += ":" + std::to_string(extra);
    log_->push_back(entry);
  }
  std::vector<std::string>* log_;
};

class TestManager : public CCameraManager {
 public:
  explicit TestManager(CDisplay& display) : CCameraManager(display) {}
  void CreateFirstCamera() override {}
  std::vector<std::string> log;

 protected:
  CCamera* AllocateCamera(unsigned short type, DWORD styles) override {
    return new RecordingCamera(*GetDisplay(), type, styles, this, &log);
  }
};

}  // namespace panetest
