// The import of the older product's courses: its terrain objects read into this editor's form,
// their textures mapped to the document's libraries by kind or by rotation, their sprites
// planted as trees of a similar height, the point limits with the offer to reduce detail, and
// damaged files refused with a clear error.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/convert/CCourseConverter.h"
#include "model/convert/CLayvaneException.h"
#include "model/objects/CLibObjectInfo.h"
#include "model/services/FileVersion.h"
#include "model/terrain/CTerrainCollector.h"
#include "model/testsupport/OldCourseWriter.h"
#include "model/tests/ArchiveTestUtil.h"
#include "model/tests/ObjectTestFixture.h"
#include "model/tests/TerrainTestUtil.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Registry.h"

namespace {

using oldcourse::OldTerrainData;

constexpr DWORD kFairway = 1, kRough = 2, kGreen = 4, kSand = 8, kWater = 0x40, kTee = 0x1000;

const GUID kLibA{0xA0000001, 0, 0, {1, 0, 0, 0, 0, 0, 0, 1}};
const GUID kLibB{0xB0000002, 0, 0, {2, 0, 0, 0, 0, 0, 0, 2}};
const GUID kOldLib{0x01D00001, 0x1111, 0x2222, {3, 3, 3, 3, 3, 3, 3, 3}};
const GUID kOldUnregistered{0x01D00002, 0x1111, 0x2222, {4, 4, 4, 4, 4, 4, 4, 4}};
const GUID kOldSprites{0x5B000001, 0, 0, {5, 5, 5, 5, 5, 5, 5, 5}};

// The document of an import: libraries in list order, each with textures of the given kinds
// and objects of the given heights, and a root terrain.
class ConvertDocument : public FakeCourseDocument {
 public:
  ConvertDocument() : FakeCourseDocument(20000, 20000) {
    std::string pattern = (std::filesystem::temp_directory_path() / "old-import-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    folder = made != nullptr ? made : "";
  }
  ~ConvertDocument() override {
    m_libraries.clear();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }

  void AddLibrary(const GUID& guid, const std::vector<DWORD>& kinds, const std::vector<float>& heights = {}) {
    LibraryWriter w;
    w.SetName("Import test");
    w.SetGuid(guid);
    for (size_t k = 0; k < kinds.size(); ++k) {
      TextureItem t;
      t.name = "t" + std::to_string(k) + ".dds";
      t.image = objecttest::SolidDds(4, 4, 0xFF203040u);
      tagTerrainInfo info{};
      info.typeBits = kinds[k];
      t.terrainInfo.push_back(info);
      w.AddTexture(t);
    }
    for (float h : heights) {
      ObjectItem o;
      o.small = o.medium = o.large = o.minor = objecttest::BoxModel({-5, 0, -5, 5, h, 5});
      w.AddObject(o);
    }
    const std::string path = folder + "/lib" + std::to_string(m_libraries.size()) + ".qcl";
    std::string error;
    ASSERT_TRUE(w.Write(path, &error)) << error;
    auto library = std::make_unique<LibraryC>();
    ASSERT_TRUE(library->Init(path.c_str(), nullptr));
    m_libraries.push_back({guid, std::move(library)});
  }

  int GetLibraryCount() const override { return static_cast<int>(m_libraries.size()); }
  LibraryC* GetLibraryAt(int k) override { return m_libraries[size_t(k)].second.get(); }
  GUID GetLibraryGuid(int k) const override { return m_libraries[size_t(k)].first; }
  LibraryC* FindLibrary(const GUID& guid, BOOL) override {
    for (auto& [g, library] : m_libraries)
      if (IsEqualGUID(g, guid)) return library.get();
    return nullptr;
  }
  CTerrain* GetRootTerrain() override { return root; }

  std::string folder;
  CTerrain* root = nullptr;

 private:
  std::vector<std::pair<GUID, std::unique_ptr<LibraryC>>> m_libraries;
};

// The registry of the test process lives in a folder of its own.
class OldImport : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("LAYVANE_HOME");
    m_savedHome = old != nullptr ? old : "";
    m_hadHome = old != nullptr;
    setenv("LAYVANE_HOME", doc.folder.c_str(), 1);
    ResetRegistryForTests();
    ClearRecordedMessageBoxes();
    ClearScriptedMessageBoxAnswers();
    DeleteObjectManager();
    DeleteCourseConverter();
  }
  void TearDown() override {
    g_fCourseFileVersion = kCurrentCourseFileVersion;
    ClearScriptedMessageBoxAnswers();
    DeleteCourseConverter();
    DeleteObjectManager();
    if (m_hadHome)
      setenv("LAYVANE_HOME", m_savedHome.c_str(), 1);
    else
      unsetenv("LAYVANE_HOME");
    ResetRegistryForTests();
  }

