// Image files (PNG, XPM, ...) that Qt reads: their size, and GDI bitmaps made of them.
#include <QImage>

#include "platform/qt/internal/QtWindowBackend.h"
#include "platform/win32/Gdi.h"

// Decodes an image file held in memory, either to report its size or to turn it into a GDI bitmap;
// failed decoding gives false or null.
bool QtWindowBackend::ImageFileSize(const void* data, size_t size, int* width, int* height) {
  QImage image;
  if (!image.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size))) return false;
  *width = image.width();
  *height = image.height();
  return true;
}

HBITMAP QtWindowBackend::CreateBitmapFromImageFile(const BYTE* data, size_t size) {
  QImage image;
  if (!image.loadFromData(data, static_cast<int>(size))) return nullptr;
  // A positive biHeight means the bottom row comes first, while QImage stores the top row first,
  // hence the vertical flip. RGB32 uses four bytes a pixel, so rows meet the DIB's four-byte
  // alignment without padding.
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
