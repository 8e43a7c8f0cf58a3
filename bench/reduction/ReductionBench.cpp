// Thins a terrain of about 100,000 triangles to a tenth with the terrain's own reduction (edge
// collapse by cost class, then triangulating the survivors again) and with the peer simplifier
// at the same triangle count; prints the time and the largest height error of each, measured
// the same way: the reduced surface's height under every original vertex.

#include <meshoptimizer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/common/BenchSupport.h"
#include "model/reduction/ReduceMesh.h"
#include "model/reduction/TerrainReduction.h"
#include "model/services/CourseDocument.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTinBuilder.h"

namespace {

constexpr float kSize = 13000.0f;
constexpr int kSide = 223;  // kSide^2 free points give about 100,000 triangles

float Height(float x, float z) {
  return 300.0f * std::sin(x / 2000.0f) * std::cos(z / 1700.0f) + 150.0f * std::sin((x + z) / 900.0f);
}

TerrainVertexList Points() {
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> jitter(-15.0f, 15.0f), noise(-1.0f, 1.0f);
  TerrainVertexList v(4, TerrainVertex{});
  const float corners[4][2] = {{0, 0}, {kSize, 0}, {kSize, kSize}, {0, kSize}};
  for (int k = 0; k < 4; ++k) {
    v[size_t(k)].x = corners[k][0];
    v[size_t(k)].z = corners[k][1];
    v[size_t(k)].y = Height(corners[k][0], corners[k][1]);
  }
  const float step = kSize / (kSide + 1);
  for (int i = 1; i <= kSide; ++i) {
    for (int j = 1; j <= kSide; ++j) {
      TerrainVertex p{};
      p.x = i * step + jitter(rng);
      p.z = j * step + jitter(rng);
      p.y = Height(p.x, p.z) + noise(rng);
      v.push_back(p);
    }
  }
  return v;
}

bool Build(CTerrain& t) {
  TerrainVertexList v = Points();
  TerrainBreakline b{{0, 1, 2, 3, 0}};
  return t.CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr) != FALSE;
}

struct Error {
  double largest = 0.0;
  size_t missed = 0;
};

Error MeasureError(CTerrain& reduced, const TerrainVertexList& original) {
  Error e;
  for (const TerrainVertex& p : original) {
    const float h = reduced.GetElevation(p.x, 0.0f, p.z, FALSE, nullptr);
    if (h == -1.0f) {
      ++e.missed;
      continue;
    }
    e.largest = std::max(e.largest, std::fabs(double(h) - p.y));
  }
  return e;
}

// The middle of several timings: one run on a loaded machine says little.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// What the reduction leaves, in one number: every listed vertex with its class and target, and
// every remaining triangle, in their order. A change of speed must leave it as it was.
DWORD Fingerprint(const CReduceMesh& mesh) {
  DWORD h = 2166136261u;
  auto mix = [&](DWORD v) { h = (h ^ v) * 16777619u; };
  for (const CReduceVertex* p : mesh.ListedVertices()) {
    mix(p->m_nIndex);
    mix(static_cast<DWORD>(p->GetClass()));
    mix(p->m_pCollapse != nullptr ? p->m_pCollapse->m_nIndex : 0xFFFFFFFFu);
  }
  for (const CReduceTriangle* t : mesh.GetTriangles()) {
    if (t == nullptr) continue;
    mix(t->m_nIndex);
    for (const CReduceVertex* p : t->m_pVertex) mix(p->m_nIndex);
  }
  return h;
}

constexpr int kRuns = 7;

}  // namespace

