// The common base of the editor's panes: a pane with its own scene renderer that renders the
// course (terrain and placed objects, and whatever a derived pane adds) and keeps a copy of
// the picture and of its depth buffer, so that overlays can be drawn on the picture and
// taken off again, a redraw can reuse the picture, and screen points can be turned into
// ground points. It also paints the caption band with its title and button, and splits the
// mouse messages into one operation per button event. Shapes and sound sources are edited
// through it (their pane conversions and overlay refresh).
#pragma once

#include <memory>

#include "base/geometry/CFloatRect.h"
#include "base/geometry/TerrainVertex.h"
#include "base/utils/MatrixHelpers.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/GdiObjects.h"
#include "model/services/PaneCamera.h"
#include "render/panes/CameraManager.h"

class CEditorCameraManager;
class CViewDocument;
class GenRender;

// Resources of the caption button: the plan view's maximise button and the others' close
// button, each released and pressed.
enum : int {
  IDB_CAPTION_MAXIMIZE = 244,
  IDB_CAPTION_MAXIMIZE_PRESSED = 245,
  IDB_CAPTION_CLOSE = 175,
  IDB_CAPTION_CLOSE_PRESSED = 177,
  IDR_MODELING_CLAY = 239,
};

// Commands the caption buttons post to the main window.
enum : UINT { ID_CAPTION_MAXIMIZE_WORK = 54321 };

class CRenderCamera : public CCamera, public CPaneCamera {
 public:
  // The caption band's height and button, in pane pixels.
  static constexpr int kCaptionBand = 18;
  static constexpr int kButtonWidth = 16;
  static constexpr int kButtonHeight = 14;
  // How much farther than the course's highest and lowest points a top-down pane's near and
  // far planes lie, and how much closer a kept projection's near plane may come.
  static constexpr float kDepthMargin = 310.0f;

  CRenderCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager, CViewDocument* document,
                float viewRoll);
  ~CRenderCamera() override;

  // ---- slots of the pane ----
  void Focus(bool focus) override;
  bool OnDraw() override { return m_bImageRendered; }
  bool PreProcessMouseMessage(tagMOUSEMESSAGE message, UINT flags, const CPoint& point) override;
  void MouseMessage(tagMOUSEMESSAGE message, UINT flags, const CPoint& point, short delta) override;

  // ---- own slots ----
  virtual void UpdateImage(const CRect& ground, bool keepProjection);
  virtual bool DrawBeforeTerrain() { return false; }
  virtual bool DrawAfterTerrain() { return false; }
  // Drawing that becomes part of the kept picture of a full render (the plan view's grid).
  virtual void DrawOnImage(CDC*) {}
  virtual void RenderCourseImage();
  void RefreshOverlay() override {}
  virtual CDC* BeginOverlay() { return GetOverlayDC(); }
  virtual void EndOverlay(CDC*) { PresentOverlay(); }
  virtual void OnLButtonDown(UINT, CPoint) {}
  virtual void OnLButtonUp(UINT, CPoint) {}
  virtual void OnRButtonDown(UINT, CPoint) {}
  virtual void OnRButtonUp(UINT, CPoint) {}
  virtual void OnMouseMove(UINT, CPoint) {}
  virtual void OnLButtonDblClk(UINT, CPoint) {}

  // World (inches) to camera pixels and back, through the renderer's view, projection and,
  // for screen to world, its depth buffer; setUp first sets the software path up from this
  // pane's renderer.
  void WorldToScreen(float x, float y, float z, float& screenX, float& screenY, float& depth, bool setUp) override;
  virtual void WorldToScreen(float x, float y, float z, D3DVECTOR& out, bool setUp);
  virtual CPoint WorldToScreen(const D3DVECTOR& point, bool setUp);
  virtual CPoint WorldToScreen(float x, float y, float z, bool setUp);
  virtual void WorldToScreen(float x, float y, float z, int& screenX, int& screenY, bool setUp);
  virtual void WorldToScreen(float x, float y, float z, CPoint& out, bool setUp);
  virtual CRect WorldRectToScreen(const CRect& ground, bool setUp);
  virtual CPoint WorldToScreen(const VectorC& point, bool setUp);
  virtual CFloatRect ScreenRectToWorld(const CRect& camera, bool setUp);
  virtual TerrainVertex ScreenToWorld(const CPoint& point, bool setUp);
  virtual TerrainVertex ScreenToWorld(float x, float y, bool setUp);
  virtual void ScreenToWorld(const CPoint& point, D3DVECTOR& out, bool setUp);
  void ScreenToWorld(int x, int y, float& worldX, float& worldY, float& worldZ, bool setUp) override;
  // The document's root terrain.
  CTerrainSurface* GetTerrain() override;
  virtual void ScreenToWorld(const CPoint& point, float& worldX, float& worldY, float& worldZ, bool setUp);
  // The same conversion answering a vector (a return type alone cannot overload).
  virtual D3DVECTOR ScreenToWorldVector(const CPoint& point, bool setUp);
  virtual CString GetLabelText() { return CString(); }
  virtual bool UpdateCursor() { return false; }
  virtual CDC* GetOverlayDC();
  virtual void PresentOverlay();

  void PresentImage(bool redrawNow);
  void DrawCaption();
  void DisplayToCamera(CPoint& point) const { point.Offset(-m_Rect.left, -m_Rect.top); }
  void DisplayRectToCamera(CRect& rect) const { rect.OffsetRect(-m_Rect.left, -m_Rect.top); }
  void CameraToDisplay(CPoint& point) const { point.Offset(m_Rect.left, m_Rect.top); }
  void ClientToScreen(CPoint& point) const;

  // ---- state ----
  CViewDocument* GetDocument() const { return m_pDocument; }
  GenRender* GetGenRender() const { return m_pGenRender; }
  float GetViewRoll() const { return m_fViewRoll; }
  bool IsImageRendered() const { return m_bImageRendered; }
  void ClearImageRendered() { m_bImageRendered = false; }
  bool GetDrawObjects() const { return m_bDrawObjects; }
  void SetDrawObjects(bool draw) { m_bDrawObjects = draw; }
  bool GetKeepProjection() const { return m_bKeepProjection; }
  const CRect& GetUpdateRect() const { return m_rcUpdate; }
  CPoint GetScrollOffset() const { return CPoint(m_nScrollDx, m_nScrollDy); }
  void SetScrollOffset(int dx, int dy) {
    m_nScrollDx = dx;
    m_nScrollDy = dy;
  }
  CDirectDrawSurface& ImageCopy() { return m_ImageCopy; }
  // The depth buffer as the last full render left it (renderer pitch x height bytes).
  const void* DepthCopy() const { return m_pDepthCopy; }
  // How many full renders and quick redraws this pane has made.
  int FullRenderCount() const { return m_nFullRenders; }
  int QuickRedrawCount() const { return m_nQuickRedraws; }
  // The editor's manager, when this pane belongs to one.
  CEditorCameraManager* GetEditorManager() const;
  // The title the caption shows at the pane's width.
  CString CaptionTitle() const;
  // The caption button's hit rectangle in camera pixels.
  CRect CaptionButtonRect() const;
  // Whether the caption button is held down (one button for all panes, as only one can be).
  static bool IsCaptionButtonPressed() { return s_bButtonPressed; }

 protected:
  bool CreateSurfaces(short width, short height, bool redraw) override;
  void DrawCamera() override { RenderCourseImage(); }

  // The resource picture of the caption button in the given state.
  CDirectDrawSurface* ButtonPicture(bool pressed);
  void DrawButtonOnPrimary(bool pressed);
  // The terrain height at the ground point, 12000 where there is none.
  float GroundHeight(float x, float z) const;
  // The modelling-clay texture, loaded once; null when the resource is missing.
  static BYTE* ModelingClayTexture();

  CDC m_OverlayDC;
  HDC m_hOverlayDC = nullptr;
  CViewDocument* m_pDocument;
  float m_fViewRoll;
  bool m_bKeepProjection = false;
  bool m_bDrawObjects = true;
  int m_nScrollDx = 0;
  int m_nScrollDy = 0;
  CDirectDrawSurface m_ImageCopy;
  CRect m_rcUpdate{0, 0, 0, 0};
  CFont m_CaptionFont;
  void* m_pDepthCopy = nullptr;
  bool m_bImageRendered = false;
  GenRender* m_pGenRender = nullptr;
  CDirectDrawSurface m_ButtonPictures[2];
  int m_nFullRenders = 0;
  int m_nQuickRedraws = 0;

  static bool s_bButtonPressed;
};
