// The holes and practice areas as the compiler takes them: pars and handicaps, tees, shot
// paths, pins, galleries and out-of-bounds lines, with the checks that refuse a course whose
// shot path crosses out of bounds.
#include <algorithm>
#include <cmath>

#include "editor/compile/CompileTarget.h"
#include "editor/compile/CourseCompilerDlg.h"
#include "editor/doc/LayvaneDoc.h"
#include "language/Language.h"
#include "model/terrain/CTerrainTextureLookup.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr UINT kStrHoleMissing = 59039;
constexpr UINT kStrMissingTees = 59040;
constexpr UINT kStrMissingShotPath = 59041;
constexpr UINT kStrMissingPins = 59042;
constexpr UINT kStrNoDrivingRange = 59043;
constexpr UINT kStrNoChippingGreen = 59044;
constexpr UINT kStrNoPuttingGreen = 59045;
constexpr UINT kStrCrossesOutOfBounds = 59125;
constexpr UINT kStrNoHoles = 59129;
constexpr UINT kStrTeesOffTeeBox = 59133;
constexpr UINT kStrPinsOffGreen = 59134;
constexpr UINT kStrRangeOffTee = 59135;
constexpr UINT kStrPuttingStartOffGreen = 59136;
constexpr UINT kStrPuttingPinsOffGreen = 59137;
constexpr UINT kStrNotCompiled = 59250;

// The practice areas go to the compiler as extra holes, numbered from 0 like the others and placed
// after the eighteenth.
constexpr int kDrivingRange = 18;
constexpr int kChippingGreen = 19;
constexpr int kPuttingGreen = 20;
constexpr int kCompilerTees = 5;
constexpr double kCrossingTolerance = 0.01;

// A point seen from above. The crossing tests work on x and z only, so differences in height play
// no part.
struct Ground {
  double x, z;
};
Ground operator-(Ground a, Ground b) { return {a.x - b.x, a.z - b.z}; }
double Cross(Ground a, Ground b) { return a.x * b.z - a.z * b.x; }
double Dot(Ground a, Ground b) { return a.x * b.x + a.z * b.z; }
Ground Flat(const D3DVECTOR& v) { return {v.x, v.z}; }

// The larger of a segment's x and z extents.
double Extent(Ground a, Ground b) { return std::max(std::fabs(a.x - b.x), std::fabs(a.z - b.z)); }

// Distance from the point to segment AB (to A when the segment is a point).
double DistanceToSegment(Ground p, Ground a, Ground b) {
  const Ground ab = b - a;
  // The foot of the perpendicular lies at fraction t of AB, and the clamp moves it to the nearer
  // end when it falls outside. For P (12, 3), A (0, 0), B (10, 0), t is 1.2, cut to 1, so the
  // distance is measured from B.
  const double length2 = Dot(ab, ab);
  double t = length2 > 0.0 ? Dot(p - a, ab) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const Ground foot{a.x + ab.x * t, a.z + ab.z * t};
  const Ground off = p - foot;
  return std::sqrt(Dot(off, off));
}

// The ends may come in either order. The ranges 0..5 and 5.005..9 still count as touching, while
// 0..5 and 5.02..9 are apart.
bool RangesApart(double a1, double a2, double b1, double b2) {
  return std::max(a1, a2) < std::min(b1, b2) - kCrossingTolerance ||
         std::max(b1, b2) < std::min(a1, a2) - kCrossingTolerance;
}

