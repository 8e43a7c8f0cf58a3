// The framework's drag-and-drop classes over the platform's drags (platform/win32/DragDrop.h):
// a data source that caches bytes under formats and runs the drag, a drop source that
// chooses the cursor, a drop target registered for a window, and the data a target reads.
#pragma once

#include <vector>

#include "platform/mfc/CWnd.h"
#include "platform/mfc/Geometry.h"
#include "platform/win32/DragDrop.h"

using DROPEFFECT = DWORD;
using SCODE = LONG;
#define DRAGDROP_S_USEDEFAULTCURSORS 0x00040102L
#ifndef S_OK
#define S_OK 0L
#endif

class COleDataObject {
 public:
  COleDataObject() = default;
  explicit COleDataObject(const DragData* data) : m_pData(data) {}
  void Attach(const DragData* data) { m_pData = data; }
  BOOL IsDataAvailable(UINT format) const { return m_pData != nullptr && m_pData->Find(format) != nullptr; }
  // The bytes under the format; null when it is not offered.
  const std::vector<BYTE>* GetData(UINT format) const { return m_pData ? m_pData->Find(format) : nullptr; }

 private:
  const DragData* m_pData = nullptr;
};

class COleDropSource {
 public:
  virtual ~COleDropSource() = default;
  // The cursor for the effect; DRAGDROP_S_USEDEFAULTCURSORS lets the system choose.
  virtual SCODE GiveFeedback(DROPEFFECT effect);
};

class COleDataSource {
 public:
  void CacheData(UINT format, std::vector<BYTE> bytes) { m_data.Set(format, std::move(bytes)); }
  const DragData& Data() const { return m_data; }
  // Runs the drag from the window; the effect of the drop, DROPEFFECT_NONE when given up.
  DROPEFFECT DoDragDrop(CWnd* source, DWORD allowedEffects, LPCRECT startRect = nullptr,
                        COleDropSource* dropSource = nullptr);

 private:
  DragData m_data;
};

class COleDropTarget {
 public:
  COleDropTarget() = default;
  virtual ~COleDropTarget();
  COleDropTarget(const COleDropTarget&) = delete;
  COleDropTarget& operator=(const COleDropTarget&) = delete;

  BOOL Register(CWnd* window);
  void Revoke();
  HWND GetRegisteredWindow() const { return m_hWnd; }

  virtual DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
  virtual void OnDragLeave(CWnd* window);
  virtual BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point);

 private:
  // The platform's calls, turned into the framework's.
  class Adapter : public DropTargetHandler {
   public:
    explicit Adapter(COleDropTarget& owner) : m_owner(owner) {}
    DWORD OnDragEnter(HWND window, const DragData& data, DWORD keyState, POINT point) override;
    DWORD OnDragOver(HWND window, const DragData& data, DWORD keyState, POINT point) override;
    void OnDragLeave(HWND window) override;
    BOOL OnDrop(HWND window, const DragData& data, DWORD effect, POINT point) override;

   private:
    COleDropTarget& m_owner;
  };

  Adapter m_adapter{*this};
  HWND m_hWnd = nullptr;
};
