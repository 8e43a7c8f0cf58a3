/*
 * Keeps the items of tool bars and status bars in vectors and mirrors them to native controls
 * through the window backend. Changes to the item list go into the vector first, and a Rebuild
 * then sends the whole list again. While the program idles, WM_IDLEUPDATECMDUI reaches
 * OnIdleUpdateCmdUI, which finds the frame and calls the bar's OnUpdateCmdUI; that walks the items
 * with a CCmdUI object whose overrides turn the handlers' answers into button or pane state. The
 * window has to be created before the items are set, since creating it does not send them.
 */
#include "platform/mfc/CToolBar.h"

#include <cstring>

#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/Resources.h"
#include "platform/win32/internal/WindowBackend.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

// The first line of a command's string: its prompt; the part after '\n' is its tip.
void PromptAndTip(UINT id, std::string* prompt, std::string* tip) {
  std::string text;
  // Without a string for the id, both outputs keep what they held.
  if (!FindStringInResourceChain(id, &text)) return;
  size_t nl = text.find('\n');
  // "Open a file\nOpen" gives the prompt "Open a file" and the tip "Open". With no newline, nl is
  // npos and substr takes the whole text as the prompt.
  if (prompt) *prompt = text.substr(0, nl);
  if (tip) *tip = nl == std::string::npos ? std::string() : text.substr(nl + 1);
}

}  // namespace

// ---- CControlBar ----

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

BOOL CControlBar::CreateBar(LPCSTR className, CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  // dwStyle mixes two sets of flags. The CBRS_ALL bits stay with the bar and are masked out of the
  // window style below, where the same bits could mean something else to the window.
  m_dwStyle = dwStyle & CBRS_ALL;
  // A parent that is not a frame leaves the dock site null; the bar is then created without being
  // registered with a frame.
  m_pDockSite = pParentWnd ? dynamic_cast<CFrameWnd*>(pParentWnd) : nullptr;
  DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD;
  if (!CreateEx(0, className, "", windowStyle, 0, 0, 0, 0, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID))))
    return FALSE;
  // The frame learns of the bar only once its window exists, so a failed creation leaves no entry
  // behind.
  if (m_pDockSite) m_pDockSite->AddControlBar(this);
  return TRUE;
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
  m_dwDockStyle = dwDockStyle;
  // Only the four alignment bits reach the backend; CBRS_ALIGN_ANY sets all four sides. The window
  // must exist, as the call goes by m_hWnd.
  UINT sides = 0;
  if (dwDockStyle & CBRS_ALIGN_TOP) sides |= kBarTop;
  if (dwDockStyle & CBRS_ALIGN_BOTTOM) sides |= kBarBottom;
  if (dwDockStyle & CBRS_ALIGN_LEFT) sides |= kBarLeft;
  if (dwDockStyle & CBRS_ALIGN_RIGHT) sides |= kBarRight;
  GetWindowBackend().SetToolBarDocking(m_hWnd, sides);
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  // A hidden bar skips the work; its items are brought up to date at the first idle update after
  // it is shown.
  if (!IsWindowVisible()) return 0;
  CFrameWnd* target = m_pDockSite;
  // A bar without a dock site can still be served by a parent that is a frame. With neither, no
  // update takes place.
  if (!target) target = dynamic_cast<CFrameWnd*>(GetParent());
  if (target) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
  return 0;
}

// ---- CToolBar ----

// The bytes of the image file that holds the button pictures side by side.
struct CToolBar::Images {
  // Holds the encoded file as it was given, not decoded pixels; width and height below are those
  // of one button.
  std::vector<BYTE> strip;
  int width = 16;
  int height = 15;
};

namespace {

// Carries a command handler's answers to one tool bar button; m_nIndex says which, and the update
// loop moves it along.
class ToolCmdUI : public CCmdUI {
 public:
  HWND bar = nullptr;
  void Enable(BOOL bOn) override {
    GetWindowBackend().EnableToolBarButton(bar, static_cast<int>(m_nIndex), bOn != FALSE);
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int nCheck) override {
    // The backend knows only on and off, so any nonzero check value, 2 included, shows as checked.
    GetWindowBackend().CheckToolBarButton(bar, static_cast<int>(m_nIndex), nCheck != 0);
  }
  void SetText(LPCSTR) override {}
};

}  // namespace

