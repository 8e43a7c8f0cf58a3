#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "language/Language.h"
#include "platform/mfc/ExtensionModule.h"
#include "language/text/internal/LanguageInternal.h"
#include "platform/win32/Locale.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Resources.h"

// Made by the resource compiler from resources/language.rc.
HMODULE LanguageResourceModule();

namespace {

AFX_EXTENSION_MODULE g_extension;
HINSTANCE g_instance = nullptr;
HWND g_mbWindow = nullptr;

// The library's attach and detach: its resources join the framework's search chain before
// any client code runs, and leave it when the library unloads.
struct LibraryLifetime {
  LibraryLifetime() {
    g_instance = LanguageResourceModule();
    if (!AfxInitExtensionModule(g_extension, g_instance)) {
      // Without its resources nothing that links the library can work.
      std::fputs("language: the framework refused the library's resources\n", stderr);
      std::abort();
    }
    new CDynLinkLibrary(g_extension);  // owned by the framework's library list
  }
  ~LibraryLifetime() { AfxTermExtensionModule(g_extension); }
};
const LibraryLifetime g_lifetime;

std::string TextOrEmpty(UINT id) {
  std::string text;
  language_detail::LoadText(id, &text);
  return text;
}

int ShowBox(const std::string& text, const std::string& caption, UINT style) {
  return MessageBox(g_mbWindow, text.c_str(), caption.c_str(), style);
}

}  // namespace

namespace language_detail {

bool LoadText(UINT id, std::string* out) {
  if (id == 0 || id > 0xFFFF) return false;  // beyond the table's ids; would alias a short id
  HINSTANCE module = GetTxtInstance();
  HRSRC found = FindResource(module, MAKEINTRESOURCE(id), RT_STRING);
  if (!found) return false;
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = LockResource(loaded);
  if (!data) return false;
  out->assign(static_cast<const char*>(data), SizeofResource(module, found));
  return true;
}

std::string TextOrMark(UINT id) {
  std::string text;
  return LoadText(id, &text) ? text : std::string("?");
}

bool LocaleText(LCTYPE type, int bufferSize, std::string* out) {
  std::string buffer(static_cast<size_t>(bufferSize), '\0');
  if (GetLocaleInfo(LOCALE_USER_DEFAULT, type, buffer.data(), bufferSize) <= 0) return false;
  out->assign(buffer.c_str());
  return true;
}

int ClampToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);  // truncates toward zero
}

int RoundHalfUpTowardZero(float value) {
  return ClampToInt(static_cast<double>(value + 0.5f));
}

}  // namespace language_detail

HINSTANCE GetTxtInstance() {
  // Registration is idempotent, so a call from another library's static initialiser that
  // runs before ours still finds the module.
  if (!g_instance) g_instance = LanguageResourceModule();
  return g_instance;
}

void SetMBWindow(HWND window) {
  g_mbWindow = window;
}

int MB(UINT textId, UINT captionId, UINT style) {
  return ShowBox(TextOrEmpty(textId), TextOrEmpty(captionId), style);
}

int MB(LPCSTR text, UINT captionId, UINT style) {
  return ShowBox(text ? text : "", TextOrEmpty(captionId), style);
}

int MB(UINT textId, LPCSTR caption, UINT style) {
  return ShowBox(TextOrEmpty(textId), caption ? caption : "", style);
}

int MB(LPCSTR text, LPCSTR caption, UINT style) {
  return ShowBox(text ? text : "", caption ? caption : "", style);
}

LPCSTR GetString(UINT id, CString& out) {
  out = language_detail::TextOrMark(id).c_str();
  return out;
}

int CatString(UINT id, CString& inOut) {
  inOut += language_detail::TextOrMark(id).c_str();
  return inOut.GetLength();
}
