// Byte layouts, the digest and the compact encodings of the container format.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "turfdex/testsupport/TurfdexTestSupport.h"
#include "turfdex/format/ContainerView.h"
#include "platform/mfc/CFile.h"

namespace {

// Reflected CRC-32 of the standard polynomial, register from 0xFFFFFFFF, no final
// inversion; written bit by bit so that it shares nothing with the library's table.
DWORD ReferenceCrc(const BYTE* p, size_t n) {
  DWORD crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int b = 0; b < 8; ++b) {
      crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0);
    }
  }
  return crc;
}

TEST(ContainerFormat, HeaderFieldsSitAtTheirFileOffsets) {
  const struct {
    size_t actual, expected;
  } fields[] = {
      {offsetof(tagCourse, guid), 2},           {offsetof(tagCourse, crc), 18},
      {offsetof(tagCourse, name), 22},          {offsetof(tagCourse, headerSize), 62},
      {offsetof(tagCourse, numPatches), 70},    {offsetof(tagCourse, num3DObjects), 72},
      {offsetof(tagCourse, numTournItems), 74}, {offsetof(tagCourse, numEffectTextures), 76},
      {offsetof(tagCourse, numTextures), 80},   {offsetof(tagCourse, numStructures), 82},
      {offsetof(tagCourse, numTerrainInfo), 84}, {offsetof(tagCourse, numLieIndicators), 88},
      {offsetof(tagCourse, numLibraries), 94},  {offsetof(tagCourse, numSounds), 98},
      {offsetof(tagCourse, numGenericData), 100}, {offsetof(tagCourse, numPanBlocks), 104},
      {offsetof(tagCourse, descTables), 108},   {offsetof(tagCourse, heightScale), 216},
      {offsetof(tagCourse, groundScale), 220},  {offsetof(tagCourse, courseInfoOffset), 224},
      {offsetof(tagCourse, terrainInfoOffset), 228}, {offsetof(tagCourse, maxXYZ), 232},
      {offsetof(tagCourse, uvScale), 244},      {offsetof(tagCourse, offset252), 252},
      {offsetof(tagCourse, libNamesOffset), 256}, {offsetof(tagCourse, patchTableOffset), 260},
      {offsetof(tagCourse, libGuids), 268},     {offsetof(tagCourse, textureTypes), 780},
      {offsetof(tagCourse, minXYZ), 792},
      {offsetof(tagTerrainInfoSection, renderProps), 10}, {offsetof(tagTerrainInfoSection, numTerrainInfo), 77},
      {offsetof(tagTerrainInfoSection, terrainInfoOffset), 79}, {offsetof(tagTerrainInfo, typeBits), 40},
      {offsetof(tagTerrainInfo, lieGraphic), 66}, {offsetof(CourseInfoHeader2, numHoles), 16},
      {offsetof(CourseInfoHeader2, holeOffsets), 18}, {offsetof(CourseInfoHeader2, list1Offset), 106},
      {offsetof(CourseInfoHeader2, list2Offset), 110}, {offsetof(tagPolyObject, numGroups), 24},
      {offsetof(tagPolyObject, name), 36},      {offsetof(tagPolyGroup, texture), 20},
      {offsetof(tagPolyGroup, extendedOffset), 24}, {offsetof(tagSurfaceStructure, x2), 28},
      {offsetof(TerrainVertexCompressed, red), 9}, {offsetof(TerrainVertexCompressed, u), 12},
  };
  for (const auto& f : fields) {
    EXPECT_EQ(f.actual, f.expected);
  }
}

