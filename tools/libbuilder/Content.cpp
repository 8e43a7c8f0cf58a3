#include "tools/libbuilder/Content.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "turfdex/writer/TreeWriter.h"

namespace {

constexpr float kPi = 3.14159265f;

// The scene renderer's far plane is 200000 inches and the sky is drawn with its projection,
// so the dome and the panorama ring stay well inside it, the ring inside the dome. Both are
// centred under the eye, so they reach the horizon from anywhere on a course.
constexpr float kSkyDomeRadius = 180000.0f;
constexpr float kSkyDomeHeight = 67500.0f;
constexpr float kPanoramaRadius = 170000.0f;
constexpr float kPanoramaHeight = 25500.0f;
// The ring reaches this far below the height it is placed at (just under the lowest
// ground), so that under its hills neither the dome, whose lowest point is at height 0, nor
// the background peeks out beyond a course's edge at normal eye heights.
constexpr float kRingSkirt = 8000.0f;
// Half a texel of a 64-row image.
constexpr float kEdgeInset = 1.0f / 128.0f;

// A small repeatable noise in 0..1.
float Hash(int x, int y, int seed) {
  unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

BYTE Clamp255(float v) { return BYTE(std::clamp(v, 0.0f, 255.0f)); }

// A textured surface: a base colour with grain noise of the given strength.
PixelFn Grain(int r, int g, int b, float strength, int seed) {
  return [=](int x, int y) {
    const float n = (Hash(x, y, seed) - 0.5f) * strength + (Hash(x / 8, y / 8, seed + 1) - 0.5f) * strength * 0.5f;
    return Rgba{Clamp255(float(r) * (1 + n)), Clamp255(float(g) * (1 + n)), Clamp255(float(b) * (1 + n)), 255};
  };
}

// ---- models ----

struct Mesh {
  std::vector<TerrainVertex> points;
  std::vector<WORD> triangles;
  int texture = 0;

  WORD Add(float x, float y, float z, float u, float v, DWORD colour = 0xFFFFFFFF) {
    TerrainVertex p{};
    p.x = x;
    p.y = y;
    p.z = z;
    p.diffuse = colour;
    p.tu = u;
    p.tv = v;
    points.push_back(p);
    return WORD(points.size() - 1);
  }
  void Triangle(WORD a, WORD b, WORD c) {
    triangles.push_back(a);
    triangles.push_back(b);
    triangles.push_back(c);
  }
  void Quad(WORD a, WORD b, WORD c, WORD d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
};

Bytes ObjectFromMeshes(const char* name, const std::vector<Mesh>& meshes) {
  tagPolyObject* object = CreateEmptyPolyObject(int(meshes.size()));
  object->SetName(name);
  bool first = true;
  for (size_t g = 0; g < meshes.size(); ++g) {
    const Mesh& m = meshes[g];
    object->CreateGroup(int(g), int(m.triangles.size() / 3), int(m.points.size()), m.texture, nullptr,
                        DWORD(m.triangles.size() / 3));
    FileVertex* out = object->GetPoints(int(g));
    for (size_t k = 0; k < m.points.size(); ++k) {
      out[k] = FileVertex::From(m.points[k]);
    }
    std::copy(m.triangles.begin(), m.triangles.end(), object->GetPolys(int(g)));
    for (const TerrainVertex& p : m.points) {
      if (first) {
        object->SetExtents(p.x, p.y, p.z);
        first = false;
      } else {
        object->UpdateExtents(p.x, p.y, p.z);
      }
    }
  }
  Bytes out = SerializePolyObject(*object);
  DestroyPolyObject(object);
  return out;
}

// A trunk cylinder and a crown cone (or crossed cards at the lowest detail); inches.
std::vector<Mesh> TreeMeshes(float height, float crownRadius, int segments, int barkTexture, int leafTexture,
                             bool cards) {
  Mesh trunk;
  trunk.texture = barkTexture;
  const float trunkRadius = crownRadius * 0.12f;
  const float trunkTop = height * 0.45f;
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * float(s) / float(segments);
    const float x = std::cos(a) * trunkRadius;
    const float z = std::sin(a) * trunkRadius;
    trunk.Add(x, 0, z, float(s) / float(segments), 1);
    trunk.Add(x * 0.7f, trunkTop, z * 0.7f, float(s) / float(segments), 0);
  }
  for (int s = 0; s < segments; ++s) {
    const WORD a = WORD(2 * s);
    trunk.Quad(a, WORD(a + 2), WORD(a + 3), WORD(a + 1));
  }
  Mesh crown;
  crown.texture = leafTexture;
  if (cards) {
    for (int c = 0; c < 2; ++c) {
      const float dx = c == 0 ? crownRadius : 0;
      const float dz = c == 0 ? 0 : crownRadius;
      const WORD a = crown.Add(-dx, height * 0.3f, -dz, 0, 1);
      const WORD b = crown.Add(dx, height * 0.3f, dz, 1, 1);
      const WORD d = crown.Add(dx, height, dz, 1, 0);
      const WORD e = crown.Add(-dx, height, -dz, 0, 0);
      crown.Quad(a, b, d, e);
    }
  } else {
    const WORD top = crown.Add(0, height, 0, 0.5f, 0);
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * float(s) / float(segments);
      crown.Add(std::cos(a) * crownRadius, height * 0.3f, std::sin(a) * crownRadius, float(s) / float(segments), 1);
    }
    for (int s = 0; s < segments; ++s) {
      crown.Triangle(top, WORD(1 + s), WORD(2 + s));
    }
  }
  return {trunk, crown};
}

// ---- animated trees ----

// A swaying tree's skeleton: the trunk's base stays put, the stem bends above it and the
// crown's three boughs sway on the stem, each in its own rhythm.
constexpr int kBoughs = 3;
constexpr DWORD kSwayTicks = 2000;  // one sway, in milliseconds
constexpr int kSwayKeys = 8;

float StemHeight(float height) { return height * 0.2f; }
float CrownBase(float height) { return height * 0.3f; }

D3DXMATRIX Translation(float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

RotationKeyS SwayKey(DWORD time, const D3DXVECTOR3& axis, float angle) {
  RotationKeyS k;
  k.dwTime = time;
  D3DXQuaternionRotationAxis(&k.qRotation, &axis, angle);
  return k;
}

MotionData SwayMotion(float height) {
  MotionData m;
  const float stem = StemHeight(height);
  m.joints.push_back({"trunk", -1, Translation(0, 0, 0)});
  m.joints.push_back({"stem", 0, Translation(0, stem, 0)});
  for (int b = 0; b < kBoughs; ++b) {
    m.joints.push_back({"bough" + std::to_string(b), 1, Translation(0, CrownBase(height) - stem, 0)});
  }
  MotionTrackData stemTrack;
  stemTrack.joint = 1;
  for (int k = 0; k <= kSwayKeys; ++k) {
    const float t = float(k) / float(kSwayKeys);
    stemTrack.rotationKeys.push_back(
        SwayKey(DWORD(t * kSwayTicks), D3DXVECTOR3(0, 0, 1), 0.06f * std::sin(2 * kPi * t)));
  }
  m.tracks.push_back(stemTrack);
  for (int b = 0; b < kBoughs; ++b) {
    MotionTrackData bough;
    bough.joint = 2 + b;
    const float a = 2 * kPi * float(b) / kBoughs;
    const D3DXVECTOR3 axis(-std::sin(a), 0, std::cos(a));  // across the bough, so it nods outward
    for (int k = 0; k <= kSwayKeys; ++k) {
      const float t = float(k) / float(kSwayKeys);
      bough.rotationKeys.push_back(SwayKey(DWORD(t * kSwayTicks), axis, 0.12f * std::sin(2 * kPi * (t + a / (2 * kPi)))));
    }
    m.tracks.push_back(bough);
  }
  return m;
}

// The tree's mesh at one level of detail: a trunk cylinder (bark) on the trunk and stem
// joints, and a crown cone (leaves) on the boughs.
TreeMeshData SwayingTreeMesh(float height, float radius, int segments, int barkTexture, int crownTexture) {
  TreeMeshData tree;
  vidshim::SkinnedMeshData& mesh = tree.mesh;
  const float stem = StemHeight(height);
  const float crownBase = CrownBase(height);
  mesh.boneNames = {"trunk", "stem"};
  mesh.boneOffsets = {Translation(0, 0, 0), Translation(0, -stem, 0)};
  for (int b = 0; b < kBoughs; ++b) {
    mesh.boneNames.push_back("bough" + std::to_string(b));
    mesh.boneOffsets.push_back(Translation(0, -crownBase, 0));
  }
  auto add = [&mesh](float x, float y, float z, D3DXVECTOR3 normal, DWORD colour, float u, float v, BYTE bone) {
    vidshim::SkinVertex p;
    p.position = D3DXVECTOR3(x, y, z);
    D3DXVec3Normalize(&p.normal, &normal);
    p.diffuse = colour;
    p.u = u;
    p.v = v;
    p.bones[0] = bone;
    p.weights[0] = 255;
    mesh.points.push_back(p);
    return WORD(mesh.points.size() - 1);
  };
  auto triangle = [&mesh](WORD a, WORD b, WORD c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); };

  // Trunk: rings at the base and at the stem's joint on the fixed joint, so the trunk below
  // the stem stays put; its top ring on the stem.
  const DWORD bark = 0xFF6B4A2Bu;
  const float trunkRadius = radius * 0.12f;
  const float trunkTop = height * 0.45f;
  const struct {
    float y, width, v;
    BYTE bone;
  } rings[] = {{0, 1, 1, 0}, {stem, 0.9f, 0.6f, 0}, {trunkTop, 0.7f, 0, 1}};
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * float(s) / float(segments);
    const float x = std::cos(a), z = std::sin(a);
    for (const auto& r : rings) {
      add(x * trunkRadius * r.width, r.y, z * trunkRadius * r.width, D3DXVECTOR3(x, 0, z), bark,
          float(s) / float(segments), r.v, r.bone);
    }
  }
  for (int s = 0; s < segments; ++s) {
    for (int r = 0; r < 2; ++r) {
      const WORD a = WORD(3 * s + r);
      triangle(a, WORD(a + 3), WORD(a + 4));
      triangle(a, WORD(a + 4), WORD(a + 1));
    }
  }
  const DWORD trunkPoints = DWORD(mesh.points.size());
  mesh.ranges.push_back({barkTexture, 0, DWORD(segments * 4), 0, trunkPoints});

