// The framework's control classes: thin objects over the control windows' messages.
#pragma once

#include "platform/mfc/CWnd.h"

// A push button, check box, radio button or group box, depending on the BS_ style given to Create.
// The check state and highlight live in the window, not in this object.
class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 public:
  BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  // 0 is unchecked, 1 checked and 2 indeterminate, the last only for three-state buttons.
  void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
  // Returns a combination of bits for check state, highlight and focus, so test it with masks and
  // do not compare it with a single value.
  UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
  // Changes only the pressed look. The check state stays as it is and the parent gets no click
  // notification, unlike with Click.
  void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(bHighlight)); }
  // The low 16 bits of a window style belong to the control class and hold the BS_ values. The
  // general WS_ bits above them are masked off.
  UINT GetButtonStyle() const { return GetStyle() & 0xFFFFu; }
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
  // Simulates a user's click, so the parent receives BN_CLICKED and its handler runs before this
  // returns.
  void Click() { SendMessage(BM_CLICK); }
  // Owner-drawn buttons draw themselves here (the parent passes its WM_DRAWITEM on).
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
};

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
  // Packs the start into the low word and the end into the high word, so it suits only text whose
  // positions fit 16 bits. Use the overload with two references for longer text.
  DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
  void GetSel(int& nStartChar, int& nEndChar) const;
  // Zero does not forbid input: it sets the control's largest limit. The limit restrains what the
  // user enters, not text already present or set by the program.
  void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars)); }
  void SetLimitText(UINT nMax) { SendMessage(EM_LIMITTEXT, nMax); }
  UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }
  void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);
  // The control raises this flag when the user edits the text. Clear it with SetModify(FALSE)
  // after saving or loading, so that it reports later edits only.
  BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
  void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, bModified); }
};

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
 public:
  // Labels created with the default id all share it, so a lookup by id cannot single one out. Give
  // a label its own id if it must be found later.
  BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
};

