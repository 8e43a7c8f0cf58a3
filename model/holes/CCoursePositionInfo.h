// The course's hole positions: the tees of five tee sets, the shot paths, pins, out-of-bounds
// lines and spectator galleries of the 18 holes, and the practice facilities' positions; the
// document owns one and archives it inside the course file.
#pragma once

#include <memory>
#include <vector>

#include "platform/dx/D3DTypes.h"
#include "platform/mfc/CObject.h"
#include "platform/win32/WinTypes.h"

class CArchive;

// Owned records in order. The entries live in blocks of their own, so a pointer to one stays
// good while others are added or removed.
template <class T>
class COwnedList {
 public:
  COwnedList() = default;
  // Copies are deep: each entry of the copy is a block of its own.
  COwnedList(const COwnedList& other) {
    m_items.reserve(other.m_items.size());
    for (const auto& item : other.m_items) m_items.push_back(std::make_unique<T>(*item));
  }
  COwnedList& operator=(const COwnedList& other) {
    if (this != &other) *this = COwnedList(other);
    return *this;
  }
  COwnedList(COwnedList&&) noexcept = default;
  COwnedList& operator=(COwnedList&&) noexcept = default;

  int GetCount() const { return static_cast<int>(m_items.size()); }
  bool IsEmpty() const { return m_items.empty(); }
  T* GetAt(int i) { return i >= 0 && i < GetCount() ? m_items[static_cast<size_t>(i)].get() : nullptr; }
  const T* GetAt(int i) const {
    return i >= 0 && i < GetCount() ? m_items[static_cast<size_t>(i)].get() : nullptr;
  }
  T* Add(const T& item) { return m_items.emplace_back(std::make_unique<T>(item)).get(); }
  // Inserts before index i (at the end when i is past it).
  T* InsertAt(int i, const T& item) {
    size_t at = i < 0 ? 0 : (i > GetCount() ? m_items.size() : static_cast<size_t>(i));
    return m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::make_unique<T>(item))->get();
  }
  void RemoveAt(int i) {
    if (i >= 0 && i < GetCount()) m_items.erase(m_items.begin() + i);
  }
  void RemoveAll() { m_items.clear(); }

 private:
  std::vector<std::unique_ptr<T>> m_items;
};

// A list of owned positions: a shot path, the pins, or one polyline.
using CPositionList = COwnedList<D3DVECTOR>;
// Out-of-bounds lines or gallery sections of one hole.
using CPolylineList = COwnedList<CPositionList>;

// Pars, lengths in yards and handicap ranks of the 18 holes, and the course's par and
// velocity values, as the course compiler takes them.
struct CourseScorecard {
  short par[18];
  short length[18];
  short handicap[18];
  float parValue;
  float velocityValue;
};

class CCoursePositionInfo : public CObject {
  DECLARE_SERIAL(CCoursePositionInfo)

 public:
  enum : int { kHoleCount = 18, kTeeSetCount = 5 };
  enum TeeSet : int { kTournament = 0, kPro = 1, kBack = 2, kMiddle = 3, kForward = 4 };
  // IsHoleComplete's flags.
  enum : DWORD { kNoShotPath = 1, kNoPins = 2, kNoTee = 4 };
  // The density a gallery section gets when the file holds none for it, in percent.
  static constexpr float kDefaultGalleryDensity = 50.0f;

  CCoursePositionInfo();
  ~CCoursePositionInfo() override;
  CCoursePositionInfo(const CCoursePositionInfo&) = delete;
  CCoursePositionInfo& operator=(const CCoursePositionInfo&) = delete;

  // Stores the current layout; loads the layout of the course file's version, replacing
  // what the record held. A damaged file throws the archive exception and leaves the record
  // empty.
  void Serialize(CArchive& ar) override;
  void AssertValid() const override {}
  void Dump(CDumpContext&) const override {}

  void Clear();
  // The hole's tees and its shot path and pins; its out-of-bounds lines and galleries stay.
  void ClearHole(short nHole);
  // Tees, shot path and pins of the source's hole replace those of nHole.
  void CopyHole(short nHole, const CCoursePositionInfo& source, short nSourceHole);

  BOOL HasShotPath(short nHole) const;
  BOOL HasPins(short nHole) const;
  BOOL HasTee(short nHole) const;
  BOOL IsHoleComplete(short nHole) const;
  BOOL IsHoleComplete(short nHole, DWORD* pFlags) const;
  // The tee of the first of the Tournament to Middle sets that has one, else the first
  // shot-path point, else null.
  const D3DVECTOR* GetFirstTee(short nHole) const;

  static short GetHoleLength(const D3DVECTOR& start, const CPositionList& shotPath);
  static short GetParForLength(short nYards);

  BOOL HasDrivingRange() const;
  BOOL HasChippingGreen() const;
  BOOL HasPuttingGreen() const;

  // Moves the hole's placed tees, its shot path and its pins (nHole -1: every hole's).
  // Out-of-bounds lines and galleries stay where they are.
  void TranslateHole(short nHole, float dx, float dy, float dz);
  // Turns them about the vertical axis through the centre.
  void RotateHole(short nHole, float cx, float cy, float cz, float fAngle);

  void ComputeScorecard(CourseScorecard* pScorecard) const;

  // A tee counts as placed unless x and z are both 0 or both -1.
  static bool IsTeeSet(const D3DVECTOR& tee);
  // A practice position counts as placed when x or z is not 0.
  static bool IsPositionSet(const D3DVECTOR& position);
  static bool IsValidHole(short nHole) { return nHole >= 0 && nHole < kHoleCount; }

  D3DVECTOR m_tees[kTeeSetCount][kHoleCount];
  CPositionList m_shotPaths[kHoleCount];
  CPositionList m_pins[kHoleCount];
  D3DVECTOR m_rangePosition1;
  D3DVECTOR m_rangePosition2;
  D3DVECTOR m_chippingArea;
  D3DVECTOR m_puttingGreen;
  CPositionList m_practicePins;
  CPolylineList m_outOfBounds[kHoleCount];
  CPolylineList m_galleries[kHoleCount];
  // One density in percent per gallery section, in section order.
  std::vector<float> m_galleryDensities[kHoleCount];

 private:
  void Store(CArchive& ar) const;
  void Load(CArchive& ar);
};
