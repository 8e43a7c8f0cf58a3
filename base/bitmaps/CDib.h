// A device-independent bitmap in memory: BMP files, bitmap resources, thumbnail records
// and device bitmaps pass through it. Rows are bottom-up unless the height is negative and
// padded to 4 bytes. The info block holds the 40-byte header followed by the three colour
// masks (BI_BITFIELDS) or the palette.
//
// Everything read is checked against the bytes there are: a damaged or lying bitmap fails
// to load and leaves the bitmap empty.
#pragma once

#include <cstddef>

#include "platform/win32/Gdi.h"
#include "platform/win32/WinTypes.h"

class CDib {
 public:
  CDib() = default;
  explicit CDib(LPCSTR fileName);
  explicit CDib(HANDLE file);
  explicit CDib(UINT resourceId, HINSTANCE module = nullptr);
  CDib(HBITMAP bitmap, HDC dc);
  CDib(const void* image, size_t size);
  // A deep copy that owns its header and bits.
  CDib(const CDib& other);
  CDib& operator=(const CDib& other);
  ~CDib();

  int Width() const { return m_pInfo ? m_pInfo->biWidth : 0; }
  // Negative for a top-down bitmap.
  int Height() const { return m_pInfo ? m_pInfo->biHeight : 0; }
  int Bpp() const { return m_pInfo ? m_pInfo->biBitCount : 0; }
  int ByteWidth() const;
  int ColorsUsed() const;
  BOOL TopDown() const { return Height() < 0; }
  // Entries [first, first + count) of the colour table, clipped to the table.
  void GetPaletteEntries(int first, int count, RGBQUAD* entries) const;
  BYTE* Bits() const { return m_pBits; }
  BITMAPINFOHEADER* Info() const { return m_pInfo; }
  const BITMAPFILEHEADER& FileHeader() const { return m_fileHeader; }
  // The bytes of Bits().
  DWORD ImageSize() const;
  BOOL IsEmpty() const { return m_pInfo == nullptr; }
  BOOL IsInResource() const { return m_inResource; }
  void Free();

  // Whether a loader given a file handle closes it afterwards (yes by default).
  BOOL GetCloseHandle() const { return m_closeHandle; }
  void SetCloseHandle(BOOL close) { m_closeHandle = close ? 1 : 0; }

  // BMP file, from its start at the handle's position.
  BOOL Load(LPCSTR fileName);
  BOOL Load(HANDLE file);
  BOOL Load(const void* image, size_t size);
  // An RT_BITMAP resource; header and bits point into the resource (module null: the
  // resource chain).
  BOOL Load(UINT resourceId, HINSTANCE module);
  // A copy of a device bitmap through GetDIBits.
  BOOL Load(HBITMAP bitmap, HDC dc);
  // A library texture decoded on the device (null: the default one); pixels of alpha 0
  // become 0 with clearTransparent, and always for LoadObject.
  BOOL LoadTexture(BYTE* image, struct IDirect3DDevice7* device, bool clearTransparent);
  BOOL LoadObject(BYTE* image, struct IDirect3DDevice7* device);

  // A thumbnail record: a 40-byte header, the three colour masks, then the pixels, within
  // `available` bytes. False when the record holds no complete bitmap.
  BOOL LoadSwapData(const void* record, size_t available);
  // A BMP image in memory; on failure the previous contents stay.
  BOOL LoadThumbnail(const void* image, size_t size);

  // A new file replaces the old one only once it is written whole.
  BOOL Write(LPCSTR fileName);
  // From the handle's position. The handle stays open whatever happens.
  BOOL Write(HANDLE file);

 private:
  void Adopt(CDib& other);

  BITMAPFILEHEADER m_fileHeader{};
  BITMAPINFOHEADER* m_pInfo = nullptr;
  BYTE* m_pBits = nullptr;
  BYTE m_closeHandle = 1;
  BYTE m_inResource = 0;
};

// A bitmap rebuilt through a device-dependent bitmap of the screen.
class CDDbmp : public CDib {
 public:
  CDDbmp() = default;
  CDDbmp(UINT resourceId, HINSTANCE module) : CDib(resourceId, module) {}

 protected:
  BOOL LoadFromDib(CDib& other);
};

// Bytes of one padded row of `width` pixels at `bitsPerPixel`.
unsigned long long DibRowBytes(unsigned long long width, unsigned bitsPerPixel);