  // Reads old terrain bytes at version 1.11 into the terrain.
  void ReadOld(CTerrain& terrain, const Bytes& bytes) {
    g_fCourseFileVersion = 1.11f;
    try {
      Load(terrain, bytes);
    } catch (CException* e) {
      char buffer[512] = "";
      e->GetErrorMessage(buffer, sizeof buffer);
      ADD_FAILURE() << "refused: " << buffer;
      e->Delete();
    }
    g_fCourseFileVersion = kCurrentCourseFileVersion;
  }

  // The message of the exception reading the bytes throws; empty when none is thrown.
  std::string ReadError(const Bytes& bytes) {
    CTerrain terrain;
    g_fCourseFileVersion = 1.11f;
    std::string text;
    try {
      Load(terrain, bytes);
    } catch (CException* e) {
      char buffer[512] = "";
      e->GetErrorMessage(buffer, sizeof buffer);
      text = buffer[0] != '\0' ? buffer : "(no message)";
      e->Delete();
    }
    g_fCourseFileVersion = kCurrentCourseFileVersion;
    return text;
  }

  std::string OldLibraryFile(const std::vector<DWORD>& kinds, const char* name = "old.dlb") {
    const std::string path = doc.folder + "/" + name;
    EXPECT_TRUE(oldcourse::WriteFile(path, oldcourse::OldLibraryBytes(kinds)));
    return path;
  }

  ConvertDocument doc;

 private:
  std::string m_savedHome;
  bool m_hadHome = false;
};

ConvertItem Mapped(CCourseConverter& converter, const GUID& library, WORD index) {
  GUID g = library;
  WORD i = index;
  converter.MapTexture(g, i);
  return ConvertItem{g, i};
}

