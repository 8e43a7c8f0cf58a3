// The framework's GDI objects over the GDI handles: pens, brushes, fonts, bitmaps.
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/win32/Gdi.h"

class CGdiObject : public CObject {
  DECLARE_DYNAMIC(CGdiObject)
 public:
  CGdiObject() = default;
  ~CGdiObject() override;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;
  operator HGDIOBJ() const { return m_hObject; }  // NOLINT(google-explicit-constructor)
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  // A wrapper for a handle that no object owns (stock objects, previous selections); it
  // lives as long as the process and never deletes the handle.
  static CGdiObject* FromHandle(HGDIOBJ hObject);
  BOOL Attach(HGDIOBJ hObject);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  BOOL CreateStockObject(int nIndex);
  int GetObject(int nCount, LPVOID lpObject) const;
  BOOL m_bTemporary = FALSE;
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)
 public:
  CPen() = default;
  CPen(int nPenStyle, int nWidth, COLORREF crColor);
  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
  BOOL CreatePenIndirect(LOGPEN* lpLogPen);
  operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }  // NOLINT(google-explicit-constructor)
  static CPen* FromHandle(HPEN hPen);
};

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)
 public:
  CBrush() = default;
  explicit CBrush(COLORREF crColor);
  BOOL CreateSolidBrush(COLORREF crColor);
  BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
  BOOL CreateSysColorBrush(int nIndex);
  operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }  // NOLINT(google-explicit-constructor)
  static CBrush* FromHandle(HBRUSH hBrush);
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)
 public:
  BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                  BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                  BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename);
  // Tenths of a point on the screen (96 pixels per inch).
  BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName, class CDC* pDC = nullptr);
  operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }  // NOLINT(google-explicit-constructor)
  static CFont* FromHandle(HFONT hFont);
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)
 public:
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
  BOOL CreateCompatibleBitmap(class CDC* pDC, int nWidth, int nHeight);
  // A bitmap resource (RT_BITMAP) of the resource chain: a device-independent bitmap, with
  // or without its file header, or an image file (PNG). FALSE when missing or damaged.
  BOOL LoadBitmap(UINT nIDResource);
  BOOL LoadBitmap(LPCSTR lpszResourceName);
  int GetBitmap(BITMAP* pBitMap);
  operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }  // NOLINT(google-explicit-constructor)
  static CBitmap* FromHandle(HBITMAP hBitmap);
};