// The destructor frees this object. Images is only declared in the header, so both the new and the
// delete have to stand here, where the type is complete.
CToolBar::CToolBar() : m_images(new Images) {}

CToolBar::~CToolBar() {
  delete m_images;
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateBar("afxtoolbar", pParentWnd, dwStyle, nID);
}

// The control style and the borders are accepted for the framework's signature and have no effect.
BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, CRect, UINT nID) {
  return Create(pParentWnd, dwStyle, nID);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
  return LoadToolBar(MAKEINTRESOURCE(nIDResource));
}

BOOL CToolBar::LoadToolBar(LPCSTR lpszResourceName) {
  HINSTANCE instance = AfxFindResourceHandle(lpszResourceName, RT_TOOLBAR);
  HRSRC resource = FindResource(instance, lpszResourceName, RT_TOOLBAR);
  if (!resource) return FALSE;
  auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
  DWORD size = SizeofResource(instance, resource);
  // Reads a little-endian word byte by byte, which also works at odd addresses: the bytes 0x10
  // 0x00 give 16. It checks no bounds, so the size tests must come before the reads they cover.
  auto word = [&](size_t at) { return static_cast<WORD>(data[at] | (data[at + 1] << 8)); };
  if (!data || size < 8 || word(0) != 1) return FALSE;
  int width = word(2), height = word(4), count = word(6);
  if (width <= 0 || height <= 0 || width > 256 || height > 256) return FALSE;
  // The header takes 8 bytes and each id 2, so a count of 5 needs at least 18 bytes.
  if (size < 8u + 2u * static_cast<DWORD>(count)) return FALSE;
  std::vector<UINT> ids;
  for (int i = 0; i < count; ++i) ids.push_back(word(8 + 2 * static_cast<size_t>(i)));
  // The bitmap is optional and is searched for on its own, since another module than the one with
  // the tool bar data may hold it.
  if (HRSRC bitmap = FindResource(AfxFindResourceHandle(lpszResourceName, RT_BITMAP), lpszResourceName, RT_BITMAP)) {
    HINSTANCE bitmapModule = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    SetBitmapData(LockResource(LoadResource(bitmapModule, bitmap)), SizeofResource(bitmapModule, bitmap), width,
                  height);
  } else {
    // With no bitmap only the button size is taken over; a strip loaded earlier stays.
    m_images->width = width;
    m_images->height = height;
  }
  return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

BOOL CToolBar::SetBitmapData(const void* data, size_t size, int buttonWidth, int buttonHeight) {
  // The image file may be at most 16 MB (16 << 20 = 16777216 bytes).
  if (!data || size == 0 || size > (16u << 20) || buttonWidth <= 0 || buttonHeight <= 0) return FALSE;
  int width = 0;
  int height = 0;
  // Serves to test that the backend can read the image; the size it reports is not used. Nothing
  // has been stored yet, so a failure leaves the old pictures in place.
  if (!GetWindowBackend().ImageFileSize(data, size, &width, &height)) return FALSE;
  const BYTE* bytes = static_cast<const BYTE*>(data);
  // The bytes are copied because each later Rebuild sends them again, when the caller's memory may
  // be gone.
  m_images->strip.assign(bytes, bytes + size);
  m_images->width = buttonWidth;
  m_images->height = buttonHeight;
  Rebuild();
  return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  m_buttons.clear();
  // Counts pictures, not items, as separators have none in the strip: a button, a separator and a
  // button get the images 0, -1 and 1.
  int image = 0;
  for (int i = 0; i < nIDCount; ++i) {
    Button button;
    button.id = lpIDArray ? lpIDArray[i] : 0;
    button.style = button.id == ID_SEPARATOR ? TBBS_SEPARATOR : TBBS_BUTTON;
    if (button.id != ID_SEPARATOR) button.image = image++;
    m_buttons.push_back(button);
  }
  Rebuild();
  return TRUE;
}

// Sends the complete content each time, so the vector and the control cannot drift apart item by
// item. Without a tool bar window it does nothing, and the items wait in m_buttons for the next
// call.
void CToolBar::Rebuild() {
  if (!GetWindowBackend().IsToolBar(m_hWnd)) return;
  ToolBarContent content;
  // Points into m_images without copying, so the strip must not change before SetToolBarButtons
  // returns.
  content.strip = m_images->strip.data();
  content.stripSize = m_images->strip.size();
  content.imageWidth = m_images->width;
  content.imageHeight = m_images->height;
  for (const Button& button : m_buttons) {
    ToolBarButtonInfo info;
    info.id = button.id;
    info.style = button.style;
    info.image = button.image;
    if (!(button.style & TBBS_SEPARATOR)) PromptAndTip(button.id, &info.prompt, &info.tip);
    content.buttons.push_back(info);
  }
  GetWindowBackend().SetToolBarButtons(m_hWnd, ::GetParent(m_hWnd), content);
}

UINT CToolBar::GetItemID(int nIndex) const {
  // An index out of range gives 0, which is also what a separator gives in a tool bar resource.
  if (nIndex < 0 || nIndex >= GetCount()) return 0;
  return m_buttons[static_cast<size_t>(nIndex)].id;
}

// Finds the first match, so looking for ID_SEPARATOR gives the first separator. -1 means no such
// item.
int CToolBar::CommandToIndex(UINT nIDFind) const {
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i].id == nIDFind) return static_cast<int>(i);
  return -1;
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return 0;
  return m_buttons[static_cast<size_t>(nIndex)].style;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  // Replaces the whole style; to add a flag, combine it with GetButtonStyle first.
  m_buttons[static_cast<size_t>(nIndex)].style = nStyle;
  Rebuild();
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  *lpRect = GetWindowBackend().ToolBarItemRect(m_hWnd, nIndex);
}