// Segments PQ and AB of the ground plane, each end included with a tolerance of 0.01 inch.
// Every case is decided on its own, so no division by a vanishing value decides it: a point
// against a segment by distance, collinear segments by overlap, parallel ones never.
bool SegmentsCross(Ground p, Ground q, Ground a, Ground b) {
  // Most pairs lie far apart and end here. The parallel case below also leans on this test having
  // passed.
  if (RangesApart(p.x, q.x, a.x, b.x) || RangesApart(p.z, q.z, a.z, b.z)) return false;
  const double extentPQ = Extent(p, q);
  const double extentAB = Extent(a, b);
  // The zero tests come before the divisions by the extents further down. If both segments are
  // points, this first line handles it, since DistanceToSegment accepts a point as its segment.
  if (extentPQ == 0.0) return DistanceToSegment(p, a, b) <= kCrossingTolerance;
  if (extentAB == 0.0) return DistanceToSegment(a, p, q) <= kCrossingTolerance;
  const Ground d = q - p;
  const Ground e = a - b;
  // Solves P + t(Q - P) = A + s(B - A) by determinants; e runs from B to A, which sets the signs.
  // For P (0, 0), Q (10, 0), A (4, -5), B (4, 5) the denominator is 100, t is 0.4 and s is 0.5, a
  // crossing at (4, 0).
  const double denominator = d.z * e.x - e.z * d.x;
  const double lengths = std::sqrt(Dot(d, d) * Dot(e, e));
  // The denominator is the product of the lengths times the sine of the angle between them, so
  // scaling the limit by the lengths makes this a test of the angle alone.
  if (std::fabs(denominator) <= lengths * 1e-9) {
    // Parallel: only collinear segments that overlap meet.
    const double offLine = std::fabs(Cross(a - p, d)) / std::sqrt(Dot(d, d));
    if (offLine > kCrossingTolerance) return false;
    const double length2 = Dot(d, d);
    // These are the places of A and B along PQ, with 0 at P and 1 at Q. For PQ from 0 to 10 and AB
    // from 8 to 15 they are 0.8 and 1.5, so the segments overlap.
    const double ta = Dot(a - p, d) / length2;
    const double tb = Dot(b - p, d) / length2;
    const double tolerance = kCrossingTolerance / extentPQ;
    return std::max(ta, tb) >= -tolerance && std::min(ta, tb) <= 1.0 + tolerance;
  }
  const Ground pa = p - a;
  const double t = (pa.x * e.z - pa.z * e.x) / denominator;
  const double s = (pa.z * d.x - pa.x * d.z) / denominator;
  // t and s are fractions, so the tolerance is turned into one: for an extent of 100 it is 0.0001.
  // The extent is the larger axis difference, not the length, so the slack along a slanting
  // segment reaches about 0.014 at most.
  const double tolerancePQ = kCrossingTolerance / extentPQ;
  const double toleranceAB = kCrossingTolerance / extentAB;
  return t >= -tolerancePQ && t <= 1.0 + tolerancePQ && s >= -toleranceAB && s <= 1.0 + toleranceAB;
}

// The string resource itself is the format, so its fields must match a single int.
CString Formatted(UINT id, int number) {
  CString format, text;
  GetString(id, format);
  text.Format(format, number);
  return text;
}

// The texture under a point: true when no terrain is there or the lookup cannot tell.
class TextureCheck {
 public:
  // Both pointers are only borrowed, and either may be null. The callers warn on a false answer,
  // so ground that cannot be judged raises no warning.
  TextureCheck(CTerrain* root, const CTerrainTextureLookup* lookup) : m_root(root), m_lookup(lookup) {}
  bool OnTeeBox(const D3DVECTOR& p) const {
    const CTerrain* t = Under(p);
    return t == nullptr || m_lookup->IsTeeBox(t->GetTextureLibrary(), t->GetTextureIndex());
  }
  bool OnGreen(const D3DVECTOR& p) const {
    const CTerrain* t = Under(p);
    return t == nullptr || m_lookup->IsGreen(t->GetTextureLibrary(), t->GetTextureIndex());
  }

 private:
  const CTerrain* Under(const D3DVECTOR& p) const {
    // The test for a missing lookup belongs here: a null result stops OnTeeBox and OnGreen before
    // they use m_lookup.
    if (m_root == nullptr || m_lookup == nullptr) return nullptr;
    return m_root->FindTerrainAt(p.x, p.y, p.z);
  }
  CTerrain* m_root;
  const CTerrainTextureLookup* m_lookup;
};

}  // namespace

// Tests PQ against each pair of neighbouring points. A line is taken as open: its last point is
// not joined to its first, and a line of one point is crossed by nothing.
bool CCourseCompilerDlg::SegmentCrossesOutOfBounds(const CPolylineList& outOfBounds, const D3DVECTOR& p,
                                                   const D3DVECTOR& q) {
  for (int l = 0; l < outOfBounds.GetCount(); ++l) {
    const CPositionList& line = *outOfBounds.GetAt(l);
    for (int m = 0; m + 1 < line.GetCount(); ++m)
      if (SegmentsCross(Flat(p), Flat(q), Flat(*line.GetAt(m)), Flat(*line.GetAt(m + 1)))) return true;
  }
  return false;
}