  // Crown: the apex on the stem, each rim point on the bough of its third of the circle.
  const DWORD leaves = 0xFF3C8C30u;
  const WORD apex = add(0, height, 0, D3DXVECTOR3(0, 1, 0), leaves, 0.5f, 0, 1);
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * float(s) / float(segments);
    const float x = std::cos(a), z = std::sin(a);
    const BYTE bough = BYTE(2 + (s * kBoughs / segments) % kBoughs);
    add(x * radius, crownBase, z * radius, D3DXVECTOR3(x * (height - crownBase), radius, z * (height - crownBase)),
        leaves, float(s) / float(segments), 1, bough);
  }
  for (int s = 0; s < segments; ++s) {
    triangle(apex, WORD(apex + 2 + s), WORD(apex + 1 + s));
  }
  mesh.ranges.push_back({crownTexture, DWORD(segments * 4), DWORD(segments), trunkPoints,
                         DWORD(mesh.points.size()) - trunkPoints});
  // A leaf quad in the middle of each bough.
  for (int b = 0; b < kBoughs; ++b) {
    const float a = 2 * kPi * (float(b) + 0.5f) / kBoughs;
    tree.quads.push_back(QuadInfoS{std::cos(a) * radius * 0.5f, (crownBase + height) * 0.5f, std::sin(a) * radius * 0.5f,
                                   radius * 0.4f, DWORD(2 + b)});
  }
  return tree;
}

