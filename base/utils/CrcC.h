// CRC-32 of the IEEE polynomial in its reflected form, without the final inversion: the
// value is the complement of the usual CRC-32. Course digests are stored in this form.
#pragma once

#include <cstddef>

#include "platform/win32/WinTypes.h"

class CrcC {
 public:
  CrcC() = default;
  explicit CrcC(DWORD value) : m_value(value) {}
  CrcC(const void* data, size_t length) : m_value(MakeCRC(data, length)) {}

  CrcC& operator=(const CrcC&) = default;
  bool operator==(const CrcC& other) const { return m_value == other.m_value; }
  bool operator!=(const CrcC& other) const { return m_value != other.m_value; }

  DWORD GetValue() const { return m_value; }
  operator DWORD() const { return m_value; }  // NOLINT(google-explicit-constructor)

  // The register starts at 0xFFFFFFFF, so no data gives 0xFFFFFFFF.
  static DWORD MakeCRC(const void* data, size_t length);

 private:
  DWORD m_value = 0;
};
