/*
 * Keeps the tees, shot paths, pins, boundary lines and galleries of a course's holes with its
 * practice positions, and derives hole completeness, lengths and a scorecard from them. Positions
 * have no separate flag for being placed: IsTeeSet and IsPositionSet judge by the coordinates, and
 * the other methods build on them. ComputeScorecard works from the stored positions at each call
 * and changes nothing in the record. Store and Load must keep the same field order, and Load also
 * depends on g_fCourseFileVersion being set beforehand.
 */
#include "model/holes/CCoursePositionInfo.h"

#include <climits>
#include <cmath>

#include "base/geometry/GeometryHelpers.h"
#include "model/services/FileVersion.h"
#include "model/services/StatusProgress.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/Exceptions.h"

IMPLEMENT_SERIAL(CCoursePositionInfo, CObject, 0)

namespace {

constexpr UINT kPositionBytes = 12;
// The most lines a hole holds: they are counted with a signed 16-bit index.
constexpr int kMaxLinesPerHole = 32767;
// The largest count that fits the 16-bit field in the file.
constexpr int kMaxListCount = 65535;
// The scorecard's course lengths of the five tee sets, in yards.
constexpr int kBaseLength[CCoursePositionInfo::kTeeSetCount] = {6800, 6500, 6200, 5900, 5600};

const D3DVECTOR kOrigin(0.0f);

void StorePosition(CArchive& ar, const D3DVECTOR& p) { ar << p.x << p.y << p.z; }

D3DVECTOR LoadPosition(CArchive& ar) {
  D3DVECTOR p(0.0f);
  ar >> p.x >> p.y >> p.z;
  return p;
}

void StoreList(CArchive& ar, const CPositionList& list) {
  // The cast loses nothing, because Store has checked all list sizes before the first write.
  ar << static_cast<WORD>(list.GetCount());
  for (int i = 0; i < list.GetCount(); ++i) StorePosition(ar, *list.GetAt(i));
}

void StoreLines(CArchive& ar, const CPolylineList& lines) {
  ar << static_cast<WORD>(lines.GetCount());
  for (int i = 0; i < lines.GetCount(); ++i) StoreList(ar, *lines.GetAt(i));
}

// A 16-bit count of elements of at least nMinBytes each; a count the rest of the data cannot
// hold is damage, found before anything is allocated for it.
int ReadWordCount(CArchive& ar, UINT nMinBytes) {
  WORD count = 0;
  ar >> count;
  ULONGLONG left = ar.GetBytesLeft();
  // A remaining size of -1 skips the test. Otherwise 1000 positions need 12000 bytes, and with
  // 8000 left the load stops here.
  if (left != static_cast<ULONGLONG>(-1) && static_cast<ULONGLONG>(count) * nMinBytes > left)
    AfxThrowArchiveException(CArchiveException::endOfFile);
  return count;
}

void LoadList(CArchive& ar, CPositionList& list) {
  int count = ReadWordCount(ar, kPositionBytes);
  for (int i = 0; i < count; ++i) list.Add(LoadPosition(ar));
}

void LoadLines(CArchive& ar, CPolylineList& lines, int nMaxLines) {
  // Even an empty line takes the two bytes of its own count.
  int count = ReadWordCount(ar, sizeof(WORD));
  if (count > nMaxLines) AfxThrowArchiveException(CArchiveException::badIndex);
  for (int i = 0; i < count; ++i) LoadList(ar, *lines.Add(CPositionList()));
}

bool ListFits(const CPositionList& list) { return list.GetCount() <= kMaxListCount; }

bool LinesFit(const CPolylineList& lines) {
  if (lines.GetCount() > kMaxLinesPerHole) return false;
  for (int i = 0; i < lines.GetCount(); ++i)
    if (!ListFits(*lines.GetAt(i))) return false;
  return true;
}

// The ground-plane distance, truncated to whole inches.
long long TruncatedGroundDistance(const D3DVECTOR& a, const D3DVECTOR& b) {
  double dx = static_cast<double>(b.x) - a.x;
  double dz = static_cast<double>(b.z) - a.z;
  // The height difference plays no part. Offsets of 30 and 40.5 give 50.4 and count as 50.
  return static_cast<long long>(std::sqrt(static_cast<float>(dx * dx + dz * dz)));
}

// Division where a zero divisor gives 0.
double SafeDivide(double numerator, double divisor) { return divisor == 0.0 ? 0.0 : numerator / divisor; }

}  // namespace

