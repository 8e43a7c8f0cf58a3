// Height queries on a 65,535-vertex terrain (the most one holds) and the build of a course of 60,000 points
// with 50 closed spline breaklines, each timed against the reference library on the same
// input; prints both and the ratio (ours / reference in processor time: below 1 ours is faster).
// The course build is timed by parts: where the reference has no part of its own (the cell
// grid, the shading) the terrain's code runs on the reference's triangles.

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_hierarchy_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <array>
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
#include "model/terrain/CTinBuilder.h"
#include "model/triangulation/Tin.h"

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;

// Outline square (lo..hi), the loops as breaklines and the free points, not yet triangulated.
void SetUpTerrain(CTerrain& t, float lo, float hi, const TerrainVertexList& v, std::vector<TerrainBreakline> loops) {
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
}

bool BuildTerrain(CTerrain& t, float lo, float hi, const TerrainVertexList& v, std::vector<TerrainBreakline> loops) {
  SetUpTerrain(t, lo, hi, v, std::move(loops));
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

// The terrain's build by parts: the network alone (what Triangulate does before it collects).
class BenchTerrain : public CTerrain {
 public:
  using CTerrain::CTerrain;
  BOOL Network() {
    CTinBuilder tin;
    const float fWidth = std::max(static_cast<float>(g_pCourseDocument->GetCourseWidth()), CTriangulationExtent::Width());
    const float fLength =
        std::max(static_cast<float>(g_pCourseDocument->GetCourseLength()), CTriangulationExtent::Length());
    return tin.Create(static_cast<WORD>(GetVertices().size()), fWidth, fLength) &&
           InsertIntoNetwork(tin, nullptr, nullptr);
  }
};

// A triangle as its corners in ascending order, to compare sets of triangles.
std::array<WORD, 3> Sorted(const TerrainTriangle& t) {
  std::array<WORD, 3> a = {t.v[0], t.v[1], t.v[2]};
  std::sort(a.begin(), a.end());
  return a;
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
  // The terrain drops a free point within its tolerance of a breakline, which the reference
  // keeps: such points are left out, so that both triangulate the same points.
  {
    CTerrain probe(&doc);
    BuildTerrain(probe, 0.0f, kSize, pts, loops);
    const TerrainVertexList& kept = probe.GetVertices();
    TerrainVertexList left;
    for (size_t i = 0, j = 4; i < pts.size(); ++i) {
      if (j < kept.size() && kept[j].x == pts[i].x && kept[j].z == pts[i].z) {
        left.push_back(pts[i]);
        ++j;
      }
    }
    pts.swap(left);
  }

  // The reference: the points carry their index into the terrain's vertex array, the faces a
  // mark for the region.
  using Vb = CGAL::Triangulation_vertex_base_with_info_2<WORD, K>;
  using Fb = CGAL::Constrained_triangulation_face_base_2<K, CGAL::Triangulation_face_base_with_info_2<int, K>>;
  using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
  using CDT = CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::Exact_predicates_tag>;
  // Its input in its documented fast way: the free points as one range (spatially sorted), then
  // every breakline as constraints in one call, which inserts their points sorted too. The
  // terrain's array is the outline's four corners, the loops' points, then the free points.
  std::vector<K::Point_2> freePoints, linePoints = {K::Point_2(0, 0), K::Point_2(kSize, 0),
                                                    K::Point_2(kSize, kSize), K::Point_2(0, kSize)};
  std::vector<std::pair<std::size_t, std::size_t>> segments = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
  std::map<std::pair<double, double>, WORD> indexAt;
  const size_t nLinePoints = 200 * loops.size();
  for (size_t i = 0; i < pts.size(); ++i) {
    (i < nLinePoints ? linePoints : freePoints).push_back(K::Point_2(pts[i].x, pts[i].z));
    indexAt[{pts[i].x, pts[i].z}] = static_cast<WORD>(4 + i);
  }
  for (size_t i = 0; i < 4; ++i) indexAt[{linePoints[i].x(), linePoints[i].y()}] = static_cast<WORD>(i);
  for (const TerrainBreakline& b : loops) {
    for (size_t i = 0; i + 1 < b.indices.size(); ++i) segments.emplace_back(4 + b.indices[i], 4 + b.indices[i + 1]);
  }
  TerrainVertexList all = {V(0, 0, 0), V(kSize, 0, 0), V(kSize, 0, kSize), V(0, 0, kSize)};
  all.insert(all.end(), pts.begin(), pts.end());
  CRect rect(0, 0, static_cast<int>(kSize), static_cast<int>(kSize));
  const K::Point_2 seed(kSize / 2, 25.0);  // inside the outline, outside every loop

  // Both sides build in turns, nine times each, and each part's median counts, so that a busy
  // moment on the machine falls on both alike and decides nothing.
  constexpr int kRepeats = 9;
  enum Part { kNetwork, kRegion, kGrid, kShading, kWhole, kParts };
  std::vector<double> ours[kParts], reference[kParts];
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  bool ok = true;
  TerrainTriangleList oursTriangles, refTriangles;
  for (int r = 0; r < kRepeats; ++r) {
    CTerrain built(&doc);
    SetUpTerrain(built, 0.0f, kSize, pts, loops);
    double t0 = CpuNow();
    ok = built.Triangulate(nullptr, nullptr) && ok;
    const double whole = CpuSeconds(t0);
    BenchTerrain network(&doc);
    SetUpTerrain(network, 0.0f, kSize, pts, loops);
    t0 = CpuNow();
    ok = network.Network() && ok;
    const double net = CpuSeconds(t0);
    TerrainTriangleGrid grid;
    t0 = CpuNow();
    CTinBuilder::BuildGrid(built.GetVertices(), built.GetTriangles(), rect, grid);
    const double gridTime = CpuSeconds(t0);
    t0 = CpuNow();
    built.ComputeLighting();
    const double shading = CpuSeconds(t0);
    ours[kWhole].push_back(whole);
    ours[kNetwork].push_back(net);
    ours[kGrid].push_back(gridTime);
    ours[kShading].push_back(shading);
    ours[kRegion].push_back(whole - net - gridTime - shading);
    oursTriangles = built.GetTriangles();

    t0 = CpuNow();
    CDT cdt;
    cdt.insert(freePoints.begin(), freePoints.end());
    cdt.insert_constraints(linePoints.begin(), linePoints.end(), segments.begin(), segments.end());
    const double refNet = CpuSeconds(t0);
    // Untimed: which vertex of the terrain each is, which the terrain's nodes know from the start.
    for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) {
      v->info() = indexAt[{v->point().x(), v->point().y()}];
    }
    for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f) f->info() = 0;
    // The region as its documentation's examples mark a domain: from the seed's face over every
    // edge that is not a constraint; its triangles as corner triples in the terrain's winding.
    t0 = CpuNow();
    TerrainTriangleList triangles;
    std::vector<CDT::Face_handle> stack = {cdt.locate(seed)};
    stack.back()->info() = 1;
    while (!stack.empty()) {
      const CDT::Face_handle f = stack.back();
      stack.pop_back();
      if (cdt.is_infinite(f)) continue;
      triangles.push_back({{f->vertex(0)->info(), f->vertex(2)->info(), f->vertex(1)->info()}});
      for (int e = 0; e < 3; ++e) {
        const CDT::Face_handle n = f->neighbor(e);
        if (n->info() == 0 && !cdt.is_constrained(CDT::Edge(f, e))) {
          n->info() = 1;
          stack.push_back(n);
        }
      }
    }
    const double refRegion = CpuSeconds(t0);
    // The reference has no grid nor shading of its own: the terrain's run on its triangles.
    t0 = CpuNow();
    CTinBuilder::BuildGrid(all, triangles, rect, grid);
    const double refGrid = CpuSeconds(t0);
    CTerrain shaded(&doc);
    shaded.GetVertices() = all;
    shaded.GetTriangles() = triangles;
    t0 = CpuNow();
    shaded.ComputeLighting();
    const double refShading = CpuSeconds(t0);
    // The terrain's network is freed inside its build: the reference's is too.
    t0 = CpuNow();
    cdt.clear();
    const double refFree = CpuSeconds(t0);
    reference[kNetwork].push_back(refNet + refFree);
    reference[kRegion].push_back(refRegion);
    reference[kGrid].push_back(refGrid);
    reference[kShading].push_back(refShading);
    reference[kWhole].push_back(refNet + refFree + refRegion + refGrid + refShading);
    refTriangles = triangles;
  }
  // Both must have made the same triangles of the same vertices.
  std::vector<std::array<WORD, 3>> a, b;
  for (const TerrainTriangle& t : oursTriangles) a.push_back(Sorted(t));
  for (const TerrainTriangle& t : refTriangles) b.push_back(Sorted(t));
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  const bool same = ok && a == b;
  const char* names[kParts] = {"triangulation", "region and its triangles", "cell grid", "normals and shading",
                               "whole build"};
  const char* notes[kParts] = {"reference: range insert, then insert_constraints; both freed after",
                               "reference: flood from the seed's face over unconstrained edges",
                               "the terrain's code on both", "the terrain's code on both",
                               "reference: the four parts above"};
  std::printf("course build, %zu points and 50 spline breaklines, %zu triangles (%s), median processor seconds "
              "of %d turns:\n  %-26s %9s %9s %6s\n",
              all.size(), oursTriangles.size(), !ok ? "FAILED" : same ? "the same as the reference's" : "TRIANGLES DIFFER",
              kRepeats, "part", "ours", "reference", "ratio");
  for (int part = 0; part < kParts; ++part) {
    const double o = median(ours[part]), f = median(reference[part]);
    std::printf("  %-26s %9.4f %9.4f %6.2f  (%s)\n", names[part], o, f, o / f, notes[part]);
  }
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