// A list of items, each with a text and one pointer-sized value. Indexes count from 0, and
// failures come back as negative numbers (LB_ERR, LB_ERRSPACE).
class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // The message ignores the index argument. With LBS_SORT the item lands at its sorted place, so
  // use the returned index, not GetCount() - 1, to attach item data.
  int AddString(LPCSTR lpszItem) { return Call(LB_ADDSTRING, 0, lpszItem); }
  // Puts the item exactly at nIndex, even in a sorted list, and -1 appends it.
  int InsertString(int nIndex, LPCSTR lpszItem) { return Call(LB_INSERTSTRING, nIndex, lpszItem); }
  // Returns the number of items left. Those behind the deleted one move down by one, so a loop
  // that deletes several should run from the highest index to the lowest.
  int DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex)); }
  // Drops the items with their data values. Memory that an item's data pointer refers to is not
  // freed and stays with the caller.
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
  // Passing -1 clears the selection, and the return value is then LB_ERR although nothing failed.
  // For single-selection lists; the parent gets no LBN_SELCHANGE.
  int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
  int GetText(int nIndex, LPSTR lpszBuffer) const;
  void GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex))); }
  DWORD_PTR GetItemData(int nIndex) const {
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
  }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
  }
  // For an invalid index GetItemData yields LB_ERR, so the pointer has all bits set and is not
  // null. Check the index first; a null test does not catch this case.
  void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
  // Matches items that begin with the text, ignoring case. The search starts behind nStartAfter
  // and wraps round to the top; -1 searches the whole list from its first item.
  int FindString(int nStartAfter, LPCSTR lpszItem) const { return Call(LB_FINDSTRING, nStartAfter, lpszItem); }
  // Takes the same start index as FindString, but the whole item text must match, still ignoring
  // case.
  int FindStringExact(int nStartAfter, LPCSTR lpszItem) const { return Call(LB_FINDSTRINGEXACT, nStartAfter, lpszItem); }
  // Finds by prefix as FindString does and also selects the match. Without a match the current
  // selection is kept.
  int SelectString(int nStartAfter, LPCSTR lpszItem) { return Call(LB_SELECTSTRING, nStartAfter, lpszItem); }
  int SetTopIndex(int nIndex) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex))); }
  int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }

 private:
  // Shared by the messages that take an index and a text pointer. The cast widens with the sign,
  // so -1 reaches the control as -1. The pointer travels as an integer, which also lets LB_GETTEXT
  // write through it.
  int Call(UINT message, int index, LPCSTR text) const {
    return static_cast<int>(SendMessage(message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
};

// An edit or static field joined to a list. The list half follows the list box's rules for
// indexes, sorting, searching and item data, but uses CB_ messages and reports CB_ERR.
class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int AddString(LPCSTR lpszString) { return Call(CB_ADDSTRING, 0, lpszString); }
  int InsertString(int nIndex, LPCSTR lpszString) { return Call(CB_INSERTSTRING, nIndex, lpszString); }
  int DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  // Also puts the item's text into the selection field; -1 clears both and returns CB_ERR. The
  // parent gets no CBN_SELCHANGE, so code that depends on the selection must be run by the caller.
  int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
  int GetLBText(int nIndex, LPSTR lpszText) const;
  void GetLBText(int nIndex, CString& rString) const;
  // Excludes the terminating null, so a buffer for GetLBText needs one more byte.
  int GetLBTextLen(int nIndex) const {
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
  }
  DWORD_PTR GetItemData(int nIndex) const {
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
  }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
  }
  void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
  int FindString(int nStartAfter, LPCSTR lpszString) const { return Call(CB_FINDSTRING, nStartAfter, lpszString); }
  int FindStringExact(int nIndexStart, LPCSTR lpszFind) const { return Call(CB_FINDSTRINGEXACT, nIndexStart, lpszFind); }
  int SelectString(int nStartAfter, LPCSTR lpszString) { return Call(CB_SELECTSTRING, nStartAfter, lpszString); }
  void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, bShowIt); }
  BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
  // Index -1 sets the height of the selection field. For the list, the index matters only with
  // CBS_OWNERDRAWVARIABLE; otherwise one height serves all items.
  int SetItemHeight(int nIndex, UINT cyItemHeight) {
    return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), cyItemHeight));
  }
  // -1: the selection field's height; else the list's items'.
  int GetItemHeight(int nIndex) const {
    return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
  }
  // Owner-drawn combo boxes draw and measure their items here (the parent passes its
  // WM_DRAWITEM and WM_MEASUREITEM on when it has no handler of its own).
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  // Called with the item's id and data filled in; the override answers by writing the height into
  // itemHeight.
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  // Limits typing in the edit field only, and 0 stands for the control's largest limit.
  BOOL LimitText(int nMaxChars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars))); }

 private:
  int Call(UINT message, int index, LPCSTR text) const {
    return static_cast<int>(SendMessage(message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
};

// A scroll bar that is a window of its own. It answers SBM_ messages, whereas a window's built-in
// bars belong to that window.
class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetScrollPos() const { return static_cast<int>(SendMessage(SBM_GETPOS)); }
  int SetScrollPos(int nPos, BOOL = TRUE) { return static_cast<int>(SendMessage(SBM_SETPOS, static_cast<WPARAM>(nPos))); }
  void SetScrollRange(int nMinPos, int nMaxPos, BOOL = TRUE) {
    SendMessage(SBM_SETRANGE, static_cast<WPARAM>(nMinPos), nMaxPos);
  }
  // The control writes both limits through the pointers, which must stay valid for the duration of
  // the call.
  void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const {
    SendMessage(SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos), reinterpret_cast<LPARAM>(lpMaxPos));
  }
};