// Turns a line of n points into n - 1 sections that share the same rows and weights and differ
// only in their ends. The density is a percentage.
std::vector<Turfdex::GallerySection> CCourseCompilerDlg::GallerySections(const CPositionList& line, float fDensity) {
  std::vector<Turfdex::GallerySection> sections;
  if (line.GetCount() < 2) return sections;
  float d = fDensity * 0.01f;
  // std::clamp would pass a NaN through, and converting that to a row count below is undefined, so
  // a value that is not finite becomes the lowest density.
  d = std::isfinite(d) ? std::clamp(d, 0.01f, 1.0f) : 0.01f;
  // Each line's sections start from zero: rows past its own count hold nothing.
  Turfdex::GallerySection section;
  section.LookDirection = 10.0f;
  section.StartPtWeight = section.EndPtWeight = d * 0.1f + 0.9f;
  // A density of 50 gives d = 0.5 and two rows: the first with density 0.5 and spacing 50, the
  // second with 0.25 and 35. Each row halves the density and halves the part of the spacing above
  // 20. Below 25 percent the product truncates to 0 and is raised to one row.
  section.NumRows = std::clamp(static_cast<LONG>(d * 4.0f), static_cast<LONG>(1), static_cast<LONG>(4));
  float spacing = d * 60.0f + 20.0f;
  float density = d;
  for (LONG r = 0; r < section.NumRows; ++r) {
    section.Rows[r].Density = density;
    section.Rows[r].Spacing = spacing;
    density *= 0.5f;
    spacing = (spacing - 20.0f) * 0.5f + 20.0f;
  }
  for (int j = 0; j + 1 < line.GetCount(); ++j) {
    section.StartPtX = line.GetAt(j)->x;
    section.StartPtZ = line.GetAt(j)->z;
    section.EndPtX = line.GetAt(j + 1)->x;
    section.EndPtZ = line.GetAt(j + 1)->z;
    sections.push_back(section);
  }
  return sections;
}

// Joins the sections of all gallery lines of a hole into one list, because the target is told the
// total first and then takes sections numbered from 0 across the lines. Lines of 3 and 2 points
// give sections 0 to 2. A hole without galleries is still announced, with a count of 0.
bool CCourseCompilerDlg::AddGalleries(CCompileTarget& target, int nHole) {
  const CCoursePositionInfo& info = *m_pDocument->GetPositionInfo();
  const CPolylineList& lines = info.m_galleries[nHole];
  const std::vector<float>& densities = info.m_galleryDensities[nHole];
  std::vector<Turfdex::GallerySection> sections;
  for (int l = 0; l < lines.GetCount(); ++l) {
    // The density list may be shorter than the list of lines; lines beyond its end take the
    // default.
    const float density =
        static_cast<size_t>(l) < densities.size() ? densities[static_cast<size_t>(l)] : CCoursePositionInfo::kDefaultGalleryDensity;
    const std::vector<Turfdex::GallerySection> own = GallerySections(*lines.GetAt(l), density);
    sections.insert(sections.end(), own.begin(), own.end());
  }
  if (target.AddGallery(nHole, static_cast<int>(sections.size())) != kCompileOk) return false;
  for (size_t k = 0; k < sections.size(); ++k)
    if (target.AddGallerySection(nHole, static_cast<int>(k), sections[k]) != kCompileOk) return false;
  return true;
}

