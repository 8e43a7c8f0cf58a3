// What the terrain benchmarks share: a stand-in document, a vertex maker and the timers.
#pragma once

#include <chrono>
#include <ctime>

#include "base/geometry/TerrainVertex.h"
#include "model/services/CourseDocument.h"

// The document services a benchmark's terrain asks for: a square course of the given size and
// a sun from straight above; nothing is recorded, redrawn or undone.
class BenchDocument : public CCourseDocumentServices {
 public:
  explicit BenchDocument(int size) : m_size(size) {}
  int GetCourseWidth() const override { return m_size; }
  int GetCourseLength() const override { return m_size; }
  void SetModifiedFlag(BOOL) override {}
  void RecordTerrainHeight(float) override {}
  void SetHighlightOutline(const CPoly*) override {}
  void GetLightDirection(D3DVECTOR* d) const override { *d = D3DVECTOR(0, -1, 0); }
  void RedrawCameras(const CRect*, UINT, bool) override {}
  void PushUndo(CUndoAction*) override {}

 private:
  int m_size;
};

// Seconds of wall time since `since`.
// A terrain vertex at (x, y, z) with every other field zero.
inline TerrainVertex V(float x, float y, float z) {
  TerrainVertex v{};
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

inline double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Processor seconds of this process since `since` (from CpuNow): what a single-threaded piece of
// work costs, which a busy machine disturbs far less than wall time.
inline double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}
inline double CpuSeconds(double since) { return CpuNow() - since; }
