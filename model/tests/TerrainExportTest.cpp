/*
 * Pins three export formats to their text: DXF polylines, outline point lists and height grids.
 * Coordinates go in as inches and come out as feet, so 72 becomes 6. The byte tests use a small
 * hand-built square; a tree test has the child's heights replace the parent's, and a failure test
 * covers files that cannot be written and indices past the vertex list. One test has ezdxf read
 * the DXF and is skipped where that module cannot be imported. DXF goes to a descriptor, the other
 * two to a CMemFile.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/tests/TerrainTestUtil.h"
#include "platform/mfc/CFile.h"
#include "model/terrain/CDxfWriter.h"
#include "model/terrain/CTerrainCollector.h"

namespace {

std::string Text(CMemFile& f) {
  // The length is passed because nothing here terminates the buffer.
  return std::string(reinterpret_cast<const char*>(f.GetData()), static_cast<size_t>(f.GetLength()));
}

// A descriptor over memory, read back whole.
class MemoryFd {
 public:
  MemoryFd() : fd(memfd_create("dxf", 0)) {}
  ~MemoryFd() { close(fd); }
  std::string Read() const {
    // Seeking to the end yields the size. pread takes its own offset, so the position stays at the
    // end and later writes would still append.
    std::string s(static_cast<size_t>(lseek(fd, 0, SEEK_END)), '\0');
    EXPECT_EQ(pread(fd, s.data(), s.size(), 0), static_cast<ssize_t>(s.size()));
    return s;
  }
  int fd;
};

// Two clockwise triangles over the square 0..72 inches (two yards), on the plane
// y = x + 2z; its outline is breakline 0.
void MakeSquare(CTerrain& t) {
  // Filled in directly, without triangulating, so that the order of points and triangles, and with
  // it the output, is fixed. The plane holds at the far corner: 72 + 2 * 72 = 216.
  t.GetVertices() = {MakeVertex(0, 0, 0), MakeVertex(0, 144, 72), MakeVertex(72, 216, 72), MakeVertex(72, 72, 0)};
  t.GetBreaklines() = {TerrainBreakline{{0, 1, 2, 3, 0}}};
  t.GetTriangles() = {{{0, 1, 2}}, {{0, 2, 3}}};
}

// Each entity has a handle of its own, counting up from 2 in hexadecimal; polylines are
// closed and 3D (70 = 9).
std::string Polyline(const char* handle) {
  return std::string("  0\r\nPOLYLINE\r\n  8\r\n0\r\n  5\r\n") + handle +
         "\r\n  6\r\nCONTINUOUS\r\n 66\r\n1\r\n 70\r\n9\r\n";
}
std::string Vertex(const char* handle, const char* x, const char* y, const char* z) {
  // The numbers are passed as text so that their two decimals are compared too.
  return std::string("  0\r\nVERTEX\r\n  8\r\n0\r\n  5\r\n") + handle + "\r\n  6\r\nCONTINUOUS\r\n 10\r\n" + x +
         "\r\n 20\r\n" + y + "\r\n 30\r\n" + z + "\r\n";
}
std::string SeqEnd(const char* handle) { return std::string("  0\r\nSEQEND\r\n  8\r\n0\r\n  5\r\n") + handle + "\r\n"; }

// A Python that has ezdxf (Debian's python3-ezdxf), or empty.
std::string PythonWithEzdxf() {
  // The python3 found on the path may be another installation without the module, so the system's
  // own is tried next.
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    const std::string probe = std::string(python) + " -c 'import ezdxf' > /dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return python;
  }
  return "";
}

// What ezdxf's recovering reader makes of a drawing: the polylines, the repairs its audit made,
// whether all are 3D, and each polyline's vertices.
std::string ReadWithEzdxf(const std::string& python, const std::string& dxf) {
  // The process id keeps test processes that run side by side from sharing a file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("layvane-dxf-" + std::to_string(getpid()) + ".dxf")).string();
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before Python opens it.
  std::ofstream(path, std::ios::binary) << dxf;
  // The shell gets this inside double quotes, so it uses single quotes and holds nothing the shell
  // would expand.
  const std::string script =
      "import sys\n"
      "from ezdxf import recover\n"
      "doc, audit = recover.readfile(sys.argv[1])\n"
      "lines = doc.modelspace().query('POLYLINE')\n"
      "print(len(lines), len(audit.fixes) + len(audit.errors), all(p.is_3d_polyline for p in lines))\n"
      "for p in lines: print(' '.join('%.2f,%.2f,%.2f' % tuple(v.dxf.location) for v in p.vertices))\n";
  // With 2>&1 a Python error lands in the returned text and shows up in the failed comparison.
  const std::string command = python + " -c \"" + script + "\" '" + path + "' 2>&1";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
    pclose(pipe);
  }
  std::filesystem::remove(path);
  return text;
}

}  // namespace

// A conforming reader that audits the drawing keeps every triangle, in 3D: distinct handles
// and the 3D flag.
TEST(TerrainExport, DxfReadsWholeInAConformingReader) {
  const std::string python = PythonWithEzdxf();
  if (python.empty()) GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
  CTerrain t;
  MakeSquare(t);
  MemoryFd out;
  CDxfWriter writer(out.fd);
  writer.WriteHeader(0, 0);
  ASSERT_TRUE(t.ExportDxf(writer));
  writer.WriteFooter();
  // Two polylines, no repairs, all 3D. Each lists four vertices, as the first is repeated to close
  // the triangle.
  EXPECT_EQ(ReadWithEzdxf(python, out.Read()),
            "2 0 True\n"
            "0.00,0.00,0.00 0.00,12.00,6.00 6.00,18.00,6.00 0.00,0.00,0.00\n"
            "0.00,0.00,0.00 6.00,18.00,6.00 6.00,6.00,0.00 0.00,0.00,0.00\n");
}

TEST(TerrainExport, DxfBytes) {
  CTerrain t;
  MakeSquare(t);
  MemoryFd out;
  CDxfWriter writer(out.fd);
  writer.WriteHeader(0, 0);
  ASSERT_TRUE(t.ExportDxf(writer));
  writer.WriteFooter();
  // A triangle uses six handles: the polyline, four vertices and the end mark. The first takes 2
  // to 7, the second 8 to D.
  const std::string expected =
      std::string("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n") +
      Polyline("2") + Vertex("3", "0.00", "0.00", "0.00") + Vertex("4", "0.00", "12.00", "6.00") +
      Vertex("5", "6.00", "18.00", "6.00") + Vertex("6", "0.00", "0.00", "0.00") + SeqEnd("7") +
      Polyline("8") + Vertex("9", "0.00", "0.00", "0.00") + Vertex("A", "6.00", "18.00", "6.00") +
      Vertex("B", "6.00", "6.00", "0.00") + Vertex("C", "0.00", "0.00", "0.00") + SeqEnd("D") +
      "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  EXPECT_EQ(out.Read(), expected);
}

TEST(TerrainExport, BreaklineTextBytes) {
  CTerrain t;
  MakeSquare(t);
  // 73.5 / 12 = 6.125, which needs more than the two decimals of the DXF.
  t.GetVertices()[2].x = 73.5f;
  CMemFile f;
  ASSERT_TRUE(t.ExportOutline(f));
  EXPECT_EQ(Text(f), "4\n0.000000 0.000000\n0.000000 6.000000\n6.125000 6.000000\n6.000000 0.000000\n");
}

TEST(TerrainExport, HeightGridBytes) {
  CTerrain t;
  MakeSquare(t);
  CMemFile f;
  // A line gives x, z and then the height. At x = z = 36 inches the plane is 108 inches high, so
  // 3, 3 and 9 feet. The extra 0.009 feet are 0.108 inches, as a sample set 0.036 inches further
  // along both x and z would give: 0.036 + 2 * 0.036.
  ASSERT_TRUE(t.ExportHeightGrid(f));
  // Three by three one-yard samples from (0, 0); those on the far edges lie outside both
  // triangles and are not written. Samples are floats, hence the last digit.
  EXPECT_EQ(Text(f),
            ",0.000000,0.000000,0.009000\n,3.000000,0.000000,3.009000\n"
            ",0.000000,3.000000,6.009000\n,3.000000,3.000000,9.009001\n");
}

TEST(TerrainExport, HeightGridBelowZeroStartsOnItsOwnYards) {
  CTerrain t;
  MakeSquare(t);
  for (TerrainVertex& v : t.GetVertices()) {
    // The shifts of 144 and 108 inches are 4 and 3 yards, so the grid has to start at -12 and -9
    // feet. Level ground at 24 inches gives 2 feet throughout.
    v.x -= 144.0f;
    v.z -= 108.0f;
    v.y = 24.0f;
  }
  CMemFile f;
  ASSERT_TRUE(t.ExportHeightGrid(f));
  EXPECT_EQ(Text(f),
            ",-12.000000,-9.000000,2.000000\n,-9.000000,-9.000000,2.000000\n"
            ",-12.000000,-6.000000,2.000000\n,-9.000000,-6.000000,2.000000\n");
}

TEST(TerrainExport, WriteFailuresAndDamagedIndicesAreReported) {
  CTerrain t;
  MakeSquare(t);
  {
    // Eight bytes cannot hold even the count and the first point.
    BYTE small[8];
    CMemFile f(small, sizeof(small));  // cannot grow
    EXPECT_FALSE(t.ExportOutline(f));
    CMemFile g(small, sizeof(small));
    EXPECT_FALSE(t.ExportHeightGrid(g));
  }
  {
    // Opened for reading, so writing to it fails.
    const int fd = open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 0);
    CDxfWriter writer(fd);
    EXPECT_FALSE(t.ExportDxf(writer));
    close(fd);
  }
  // With four vertices, 3 is the highest valid index. Index 9 damages the triangles, which the DXF
  // and the grid are made from; index 40 below damages the breakline that the outline is made
  // from.
  t.GetTriangles().push_back({{0, 2, 9}});
  t.GetBreaklines()[0].indices[2] = 40;
  MemoryFd out;
  CDxfWriter writer(out.fd);
  EXPECT_FALSE(t.ExportDxf(writer));
  CMemFile f, g;
  EXPECT_FALSE(t.ExportOutline(f));
  EXPECT_FALSE(t.ExportHeightGrid(g));
}

TEST(TerrainExport, TreesWriteEveryTerrainAndChildrenOverwriteTheirParent) {
  FakeCourseDocument doc(20000, 20000);
  CTerrain root(&doc);
  // 3600 inches are 300 feet or 100 yards, which gives the grid its 100 samples each way.
  TerrainVertexList v = {MakeVertex(0, 0, 0), MakeVertex(3600, 0, 0), MakeVertex(3600, 0, 3600),
                         MakeVertex(0, 0, 3600)};
  TerrainBreakline b{{0, 1, 2, 3, 0}};
  ASSERT_TRUE(root.CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
  const TerrainVertexList inner = {MakeVertex(720, 0, 720), MakeVertex(1440, 0, 720), MakeVertex(1440, 0, 1440),
                                   MakeVertex(720, 0, 1440)};
  CTerrain* pChild = root.InsertOutline(GUID{}, 1, inner, FALSE);
  ASSERT_NE(pChild, nullptr);
  // Raised on the child alone, so a height of 10 feet in the grid can come from nowhere but the
  // child.
  for (TerrainVertex& p : pChild->GetVertices()) p.y = 120.0f;

  MemoryFd out;
  CDxfWriter writer(out.fd);
  ASSERT_TRUE(root.ExportDxf(writer));
  const std::string dxf = out.Read();
  size_t nPolylines = 0;
  for (size_t at = dxf.find("POLYLINE"); at != std::string::npos; at = dxf.find("POLYLINE", at + 1)) ++nPolylines;
  // One polyline for each triangle of both terrains; no header was written, so the word comes from
  // the entities alone.
  EXPECT_EQ(nPolylines, root.GetTriangleCount() + pChild->GetTriangleCount());

  CMemFile tbl;
  ASSERT_TRUE(root.ExportOutline(tbl));
  EXPECT_EQ(Text(tbl),
            "4\n0.000000 0.000000\n300.000000 0.000000\n300.000000 300.000000\n0.000000 300.000000\n"
            "4\n60.000000 60.000000\n120.000000 60.000000\n120.000000 120.000000\n60.000000 120.000000\n");

  CMemFile thf;
  // A sample inside the child is written once, with the child's height, which keeps the total at
  // one line per sample.
  ASSERT_TRUE(root.ExportHeightGrid(thf));
  const std::string grid = Text(thf);
  EXPECT_NE(grid.find(",90.000000,90.000000,10.000000\n"), std::string::npos);  // inside the child
  EXPECT_NE(grid.find(",30.000000,30.000000,0.000000\n"), std::string::npos);   // parent only
  EXPECT_EQ(grid.find(",300.000000,"), std::string::npos);                        // past the far edge
  // 100 by 100 yards inside the outline, one line each.
  EXPECT_EQ(std::count(grid.begin(), grid.end(), '\n'), 100 * 100);
}
