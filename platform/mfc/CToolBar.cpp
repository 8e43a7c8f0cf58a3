#include "platform/mfc/CToolBar.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <cstring>

#include "platform/mfc/CFrameWnd.h"
#include "platform/qt/QtInternal.h"
#include "platform/win32/Resources.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

QWidget* WidgetOf(HWND hwnd) {
  WindowObject* object = LookupWindow(hwnd);
  return object ? object->widget.data() : nullptr;
}

// The first line of a command's string: its prompt; the part after '\n' is its tip.
void PromptAndTip(UINT id, std::string* prompt, std::string* tip) {
  std::string text;
  if (!FindStringInResourceChain(id, &text)) return;
  size_t nl = text.find('\n');
  if (prompt) *prompt = text.substr(0, nl);
  if (tip) *tip = nl == std::string::npos ? std::string() : text.substr(nl + 1);
}

}  // namespace

// ---- CControlBar ----

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

BOOL CControlBar::CreateBar(LPCSTR className, CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  m_dwStyle = dwStyle & CBRS_ALL;
  m_pDockSite = pParentWnd ? dynamic_cast<CFrameWnd*>(pParentWnd) : nullptr;
  DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD;
  if (!CreateEx(0, className, "", windowStyle, 0, 0, 0, 0, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID))))
    return FALSE;
  if (m_pDockSite) m_pDockSite->AddControlBar(this);
  return TRUE;
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
  m_dwDockStyle = dwDockStyle;
  if (auto* bar = dynamic_cast<QToolBar*>(WidgetOf(m_hWnd))) {
    Qt::ToolBarAreas areas;
    if (dwDockStyle & CBRS_ALIGN_TOP) areas |= Qt::TopToolBarArea;
    if (dwDockStyle & CBRS_ALIGN_BOTTOM) areas |= Qt::BottomToolBarArea;
    if (dwDockStyle & CBRS_ALIGN_LEFT) areas |= Qt::LeftToolBarArea;
    if (dwDockStyle & CBRS_ALIGN_RIGHT) areas |= Qt::RightToolBarArea;
    bar->setAllowedAreas(areas ? areas : Qt::TopToolBarArea);
    bar->setMovable(areas != Qt::ToolBarAreas());
  }
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (!IsWindowVisible()) return 0;
  CFrameWnd* target = m_pDockSite;
  if (!target) target = dynamic_cast<CFrameWnd*>(GetParent());
  if (target) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
  return 0;
}

// ---- CToolBar ----

struct CToolBar::Images {
  QImage strip;
  int width = 16;
  int height = 15;
};

namespace {

class ToolCmdUI : public CCmdUI {
 public:
  QAction* action = nullptr;
  void Enable(BOOL bOn) override {
    if (action) action->setEnabled(bOn != FALSE);
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int nCheck) override {
    if (!action) return;
    action->setCheckable(true);
    action->setChecked(nCheck != 0);
  }
  void SetText(LPCSTR) override {}
};

}  // namespace

CToolBar::CToolBar() : m_images(new Images) {}

CToolBar::~CToolBar() {
  delete m_images;
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateBar("afxtoolbar", pParentWnd, dwStyle, nID);
}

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
  auto word = [&](size_t at) { return static_cast<WORD>(data[at] | (data[at + 1] << 8)); };
  if (!data || size < 8 || word(0) != 1) return FALSE;
  int width = word(2), height = word(4), count = word(6);
  if (width <= 0 || height <= 0 || width > 256 || height > 256) return FALSE;
  if (size < 8u + 2u * static_cast<DWORD>(count)) return FALSE;
  std::vector<UINT> ids;
  for (int i = 0; i < count; ++i) ids.push_back(word(8 + 2 * static_cast<size_t>(i)));
  if (HRSRC bitmap = FindResource(AfxFindResourceHandle(lpszResourceName, RT_BITMAP), lpszResourceName, RT_BITMAP)) {
    HINSTANCE bitmapModule = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    SetBitmapData(LockResource(LoadResource(bitmapModule, bitmap)), SizeofResource(bitmapModule, bitmap), width,
                  height);
  } else {
    m_images->width = width;
    m_images->height = height;
  }
  return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

BOOL CToolBar::SetBitmapData(const void* data, size_t size, int buttonWidth, int buttonHeight) {
  if (!data || size == 0 || size > (16u << 20) || buttonWidth <= 0 || buttonHeight <= 0) return FALSE;
  QImage image;
  if (!image.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size))) return FALSE;
  m_images->strip = image;
  m_images->width = buttonWidth;
  m_images->height = buttonHeight;
  Rebuild();
  return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  m_buttons.clear();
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

void CToolBar::Rebuild() {
  auto* bar = dynamic_cast<QToolBar*>(WidgetOf(m_hWnd));
  if (!bar) return;
  bar->clear();
  bar->setIconSize(QSize(m_images->width, m_images->height));
  HWND owner = ::GetParent(m_hWnd);
  for (const Button& button : m_buttons) {
    if (button.style & TBBS_SEPARATOR) {
      bar->addSeparator();
      continue;
    }
    QAction* action = bar->addAction(QString());
    action->setData(button.id);
    if (button.image >= 0 && !m_images->strip.isNull() &&
        (button.image + 1) * m_images->width <= m_images->strip.width()) {
      QImage piece = m_images->strip.copy(button.image * m_images->width, 0, m_images->width, m_images->height);
      action->setIcon(QIcon(QPixmap::fromImage(piece)));
    }
    std::string prompt, tip;
    PromptAndTip(button.id, &prompt, &tip);
    action->setText(FromAnsi(tip.empty() ? prompt : tip));
    action->setToolTip(FromAnsi(tip));
    action->setStatusTip(FromAnsi(prompt));
    action->setCheckable((button.style & TBBS_CHECKBOX) != 0);
    if (button.style & TBBS_HIDDEN) action->setVisible(false);
    UINT id = button.id;
    QObject::connect(action, &QAction::triggered, action, [owner, id] {
      if (::IsWindow(owner)) ::SendMessage(owner, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    });
    QObject::connect(action, &QAction::hovered, action, [owner, id] {
      if (::IsWindow(owner)) ::SendMessage(owner, WM_SETMESSAGESTRING, id, 0);
    });
  }
}

UINT CToolBar::GetItemID(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return 0;
  return m_buttons[static_cast<size_t>(nIndex)].id;
}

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
  m_buttons[static_cast<size_t>(nIndex)].style = nStyle;
  Rebuild();
}