// A small club house: four walls and a pyramid roof; inches.
std::vector<Mesh> ClubHouseMeshes(int wallTexture, int roofTexture) {
  const float w = 480, d = 360, h = 120, roof = 96;
  Mesh walls;
  walls.texture = wallTexture;
  const float corners[5][2] = {{-w / 2, -d / 2}, {w / 2, -d / 2}, {w / 2, d / 2}, {-w / 2, d / 2}, {-w / 2, -d / 2}};
  for (int i = 0; i < 4; ++i) {
    const WORD a = walls.Add(corners[i][0], 0, corners[i][1], 0, 1);
    const WORD b = walls.Add(corners[i + 1][0], 0, corners[i + 1][1], 4, 1);
    const WORD c = walls.Add(corners[i + 1][0], h, corners[i + 1][1], 4, 0);
    const WORD e = walls.Add(corners[i][0], h, corners[i][1], 0, 0);
    walls.Quad(a, b, c, e);
  }
  Mesh top;
  top.texture = roofTexture;
  const WORD apex = top.Add(0, h + roof, 0, 0.5f, 0);
  for (int i = 0; i < 4; ++i) {
    const WORD a = top.Add(corners[i][0] * 1.1f, h, corners[i][1] * 1.1f, 0, 1);
    const WORD b = top.Add(corners[i + 1][0] * 1.1f, h, corners[i + 1][1] * 1.1f, 1, 1);
    top.Triangle(a, b, apex);
  }
  return {walls, top};
}

