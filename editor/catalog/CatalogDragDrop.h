// Library items dragged from a catalog window into the course views. The drag carries the
// item's drag number under the format "CatalogObject", never its address; the target looks
// the number up among the items that exist and hands the item to a pane, or to the pane
// manager, which gives it to the pane under the point. Only the copy effect is offered.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/mfc/OleDragDrop.h"

class CEditCamera;
class CEditorCameraManager;
class CLibraryItem;

// The format's number in this process.
UINT CatalogFormat();
// The bytes a drag of the item carries, and the live item they name (null for anything else).
std::vector<BYTE> CatalogPayload(const CLibraryItem& item);
CLibraryItem* CatalogItemOfPayload(const std::vector<BYTE>* payload);

// Drags the item from the window; false when no drag could be started.
bool RunCatalogDrag(CLibraryItem& item, CWnd* source);

class CCatalogDropSource : public COleDropSource {
 public:
  explicit CCatalogDropSource(CLibraryItem* item) : m_pItem(item) {}
  // The item's own cursor for the copy effect; the system's cursors are never used.
  SCODE GiveFeedback(DROPEFFECT effect) override;

 private:
  CLibraryItem* m_pItem;
};

class CCatalogDropTarget : public COleDropTarget {
 public:
  BOOL RegisterWithCamera(CWnd* window, CEditCamera* camera);
  BOOL RegisterWithManager(CWnd* window, CEditorCameraManager* manager);

  DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

 private:
  UINT m_nFormat = 0;
  CEditCamera* m_pCamera = nullptr;
  CEditorCameraManager* m_pManager = nullptr;
};
