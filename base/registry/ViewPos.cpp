#include "base/registry/ViewPos.h"

#include <cstdio>

#include "base/utils/RegEntry.h"

namespace {

constexpr DWORD kValueSize = 17;
BOOL g_allowSave = TRUE;

void PutLong(BYTE* at, LONG value) {
  const DWORD v = static_cast<DWORD>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(v >> (8 * i));
}

LONG GetLongAt(const BYTE* at) {
  return static_cast<LONG>(static_cast<DWORD>(at[0]) | static_cast<DWORD>(at[1]) << 8 |
                           static_cast<DWORD>(at[2]) << 16 | static_cast<DWORD>(at[3]) << 24);
}

}  // namespace

ViewPos::ViewPos(LPCSTR name, int viewNumber) : m_name(name), m_viewNumber(viewNumber) {}

ViewPos& ViewPos::operator=(const CRect& rect) {
  m_values.m_rect = rect;
  return *this;
}

void ViewPos::SetViewPos(LPCSTR name, int viewNumber) {
  m_name = name;
  m_viewNumber = viewNumber;
}

BOOL ViewPos::AllowSave() { return g_allowSave; }
void ViewPos::SetAllowSave(BOOL allow) { g_allowSave = allow; }

CString ViewPos::KeyPath() const {
  CString path = CString(kProductKeyPath) + "\\Interface";
  if (m_viewNumber >= 0) path += CString("\\") + m_name;
  return path;
}

CString ViewPos::ValueName() const {
  if (m_viewNumber < 0) return m_name;
  char number[16];
  std::snprintf(number, sizeof number, "%d", m_viewNumber);
  return CString(number);
}

BOOL ViewPos::Load(const CRect& defaultRect) {
  // Opening never creates the key.
  RegEntry entry(HKEY_CURRENT_USER, KeyPath());
  BYTE bytes[kValueSize] = {};
  if (entry.GetValue(ValueName(), bytes, kValueSize) == kValueSize) {
    m_values.m_rect = CRect(GetLongAt(bytes), GetLongAt(bytes + 4), GetLongAt(bytes + 8), GetLongAt(bytes + 12));
    m_values.m_maximized = bytes[16] ? 1 : 0;
    return TRUE;
  }
  m_values.m_rect = defaultRect;
  m_values.m_maximized = 0;
  return FALSE;
}

BOOL ViewPos::Save(BOOL force) {
  if (!g_allowSave && !force) return FALSE;
  BYTE bytes[kValueSize];
  PutLong(bytes, m_values.m_rect.left);
  PutLong(bytes + 4, m_values.m_rect.top);
  PutLong(bytes + 8, m_values.m_rect.right);
  PutLong(bytes + 12, m_values.m_rect.bottom);
  bytes[16] = m_values.m_maximized ? 1 : 0;
  CreateRegEntry entry(HKEY_CURRENT_USER, KeyPath());
  return entry.SetValue(ValueName(), bytes, kValueSize, REG_BINARY) ? TRUE : FALSE;
}

BOOL ViewPos::Exists() {
  RegEntry entry(HKEY_CURRENT_USER, KeyPath());
  return entry.DoesValueExist(ValueName()) ? TRUE : FALSE;
}