// Texture coordinates stop short of the image's top and bottom edges, where a wrapping
// filter would mix in the opposite edge.
float InsetV(float v) { return v * (1 - 2 * kEdgeInset) + kEdgeInset; }

// Quads between successive rows of `segments + 1` points each.
void JoinRows(Mesh& m, int rows, int segments) {
  const int row = segments + 1;
  for (int r = 0; r + 1 < rows; ++r) {
    for (int s = 0; s < segments; ++s) {
      const WORD a = WORD(r * row + s);
      m.Quad(a, WORD(a + row), WORD(a + row + 1), WORD(a + 1));
    }
  }
}

// A dome around the origin, inside out, its lowest ring at height 0.
std::vector<Mesh> DomeMeshes(float radius, float height, int rings, int segments, int texture) {
  Mesh m;
  m.texture = texture;
  for (int r = 0; r <= rings; ++r) {
    const float t = float(r) / float(rings);
    const float angle = t * kPi / 2;
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * float(s) / float(segments);
      m.Add(std::cos(a) * radius * std::cos(angle), height * std::sin(angle), std::sin(a) * radius * std::cos(angle),
            float(s) / float(segments), InsetV(1 - t));
    }
  }
  JoinRows(m, rings + 1, segments);
  return {m};
}

// An upright ring around the origin, inside out, from height 0 to `height`, its texture
// `wraps` times round it; below 0 a skirt `skirt` deep carries on the image's bottom row.
std::vector<Mesh> RingMeshes(float radius, float height, float skirt, int segments, int wraps, int texture) {
  Mesh m;
  m.texture = texture;
  const float rows[3][2] = {{-skirt, 1}, {0, 1}, {height, 0}};  // height, v
  for (const auto& r : rows) {
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * float(s) / float(segments);
      m.Add(std::cos(a) * radius, r[0], std::sin(a) * radius, float(wraps * s) / float(segments), InsetV(r[1]));
    }
  }
  JoinRows(m, 3, segments);
  return {m};
}

ItemInfo Info(const std::string& description, const PixelFn& look) {
  ItemInfo info;
  info.description = description;
  info.thumbnail = MakeBmp24(32, 32, look);
  return info;
}

tagTerrainInfo TerrainRecord(DWORD typeBits, int lie) {
  tagTerrainInfo t;
  std::memset(&t, 0, sizeof(t));
  t.typeBits = typeBits;
  t.lieGraphic = BYTE(lie);
  return t;
}

Bytes Tone(float seconds, float frequency, float noise, float chirp) {
  const int n = int(seconds * 22050);
  return MakeWav(n, [=](int i) {
    const float t = float(i) / 22050.0f;
    const float envelope = std::min(1.0f, std::min(t * 20, (seconds - t) * 20));
    const float f = frequency * (1 + chirp * std::sin(t * 9));
    const float tone = std::sin(2 * kPi * f * t) * (1 - noise);
    const float hiss = (Hash(i, 0, 7) * 2 - 1) * noise;
    return (tone + hiss) * 0.5f * envelope;
  });
}

}  // namespace

const GUID kDefaultLibraryGuid = {0x6A1C52E4, 0x3B7D, 0x4F0E, {0x9A, 0x21, 0x5C, 0x0D, 0x73, 0xB8, 0x14, 0xE2}};
const GUID kSkydomeLibraryGuid = {0x2F84D0B9, 0x71C3, 0x4A65, {0xB3, 0x0E, 0x8D, 0x46, 0x9C, 0x12, 0xA7, 0x5F}};