void CToolBar::PressButton(int nIndex) {
  GetWindowBackend().PressToolBarButton(m_hWnd, nIndex);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  if (!GetWindowBackend().IsToolBar(m_hWnd)) return;
  // One object serves all buttons; the loop sets its index and id before each DoUpdate. Separators
  // are passed over but still count, so m_nIndex stays the position in m_buttons.
  ToolCmdUI state;
  state.bar = m_hWnd;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(m_buttons.size());
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    if (m_buttons[i].style & TBBS_SEPARATOR) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = m_buttons[i].id;
    state.DoUpdate(pTarget, bDisableIfNoHndler);
  }
  // Commands the tool bar itself answers (none) would come here.
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// ---- CStatusBar ----

namespace {

class StatusCmdUI : public CCmdUI {
 public:
  CStatusBar* bar = nullptr;
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    // Covers a pane list that has become shorter than the index.
    if (!bar || m_nIndex >= bar->m_panes.size()) return;
    // A disabled indicator shows no text.
    CStatusBar::Pane& pane = bar->m_panes[m_nIndex];
    bool shown = bOn != FALSE;
    // Handlers run at each idle update, so the pane is sent again only when its state really
    // changes.
    if (pane.shown != shown) {
      pane.shown = shown;
      // SetPaneText assigns to pane.text, so it gets a copy rather than a pointer into the string
      // it is about to overwrite.
      std::string text = pane.text;
      bar->SetPaneText(static_cast<int>(m_nIndex), text.c_str());
    }
  }
  void SetCheck(int) override {}
  void SetText(LPCSTR lpszText) override {
    if (bar) bar->SetPaneText(static_cast<int>(m_nIndex), lpszText);
  }
};

}  // namespace

CStatusBar::CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateBar("afxstatusbar", pParentWnd, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, UINT nID) {
  return Create(pParentWnd, dwStyle, nID);
}

