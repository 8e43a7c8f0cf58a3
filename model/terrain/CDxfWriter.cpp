#include "model/terrain/CDxfWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

void CDxfWriter::WriteText(const char* pText, size_t nLength) {
  while (nLength > 0 && !m_bFailed) {
    const ssize_t n = ::write(m_fd, pText, nLength);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      m_bFailed = TRUE;
      return;
    }
    pText += n;
    nLength -= static_cast<size_t>(n);
  }
}

void CDxfWriter::WriteHeader(int, int) {
  static const char kHeader[] = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  WriteText(kHeader, sizeof(kHeader) - 1);
}

void CDxfWriter::WriteTriangle(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy,
                               float cz) {
  // Every entity carries a handle of its own (readers that audit a drawing keep one entity of
  // each handle), and the polyline is marked 3D (closed, 3D: 9), or readers drop its z.
  char buffer[512];
  int n = std::snprintf(buffer, sizeof(buffer),
                        "  0\r\nPOLYLINE\r\n  8\r\n0\r\n  5\r\n%X\r\n  6\r\nCONTINUOUS\r\n 66\r\n1\r\n 70\r\n9\r\n",
                        m_nNextHandle++);
  WriteRecord(buffer, n, sizeof(buffer));
  const float corners[4][3] = {{ax, ay, az}, {bx, by, bz}, {cx, cy, cz}, {ax, ay, az}};
  for (const auto& p : corners) {
    n = std::snprintf(buffer, sizeof(buffer),
                      "  0\r\nVERTEX\r\n  8\r\n0\r\n  5\r\n%X\r\n  6\r\nCONTINUOUS\r\n 10\r\n%.2f\r\n 20\r\n%.2f\r\n 30\r\n%.2f\r\n",
                      m_nNextHandle++, static_cast<double>(p[0] / 12.0f), static_cast<double>(p[1] / 12.0f),
                      static_cast<double>(p[2] / 12.0f));
    WriteRecord(buffer, n, sizeof(buffer));
  }
  n = std::snprintf(buffer, sizeof(buffer), "  0\r\nSEQEND\r\n  8\r\n0\r\n  5\r\n%X\r\n", m_nNextHandle++);
  WriteRecord(buffer, n, sizeof(buffer));
}

void CDxfWriter::WriteRecord(const char* pText, int nFormatted, size_t nBuffer) {
  if (nFormatted < 0 || static_cast<size_t>(nFormatted) >= nBuffer) {
    // Only a huge or damaged coordinate gets here; writing part of it would corrupt the file.
    m_bFailed = TRUE;
    return;
  }
  WriteText(pText, static_cast<size_t>(nFormatted));
}

void CDxfWriter::WriteFooter() {
  static const char kFooter[] = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  WriteText(kFooter, sizeof(kFooter) - 1);
}