void BuildDefaultLibrary(LibraryWriter& writer) {
  writer.SetName("Layvane Default Objects");
  writer.SetGuid(kDefaultLibraryGuid);
  writer.SetVersion(5);

  struct Kind {
    const char* file;
    const char* description;
    int type;  // TextureTypesE, -1 for none
    DWORD bits;
    int r, g, b;
    float grain;
  };
  // Terrain-kind bits: 1 fairway, 2 other ground, 4 green, 8 sand, 64 water, 4096 tee box,
  // 8192 cement and asphalt.
  const Kind kinds[] = {
      {"green.dds", "Putting green", kTextureGreen, 4, 70, 160, 60, 0.15f},
      // Rough comes before every other kind-2 ground: a search by kind takes the first, and
      // rough is the ground most shapes want.
      {"rough.dds", "Rough", kTextureRough, 2, 60, 120, 40, 0.35f},
      {"fringe.dds", "Fringe", kTextureFringe, 2, 80, 150, 55, 0.2f},
      {"fairway.dds", "Fairway", kTextureFairway, 1, 90, 170, 60, 0.2f},
      {"weedrough.dds", "Weedy rough", kTextureWeedRough, 2, 95, 115, 45, 0.5f},
      {"bunkersand.dds", "Bunker sand", kTextureBunkerSand, 8, 220, 200, 150, 0.2f},
      {"water.dds", "Water", kTextureWater, 64, 40, 80, 140, 0.1f},
      {"cement.dds", "Cement path", kTextureCement, 8192, 180, 180, 175, 0.15f},
      {"asphalt.dds", "Asphalt path", kTextureAsphalt, 8192, 60, 60, 65, 0.25f},
      {"teebox.dds", "Tee box", kTextureTeeBox, 4096, 85, 165, 65, 0.15f},
      {"flowerbed.dds", "Flower bed", kTextureFlowerbed, 2, 150, 60, 110, 0.6f},
      {"woodchips.dds", "Wood chips", kTextureWoodChips, 2, 120, 80, 45, 0.5f},
      {"forestfloor.dds", "Forest floor under trees", -1, 2, 75, 65, 40, 0.5f},
      {"deeprough.dds", "Deep rough", -1, 2, 55, 100, 35, 0.45f},
  };
  int seed = 10;
  for (const Kind& k : kinds) {
    TextureItem t;
    t.name = k.file;
    const PixelFn look = Grain(k.r, k.g, k.b, k.grain, seed++);
    t.image = MakeDdsDxt1(128, 128, look);
    t.renderProps = tagTerrainInfoSection::kCompressedSurfaceBit | (k.bits == 64 ? tagTerrainInfoSection::kWaterBit : 0);
    t.terrainInfo.push_back(TerrainRecord(k.bits, k.type < 0 ? 0 : k.type));
    t.info = Info(k.description, look);
    const int index = writer.AddTexture(t);
    if (k.type >= 0) {
      writer.SetTextureType(k.type, index);
    }
  }
  // Uncompressed variants, found by the "(n)" in their names.
  const Kind variants[] = {
      {"fairway(1).dds", "Fairway, striped", -1, 1, 95, 180, 65, 0.1f},
      {"green(1).dds", "Green, fine cut", -1, 4, 75, 170, 65, 0.08f},
  };
  for (const Kind& k : variants) {
    TextureItem t;
    t.name = k.file;
    const PixelFn base = Grain(k.r, k.g, k.b, k.grain, seed++);
    const PixelFn look = [base](int x, int y) {
      Rgba c = base(x, y);
      if ((y / 16) % 2 == 0) {
        c.g = Clamp255(float(c.g) * 1.08f);
      }
      return c;
    };
    t.image = MakeDdsArgb(64, 64, look);
    t.renderProps = 0;
    t.terrainInfo.push_back(TerrainRecord(k.bits, 0));
    t.info = Info(k.description, look);
    writer.AddTexture(t);
  }
  // Textures of objects: not ground, so the "not a ground texture" bit is set.
  auto objectTexture = [&](const char* name, const char* description, const PixelFn& look, bool alpha) {
    TextureItem t;
    t.name = name;
    t.image = alpha ? MakeDdsArgb(64, 64, look) : MakeDdsDxt1(64, 64, look);
    t.renderProps = 0x80 | (alpha ? 0 : tagTerrainInfoSection::kCompressedSurfaceBit);
    t.info = Info(description, look);
    return writer.AddTexture(t);
  };
  const int bark = objectTexture("bark.dds", "Tree bark", Grain(95, 70, 45, 0.5f, 40), false);
  const PixelFn leafLook = [](int x, int y) {
    const float n = Hash(x, y, 41);
    return Rgba{Clamp255(30 + 40 * n), Clamp255(90 + 80 * n), Clamp255(25 + 30 * n), BYTE(n > 0.25f ? 255 : 0)};
  };
  const int leaves = objectTexture("leaves.dds", "Leaves", leafLook, true);
  const PixelFn needleLook = [](int x, int y) {
    const float n = Hash(x, y, 42);
    return Rgba{Clamp255(20 + 20 * n), Clamp255(70 + 50 * n), Clamp255(35 + 20 * n), BYTE(n > 0.2f ? 255 : 0)};
  };
  const int needles = objectTexture("needles.dds", "Pine needles", needleLook, true);
  const int wall = objectTexture("clubwall.dds", "Club house wall", Grain(200, 190, 170, 0.1f, 43), false);
  const int roof = objectTexture("clubroof.dds", "Club house roof", Grain(120, 45, 35, 0.3f, 44), false);
  // Distant hills along the bottom of the panorama ring; above the ridge the ring is clear so
  // that whichever sky is chosen shows through. The ridge repeats once round the ring, so the
  // ring has no seam.
  const PixelFn hillsLook = [](int x, int y) {
    const float u = 2 * kPi * float(x) / 64.0f;
    const float ridge = 45 + 6 * std::sin(3 * u) + 4 * std::sin(7 * u + 1);
    if (float(y) < ridge) {
      return Rgba{150, 190, 230, 0};
    }
    // The bottom rows are plain: the ring's skirt stretches the last one.
    return y >= 60 ? Rgba{70, 98, 80, 255} : Grain(75, 105, 85, 0.25f, 45)(x, y);
  };
  const int hills = objectTexture("hills.dds", "Rolling hills", hillsLook, true);

  // Trees: small (cards), medium, large and minor models of each, and the animated tree
  // (motion and skinned mesh) with its medium and minor meshes.
  struct Tree {
    const char* name;
    const char* description;
    float height, radius;
    int crown;
  };
  const Tree trees[] = {{"Oak", "Broad oak tree", 540, 300, leaves},
                        {"Pine", "Tall pine tree", 720, 180, needles},
                        {"Shrub", "Low shrub", 120, 90, leaves}};
  for (const Tree& t : trees) {
    ObjectItem o;
    // The low-detail model's first group carries the crown texture, which names the object.
    std::vector<Mesh> smallMeshes = TreeMeshes(t.height, t.radius, 4, bark, t.crown, true);
    std::swap(smallMeshes[0], smallMeshes[1]);
    o.small = ObjectFromMeshes(t.name, smallMeshes);
    o.minor = ObjectFromMeshes(t.name, TreeMeshes(t.height, t.radius, 3, bark, t.crown, true));
    o.medium = ObjectFromMeshes(t.name, TreeMeshes(t.height, t.radius, 6, bark, t.crown, false));
    o.large = ObjectFromMeshes(t.name, TreeMeshes(t.height, t.radius, 12, bark, t.crown, false));
    o.animTree = SerializeAnimatedTree({SwayMotion(t.height), SwayingTreeMesh(t.height, t.radius, 12, bark, t.crown)});
    o.medTreeMesh = SerializeTreeMesh(SwayingTreeMesh(t.height, t.radius, 6, bark, t.crown));
    o.minorTreeMesh = SerializeTreeMesh(SwayingTreeMesh(t.height, t.radius, 3, bark, t.crown));
    // Readers of a minor tree mesh are given the medium one's size, so the block holds at least that.
    o.minorTreeMesh.resize(std::max(o.minorTreeMesh.size(), o.medTreeMesh.size()), 0);
    o.info = Info(t.description, leafLook);
    writer.AddObject(o);
  }

  BlockItem house;
  house.data = ObjectFromMeshes("Club house", ClubHouseMeshes(wall, roof));
  house.info = Info("Small club house", Grain(200, 190, 170, 0.1f, 43));
  writer.AddStructure(house);

  struct Sound {
    const char* description;
    float seconds, frequency, noise, chirp;
  };
  const Sound sounds[] = {{"Birds singing", 1.5f, 2600, 0.05f, 0.3f},
                          {"Running water", 2.0f, 180, 0.85f, 0.0f},
                          {"Wind in the trees", 2.0f, 90, 0.7f, 0.1f}};
  for (const Sound& s : sounds) {
    BlockItem b;
    b.data = Tone(s.seconds, s.frequency, s.noise, s.chirp);
    b.info.description = s.description;
    writer.AddSound(b);
  }

  BlockItem panorama;
  panorama.data = ObjectFromMeshes("Hills", RingMeshes(kPanoramaRadius, kPanoramaHeight, kRingSkirt, 32, 8, hills));
  panorama.info = Info("Rolling hills panorama", hillsLook);
  writer.AddPanBlock(panorama);

  ItemInfo teeMarker;
  teeMarker.description = "Tee marker";
  writer.AddTournItem(teeMarker);
  ItemInfo flag;
  flag.description = "Pin flag";
  writer.AddTournItem(flag);

  for (int i = 0; i < 3; ++i) {
    writer.AddLieIndicator(MakeDdsArgb(16, 16, Grain(200 - 50 * i, 200, 50 * i, 0.1f, 60 + i)));
  }
  writer.AddEffectTexture(MakeDdsArgb(32, 32, [](int x, int y) {
    const float d = std::hypot(float(x) - 16, float(y) - 16) / 16;
    return Rgba{255, 255, 255, Clamp255(255 * (1 - d))};
  }));
  // The bark's bump map (a normal map of vertical furrows) and shadow map.
  writer.AddEffectTexture(SerializeEffectMap(EffectMapKind::Bump, bark, MakeDdsArgb(32, 32, [](int x, int y) {
    const float slope = std::sin(2 * kPi * float(x) / 8) * 0.5f;
    return Rgba{Clamp255(128 + 127 * slope), 128, Clamp255(255 - 40 * std::fabs(slope)), Clamp255(Hash(x, y, 46) * 255)};
  })));
  writer.AddEffectTexture(SerializeEffectMap(EffectMapKind::Shadow, bark, MakeDdsArgb(32, 32, [](int x, int y) {
    const BYTE shade = Clamp255(90 + 120 * Hash(x / 4, y / 4, 47));
    return Rgba{shade, shade, shade, 255};
  })));

  const float minimum[3] = {-300, 0, -300};
  const float maximum[3] = {300, 720, 300};
  writer.SetExtents(minimum, maximum);
}

