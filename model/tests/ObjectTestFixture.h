// A course for the placed-object tests: a document with an undo stack that keeps every step,
// small libraries whose models have the boxes a test chooses, and a flat root terrain with a
// raised child terrain.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/objects/CObjectManager.h"
#include "model/tests/TerrainTestUtil.h"
#include "render/testsupport/RendererFixture.h"
#include "model/terrain/CTerrainCollector.h"
#include "model/undo/CUndoStack.h"
#include "turfdex/library/LibraryC.h"
#include "turfdex/writer/LibraryWriter.h"

namespace objecttest {

// A model's bounding box: x, z from min to max, y from bottom to top.
struct Box {
  float minX, bottom, minZ, maxX, top, maxZ;
};

inline Bytes BoxModel(const Box& b) {
  tagPolyObject* o = CreateEmptyPolyObject(1);
  o->SetName("box");
  o->CreateGroup(0, 2, 4, 0, nullptr, 2);
  FileVertex* p = o->GetPoints(0);
  for (int k = 0; k < 4; ++k) {
    p[k] = FileVertex{(k & 1) ? b.maxX : b.minX, (k & 2) ? b.top : b.bottom, (k >> 1) ? b.maxZ : b.minZ, 0xFF808080u,
                      0, 0, 0, 0};
  }
  const WORD tri[6] = {0, 1, 2, 1, 3, 2};
  std::memcpy(o->GetPolys(0), tri, sizeof(tri));
  o->SetExtents(b.minX, b.bottom, b.minZ);
  o->UpdateExtents(b.maxX, b.top, b.maxZ);
  Bytes out = SerializePolyObject(*o);
  DestroyPolyObject(o);
  return out;
}

// A DDS image of one colour (0xAARRGGBB), as a library's texture item takes it.
inline Bytes SolidDds(int width, int height, DWORD argb) {
  const DWORD w = DWORD(width), h = DWORD(height);
  const Bytes stored = rendertest::LibraryTexture(0, w, h, rendertest::SolidArgb(w, h, argb));
  return Bytes(stored.begin() + 4, stored.end());  // without the size word the library puts in front
}

struct GuidLess {
  bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

// Lets a test hang hand-made terrains under one another.
class TreeTerrain : public CTerrain {
 public:
  explicit TreeTerrain(CCourseDocumentServices* pDocument = nullptr) : CTerrain() {
    if (pDocument != nullptr) g_pCourseDocument = pDocument;
  }
  void Adopt(CTerrain* pChild) {
    if (m_pChildren == nullptr) m_pChildren = new CTerrainCollector(this);
    m_pChildren->Append(pChild);
    pChild->SetParent(this);
  }
};

// A flat square of two triangles at height y.
inline void MakeFlat(CTerrain& t, float x0, float z0, float x1, float z1, float y) {
  const std::vector<TerrainVertex> v = {MakeVertex(x0, y, z0), MakeVertex(x1, y, z0), MakeVertex(x1, y, z1),
                                        MakeVertex(x0, y, z1)};
  SetMesh(t, v, {{{0, 2, 1}}, {{0, 3, 2}}}, v);
}

class ObjectDocument : public FakeCourseDocument {
 public:
  ObjectDocument() : FakeCourseDocument(20000, 20000) {
    std::string pattern = (std::filesystem::temp_directory_path() / "placed-objects-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    m_folder = made != nullptr ? made : "";
    undo.SetLimit(1 << 20);
  }
  ~ObjectDocument() override {
    undo.Clear();
    m_libraries.clear();
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }

  // Writes and opens a library with one object per box (its small, medium and large models
  // are that box) and one structure per structure box.
  // The texture is not an image unless one is given.
  LibraryC* AddLibrary(const GUID& guid, const std::vector<Box>& objects, const std::vector<Box>& structures = {},
                       const Bytes& texture = Bytes(64, 0x33)) {
    LibraryWriter w;
    w.SetName("Object test");
    w.SetGuid(guid);
    TextureItem t;
    t.name = "bark.dds";
    t.image = texture;
    w.AddTexture(t);
    for (const Box& b : objects) {
      ObjectItem o;
      o.small = o.medium = o.large = o.minor = BoxModel(b);
      w.AddObject(o);
    }
    for (const Box& b : structures) {
      BlockItem s;
      s.data = BoxModel(b);
      w.AddStructure(s);
    }
    const std::string path = m_folder + "/lib" + std::to_string(m_libraries.size()) + ".qcl";
    std::string error;
    EXPECT_TRUE(w.Write(path, &error)) << error;
    auto library = std::make_unique<LibraryC>();
    EXPECT_TRUE(library->Init(path.c_str(), nullptr));
    LibraryC* raw = library.get();
    m_libraries[guid] = std::move(library);
    return raw;
  }

  LibraryC* FindLibrary(const GUID& guid, BOOL) override {
    auto it = m_libraries.find(guid);
    return it != m_libraries.end() ? it->second.get() : nullptr;
  }
  CTerrain* GetRootTerrain() override { return root; }
  void PushUndo(CUndoAction* pAction) override { undo.Push(pAction); }
  void RedrawCameras(const CRect*, UINT, bool) override { ++redraws; }
  void SetBusy(BOOL b) override { busy = b; }
  void SetToolFlag(BOOL b) override { toolFlag = b; }

  CUndoStack undo;
  CTerrain* root = nullptr;
  int redraws = 0;
  BOOL busy = FALSE;
  BOOL toolFlag = FALSE;

 private:
  std::string m_folder;
  std::map<GUID, std::unique_ptr<LibraryC>, GuidLess> m_libraries;
};

inline const GUID kPlainLibrary{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
// One of the libraries whose models are scaled by 27.
inline const GUID kLargeScaleLibrary{0x09CEC75C, 0x0EC4, 0x49EF, {0x90, 0xBC, 0x7A, 0xF3, 0x07, 0x37, 0x0A, 0x50}};

// A course of 0..10000 x 0..10000 at height 0 with a child over 4000..6000 at height 100,
// and a library whose object 0 is a 20 x 40 x 10 box, object 1 a flat one, object 2 a
// 2-inch one, and structure 0 a 100 x 50 x 60 box.
class ObjectCourse : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteObjectManager();
    library_ = doc_.AddLibrary(kPlainLibrary,
                               {{-10, 0, -5, 10, 40, 5}, {-10, 3, -10, 10, 3, 10}, {-1, 0, -1, 1, 2, 1}},
                               {{-50, 0, -30, 50, 50, 30}});
    root_ = new TreeTerrain(&doc_);
    MakeFlat(*root_, 0, 0, 10000, 10000, 0);
    child_ = new TreeTerrain;
    MakeFlat(*child_, 4000, 4000, 6000, 6000, 100);
    root_->Adopt(child_);
    owner_.reset(root_);
    doc_.root = root_;
    g_pCourseDocument = &doc_;
  }
  void TearDown() override {
    doc_.undo.Clear();
    doc_.root = nullptr;
    owner_.reset();
    DeleteObjectManager();
  }

  CTree* Tree(float x, float z, float height = 80.0f, int item = 0) {
    D3DVECTOR at(x, 0, z);
    auto* t = new CTree(kPlainLibrary, item, library_, &at);
    t->m_fHeight = height;
    return t;
  }

  ObjectDocument doc_;
  LibraryC* library_ = nullptr;
  TreeTerrain* root_ = nullptr;
  TreeTerrain* child_ = nullptr;
  std::unique_ptr<CTerrain> owner_;
};

}  // namespace objecttest
