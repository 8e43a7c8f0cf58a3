/*
 * Wraps GDI context handles in objects and settles how each handle is given back. A handle enters
 * through Attach, or through FromHandle when it is only borrowed, and drawing then goes to m_hDC.
 * The paint and window contexts take their handle in the constructor; their destructors detach it
 * and end it with the matching window call, so that ~CDC finds nothing left to delete. CWnd hands
 * out heap wrappers, which must come back through its ReleaseDC.
 */
#include "platform/mfc/CDC.h"

#include <map>

#include "platform/mfc/CWnd.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Menus.h"

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CDC::~CDC() {
  // Derived destructors have already run and cleared m_hDC, so this deletes only a context still
  // owned here, such as one from CreateCompatibleDC. A wrapper from FromHandle does not own its
  // handle.
  if (m_hDC && !m_temporary) DeleteDC();
}

CDC* CDC::FromHandle(HDC hDC) {
  if (!hDC) return nullptr;
  // Temporary wrappers are kept for the life of the process, with the table that holds them.
  static auto& wrappers = *new std::map<HDC, CDC*>;
  // The same handle gives the same wrapper each time. Callers must not delete it, because the
  // table would keep pointing to it.
  auto it = wrappers.find(hDC);
  if (it != wrappers.end()) return it->second;
  auto* dc = new CDC;
  dc->m_hDC = dc->m_hAttribDC = hDC;
  dc->m_temporary = true;
  wrappers[hDC] = dc;
  return dc;
}

BOOL CDC::Attach(HDC hDC) {
  if (m_hDC || !hDC) return FALSE;
  m_hDC = m_hAttribDC = hDC;
  return TRUE;
}

HDC CDC::Detach() {
  HDC dc = m_hDC;
  m_hDC = m_hAttribDC = nullptr;
  return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
  HDC dc = Detach();
  return dc ? ::DeleteDC(dc) : FALSE;
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

CPen* CDC::SelectObject(CPen* pPen) {
  HGDIOBJ old = ::SelectObject(m_hDC, pPen ? pPen->m_hObject : nullptr);
  return CPen::FromHandle(reinterpret_cast<HPEN>(old));
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
  HGDIOBJ old = ::SelectObject(m_hDC, pBrush ? pBrush->m_hObject : nullptr);
  return CBrush::FromHandle(reinterpret_cast<HBRUSH>(old));
}

CFont* CDC::SelectObject(CFont* pFont) {
  HGDIOBJ old = ::SelectObject(m_hDC, pFont ? pFont->m_hObject : nullptr);
  return CFont::FromHandle(reinterpret_cast<HFONT>(old));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  HGDIOBJ old = ::SelectObject(m_hDC, pBitmap ? pBitmap->m_hObject : nullptr);
  return CBitmap::FromHandle(reinterpret_cast<HBITMAP>(old));
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject ? pObject->m_hObject : nullptr));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) {
  return ::SelectObject(m_hDC, hObject);
}

