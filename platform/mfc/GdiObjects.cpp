#include "platform/mfc/GdiObjects.h"

#include <map>

#include "platform/mfc/CDC.h"
#include "platform/qt/QtInternal.h"
#include "platform/win32/Resources.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

namespace {

std::map<HGDIOBJ, CGdiObject*>& Permanent() {
  static std::map<HGDIOBJ, CGdiObject*> map;
  return map;
}

template <class T>
T* Wrap(HGDIOBJ handle) {
  if (!handle) return nullptr;
  auto it = Permanent().find(handle);
  if (it != Permanent().end()) return static_cast<T*>(it->second);
  // Handles that no object owns get one wrapper each, kept for the process.
  static std::map<HGDIOBJ, CGdiObject*> temporaries;
  auto t = temporaries.find(handle);
  if (t != temporaries.end()) return static_cast<T*>(t->second);
  T* wrapper = new T;
  wrapper->m_hObject = handle;
  wrapper->m_bTemporary = TRUE;
  temporaries[handle] = wrapper;
  return wrapper;
}

}  // namespace

CGdiObject::~CGdiObject() {
  if (!m_bTemporary) DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
  return Wrap<CGdiObject>(hObject);
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (m_hObject || !hObject) return FALSE;
  m_hObject = hObject;
  Permanent()[hObject] = this;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  if (handle) Permanent().erase(handle);
  m_hObject = nullptr;
  return handle;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject || m_bTemporary) return FALSE;
  HGDIOBJ handle = Detach();
  return ::DeleteObject(handle);
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
  HGDIOBJ stock = ::GetStockObject(nIndex);
  if (!stock || m_hObject) return FALSE;
  m_hObject = stock;
  m_bTemporary = TRUE;  // stock objects are never deleted
  return TRUE;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
  return ::GetObject(m_hObject, nCount, lpObject);
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
  CreatePen(nPenStyle, nWidth, crColor);
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreatePen(nPenStyle, nWidth, crColor)));
}

BOOL CPen::CreatePenIndirect(LOGPEN* lpLogPen) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreatePenIndirect(lpLogPen)));
}

CPen* CPen::FromHandle(HPEN hPen) {
  return Wrap<CPen>(reinterpret_cast<HGDIOBJ>(hPen));
}

CBrush::CBrush(COLORREF crColor) {
  CreateSolidBrush(crColor);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreateSolidBrush(crColor)));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreateBrushIndirect(lpLogBrush)));
}

BOOL CBrush::CreateSysColorBrush(int nIndex) {
  return CreateSolidBrush(::GetSysColor(nIndex));
}

CBrush* CBrush::FromHandle(HBRUSH hBrush) {
  return Wrap<CBrush>(reinterpret_cast<HGDIOBJ>(hBrush));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreateFontIndirect(lpLogFont)));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
                                                       bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision,
                                                       nQuality, nPitchAndFamily, lpszFacename)));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC*) {
  int height = -(nPointSize * 96 / 720);
  return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, lpszFaceName);
}

CFont* CFont::FromHandle(HFONT hFont) {
  return Wrap<CFont>(reinterpret_cast<HGDIOBJ>(hFont));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits)));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreateCompatibleBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight)));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) {
  return ::GetObject(m_hObject, sizeof(BITMAP), pBitMap);
}

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) {
  return Wrap<CBitmap>(reinterpret_cast<HGDIOBJ>(hBitmap));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
  return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
  HINSTANCE module = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
  HRSRC resource = FindResource(module, lpszResourceName, RT_BITMAP);
  if (!resource) return FALSE;
  auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
  size_t size = SizeofResource(module, resource);
  HBITMAP bitmap = BitmapFromImageData(data, size);
  return bitmap ? Attach(reinterpret_cast<HGDIOBJ>(bitmap)) : FALSE;
}
