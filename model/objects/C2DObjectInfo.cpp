/*
 * Describes sprite kinds that can answer for a side view or a top view, and stores a table of them
 * in an archive. An entry holds both sets of measurements; the size and anchor queries choose
 * between them by two flags, one for the view asked for and one for whether a top sprite exists.
 * The table carries its own view flag and hands it to an entry only when that entry is fetched
 * through the index operator.
 */
#include "model/objects/C2DObjectInfo.h"

#include "platform/mfc/CArchive.h"

IMPLEMENT_SERIAL(C2DObjectInfo, CObject, 1)
IMPLEMENT_SERIAL(C2DObjectInfoArray, CObject, 1)

namespace {

constexpr DWORD kTopValidFlag = 1;
constexpr DWORD kGalleryFlag = 2;

void WriteGuid(CArchive& ar, const GUID& g) {
  // Data1 passes through a DWORD both here and in ReadGuid, so it takes 32 bits in the archive
  // whatever type GUID declares for it.
  ar << static_cast<DWORD>(g.Data1) << g.Data2 << g.Data3;
  for (BYTE b : g.Data4) ar << b;
}

void ReadGuid(CArchive& ar, GUID& g) {
  DWORD data1 = 0;
  ar >> data1 >> g.Data2 >> g.Data3;
  g.Data1 = data1;
  for (BYTE& b : g.Data4) ar >> b;
}

}  // namespace

// The top measurements are stored but stay unused until SetTopValid, since the top-valid flag
// starts at 0.
C2DObjectInfo::C2DObjectInfo(const GUID& guid, DWORD id, int baseX, int baseY, int width, int height, int topBaseX,
                             int topBaseY, int topWidth, int topHeight, BOOL bGallery)
    : m_guid(guid),
      m_id(id),
      m_baseX(baseX),
      m_baseY(baseY),
      m_width(width),
      m_height(height),
      m_topBaseX(topBaseX),
      m_topBaseY(topBaseY),
      m_topWidth(topWidth),
      m_topHeight(topHeight),
      m_bGallery(bGallery ? 1 : 0) {}

bool C2DObjectInfo::operator==(const C2DObjectInfo& o) const {
  return IsEqualGUID(m_guid, o.m_guid) && m_id == o.m_id && m_baseX == o.m_baseX && m_baseY == o.m_baseY &&
         m_width == o.m_width && m_height == o.m_height && m_topBaseX == o.m_topBaseX &&
         m_topBaseY == o.m_topBaseY && m_topWidth == o.m_topWidth && m_topHeight == o.m_topHeight &&
         m_bGallery == o.m_bGallery;
}

void C2DObjectInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteGuid(ar, m_guid);
    ar << m_id;
    ar << m_baseX << m_baseY << m_width << m_height << m_topBaseX << m_topBaseY << m_topWidth << m_topHeight;
    ar << static_cast<DWORD>(m_bDoTop != 0 ? 1 : 0);
    // Both flags share one number: a gallery entry with a top sprite is written as 3. The reading
    // half must take the fields in exactly this order.
    ar << static_cast<DWORD>((m_bTopValid ? kTopValidFlag : 0) | (m_bGallery ? kGalleryFlag : 0));
    return;
  }
  ReadGuid(ar, m_guid);
  ar >> m_id;
  ar >> m_baseX >> m_baseY >> m_width >> m_height >> m_topBaseX >> m_topBaseY >> m_topWidth >> m_topHeight;
  DWORD doTop = 0;
  DWORD flags = 0;
  ar >> doTop >> flags;
  m_bDoTop = doTop != 0 ? 1 : 0;
  m_bTopValid = (flags & kTopValidFlag) != 0 ? 1 : 0;
  m_bGallery = (flags & kGalleryFlag) != 0 ? 1 : 0;
}

int C2DObjectInfo::Width() const { return UsesTop() ? m_topWidth : m_width; }
int C2DObjectInfo::Height() const { return UsesTop() ? m_topHeight : m_height; }

int C2DObjectInfo::BaseX() const {
  if (!m_bDoTop) return m_baseX;
  // In the top view without a top sprite the anchor is the middle of the side sprite, so a width
  // of 65 gives 32.
  return m_bTopValid ? m_topBaseX : m_width / 2;
}

int C2DObjectInfo::BaseY() const {
  if (!m_bDoTop) return m_baseY;
  return m_bTopValid ? m_topBaseY : m_height / 2;
}

float C2DObjectInfo::Scale(float fWorldHeight) const {
  if (m_height == 0) return 0.0f;
  float scale = fWorldHeight / static_cast<float>(m_height);
  // The factor makes the top sprite span the same world width as the side sprite. With a 50x100
  // side sprite, a top width of 25 and a world height of 20, the scale goes from 0.2 to 0.4, and
  // both sprites are 10 wide.
  if (UsesTop()) scale = m_topWidth != 0 ? scale * static_cast<float>(m_width) / static_cast<float>(m_topWidth) : 0.0f;
  return scale;
}

float C2DObjectInfo::GetWorldWidth(float fWorldHeight) const {
  return m_height != 0 ? static_cast<float>(m_width) * fWorldHeight / static_cast<float>(m_height) : 0.0f;
}

float C2DObjectInfo::GetTopViewWorldHeight(float fWorldWidth) const {
  // Depends only on whether a top sprite exists, not on the view set by DoTop.
  if (m_bTopValid) {
    return m_topWidth != 0 ? static_cast<float>(m_topHeight) * fWorldWidth / static_cast<float>(m_topWidth) : 0.0f;
  }
  return m_width != 0 ? static_cast<float>(m_height) * fWorldWidth / static_cast<float>(m_width) : 0.0f;
}

void C2DObjectInfoArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<DWORD>(m_entries.size());
    for (C2DObjectInfo& e : m_entries) e.Serialize(ar);
    return;
  }
  m_entries.clear();
  DWORD nCount = 0;
  ar >> nCount;
  // Entries are added as they arrive, so a damaged count ends at the end of the data.
  for (DWORD k = 0; k < nCount; ++k) {
    C2DObjectInfo entry;
    entry.Serialize(ar);
    Add(entry);
  }
}

C2DObjectInfo& C2DObjectInfoArray::operator[](int nIndex) {
  // A negative index becomes a huge size_t, so at() throws for it as for one past the end. The
  // reference is into the vector and does not outlive an Add that reallocates.
  C2DObjectInfo& e = m_entries.at(static_cast<size_t>(nIndex));
  e.DoTop(m_bDoTop);
  return e;
}

int C2DObjectInfoArray::Get(const GUID& guid, DWORD id, BOOL bGallery) const {
  for (size_t k = 0; k < m_entries.size(); ++k) {
    const C2DObjectInfo& e = m_entries[k];
    if (e.ID() == id && IsEqualGUID(e.Guid(), guid) && (e.IsGallery() != 0) == (bGallery != 0)) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

int C2DObjectInfoArray::Add(const C2DObjectInfo& entry) {
  m_entries.push_back(entry);
  return static_cast<int>(m_entries.size()) - 1;
}