namespace {
QAction* ActionAt(QToolBar* bar, int index) {
  if (!bar) return nullptr;
  QList<QAction*> actions = bar->actions();
  return index >= 0 && index < actions.size() ? actions[index] : nullptr;
}
}  // namespace

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  auto* bar = dynamic_cast<QToolBar*>(WidgetOf(m_hWnd));
  QAction* action = ActionAt(bar, nIndex);
  QWidget* widget = action ? bar->widgetForAction(action) : nullptr;
  QRect r = widget ? widget->geometry() : QRect();
  *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CToolBar::PressButton(int nIndex) {
  auto* bar = dynamic_cast<QToolBar*>(WidgetOf(m_hWnd));
  if (QAction* action = ActionAt(bar, nIndex); action && action->isEnabled()) action->trigger();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  auto* bar = dynamic_cast<QToolBar*>(WidgetOf(m_hWnd));
  if (!bar) return;
  ToolCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(m_buttons.size());
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    if (m_buttons[i].style & TBBS_SEPARATOR) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = m_buttons[i].id;
    state.action = ActionAt(bar, static_cast<int>(i));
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
    if (!bar || m_nIndex >= bar->m_panes.size()) return;
    // A disabled indicator shows no text.
    CStatusBar::Pane& pane = bar->m_panes[m_nIndex];
    bool shown = bOn != FALSE;
    if (pane.shown != shown) {
      pane.shown = shown;
      std::string text = pane.text;
      bar->SetPaneText(static_cast<int>(m_nIndex), text.c_str());
    }
  }
  void SetCheck(int) override {}
  void SetText(LPCSTR lpszText) override {
    if (bar) bar->SetPaneText(static_cast<int>(m_nIndex), lpszText);
  }
};

QStatusBar* StatusOf(HWND hwnd) {
  return dynamic_cast<QStatusBar*>(WidgetOf(hwnd));
}

QLabel* PaneLabel(QStatusBar* bar, int index) {
  if (!bar) return nullptr;
  return bar->findChild<QLabel*>(QStringLiteral("pane%1").arg(index), Qt::FindDirectChildrenOnly);
}

}  // namespace

CStatusBar::CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateBar("afxstatusbar", pParentWnd, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, UINT nID) {
  return Create(pParentWnd, dwStyle, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  m_panes.clear();
  BOOL all = TRUE;
  for (int i = 0; i < nIDCount; ++i) {
    Pane pane;
    pane.id = lpIDArray ? lpIDArray[i] : 0;
    if (pane.id != ID_SEPARATOR) {
      if (!FindStringInResourceChain(pane.id, &pane.text)) all = FALSE;
    }
    pane.style = (i == 0 && pane.id == ID_SEPARATOR) ? (SBPS_NOBORDERS | SBPS_STRETCH) : SBPS_NORMAL;
    m_panes.push_back(pane);
  }
  Rebuild();
  return all;
}

void CStatusBar::Rebuild() {
  QStatusBar* bar = StatusOf(m_hWnd);
  if (!bar) return;
  for (QLabel* old : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (old->objectName().startsWith(QStringLiteral("pane"))) {
      bar->removeWidget(old);
      delete old;
    }
  }
  QFontMetrics metrics(bar->font());
  for (size_t i = 0; i < m_panes.size(); ++i) {
    Pane& pane = m_panes[i];
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("pane%1").arg(i));
    if (!(pane.style & SBPS_NOBORDERS)) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (pane.width <= 0 && !(pane.style & SBPS_STRETCH))
      pane.width = metrics.horizontalAdvance(FromAnsi(pane.text)) + 6;
    if (pane.style & SBPS_STRETCH) {
      bar->addWidget(label, 1);
    } else {
      label->setFixedWidth(pane.width + 6);
      bar->addPermanentWidget(label);
    }
    Show(static_cast<int>(i));
  }
}

void CStatusBar::Show(int index) {
  QLabel* label = PaneLabel(StatusOf(m_hWnd), index);
  if (!label || index < 0 || index >= GetCount()) return;
  const Pane& pane = m_panes[static_cast<size_t>(index)];
  label->setText(pane.shown && !(pane.style & SBPS_DISABLED) ? FromAnsi(pane.text) : QString());
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  m_panes[static_cast<size_t>(nIndex)].text = lpszNewText ? lpszNewText : "";
  Show(nIndex);
  return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return CString();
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
  if (QLabel* label = PaneLabel(StatusOf(m_hWnd), nIndex); label && !(nStyle & SBPS_STRETCH))
    label->setFixedWidth(cxWidth + 6);
  Show(nIndex);
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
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
  QLabel* label = PaneLabel(StatusOf(m_hWnd), nIndex);
  QRect r = label ? label->geometry() : QRect();
  *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
  StatusCmdUI state;
  state.bar = this;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(m_panes.size());
  for (size_t i = 0; i < m_panes.size(); ++i) {
    if (m_panes[i].id == ID_SEPARATOR) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = m_panes[i].id;
    state.DoUpdate(pTarget, FALSE);
  }
}
