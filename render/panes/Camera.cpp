/*
 * Keeps a pane's picture in off-screen surfaces and copies the requested parts of it to the
 * primary surface. CreateSurfaces makes one surface, or two that meet at the splitter, and
 * DrawCamera fills them with the frame and the renderer's output. Render then takes screen
 * rectangles, turns them into pane coordinates and blits from whichever surface holds those
 * columns. Changing the size or the splitter rebuilds the surfaces, while a plain move keeps them.
 * The pane rectangle is in client coordinates of the display's window.
 */
#include "render/panes/Camera.h"

#include <algorithm>

#include "render/panes/CameraManager.h"
#include "render/renderer/GenRender.h"
#include "render/renderer/Render3D.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Windows.h"

namespace {

// Maps the two corners separately through the given Windows call. Without a window, or when either
// call fails, the rectangle comes back unmapped.
CRect MapRect(CDisplay& display, const CRect& rect, BOOL (*map)(HWND, LPPOINT)) {
  POINT topLeft{rect.left, rect.top};
  POINT bottomRight{rect.right, rect.bottom};
  HWND window = display.GetWindow();
  if (!window || !map(window, &topLeft) || !map(window, &bottomRight)) return rect;
  return CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

// The frame of a pane of the given width, drawn into a surface (an empty one is left alone)
// so that pane column x lands at x - xOffset.
void PaintFrame(CDirectDrawSurface& surface, int xOffset, int width, int height, bool fullWindow, bool focus,
                bool captionOnly, int splitter) {
  if (surface.IsEmpty()) return;
  HDC dc = surface.GetDC();
  if (!dc) return;
  HGDIOBJ oldPen = nullptr;
  HGDIOBJ oldBrush = nullptr;
  HBRUSH blue = nullptr;
  if (fullWindow) {
    oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    if (!captionOnly) Rectangle(dc, -xOffset, 0, width - xOffset, height);
    // A splitter of -1 means none, because 0 is a valid column.
    if (splitter >= 0) {
      SelectObject(dc, GetStockObject(WHITE_PEN));
      MoveToEx(dc, splitter - xOffset, 0, nullptr);
      LineTo(dc, splitter - xOffset, height);
    }
  } else {
    oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    if (focus) {
      blue = CreateSolidBrush(CAMERA_FOCUS_CAPTION);
      oldBrush = SelectObject(dc, reinterpret_cast<HGDIOBJ>(blue));
    } else {
      oldBrush = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    }
    Rectangle(dc, -xOffset, 0, width - xOffset, CAMERA_CAPTION_HEIGHT);
    if (!captionOnly) {
      SelectObject(dc, GetStockObject(BLACK_BRUSH));
      // The body starts one row above the caption's end, so the two outlines share that row
      // instead of making a double line.
      Rectangle(dc, -xOffset, CAMERA_CAPTION_HEIGHT - 1, width - xOffset, height);
      if (splitter >= 0) {
        MoveToEx(dc, splitter - xOffset, CAMERA_CAPTION_HEIGHT - 1, nullptr);
        LineTo(dc, splitter - xOffset, height);
      }
    }
  }
  // The old objects go back first: a brush must not be deleted while it is selected into a
  // context.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  if (blue) DeleteObject(reinterpret_cast<HGDIOBJ>(blue));
  surface.ReleaseDC(dc);
}

}  // namespace

CRect CameraClientToScreen(CDisplay& display, const CRect& rect) { return MapRect(display, rect, &ClientToScreen); }
CRect CameraScreenToClient(CDisplay& display, const CRect& rect) { return MapRect(display, rect, &ScreenToClient); }

// The manager may be null, in which case the capture calls answer null. The display is used
// without a check and must outlive the camera.
CCamera::CCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager)
    : m_pManager(manager), m_pDisplay(&display), m_nType(type), m_dwStyles(styles) {}

CCamera::CCamera(const CCamera& other)
    : m_bResizeRenderer(other.m_bResizeRenderer),
      m_pRenderer(other.m_pRenderer),
      m_pManager(other.m_pManager),
      m_vPosition(other.m_vPosition),
      m_vDirection(other.m_vDirection),
      m_pDisplay(other.m_pDisplay),
      m_nType(other.m_nType),
      m_Rect(other.m_Rect),
      m_nSplitterPos(other.m_nSplitterPos),
      m_dwStyles(other.m_dwStyles),
      m_bFocus(other.m_bFocus),
      m_Surface(other.m_Surface),
      m_SplitSurface(other.m_SplitSurface) {}

