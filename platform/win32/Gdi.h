// GDI over memory: device contexts on bitmaps, DirectDraw surfaces and window images;
// pens, brushes, fonts and bitmaps; the drawing, bit-block and DIB calls. Colours are
// converted to pixels by PixelConverter (win32/GdiPixelFormat.h), exactly.
#pragma once

#include "platform/win32/GdiPixelFormat.h"
#include "platform/win32/WinTypes.h"

#pragma pack(push, 1)

struct BITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  // Distance from the start of the file, not from the end of this header, to the first pixel row.
  DWORD bfOffBits;
};
using LPBITMAPFILEHEADER = BITMAPFILEHEADER*;

// biSize comes first so that a reader can tell header kinds apart before trusting other fields: 40
// means this one, 12 means BITMAPCOREHEADER.
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  // Signed on purpose: in the DIB format a positive height stores the bottom row first and a
  // negative one stores the top row first.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  // May be 0 for BI_RGB data, where the size follows from the dimensions. DIB rows are padded to
  // four bytes, so a 24-bit row of 5 pixels takes 16 bytes, not 15.
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // For palette depths 0 means a full table, for example 256 entries at 8 bits per pixel.
  DWORD biClrUsed;
  DWORD biClrImportant;
};
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;
using PBITMAPINFOHEADER = BITMAPINFOHEADER*;

// The older, shorter header. Its sizes are unsigned 16-bit values, so unlike biHeight they cannot
// express a top-down image.
struct BITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // Declared with one entry but used as a table of variable length, so sizeof(BITMAPINFO) is too
  // small for palette images. An 8-bit DIB with a full table needs 40 + 256 * 4 = 1064 bytes.
  RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;
using PBITMAPINFO = BITMAPINFO*;

#pragma pack(pop)

// These sizes are fixed by the file format: 3 * 2 + 2 * 4 = 14 here. A DWORD or LONG wider than
// four bytes, or lost packing, stops the build instead of misreading files.
static_assert(sizeof(BITMAPFILEHEADER) == 14);
// Nine four-byte fields and two two-byte fields: 36 + 4 = 40.
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(BITMAPCOREHEADER) == 12);

// In-memory answer of GetObject for a bitmap (not a file record).
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // Bytes from the start of one row to the next, padding included, so step through rows with this
  // and not with bmWidth times the pixel size.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
using LPBITMAP = BITMAP*;

struct LOGPEN {
  UINT lopnStyle;
  // A POINT by Win32 convention; the pen width is in x, and y carries no meaning.
  POINT lopnWidth;
  COLORREF lopnColor;
};

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // Pointer-sized because the Win32 field can carry a handle as well as a small hatch number.
  ULONG_PTR lbHatch;
};