TEST_F(OldImport, TexturesTakeTheirKindsTextureOrTheRotationAndKeepTheirMapping) {
  // Library A: two fairways, a green and a rough; B: sand, water, tee and two roughs.
  doc.AddLibrary(kLibA, {kFairway, kFairway, kGreen, kRough});
  doc.AddLibrary(kLibB, {kSand, kWater, kTee, kRough, kRough});
  ASSERT_TRUE(oldcourse::RegisterOldLibrary(kOldLib, OldLibraryFile({kGreen, kWater | kFairway, 0x400, kTee, kSand})));
  CCourseConverter& converter = *GetCourseConverter();
  converter.Begin(&doc);

  struct Case {
    const char* what;
    GUID library;
    WORD index;
    ConvertItem expected;
  } cases[] = {
      {"green", kOldLib, 0, {kLibA, 2}},
      // Fairway comes before water in the order of kinds.
      {"fairway and water", kOldLib, 1, {kLibA, 0}},
      {"tee from the second library", kOldLib, 3, {kLibB, 2}},
      {"sand", kOldLib, 4, {kLibB, 0}},
      // No kind of the document: the rotation, A's spare textures from the highest index.
      {"no matching kind", kOldLib, 2, {kLibA, 1}},
      {"index beyond the old library", kOldLib, 9, {kLibB, 4}},
      {"library not registered", kOldUnregistered, 0, {kLibB, 3}},
      // B's spare textures are used up: the rotation goes round to A again.
      {"rotation refilled", kOldUnregistered, 1, {kLibA, 1}},
      // Decided once per old texture.
      {"green again", kOldLib, 0, {kLibA, 2}},
      {"unregistered again", kOldUnregistered, 0, {kLibB, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ConvertItem got = Mapped(converter, c.library, c.index);
    EXPECT_TRUE(got == c.expected) << got.index;
  }
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(OldImport, AMissingLibraryFileIsAskedForUntilCancelledAndADamagedOneServesNoKinds) {
  doc.AddLibrary(kLibA, {kGreen, kRough});
  const std::string path = doc.folder + "/later.dlb";
  ASSERT_TRUE(oldcourse::RegisterOldLibrary(kOldLib, path));
  CCourseConverter& converter = *GetCourseConverter();
  converter.Begin(&doc);
  // The file appears after the first OK; the second texture's file is there at once.
  ScriptMessageBoxAnswers({IDOK});
  SetMessageBoxHandler([&](const MessageBoxRequest&) {
    oldcourse::WriteFile(path, oldcourse::OldLibraryBytes({kGreen}));
    return IDOK;
  });
  EXPECT_TRUE(Mapped(converter, kOldLib, 0) == (ConvertItem{kLibA, 0}));
  SetMessageBoxHandler({});
  ASSERT_EQ(RecordedMessageBoxes().size(), 2u);
  EXPECT_EQ(RecordedMessageBoxes()[0].text, "Please insert the Dravik2000 CD #2.");

  // Cancel: the rotation gives a texture. Without any spare texture, a kind's serves.
  std::remove(path.c_str());
  ScriptMessageBoxAnswers({IDCANCEL});
  const ConvertItem cancelled = Mapped(converter, kOldLib, 1);
  EXPECT_TRUE(cancelled == (ConvertItem{kLibA, 1})) << cancelled.index;  // rough: the first kind
  EXPECT_EQ(PendingScriptedMessageBoxAnswers(), 0u);

  // Offsets that point beyond the file are not followed.
  struct Damage {
    const char* what;
    size_t at;
    DWORD value;
  } damages[] = {
      {"texture count", 80, 0},
      {"table beyond the file", 228, 0x7FFFFFF0},
      {"record beyond the file", 804 + 2, 0xFFFFFFF0},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    oldcourse::Bytes bytes = oldcourse::OldLibraryBytes({kGreen});
    std::memcpy(bytes.data() + d.at, &d.value, 4);
    ASSERT_TRUE(oldcourse::WriteFile(path, bytes));
    DWORD kinds = 0;
    EXPECT_FALSE(CCourseConverter::ReadOldTextureKinds(path.c_str(), 0, &kinds));
  }
  ASSERT_TRUE(oldcourse::WriteFile(path, oldcourse::Bytes(100, 0)));
  DWORD kinds = 0;
  EXPECT_FALSE(CCourseConverter::ReadOldTextureKinds(path.c_str(), 0, &kinds));
}

TEST_F(OldImport, RotationStopsWhenNoLibraryHasASpareTexture) {
  // Every terrain texture is a kind's own, and one library has none at all.
  doc.AddLibrary(kLibA, {kGreen});
  doc.AddLibrary(kLibB, {});
  CCourseConverter& converter = *GetCourseConverter();
  converter.Begin(&doc);
  EXPECT_TRUE(Mapped(converter, kOldUnregistered, 5) == (ConvertItem{kLibA, 0}));
  // Without any library the reference stays.
  ConvertDocument empty;
  converter.Begin(&empty);
  EXPECT_TRUE(Mapped(converter, kOldUnregistered, 5) == (ConvertItem{kOldUnregistered, 5}));
  g_pCourseDocument = &doc;
}

// A course over 0..10000 at height 0 with a raised child over 4000..6000, stored in the
// older layout, its outline texture from the old library.
OldTerrainData TwoLevelCourse(ConvertDocument& doc, CTerrain& built) {
  TerrainVertexList v = {MakeVertex(10, 0, 10), MakeVertex(9990, 0, 10), MakeVertex(9990, 0, 9990),
                         MakeVertex(10, 0, 9990), MakeVertex(2500, 35, 7000)};
  TerrainBreakline b{{0, 1, 2, 3, 0}};
  EXPECT_TRUE(built.CreateFromOutline(kOldLib, 0, v, b, nullptr, nullptr));
  TerrainVertexList ring = Ring(5000, 5000, 900, 12, 60.0f);
  CTerrain* child = built.InsertOutline(kOldLib, 3, ring, FALSE);
  EXPECT_NE(child, nullptr);
  (void)doc;
  return oldcourse::FromTerrain(built);
}

TEST_F(OldImport, OlderTerrainObjectsBecomeTheEditorsFormWithTheirTexturesMapped) {
  doc.AddLibrary(kLibA, {kFairway, kGreen, kTee, kRough});
  ASSERT_TRUE(oldcourse::RegisterOldLibrary(kOldLib, OldLibraryFile({kFairway, 0, 0, kTee})));
  CTerrain built(&doc);
  OldTerrainData old = TwoLevelCourse(doc, built);
  old.record.m_2DObjects.push_back(new C2DObject(100, 0, 100, 80, 0));
  old.children[0].record.m_3DObjects.push_back(new C3DObject);
  const Bytes bytes = oldcourse::OldTerrainBytes(old);

  GetCourseConverter()->Begin(&doc);
  doc.highest = -1e30f;
  doc.lowest = 1e30f;
  CTerrain imported(&doc);
  ReadOld(imported, bytes);
  // The same mesh as the terrain the file was written from, with each texture mapped.
  ASSERT_EQ(imported.GetChildCount(), 1);
  auto expectSameMesh = [](CTerrain& a, CTerrain& b) {
    ASSERT_EQ(a.GetVertexCount(), b.GetVertexCount());
    for (size_t k = 0; k < a.GetVertices().size(); ++k) {
      EXPECT_EQ(a.GetVertices()[k].x, b.GetVertices()[k].x);
      EXPECT_EQ(a.GetVertices()[k].y, b.GetVertices()[k].y);
      EXPECT_EQ(a.GetVertices()[k].z, b.GetVertices()[k].z);
    }
    ASSERT_EQ(a.GetBreaklineCount(), b.GetBreaklineCount());
    for (size_t k = 0; k < a.GetBreaklines().size(); ++k)
      EXPECT_EQ(a.GetBreaklines()[k].indices, b.GetBreaklines()[k].indices);
    ASSERT_EQ(a.GetTriangleCount(), b.GetTriangleCount());
    EXPECT_EQ(0, std::memcmp(a.GetTriangles().data(), b.GetTriangles().data(),
                             a.GetTriangles().size() * sizeof(TerrainTriangle)));
    EXPECT_EQ(a.GetGrid().cells, b.GetGrid().cells);
  };
  expectSameMesh(built, imported);
  expectSameMesh(*built.GetChild(0), *imported.GetChild(0));
  EXPECT_EQ(imported.GetChild(0)->GetParent(), &imported);
  EXPECT_TRUE(IsEqualGUID(imported.GetTextureLibrary(), kLibA));
  EXPECT_EQ(imported.GetTextureIndex(), 0);  // fairway
  EXPECT_TRUE(IsEqualGUID(imported.GetChild(0)->GetTextureLibrary(), kLibA));
  EXPECT_EQ(imported.GetChild(0)->GetTextureIndex(), 2);  // tee
  float highest = -1e30f;
  for (CTerrain* t : {&built, built.GetChild(0)})
    for (const TerrainVertex& v : t->GetVertices()) highest = std::max(highest, v.y);
  EXPECT_EQ(doc.highest, highest);
  EXPECT_EQ(doc.lowest, 0.0f);
  // Heights answer as before, and the course stores as a course of this editor.
  for (float x = 500; x < 9500; x += 811)
    EXPECT_EQ(imported.GetElevation(x, 0, x * 0.9f, TRUE, nullptr), built.GetElevation(x, 0, x * 0.9f, TRUE, nullptr));
  CTerrain again(&doc);
  EXPECT_EQ(Load(again, Store(imported)), 0u);
  expectSameMesh(imported, again);

  // One record per terrain object, in file order, with the objects of each.
  CCourseConverter& converter = *GetCourseConverter();
  ASSERT_EQ(converter.GetRecordCount(), 2);
  EXPECT_EQ(converter.GetRecord(0)->m_dwValue, imported.GetIdentity());
  ASSERT_EQ(converter.GetRecord(0)->m_2DObjects.size(), 1u);
  EXPECT_EQ(converter.GetRecord(0)->m_2DObjects[0]->m_fHeight, 80.0f);
  EXPECT_EQ(converter.GetRecord(1)->m_3DObjects.size(), 1u);
}

TEST_F(OldImport, SpritesBecomeTreesOfTheirHeightClassOrTheNextLowerOne) {
  // Objects of 10, 30, 50 and 100 inches: classes 0, 2, 3 and 4, one each; and a model that
  // is 300 inches (class 6).
  doc.AddLibrary(kLibA, {kFairway}, {100, 50, 30, 10});
  doc.AddLibrary(kLibB, {}, {300, 110});
  CTerrain root(&doc);
  objecttest::MakeFlat(root, 0, 0, 10000, 10000, 0);
  doc.root = &root;
  CCourseConverter& converter = *GetCourseConverter();
  converter.Begin(&doc);

  // Sprite kinds 0..3; kind 4 is named by no sprite, kind 5 is the gallery twin of kind 0.
  OldTerrainData old = oldcourse::FlatSquare(0, 0, 10000, 10000, 0);
  struct Sprite {
    float x, height;
    DWORD kind;
  } sprites[] = {{100, 100, 0}, {200, 95, 0}, {300, 120, 1}, {400, 130, 2},
                 {500, 99, 3},  {600, 20, 3}, {700, 5, 6},   {20000, 100, 1}};
  for (const Sprite& s : sprites) old.record.m_2DObjects.push_back(new C2DObject(s.x, 0, 50, s.height, s.kind));
  old.children.clear();
  g_fCourseFileVersion = 1.11f;
  {
    CTerrain reader(&doc);
    Load(reader, oldcourse::OldTerrainBytes(old));
  }
  g_pCourseDocument = &doc;
  C2DObjectInfoArray table;
  for (DWORD id = 0; id < 6; ++id)
    table.Add(C2DObjectInfo(kOldSprites, id < 5 ? id : 0, 0, 0, 16, 32, 0, 0, 0, 0, id == 5));
  Bytes tableBytes = Store(table);
  CObjectManager* manager = GetObjectManager();
  {
    CMemFile file(tableBytes.data(), static_cast<UINT>(tableBytes.size()));
    CArchive ar(&file, CArchive::load);
    converter.ConvertObjects(ar, manager);
  }
  g_fCourseFileVersion = kCurrentCourseFileVersion;

  // Class 4 holds A's 100-inch and B's 110-inch objects: kind 0 takes the first, kind 1 the
  // second; kind 2 finds class 4 used up and takes class 3 (A's 50); kind 3 finds 3 used up
  // and takes class 2 (A's 30). The sprite of kind 6 lies outside the table, the last one
  // outside every terrain.
  struct Expect {
    float x;
    GUID library;
    int index;
  } expected[] = {{100, kLibA, 0}, {200, kLibA, 0}, {300, kLibB, 1}, {400, kLibA, 1}, {500, kLibA, 2}, {600, kLibA, 2}};
  CObArray& objects = root.GetObjects();
  ASSERT_EQ(objects.GetSize(), 6);
  EXPECT_EQ(converter.GetConvertedCount(), 6);
  for (int k = 0; k < objects.GetSize(); ++k) {
    SCOPED_TRACE(k);
    auto* tree = dynamic_cast<CTree*>(objects.GetAt(k));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->m_x, expected[k].x);
    EXPECT_EQ(tree->m_z, 50.0f);
    EXPECT_EQ(tree->m_fHeight, sprites[k].height);
    const CLibObjectInfo* info = manager->GetInfo(tree->m_nInfoIndex);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(IsEqualGUID(info->m_library, expected[k].library));
    EXPECT_EQ(info->m_nIndex, expected[k].index);
    EXPECT_EQ(info->m_nKind, CLibObjectInfo::kCourseObject);
    EXPECT_NE(info->m_pLibrary, nullptr);
  }
  doc.root = nullptr;
}

// A terrain object of a grid of points from (100, 100), its outer corners the breakline.
OldTerrainData ManyPoints(int columns, int rows, float step = 10.0f) {
  OldTerrainData old;
  constexpr float kOrigin = 100.0f;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) old.vertices.push_back({kOrigin + c * step, 0.0f, kOrigin + r * step});
  // Breakline points come first: the four corners are moved to the front.
  const DWORD corners[4] = {0, DWORD(columns - 1), DWORD(rows * columns - 1), DWORD((rows - 1) * columns)};
  std::vector<DWORD> order(old.vertices.size());
  for (DWORD k = 0; k < order.size(); ++k) order[k] = k;
  for (int k = 0; k < 4; ++k) std::swap(order[size_t(k)], order[corners[k]]);
  std::vector<DWORD> where(order.size());
  std::vector<std::array<float, 3>> moved(order.size());
  for (DWORD k = 0; k < order.size(); ++k) {
    moved[k] = old.vertices[order[k]];
    where[order[k]] = k;
  }
  old.vertices.swap(moved);
  old.breaklines = {{0, 1, 2, 3, 0}};
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < columns; ++c) {
      const DWORD a = where[DWORD(r * columns + c)], b = where[DWORD(r * columns + c + 1)];
      const DWORD d = where[DWORD((r + 1) * columns + c)], e = where[DWORD((r + 1) * columns + c + 1)];
      old.triangles.push_back({a, e, b});
      old.triangles.push_back({a, d, e});
    }
  const float w = kOrigin + (columns - 1) * step, h = kOrigin + (rows - 1) * step;
  old.outline = {MakeVertex(kOrigin, 0, kOrigin), MakeVertex(w, 0, kOrigin), MakeVertex(w, 0, h),
                 MakeVertex(kOrigin, 0, h)};
  return old;
}