CCoursePositionInfo::CCoursePositionInfo() { Clear(); }

CCoursePositionInfo::~CCoursePositionInfo() { Clear(); }

// Both (0, 0) and (-1, -1) in x and z mean unplaced, whatever y is. One coordinate alone may be 0:
// a tee at x 0, z 10 is placed.
bool CCoursePositionInfo::IsTeeSet(const D3DVECTOR& tee) {
  if (tee.x == 0.0f && tee.z == 0.0f) return false;
  if (tee.x == -1.0f && tee.z == -1.0f) return false;
  return true;
}

// Unlike for tees, -1 in both coordinates counts as a placed position here.
bool CCoursePositionInfo::IsPositionSet(const D3DVECTOR& position) {
  return position.x != 0.0f || position.z != 0.0f;
}

void CCoursePositionInfo::Clear() {
  for (auto& set : m_tees)
    for (D3DVECTOR& tee : set) tee = kOrigin;
  m_rangePosition1 = m_rangePosition2 = m_chippingArea = m_puttingGreen = kOrigin;
  for (int h = 0; h < kHoleCount; ++h) {
    m_shotPaths[h].RemoveAll();
    m_pins[h].RemoveAll();
    m_outOfBounds[h].RemoveAll();
    m_galleries[h].RemoveAll();
    m_galleryDensities[h].clear();
  }
  m_practicePins.RemoveAll();
}

// Tees, shot path and pins go; the hole's out-of-bounds lines, galleries and densities stay. An
// invalid hole number does nothing.
void CCoursePositionInfo::ClearHole(short nHole) {
  if (!IsValidHole(nHole)) return;
  for (auto& set : m_tees) set[nHole] = kOrigin;
  m_shotPaths[nHole].RemoveAll();
  m_pins[nHole].RemoveAll();
}

// Covers the same parts as ClearHole, so the target keeps its own boundary lines and galleries.
void CCoursePositionInfo::CopyHole(short nHole, const CCoursePositionInfo& source, short nSourceHole) {
  if (!IsValidHole(nHole) || !IsValidHole(nSourceHole)) return;
  if (&source == this && nHole == nSourceHole) return;
  for (int s = 0; s < kTeeSetCount; ++s) m_tees[s][nHole] = source.m_tees[s][nSourceHole];
  // Copied before they replace, so that a hole of this record copies whole lists.
  CPositionList path = source.m_shotPaths[nSourceHole];
  CPositionList pins = source.m_pins[nSourceHole];
  m_shotPaths[nHole] = std::move(path);
  m_pins[nHole] = std::move(pins);
}

BOOL CCoursePositionInfo::HasShotPath(short nHole) const {
  return IsValidHole(nHole) && !m_shotPaths[nHole].IsEmpty() ? TRUE : FALSE;
}

BOOL CCoursePositionInfo::HasPins(short nHole) const {
  return IsValidHole(nHole) && !m_pins[nHole].IsEmpty() ? TRUE : FALSE;
}

BOOL CCoursePositionInfo::HasTee(short nHole) const {
  if (!IsValidHole(nHole)) return FALSE;
  for (const auto& set : m_tees)
    if (IsTeeSet(set[nHole])) return TRUE;
  return FALSE;
}

BOOL CCoursePositionInfo::IsHoleComplete(short nHole) const { return IsHoleComplete(nHole, nullptr); }

// Checks all three parts without stopping at the first gap, so the flags tell everything that is
// missing. They are written as 0 for a complete hole, and an invalid number reports all three.
BOOL CCoursePositionInfo::IsHoleComplete(short nHole, DWORD* pFlags) const {
  DWORD flags = 0;
  if (!HasShotPath(nHole)) flags |= kNoShotPath;
  if (!HasPins(nHole)) flags |= kNoPins;
  if (!HasTee(nHole)) flags |= kNoTee;
  if (pFlags != nullptr) *pFlags = flags;
  return flags == 0 ? TRUE : FALSE;
}

// Looks at the sets from kTournament to kMiddle only, then falls back to the start of the shot
// path. The pointer leads into this record, so it must not be kept across changes to the hole.
const D3DVECTOR* CCoursePositionInfo::GetFirstTee(short nHole) const {
  if (!IsValidHole(nHole)) return nullptr;
  for (int s = kTournament; s <= kMiddle; ++s)
    if (IsTeeSet(m_tees[s][nHole])) return &m_tees[s][nHole];
  return m_shotPaths[nHole].GetAt(0);
}