#define LF_FACESIZE 32
struct LOGFONTA {
  // By Win32 convention a negative value asks for a character height and a positive one for a cell
  // height, which includes internal leading; 0 asks for a default size.
  LONG lfHeight;
  LONG lfWidth;
  // In tenths of a degree, so 900 is a quarter turn.
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // The terminating zero counts towards the 32, which leaves 31 characters for the name.
  CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTA;
using LPLOGFONTA = LOGFONTA*;
using LPLOGFONT = LOGFONTA*;

struct TEXTMETRICA {
  LONG tmHeight;
  // Distance from the top of the cell to the baseline. TextOutA subtracts it to turn a baseline
  // position into the top of the text.
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICA;
using LPTEXTMETRICA = TEXTMETRICA*;
using LPTEXTMETRIC = TEXTMETRICA*;

#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
// With this value colour masks say where red, green and blue lie in a pixel.
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
// The colour table then holds 16-bit indices into the palette of the context instead of RGBQUAD
// entries.
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04L

// Bits 16 to 23 of these codes are a truth table. Taking pattern as F0, source as CC and
// destination as AA, the operation on those bytes gives the code: SRCAND is CC & AA = 88 and
// SRCINVERT is CC ^ AA = 66.
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
// The RC_ values are bits to test in the answer for RASTERCAPS, not indices for GetDeviceCaps.
#define RC_BITBLT 1
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000
#define RC_DI_BITMAP 0x0080

// Brushes, pens, fonts and the palette share one numbering because GetStockObject takes a single
// index for all kinds.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

#define PS_SOLID 0
// The broken styles 1 to 4 are drawn one pixel wide by LineTo and the shape calls, whatever width
// the pen has.
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
// Suppresses outlines altogether; Rectangle also changes the area it fills when this pen is
// selected.
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

// The mode decides whether the gaps of broken pens and the cells behind text keep the old image or
// are painted in the background colour.
#define TRANSPARENT 1
#define OPAQUE 2

// Each value is a truth table plus one. With pen 1100 and destination 1010, XOR gives 0110 = 6,
// hence R2_XORPEN is 7, and a plain copy gives 1100 = 12, hence R2_COPYPEN is 13.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// ALTERNATE fills between every second pair of edge crossings; WINDING fills wherever the signed
// count of crossings is not zero. They differ only where outlines overlap or cross themselves.
#define ALTERNATE 1
#define WINDING 2
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4

// DT_TOP and DT_LEFT are zero and cannot be tested with a mask; they are what remains when no
// other alignment bit is set.
#define DT_TOP 0x00000000u
#define DT_LEFT 0x00000000u
#define DT_CENTER 0x00000001u
#define DT_RIGHT 0x00000002u
// DrawTextA heeds this and DT_BOTTOM only together with DT_SINGLELINE.
#define DT_VCENTER 0x00000004u
#define DT_BOTTOM 0x00000008u
#define DT_WORDBREAK 0x00000010u
#define DT_SINGLELINE 0x00000020u
#define DT_EXPANDTABS 0x00000040u
#define DT_NOCLIP 0x00000100u
#define DT_CALCRECT 0x00000400u
#define DT_NOPREFIX 0x00000800u
#define DT_END_ELLIPSIS 0x00008000u

#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the TA_RIGHT bit, as TA_BASELINE contains the TA_BOTTOM bit, so mask the field and
// compare for equality instead of testing single bits.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
// Families use the high four bits and pitches the low ones, so both fit in lfPitchAndFamily:
// VARIABLE_PITCH | FF_SWISS is 0x22.
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

// Cannot collide with a real colour, since an RGB COLORREF leaves its top byte zero. GetPixel and
// SetPixel return it when no pixel was reached.
#define CLR_INVALID 0xFFFFFFFFu
#define GDI_ERROR 0xFFFFFFFFu
// A handle of all ones, distinct from null, so a test for null alone does not catch it.
#define HGDI_ERROR (reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(-1)))

// ---------------------------------------------------------------------------------------
// The desktop: its mode defines the primary surface's format and what GetDeviceCaps says
// of the screen. 32 bits per pixel at 1920 x 1080 until the windowing layer (or a test)
// says otherwise; 16 means 5-6-5.
struct DesktopDisplayMode {
  int bitsPerPixel = 32;
  int width = 1920;
  int height = 1080;
};
DesktopDisplayMode GetDesktopDisplayMode();
void SetDesktopDisplayMode(const DesktopDisplayMode& mode);
// The pixel layout of the desktop's mode.
PixelMasks DesktopPixelMasks();

// GetDC(NULL) is the screen's context: it answers GetDeviceCaps and makes compatible
// contexts and bitmaps. GetDC of a window draws into its window image (dx/WindowImage.h).
HDC GetDC(HWND window);
// Pairs with GetDC, while contexts from CreateCompatibleDC end with DeleteDC.
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// The address stored through bits points into memory that belongs to the bitmap, so it must not be
// used after DeleteObject.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
int SetStretchBltMode(HDC dc, int mode);

HGDIOBJ GetStockObject(int index);
// Returns the object that was selected before. Callers keep it and select it again before they
// delete their own object.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
int GetObjectA(HGDIOBJ object, int size, LPVOID out);
// Being a macro, this renames every identifier GetObject in files that include this header, class
// members too. The other name macros below act the same way.
#define GetObject GetObjectA
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// The typed handles stand for GDI objects wherever one is taken.
#define LAYVANE_GDI_HANDLE_OVERLOADS(H)                                                            \
  inline HGDIOBJ SelectObject(HDC dc, H object) { return SelectObject(dc, reinterpret_cast<HGDIOBJ>(object)); } \
  inline BOOL DeleteObject(H object) { return DeleteObject(reinterpret_cast<HGDIOBJ>(object)); }                \
  inline int GetObjectA(H object, int size, LPVOID out) { return GetObjectA(reinterpret_cast<HGDIOBJ>(object), size, out); }
// The cast to HGDIOBJ picks the general function, so the wrappers do not call themselves. This
// needs each handle to be a type of its own; two aliases of one type would define the same
// function twice.
LAYVANE_GDI_HANDLE_OVERLOADS(HPEN)
LAYVANE_GDI_HANDLE_OVERLOADS(HBRUSH)
LAYVANE_GDI_HANDLE_OVERLOADS(HFONT)
LAYVANE_GDI_HANDLE_OVERLOADS(HBITMAP)
LAYVANE_GDI_HANDLE_OVERLOADS(HPALETTE)
LAYVANE_GDI_HANDLE_OVERLOADS(HRGN)
#undef LAYVANE_GDI_HANDLE_OVERLOADS

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFontIndirectA(const LOGFONTA* font);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
#define CreateFontIndirect CreateFontIndirectA
#define CreateFont CreateFontA

// Returns the colour as the target's format can hold it, which on a 5-6-5 surface may differ from
// the one asked for.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// The end point itself is not drawn but becomes the current position, so chained calls touch each
// joint once.
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// Paints straight over the target and ignores the mode set by SetROP2, as FrameRect does.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
// A dotted frame drawn by inverting every other pixel, so drawing it twice removes it.
BOOL DrawFocusRect(HDC dc, const RECT* rect);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int SelectClipRgn(HDC dc, HRGN region);

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
// Returns the height of all lines together, or 0 on failure. With DT_CALCRECT it draws nothing and
// writes the measured size into rect.
int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size);
BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
#define TextOut TextOutA
#define DrawText DrawTextA
#define GetTextExtentPoint32 GetTextExtentPoint32A
#define GetTextMetrics GetTextMetricsA

// The region results of the clip calls (failure is 0).
#define NULLREGION 1
// By Win32 convention the clip area is a single rectangle; NULLREGION means it is empty.
#define SIMPLEREGION 2
#define COMPLEXREGION 3
