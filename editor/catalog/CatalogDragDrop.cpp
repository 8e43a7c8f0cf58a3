/*
 * Carries a library item through an OLE drag as an eight-byte number and turns it back into a live
 * item at the target. The source caches the bytes under the registered format; the target decodes
 * them while the pointer moves and again at the drop, then passes the item to the one receiver it
 * was registered with.
 */
#include "editor/catalog/CatalogDragDrop.h"

#include "editor/catalog/LibraryItem.h"
#include "editor/cameras/EditCamera.h"
#include "editor/view/EditorCameraManager.h"
#include "platform/win32/Cursors.h"

UINT CatalogFormat() {
  // Registered once on first use; Windows returns the same number for the same name.
  static const UINT format = ::RegisterClipboardFormat("CatalogObject");
  return format;
}

std::vector<BYTE> CatalogPayload(const CLibraryItem& item) {
  std::vector<BYTE> bytes(8);
  const uint64_t id = item.GetDragId();
  // Lowest byte first: the number 0x0102 gives 02 01 and six zero bytes. CatalogItemOfPayload must
  // read in the same order.
  for (int i = 0; i < 8; ++i) bytes[size_t(i)] = BYTE(id >> (8 * i));
  return bytes;
}

CLibraryItem* CatalogItemOfPayload(const std::vector<BYTE>* payload) {
  if (payload == nullptr || payload->size() != 8) return nullptr;
  uint64_t id = 0;
  for (int i = 0; i < 8; ++i) id |= uint64_t((*payload)[size_t(i)]) << (8 * i);
  return CLibraryItem::FromDragId(id);
}

bool RunCatalogDrag(CLibraryItem& item, CWnd* source) {
  COleDataSource data;
  data.CacheData(CatalogFormat(), CatalogPayload(item));
  CCatalogDropSource dropSource(&item);
  CRect start(0, 0, 0, 0);
  if (source && source->GetSafeHwnd()) source->GetWindowRect(&start);
  data.DoDragDrop(source, DROPEFFECT_COPY, &start, &dropSource);
  return true;
}

SCODE CCatalogDropSource::GiveFeedback(DROPEFFECT effect) {
  if (effect == DROPEFFECT_COPY && m_pItem)
    if (HCURSOR cursor = m_pItem->GetCursor()) ::SetCursor(cursor);
  // S_OK keeps the cursor set here; DRAGDROP_S_USEDEFAULTCURSORS would make OLE show its own.
  return S_OK;
}

BOOL CCatalogDropTarget::RegisterWithCamera(CWnd* window, CEditCamera* camera) {
  m_nFormat = CatalogFormat();
  m_pCamera = camera;
  // Exactly one receiver is kept, because OnDrop asks the camera first and would never reach a
  // manager beside it.
  m_pManager = nullptr;
  return Register(window);
}

BOOL CCatalogDropTarget::RegisterWithManager(CWnd* window, CEditorCameraManager* manager) {
  m_nFormat = CatalogFormat();
  m_pCamera = nullptr;
  m_pManager = manager;
  return Register(window);
}

DROPEFFECT CCatalogDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

DROPEFFECT CCatalogDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) {
  return data && CatalogItemOfPayload(data->GetData(m_nFormat)) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

BOOL CCatalogDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) {
  if (!data || effect != DROPEFFECT_COPY || !data->IsDataAvailable(m_nFormat)) return FALSE;
  // Looked up again, since the item may have gone since the last OnDragOver.
  CLibraryItem* item = CatalogItemOfPayload(data->GetData(m_nFormat));
  if (!item) return FALSE;
  if (m_pCamera) return m_pCamera->DropCatalogItem(point.x, point.y, item);
  if (m_pManager) return m_pManager->DropAtPoint(point, item);
  return FALSE;
}