short CCoursePositionInfo::GetHoleLength(const D3DVECTOR& start, const CPositionList& shotPath) {
  long long inches = 0;
  const D3DVECTOR* previous = &start;
  for (int i = 0; i < shotPath.GetCount(); ++i) {
    const D3DVECTOR* point = shotPath.GetAt(i);
    // Each leg is truncated by itself before it is added: two legs of 50.9 inches make 100, not
    // 101. The first leg runs from the start to the first path point and is 0 when they coincide.
    inches += TruncatedGroundDistance(*previous, *point);
    previous = point;
  }
  // Whole yards, rounded down: 14399 inches are 399 yards.
  long long yards = inches / 36;
  // Longer than any course can be; kept from wrapping to a negative length.
  return static_cast<short>(yards > SHRT_MAX ? SHRT_MAX : yards);
}

// 239 yards is a par 3, 240 and 479 are par 4, and 480 is par 5.
short CCoursePositionInfo::GetParForLength(short nYards) {
  if (nYards < 240) return 3;
  if (nYards < 480) return 4;
  return 5;
}

BOOL CCoursePositionInfo::HasDrivingRange() const {
  return IsPositionSet(m_rangePosition1) && IsPositionSet(m_rangePosition2) ? TRUE : FALSE;
}

// The practice pins are shared with the putting green, so removing them makes both greens
// incomplete.
BOOL CCoursePositionInfo::HasChippingGreen() const {
  return IsPositionSet(m_chippingArea) && !m_practicePins.IsEmpty() ? TRUE : FALSE;
}

BOOL CCoursePositionInfo::HasPuttingGreen() const {
  return IsPositionSet(m_puttingGreen) && !m_practicePins.IsEmpty() ? TRUE : FALSE;
}

namespace {

// Applies the move in place to the placed tees, shot path and pins of one hole, or of every hole
// when nHole is -1. Boundary lines, galleries and practice positions are not visited.
template <class Move>
void ForHolePositions(CCoursePositionInfo& info, short nHole, Move move) {
  short first = nHole;
  short last = nHole;
  if (nHole == -1) {
    first = 0;
    last = CCoursePositionInfo::kHoleCount - 1;
  } else if (!CCoursePositionInfo::IsValidHole(nHole)) {
    return;
  }
  for (short h = first; h <= last; ++h) {
    // An unplaced tee stays unplaced: moving it would make a tee out of nothing.
    for (auto& set : info.m_tees)
      if (CCoursePositionInfo::IsTeeSet(set[h])) move(set[h]);
    for (int i = 0; i < info.m_shotPaths[h].GetCount(); ++i) move(*info.m_shotPaths[h].GetAt(i));
    for (int i = 0; i < info.m_pins[h].GetCount(); ++i) move(*info.m_pins[h].GetAt(i));
  }
}

}  // namespace

void CCoursePositionInfo::TranslateHole(short nHole, float dx, float dy, float dz) {
  ForHolePositions(*this, nHole, [=](D3DVECTOR& p) {
    p.x += dx;
    p.y += dy;
    p.z += dz;
  });
}

void CCoursePositionInfo::RotateHole(short nHole, float cx, float cy, float cz, float fAngle) {
  ForHolePositions(*this, nHole, [=](D3DVECTOR& p) {
    D3DVECTOR local(0.0f);
    local.x = p.x - cx;
    local.y = p.y - cy;
    local.z = p.z - cz;
    D3DVECTOR turned = RotatePointY(local, fAngle);
    p.x = turned.x + cx;
    // Height is taken from before the turn, so the rotation about the vertical axis through the
    // centre leaves it alone apart from float rounding.
    p.y = local.y + cy;
    p.z = turned.z + cz;
  });
}