class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
  // TRUE asks for a redraw, so the thumb moves at once.
  void SetPos(int nPos) { SendMessage(TBM_SETPOS, TRUE, nPos); }
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE) {
    // The lower limit is set without a redraw, so a requested repaint happens once, after both
    // limits are in place.
    SetRangeMin(nMin, FALSE);
    SetRangeMax(nMax, bRedraw);
  }
  void SetRangeMin(int nMin, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMIN, bRedraw, nMin); }
  void SetRangeMax(int nMax, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMAX, bRedraw, nMax); }
  void GetRange(int& nMin, int& nMax) const {
    nMin = GetRangeMin();
    nMax = GetRangeMax();
  }
  int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
  int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
  // The distance for Page Up, Page Down and clicks beside the thumb; returns the previous one. The
  // line size is its counterpart for the arrow keys.
  int SetPageSize(int nSize) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, nSize)); }
  int GetPageSize() const { return static_cast<int>(SendMessage(TBM_GETPAGESIZE)); }
  int SetLineSize(int nSize) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, nSize)); }
  int GetLineSize() const { return static_cast<int>(SendMessage(TBM_GETLINESIZE)); }
  // Takes effect only with the TBS_AUTOTICKS style: over a range of 0 to 100, a frequency of 10
  // marks every tenth position. SetTic places single marks instead.
  void SetTicFreq(int nFreq) { SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(nFreq)); }
  BOOL SetTic(int nTic) { return static_cast<BOOL>(SendMessage(TBM_SETTIC, 0, nTic)); }
  void ClearTics(BOOL bRedraw = FALSE) { SendMessage(TBM_CLEARTICS, bRedraw); }
  // The selection band, shown by a slider of style TBS_ENABLESELRANGE.
  void SetSelection(int nMin, int nMax) {
    // Neither message asks for a redraw, so the new band shows with the control's next repaint.
    SendMessage(TBM_SETSELSTART, FALSE, nMin);
    SendMessage(TBM_SETSELEND, FALSE, nMax);
  }
  void GetSelection(int& nMin, int& nMax) const {
    nMin = static_cast<int>(SendMessage(TBM_GETSELSTART));
    nMax = static_cast<int>(SendMessage(TBM_GETSELEND));
  }
  void ClearSel(BOOL bRedraw = FALSE) { SendMessage(TBM_CLEARSEL, bRedraw); }
};

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // The upper limit goes into the low word, the reverse of the progress bar's order. SetRange(-5,
  // 10) sends 0xFFFB000A.
  void SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
  // Sends full 32-bit limits, for ranges that a short cannot hold. Pair it with GetRange32,
  // SetPos32 and GetPos32, as the older messages carry 16 bits.
  void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
  DWORD GetRange() const { return static_cast<DWORD>(SendMessage(UDM_GETRANGE)); }
  void GetRange(int& lower, int& upper) const;
  void GetRange32(int& lower, int& upper) const {
    SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  }
  // The previous position comes back in the low 16 bits. Without the cast to short, -5 would be
  // returned as 65531.
  int SetPos(int nPos) { return static_cast<int>(static_cast<short>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(nPos, 0)))); }
  int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
  int SetPos32(int nPos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, nPos)); }
  // A position can have any value, so failure is reported separately: the control sets the BOOL to
  // nonzero, for example when the buddy's text is not a valid number.
  int GetPos32(LPBOOL lpbError = nullptr) const {
    return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
  }
  CWnd* SetBuddy(CWnd* pWndBuddy);
  CWnd* GetBuddy() const;
};

class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Lower limit in the low word, upper in the high word: SetRange(0, 100) sends 0x00640000.
  void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
  void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
  void GetRange(int& nLower, int& nUpper) const;
  int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
  int SetPos(int nPos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos))); }
  // Moves the bar by nPos from where it stands and returns the position before the move.
  int OffsetPos(int nPos) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(nPos))); }
  int SetStep(int nStep) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(nStep))); }
  // Advances by the amount given to SetStep, 10 if none was set. Past the upper limit the bar
  // starts again from the lower one, so a plain count of steps can wrap.
  int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

// Holds only the row of tabs. Showing the page that belongs to a tab is left to the owner of the
// control.
class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  LONG InsertItem(int nItem, LPCSTR lpszItem);
  // Returns the new tab's index, or -1 on failure. Tabs at or behind that place move up by one, so
  // indexes kept elsewhere must be adjusted.
  LONG InsertItem(int nItem, TCITEM* pTabCtrlItem) {
    return static_cast<LONG>(SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
  }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
  int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
  // Returns the previously selected index, or -1 if there was none. No TCN_SELCHANGE is sent to
  // the parent, so the caller has to switch the visible page itself.
  int SetCurSel(int nItem) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(nItem))); }
};
