/*
 * Carries a pane's picture from the renderer to the window. UpdateImage sets the area and mode,
 * RenderCourseImage draws, and PresentImage copies the result to m_Surface. A full render saves
 * picture and depth before the placed objects are drawn; a quick redraw starts from that saved
 * picture and draws just the objects anew. Overlays go through GetOverlayDC, which lays the
 * renderer's picture over m_Surface again, and must be closed with PresentOverlay. The coordinate
 * conversions depend on the view and depth that the last render left in the renderer.
 */
#include "editor/cameras/RenderCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/dx/Display.h"
#include "base/utils/CRectInverse.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/ViewDocument.h"
#include "language/Language.h"
#include "editor/view/ViewCommandIds.h"
#include "model/objects/CObjectManager.h"
#include "model/services/TerrainDrawState.h"
#include "model/shapes/CPoly.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/ViewPolygons.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win32/Resources.h"
#include "render/renderer/GenRender.h"

namespace {

constexpr float kPi = 3.14159265f;
// The height range without placed objects.
constexpr float kNoObjectTop = -999999.9f;
// Top and bottom start inverted: as long as no object has set them, std::max and std::min against
// the terrain's heights pick the terrain's.
constexpr float kNoObjectBottom = 999999.9f;
// World inches, so the far plane lies about 5 km away.
constexpr float kPerspectiveNear = 10.0f;
constexpr float kPerspectiveFar = 200000.0f;
// The renderer's own field of view, which the render tool draws with too.
constexpr float kPerspectiveFov = 0.785398f;
// Caption titles: full and short, by pane.
enum : UINT {
  IDS_WORK_WINDOW = 110,
  IDS_NAVIGATION_WINDOW = 111,
  IDS_CAMERA_WINDOW = 112,
  IDS_WORK_SHORT = 113,
  IDS_NAVIGATION_SHORT = 114,
  IDS_CAMERA_SHORT = 115,
  IDS_WIZARD_WINDOW = 117,
};

// The program's own resources: the pictures' module, else the program.
HMODULE EditorModule() {
  // GetModuleHandle finds a module that is already loaded and adds no reference, so the handle
  // must not be freed.
  HMODULE module = GetModuleHandle("layvane_editor");
  return module ? module : GetModuleHandle(nullptr);
}

// Darkens every pixel's red, green and blue in the rectangle of a locked surface.
void DarkenPixels(CDirectDrawSurface& surface, RECT rect, float factor) {
  CDDSurfaceDesc desc;
  if (FAILED(surface.Lock(&rect, &desc, DDLOCK_WAIT, nullptr))) return;
  const DDPIXELFORMAT& f = desc.ddpfPixelFormat;
  // 16, 24 and 32 bits give 2, 3 and 4 bytes. An 8-bit surface gives 1 and is left as it is, since
  // its pixels are palette indexes and hold no channels.
  const int bytes = int(f.dwRGBBitCount / 8);
  BYTE* pixels = desc.lpSurface;
  if (pixels && (bytes == 2 || bytes == 3 || bytes == 4)) {
    const DWORD masks[3] = {f.dwRBitMask, f.dwGBitMask, f.dwBBitMask};
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    for (int y = 0; y < height; ++y) {
      // Rows are lPitch bytes apart, which can be more than width times bytes. The lock was taken
      // on the rectangle, so row 0 is the rectangle's top row.
      BYTE* row = pixels + size_t(y) * size_t(desc.lPitch);
      for (int x = 0; x < width; ++x) {
        BYTE* p = row + size_t(x) * size_t(bytes);
        DWORD v = 0;
        // Copying by bytes reads a 3-byte pixel without touching its neighbour and needs no
        // alignment.
        std::memcpy(&v, p, size_t(bytes));
        DWORD out = v;
        for (DWORD mask : masks) {
          // An empty mask has no lowest bit, and the search below would never end.
          if (!mask) continue;
          int shift = 0;
          while (!((mask >> shift) & 1)) ++shift;
          // With a green mask of 0x07E0 the shift is 5 and the channel runs from 0 to 63; at
          // factor 0.6 a full 63 becomes 37. Bits outside the three masks are carried over
          // unchanged.
          const DWORD channel = (v & mask) >> shift;
          const auto darker = static_cast<DWORD>(float(channel) * factor);
          out = (out & ~mask) | ((darker << shift) & mask);
        }
        std::memcpy(p, &out, size_t(bytes));
      }
    }
  }
  surface.Unlock(&rect);
}

// The rectangles that copy a picture shifted by the hand-scroll offset: what stays in view
// moves by dx, dy and the uncovered strip is left as it is.
void ShiftedCopy(int width, int height, int dx, int dy, RECT& dest, RECT& src) {
  // For width 400 and dx 30, source columns 0 to 370 land on 30 to 400; for dx -30, columns 30 to
  // 400 land on 0 to 370. An offset of 0 takes the second branch and changes nothing. The offsets
  // must stay smaller than the pane, or the rectangles turn empty or inverted.
  dest = RECT{0, 0, width, height};
  src = dest;
  if (dx > 0) {
    dest.left += dx;
    src.right = width - dx;
  } else {
    dest.right += dx;
    src.left = -dx;
  }
  if (dy > 0) {
    dest.top += dy;
    src.bottom = height - dy;
  } else {
    dest.bottom += dy;
    src.top = -dy;
  }
}

}  // namespace