TEST_F(OldImport, PointLimitsRefuseOrReduceWithOneQuestionPerCourse) {
  GetCourseConverter()->Begin(&doc);
  // 65534 points are taken as they are; 65535 are refused.
  EXPECT_EQ(ReadError(oldcourse::OldTerrainBytes(ManyPoints(254, 258) /* 65532 */)), "");
  OldTerrainData limit = ManyPoints(254, 258);
  limit.vertices.push_back({5, 0, 5});
  limit.vertices.push_back({6, 0, 5});
  EXPECT_EQ(ReadError(oldcourse::OldTerrainBytes(limit)), "");  // 65534
  limit.vertices.push_back({7, 0, 5});
  EXPECT_NE(ReadError(oldcourse::OldTerrainBytes(limit)).find("unable to reduce enough detail"), std::string::npos);
  EXPECT_TRUE(RecordedMessageBoxes().empty());

  // A breakline of 65535 points is refused whatever the vertex count.
  OldTerrainData small = oldcourse::FlatSquare(0, 0, 100, 100, 0);
  small.breaklines[0].assign(65535, 0);
  EXPECT_NE(ReadError(oldcourse::OldTerrainBytes(small)).find("more breakline points than QL06"), std::string::npos);

  // Over the limit: one question; No refuses.
  const Bytes big = oldcourse::OldTerrainBytes(ManyPoints(257, 256));  // 65792
  ScriptMessageBoxAnswers({IDNO});
  EXPECT_NE(ReadError(big).find("Open this course in Dravik2000"), std::string::npos);
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_NE(RecordedMessageBoxes()[0].text.find("too many points"), std::string::npos);

  // Yes reduces it, and a second object of the same course is reduced without asking.
  ClearRecordedMessageBoxes();
  ScriptMessageBoxAnswers({IDYES});
  doc.modified = FALSE;
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    CTerrain reduced(&doc);
    ReadOld(reduced, big);
    EXPECT_LT(reduced.GetVertices().size(), 65535u);
    EXPECT_GT(reduced.GetTriangleCount(), 0u);
    EXPECT_EQ(reduced.GetBreaklines().size(), 1u);
    EXPECT_EQ(reduced.GetBreaklines()[0].indices, (std::vector<WORD>{0, 1, 2, 3, 0}));
    EXPECT_NE(reduced.FindTriangle(1200, 1300), CTerrainSurface::kNoTriangle);
  }
  EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_TRUE(doc.modified);
  // A new import asks again.
  GetCourseConverter()->Begin(&doc);
  ScriptMessageBoxAnswers({IDNO});
  EXPECT_NE(ReadError(big), "");
  EXPECT_EQ(RecordedMessageBoxes().size(), 2u);
}