// Builds a pane for each id even when a string is missing; the FALSE result only tells that some
// pane has no text.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  m_panes.clear();
  BOOL all = TRUE;
  for (int i = 0; i < nIDCount; ++i) {
    Pane pane;
    pane.id = lpIDArray ? lpIDArray[i] : 0;
    if (pane.id != ID_SEPARATOR) {
      if (!FindStringInResourceChain(pane.id, &pane.text)) all = FALSE;
    }
    // Only a separator in first place becomes the stretching message pane; one further along is an
    // ordinary pane.
    pane.style = (i == 0 && pane.id == ID_SEPARATOR) ? (SBPS_NOBORDERS | SBPS_STRETCH) : SBPS_NORMAL;
    m_panes.push_back(pane);
  }
  Rebuild();
  return all;
}

void CStatusBar::Rebuild() {
  std::vector<StatusBarPaneInfo> panes;
  for (const Pane& pane : m_panes) panes.push_back(StatusBarPaneInfo{pane.style, pane.width, pane.text});
  // The list goes by pointer so that the backend can fill in widths; they are copied back below
  // for GetPaneInfo and the next Rebuild.
  if (!GetWindowBackend().SetStatusBarPanes(m_hWnd, &panes)) return;
  for (size_t i = 0; i < m_panes.size(); ++i) {
    m_panes[i].width = panes[i].width;
    // The list above carried the text of hidden panes too; Show blanks those again.
    Show(static_cast<int>(i));
  }
}

void CStatusBar::Show(int index) {
  if (index < 0 || index >= GetCount()) return;
  const Pane& pane = m_panes[static_cast<size_t>(index)];
  // Hiding affects only what is displayed. The pane keeps its text, which returns once it is
  // enabled.
  GetWindowBackend().SetStatusBarPaneText(m_hWnd, index,
                                          pane.shown && !(pane.style & SBPS_DISABLED) ? pane.text : std::string());
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  // A null pointer clears the text. New text for a hidden pane is stored now and appears when the
  // pane is shown.
  m_panes[static_cast<size_t>(nIndex)].text = lpszNewText ? lpszNewText : "";
  Show(nIndex);
  return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return CString();
  // Gives the stored text, even while the pane is hidden and displays nothing.
  return CString(m_panes[static_cast<size_t>(nIndex)].text.c_str());
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const {
  rString = GetPaneText(nIndex);
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  Pane& pane = m_panes[static_cast<size_t>(nIndex)];
  pane.id = nID;
  pane.style = nStyle;
  pane.width = cxWidth;
  // The width of a stretching pane is stored but not sent, as such a pane takes its width from the
  // room in the bar.
  if (!(nStyle & SBPS_STRETCH)) GetWindowBackend().SetStatusBarPaneWidth(m_hWnd, nIndex, cxWidth);
  Show(nIndex);
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  // The outputs are set to zero for a bad index, so the caller never reads uninitialized values.
  if (nIndex < 0 || nIndex >= GetCount()) {
    nID = 0;
    nStyle = 0;
    cxWidth = 0;
    return;
  }
  const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
  nID = pane.id;
  nStyle = pane.style;
  cxWidth = pane.width;
}

UINT CStatusBar::GetItemID(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].id : 0;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (size_t i = 0; i < m_panes.size(); ++i)
    if (m_panes[i].id == nIDFind) return static_cast<int>(i);
  return -1;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  *lpRect = GetWindowBackend().StatusBarPaneRect(m_hWnd, nIndex);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
  StatusCmdUI state;
  state.bar = this;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(m_panes.size());
  for (size_t i = 0; i < m_panes.size(); ++i) {
    // Separators, the message pane among them, have no command of their own, so their text changes
    // only through direct calls.
    if (m_panes[i].id == ID_SEPARATOR) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = m_panes[i].id;
    // Passes FALSE whatever the caller asked for, so that an indicator without a handler is not
    // disabled, which would blank its text.
    state.DoUpdate(pTarget, FALSE);
  }
}