bool CRenderCamera::s_bButtonPressed = false;

CRenderCamera::CRenderCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager,
                             CViewDocument* document, float viewRoll)
    : CCamera(display, type, styles, manager), m_pDocument(document), m_fViewRoll(viewRoll) {
  // The non-throwing new lets a failed allocation surface as MFC's memory exception, like other
  // failures in an MFC program. The base is handed the pointer to draw with, but this class
  // deletes it.
  m_pGenRender = new (std::nothrow) GenRender;
  if (!m_pGenRender) AfxThrowMemoryException();
  SetRenderer(m_pGenRender);
  // The base resizes the renderer with the pane's surfaces only while it owns none.
  m_bResizeRenderer = true;
  m_CaptionFont.CreateFont(14, 0, 0, 0, 500, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, 0, 0,
                           DEFAULT_PITCH | FF_SWISS, "Arial");
}

CRenderCamera::~CRenderCamera() {
  // An overlay may still be open. The handle belongs to the surface, so it is detached from the
  // CDC, which would otherwise delete it, and given back while the surface still exists.
  if (m_hOverlayDC) {
    m_OverlayDC.Detach();
    m_Surface.ReleaseDC(m_hOverlayDC);
    m_hOverlayDC = nullptr;
  }
  // The renderer goes first: the pane's surfaces are released by the base afterwards.
  SetRenderer(nullptr);
  delete m_pGenRender;
  m_pGenRender = nullptr;
  std::free(m_pDepthCopy);
  m_pDepthCopy = nullptr;
  m_CaptionFont.DeleteObject();
  m_ImageCopy.Release();
  for (CDirectDrawSurface& picture : m_ButtonPictures) picture.Release();
}

// Null when the pane has no manager or one of another class, so callers have to test the result.
CEditorCameraManager* CRenderCamera::GetEditorManager() const {
  return dynamic_cast<CEditorCameraManager*>(m_pManager);
}

// ---- surfaces and drawing ----

bool CRenderCamera::CreateSurfaces(short width, short height, bool redraw) {
  m_ImageCopy.Release();
  // A depth copy of the old size would overrun the renderer's new buffer when given back.
  std::free(m_pDepthCopy);
  m_pDepthCopy = nullptr;
  // Cleared before anything can fail, so OnDraw does not report a picture that is already gone.
  m_bImageRendered = false;
  CDirectDrawLock lock(m_pDisplay);
  // The copy is made ahead of the base's surfaces, because a render started from the base call
  // needs it in place.
  if (m_pDisplay->CreateSurface(&m_ImageCopy, width, height) != DD_OK) return false;
  m_ImageCopy.FillSurface(CAMERA_BACKGROUND);
  return CCamera::CreateSurfaces(width, height, redraw);
}

