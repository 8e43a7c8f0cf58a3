// Height queries on a 65,535-vertex terrain (the most one holds) and the triangulation of a course of 60,000 points
// with 50 closed spline breaklines, each timed against the reference library on the same
// input; prints both and the ratio (ours / reference in processor time: below 1 ours is faster).

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_hierarchy_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/common/BenchSupport.h"
#include "model/services/CourseDocument.h"
#include "model/terrain/CTerrain.h"
#include "model/triangulation/Tin.h"

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;

// Outline square (lo..hi) and free points; builds the terrain.
bool BuildTerrain(CTerrain& t, float lo, float hi, TerrainVertexList v, std::vector<TerrainBreakline> loops) {
  TerrainVertexList all = {V(lo, 0, lo), V(hi, 0, lo), V(hi, 0, hi), V(lo, 0, hi)};
  TerrainBreakline outline{{0, 1, 2, 3, 0}};
  TerrainBreaklineList breaklines = {outline};
  WORD s = 4;
  for (TerrainBreakline& b : loops) {
    for (WORD& i : b.indices) i = static_cast<WORD>(i + s);
    s = static_cast<WORD>(s + b.indices.size() - 1);
    breaklines.push_back(b);
  }
  all.insert(all.end(), v.begin(), v.end());
  t.GetVertices() = all;
  t.GetBreaklines() = breaklines;
  return t.Triangulate(nullptr, nullptr) != FALSE;
}

void HeightQuery() {
  constexpr float kSize = 100000.0f;
  BenchDocument doc(static_cast<int>(kSize) + 10);
  CTerrain terrain(&doc);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> pos(10.0f, kSize - 10.0f), h(0.0f, 3000.0f);
  TerrainVertexList free;
  for (int k = 0; k < 65535 - 4; ++k) free.push_back(V(pos(rng), h(rng), pos(rng)));
  if (!BuildTerrain(terrain, 0.0f, kSize, free, {})) {
    std::printf("height query: the terrain did not triangulate\n");
    return;
  }

  using Vb = CGAL::Triangulation_vertex_base_with_info_2<float, K>;
  using Hvb = CGAL::Triangulation_hierarchy_vertex_base_2<Vb>;
  using Tds = CGAL::Triangulation_data_structure_2<Hvb>;
  using Dt = CGAL::Delaunay_triangulation_2<K, Tds>;
  using Hierarchy = CGAL::Triangulation_hierarchy_2<Dt>;
  // The reference's documented way: the points as one range with their info (spatially sorted),
  // the hierarchy for point location.
  std::vector<K::Point_2> points;
  std::map<std::pair<float, float>, float> heights;
  for (const TerrainVertex& v : terrain.GetVertices()) {
    points.emplace_back(v.x, v.z);
    heights[{v.x, v.z}] = v.y;
  }
  Hierarchy cgal;
  cgal.insert(points.begin(), points.end());
  for (auto v = cgal.finite_vertices_begin(); v != cgal.finite_vertices_end(); ++v) {
    v->info() = heights[{static_cast<float>(v->point().x()), static_cast<float>(v->point().y())}];
  }

  std::vector<std::pair<float, float>> probes;
  for (int k = 0; k < 1000000; ++k) probes.push_back({pos(rng), pos(rng)});

  double sum = 0;
  double t0 = CpuNow();
  for (const auto& p : probes) sum += terrain.GetElevation(p.first, 0, p.second, FALSE, nullptr);
  const double ours = CpuSeconds(t0);

  double sumRef = 0;
  t0 = CpuNow();
  for (const auto& p : probes) {
    const K::Point_2 q(p.first, p.second);
    const auto f = cgal.locate(q);
    if (cgal.is_infinite(f)) continue;
    const K::Point_2 &a = f->vertex(0)->point(), &b = f->vertex(1)->point(), &c = f->vertex(2)->point();
    const double d = (b.y() - c.y()) * (a.x() - c.x()) + (c.x() - b.x()) * (a.y() - c.y());
    const double wa = ((b.y() - c.y()) * (q.x() - c.x()) + (c.x() - b.x()) * (q.y() - c.y())) / d;
    const double wb = ((c.y() - a.y()) * (q.x() - c.x()) + (a.x() - c.x()) * (q.y() - c.y())) / d;
    sumRef += wa * f->vertex(0)->info() + wb * f->vertex(1)->info() + (1 - wa - wb) * f->vertex(2)->info();
  }
  const double ref = CpuSeconds(t0);
  std::printf("height query, %zu vertices, %zu probes: ours %.2f M/s, reference %.2f M/s, ratio ours/reference in processor time %.2f"
              " (mean heights %.3f / %.3f)\n",
              terrain.GetVertices().size(), probes.size(), probes.size() / ours / 1e6, probes.size() / ref / 1e6,
              ours / ref, sum / probes.size(), sumRef / probes.size());
}

