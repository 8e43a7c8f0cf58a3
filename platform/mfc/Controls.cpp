/*
 * Creates the control windows and implements the calls that need more than one plain message.
 * Every Create hands its window class name to one shared helper, which makes a child window
 * through CWnd::CreateEx. The other methods keep almost no state of their own: they pack arguments
 * into a message, send it to the control and unpack the answer, so the window has to exist before
 * they are called.
 */
#include "platform/mfc/Controls.h"

#include <string>

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace {

// Adds only WS_CHILD to the caller's style. Other bits such as WS_VISIBLE, WS_TABSTOP or the
// control's own styles must come in dwStyle, or the control is created without them.
BOOL CreateControl(CWnd* wnd, LPCSTR className, LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return wnd->CreateEx(0, className, text, style | WS_CHILD, rect, parent, id);
}

}  // namespace

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, "BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

// The default drawing and measuring hooks do nothing, so an owner-drawn control gets its content
// from an override in a derived class.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) {
  SendMessage(BM_SETSTYLE, nStyle, bRedraw);
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, "EDIT", "", dwStyle, rect, pParentWnd, nID);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
  SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
  // Low word is the start, high word the end, both read as signed so that 0xFFFF means -1. For
  // example 0xFFFF0000 becomes SetSel(0, -1), which selects all the text.
  SetSel(static_cast<short>(LOWORD(dwSelection)), static_cast<short>(HIWORD(dwSelection)), bNoScroll);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  DWORD start = 0, end = 0;
  // The control fills two full 32-bit values through the pointers, so positions above 65535
  // survive, which the packed return value of EM_GETSEL cannot carry.
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  nStartChar = static_cast<int>(start);
  nEndChar = static_cast<int>(end);
}

void CEdit::ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo) {
  // With nothing selected the text is inserted at the caret. bCanUndo decides whether the user can
  // undo the replacement.
  SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
}

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, "STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, "LISTBOX", "", dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetText(int nIndex, LPSTR lpszBuffer) const {
  // The control writes into the buffer although Call takes a const pointer. The caller must
  // provide GetTextLen(nIndex) + 1 bytes.
  return Call(LB_GETTEXT, nIndex, lpszBuffer);
}

void CListBox::GetText(int nIndex, CString& rString) const {
  // The length is negative (LB_ERR) for an index that names no item, and the result is then an
  // empty string.
  int length = GetTextLen(nIndex);
  if (length < 0) {
    rString.Empty();
    return;
  }
  // The reported length leaves out the terminating null that LB_GETTEXT also writes: "abc" reports
  // 3 and needs 4 bytes.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(text.data()));
  rString = text.c_str();
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, "COMBOBOX", "", dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const {
  return Call(CB_GETLBTEXT, nIndex, lpszText);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  // Works like the list box's GetText: CB_ERR for a bad index is negative and empties the result,
  // otherwise one byte is added for the terminator.
  int length = GetLBTextLen(nIndex);
  if (length < 0) {
    rString.Empty();
    return;
  }
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(text.data()));
  rString = text.c_str();
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, "SCROLLBAR", "", dwStyle, rect, pParentWnd, nID);
}

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, "msctls_trackbar32", "", dwStyle, rect, pParentWnd, nID);
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, "msctls_updown32", "", dwStyle, rect, pParentWnd, nID);
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  DWORD range = GetRange();
  // UDM_GETRANGE returns the upper limit in the low word and the lower in the high word. The casts
  // to short restore the sign: 0xFFFB000A gives lower -5 and upper 10.
  lower = static_cast<short>(HIWORD(range));
  upper = static_cast<short>(LOWORD(range));
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
  // The message answers with the previous buddy's handle, which is what the caller gets back as a
  // window object.
  return CWnd::FromHandle(reinterpret_cast<HWND>(
      SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr))));
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
  return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY)));
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, "msctls_progress32", "", dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
  int range[2] = {0, 0};
  // TRUE only selects which limit the message returns, and that value is ignored here. Both limits
  // arrive through the array, whose two ints match PBRANGE's low and high fields.
  SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(range));
  nLower = range[0];
  nUpper = range[1];
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, "SysTabControl32", "", dwStyle, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
  TCITEM item{};
  // The mask tells the control to read the text field alone, so the other zeroed fields are
  // ignored. Inserting only reads the text, which is why the const can be cast away.
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPSTR>(lpszItem);
  return InsertItem(nItem, &item);
}
