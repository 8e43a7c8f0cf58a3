// Writes terrain triangles as a DXF drawing onto an open low-level file, one closed 3D
// polyline per triangle. The file belongs to the caller. Every record goes out in one write;
// a failed or short write is remembered so that the export can report it.
#pragma once

#include "platform/win32/WinTypes.h"

class CDxfWriter {
 public:
  explicit CDxfWriter(int fd) : m_fd(fd) {}

  // The arguments are not used.
  void WriteHeader(int a = 0, int b = 0);
  // Corners in inches, in the terrain's stored order; written in feet.
  void WriteTriangle(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz);
  void WriteFooter();

  BOOL HasFailed() const { return m_bFailed; }

 private:
  void WriteText(const char* pText, size_t nLength);
  // A record formatted into a buffer of nBuffer bytes (nFormatted as snprintf answered).
  void WriteRecord(const char* pText, int nFormatted, size_t nBuffer);

  int m_fd;
  BOOL m_bFailed = FALSE;
  // Handles count up from 2, one per entity, in hexadecimal as the format writes them.
  unsigned m_nNextHandle = 2;
};