bool Triangulation() {
  constexpr float kSize = 120000.0f;
  BenchDocument doc(static_cast<int>(kSize) + 10);
  // 50 closed B-spline loops of 200 points on a 10 x 5 layout, free points everywhere else.
  std::vector<TerrainBreakline> loops;
  TerrainVertexList pts;
  for (int k = 0; k < 50; ++k) {
    const double cx = 6000.0 + 12000.0 * (k % 10), cy = 12000.0 + 24000.0 * (k / 10);
    auto ctrl = [&](int c) {
      const double a = 2 * M_PI * ((c % 8 + 8) % 8) / 8.0;
      const double r = 4000.0 * (1.0 + 0.3 * std::sin(3.0 * a + k));
      return std::pair<double, double>{cx + r * std::cos(a), cy + r * std::sin(a)};
    };
    TerrainBreakline b;
    for (int i = 0; i < 200; ++i) {
      const int seg = i / 25;
      const double t = (i % 25) / 25.0;
      const double b0 = (1 - t) * (1 - t) * (1 - t) / 6, b1 = (3 * t * t * t - 6 * t * t + 4) / 6;
      const double b2 = (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6, b3 = t * t * t / 6;
      const auto p0 = ctrl(seg - 1), p1 = ctrl(seg), p2 = ctrl(seg + 1), p3 = ctrl(seg + 2);
      pts.push_back(V(float(b0 * p0.first + b1 * p1.first + b2 * p2.first + b3 * p3.first), 0,
                      float(b0 * p0.second + b1 * p1.second + b2 * p2.second + b3 * p3.second)));
      b.indices.push_back(static_cast<WORD>(k * 200 + i));
    }
    b.indices.push_back(static_cast<WORD>(k * 200));
    loops.push_back(b);
  }
  std::mt19937 rng(8);
  std::uniform_real_distribution<float> pos(50.0f, kSize - 50.0f), h(0.0f, 2000.0f);
  while (pts.size() < 60000 - 4) pts.push_back(V(pos(rng), h(rng), pos(rng)));

  // Each side builds five times; the median counts, so that a first touch of memory or a busy
  // moment on the machine does not decide.
  constexpr int kRepeats = 5;
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::vector<double> oursTimes;
  bool ok = true;
  CTerrain terrain(&doc);
  for (int r = 0; r < kRepeats; ++r) {
    double t0 = CpuNow();
    CTerrain built(&doc);
    ok = ok && BuildTerrain(built, 0.0f, kSize, pts, loops);
    oursTimes.push_back(CpuSeconds(t0));
    if (r + 1 == kRepeats) {
      terrain.GetVertices() = built.GetVertices();
      terrain.GetTriangles() = built.GetTriangles();
    }
  }
  const double ours = median(oursTimes);

  using CDT = CGAL::Constrained_Delaunay_triangulation_2<K>;
  // The reference's documented way: the free points as one range (spatially sorted), then every
  // breakline as constraints in one call, which inserts their points sorted too.
  std::vector<K::Point_2> freePoints, linePoints = {K::Point_2(0, 0), K::Point_2(kSize, 0),
                                                    K::Point_2(kSize, kSize), K::Point_2(0, kSize)};
  std::vector<std::pair<std::size_t, std::size_t>> segments = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
  const size_t nLinePoints = 200 * loops.size();
  for (size_t i = 0; i < pts.size(); ++i) {
    (i < nLinePoints ? linePoints : freePoints).push_back(K::Point_2(pts[i].x, pts[i].z));
  }
  for (const TerrainBreakline& b : loops) {
    for (size_t i = 0; i + 1 < b.indices.size(); ++i) segments.emplace_back(4 + b.indices[i], 4 + b.indices[i + 1]);
  }
  std::vector<double> refTimes;
  CDT cdt;
  for (int r = 0; r < kRepeats; ++r) {
    double t0 = CpuNow();
    CDT built;
    built.insert(freePoints.begin(), freePoints.end());
    built.insert_constraints(linePoints.begin(), linePoints.end(), segments.begin(), segments.end());
    refTimes.push_back(CpuSeconds(t0));
    if (r + 1 == kRepeats) cdt.swap(built);
  }
  const double ref = median(refTimes);
  // The terrain keeps the triangles outside its breaklines' loops; so must the reference's.
  size_t outside = 0;
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
    const double x = (f->vertex(0)->point().x() + f->vertex(1)->point().x() + f->vertex(2)->point().x()) / 3;
    const double y = (f->vertex(0)->point().y() + f->vertex(1)->point().y() + f->vertex(2)->point().y()) / 3;
    bool in = false;
    for (const TerrainBreakline& b : loops) {
      for (size_t i = 0; i + 1 < b.indices.size(); ++i) {
        const TerrainVertex &p = pts[b.indices[i]], &q = pts[b.indices[i + 1]];
        if ((p.z > y) != (q.z > y) && x < p.x + (y - p.z) * (q.x - p.x) / (q.z - p.z)) in = !in;
      }
      if (in) break;
    }
    outside += !in;
  }
  const bool same = ok && terrain.GetTriangles().size() == outside;
  std::printf("triangulation, 60000 points and 50 spline breaklines: ours %.3f s (%s, %zu triangles), "
              "reference %.3f s (%zu outside the loops), ratio ours/reference in processor time %.2f%s\n",
              ours, ok ? "built" : "FAILED", terrain.GetTriangles().size(), ref,
              outside, ours / ref, same ? "" : " (COUNTS DIFFER)");
  return same;
}

}  // namespace

// With an argument, only that part runs ("height" or "triangulation").
int main(int argc, char** argv) {
  TinSetDiagnosticSink([](const char*) {});
  const std::string only = argc > 1 ? argv[1] : "";
  if (only.empty() || only == "height") HeightQuery();
  return only.empty() || only == "triangulation" ? (Triangulation() ? 0 : 1) : 0;
}
