// The sprite kinds of the older product's courses: per kind the library item it stands for,
// the side-view sprite's size and anchor and an optional top-view sprite. The conversion of
// older courses looks old objects up in the table.
#pragma once

#include <vector>

#include "platform/mfc/CObject.h"
#include "platform/win32/WinTypes.h"

class CArchive;

class C2DObjectInfo : public CObject {
  DECLARE_SERIAL(C2DObjectInfo)

 public:
  C2DObjectInfo() = default;
  C2DObjectInfo(const GUID& guid, DWORD id, int baseX, int baseY, int width, int height, int topBaseX, int topBaseY,
                int topWidth, int topHeight, BOOL bGallery);
  C2DObjectInfo(const C2DObjectInfo& other) = default;
  C2DObjectInfo& operator=(const C2DObjectInfo& other) = default;
  // The view flags are not part of an entry's identity.
  bool operator==(const C2DObjectInfo& other) const;

  // GUID, id, the eight numbers, the use-top flag (32-bit) and the flags (bit 0 top valid,
  // bit 1 gallery): 60 bytes.
  void Serialize(CArchive& ar) override;
  void AssertValid() const override {}
  void Dump(CDumpContext&) const override {}

  void SetGUID(const GUID& guid) { m_guid = guid; }
  const GUID& Guid() const { return m_guid; }
  DWORD ID() const { return m_id; }
  void SetBaseX(int x) { m_baseX = x; }
  void SetHeight(int h) { m_height = h; }
  void SetTopBaseX(int x) { m_topBaseX = x; }
  void SetTopBaseY(int y) { m_topBaseY = y; }
  void SetTopWidth(int w) { m_topWidth = w; }
  void SetTopHeight(int h) { m_topHeight = h; }
  void SetTopValid(BOOL b) { m_bTopValid = b ? 1 : 0; }
  BOOL IsTopValid() const { return m_bTopValid; }
  void SetGallery(BOOL b) { m_bGallery = b ? 1 : 0; }
  BOOL IsGallery() const { return m_bGallery; }
  void DoTop(BOOL b) { m_bDoTop = b ? 1 : 0; }

  // Of the top-view sprite when the entry answers for the top view and has one.
  int Width() const;
  int Height() const;
  int BaseX() const;
  int BaseY() const;
  // Sizes from the file may be 0: the answers are then 0 rather than a division by zero.
  float Scale(float fWorldHeight) const;
  float GetWorldWidth(float fWorldHeight) const;
  float GetTopViewWorldHeight(float fWorldWidth) const;

 private:
  bool UsesTop() const { return m_bDoTop && m_bTopValid; }

  GUID m_guid{};
  DWORD m_id = 0;
  int m_baseX = 0;
  int m_baseY = 0;
  int m_width = 0;
  int m_height = 0;
  int m_topBaseX = 0;
  int m_topBaseY = 0;
  int m_topWidth = 0;
  int m_topHeight = 0;
  BYTE m_bTopValid = 0;
  BYTE m_bDoTop = 0;
  BYTE m_bGallery = 0;
};

class C2DObjectInfoArray : public CObject {
  DECLARE_SERIAL(C2DObjectInfoArray)

 public:
  C2DObjectInfoArray() = default;

  // The count (32-bit), then the entries.
  void Serialize(CArchive& ar) override;
  void AssertValid() const override {}
  void Dump(CDumpContext&) const override {}

  int GetSize() const { return static_cast<int>(m_entries.size()); }
  void DoTop(BOOL b) { m_bDoTop = b ? 1 : 0; }
  BOOL IsTop() const { return m_bDoTop; }
  // The entry, set to answer for the table's view.
  C2DObjectInfo& operator[](int nIndex);
  // The first entry of that id, GUID and gallery flag; -1 when none.
  int Get(const GUID& guid, DWORD id, BOOL bGallery) const;
  int Add(const C2DObjectInfo& entry);

 private:
  BYTE m_bDoTop = 0;
  std::vector<C2DObjectInfo> m_entries;
};
