#include "platform/mfc/DataExchange.h"

#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/mfc/Exceptions.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Resources.h"

namespace {

// The framework's own wording, used when no module of the chain has the prompt.
std::string Prompt(UINT id) {
  std::string text;
  if (FindStringInResourceChain(id, &text)) return text;
  switch (id) {
    case AFX_IDP_PARSE_INT:
      return "Please enter an integer.";
    case AFX_IDP_PARSE_REAL:
      return "Please enter a number.";
    case AFX_IDP_PARSE_INT_RANGE:
      return "Please enter an integer between %1 and %2.";
    case AFX_IDP_PARSE_REAL_RANGE:
      return "Please enter a number between %1 and %2.";
    case AFX_IDP_PARSE_STRING_SIZE:
      return "Please enter no more than %1 characters.";
    case AFX_IDP_PARSE_RADIO_BUTTON:
      return "Please select a button.";
    case AFX_IDP_PARSE_BYTE:
      return "Please enter an integer between 0 and 255.";
    case AFX_IDP_PARSE_UINT:
      return "Please enter a positive integer.";
    default:
      return std::string();
  }
}

void ReplaceAll(std::string* text, const char* marker, const std::string& value) {
  size_t at = 0;
  size_t length = std::strlen(marker);
  while ((at = text->find(marker, at)) != std::string::npos) {
    text->replace(at, length, value);
    at += value.size();
  }
}

void ShowPrompt(UINT id, const std::string& first = std::string(), const std::string& second = std::string()) {
  std::string text = Prompt(id);
  ReplaceAll(&text, "%1", first);
  ReplaceAll(&text, "%2", second);
  AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION, id);
}

std::string ControlText(HWND control) {
  return GetWindowTextString(control);
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A whole signed or unsigned integer with optional blanks around it, in range.
bool ParseInteger(const std::string& text, bool isSigned, long long lo, unsigned long long hi, long long* out) {
  const char* p = text.c_str();
  while (IsSpace(*p)) ++p;
  if (!*p) return false;
  errno = 0;
  char* end = nullptr;
  long long value;
  if (isSigned) {
    value = std::strtoll(p, &end, 10);
  } else {
    if (*p == '-') return false;
    value = static_cast<long long>(std::strtoull(p, &end, 10));
  }
  if (end == p || errno == ERANGE) return false;
  while (IsSpace(*end)) ++end;
  if (*end) return false;
  if (isSigned && (value < lo || (value > 0 && static_cast<unsigned long long>(value) > hi))) return false;
  if (!isSigned && static_cast<unsigned long long>(value) > hi) return false;
  *out = value;
  return true;
}

bool ParseReal(const std::string& text, double* out) {
  const char* p = text.c_str();
  while (IsSpace(*p)) ++p;
  if (!*p) return false;
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(p, &end);
  if (end == p || errno == ERANGE) return false;
  while (IsSpace(*end)) ++end;
  if (*end) return false;
  *out = value;
  return true;
}

template <class T>
void TextInteger(CDataExchange* pDX, int nIDC, T& value, bool isSigned, long long lo, unsigned long long hi,
                 UINT prompt) {
  HWND control = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    long long parsed = 0;
    if (!ParseInteger(ControlText(control), isSigned, lo, hi, &parsed)) {
      ShowPrompt(prompt);
      pDX->Fail();
    }
    value = static_cast<T>(parsed);
  } else {
    char text[32];
    if (isSigned)
      std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(value));
    else
      std::snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(value));
    SetWindowText(control, text);
  }
}

template <class T>
void TextReal(CDataExchange* pDX, int nIDC, T& value, int digits) {
  HWND control = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    double parsed = 0;
    if (!ParseReal(ControlText(control), &parsed)) {
      ShowPrompt(AFX_IDP_PARSE_REAL);
      pDX->Fail();
    }
    value = static_cast<T>(parsed);
  } else {
    char text[64];
    std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
    SetWindowText(control, text);
  }
}

