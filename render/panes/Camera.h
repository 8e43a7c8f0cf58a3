// One pane of the main view's window: a rectangle of the display window with its own
// off-screen images, a caption band and a camera. The pane manager keeps the panes in
// z-order and tells them when to render.
#pragma once

#include "platform/dx/D3DTypes.h"
#include "base/dx/Display.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/Geometry.h"

class CCameraManager;
class CWnd;
class Render3D;

enum tagMOUSEMESSAGE {
  MOUSE_MOVE = 0,
  MOUSE_LBUTTONDOWN = 1,
  MOUSE_LBUTTONUP = 2,
  MOUSE_RBUTTONDOWN = 3,
  MOUSE_RBUTTONUP = 4,
  MOUSE_LBUTTONDBLCLK = 5,
  MOUSE_RBUTTONDBLCLK = 6,
  MOUSE_WHEEL = 7,
};

// Type ids of the editor's views.
constexpr unsigned short CAMERA_PLAN = 1;
constexpr unsigned short CAMERA_PERSPECTIVE = 2;
constexpr unsigned short CAMERA_NAVIGATION = 4;
constexpr unsigned short CAMERA_WIZARD_PLAN = 8;

// Style bits; CAMERA_FULLWINDOW is a whole value, not a bit.
constexpr DWORD CAMERA_FIXED = 1;
constexpr DWORD CAMERA_CAPTION_NOMOVE = 2;
constexpr DWORD CAMERA_NOFOCUS = 4;
constexpr DWORD CAMERA_ATBACK = 8;
constexpr DWORD CAMERA_SPLIT = 32;
constexpr DWORD CAMERA_FULLWINDOW = 31;

// Height of the caption band; the frame below it starts one pixel higher.
constexpr int CAMERA_CAPTION_HEIGHT = 14;
constexpr COLORREF CAMERA_BACKGROUND = RGB(0, 64, 0);
constexpr COLORREF CAMERA_FOCUS_CAPTION = 0xFF0000;

using CCameraRectArray = CTypedPtrArray<CPtrArray, CRect*>;

class CCamera {
 public:
  CCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager);
  CCamera(const CCamera& other);
  CCamera& operator=(const CCamera&) = delete;
  virtual ~CCamera();

  virtual void Focus(bool focus);
  virtual void OnCreate() {}
  virtual void OnDestroy() {}
  virtual bool OnDraw() { return false; }
  virtual void OnInitialUpdate() {}
  virtual bool MoveWindow(const CRect& rect, bool draw);
  virtual void Update(CPoint, bool) {}
  virtual void Redraw() { DrawCamera(); }
  virtual bool PreProcessMouseMessage(tagMOUSEMESSAGE, UINT, const CPoint&) { return false; }
  virtual void MouseMessage(tagMOUSEMESSAGE, UINT, const CPoint&, short) {}
  virtual BOOL OnSetCursor(CWnd*, UINT, UINT) { return 0; }
  virtual void OnChar(UINT, UINT, UINT) {}
  virtual void OnKeyDown(UINT, UINT, UINT) {}
  virtual void OnKeyUp(UINT, UINT, UINT) {}
  // The visible parts of the pane, in screen coordinates.
  virtual void Render(const CCameraRectArray& rects, CPoint* point);

  unsigned short Type() const { return m_nType; }
  void SetType(unsigned short type) { m_nType = type; }
  const CRect& Rect() const { return m_Rect; }
  short SplitterPos() const { return m_nSplitterPos; }
  void SplitterPos(short pos);
  DWORD Styles() const { return m_dwStyles; }
  void Style(DWORD styles) { m_dwStyles = styles; }
  bool HasFocus() const { return m_bFocus; }
  CDisplay* GetDisplay() const { return m_pDisplay; }
  Render3D* GetRenderer() const { return m_pRenderer; }
  void SetRenderer(Render3D* renderer) {
    m_pRenderer = renderer;
    m_bResizeRenderer = false;
  }
  void SetCameraPosition(D3DVECTOR& position) { m_vPosition = position; }
  void SetCameraDirection(D3DVECTOR& direction) { m_vDirection = direction; }
  const D3DVECTOR& CameraPosition() const { return m_vPosition; }
  const D3DVECTOR& CameraDirection() const { return m_vDirection; }

  bool IsSplit() const { return (m_dwStyles & CAMERA_SPLIT) != 0; }
  bool IsFullWindow() const { return m_dwStyles == CAMERA_FULLWINDOW; }

  void Invalidate(CRect* rect);
  void RedrawWindow(CRect* rect);

  CCamera* GetCapture();
  CCamera* SetCapture();
  CCamera* ReleaseCapture();

  // The pane's images (the second one only in split mode).
  CDirectDrawSurface& Surface() { return m_Surface; }
  CDirectDrawSurface& SplitSurface() { return m_SplitSurface; }

 protected:
  virtual bool CreateSurfaces(short width, short height, bool draw);
  virtual void DrawCamera();

  // The caption band and the black frame below it, for a surface showing the pane's
  // columns from xOffset on.
  void DrawFrame(CDirectDrawSurface& surface, int xOffset, bool splitter);
  void BlitToPrimary(const CRect& screen, CDirectDrawSurface& source, const CRect& sourceRect);

  bool m_bResizeRenderer = true;
  Render3D* m_pRenderer = nullptr;
  CCameraManager* m_pManager;
  D3DVECTOR m_vPosition{0.0f};
  D3DVECTOR m_vDirection{0.0f};
  CDisplay* m_pDisplay;
  unsigned short m_nType;
  CRect m_Rect{0, 0, 0, 0};
  short m_nSplitterPos = 0;
  DWORD m_dwStyles;
  bool m_bFocus = false;
  CDirectDrawSurface m_Surface;
  CDirectDrawSurface m_SplitSurface;
};

// Client coordinates of the display window to screen coordinates and back; unchanged when
// the window has no place on a screen.
CRect CameraClientToScreen(CDisplay& display, const CRect& rect);
CRect CameraScreenToClient(CDisplay& display, const CRect& rect);
