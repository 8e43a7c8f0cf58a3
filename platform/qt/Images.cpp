// Bitmap resources as GDI bitmaps.
#include <QImage>

#include <cstring>

#include "platform/qt/QtInternal.h"
#include "platform/win32/Gdi.h"

HBITMAP BitmapFromImageData(const BYTE* data, size_t size) {
  if (!data || size < 16 || size > (64u << 20)) return nullptr;
  const BYTE* dib = data;
  size_t dibSize = size;
  if (data[0] == 'B' && data[1] == 'M') {
    dib = data + sizeof(BITMAPFILEHEADER);
    dibSize = size - sizeof(BITMAPFILEHEADER);
  }
  BITMAPINFOHEADER header;
  if (dibSize >= sizeof(header)) {
    std::memcpy(&header, dib, sizeof(header));
    bool plausible = header.biSize >= sizeof(header) && header.biSize <= dibSize && header.biWidth > 0 &&
                     header.biWidth <= 16384 && header.biHeight != 0 && header.biHeight <= 16384 &&
                     header.biHeight >= -16384 && header.biPlanes == 1 &&
                     (header.biBitCount == 24 || header.biBitCount == 32 || header.biBitCount == 16 ||
                      header.biBitCount == 8 || header.biBitCount == 4 || header.biBitCount == 1) &&
                     (header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS);
    if (plausible) {
      size_t colours = header.biClrUsed ? header.biClrUsed : (header.biBitCount <= 8 ? (1u << header.biBitCount) : 0);
      if (header.biCompression == BI_BITFIELDS) colours = 3;
      size_t offset = header.biSize + colours * 4;
      size_t stride = ((static_cast<size_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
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
  QImage image;
  if (!image.loadFromData(data, static_cast<int>(size))) return nullptr;
  image = image.convertToFormat(QImage::Format_RGB32).mirrored(false, true);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = image.width();
  info.bmiHeader.biHeight = image.height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, image.constBits(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}