int main() {
  BenchDocument doc(20000);
  g_pCourseDocument = &doc;
  CTerrain original;
  if (!Build(original)) {
    std::printf("reduction: the terrain did not triangulate\n");
    return 1;
  }
  const size_t nTriangles = original.GetTriangleCount();
  const size_t nWanted = nTriangles / 10;

  // The lowest detail level that reaches a tenth (or the highest level when none does).
  size_t nOurs = 0;
  int level = 1;
  Error ourError;
  for (; level <= 10; ++level) {
    CTerrain t;
    Build(t);
    const BOOL ok = t.ReduceDetail(t.GetVertices(), t.GetBreaklines(), t.GetTriangles(), FALSE, level, 0.0f, nullptr,
                                   TRUE);
    nOurs = t.GetTriangleCount();
    if (!ok) {
      std::printf("reduction: level %d failed\n", level);
      return 1;
    }
    if (nOurs <= nWanted || level == 10) {
      ourError = MeasureError(t, original.GetVertices());
      break;
    }
  }

  const TerrainVertexList& v = original.GetVertices();
  std::vector<unsigned int> indices;
  for (const TerrainTriangle& tri : original.GetTriangles())
    for (WORD k : tri.v) indices.push_back(k);
  std::vector<unsigned int> simplified;
  float fPeerRelative = 0.0f;

  // Ours and the peer in turn, so that a change of load falls on both; then where our time
  // goes: the model, the collapses (the terrain is triangulated again after them).
  std::vector<double> ours, peer, model, collapses;
  DWORD nFingerprint = 0;
  for (int r = 0; r < kRuns; ++r) {
    {
      CTerrain t;
      Build(t);
      const double start = CpuNow();
      t.ReduceDetail(t.GetVertices(), t.GetBreaklines(), t.GetTriangles(), FALSE, level, 0.0f, nullptr, TRUE);
      ours.push_back(CpuSeconds(start));
    }
    {
      // The same triangles to the same count, with the border kept as ours keeps it.
      simplified.assign(indices.size(), 0);
      const double start = CpuNow();
      simplified.resize(meshopt_simplify(simplified.data(), indices.data(), indices.size(), &v[0].x, v.size(),
                                         sizeof(TerrainVertex), nOurs * 3, 1.0f, meshopt_SimplifyLockBorder,
                                         &fPeerRelative));
      peer.push_back(CpuSeconds(start));
    }
    {
      double t0 = CpuNow();
      auto pMesh = BuildTerrainReduceMesh(original.GetVertices(), original.GetBreaklines(), original.GetTriangles());
      model.push_back(CpuSeconds(t0));
      t0 = CpuNow();
      pMesh->ReduceMesh(level, nullptr);
      collapses.push_back(CpuSeconds(t0));
      nFingerprint = Fingerprint(*pMesh);
    }
  }

  CTerrain peerTerrain;
  peerTerrain.GetVertices() = v;
  for (size_t k = 0; k + 2 < simplified.size(); k += 3)
    peerTerrain.GetTriangles().push_back(
        {{WORD(simplified[k]), WORD(simplified[k + 1]), WORD(simplified[k + 2])}});
  peerTerrain.GetOutline() = original.GetOutline();
  CFloatRect bounds = peerTerrain.GetOutline().GetBoundingRect();
  CTinBuilder::BuildGrid(peerTerrain.GetVertices(), peerTerrain.GetTriangles(), bounds.GetCRect(),
                         peerTerrain.GetGrid());
  const Error peerError = MeasureError(peerTerrain, v);

  const double fOurs = Median(ours), fPeer = Median(peer);
  std::printf("reduction of %zu triangles (%zu vertices), detail level %d, medians of %d runs:\n", nTriangles,
              v.size(), level, kRuns);
  std::printf("  ours: %.3f s to %zu triangles, largest height error %.2f in (%zu probes off the mesh)\n", fOurs,
              nOurs, ourError.largest, ourError.missed);
  std::printf("        of which, timed apart: model %.3f s, collapses %.3f s; result %08x\n", Median(model),
              Median(collapses), static_cast<unsigned>(nFingerprint));
  std::printf("  peer: %.3f s to %zu triangles, largest height error %.2f in (%zu probes off the mesh)\n", fPeer,
              simplified.size() / 3, peerError.largest, peerError.missed);
  std::printf("  processor time ratio ours/peer %.2f, error ratio peer/ours %.2f\n", fOurs / fPeer,
              ourError.largest > 0 ? peerError.largest / ourError.largest : 0.0);
  g_pCourseDocument = nullptr;
  return 0;
}
