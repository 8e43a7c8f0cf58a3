// Where a named window or view was left: its rectangle and whether it was maximised, kept
// per user under the product's "Interface" key as a 17-byte binary value (left, top, right,
// bottom as little-endian 32-bit integers, then the maximised byte).
#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/Geometry.h"
#include "platform/win32/WinTypes.h"

struct ViewValues {
  CRect m_rect;
  BYTE m_maximized = 0;
};

class ViewPos {
 public:
  // A negative number: the value is the name under "Interface". Otherwise the value is the
  // number in decimal under the sub-key "Interface\<name>".
  explicit ViewPos(LPCSTR name, int viewNumber = -1);
  ViewPos(const ViewPos& other) = default;
  ViewPos& operator=(const ViewPos& other) = default;
  ViewPos& operator=(const CRect& rect);

  void SetViewPos(LPCSTR name, int viewNumber);

  // True when a value of exactly 17 bytes was read; otherwise the default rectangle and
  // not maximised.
  virtual BOOL Load(const CRect& defaultRect);
  // Writes unless saving is switched off for the process and `force` is not set.
  virtual BOOL Save(BOOL force = FALSE);
  virtual BOOL Exists();
  virtual void SetViewNumber(int viewNumber) { m_viewNumber = viewNumber; }
  virtual int GetViewNumber() const { return m_viewNumber; }

  BOOL WasMaximized() const { return m_values.m_maximized ? TRUE : FALSE; }
  void SetMaximized(BOOL maximized) { m_values.m_maximized = maximized ? 1 : 0; }
  const CRect& GetRect() const { return m_values.m_rect; }
  operator CRect() const { return m_values.m_rect; }  // NOLINT(google-explicit-constructor)

  static BOOL AllowSave();
  static void SetAllowSave(BOOL allow);

 private:
  // The key path and value name this position lives under.
  CString KeyPath() const;
  CString ValueName() const;

  ViewValues m_values;
  CString m_name;
  int m_viewNumber;
};
