/*
 * Fixes the archive layout of CPoly byte for byte and checks what loading makes of current, older
 * and damaged data. Expected or damaged input is put together with a small chained writer, then
 * compared with what Store gives or passed to Load, which returns the count of bytes left unread.
 * The layout that Load expects depends on the global g_fCourseFileVersion, so tests that change it
 * rely on the fixture to put it back. A field-by-field comparison of two polygons serves the round
 * trips and the older layouts.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/tests/ArchiveTestUtil.h"
#include "model/tests/PolyTestUtil.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "model/services/FileVersion.h"

namespace {

// Little-endian writer for hand-made archive contents.
struct Writer {
  Bytes b;
  template <typename T>
  Writer& put(T v) {
    // The bytes are copied as they lie in memory, so the output is little-endian because the host
    // is. The typed wrappers fix the width, since a bare literal would otherwise be written at the
    // size of its own type.
    BYTE raw[sizeof v];
    std::memcpy(raw, &v, sizeof v);
    b.insert(b.end(), raw, raw + sizeof v);
    return *this;
  }
  Writer& u32(std::uint32_t v) { return put(v); }
  Writer& i32(std::int32_t v) { return put(v); }
  Writer& f32(float v) { return put(v); }
  Writer& u16(std::uint16_t v) { return put(v); }
  Writer& u8(std::uint8_t v) { return put(v); }
  Writer& flags(std::uint32_t owns, std::uint32_t thinned, std::uint32_t crossing, std::uint32_t closed,
                std::uint32_t boundary, std::uint32_t collinear) {
    // Each flag takes four bytes, so the six fill the first 24 bytes of a record.
    return u32(owns).u32(thinned).u32(crossing).u32(closed).u32(boundary).u32(collinear);
  }
  // x, y, z and the edge factor of each point.
  Writer& points(const std::vector<std::array<float, 4>>& pts) {
    // The count goes in front of the points as a signed 32-bit value, which is why a negative
    // count can be written by hand further down.
    i32(static_cast<std::int32_t>(pts.size()));
    for (const auto& p : pts) f32(p[0]).f32(p[1]).f32(p[2]).f32(p[3]);
    return *this;
  }
  // The order is uneven: x goes low then high, z goes high then low.
  Writer& rect(float xMin, float xMax, float zMax, float zMin) { return f32(xMin).f32(xMax).f32(zMax).f32(zMin); }
};

class PolyArchive : public ::testing::Test {
 protected:
  // The version is global, so a test that left an old one behind would make later tests read the
  // wrong layout.
  void TearDown() override { g_fCourseFileVersion = kCurrentCourseFileVersion; }
};

// Factor k belongs to the edge from point k to the next and is one over its length. The slanted
// edge uses an estimate, the longer side plus 0.342 of the shorter: 40 + 0.342 * 30 = 50.26, where
// the true length is 50.
const std::vector<std::array<float, 4>> kTriangle = {
    {0, 1, 0, 1.0f / 30}, {30, 2, 0, 1.0f / (40 + 0.342f * 30)}, {0, 3, 40, 1.0f / 40}};

TEST_F(PolyArchive, StoresTheCurrentLayoutByteForByte) {
  CPoly poly(TRUE, FALSE, TRUE, FALSE, FALSE);
  poly.AddPoint(D3DVECTOR(0, 1, 0));
  poly.AddPoint(D3DVECTOR(30, 2, 0));
  poly.AddPoint(D3DVECTOR(0, 3, 40));
  ASSERT_TRUE(poly.Close(FALSE));
  // The area is kept once it has been asked for and is stored with the polygon: 30 * 40 / 2 = 600
  // here. The gridded polygon below is never asked and stores -1 instead.
  poly.GetArea();
  Writer w;
  w.flags(1, 0, 0, 1, 1, 0).f32(600.0f).f32(1.0f).points(kTriangle);
  // With the grid off the cell size, rows and columns are still written as zeros, and no cells
  // follow.
  w.f32(0.0f).i32(0).i32(0);  // no grid
  w.rect(0, 30, 40, 0).i32(0);
  EXPECT_EQ(Store(poly), w.b);

  // With a grid: the cells row after row, then every edge list with its count.
  CPoly gridded(TRUE, FALSE, TRUE, FALSE, TRUE);
  FillClosed(gridded, Rect(0, 0, 4, 4));
  const Bytes stored = Store(gridded);
  Writer head;
  head.flags(1, 0, 0, 1, 1, 0).f32(-1.0f).f32(1.0f).points({{0, 0, 0, 0.25f}, {4, 0, 0, 0.25f}, {4, 0, 4, 0.25f}, {0, 0, 4, 0.25f}});
  head.f32(2.0f).i32(5).i32(5);
  // 25 cells of two bytes make 50, so a shorter result has lost its grid. Stopping here also keeps
  // the split by iterators below within the buffer.
  ASSERT_GT(stored.size(), head.b.size() + 50);
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + long(head.b.size())), head.b);
  // The expected cells and lists come from the polygon's own accessors, so this part checks their
  // order and widths, not whether the grid itself is right.
  Writer cells;
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) cells.u16(gridded.GetCell(i, j));
  }
  cells.rect(0, 4, 4, 0).i32(gridded.GetEdgeListCount());
  for (int n = 0; n < gridded.GetEdgeListCount(); ++n) {
    cells.u16(WORD(gridded.GetEdgeList(n).size()));
    for (const WORD e : gridded.GetEdgeList(n)) cells.u16(e);
  }
  EXPECT_EQ(Bytes(stored.begin() + long(head.b.size()), stored.end()), cells.b);
}

// Floats are compared exactly, since storing must not change a bit. The counts use ASSERT because
// the loops after them index both polygons; a failed ASSERT leaves this helper but not the calling
// test. The area is not compared here, so callers that care check it themselves.
void ExpectSamePolygon(const CPoly& a, const CPoly& b) {
  EXPECT_EQ(a.OwnsRecords(), b.OwnsRecords());
  EXPECT_EQ(a.IsThinned(), b.IsThinned());
  EXPECT_EQ(a.IsCrossingAllowed(), b.IsCrossingAllowed());
  EXPECT_EQ(a.IsClosed(), b.IsClosed());
  EXPECT_EQ(a.IsBoundaryInside(), b.IsBoundaryInside());
  EXPECT_EQ(a.RemovesCollinear(), b.RemovesCollinear());
  EXPECT_EQ(a.GetTolerance(), b.GetTolerance());
  ASSERT_EQ(a.GetPointCount(), b.GetPointCount());
  for (int k = 0; k < a.GetPointCount(); ++k) {
    EXPECT_EQ(a.GetPoint(k)->x, b.GetPoint(k)->x);
    EXPECT_EQ(a.GetPoint(k)->y, b.GetPoint(k)->y);
    EXPECT_EQ(a.GetPoint(k)->z, b.GetPoint(k)->z);
    EXPECT_EQ(a.GetEdgeFactor(k), b.GetEdgeFactor(k));
  }
  EXPECT_EQ(a.GetCellSize(), b.GetCellSize());
  ASSERT_EQ(a.GetRowCount(), b.GetRowCount());
  ASSERT_EQ(a.GetColumnCount(), b.GetColumnCount());
  for (int i = 0; i < a.GetRowCount(); ++i) {
    for (int j = 0; j < a.GetColumnCount(); ++j) ASSERT_EQ(a.GetCell(i, j), b.GetCell(i, j)) << i << "," << j;
  }
  ASSERT_EQ(a.GetEdgeListCount(), b.GetEdgeListCount());
  for (int n = 0; n < a.GetEdgeListCount(); ++n) EXPECT_EQ(a.GetEdgeList(n), b.GetEdgeList(n));
  EXPECT_EQ(a.GetBoundingRect().GetMinX(), b.GetBoundingRect().GetMinX());
  EXPECT_EQ(a.GetBoundingRect().GetMaxX(), b.GetBoundingRect().GetMaxX());
  EXPECT_EQ(a.GetBoundingRect().GetZMax(), b.GetBoundingRect().GetZMax());
  EXPECT_EQ(a.GetBoundingRect().GetZMin(), b.GetBoundingRect().GetZMin());
}

TEST_F(PolyArchive, CurrentLayoutRoundTripsFieldByField) {
  CPoly source(TRUE, TRUE, FALSE, TRUE, TRUE);
  FillClosed(source, {{0, 0}, {500, 20}, {800, 400}, {300, 350}, {420, 200}, {100, 300}});
  // Asking for the area before storing puts a real value in the record instead of the -1 of an
  // area not yet worked out.
  source.GetArea();
  CPoly loaded;
  EXPECT_EQ(Load(loaded, Store(source)), 0u);
  ExpectSamePolygon(loaded, source);
  EXPECT_EQ(loaded.GetArea(), source.GetArea());
  EXPECT_TRUE(loaded.IsGridEnabled());
  // The fixed seed repeats the same points on each run. They reach x 899 and z 499, past the
  // outline's 800 and 400, so points outside are tried too.
  std::mt19937 rng(7);
  for (int k = 0; k < 200; ++k) {
    const D3DVECTOR p(float(rng() % 900), 0, float(rng() % 500));
    BOOL on1 = FALSE;
    BOOL on2 = FALSE;
    EXPECT_EQ(loaded.IsInside(p, &on1), source.IsInside(p, &on2));
    EXPECT_EQ(on1, on2);
  }

  // A polygon that only refers to its records archives the same way; the loaded one makes
  // its own records (and frees them).
  std::vector<TerrainVertex> records(6);
  CPoly referring(FALSE, FALSE, TRUE, FALSE, TRUE);
  for (int k = 0; k < 6; ++k) {
    records[size_t(k)] = *source.GetPoint(k);
    referring.AddPointRef(&records[size_t(k)]);
  }
  ASSERT_TRUE(referring.Close(FALSE));
  CPoly loadedReferring;
  EXPECT_EQ(Load(loadedReferring, Store(referring)), 0u);
  ExpectSamePolygon(loadedReferring, referring);
  EXPECT_NE(loadedReferring.GetPoint(0), &records[0]);
}

TEST_F(PolyArchive, ThroughTheArchiveAsAnObject) {
  CPoly source(TRUE, FALSE, TRUE, FALSE, TRUE);
  FillClosed(source, Rect(0, 0, 100, 50));
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(&source);
    // The archive buffers its output, so it has to be closed before the file's bytes are taken.
    ar.Close();
  }
  Bytes bytes(file.GetData(), file.GetData() + file.GetLength());
  CMemFile in(bytes.data(), UINT(bytes.size()));
  CArchive ar(&in, CArchive::load);
  // ReadObject creates the object itself from the stored class, so the caller owns it and deletes
  // it below.
  CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CPoly));
  ASSERT_NE(pObject, nullptr);
  CPoly* pLoaded = static_cast<CPoly*>(pObject);
  ExpectSamePolygon(*pLoaded, source);
  delete pLoaded;
}

// An older file: a square 0..100 whose stored grid is junk, which the loader must drop.
Writer OlderSquare(bool wordCells, bool edgeLists) {
  Writer w;
  // The 7 stands in the thinned flag on purpose: a reader that took every nonzero value as yes
  // would fail the check for it.
  w.flags(0, 7, 0, 1, 1, 0).f32(-1.0f).f32(1.0f);
  w.points({{0, 0, 0, 0.01f}, {100, 0, 0, 0.01f}, {100, 0, 100, 0.01f}, {0, 0, 100, 0.01f}});
  w.f32(9.0f).i32(2).i32(3);
  // Six cells match the 2 rows and 3 columns just written. Their width is what differs between the
  // older layouts, one byte or two.
  for (int c = 0; c < 6; ++c) {
    if (wordCells) {
      w.u16(0x4000);
    } else {
      w.u8(0x40);
    }
  }
  w.rect(0, 100, 100, 0);
  if (edgeLists) w.i32(1).u16(2).u16(0).u16(1);
  return w;
}

TEST_F(PolyArchive, OlderLayoutsByVersion) {
  // This is the reference for the rebuilt cases: the same square closed by the current code. It
  // refers to its records because the older file stores 0 in the owning flag, and the comparison
  // covers that flag.
  CPoly fresh(FALSE, FALSE, TRUE, FALSE, TRUE);
  TerrainVertex corners[4] = {};
  const float xs[4] = {0, 100, 100, 0};
  const float zs[4] = {0, 0, 100, 100};
  for (int k = 0; k < 4; ++k) {
    corners[k].x = xs[k];
    corners[k].z = zs[k];
    fresh.AddPointRef(&corners[k]);
  }
  ASSERT_TRUE(fresh.Close(FALSE));

  const struct {
    std::string name;
    float version;
    bool wordCells;
    bool edgeLists;
    bool rebuilt;
  } cases[] = {
      {"1.04: byte cells, no edge lists", 1.04f, false, false, true},
      {"1.035 counts as 1.04", 1.035f, false, false, true},
      {"1.05: byte cells and edge lists, both dropped", 1.05f, false, true, true},
      {"1.06: the stored grid is taken as it is", 1.06f, true, true, false},
      {"1.0595 counts as 1.06", 1.0595f, true, true, false},
      {"1.14", 1.14f, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_fCourseFileVersion = c.version;
    Writer w = OlderSquare(c.wordCells, c.edgeLists);
    w.u32(0xABCDEF01u);  // what follows the polygon in the document
    CPoly loaded;
    // Exactly the four bytes of the marker must remain. Reading the cells at the wrong width or
    // missing the edge lists would shift the position and change this number.
    EXPECT_EQ(Load(loaded, w.b), 4u);
    EXPECT_FALSE(loaded.OwnsRecords());
    EXPECT_FALSE(loaded.IsThinned());  // only 1 means yes
    EXPECT_TRUE(loaded.IsClosed());
    ASSERT_EQ(loaded.GetPointCount(), 4);
    if (c.rebuilt) {
      // The stored cell size is 9, so a 2 shows that the grid was made anew.
      EXPECT_EQ(loaded.GetCellSize(), 2.0f);
      ExpectSamePolygon(loaded, fresh);
    } else {
      EXPECT_EQ(loaded.GetCellSize(), 9.0f);
      EXPECT_EQ(loaded.GetRowCount(), 2);
      EXPECT_EQ(loaded.GetColumnCount(), 3);
      EXPECT_EQ(loaded.GetCell(1, 2), 0x4000);
      ASSERT_EQ(loaded.GetEdgeListCount(), 1);
      EXPECT_EQ(loaded.GetEdgeList(0), (std::vector<WORD>{0, 1}));
    }
  }

  g_fCourseFileVersion = 1.02f;
  CPoly nothing;
  EXPECT_EQ(Load(nothing, Writer().u32(5).b), 4u);  // nothing of it is read
  EXPECT_EQ(nothing.GetPointCount(), 0);
}

TEST_F(PolyArchive, DamagedFilesAreRefused) {
  const auto header = [](std::int32_t n) {
    Writer w;
    w.flags(1, 0, 0, 1, 1, 0).f32(-1).f32(1).i32(n);
    return w;
  };
  // A sound record up to and including its points. Each case goes on from here with cell size,
  // rows and columns, so the damage sits in the grid part.
  const auto square = [&] {
    Writer w = header(4);
    for (const auto& p : std::vector<std::array<float, 2>>{{0, 0}, {100, 0}, {100, 100}, {0, 100}}) {
      w.f32(p[0]).f32(0).f32(p[1]).f32(0.01f);
    }
    return w;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Two causes are told apart: badIndex for a value that is refused by itself, endOfFile for a
  // count that is accepted but has too little data behind it. The 53 by 53 case gets as far as its
  // cells, whereas 54 rows are refused at once.
  const struct {
    std::string name;
    Bytes bytes;
    int cause;
  } cases[] = {
      {"negative point count", header(-1).b, CArchiveException::badIndex},
      {"a billion points in a short file", header(1000000000).f32(1).f32(2).b, CArchiveException::endOfFile},
      {"54 rows", square().f32(2).i32(54).i32(3).b, CArchiveException::badIndex},
      {"negative columns", square().f32(2).i32(3).i32(-1).b, CArchiveException::badIndex},
      {"cells cut short", square().f32(2).i32(53).i32(53).u16(0).u16(0).b, CArchiveException::endOfFile},
      {"edge list count beyond any grid", square().f32(2).i32(0).i32(0).rect(0, 100, 100, 0).i32(1 << 20).b,
       CArchiveException::badIndex},
      {"negative edge list count", square().f32(2).i32(0).i32(0).rect(0, 100, 100, 0).i32(-3).b,
       CArchiveException::badIndex},
      {"edge list longer than the file", square().f32(2).i32(0).i32(0).rect(0, 100, 100, 0).i32(1).u16(0xFFFF).u32(1u << 30).u16(1).b,
       CArchiveException::endOfFile},
      {"a grid with an undefined cell size", square().f32(nan).i32(1).i32(1).u16(0).rect(0, 100, 100, 0).i32(0).b,
       CArchiveException::badIndex},
      {"a grid with no cell size", square().f32(0).i32(1).i32(1).u16(0).rect(0, 100, 100, 0).i32(0).b,
       CArchiveException::badIndex},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPoly poly(TRUE, FALSE, TRUE, FALSE, TRUE);
    // The polygon starts out filled, with (5, 5) inside it, so the checks at the end show that a
    // failed load clears the old content as well.
    FillClosed(poly, Rect(0, 0, 10, 10));
    // Stays -1 when nothing is thrown, which matches no expected cause and so fails the case.
    int cause = -1;
    try {
      Load(poly, c.bytes);
    } catch (CArchiveException* e) {
      cause = e->m_cause;
      e->Delete();
    }
    EXPECT_EQ(cause, c.cause);
    EXPECT_EQ(poly.GetPointCount(), 0);  // emptied, not half-read
    EXPECT_FALSE(poly.IsClosed());
    EXPECT_FALSE(poly.IsInside(D3DVECTOR(5, 0, 5)));
  }
}

TEST_F(PolyArchive, StoredIndicesBeyondTheirTablesAreHarmless) {
  // A 3 x 3 grid over the square 0..100 whose cells name missing lists and whose one list
  // names missing edges; the loaded polygon answers without reading out of bounds.
  Writer w;
  w.flags(1, 0, 0, 1, 1, 0).f32(-1).f32(1).points({{0, 0, 0, 0.01f}, {100, 0, 0, 0.01f}, {100, 0, 100, 0.01f}, {0, 0, 100, 0.01f}});
  w.f32(40.0f).i32(3).i32(3);
  const WORD cells[9] = {0x0005, 0x0000, 0x3FFF, 0x0000, 0x0000, 0x0000, 0xC000, 0x0000, 0x0123};
  for (const WORD c : cells) w.u16(c);
  // The one list holds edges 7, 2 and 60000. The square has edges 0 to 3, so a usable index stands
  // between two that must be passed over.
  w.rect(0, 100, 100, 0).i32(1).u16(3).u16(7).u16(2).u16(60000);
  CPoly poly;
  EXPECT_EQ(Load(poly, w.b), 0u);
  // The sweep goes ten units past the square on each side, so positions off the grid are asked for
  // too. The answers are not compared; the calls only have to return.
  for (float x = -10; x <= 110; x += 7) {
    for (float z = -10; z <= 110; z += 7) poly.IsInside(D3DVECTOR(x, 0, z));
  }
  TerrainVertex a{};
  TerrainVertex b{};
  TerrainVertex hit{};
  a.x = -50;
  a.z = 50;
  b.x = 150;
  b.z = 50;
  // The segment runs from x -50 to 150 at z 50, through the whole width of the grid.
  poly.FindCrossing(&hit, a, b, TRUE);
  EXPECT_TRUE(poly.IsInside(D3DVECTOR(50, 0, 50)));

  // An older file with undefined and huge numbers: the grid rebuilt from them is skipped or
  // bounded, and the queries answer without undefined conversions.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 3e38 is just under the largest float, so squaring it overflows to infinity. Neither that nor
  // an undefined number can be turned into an integer cell index.
  for (const float bad : {nan, 3e38f, -3e38f}) {
    // At this version the stored grid is dropped and built again, so the bad coordinates reach the
    // grid building and not just the queries.
    g_fCourseFileVersion = 1.05f;
    Writer old;
    old.flags(1, 0, 0, 1, 1, 0).f32(-1).f32(1).points({{0, 0, 0, 0}, {bad, 0, 0, 0}, {100, 0, bad, 0}, {0, 0, 100, 0}});
    old.f32(2).i32(0).i32(0).rect(0, bad, bad, 0).i32(0);
    CPoly loaded;
    EXPECT_EQ(Load(loaded, old.b), 0u);
    loaded.IsInside(D3DVECTOR(50, 0, 50));
    loaded.FindCrossing(&hit, a, b, TRUE);
    loaded.FindCrossing(&hit, a, b, FALSE);
    loaded.DistanceToOutline(D3DVECTOR(5, 0, 5));
    D3DVECTOR centre;
    loaded.FindCentrePoint(&centre);
  }
}

}  // namespace