TEST(ContainerFormat, HeaderAndDescriptorGoldenBytes) {
  LibraryWriter w = SmallLibrary(5);
  const Bytes file = w.Build();
  ASSERT_GT(file.size(), sizeof(tagCourse));
  // Version 5, made elsewhere; the GUID's fields little-endian.
  const BYTE head[] = {0x05, 0x00, 0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x88, 0x77, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(0, std::memcmp(file.data(), head, sizeof(head)));
  EXPECT_EQ(0, std::memcmp(file.data() + 22, "Test Library\0", 13));
  EXPECT_EQ(GetAt<DWORD>(file, 62), w.HeaderBlockSize());
  EXPECT_EQ(GetAt<SHORT>(file, 72), 2);  // objects
  EXPECT_EQ(GetAt<SHORT>(file, 80), 3);  // textures
  EXPECT_EQ(GetAt<SHORT>(file, 84), 3);  // terrain info sections
  EXPECT_EQ(GetAt<SHORT>(file, 88), 3);  // lie indicators
  EXPECT_EQ(GetAt<DWORD>(file, 108), 804u);  // the first table follows the header
  EXPECT_EQ(file[780 + kTextureFairway], 0);
  EXPECT_EQ(file[780 + kTextureBunkerSand], 1);

  // The sound table's first descriptor: location twice, non-zero marker, size, two zeros.
  const DWORD soundTable = GetAt<DWORD>(file, 192);
  const DWORD location = GetAt<DWORD>(file, soundTable);
  BYTE expected[19] = {};
  std::memcpy(expected, &location, 4);
  std::memcpy(expected + 4, &location, 4);
  std::memcpy(expected + 8, &location, 4);
  expected[12] = 64;
  EXPECT_EQ(0, std::memcmp(file.data() + soundTable, expected, sizeof(expected)));
  EXPECT_EQ(file[location], 0x50);
}

TEST(ContainerFormat, DescriptorFlagOperations) {
  tagDescriptor d{};
  d.SetLocations(77);
  EXPECT_EQ(Val(d.location), 77u);
  EXPECT_EQ(Val(d.location2), 77u);
  EXPECT_FALSE(d.IsNull());
  d.SetLocToHD();
  d.SetLocToRam();
  EXPECT_TRUE(d.IsOnHD());
  EXPECT_TRUE(d.IsInRam());
  d.SetToCD(100);  // fits: both bits clear
  EXPECT_FALSE(d.IsInRam());
  EXPECT_TRUE(d.IsOnCD());
  d.SetLocToHD();
  d.location2 = 0xFFFFFF00u;
  d.SetToCD(0x1000);  // base plus second location overflows: stays on hard disk
  EXPECT_TRUE(d.IsOnHD());
  d.flags = BYTE(5 << 2);
  EXPECT_EQ(d.LibraryIndex(), 5);
}

TEST(ContainerFormat, DigestIsCrcOfHeadAndPatchBytes) {
  std::vector<BYTE> block(804 + 2 * sizeof(tagPatch), 0);
  auto* h = reinterpret_cast<tagCourse*>(block.data());
  for (size_t i = 22; i < 62; ++i) {
    block[i] = BYTE(i * 7);  // the name and the uninterpreted bytes take part
  }
  h->reserved106[0] = 0x5A;
  h->headerSize = DWORD(block.size());
  h->crc = 0xDEADBEEF;
  HeaderView view(block.data(), block.size());
  std::vector<BYTE> expected(block.begin(), block.begin() + 108);
  std::memset(expected.data() + 18, 0, 4);
  EXPECT_EQ(view.ComputeCRC(), ReferenceCrc(expected.data(), expected.size()));
  EXPECT_EQ(Val(h->crc), 0xDEADBEEFu);  // the stored digest is left alone

  // Two patches: their bytes 19-68 join from the last patch to the first.
  h->numPatches = 2;
  h->patchTableOffset = 804;
  for (size_t i = 0; i < 2 * sizeof(tagPatch); ++i) {
    block[804 + i] = BYTE(i % 251);
  }
  std::memcpy(expected.data(), block.data(), 108);
  std::memset(expected.data() + 18, 0, 4);
  expected.insert(expected.end(), block.begin() + 804 + 310 + 19, block.begin() + 804 + 310 + 69);
  expected.insert(expected.end(), block.begin() + 804 + 19, block.begin() + 804 + 69);
  EXPECT_EQ(view.ComputeCRC(), ReferenceCrc(expected.data(), expected.size()));

  // Terrain info sections add zero bytes, 68 per section.
  h->numTerrainInfo = 1;
  h->terrainInfoOffset = 804;
  std::memcpy(expected.data(), block.data(), 108);
  std::memset(expected.data() + 18, 0, 4);
  expected.insert(expected.end(), 68, 0);
  EXPECT_EQ(view.ComputeCRC(), ReferenceCrc(expected.data(), expected.size()));
}

TEST(ContainerFormat, CompressedVertexEncodingAndLimits) {
  const float origin[3] = {100, 50, -20};
  TerrainVertexCompressed::SetScales(2.0f, 4.0f, 9.0f, origin);

  TerrainVertexCompressed c{};
  c.xHigh = 0x8;  // 0x80000: the most negative value
  c.xLow = 0;
  c.yHigh = 0x7;  // 0x7FFFF: the most positive value
  c.yLow = 0xFFFF;
  c.red = 1;
  c.green = 2;
  c.blue = 3;
  c.u = 0.25f;
  c.v = 0.75f;
  TerrainVertex v{};
  v.tu2 = v.tv2 = 9;
  TerrainVertexCompressed::Decode(c, v);
  EXPECT_FLOAT_EQ(Val(v.x), 100 - 524288.0f / 4);
  EXPECT_FLOAT_EQ(Val(v.y), 50 + 524287.0f / 2);
  EXPECT_FLOAT_EQ(Val(v.z), -20);
  EXPECT_EQ(Val(v.diffuse), 0xFF010203u);
  EXPECT_EQ(Val(v.tu), 0.25f);
  EXPECT_EQ(Val(v.tu2), 0.0f);
  EXPECT_EQ(Val(v.tv2), 0.0f);

  // Encoding: golden bytes of one vertex, then the round trip.
  TerrainVertex in{110.5f, 40, -21, 0x80AABBCCu, 0.5f, 1.5f, 7, 7};
  TerrainVertexCompressed out{};
  TerrainVertexCompressed::Encode(in, out);
  const BYTE golden[20] = {0x00, 0x2A, 0x00,  // x' = 42
                           0x0F, 0xEC, 0xFF,  // y' = -20: 0xFFFEC in 20 bits
                           0x0F, 0xFC, 0xFF,  // z' = -4
                           0xAA, 0xBB, 0xCC, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0xC0, 0x3F};
  EXPECT_EQ(0, std::memcmp(&out, golden, sizeof(golden)));
  TerrainVertex back{};
  TerrainVertexCompressed::Decode(out, back);
  EXPECT_FLOAT_EQ(Val(back.x), 110.5f);
  EXPECT_FLOAT_EQ(Val(back.y), 40);
  EXPECT_FLOAT_EQ(Val(back.z), -21);

  float sy = 0, sxz = 0, suv = 0;
  const float lo[3] = {0, 0, 0};
  const float hi[3] = {1000000, 100, 2000000};
  TerrainVertexCompressed::ComputeAndSetScales(lo, hi, 5, sy, sxz, suv);
  EXPECT_FLOAT_EQ(sy, 4.0f);  // capped
  EXPECT_FLOAT_EQ(sxz, 524287.0f / (2000000 * 1.1f));
  EXPECT_EQ(suv, 1.0f);
}

TEST(ContainerFormat, CompressedStructureAndHelpers) {
  tagSurfaceStructureCompressed c{};
  c.x1 = -5;
  c.y1 = 6;
  c.z1 = 7;
  c.word = 0x12345678;
  c.angle = 2;
  c.value = 9;
  c.x3 = 100;
  const LONG origin[3] = {1000, 20, -300};
  SurfaceStructureHelper helper(&c, true, origin);
  EXPECT_EQ(helper.SizeOf(), 24u);
  const tagSurfaceStructure s = helper.GetSurfaceStructure();
  EXPECT_EQ(Val(s.x1), 995);
  EXPECT_EQ(Val(s.y1), 26);
  EXPECT_EQ(Val(s.z1), -293);
  EXPECT_EQ(Val(s.word), 0x12345678u);
  EXPECT_FLOAT_EQ(Val(s.angle), 2 * 1.2566371f);
  EXPECT_EQ(Val(s.value), 9);
  EXPECT_EQ(Val(s.x3), 1100);

  TerrainVertex full[2] = {{1, 2, 3, 0xFF102030u, 0.1f, 0.2f, 0, 0}, {4, 5, 6, 0xFF000000u, 0.3f, 0.4f, 0, 0}};
  TerrainVertexHelper cursor(full, false);
  ++cursor;
  EXPECT_EQ(Val(cursor.GetTerrainVertex().x), 4);
  cursor.SetDiffuse(0xFF0A0B0Cu);
  EXPECT_EQ(Val(full[1].diffuse), 0xFF0A0B0Cu);
}

TEST(ContainerFormat, TextureTypeNames) {
  EXPECT_EQ(GetTextureType("water"), 6);
  EXPECT_EQ(GetTextureType("WOODCHIPS"), 11);
  EXPECT_EQ(GetTextureType("Green"), 0);
  EXPECT_EQ(GetTextureType("lava"), -1);
  EXPECT_EQ(GetTextureType(nullptr), -1);
}

TEST(ContainerFormat, PolyObjectNameExtentsAndTransform) {
  tagPolyObject* o = CreateEmptyPolyObject(1);
  o->SetName("abcdefghijklmnopqrstuvwxyz0123");
  EXPECT_EQ(std::string(o->Name(), 24), "abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(reinterpret_cast<const BYTE*>(o)[60], 0);
  o->SetExtents(1, 2, 3);
  o->UpdateExtents(-1, 5, 3);
  EXPECT_EQ(o->Width(), 2);
  EXPECT_EQ(o->Height(), 3);
  EXPECT_EQ(o->Depth(), 0);

  o->CreateGroup(5, 1, 1, 3, nullptr, 1);  // index past the groups fills the last
  EXPECT_EQ(Val(o->Group(0).texture), 3);
  EXPECT_EQ(Val(o->numPoints), 1);
  o->GetPoints(0)[0] = FileVertex{1, 0, 0, 0, 0, 0, 0, 0};
  o->Transform(10, 20, 30, 3.14159265f / 2, 2);
  const FileVertex p = o->GetPoints(0)[0];
  EXPECT_NEAR(Val(p.x), 10, 1e-4);  // (2, 0, 0) turned by minus a quarter turn about y
  EXPECT_NEAR(Val(p.y), 20, 1e-4);
  EXPECT_NEAR(Val(p.z), 32, 1e-4);
  delete o;  // a plain delete frees the whole object, groups included
}

TEST(ContainerFormat, WriteStoresASharedPointArrayOnce) {
  tagPolyObject* o = CreateEmptyPolyObject(2);
  o->SetName("shared");
  o->CreateGroup(0, 1, 3, 0, nullptr, 1);
  o->CreateGroup(1, 1, 3, 1, nullptr, 1);
  // Group 1 uses group 0's points.
  delete[] o->Group(1).memPoints;
  o->Group(1).memPoints = o->Group(0).memPoints;
  for (int k = 0; k < 3; ++k) {
    o->GetPoints(0)[k] = FileVertex{float(k), 0, 0, 0, 0, 0, 0, 0};
  }
  const WORD tri[3] = {0, 1, 2};
  std::memcpy(o->GetPolys(0), tri, 6);
  std::memcpy(o->GetPolys(1), tri, 6);

  const Bytes bytes = SerializePolyObject(*o);
  // Head and two groups, one point array, two triangle arrays.
  EXPECT_EQ(bytes.size(), 61 + 2 * 44 + 3 * 32 + 2 * 6u);
  const auto* written = reinterpret_cast<const tagPolyObject*>(bytes.data());
  EXPECT_EQ(Val(written->Group(0).pointOffset), Val(written->Group(1).pointOffset));
  EXPECT_EQ(Val(written->Group(0).pointOffset), 149u);
  EXPECT_EQ(Val(written->numPoints), 3);
  EXPECT_EQ(Val(written->Group(0).memPoints), nullptr);
  EXPECT_TRUE(ValidatePolyObject(bytes.data(), bytes.size()));
  DestroyPolyObject(o);
}

TEST(ContainerFormat, ExtendedInfoTravelsThroughWrite) {
  tagPolyObject* o = CreateEmptyPolyObject(1);
  const BYTE extended[10] = {10, 0, 0, 0, 'e', 'x', 't', 'r', 'a', '!'};
  o->CreateGroup(0, 1, 3, 0, extended, 7);
  ASSERT_NE(o->GetExtendedInfo(0), nullptr);
  EXPECT_EQ(0, std::memcmp(o->GetExtendedInfo(0), extended, sizeof(extended)));
  const Bytes bytes = SerializePolyObject(*o);
  ASSERT_TRUE(ValidatePolyObject(bytes.data(), bytes.size()));
  auto* written = reinterpret_cast<tagPolyObject*>(const_cast<BYTE*>(bytes.data()));
  EXPECT_EQ(Val(written->Group(0).extendedOffset), 105u + 3 * 32 + 6);
  EXPECT_EQ(Val(written->Group(0).length), 7u);
  EXPECT_EQ(0, std::memcmp(written->GetExtendedInfo(0), extended, sizeof(extended)));
  EXPECT_EQ(bytes.size(), 105u + 3 * 32 + 6 + sizeof(extended));
  DestroyPolyObject(o);
}

TEST(ContainerFormat, ValidatePolyObjectRejectsLyingFields) {
  const Bytes good = SquareObject("ok", 2, 0);
  ASSERT_TRUE(ValidatePolyObject(good.data(), good.size()));
  struct Case {
    const char* what;
    size_t at;
    DWORD value;
  } cases[] = {
      {"negative group count", 24, 0xFFFFFFFFu},
      {"groups past the block", 24, 1000},
      {"point offset past the block", 61 + 12, 100000},
      {"point count past the block", 61 + 16, 100000},
      {"negative point count", 61 + 16, 0x80000000u},
      {"triangle offset past the block", 61 + 4, 0xFFFFFFF0u},
      {"triangle count past the block", 61 + 8, 5000},
      {"extended info past the block", 61 + 24, 0xFFFFFFFEu},
      {"in-memory bytes set", 61 + 28, 1},
  };
  for (const Case& c : cases) {
    Bytes bad = good;
    PutAt<DWORD>(bad, c.at, c.value);
    EXPECT_FALSE(ValidatePolyObject(bad.data(), bad.size())) << c.what;
  }
  // A triangle index past the group's points.
  Bytes bad = good;
  const DWORD polys = GetAt<DWORD>(bad, 61 + 4);
  PutAt<WORD>(bad, polys, 4);
  EXPECT_FALSE(ValidatePolyObject(bad.data(), bad.size()));
  EXPECT_FALSE(ValidatePolyObject(good.data(), 60));
}

}  // namespace