CCamera::~CCamera() {
  m_Surface.Release();
  m_SplitSurface.Release();
}

namespace {

// Both halves of a split pane need at least one column; a pane too narrow for two keeps the
// value until it has a size.
short ClampSplitter(short pos, int width) {
  // With a width of 100, 0 becomes 1 and 150 becomes 99, so the halves are 1 and 99 columns wide
  // or the reverse.
  if (width < 2) return pos;
  return static_cast<short>(std::clamp<int>(pos, 1, width - 1));
}

}  // namespace

void CCamera::SplitterPos(short pos) {
  if (!IsSplit()) return;
  pos = ClampSplitter(pos, m_Rect.Width());
  // Compared after clamping, so dragging on past the edge does not rebuild the surfaces each time.
  if (pos == m_nSplitterPos) return;
  m_nSplitterPos = pos;
  CreateSurfaces(static_cast<short>(m_Rect.Width()), static_cast<short>(m_Rect.Height()), true);
}

// A null rect stands for this pane here, whereas RedrawWindow hands null on to the display.
void CCamera::Invalidate(CRect* rect) { m_pDisplay->Invalidate(rect ? rect : &m_Rect); }

void CCamera::RedrawWindow(CRect* rect) { m_pDisplay->RedrawWindow(rect); }

CCamera* CCamera::GetCapture() { return m_pManager ? m_pManager->GetCapture() : nullptr; }
CCamera* CCamera::SetCapture() { return m_pManager ? m_pManager->SetCapture(this) : nullptr; }
CCamera* CCamera::ReleaseCapture() { return m_pManager ? m_pManager->ReleaseCapture() : nullptr; }

bool CCamera::MoveWindow(const CRect& rect, bool draw) {
  bool resized = rect.Width() != m_Rect.Width() || rect.Height() != m_Rect.Height();
  CRect both;
  // Covers the old and the new place, so that the area the pane leaves is repainted too. This has
  // to happen before m_Rect is overwritten.
  both.UnionRect(&m_Rect, &rect);
  m_pDisplay->Invalidate(&both);
  m_Rect = rect;
  if (resized) CreateSurfaces(static_cast<short>(rect.Width()), static_cast<short>(rect.Height()), draw);
  return true;
}

// Replaces the surfaces, so their former contents are lost and the caller must pass draw or draw
// later. When a surface cannot be made it answers false before the renderer is resized or anything
// is drawn.
bool CCamera::CreateSurfaces(short width, short height, bool draw) {
  m_Surface.Release();
  m_SplitSurface.Release();
  if (!IsSplit()) {
    if (m_pDisplay->CreateSurface(&m_Surface, width, height) != DD_OK) return false;
    m_Surface.FillSurface(CAMERA_BACKGROUND);
  } else {
    // A new split pane starts at 0, and a shrinking pane can leave the splitter outside.
    m_nSplitterPos = ClampSplitter(m_nSplitterPos, width);
    long first = m_pDisplay->CreateSurface(&m_Surface, m_nSplitterPos, height);
    long second = m_pDisplay->CreateSurface(&m_SplitSurface, static_cast<short>(width - m_nSplitterPos), height);
    if (first != DD_OK || second != DD_OK) return false;
    m_Surface.FillSurface(CAMERA_BACKGROUND);
    m_SplitSurface.FillSurface(CAMERA_BACKGROUND);
  }
  // The renderer gets the size of the whole pane even when it is split. It is created on first use
  // and only resized after that.
  if (m_pRenderer && m_bResizeRenderer) {
    Render3DLock lock(m_pRenderer);
    if (!m_pRenderer->IsInitialized())
      m_pRenderer->CreateFromDD(m_pDisplay, width, height);
    else
      m_pRenderer->SizeChanged(m_pDisplay, width, height);
  }
  if (draw) DrawCamera();
  return true;
}