// The ground rectangle is in world x and z, and an empty one asks for the whole picture. It is
// normalized because a rectangle with swapped corners would also count as empty. keepProjection is
// a request that RenderCourseImage may turn down.
void CRenderCamera::UpdateImage(const CRect& ground, bool keepProjection) {
  m_rcUpdate = ground;
  m_rcUpdate.NormalizeRect();
  m_bKeepProjection = keepProjection;
  DrawCamera();
}

float CRenderCamera::GroundHeight(float x, float z) const {
  return GroundHeightAt(const_cast<CRenderCamera*>(this), x, z);
}

CTerrainSurface* CRenderCamera::GetTerrain() { return m_pDocument ? m_pDocument->GetRootTerrain() : nullptr; }

BYTE* CRenderCamera::ModelingClayTexture() {
  // The loader runs on the first call and its result is kept, even a null one, so a missing
  // resource is not looked for again. The bytes belong to the module and are not freed.
  static BYTE* texture = [] {
    HMODULE module = EditorModule();
    HRSRC found = FindResource(module, MAKEINTRESOURCE(IDR_MODELING_CLAY), "Binary");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    return static_cast<BYTE*>(loaded ? LockResource(loaded) : nullptr);
  }();
  return texture;
}

// Works in three stages: choose the projection and the ground polygon to draw, bring the terrain
// picture into the renderer (drawn anew or taken from the copy), then add the placed objects and
// present.
void CRenderCamera::RenderCourseImage() {
  GenRender* r = m_pGenRender;
  if (!r || !r->IsInitialized() || m_Surface.IsEmpty()) return;
  Render3DLock lock(r);
  CPoly view(TRUE, FALSE, TRUE, FALSE, TRUE);
  if (Type() == CAMERA_PERSPECTIVE) {
    // The flag is global and shared by the panes, so each render sets it for its own kind of view.
    g_bTerrainTopView = false;
    // A perspective view is not updated in parts: emptying the rectangle makes a full render clear
    // and draw everything.
    m_rcUpdate.SetRectEmpty();
    // Deep enough for the sky dome and the panorama ring around the course, as the render
    // tool draws them.
    if (!m_bKeepProjection) r->SetProjection(kPerspectiveNear, kPerspectiveFar, kPerspectiveFov);
    // The renderer's whole field out to its far plane: a fixed wedge narrower than a wide
    // pane's field would leave terrains on the screen undrawn.
    PerspectiveWedge(*r, &view);
  } else {
    // The placed objects stand above the ground: the near plane must leave room for the tallest.
    float objectTop = kNoObjectTop, objectBottom = kNoObjectBottom;
    if (CObjectManager* objects = PeekObjectManager()) objects->GetHeightRange(&objectTop, &objectBottom);
    const float terrainTop = m_pDocument ? m_pDocument->GetHighestTerrainHeight() : 0.0f;
    const float terrainBottom = m_pDocument ? m_pDocument->GetLowestTerrainHeight() : 0.0f;
    const float top = std::max(objectTop, terrainTop), bottom = std::min(objectBottom, terrainBottom);
    // With the camera at 20000, the top at 13000 and the bottom at 12000, near is 6690 and far
    // 8310. The floor of 10 keeps the near plane in front of a camera that is close to the highest
    // point or below it.
    const float nearPlane = std::max(10.0f, m_vPosition.y - top - kDepthMargin);
    const float farPlane = m_vPosition.y - bottom + kDepthMargin;
    // The old projection may stay while its near plane still clears the tallest object. If the top
    // rises by 300, the needed plane drops from 6690 to 6390 and the picture is kept; a rise of
    // 400 exceeds the margin, the object could be cut off, and a full render follows.
    if (!(m_bKeepProjection && r->GetNearPlane() - nearPlane <= kDepthMargin)) {
      m_bKeepProjection = false;
      r->SetProjection(nearPlane, farPlane, kPi / 4);
    }
    g_bTerrainTopView = true;
    // Half of the 45 degree field, measured at the far plane where the view is widest. A far plane
    // of 8310 gives a half depth of about 3442, and in an 800 by 600 pane a half width of about
    // 4590.
    const float halfDepth = std::tan(kPi / 8) * farPlane;
    const float halfWidth = r->Height() > 0 ? halfDepth * float(r->Width()) / float(r->Height()) : halfDepth;
    PlanViewPolygon(m_vPosition.x - halfWidth, m_vPosition.z - halfDepth, m_vPosition.x + halfWidth,
                    m_vPosition.z + halfDepth, &view);
  }
  const RECT whole{0, 0, r->Width(), r->Height()};
  CDDSurfaceDesc desc;
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  if (m_bKeepProjection) {
    if (FAILED(m_ImageCopy.GetSurfaceDesc(&desc))) return;
    // A quick redraw puts the saved picture back. The matching depth is already in the renderer,
    // since PresentImage restored it last time.
    r->Blt(&m_ImageCopy, whole, r, whole);
    r->SetupWindow();
    ++m_nQuickRedraws;
  } else {
    r->SetViewer(m_vDirection, m_vPosition, m_fViewRoll);
    if (m_rcUpdate.IsRectEmpty()) {
      r->Clear(nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
      DrawBeforeTerrain();
    } else {
      // Converted after SetViewer, so that the rectangle is found with the view about to be drawn.
      // World and screen axes can run opposite ways, hence the normalizing.
      CRect screen = WorldRectToScreen(m_rcUpdate, true);
      screen.NormalizeRect();
      // A partial update clears depth but not colour: the terrain is painted over the old pixels,
      // and without the clear the old depth could reject it.
      r->Clear(&screen, D3DCLEAR_ZBUFFER);
    }
    r->SetClearState(false);
    BYTE* clay = m_pDocument && m_pDocument->GetModelingClay() ? ModelingClayTexture() : nullptr;
    // Set for this one Render call and reset right after, so that terrain drawn later does not
    // pick up the clay. A null pointer means no override.
    g_pTerrainOverrideTexture = clay;
    if (root) root->Render(m_vPosition, m_vDirection, r, m_fViewRoll, m_rcUpdate, view);
    g_pTerrainOverrideTexture = nullptr;
    m_bImageRendered = true;
    DrawAfterTerrain();
    if (FAILED(m_ImageCopy.GetSurfaceDesc(&desc))) return;
    // The picture goes to the copy, is drawn on there with GDI, and comes back, so that the
    // renderer and the copy both hold what DrawOnImage added.
    r->Blt(r, whole, &m_ImageCopy, whole);
    if (HDC hdc = m_ImageCopy.GetDC()) {
      CDC dc;
      dc.Attach(hdc);
      DrawOnImage(&dc);
      dc.Detach();
      m_ImageCopy.ReleaseDC(hdc);
      r->Blt(&m_ImageCopy, whole, r, whole);
    }
    // Depth is saved before the placed objects are drawn, just as the picture was. Moving this
    // below the object pass would leave traces of moved objects in later quick redraws.
    r->GetZBuffer(m_pDepthCopy);
    ++m_nFullRenders;
  }
  if (root && root->HasObjectsOfKind(true, 2)) {
    r->BeginRenderMorrick();
    if (m_bDrawObjects) root->RenderObjects(m_rcUpdate, r, view);
    r->EndRenderMorrick();
  }
  PresentImage(false);
  // Both requests hold for one render. The next DrawCamera that does not come through UpdateImage
  // is then a full one.
  m_rcUpdate.SetRectEmpty();
  m_bKeepProjection = false;
}

void CRenderCamera::PresentImage(bool redrawNow) {
  CDDSurfaceDesc desc;
  if (m_Surface.IsEmpty() || !m_pGenRender || FAILED(m_Surface.GetSurfaceDesc(&desc))) return;
  const int width = int(desc.dwWidth), height = int(desc.dwHeight);
  // The window surface holds the pane's own pixels, as the base pane draws them.
  RECT dest, src;
  ShiftedCopy(width, height, m_nScrollDx, m_nScrollDy, dest, src);
  // With a scroll offset the uncovered strip keeps its old pixels here, while GetOverlayDC
  // blackens it.
  m_pGenRender->Blt(dest, src, &m_Surface);
  // The copy has just overwritten the band, so the caption is painted after it.
  if (!IsFullWindow()) DrawCaption();
  if (redrawNow) {
    CRect rect = m_Rect;
    RedrawWindow(&rect);
  } else {
    Invalidate(nullptr);
  }
  // Drawing the objects has changed the renderer's depth. Restoring the saved one lets screen
  // points resolve to the ground beneath an object, and gives the next quick redraw the depth it
  // starts from.
  m_pGenRender->SetZBuffer(m_pDepthCopy);
}

// Lends the pane surface's DC for drawing over a fresh copy of the picture, which wipes the
// previous overlay. Null while an overlay is already open, so calls cannot nest, and each success
// needs a PresentOverlay.
CDC* CRenderCamera::GetOverlayDC() {
  if (m_Surface.IsEmpty() || m_hOverlayDC || !m_pGenRender) return nullptr;
  const int width = m_pGenRender->Width(), height = m_pGenRender->Height();
  const RECT whole{0, 0, width, height};
  if (m_nScrollDx == 0 && m_nScrollDy == 0) {
    m_pGenRender->Blt(whole, whole, &m_Surface);
  } else {
    m_Surface.FillSurface(RGB(0, 0, 0));
    RECT dest, src;
    ShiftedCopy(width, height, m_nScrollDx, m_nScrollDy, dest, src);
    m_pGenRender->Blt(dest, src, &m_Surface);
  }
  m_hOverlayDC = m_Surface.GetDC();
  if (!m_hOverlayDC) return nullptr;
  m_OverlayDC.Attach(m_hOverlayDC);
  return &m_OverlayDC;
}

void CRenderCamera::PresentOverlay() {
  if (!m_hOverlayDC) return;
  // The DC goes back before the caption is drawn: DrawCaption locks the surface and asks for a DC
  // itself, which DirectDraw refuses while this one is out.
  m_OverlayDC.Detach();
  m_Surface.ReleaseDC(m_hOverlayDC);
  m_hOverlayDC = nullptr;
  if (!IsFullWindow()) DrawCaption();
  CCameraRectArray covers;
  m_pManager->GetCamerasIntersections(*this, covers);
  CRectInverse parts(m_Rect, covers);
  // The rectangles were allocated for this caller and are freed here; from now on only the parts
  // computed from them are used.
  for (int i = 0; i < covers.GetSize(); ++i) delete covers[i];
  for (POSITION pos = parts.GetHeadPosition(); pos;) {
    const CRect* part = static_cast<CRect*>(parts.GetNext(pos));
    CRect local = *part;
    DisplayRectToCamera(local);
    // Just the uncovered parts reach the screen, so panes lying over this one are not painted
    // over. Each part is in display coordinates for the target and in pane coordinates for the
    // source.
    BlitToPrimary(CameraClientToScreen(*m_pDisplay, *part), m_Surface, local);
  }
}

CString CRenderCamera::CaptionTitle() const {
  UINT full = IDS_WORK_WINDOW, brief = IDS_WORK_SHORT;
  if (Type() == CAMERA_PERSPECTIVE) {
    full = IDS_CAMERA_WINDOW;
    brief = IDS_CAMERA_SHORT;
  } else if (Type() == CAMERA_NAVIGATION) {
    full = IDS_NAVIGATION_WINDOW;
    brief = IDS_NAVIGATION_SHORT;
  } else if (Type() == CAMERA_PLAN) {
    CEditorCameraManager* manager = GetEditorManager();
    // Only the full title changes for the wizard; a narrow pane still falls back to the work
    // window's short one.
    if (manager && manager->IsWizardViewShown()) full = IDS_WIZARD_WINDOW;
  }
  CString title;
  GetString(full, title);
  // Measured in the caption font, on the pane's own surface when it can lend a context.
  int textWidth = 0;
  // The screen's context serves for measuring, because DrawCaption calls this while it holds the
  // pane surface's own DC.
  HDC dc = ::GetDC(nullptr);
  if (dc) {
    HGDIOBJ old = ::SelectObject(dc, static_cast<HGDIOBJ>(m_CaptionFont.m_hObject));
    SIZE size{0, 0};
    ::GetTextExtentPoint32(dc, title, title.GetLength(), &size);
    textWidth = size.cx;
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
  }
  // The extra 40 pixels leave room for the left margin and the button: a 170 pixel title needs a
  // pane at least 210 wide. Without a context the width stays 0 and the full title is used from 40
  // pixels up.
  if (textWidth + 40 > m_Rect.Width()) GetString(brief, title);
  return title;
}

// Spans the height of the whole band, so a click just above or below the button's picture counts
// too.
CRect CRenderCamera::CaptionButtonRect() const {
  const int width = m_Rect.Width();
  return CRect(width - 17, 0, width - 1, kCaptionBand);
}

CDirectDrawSurface* CRenderCamera::ButtonPicture(bool pressed) {
  CDirectDrawSurface& picture = m_ButtonPictures[pressed ? 1 : 0];
  // Loaded on first use and kept for the pane's life. After a failed load the surface is still
  // empty, so the next call tries again.
  if (picture.IsEmpty()) {
    const int id = Type() == CAMERA_PLAN ? (pressed ? IDB_CAPTION_MAXIMIZE_PRESSED : IDB_CAPTION_MAXIMIZE)
                                         : (pressed ? IDB_CAPTION_CLOSE_PRESSED : IDB_CAPTION_CLOSE);
    m_pDisplay->CreateSurface(&picture, id, static_cast<HINSTANCE>(EditorModule()));
  }
  return picture.IsEmpty() ? nullptr : &picture;
}

void CRenderCamera::DrawCaption() {
  if (m_Surface.IsEmpty()) return;
  const int width = m_Rect.Width(), height = m_Rect.Height();
  if (width < 3 || height < 3) return;
  // Darkening works on what is already there, so it needs a freshly copied picture: two passes at
  // 0.6 would leave 0.36 of the brightness. The focused pane gets the darker band.
  DarkenPixels(m_Surface, RECT{1, 1, width - 1, std::min(kCaptionBand, height - 1)}, m_bFocus ? 0.6f : 0.7f);
  // The picture is blitted before the DC is taken, as the surface cannot be blitted to while a DC
  // is out. If the picture is missing, the caption just has no button.
  if (CDirectDrawSurface* picture = ButtonPicture(false)) {
    const RECT dest{width - 18, 3, width - 18 + kButtonWidth, 3 + kButtonHeight};
    const RECT src{0, 0, kButtonWidth, kButtonHeight};
    m_Surface.Blt(&dest, picture, &src, DDBLT_WAIT, nullptr);
  }
  HDC hdc = m_Surface.GetDC();
  if (!hdc) return;
  CDC dc;
  dc.Attach(hdc);
  CFont* oldFont = dc.SelectObject(&m_CaptionFont);
  dc.SetTextColor(RGB(255, 255, 255));
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  dc.TextOut(5, 2, CaptionTitle());
  dc.SelectObject(oldFont);
  dc.SetBkMode(oldMode);
  CRect edge(0, 0, width, height);
  dc.DrawEdge(&edge, BDR_RAISEDOUTER | BDR_SUNKENINNER, BF_RECT);
  dc.Detach();
  m_Surface.ReleaseDC(hdc);
}

// Paints straight to the screen, so a press shows at once without a new render. The pane's surface
// keeps the released picture.
void CRenderCamera::DrawButtonOnPrimary(bool pressed) {
  CDirectDrawSurface* picture = ButtonPicture(pressed);
  if (!picture) return;
  CPoint at(m_Rect.right - 18, m_Rect.top + 3);
  CRect screen = CameraClientToScreen(*m_pDisplay, CRect(at.x, at.y, at.x + kButtonWidth, at.y + kButtonHeight));
  BlitToPrimary(screen, *picture, CRect(0, 0, kButtonWidth, kButtonHeight));
}

void CRenderCamera::ClientToScreen(CPoint& point) const {
  CameraToDisplay(point);
  // A rectangle of no size carries the point through the conversion, and its corner is the answer.
  CRect screen = CameraClientToScreen(*m_pDisplay, CRect(point.x, point.y, point.x, point.y));
  point = screen.TopLeft();
}

// ---- mouse ----

void CRenderCamera::Focus(bool focus) {
  CCamera::Focus(focus);
  // The caption's shade depends on the focus, so the overlay is refreshed to repaint it, but not
  // before there is a picture to draw on.
  if (m_bImageRendered) RefreshOverlay();
}

// Returns true for the messages the caption button uses up. A press starts on the button and is
// then followed wherever the pointer goes, and the command is sent only if the release is on the
// button too.
bool CRenderCamera::PreProcessMouseMessage(tagMOUSEMESSAGE message, UINT, const CPoint& point) {
  CPoint local = point;
  DisplayToCamera(local);
  const CRect button = CaptionButtonRect();
  // The hit rectangle counts its right and bottom edges in, as its corners are given.
  const bool inside = local.x >= button.left && local.x <= button.right && local.y >= button.top &&
                      local.y <= button.bottom;
  switch (message) {
    case MOUSE_LBUTTONDOWN:
      // A plan view filling the window has no caption and therefore no button to hit.
      if (Type() == CAMERA_PLAN && IsFullWindow()) return false;
      if (!inside) return false;
      s_bButtonPressed = true;
      // Capture brings in the moves and the release outside the pane as well; without it
      // s_bButtonPressed could stay set.
      SetCapture();
      DrawButtonOnPrimary(true);
      return true;
    case MOUSE_MOVE:
      if (!s_bButtonPressed) return false;
      DrawButtonOnPrimary(inside);
      return true;
    case MOUSE_LBUTTONUP: {
      if (!s_bButtonPressed) return false;
      if (inside) {
        DrawButtonOnPrimary(false);
        UINT command = 0;
        if (Type() == CAMERA_PERSPECTIVE) command = viewcmd::ID_WINDOW_CAMERA;
        else if (Type() == CAMERA_NAVIGATION) command = viewcmd::ID_WINDOW_NAVIGATION;
        else if (Type() == CAMERA_PLAN) command = ID_CAPTION_MAXIMIZE_WORK;
        CWnd* main = AfxGetMainWnd();
        // Posted, not sent: the command runs after this method has cleared the pressed state and
        // released the capture, which matters when it closes or resizes this pane.
        if (command && main) main->PostMessage(WM_COMMAND, command, 0);
      }
      s_bButtonPressed = false;
      ReleaseCapture();
      return true;
    }
    default:
      return false;
  }
}

// The button hooks receive pane pixels and run first; the base then gets the message with its
// original point.
void CRenderCamera::MouseMessage(tagMOUSEMESSAGE message, UINT flags, const CPoint& point, short delta) {
  CPoint local = point;
  DisplayToCamera(local);
  switch (message) {
    case MOUSE_MOVE:
      OnMouseMove(flags, local);
      break;
    case MOUSE_LBUTTONDOWN:
      OnLButtonDown(flags, local);
      break;
    case MOUSE_LBUTTONUP:
      OnLButtonUp(flags, local);
      break;
    case MOUSE_RBUTTONDOWN:
      OnRButtonDown(flags, local);
      break;
    case MOUSE_RBUTTONUP:
      OnRButtonUp(flags, local);
      break;
    case MOUSE_LBUTTONDBLCLK:
      OnLButtonDblClk(flags, local);
      break;
    default:
      break;
  }
  CCamera::MouseMessage(message, flags, point, delta);
}

// ---- conversions ----

void CRenderCamera::WorldToScreen(float x, float y, float z, float& screenX, float& screenY, float& depth,
                                  bool setUp) {
  m_pGenRender->GlobalToScreen(x, y, z, screenX, screenY, depth, setUp);
}

void CRenderCamera::WorldToScreen(float x, float y, float z, D3DVECTOR& out, bool setUp) {
  WorldToScreen(x, y, z, out.x, out.y, out.z, setUp);
}

CPoint CRenderCamera::WorldToScreen(const D3DVECTOR& point, bool setUp) {
  return WorldToScreen(point.x, point.y, point.z, setUp);
}

CPoint CRenderCamera::WorldToScreen(float x, float y, float z, bool setUp) {
  CPoint out;
  WorldToScreen(x, y, z, out, setUp);
  return out;
}

void CRenderCamera::WorldToScreen(float x, float y, float z, int& screenX, int& screenY, bool setUp) {
  float sx = 0, sy = 0;
  m_pGenRender->GlobalToScreen(x, y, z, sx, sy, setUp);
  // The conversion cuts towards zero, so -0.6 and 0.6 both become pixel 0.
  screenX = int(sx);
  screenY = int(sy);
}

void CRenderCamera::WorldToScreen(float x, float y, float z, CPoint& out, bool setUp) {
  int sx = 0, sy = 0;
  WorldToScreen(x, y, z, sx, sy, setUp);
  out = CPoint(sx, sy);
}

// The rectangle carries x and z but no height, so each corner is placed on the ground before
// projecting. The result keeps the order of the corners and may be inverted; callers that need an
// ordered rectangle normalize it.
CRect CRenderCamera::WorldRectToScreen(const CRect& ground, bool setUp) {
  CPoint a, b;
  WorldToScreen(float(ground.left), GroundHeight(float(ground.left), float(ground.top)), float(ground.top), a, setUp);
  WorldToScreen(float(ground.right), GroundHeight(float(ground.right), float(ground.bottom)), float(ground.bottom), b,
                setUp);
  return CRect(a.x, a.y, b.x, b.y);
}

CPoint CRenderCamera::WorldToScreen(const VectorC& point, bool setUp) {
  return WorldToScreen(point.x, point.y, point.z, setUp);
}

// Built from two opposite corners, with world z as the vertical side; the ground heights found
// there are dropped.
CFloatRect CRenderCamera::ScreenRectToWorld(const CRect& camera, bool setUp) {
  float x1, y1, z1, x2, y2, z2;
  ScreenToWorld(camera.TopLeft(), x1, y1, z1, setUp);
  ScreenToWorld(camera.BottomRight(), x2, y2, z2, setUp);
  return CFloatRect(x1, z1, x2, z2);
}

TerrainVertex CRenderCamera::ScreenToWorld(const CPoint& point, bool setUp) {
  TerrainVertex v{};
  ScreenToWorld(point.x, point.y, v.x, v.y, v.z, setUp);
  return v;
}

TerrainVertex CRenderCamera::ScreenToWorld(float x, float y, bool setUp) {
  // Fractions are cut off, as depth is read for a whole pixel: 10.9 reads pixel 10.
  return ScreenToWorld(CPoint(int(x), int(y)), setUp);
}

void CRenderCamera::ScreenToWorld(const CPoint& point, D3DVECTOR& out, bool setUp) {
  ScreenToWorld(point.x, point.y, out.x, out.y, out.z, setUp);
}

void CRenderCamera::ScreenToWorld(int x, int y, float& worldX, float& worldY, float& worldZ, bool setUp) {
  // Needs a rendered picture, since the point's distance comes from the renderer's depth buffer.
  // The other screen-to-world forms all end here.
  m_pGenRender->ScreenToGlobal(x, y, worldX, worldY, worldZ, setUp);
}

void CRenderCamera::ScreenToWorld(const CPoint& point, float& worldX, float& worldY, float& worldZ, bool setUp) {
  ScreenToWorld(point.x, point.y, worldX, worldY, worldZ, setUp);
}

D3DVECTOR CRenderCamera::ScreenToWorldVector(const CPoint& point, bool setUp) {
  D3DVECTOR v{0, 0, 0};
  ScreenToWorld(point, v, setUp);
  return v;
}