void BuildSkydomeLibrary(LibraryWriter& writer) {
  writer.SetName("Sky Domes");
  writer.SetGuid(kSkydomeLibraryGuid);
  writer.SetVersion(5);
  struct Sky {
    const char* file;
    const char* description;
    int top[3], horizon[3];
    float clouds;
  };
  const Sky skies[] = {{"clearsky.dds", "Clear sky", {40, 90, 200}, {170, 200, 235}, 0.0f},
                       {"cloudysky.dds", "Scattered clouds", {60, 110, 190}, {190, 205, 225}, 0.5f},
                       {"overcast.dds", "Overcast", {130, 135, 145}, {180, 182, 188}, 0.9f},
                       {"sunset.dds", "Evening", {60, 50, 120}, {240, 150, 80}, 0.2f}};
  int seed = 100;
  for (const Sky& s : skies) {
    const PixelFn look = [s, seed](int x, int y) {
      const float t = float(y) / 127.0f;
      float c[3];
      for (int k = 0; k < 3; ++k) {
        c[k] = float(s.top[k]) * (1 - t) + float(s.horizon[k]) * t;
      }
      const float n = Hash(x / 8, y / 4, seed) * s.clouds;
      for (float& v : c) {
        v = v * (1 - n) + 240 * n;
      }
      return Rgba{Clamp255(c[0]), Clamp255(c[1]), Clamp255(c[2]), 255};
    };
    ++seed;
    TextureItem t;
    t.name = s.file;
    t.image = MakeDdsDxt1(128, 128, look);
    t.renderProps = 0x80 | tagTerrainInfoSection::kCompressedSurfaceBit;
    t.info = Info(s.description, look);
    const int texture = writer.AddTexture(t);
    BlockItem dome;
    dome.data = ObjectFromMeshes(s.file, DomeMeshes(kSkyDomeRadius, kSkyDomeHeight, 8, 24, texture));
    dome.info = Info(s.description, look);
    writer.AddPanBlock(dome);
  }
}
