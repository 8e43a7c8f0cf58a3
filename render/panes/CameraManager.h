// The panes of the main view's window in z-order (index 0 at the back, the last one in
// front and focused): creation by type id, rendering of the visible parts, move and size
// drags with the mouse, the mouse capture of one pane, and mouse and key dispatch.
#pragma once

#include "render/panes/Camera.h"

// How a point reads against a pane.
enum tagMOUSEEVENT {
  EVENT_NONE = 0,
  EVENT_CAPTION = 1,
  EVENT_LEFT = 2,
  EVENT_RIGHT = 4,
  EVENT_TOP = 8,
  EVENT_BOTTOM = 16,
  EVENT_TOPLEFT = 32,
  EVENT_TOPRIGHT = 64,
  EVENT_BOTTOMLEFT = 128,
  EVENT_BOTTOMRIGHT = 256,
  EVENT_SPLITTER = 512,
};

// Smallest pane a size drag leaves.
constexpr int CAMERA_MIN_WIDTH = 80;
constexpr int CAMERA_MIN_HEIGHT = 60;
// How close to an edge or the splitter a point must be to grab it.
constexpr int CAMERA_GRAB_DISTANCE = 3;

class CCameraManager {
 public:
  explicit CCameraManager(CDisplay& display);
  CCameraManager(const CCameraManager&) = delete;
  CCameraManager& operator=(const CCameraManager&) = delete;
  ~CCameraManager();

  virtual void OnKeyUp(UINT ch, UINT repeat, UINT flags);
  virtual void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  virtual void OnChar(UINT ch, UINT repeat, UINT flags);
  // The derived manager makes its first pane here.
  virtual void CreateFirstCamera() = 0;
  virtual bool OnLButtonDown(UINT flags, const CPoint& point);
  virtual void OnMouseMove(UINT flags, const CPoint& point);
  virtual void OnLButtonUp(UINT flags, const CPoint& point);
  virtual void OnRButtonUp(UINT flags, const CPoint& point);
  virtual bool OnRButtonDown(UINT flags, const CPoint& point);
  virtual bool OnLButtonDblClk(UINT flags, const CPoint& point);
  virtual bool OnRButtonDblClk(UINT flags, const CPoint& point);
  virtual bool OnMouseWheel(UINT flags, short delta, const CPoint& point);
  virtual BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  virtual void OnInitialUpdate() {}
  virtual CPoint GetMouseEventPoint() { return m_ptLast; }

  CCamera* Create(unsigned short type, const CRect& rect, DWORD styles);

  short Count() const { return static_cast<short>(m_Cameras.GetSize()); }
  CCamera* Get(short index) const;
  CCamera* Get(unsigned short type) const;
  int GetIdx(unsigned short type) const;
  CCamera* CameraAtPoint(const CPoint& point) const;
  unsigned short CameraTypeAtPoint(const CPoint& point) const;

  bool Delete(unsigned short type);
  void RemoveAll();

  void RenderCameras(CRect& dirty, CPoint* point);
  void GetCamerasIntersections(const CCamera& camera, CCameraRectArray& out);
  void InvalidateCameras();

  void ChangeFocus(const CPoint& point);
  void MoveCameraPtrToStart(CCamera* camera);
  void MoveCameraPtrToEnd(CCamera* camera);

  CCamera* GetCapture() const { return m_pCapture; }
  CCamera* SetCapture(CCamera* camera);
  CCamera* ReleaseCapture();

  tagMOUSEEVENT Event(const CPoint& point, const CCamera& camera);
  void CameraMoveOrSize(const CPoint& point);
  bool CheckForCursorChange(const CPoint& point);

  CDisplay* GetDisplay() const { return m_pDisplay; }
  // The drag under way: its code, pane and rectangle (client coordinates).
  tagMOUSEEVENT DragCode() const { return m_eDrag; }
  CCamera* DraggedCamera() const { return m_pDragged; }
  const CRect& DragRect() const { return m_rcDrag; }
  HCURSOR CurrentCursor() const { return m_hCursor; }

 protected:
  virtual CCamera* AllocateCamera(unsigned short type, DWORD styles);

  int IndexOf(const CCamera* camera) const;
  // The capture holder, or else the front-most pane under the point.
  CCamera* Target(const CPoint& point) const;
  // Forgets a pane that leaves the list as capture holder or dragged pane.
  void Forget(CCamera* camera);
  void DrawFocusFrame(const CRect& client, bool twice);
  static LPCSTR CursorFor(tagMOUSEEVENT code);

  CDisplay* m_pDisplay;
  CPtrArray m_Cameras;
  CCamera* m_pCapture = nullptr;
  CPoint m_ptLast{0, 0};
  CRect m_rcDrag{0, 0, 0, 0};
  HCURSOR m_hCursor;
  tagMOUSEEVENT m_eDrag = EVENT_NONE;
  CCamera* m_pDragged = nullptr;
  // Whether the drag's feedback is on the primary surface, where XOR drawing would otherwise
  // "erase" a frame that was never drawn.
  bool m_bFeedbackShown = false;
};
