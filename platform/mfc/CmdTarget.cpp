#include "platform/mfc/CmdTarget.h"

#include "platform/mfc/CWnd.h"
#include "platform/win32/Cursors.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {
const AFX_MSGMAP_ENTRY kNoEntries[] = {{0, 0, 0, 0, nullptr}};
const AFX_MSGMAP kCmdTargetMap = {nullptr, &kNoEntries[0]};
}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  return &kCmdTargetMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
  return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry && entry->pfn; ++entry) {
      if (entry->nMessage == nMessage && entry->nCode == nCode && nID >= entry->nID && nID <= entry->nLastID)
        return entry;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // WM_NOTIFY codes travel as MAKELONG(code, WM_NOTIFY).
  UINT message = WM_COMMAND;
  UINT code = static_cast<UINT>(nCode);
  if (static_cast<UINT>(HIWORD(static_cast<DWORD>(nCode))) == WM_NOTIFY) {
    message = WM_NOTIFY;
    code = static_cast<UINT>(static_cast<int>(static_cast<short>(LOWORD(static_cast<DWORD>(nCode)))));
  }
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry && entry->pfn; ++entry) {
      if (entry->nMessage != message || entry->nCode != code) continue;
      if (nID < entry->nID || nID > entry->nLastID) continue;
      if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = entry;
        return TRUE;
      }
      AFX_MSG_CALL call{message, 0, 0, nID, code, pExtra, TRUE};
      if (message == WM_NOTIFY) {
        auto* notify = static_cast<std::pair<NMHDR*, LRESULT*>*>(pExtra);
        call.lParam = reinterpret_cast<LPARAM>(notify->first);
        call.pExtra = notify->second;
      }
      if (code == CN_UPDATE_COMMAND_UI) {
        auto* ui = static_cast<CCmdUI*>(pExtra);
        ui->m_bContinueRouting = FALSE;
        entry->pfn(this, call);
        return !ui->m_bContinueRouting;
      }
      entry->pfn(this, call);
      if (call.handled) return TRUE;
    }
  }
  return FALSE;
}

void CCmdTarget::BeginWaitCursor() {
  BeginWaitCursorShape();
}

void CCmdTarget::EndWaitCursor() {
  EndWaitCursorShape();
}

void CCmdTarget::RestoreWaitCursor() {
  // The override cursor stays on while any wait is open; nothing to put back.
}

// ---- CCmdUI ----

CCmdUI::CCmdUI()
    : m_nID(0),
      m_nIndex(0),
      m_pMenu(nullptr),
      m_pSubMenu(nullptr),
      m_pOther(nullptr),
      m_bEnableChanged(FALSE),
      m_bContinueRouting(FALSE),
      m_nIndexMax(0),
      m_pParentMenu(nullptr) {}

void CCmdUI::Enable(BOOL bOn) {
  if (m_pOther && m_pOther->m_hWnd) {
    // A control losing the enable state must not keep the focus.
    if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
      if (HWND parent = ::GetParent(m_pOther->m_hWnd)) ::SetFocus(parent);
    }
    m_pOther->EnableWindow(bOn);
  }
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pOther && m_pOther->m_hWnd) m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
}

void CCmdUI::SetRadio(BOOL bOn) {
  SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCSTR lpszText) {
  if (m_pOther && m_pOther->m_hWnd) m_pOther->SetWindowText(lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  if (m_nID == 0 || !pTarget) return TRUE;
  m_bEnableChanged = FALSE;
  BOOL result = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
  if (bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    BOOL handler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(handler);
  }
  return result;
}

// ---- CWaitCursor ----

CWaitCursor::CWaitCursor() {
  BeginWaitCursorShape();
}

CWaitCursor::~CWaitCursor() {
  EndWaitCursorShape();
}

void CWaitCursor::Restore() {}