// Returns kHolesNotAccepted when the target refuses a value, kHolesRefused when the course itself
// cannot be used, and otherwise the index of the first incomplete hole, or kHoleCount when there
// is none. With only the tenth hole incomplete the result is 9, although the later holes are
// passed on too. Both failures have already been shown to the user, and the target may then hold
// part of the course.
int CCourseCompilerDlg::AddHoles(CCompileTarget& target) {
  CCoursePositionInfo& info = *m_pDocument->GetPositionInfo();
  const TextureCheck texture(m_pDocument->GetRootTerrain(), m_pDocument->GetTextureLookup());
  // The first refusal of the compiler ends the step: what it refused is a damaged layout.
  int refused = kCompileOk;
  // Keeps the first failure and stays false from then on. The target call is an argument and runs
  // before this check, so each caller has to return at once.
  auto ok = [&refused](int result) {
    if (result != kCompileOk && refused == kCompileOk) refused = result;
    return refused == kCompileOk;
  };
  // Call it only after a refusal has been recorded, since the message describes that code.
  auto notAccepted = [&refused]() {
    CString format, text;
    GetString(kStrNotCompiled, format);
    text.Format(format, DescribeCompileResult(refused));
    AfxMessageBox(text, MB_OK);
    return kHolesNotAccepted;
  };

  CourseScorecard card{};
  info.ComputeScorecard(&card);
  if (!ok(target.AddCourseParAndVelocity(card.parValue, card.velocityValue))) return notAccepted();

  int lastPlayable = -1;
  int complete = 0;
  for (int i = 0; i < CCoursePositionInfo::kHoleCount; ++i) {
    const short hole = static_cast<short>(i);
    // Par and handicap are sent before the completeness check, so incomplete holes have them as
    // well.
    if (!ok(target.AddHolePar(i, card.par[i])) || !ok(target.AddHoleHandicap(i, card.handicap[i])))
      return notAccepted();
    DWORD missing = 0;
    if (!info.IsHoleComplete(hole, &missing)) {
      if (lastPlayable == -1) lastPlayable = i;
      AddWarningText(Formatted(kStrHoleMissing, i + 1));
      // The flags are independent, so one hole can list several reasons; the empty text after them
      // separates it from the next hole.
      if (missing & CCoursePositionInfo::kNoTee) AddWarning(kStrMissingTees);
      if (missing & CCoursePositionInfo::kNoShotPath) AddWarning(kStrMissingShotPath);
      if (missing & CCoursePositionInfo::kNoPins) AddWarning(kStrMissingPins);
      AddWarningText(CString());
      continue;
    }
    ++complete;

    // Compiler tee k is tee set 4 - k. A complete hole has a placed tee, so the walk has its
    // start: an unset tee takes the nearest set one before it, or the first set one.
    D3DVECTOR tees[kCompilerTees];
    // Takes the first set tee in compiler order. If only sets 3 and 1 are placed, tees 0 to 2 get
    // set 3 and tees 3 and 4 get set 1.
    const D3DVECTOR* current = nullptr;
    for (int k = 0; k < kCompilerTees && current == nullptr; ++k)
      if (CCoursePositionInfo::IsTeeSet(info.m_tees[4 - k][i])) current = &info.m_tees[4 - k][i];
    for (int k = 0; k < kCompilerTees; ++k) {
      const D3DVECTOR& tee = info.m_tees[4 - k][i];
      if (CCoursePositionInfo::IsTeeSet(tee)) current = &tee;
      tees[k] = *current;
    }
    // One flag for all the tees, so a hole gives a single warning however many tees are off the
    // box.
    bool offTeeBox = false;
    for (int k = 0; k < kCompilerTees; ++k) {
      if (!texture.OnTeeBox(tees[k])) offTeeBox = true;
      if (!ok(target.AddHoleTee(i, k, tees[k]))) return notAccepted();
    }
    if (offTeeBox) AddWarningText(Formatted(kStrTeesOffTeeBox, i + 1));

    const CPositionList& shotPath = info.m_shotPaths[i];
    for (int j = 0; j < shotPath.GetCount(); ++j)
      if (!ok(target.AddHolePivot(i, j, *shotPath.GetAt(j)))) return notAccepted();

    const CPositionList& pins = info.m_pins[i];
    bool offGreen = false;
    for (int j = 0; j < pins.GetCount(); ++j) {
      if (!texture.OnGreen(*pins.GetAt(j))) offGreen = true;
      if (!ok(target.AddHolePin(i, j, *pins.GetAt(j)))) return notAccepted();
    }
    // The game takes at least two pin positions a hole.
    if (pins.GetCount() == 1 && !ok(target.AddHolePin(i, 1, *pins.GetAt(0)))) return notAccepted();
    if (offGreen) AddWarningText(Formatted(kStrPinsOffGreen, i + 1));

    if (!AddGalleries(target, i)) {
      // AddGalleries reports only success or failure, so a code is chosen here for the message to
      // describe.
      refused = kCompileBadArgument;
      return notAccepted();
    }
    const CPolylineList& outOfBounds = info.m_outOfBounds[i];
    for (int l = 0; l < outOfBounds.GetCount(); ++l) {
      const CPositionList& line = *outOfBounds.GetAt(l);
      for (int m = 0; m < line.GetCount(); ++m)
        if (!ok(target.AddHoleOB(i, l, m, *line.GetAt(m)))) return notAccepted();
    }

    // Follows the ball's way: from each of the tees to the first point of the shot path, then from
    // point to point. It reads the resolved tees, so the loop above must have filled them, and a
    // complete hole is relied on to have a shot path.
    bool crosses = false;
    for (int k = 0; k < kCompilerTees && !crosses; ++k)
      crosses = SegmentCrossesOutOfBounds(outOfBounds, tees[k], *shotPath.GetAt(0));
    for (int j = 0; j + 1 < shotPath.GetCount() && !crosses; ++j)
      crosses = SegmentCrossesOutOfBounds(outOfBounds, *shotPath.GetAt(j), *shotPath.GetAt(j + 1));
    if (crosses) {
      AfxMessageBox(Formatted(kStrCrossesOutOfBounds, i + 1), MB_OK);
      return kHolesRefused;
    }
  }
  if (complete == 0) {
    CString text;
    GetString(kStrNoHoles, text);
    AfxMessageBox(text, MB_OK);
    return kHolesRefused;
  }
  if (complete == CCoursePositionInfo::kHoleCount) lastPlayable = CCoursePositionInfo::kHoleCount;

  const CPositionList& practicePins = info.m_practicePins;
  // Each practice area sends a par of 0 even when it is absent; an absent one adds only a warning.
  if (!ok(target.AddHolePar(kDrivingRange, 0))) return notAccepted();
  if (info.HasDrivingRange()) {
    if (!texture.OnTeeBox(info.m_rangePosition1)) AddWarning(kStrRangeOffTee);
    // The range has one starting point, so all the compiler tees share it, and its second position
    // serves as both pivot and pin.
    for (int k = 0; k < kCompilerTees; ++k)
      if (!ok(target.AddHoleTee(kDrivingRange, k, info.m_rangePosition1))) return notAccepted();
    if (!ok(target.AddHolePivot(kDrivingRange, 0, info.m_rangePosition2)) ||
        !ok(target.AddHolePin(kDrivingRange, 0, info.m_rangePosition2)))
      return notAccepted();
  } else {
    AddWarning(kStrNoDrivingRange);
  }

  if (!ok(target.AddHolePar(kChippingGreen, 0))) return notAccepted();
  if (info.HasChippingGreen()) {
    for (int k = 0; k < kCompilerTees; ++k)
      if (!ok(target.AddHoleTee(kChippingGreen, k, info.m_chippingArea))) return notAccepted();
    for (int j = 0; j < practicePins.GetCount(); ++j)
      if (!ok(target.AddHolePin(kChippingGreen, j, *practicePins.GetAt(j)))) return notAccepted();
    // Reads the first practice pin unchecked, so it depends on HasChippingGreen being true only
    // when there is one.
    if (!ok(target.AddHolePivot(kChippingGreen, 0, *practicePins.GetAt(0)))) return notAccepted();
  } else {
    AddWarning(kStrNoChippingGreen);
  }

  if (!ok(target.AddHolePar(kPuttingGreen, 0))) return notAccepted();
  if (info.HasPuttingGreen()) {
    if (!texture.OnGreen(info.m_puttingGreen)) AddWarning(kStrPuttingStartOffGreen);
    for (int k = 0; k < kCompilerTees; ++k)
      if (!ok(target.AddHoleTee(kPuttingGreen, k, info.m_puttingGreen))) return notAccepted();
    bool offGreen = false;
    // The chipping green was given this same list of pins; only here are they checked against the
    // green's texture.
    for (int j = 0; j < practicePins.GetCount(); ++j) {
      if (!texture.OnGreen(*practicePins.GetAt(j))) offGreen = true;
      if (!ok(target.AddHolePin(kPuttingGreen, j, *practicePins.GetAt(j)))) return notAccepted();
    }
    if (offGreen) AddWarning(kStrPuttingPinsOffGreen);
    if (!ok(target.AddHolePivot(kPuttingGreen, 0, *practicePins.GetAt(0)))) return notAccepted();
  } else {
    AddWarning(kStrNoPuttingGreen);
  }
  return lastPlayable;
}