// The buttons of a radio group: from nIDC's control to the next control with WS_GROUP.
std::vector<HWND> RadioGroup(HWND first) {
  std::vector<HWND> group;
  for (HWND hwnd = first; hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
    if (hwnd != first && (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_GROUP)) break;
    if (SendMessage(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) group.push_back(hwnd);
  }
  return group;
}

template <class T>
void RangeCheck(CDataExchange* pDX, T value, T lo, T hi, bool real) {
  if (!pDX->m_bSaveAndValidate) return;
  if (value >= lo && value <= hi) return;
  char loText[64], hiText[64];
  if (real) {
    std::snprintf(loText, sizeof(loText), "%.*g", FLT_DIG, static_cast<double>(lo));
    std::snprintf(hiText, sizeof(hiText), "%.*g", FLT_DIG, static_cast<double>(hi));
  } else if (std::is_signed_v<T>) {
    std::snprintf(loText, sizeof(loText), "%lld", static_cast<long long>(lo));
    std::snprintf(hiText, sizeof(hiText), "%lld", static_cast<long long>(hi));
  } else {
    std::snprintf(loText, sizeof(loText), "%llu", static_cast<unsigned long long>(lo));
    std::snprintf(hiText, sizeof(hiText), "%llu", static_cast<unsigned long long>(hi));
  }
  ShowPrompt(real ? AFX_IDP_PARSE_REAL_RANGE : AFX_IDP_PARSE_INT_RANGE, loText, hiText);
  pDX->Fail();
}

}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND control = GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  if (!control) {
    // A member bound to a control that the template lacks is a programming error.
    TRACE("DDX: no control %d in the dialog\n", nIDC);
    AfxThrowNotSupportedException();
  }
  m_idLastControl = control;
  m_bEditLastControl = FALSE;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND control = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_idLastControl && IsWindow(m_idLastControl)) {
    SetFocus(m_idLastControl);
    if (m_bEditLastControl) SendMessage(m_idLastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (CUserException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND control = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = ControlText(control).c_str();
  else
    SetWindowText(control, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  TextInteger(pDX, nIDC, value, true, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
  TextInteger(pDX, nIDC, value, false, 0, UINT32_MAX, AFX_IDP_PARSE_UINT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
  TextInteger(pDX, nIDC, value, true, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) {
  TextInteger(pDX, nIDC, value, true, INT16_MIN, INT16_MAX, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) {
  TextInteger(pDX, nIDC, value, false, 0, 255, AFX_IDP_PARSE_BYTE);
}
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
  TextReal(pDX, nIDC, value, FLT_DIG);
}
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  TextReal(pDX, nIDC, value, DBL_DIG);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(SendMessage(control, BM_GETCHECK, 0, 0));
  else
    SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND first = pDX->PrepareCtrl(nIDC);
  std::vector<HWND> group = RadioGroup(first);
  if (pDX->m_bSaveAndValidate) {
    value = -1;
    for (size_t i = 0; i < group.size(); ++i)
      if (SendMessage(group[i], BM_GETCHECK, 0, 0) == BST_CHECKED) value = static_cast<int>(i);
  } else {
    for (size_t i = 0; i < group.size(); ++i)
      SendMessage(group[i], BM_SETCHECK, static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    index = static_cast<int>(SendMessage(control, CB_GETCURSEL, 0, 0));
  else
    SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = ControlText(control).c_str();
  } else if (SendMessage(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
             CB_ERR) {
    SetWindowText(control, value);
  }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = ControlText(control).c_str();
    return;
  }
  LRESULT index = SendMessage(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(value.GetString()));
  if (index == CB_ERR)
    SetWindowText(control, value);
  else
    SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    index = static_cast<int>(SendMessage(control, LB_GETCURSEL, 0, 0));
  else
    SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    LRESULT index = SendMessage(control, LB_GETCURSEL, 0, 0);
    value.Empty();
    if (index != LB_ERR) {
      LRESULT length = SendMessage(control, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
      std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
      SendMessage(control, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
      value = text.c_str();
    }
  } else {
    SendMessage(control, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  }
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(SendMessage(control, TBM_GETPOS, 0, 0));
  else
    SendMessage(control, TBM_SETPOS, TRUE, value);
}

void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(SendMessage(control, SBM_GETPOS, 0, 0));
  else
    SendMessage(control, SBM_SETPOS, static_cast<WPARAM>(value), TRUE);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (rControl.m_hWnd) return;
  HWND control = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(control)) AfxThrowNotSupportedException();
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  RangeCheck(pDX, value, minVal, maxVal, false);
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  RangeCheck(pDX, value, minVal, maxVal, false);
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
  RangeCheck(pDX, value, minVal, maxVal, false);
}
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
  RangeCheck(pDX, value, minVal, maxVal, false);
}
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
  RangeCheck(pDX, value, minVal, maxVal, false);
}
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
  RangeCheck(pDX, value, minVal, maxVal, false);
}
void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal) {
  RangeCheck(pDX, value, minVal, maxVal, true);
}
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
  RangeCheck(pDX, value, minVal, maxVal, true);
}

void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars) {
  if (!pDX->m_bSaveAndValidate) {
    // Loading sets the limit on the control, as the framework does.
    if (pDX->m_idLastControl) SendMessage(pDX->m_idLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    return;
  }
  if (value.GetLength() > nChars) {
    ShowPrompt(AFX_IDP_PARSE_STRING_SIZE, std::to_string(nChars));
    pDX->Fail();
  }
}