CPoint CDC::SetViewportOrg(int x, int y) {
  POINT old{0, 0};
  ::SetViewportOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::GetViewportOrg() const {
  POINT origin{0, 0};
  ::GetViewportOrgEx(m_hDC, &origin);
  return CPoint(origin);
}

CPoint CDC::SetBrushOrg(int, int) {
  // Solid brushes only: the origin changes nothing that is drawn.
  return CPoint(0, 0);
}

CPoint CDC::MoveTo(int x, int y) {
  POINT old{0, 0};
  ::MoveToEx(m_hDC, x, y, &old);
  return CPoint(old);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  HBRUSH brush = ::CreateSolidBrush(clr);
  ::FillRect(m_hDC, lpRect, brush);
  ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  // A width of -1 makes the strip run back from the far edge: with x = 10 and cx = 20 its
  // rectangle goes from 30 to 29.
  FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
  FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) {
  if (!lpRect) return FALSE;
  COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  COLORREF dark = ::GetSysColor(COLOR_3DDKSHADOW);
  COLORREF face = ::GetSysColor(COLOR_3DLIGHT);
  CRect r(*lpRect);
  // Paints a frame one pixel thick on the sides asked for, then shrinks r so that the next ring
  // falls inside it. Bottom and right are painted last and so own the corners they share with top
  // and left.
  auto ring = [&](COLORREF topLeft, COLORREF bottomRight) {
    if (nFlags & BF_TOP) FillSolidRect(r.left, r.top, r.Width(), 1, topLeft);
    if (nFlags & BF_LEFT) FillSolidRect(r.left, r.top, 1, r.Height(), topLeft);
    if (nFlags & BF_BOTTOM) FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, bottomRight);
    if (nFlags & BF_RIGHT) FillSolidRect(r.right - 1, r.top, 1, r.Height(), bottomRight);
    r.DeflateRect(1, 1);
  };
  if (nEdge & BDR_RAISEDOUTER) ring(face, dark);
  else if (nEdge & BDR_SUNKENOUTER) ring(shadow, light);
  if (nEdge & BDR_RAISEDINNER) ring(light, shadow);
  else if (nEdge & BDR_SUNKENINNER) ring(dark, face);
  // EDGE_RAISED on {0, 0, 10, 10} draws two rings and so answers {2, 2, 8, 8}, the area left for
  // content.
  if (nFlags & BF_ADJUST) *lpRect = r;
  return TRUE;
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
  SIZE size{0, 0};
  ::GetTextExtentPoint32(m_hDC, lpszString, nCount, &size);
  return CSize(size);
}

int CDC::GetClipBox(LPRECT lpRect) const {
  if (!lpRect) return 0;
  if (m_hasClip) {
    *lpRect = m_clip;
    return SIMPLEREGION;
  }
  PixelView view;
  POINT origin{0, 0};
  // The surface starts at 0 in device units, so the viewport origin is subtracted to get logical
  // ones: 100 by 50 pixels with origin (10, 5) give {-10, -5, 90, 45}.
  if (GetDeviceContextPixels(m_hDC, &view, &origin)) {
    *lpRect = RECT{-origin.x, -origin.y, view.width - origin.x, view.height - origin.y};
    return SIMPLEREGION;
  }
  *lpRect = RECT{0, 0, ::GetDeviceCaps(m_hDC, HORZRES), ::GetDeviceCaps(m_hDC, VERTRES)};
  return SIMPLEREGION;
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
  RECT r{x1, y1, x2, y2};
  RECT current;
  // The old area has to be read before m_clip and m_hasClip change; with no clip yet, it is the
  // whole surface. m_clip is only the copy that GetClipBox reports, while the GDI call below
  // limits the drawing itself.
  GetClipBox(&current);
  ::IntersectRect(&m_clip, &current, &r);
  m_hasClip = true;
  return ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
  Attach(::BeginPaint(m_hWnd, &m_ps));
  // BeginPaint has filled m_ps by now, so GetClipBox will report just the part to repaint.
  m_clip = m_ps.rcPaint;
  m_hasClip = true;
}

CPaintDC::~CPaintDC() {
  // Detaching keeps ~CDC from deleting a context that EndPaint has to end.
  HDC dc = Detach();
  m_ps.hdc = dc;
  ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
  Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC() {
  HDC dc = Detach();
  if (dc) ::ReleaseDC(m_hWnd, dc);
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
  Attach(::GetDC(m_hWnd));
}

CWindowDC::~CWindowDC() {
  HDC dc = Detach();
  if (dc) ::ReleaseDC(m_hWnd, dc);
}

// ---- window contexts of CWnd ----

CDC* CWnd::GetDC() {
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return nullptr;
  auto* wrapper = new CDC;
  wrapper->Attach(dc);
  return wrapper;
}

CDC* CWnd::GetWindowDC() {
  return GetDC();
}

int CWnd::ReleaseDC(CDC* pDC) {
  if (!pDC) return 0;
  // The wrapper must be empty before it is deleted, or ~CDC would call ::DeleteDC on a window's
  // context. pDC is invalid afterwards, so pass only a wrapper that came from GetDC or
  // GetWindowDC.
  HDC dc = pDC->Detach();
  int result = dc ? ::ReleaseDC(m_hWnd, dc) : 0;
  delete pDC;
  return result;
}

CMenu* CWnd::GetMenu() const {
  return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu) {
  return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}

void CWnd::DrawMenuBar() {
  ::DrawMenuBar(m_hWnd);
}