TEST_F(OldImport, DamagedTerrainObjectsFailWithAClearErrorAndNeverReadBeyondTheData) {
  GetCourseConverter()->Begin(&doc);
  OldTerrainData two = oldcourse::FlatSquare(0, 0, 1000, 1000, 0);
  two.record.m_2DObjects.push_back(new C2DObject(10, 0, 10, 40, 0));
  const Bytes good = oldcourse::OldTerrainBytes(two);
  ASSERT_EQ(ReadError(good), "");
  // Cut anywhere: the end of the data.
  for (size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_NE(ReadError(Bytes(good.begin(), good.begin() + long(n))), "");
  }

  CPoly emptyOutline;
  CAreaShape emptyLand;
  CPathShape emptyPath;
  const size_t vertexCountAt = Store(emptyOutline).size();  // an empty outline has no points
  OldTerrainData shape = two;
  shape.outline.clear();
  shape.outlineBytes.clear();
  const Bytes base = oldcourse::OldTerrainBytes(shape);
  const size_t counts = vertexCountAt + 2 + 16;     // the vertex count
  const size_t breaklines = counts + 4 + 4 * 12;     // the breakline count
  const size_t firstIndex = breaklines + 2 + 4;       // breakline 0's first index
  const size_t triangles = firstIndex + 5 * 4;        // the triangle count
  const size_t corner = triangles + 4;                // triangle 0's first corner
  const size_t grid = corner + 2 * 12;                // columns, rows, cell size
  const size_t cell = grid + 10;                      // the first cell's count
  struct Patch {
    const char* what;
    size_t at;
    DWORD value;
    int bytes;
  } patches[] = {
      {"negative vertex count", counts, 0xFFFFFFFF, 4},
      {"vertex count beyond the data", counts, 0x10000000, 4},
      {"breakline count beyond the data", breaklines, 0xFFFF, 2},
      {"breakline index beyond the vertices", firstIndex, 4, 4},
      {"breakline point count beyond the data", breaklines + 2, 60000, 4},
      {"negative triangle count", triangles, 0x80000000, 4},
      {"triangle count beyond the data", triangles, 0x00FFFFFF, 4},
      {"triangle corner beyond the vertices", corner, 4, 4},
      {"grid of too many cells", grid, 0x10000, 4},
      {"cell count beyond the data", cell, 0x7FFE, 2},
      {"cell naming a triangle that is not there", cell + 2, 2, 4},
  };
  for (const Patch& p : patches) {
    SCOPED_TRACE(p.what);
    ASSERT_LE(p.at + p.bytes, base.size());
    Bytes bad = base;
    std::memcpy(&bad[p.at], &p.value, size_t(p.bytes));
    EXPECT_NE(ReadError(bad), "");
  }

  // Records whose objects are null, of another class, or one object twice. The record of a
  // terrain object without children comes just before its two shapes.
  OldTerrainData empty = shape;
  empty.record = CConvertRecord();
  const Bytes noObjects = oldcourse::OldTerrainBytes(empty);
  const size_t recordAt = noObjects.size() - Store(emptyLand).size() - Store(emptyPath).size() - 8;
  auto withRecord = [&](const Bytes& record) {
    Bytes bytes(noObjects.begin(), noObjects.begin() + long(recordAt));
    bytes.insert(bytes.end(), record.begin(), record.end());
    bytes.insert(bytes.end(), noObjects.begin() + long(recordAt + 8), noObjects.end());
    return bytes;
  };
  archivetest::Writer object2D;
  object2D.tag("C2DObject").f32(1).f32(2).f32(3).f32(4).u32(0).u32(0);
  struct Record {
    const char* what;
    Bytes bytes;
  } records[] = {
      {"null object", archivetest::Writer().u32(0).u16(1).u16(0).u16(0).b},
      {"object of another class", archivetest::Writer().u32(0).u16(1).tag("C3DObject").raw(Bytes(52, 0)).u16(0).b},
      {"one object twice", archivetest::Writer().u32(0).u16(2).raw(object2D.b).u16(0x0002).u16(0).b},
      {"unknown class", archivetest::Writer().u32(0).u16(1).tag("CNothing").u16(0).b},
      {"more sprites than the data holds", archivetest::Writer().u32(0).u16(0xFFFF).u32(0x00FFFFFF).b},
  };
  ASSERT_EQ(ReadError(withRecord(archivetest::Writer().u32(0).u16(0).u16(0).b)), "");
  ASSERT_EQ(ReadError(withRecord(archivetest::Writer().u32(0).u16(1).raw(object2D.b).u16(0).b)), "");
  for (const Record& r : records) {
    SCOPED_TRACE(r.what);
    EXPECT_NE(ReadError(withRecord(r.bytes)), "");
  }
  // The outline's children: fewer than its breaklines promise.
  OldTerrainData parent = TwoLevelCourse(doc, *std::make_unique<CTerrain>(&doc));
  parent.children.clear();
  EXPECT_NE(ReadError(oldcourse::OldTerrainBytes(parent)), "");
}

}  // namespace