void CCamera::DrawCamera() {
  int width = m_Rect.Width();
  int height = m_Rect.Height();
  auto paint = [&](CDirectDrawSurface& surface, int xOffset, int splitter) {
    PaintFrame(surface, xOffset, width, height, IsFullWindow(), m_bFocus, false, splitter);
  };
  // Offset 0 and splitter -1 draw the frame of the whole pane without a dividing line.
  if (!IsSplit()) paint(m_Surface, 0, -1);
  if (m_pRenderer) {
    Render3DLock lock(m_pRenderer);
    m_pRenderer->Render(m_vDirection, m_vPosition, 0.0f);
    RECT whole{0, 0, width, height};
    if (!m_Surface.IsEmpty()) m_pRenderer->Blt(whole, whole, &m_Surface);
  }
  if (IsSplit()) {
    // Both halves are drawn as one picture cut at the splitter.
    m_Surface.FillSurface(0);
    m_SplitSurface.FillSurface(0);
    // For a pane 100 wide split at 40, the first surface holds columns 0 to 39 and the second 40
    // to 99. The dividing line at column 40 falls outside the first and lands on column 0 of the
    // second.
    paint(m_Surface, 0, m_nSplitterPos);
    paint(m_SplitSurface, m_nSplitterPos, m_nSplitterPos);
  }
}

// The destination is in screen coordinates and the source in those of its surface. DDBLT_WAIT
// makes the blit wait while the blitter is busy instead of failing at once.
void CCamera::BlitToPrimary(const CRect& screen, CDirectDrawSurface& source, const CRect& sourceRect) {
  if (source.IsEmpty() || screen.IsRectEmpty()) return;
  CDirectDrawLock lock(m_pDisplay);
  CPrimaryDirectDrawSurface* primary = m_pDisplay->PrimarySurface();
  if (!primary || primary->IsEmpty()) return;
  primary->Blt(&screen, &source, &sourceRect, DDBLT_WAIT, nullptr);
}

// The rectangles are in screen coordinates, and null entries are skipped. OnDraw runs once after
// all parts are copied, and not at all for an empty list.
void CCamera::Render(const CCameraRectArray& rects, CPoint*) {
  if (rects.GetSize() == 0) return;
  for (int i = 0; i < rects.GetSize(); ++i) {
    const CRect* part = rects[i];
    if (!part) continue;
    CRect screen = *part;
    CRect local = CameraScreenToClient(*m_pDisplay, screen);
    local.OffsetRect(-m_Rect.left, -m_Rect.top);
    if (!IsSplit()) {
      BlitToPrimary(screen, m_Surface, local);
      continue;
    }
    // A part that crosses the splitter is copied in two pieces. With the splitter at 40, local
    // columns 30 to 70 shown at screen 500 to 540 give 30 to 40 from the first surface at 500 to
    // 510, and 40 to 70 from the second at 510 to 540.
    int splitter = m_nSplitterPos;
    if (local.left < splitter) {
      CRect left = local;
      left.right = std::min<LONG>(left.right, splitter);
      CRect dest = screen;
      dest.right = dest.left + left.Width();
      BlitToPrimary(dest, m_Surface, left);
    }
    if (local.right > splitter) {
      CRect right = local;
      right.left = std::max<LONG>(right.left, splitter);
      CRect dest = screen;
      dest.left = dest.right - right.Width();
      // The second surface begins at the splitter, so 40 to 70 becomes 0 to 30 there. The width is
      // taken before this and does not change.
      right.OffsetRect(-splitter, 0);
      BlitToPrimary(dest, m_SplitSurface, right);
    }
  }
  OnDraw();
}

void CCamera::Focus(bool focus) {
  // A full-window pane has no caption to show the focus, so the flag is not even stored.
  if (IsFullWindow()) return;
  bool changed = focus != m_bFocus;
  m_bFocus = focus;
  if (changed) {
    // The caption band shows the focus; the rest of the image stays as drawn.
    const int width = m_Rect.Width(), height = m_Rect.Height();
    PaintFrame(m_Surface, 0, width, height, false, m_bFocus, true, -1);
    if (IsSplit()) PaintFrame(m_SplitSurface, m_nSplitterPos, width, height, false, m_bFocus, true, -1);
  }
  // Gaining the focus copies the pane to the screen even if it already had it. Losing it changes
  // just the surfaces, which reach the screen with the next Render.
  if (focus) {
    CCameraRectArray whole;
    CRect screen = CameraClientToScreen(*m_pDisplay, m_Rect);
    whole.Add(&screen);
    Render(whole, nullptr);
  }
}
