// Writes the Power Catalog of a data folder: holes of par 3, 4 and 5 (tee box, fairway, green
// and bunkers as layout shapes, with the tees of all five sets, a shot path and pins), water
// areas and forests, each a layout shape file with a picture drawn from its shapes and, for
// some, a name file; and the course location files that name the sample library's trees.
//
//   powercatalog <data folder>
//
// The sample library (<data folder>/Libraries/Default.qcl) must be built first: the shapes take
// its textures.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/utils/CGUIDUtils.h"
#include "model/holes/CCoursePositionInfo.h"
#include "model/services/FileVersion.h"
#include "model/shapes/CAreaShape.h"
#include "model/shapes/ShapeArrays.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/Exceptions.h"
#include "turfdex/library/LibraryC.h"

namespace {

constexpr float kPi = 3.14159265f;

struct Point {
  float x, z;
};

// One land shape of a part: its control points and the name of its texture.
struct PartShape {
  std::vector<Point> points;
  std::string texture;
};

// A part: its shapes in file order and, for a hole, its positions.
struct Part {
  std::string folder, title, name;  // name empty: no name file
  std::vector<PartShape> shapes;
  bool hole = false;
  Point tees[CCoursePositionInfo::kTeeSetCount]{};
  std::vector<Point> shotPath, pins;
};

// Counter-clockwise control points of an ellipse about (cx, cz), turned by angle, with a
// little wobble so that no two shapes look alike.
std::vector<Point> Ellipse(float cx, float cz, float along, float across, float angle, int count, float wobble = 0.0f) {
  std::vector<Point> points;
  for (int i = 0; i < count; ++i) {
    const float t = 2 * kPi * float(i) / float(count);
    const float r = 1.0f + wobble * std::sin(3 * t + 0.7f);
    const float a = across * r * std::cos(t), b = along * r * std::sin(t);
    points.push_back({cx + a * std::cos(angle) - b * std::sin(angle), cz + a * std::sin(angle) + b * std::cos(angle)});
  }
  return points;
}

// A rectangle with rounded corners as eight control points, along +z turned by angle.
std::vector<Point> Box(float cx, float cz, float halfAlong, float halfAcross, float angle) {
  const float corners[8][2] = {{-1, -1}, {0, -1.1f}, {1, -1}, {1.1f, 0}, {1, 1}, {0, 1.1f}, {-1, 1}, {-1.1f, 0}};
  std::vector<Point> points;
  for (const auto& c : corners) {
    const float a = c[0] * halfAcross, b = c[1] * halfAlong;
    points.push_back({cx + a * std::cos(angle) - b * std::sin(angle), cz + a * std::sin(angle) + b * std::cos(angle)});
  }
  return points;
}

// A hole along +z from the tee at the origin to the green at greenZ; fairways, bunkers and the
// shot path between them as given. Inner shapes come first in the file: the plan view drops
// the shapes from the last to the first, so a fairway is in the ground before its bunker.
Part Hole(const std::string& folder, const std::string& title, const std::string& name, float greenX, float greenZ,
          const std::vector<std::vector<Point>>& fairways, const std::vector<std::vector<Point>>& bunkers,
          const std::vector<Point>& landings) {
  Part part;
  part.folder = folder;
  part.title = title;
  part.name = name;
  part.hole = true;
  for (const auto& bunker : bunkers) part.shapes.push_back({bunker, "bunkersand.dds"});
  part.shapes.push_back({Ellipse(greenX, greenZ, 950, 800, 0.3f, 12, 0.05f), "green.dds"});
  part.shapes.push_back({Box(0, 0, 700, 260, 0), "teebox.dds"});
  for (const auto& fairway : fairways) part.shapes.push_back({fairway, "fairway.dds"});
  // From the back (tournament) to the front (forward) of the tee box.
  for (int set = 0; set < CCoursePositionInfo::kTeeSetCount; ++set)
    part.tees[set] = {0.0f, -500.0f + 250.0f * float(set)};
  part.shotPath.push_back({0, 0});
  for (const Point& p : landings) part.shotPath.push_back(p);
  part.shotPath.push_back({greenX, greenZ});
  part.pins = {{greenX - 300, greenZ + 200}, {greenX + 250, greenZ - 250}, {greenX, greenZ + 400}, {greenX + 100, greenZ}};
  return part;
}

Part Area(const std::string& folder, const std::string& title, const std::string& name, const std::vector<Point>& outline,
          const std::string& texture) {
  Part part;
  part.folder = folder;
  part.title = title;
  part.name = name;
  part.shapes.push_back({outline, texture});
  return part;
}

std::vector<Part> Parts() {
  std::vector<Part> parts;
  parts.push_back(Hole("Par3", "Short_Par_3", "", 0, 6200, {}, {Ellipse(1500, 6200, 380, 240, 0.4f, 10)}, {}));
  parts.push_back(Hole("Par3", "Island", "Island green par 3", 0, 7400,
                       {Ellipse(0, 4000, 1600, 900, 0.0f, 12, 0.04f)},
                       {Ellipse(-1500, 7200, 420, 260, 1.2f, 10), Ellipse(1450, 7700, 380, 240, 0.5f, 10)}, {}));
  parts.push_back(Hole("Par4", "Straight_Par_4", "", 0, 14400, {Ellipse(0, 8000, 5000, 1300, 0.0f, 16, 0.05f)},
                       {Ellipse(700, 9800, 360, 240, 0.3f, 10), Ellipse(1550, 14400, 400, 250, 0.3f, 10)},
                       {{0, 9500}}));
  parts.push_back(Hole("Par4", "Dogleg", "Dogleg right par 4", 1800, 14200,
                       {Ellipse(0, 5800, 3400, 1200, 0.0f, 14, 0.04f), Ellipse(1400, 11300, 1500, 1000, -0.35f, 12)},
                       {Ellipse(-1500, 14300, 400, 250, 0.8f, 10)}, {{0, 8200}, {1400, 11300}}));
  parts.push_back(Hole("Par5", "Long_Par_5", "", 2600, 19000,
                       {Ellipse(0, 6200, 3900, 1300, 0.0f, 16, 0.05f), Ellipse(1700, 14200, 3000, 1200, -0.2f, 14, 0.04f)},
                       {Ellipse(-600, 8200, 380, 250, 0.2f, 10), Ellipse(3900, 19300, 420, 260, 0.6f, 10)},
                       {{0, 7500}, {1800, 14800}}));
  parts.push_back(Area("Water", "Pond", "", Ellipse(0, 0, 2600, 1800, 0.3f, 14, 0.08f), "water.dds"));
  parts.push_back(Area("Water", "Lake_Long", "", Ellipse(0, 0, 5200, 2000, 0.9f, 18, 0.1f), "water.dds"));
  parts.push_back(Area("Forest", "Grove", "", Ellipse(0, 0, 3000, 2400, 0.0f, 14, 0.12f), "forestfloor.dds"));
  parts.push_back(Area("Forest", "Woods_Wide", "", Ellipse(0, 0, 6500, 2600, 1.3f, 18, 0.1f), "forestfloor.dds"));
  return parts;
}

// ---- pictures ----

struct Rgb {
  unsigned char r, g, b;
};

Rgb ColourOf(const std::string& texture) {
  if (texture == "green.dds") return {70, 170, 60};
  if (texture == "fairway.dds") return {110, 185, 70};
  if (texture == "teebox.dds") return {85, 165, 95};
  if (texture == "bunkersand.dds") return {225, 205, 150};
  if (texture == "water.dds") return {50, 90, 165};
  if (texture == "forestfloor.dds") return {40, 85, 35};
  return {60, 120, 40};
}

bool Inside(const std::vector<Point>& ring, float x, float z) {
  bool in = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    if ((ring[i].z > z) != (ring[j].z > z) &&
        x < (ring[j].x - ring[i].x) * (z - ring[i].z) / (ring[j].z - ring[i].z) + ring[i].x)
      in = !in;
  return in;
}

// The part seen from above, north up, fitted into a square picture on rough.
bool WritePicture(const Part& part, const std::string& path) {
  const int size = 96;
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (const PartShape& shape : part.shapes)
    for (const Point& p : shape.points) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
  const float span = std::max(maxX - minX, maxZ - minZ) * 1.1f;
  const float cx = (minX + maxX) / 2, cz = (minZ + maxZ) / 2;
  const int rowBytes = (size * 3 + 3) & ~3;
  std::vector<unsigned char> pixels(size_t(rowBytes) * size, 0);
  for (int row = 0; row < size; ++row)  // bottom-up rows: row 0 is the south edge
    for (int col = 0; col < size; ++col) {
      const float x = cx + (float(col) + 0.5f - size / 2.0f) * span / size;
      const float z = cz + (float(row) + 0.5f - size / 2.0f) * span / size;
      Rgb c{60, 120, 40};
      // Later shapes lie under earlier ones (inner shapes come first).
      for (auto s = part.shapes.rbegin(); s != part.shapes.rend(); ++s)
        if (Inside(s->points, x, z)) c = ColourOf(s->texture);
      if (part.folder == "Forest" && Inside(part.shapes[0].points, x, z) && (col * 7 + row * 13) % 11 == 0) c = {20, 55, 20};
      unsigned char* p = &pixels[size_t(row) * rowBytes + size_t(col) * 3];
      p[0] = c.b, p[1] = c.g, p[2] = c.r;
    }
  if (part.hole) {
    // The shot path as white dots.
    for (size_t k = 0; k + 1 < part.shotPath.size(); ++k)
      for (int t = 0; t <= 20; ++t) {
        const float x = part.shotPath[k].x + (part.shotPath[k + 1].x - part.shotPath[k].x) * float(t) / 20;
        const float z = part.shotPath[k].z + (part.shotPath[k + 1].z - part.shotPath[k].z) * float(t) / 20;
        const int col = int((x - cx) / span * size + size / 2.0f), row = int((z - cz) / span * size + size / 2.0f);
        if (col < 0 || col >= size || row < 0 || row >= size) continue;
        unsigned char* p = &pixels[size_t(row) * rowBytes + size_t(col) * 3];
        p[0] = p[1] = p[2] = 255;
      }
  }
  std::ofstream out(path, std::ios::binary);
  auto put16 = [&](unsigned v) { out.put(char(v & 0xFF)).put(char(v >> 8 & 0xFF)); };
  auto put32 = [&](unsigned v) { put16(v & 0xFFFF), put16(v >> 16); };
  const unsigned imageBytes = unsigned(pixels.size());
  out.put('B').put('M');
  put32(14 + 40 + imageBytes), put32(0), put32(14 + 40);
  put32(40), put32(size), put32(size), put16(1), put16(24), put32(0), put32(imageBytes), put32(2835), put32(2835),
      put32(0), put32(0);
  out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
  return bool(out);
}

// ---- layout shape files ----

bool WriteLayout(const Part& part, const std::string& path, const GUID& library, LibraryC& textures) {
  CLandShapeArray shapes;
  for (const PartShape& s : part.shapes) {
    CAreaShape shape;
    for (const Point& p : s.points) shape.Add(CShapePoint(p.x, p.z));
    int index = 0;
    for (int t = 0; t < textures.GetTextureCount(); ++t) {
      const char* name = textures.GetTextureName(t);
      if (name && s.texture == name) {
        index = t;
        break;
      }
    }
    shape.SetTexture(library, WORD(index));
    shapes.Add(shape);
  }
  const std::string temporary = path + ".writing";
  try {
    CFile file(temporary.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    shapes.Serialize(ar);
    if (part.hole) {
      CCoursePositionInfo positions;
      for (int set = 0; set < CCoursePositionInfo::kTeeSetCount; ++set)
        positions.m_tees[set][0] = D3DVECTOR(part.tees[set].x, 0.0f, part.tees[set].z);
      for (const Point& p : part.shotPath) positions.m_shotPaths[0].Add(D3DVECTOR(p.x, 0.0f, p.z));
      for (const Point& p : part.pins) positions.m_pins[0].Add(D3DVECTOR(p.x, 0.0f, p.z));
      positions.Serialize(ar);
    }
    for (const PartShape& s : part.shapes) ar << CString(s.texture.c_str());
    ar.Close();
    file.Close();
  } catch (CException* e) {
    e->Delete();
    std::remove(temporary.c_str());
    return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return bool(out);
}

bool MakeFolder(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  return mkdir(path.c_str(), 0755) == 0;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "powercatalog: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: powercatalog <data folder>\n");
    return 2;
  }
  const std::string data = argv[1];
  const std::string root = data + "/PowerCatalog";
  LibraryC library;
  if (!library.Init((data + "/Libraries/Default.qcl").c_str(), nullptr)) return Fail("cannot read the sample library");
  const GUID guid = library.GetId();
  g_fCourseFileVersion = kCurrentCourseFileVersion;
  if (!MakeFolder(root)) return Fail("cannot make " + root);
  for (const char* folder : {"Locations", "Par3", "Par4", "Par5", "Water", "Forest"})
    if (!MakeFolder(root + "/" + folder)) return Fail("cannot make the folders under " + root);
  for (const Part& part : Parts()) {
    const std::string base = root + "/" + part.folder + "/" + part.title;
    if (!WriteLayout(part, base + ".lsf", guid, library) || !WritePicture(part, base + ".bmp") ||
        (!part.name.empty() && !WriteText(base + ".txt", part.name)))
      return Fail("cannot write " + base);
  }
  char text[40];
  CGUIDUtils::StringFromGUID(guid, text);
  const std::string id = text;
  // The trees by the names of their low-detail textures: leaves for the broad trees, needles
  // for the pines.
  const std::string parkland = "[General]\nNumTrees=1\n\n[Tree0]\nObject=leaves.dds\nLibrary=" + id +
                               "\nHeight=40\nRange=8\nBetween=3\n";
  const std::string woodland = "[General]\nNumTrees=2\n\n[Tree0]\nObject=needles.dds\nLibrary=" + id +
                               "\nHeight=55\nRange=10\nBetween=2\n\n[Tree1]\nObject=leaves.dds\nLibrary=" + id +
                               "\nHeight=40\nRange=10\nBetween=4\n";
  if (!WriteText(root + "/Locations/Woodland.ini", woodland) || !WriteText(root + "/Locations/Parkland.ini", parkland))
    return Fail("cannot write the location files");
  return 0;
}
