/*
 * Wraps GDI handles in objects that free them when destroyed. The creating calls of pens, brushes,
 * fonts and bitmaps pass the new handle to Attach, which refuses null and records the owner in one
 * shared table; Detach and DeleteObject take the entry out again. The FromHandle calls look in
 * that table first and otherwise hand out a non-owning wrapper from a second table that is never
 * emptied. Bitmap resources are first tried as raw DIB data, then given to the windowing backend.
 */
#include "platform/mfc/GdiObjects.h"

#include <cstring>
#include <map>

#include "platform/mfc/CDC.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/internal/WindowBackend.h"
#include "platform/win32/Resources.h"

namespace {

// A GDI bitmap from resource bytes: a DIB (with or without the "BM" file header) or an
// image file the windowing backend reads (PNG); null when the bytes are neither.
HBITMAP BitmapFromImageData(const BYTE* data, size_t size) {
  // The lower limit of 16 bytes also keeps the subtraction of the 14-byte file header below from
  // wrapping.
  if (!data || size < 16 || size > (64u << 20)) return nullptr;
  const BYTE* dib = data;
  size_t dibSize = size;
  if (data[0] == 'B' && data[1] == 'M') {
    dib = data + sizeof(BITMAPFILEHEADER);
    dibSize = size - sizeof(BITMAPFILEHEADER);
  }
  BITMAPINFOHEADER header;
  if (dibSize >= sizeof(header)) {
    // Copied out because the data may not be aligned for the structure, for instance 14 bytes into
    // a "BM" file.
    std::memcpy(&header, dib, sizeof(header));
    bool plausible = header.biSize >= sizeof(header) && header.biSize <= dibSize && header.biWidth > 0 &&
                     header.biWidth <= 16384 && header.biHeight != 0 && header.biHeight <= 16384 &&
                     header.biHeight >= -16384 && header.biPlanes == 1 &&
                     (header.biBitCount == 24 || header.biBitCount == 32 || header.biBitCount == 16 ||
                      header.biBitCount == 8 || header.biBitCount == 4 || header.biBitCount == 1) &&
                     (header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS);
    if (plausible) {
      // A count of 0 means the full palette of the depth: 256 entries at 8 bits, none at 24.
      size_t colours = header.biClrUsed ? header.biClrUsed : (header.biBitCount <= 8 ? (1u << header.biBitCount) : 0);
      if (header.biCompression == BI_BITFIELDS) colours = 3;
      // With a 40-byte header and 256 colours the pixels start at 40 + 1024 = 1064. The test below
      // checks the offset against the size before subtracting, so the unsigned difference cannot
      // wrap.
      size_t offset = header.biSize + colours * 4;
      // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
      // 16 bytes.
      size_t stride = ((static_cast<size_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
      // A negative height marks rows stored top-down; its size is the row count.
      size_t rows = static_cast<size_t>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
      // Every row must be in the data before a bitmap is made of it.
      if (colours <= 256 && offset <= dibSize && stride * rows <= dibSize - offset) {
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateDIBitmap(screen, &header, CBM_INIT, dib + offset,
                                        reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        if (bitmap) return bitmap;
      }
    }
  }
  // Reached for implausible headers, for short pixel data and when CreateDIBitmap fails; the
  // backend gets the whole original data, not the part after the file header.
  return GetWindowBackend().CreateBitmapFromImageFile(data, size);
}

}  // namespace

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

namespace {

// Maps a handle to the object that owns it. The pointers are not owned here, so an object must
// leave the table before it dies.
std::map<HGDIOBJ, CGdiObject*>& Permanent() {
  static std::map<HGDIOBJ, CGdiObject*> map;
  return map;
}

// Finds or makes the object for a handle; null gives null. The temporary table is separate for
// each T, so one handle asked for as CPen and as CGdiObject has two wrappers.
template <class T>
T* Wrap(HGDIOBJ handle) {
  if (!handle) return nullptr;
  auto it = Permanent().find(handle);
  // An owning object is returned itself, not a copy. The cast is unchecked, so the handle must be
  // of the kind T stands for.
  if (it != Permanent().end()) return static_cast<T*>(it->second);
  // Handles that no object owns get one wrapper each, kept for the process with the table
  // that holds them.
  static auto& temporaries = *new std::map<HGDIOBJ, CGdiObject*>;
  auto t = temporaries.find(handle);
  if (t != temporaries.end()) return static_cast<T*>(t->second);
  T* wrapper = new T;
  wrapper->m_hObject = handle;
  // Makes the destructor and DeleteObject leave the handle alone.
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

// Takes ownership. An object that already holds a handle refuses another, so empty it with Detach
// or DeleteObject first.
BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (m_hObject || !hObject) return FALSE;
  m_hObject = hObject;
  Permanent()[hObject] = this;
  return TRUE;
}

// Hands ownership to the caller, who must then delete the handle; null when the object was empty.
HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  if (handle) Permanent().erase(handle);
  m_hObject = nullptr;
  return handle;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject || m_bTemporary) return FALSE;
  // The table entry goes before the handle does, since the system may give the same value to a
  // later object.
  HGDIOBJ handle = Detach();
  return ::DeleteObject(handle);
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
  HGDIOBJ stock = ::GetStockObject(nIndex);
  if (!stock || m_hObject) return FALSE;
  // Set directly rather than through Attach, so the shared table does not name this object as the
  // owner.
  m_hObject = stock;
  m_bTemporary = TRUE;  // stock objects are never deleted
  return TRUE;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
  return ::GetObject(m_hObject, nCount, lpObject);
}

// A constructor cannot report failure; m_hObject stays null if the pen was not made.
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
  // The colour is read once, so a later change of the system colours does not reach this brush.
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
  // Tenths of a point times 96 / 720 give pixels: 120 (12 points) becomes 16. The negative sign
  // asks GDI for character height instead of cell height.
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
  // The id travels inside the pointer value, so both overloads share one path.
  return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
  // The module found on the chain must also serve the load and size calls, as the resource handle
  // belongs to it.
  HINSTANCE module = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
  HRSRC resource = FindResource(module, lpszResourceName, RT_BITMAP);
  if (!resource) return FALSE;
  auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
  size_t size = SizeofResource(module, resource);
  HBITMAP bitmap = BitmapFromImageData(data, size);
  return bitmap ? Attach(reinterpret_cast<HGDIOBJ>(bitmap)) : FALSE;
}