// Works in three passes: measure each hole, rank the holes by difficulty, then rate the whole
// course. The card is reset first, so whatever a pass skips stays at the values of an empty
// CourseScorecard.
void CCoursePositionInfo::ComputeScorecard(CourseScorecard* pScorecard) const {
  if (pScorecard == nullptr) return;
  CourseScorecard& card = *pScorecard;
  card = CourseScorecard{};
  int adjusted[kHoleCount] = {};
  int firstTotal = 0;
  int lastTotal = 0;
  int base = 0;
  int substitute = -1;

  for (short h = 0; h < kHoleCount; ++h) {
    short u = h;
    if (!IsHoleComplete(h)) {
      u = -1;
      // An incomplete hole borrows the data of a complete one, and the search continues after the
      // last one borrowed. If only holes 0 and 1 are complete, hole 2 takes 0, hole 3 takes 1 and
      // hole 4 takes 0 again. With no complete hole at all, index 0 is used.
      for (short i = static_cast<short>(substitute + 1); i < kHoleCount && u < 0; ++i)
        if (IsHoleComplete(i)) u = i;
      for (short i = 0; i <= substitute && u < 0; ++i)
        if (IsHoleComplete(i)) u = i;
      if (u < 0) u = 0;
      substitute = u;
    }
    const CPositionList& path = m_shotPaths[u];
    // Only placed tees are measured from; a hole without one is measured from its first
    // shot-path point rather than from the origin.
    const D3DVECTOR* first = nullptr;
    for (int s = 0; s < kTeeSetCount && first == nullptr; ++s) {
      if (IsTeeSet(m_tees[s][u])) {
        first = &m_tees[s][u];
        // Replaced at each hole that has a placed tee, so the last such hole decides the base
        // length for the whole course.
        base = kBaseLength[s];
      }
    }
    const D3DVECTOR* start = first != nullptr ? first : path.GetAt(0);
    short length = start != nullptr ? GetHoleLength(*start, path) : 0;
    firstTotal += length;
    // Searched from the other end of the tee sets. With a single placed tee both searches find the
    // same one, and the hole adds equally to both totals.
    for (int s = kTeeSetCount - 1; s >= 0; --s) {
      if (IsTeeSet(m_tees[s][u])) {
        lastTotal += GetHoleLength(m_tees[s][u], path);
        break;
      }
    }
    // Without a shot path the hole keeps length 0 and par 0. A length of 0 also gets no par,
    // although GetParForLength would answer 3.
    if (!path.IsEmpty()) {
      card.length[h] = length;
      if (length != 0) {
        card.par[h] = GetParForLength(length);
        // A 400-yard hole is a par 4 and gives 125; a 500-yard hole is a par 5 and gives 25; a
        // 180-yard par 3 stays 180.
        adjusted[h] = card.par[h] == 3 ? length : (card.par[h] == 4 ? length - 275 : length - 475);
      }
    }
  }

  // A course without one placed tee has no course length to rate against: its holes are
  // equally difficult and both ratings are 0.
  const bool rated = base != 0;
  const double base18 = static_cast<float>(static_cast<float>(base) * 0.055555556f);
  // The shortest base length is 5600, so for a rated course this is at least 650 and can be
  // divided by.
  const double base2 = static_cast<double>(base) - 4950.0;
  const double base2By18 = base2 * static_cast<double>(0.055555556f);
  long long difficulty[kHoleCount] = {};
  // On a base of 6800, a 400-yard par 4 scores 105.9 for its length and 121.6 for its adjusted
  // length, truncated together to 227. The test of rated keeps a zero base from being a divisor.
  for (int h = 0; h < kHoleCount && rated; ++h)
    difficulty[h] = static_cast<long long>(100.0 * card.length[h] / base18 + 100.0 * adjusted[h] / base2By18);

  bool ranked[kHoleCount] = {};
  for (short rank = 1; rank <= kHoleCount; ++rank) {
    int best = -1;
    // Runs from the last hole down and replaces only on a greater value, so among equals the
    // higher hole number gets the lower handicap. On an unrated course index 17 therefore gets 1
    // and index 0 gets 18.
    for (int h = kHoleCount - 1; h >= 0; --h)
      if (!ranked[h] && (best < 0 || difficulty[h] > difficulty[best])) best = h;
    ranked[best] = true;
    card.handicap[best] = rank;
  }

  int lengthSum = 0;
  int adjustedSum = 0;
  for (int h = 0; h < kHoleCount; ++h) {
    lengthSum += card.length[h];
    adjustedSum += adjusted[h];
  }
  const short totalLength = static_cast<short>(lengthSum);
  const short totalAdjusted = static_cast<short>(adjustedSum);
  // The velocity compares the gap between these two sums with the gap between the base and 5600.
  // Sums of 6700 and 5500 on a base of 6800 give 1200 / 1200 = 1.
  const short firstSum = static_cast<short>(firstTotal);
  const short lastSum = static_cast<short>(lastTotal);
  // Leaves after the ranking, so an unrated course still has its handicaps.
  if (!rated) return;
  // A course whose total equals the base and whose adjusted total equals base2, such as 6800 and
  // 1850, gives r = 0.
  double r = 72.0 * (0.5 * (totalLength / static_cast<double>(base) + totalAdjusted / base2) - 1.0);
  card.parValue = static_cast<float>(r >= 0.0 ? r + 0.5 : r - 0.5);
  // Forward tees alone leave no spread between the tee sets to divide by: no velocity.
  double v = SafeDivide(static_cast<double>(firstSum) - lastSum, static_cast<double>(base) - 5600.0);
  card.velocityValue = static_cast<float>(v >= 0.5 ? v + 0.5 : v - 0.5);
}

void CCoursePositionInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    Store(ar);
    return;
  }
  // The loaders append to the lists, so earlier contents have to go first.
  Clear();
  try {
    Load(ar);
  } catch (...) {
    // Nothing half-read stays behind.
    Clear();
    throw;
  }
  if (g_pLoadProgress != nullptr && ar.GetFile() != nullptr)
    g_pLoadProgress->SetPos(static_cast<int>(ar.GetFile()->GetPosition()));
}

void CCoursePositionInfo::Store(CArchive& ar) const {
  // A list too long for its stored count would be written as another, shorter one.
  bool fits = ListFits(m_practicePins);
  for (int h = 0; h < kHoleCount && fits; ++h)
    fits = ListFits(m_shotPaths[h]) && ListFits(m_pins[h]) && LinesFit(m_outOfBounds[h]) && LinesFit(m_galleries[h]);
  // Thrown before anything of this object is written, so a refusal leaves no partial record in the
  // archive.
  if (!fits) AfxThrowArchiveException(CArchiveException::genericException);

  for (const auto& set : m_tees)
    for (const D3DVECTOR& tee : set) StorePosition(ar, tee);
  StorePosition(ar, m_rangePosition1);
  StorePosition(ar, m_rangePosition2);
  StorePosition(ar, m_chippingArea);
  StorePosition(ar, m_puttingGreen);
  for (int h = 0; h < kHoleCount; ++h) {
    StoreList(ar, m_shotPaths[h]);
    StoreList(ar, m_pins[h]);
    StoreLines(ar, m_outOfBounds[h]);
    // Galleries and densities are written whatever the current version is; Load looks for both
    // only from 1.14 on.
    StoreLines(ar, m_galleries[h]);
    // The density count uses the archive's own count form, not the 16-bit one of the lists, and
    // must be read with ReadCount.
    ar.WriteCount(m_galleryDensities[h].size());
    for (float d : m_galleryDensities[h]) ar << d;
  }
  StoreList(ar, m_practicePins);
}

void CCoursePositionInfo::Load(CArchive& ar) {
  // A 1.12 file has neither part, a 1.13 file has the galleries alone and a 1.14 file has both.
  // Reading a part the file lacks would shift everything after it.
  const bool hasGalleries = g_fCourseFileVersion >= 1.13f;
  const bool hasDensities = g_fCourseFileVersion >= 1.14f;
  for (auto& set : m_tees)
    for (D3DVECTOR& tee : set) tee = LoadPosition(ar);
  m_rangePosition1 = LoadPosition(ar);
  m_rangePosition2 = LoadPosition(ar);
  m_chippingArea = LoadPosition(ar);
  m_puttingGreen = LoadPosition(ar);
  for (int h = 0; h < kHoleCount; ++h) {
    LoadList(ar, m_shotPaths[h]);
    LoadList(ar, m_pins[h]);
    LoadLines(ar, m_outOfBounds[h], kMaxLinesPerHole);
    if (hasGalleries) LoadLines(ar, m_galleries[h], kMaxLinesPerHole);
    // Without stored densities, a hole with 3 galleries ends up with 3 default values below. When
    // more densities than galleries are stored, the surplus is kept.
    if (hasDensities) {
      DWORD_PTR count = ar.ReadCount(sizeof(float));
      m_galleryDensities[h].reserve(count);
      for (DWORD_PTR i = 0; i < count; ++i) {
        float d = 0.0f;
        ar >> d;
        m_galleryDensities[h].push_back(d);
      }
    }
    // The galleries' users read one density per section.
    if (m_galleryDensities[h].size() < static_cast<size_t>(m_galleries[h].GetCount()))
      m_galleryDensities[h].resize(static_cast<size_t>(m_galleries[h].GetCount()), kDefaultGalleryDensity);
  }
  LoadList(ar, m_practicePins);
}
