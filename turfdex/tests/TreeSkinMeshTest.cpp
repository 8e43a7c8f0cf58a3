// Skinned tree meshes of a course: the manager loads every animated tree with its levels and
// motion, the meshes' lighting comes from the course's defaults file, their bump and shadow
// maps are shared through the maps of effect textures, and the bark shaders are chosen by
// the maps present.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "base/utils/ProfileC.h"
#include "platform/dx/vidshim/Shaders.h"
#include "turfdex/writer/BlockFiles.h"
#include "turfdex/course/TurfdexManager.h"
#include "turfdex/testsupport/TurfdexTestSupport.h"
#include "turfdex/trees/CTreeSkinMesh.h"
#include "turfdex/writer/TreeWriter.h"

namespace {

const GUID kCourseGuid = {0x7EEC0, 0x28, 0x1, {4, 4, 4, 4, 4, 4, 4, 4}};
const GUID kTreesGuid = {0x7EE51, 0x28, 0x2, {5, 5, 5, 5, 5, 5, 5, 5}};
const GUID kOldGuid = {0x7EE52, 0x28, 0x3, {6, 6, 6, 6, 6, 6, 6, 6}};

// Textures of the tree library, and the maps its effect textures give them.
enum { kBark, kLeaves, kTwigs, kPlain, kUnlisted };

D3DXMATRIX Identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

// One joint that sways, and a mesh with one triangle per material on it.
TreeMeshData MeshWithMaterials(const std::vector<int>& textures, float scale) {
  TreeMeshData tree;
  tree.scale = scale;
  vidshim::SkinnedMeshData& m = tree.mesh;
  m.boneNames = {"trunk"};
  m.boneOffsets = {Identity()};
  for (size_t i = 0; i < textures.size(); ++i) {
    const DWORD first = DWORD(m.points.size());
    for (int k = 0; k < 3; ++k) {
      vidshim::SkinVertex p;
      p.position = D3DXVECTOR3(float(k), float(i), 0);
      p.normal = D3DXVECTOR3(0, 0, -1);
      m.points.push_back(p);
      m.indices.push_back(WORD(first + DWORD(k)));
    }
    m.ranges.push_back({textures[i], DWORD(i), 1, first, 3});
  }
  return tree;
}

Bytes AnimatedTree(const std::vector<int>& textures) {
  AnimatedTreeData t;
  t.motion.joints = {{"trunk", -1, Identity()}};
  MotionTrackData sway;
  sway.rotationKeys = {{0, D3DXQUATERNION(0, 0, 0, 1)}, {100, D3DXQUATERNION(0, 0, 0.0998f, 0.995f)}};
  t.motion.tracks = {sway};
  t.mesh = MeshWithMaterials(textures, 1.0f);
  return SerializeAnimatedTree(t);
}

Bytes Image(BYTE shade) {
  return MakeDdsArgb(4, 4, [shade](int, int) { return Rgba{shade, shade, shade, 255}; });
}

TextureItem Texture(const std::string& name) {
  TextureItem t;
  t.name = name;
  t.image = Image(0x80);
  return t;
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class TreeSkinMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CTreeSkinMesh::DeleteShaders();
    LibraryWriter trees;
    trees.SetName("Trees");
    trees.SetGuid(kTreesGuid);
    trees.SetVersion(5);
    for (const char* name : {"bark.dds", "leaves.dds", "twigs.dds", "plain.dds", "unlisted.dds"}) {
      trees.AddTexture(Texture(name));
    }
    // Bark has both maps, leaves a shadow map, twigs a bump map; plain's bump map is damaged.
    trees.AddEffectTexture(SerializeEffectMap(EffectMapKind::Bump, kBark, Image(1)));
    trees.AddEffectTexture(SerializeEffectMap(EffectMapKind::Shadow, kBark, Image(2)));
    trees.AddEffectTexture(SerializeEffectMap(EffectMapKind::Shadow, kLeaves, Image(3)));
    trees.AddEffectTexture(SerializeEffectMap(EffectMapKind::Bump, kTwigs, Image(4)));
    Bytes damaged = SerializeEffectMap(EffectMapKind::Bump, kPlain, Image(5));
    damaged[sizeof(tagEffectMapHead) + 12] = 0xFF;  // the image's height
    trees.AddEffectTexture(damaged);
    // Tree 0 has a material of every kind; tree 1 shares the bark; tree 2 is damaged.
    ObjectItem full;
    full.animTree = AnimatedTree({kBark, kLeaves, kTwigs, kPlain, kUnlisted});
    full.medTreeMesh = SerializeTreeMesh(MeshWithMaterials({kBark, kLeaves}, 2.0f));
    full.minorTreeMesh = SerializeTreeMesh(MeshWithMaterials({kBark}, 3.0f));
    full.minorTreeMesh.resize(std::max(full.minorTreeMesh.size(), full.medTreeMesh.size()), 0);
    trees.AddObject(full);
    ObjectItem bark;
    bark.animTree = AnimatedTree({kBark});
    trees.AddObject(bark);
    ObjectItem broken;
    broken.animTree = Bytes(64, 0x5A);
    trees.AddObject(broken);
    RegisterContainer(registry, trees, "trees.qcl", kLibrariesKeyPath);

    // An old-style library: version 4, so its trees draw through the wrapper's plain mesh.
    LibraryWriter old;
    old.SetName("Old");
    old.SetGuid(kOldGuid);
    old.SetVersion(4);
    old.AddTexture(Texture("old.dds"));
    ObjectItem oldTree;
    oldTree.animTree = AnimatedTree({0});
    old.AddObject(oldTree);
    RegisterContainer(registry, old, "old.qcl", kLibrariesKeyPath);

    // The course lists the tree textures but one, and five objects: the three trees, one
    // without an animated tree, and the old-style tree.
    LibraryWriter course;
    course.SetName("Swaying Pines");
    course.SetGuid(kCourseGuid);
    course.SetVersion(6);
    course.AddLibraryReference(kTreesGuid, "Trees");
    course.AddLibraryReference(kOldGuid, "Old");
    for (DWORD t : {DWORD(kTwigs), DWORD(kBark), DWORD(kLeaves), DWORD(kPlain)}) {
      TextureItem item;
      item.ref = LibraryRef{0, t};
      course.AddTexture(item);
    }
    const LibraryRef refs[] = {{0, 0}, {0, 1}, {0, 2}, {-1, 0}, {1, 0}};
    for (const LibraryRef& r : refs) {
      ObjectItem o;
      o.treeRef = r;
      o.largeRef = r;
      course.AddObject(o);
    }
    course.AddHole(1, 1);
    const std::string path = RegisterContainer(registry, course, "pines.qcr", kCoursesKeyPath);
    WriteText(registry.Folder().File("pines.ini"),
              "[Tree Lighting]\nambient=0.7\ndiffuse=0\nShadowRadiusPerInch=5\n");
    ASSERT_TRUE(info.Init(kCourseGuid));
  }
  void TearDown() override { CTreeSkinMesh::DeleteShaders(); }

  static CTreeSkinMesh* Skin(TurfdexManager& manager, int type, int level) {
    TreeSkinnedMeshC* tree = manager.GetTreeMesh(type, level);
    return tree != nullptr ? dynamic_cast<CTreeSkinMesh*>(tree->GetSkinMesh()) : nullptr;
  }

  ScratchRegistry registry;
  CourseInfoC info;
};

}  // namespace

TEST_F(TreeSkinMeshTest, TheManagerLoadsEveryAnimatedTreeWithItsLevelsAndMotion) {
  TurfdexManager manager;
  ASSERT_TRUE(manager.Init(info, true)) << manager.LastError();
  EXPECT_FALSE(manager.LoadAllTrees());  // tree 2 is damaged
  EXPECT_NE(manager.LastError().find("tree 2"), std::string::npos) << manager.LastError();

  // Tree 0: all three levels, each bound to the one motion of its type.
  MotionC* motion = manager.GetAnimatedTreeMotion(0);
  ASSERT_NE(motion, nullptr);
  for (int level = 0; level < 3; ++level) {
    TreeSkinnedMeshC* tree = manager.GetTreeMesh(0, level);
    ASSERT_NE(tree, nullptr) << level;
    EXPECT_EQ(tree->GetBoundMotion(), motion);
    EXPECT_TRUE(tree->IsNewStyleTree());
    EXPECT_EQ(tree->GetManager(), &manager);
    EXPECT_FLOAT_EQ(manager.GetTreeScale(0, level), float(level + 1));
  }
  EXPECT_EQ(manager.GetTreeMesh(0, 3), manager.GetTreeMesh(0, 2));
  EXPECT_EQ(manager.GetTreeMesh(0, 1)->GetSkinMesh()->GetNumMaterials(), 2);

  // The library's texture numbers became the course's: twigs 0, bark 1, leaves 2, plain 3;
  // the texture the course does not list, none.
  vidshim::CSkinMesh* skin = manager.GetTreeMesh(0, 0)->GetSkinMesh();
  EXPECT_EQ(skin->GetMaterialTexture(0), 1);
  EXPECT_EQ(skin->GetMaterialTexture(1), 2);
  EXPECT_EQ(skin->GetMaterialTexture(2), 0);
  EXPECT_EQ(skin->GetMaterialTexture(3), 3);
  EXPECT_EQ(skin->GetMaterialTexture(4), -1);

  // Tree 1 has only its animated tree; tree 2 nothing; object 3 is no animated tree.
  EXPECT_NE(manager.GetTreeMesh(1, 0), nullptr);
  EXPECT_EQ(manager.GetTreeMesh(1, 1), manager.GetTreeMesh(1, 0));
  EXPECT_EQ(manager.GetTreeMesh(2, 0), nullptr);
  EXPECT_EQ(manager.GetAnimatedTreeMotion(2), nullptr);
  EXPECT_EQ(manager.GetTreeMesh(3, 0), nullptr);
  EXPECT_EQ(manager.GetAnimatedTreeMotion(-1), nullptr);
  EXPECT_EQ(manager.GetAnimatedTreeMotion(9), nullptr);

  // The old-style tree draws through the wrapper's plain mesh.
  TreeSkinnedMeshC* old = manager.GetTreeMesh(4, 0);
  ASSERT_NE(old, nullptr);
  EXPECT_FALSE(old->IsNewStyleTree());
  EXPECT_EQ(dynamic_cast<CTreeSkinMesh*>(old->GetSkinMesh()), nullptr);
  EXPECT_NE(Skin(manager, 0, 0), nullptr);

  // The lighting came from the course's defaults file.
  EXPECT_FLOAT_EQ(Skin(manager, 0, 0)->GetAmbient(), 0.7f);
  EXPECT_FLOAT_EQ(Skin(manager, 0, 0)->GetDiffuse(), 0.35f);
  EXPECT_FLOAT_EQ(Skin(manager, 0, 0)->GetShadowRadius(), 0.01f);
}

TEST_F(TreeSkinMeshTest, MapsAreMadeOncePerEffectTextureAndGoWithTheCourse) {
  {
    TurfdexManager manager;
    ASSERT_TRUE(manager.Init(info, true));
    manager.LoadAllTrees();
    CTreeSkinMesh* full = Skin(manager, 0, 0);
    CTreeSkinMesh* bark = Skin(manager, 1, 0);
    ASSERT_TRUE(full != nullptr && bark != nullptr);
    // Bark, leaves, twigs, plain, unlisted: bump maps for bark and twigs, shadow maps for
    // bark and leaves; plain's damaged map is not kept.
    EXPECT_NE(full->GetBumpMap(0), nullptr);
    EXPECT_EQ(full->GetBumpMap(1), nullptr);
    EXPECT_NE(full->GetBumpMap(2), nullptr);
    EXPECT_EQ(full->GetBumpMap(3), nullptr);
    EXPECT_EQ(full->GetBumpMap(4), nullptr);
    EXPECT_NE(full->GetShadowMap(0), nullptr);
    EXPECT_NE(full->GetShadowMap(1), nullptr);
    EXPECT_EQ(full->GetShadowMap(2), nullptr);
    EXPECT_EQ(full->GetBumpMap(-1), nullptr);
    EXPECT_EQ(full->GetShadowMap(5), nullptr);
    EXPECT_EQ(full->GetBumpMap(0)->GetWidth(), 4u);
    // Both trees' bark shares one texture of each kind.
    EXPECT_EQ(bark->GetBumpMap(0), full->GetBumpMap(0));
    EXPECT_EQ(bark->GetShadowMap(0), full->GetShadowMap(0));
    EXPECT_EQ(CTreeSkinMesh::m_sBumpTextures.size(), 2u);
    EXPECT_EQ(CTreeSkinMesh::m_sShadowTextures.size(), 2u);
    EXPECT_TRUE(bark->LoadBumpMaps());
    EXPECT_EQ(CTreeSkinMesh::m_sBumpTextures.size(), 2u);

    // Loading again makes new meshes over the same maps.
    vidshim::CachableTextureC* shared = full->GetBumpMap(0);
    EXPECT_FALSE(manager.LoadAllTrees());
    EXPECT_EQ(Skin(manager, 0, 0)->GetBumpMap(0), shared);
    EXPECT_EQ(CTreeSkinMesh::m_sBumpTextures.size(), 2u);
  }
  // The course's blocks are gone, and with them the maps made from them: another file could
  // later be mapped where they were.
  EXPECT_TRUE(CTreeSkinMesh::m_sBumpTextures.empty());
  EXPECT_TRUE(CTreeSkinMesh::m_sShadowTextures.empty());

  // Without a manager there are no maps to be had.
  CTreeSkinMesh loose(nullptr);
  EXPECT_FALSE(loose.LoadBumpMaps());
  EXPECT_EQ(loose.GetBumpMap(0), nullptr);
}

TEST_F(TreeSkinMeshTest, LightingFromTheProfile) {
  struct Case {
    const char* text;
    float ambient, diffuse;
  };
  const Case cases[] = {
      {"", 0.5f, 0.35f},
      {"[Tree Lighting]\nambient=0\ndiffuse=0\n", 0.5f, 0.35f},
      {"[Tree Lighting]\nambient=0.25\ndiffuse=0.8\nShadowRadiusPerInch=3\n", 0.25f, 0.8f},
      {"[Tree Lighting]\nambient=-1\n", -1.0f, 0.35f},
      {"[Tree Lighting 3]\nambient=0.9\n", 0.5f, 0.35f},  // the section never carries a number
      {"[tree lighting]\nAMBIENT=0.4\nDiffuse=1.5\n", 0.4f, 1.5f},
  };
  for (const Case& c : cases) {
    const std::string path = registry.Folder().File("lighting.ini");
    WriteText(path, c.text);
    ProfileC ini(path.c_str());
    CTreeSkinMesh mesh(nullptr);
    mesh.SetShadowRadius(7);
    mesh.UpdateFromIni(&ini, 3);
    EXPECT_FLOAT_EQ(mesh.GetAmbient(), c.ambient) << c.text;
    EXPECT_FLOAT_EQ(mesh.GetDiffuse(), c.diffuse) << c.text;
    EXPECT_FLOAT_EQ(mesh.GetShadowRadius(), 0.01f) << c.text;
  }
  CTreeSkinMesh fresh(nullptr);
  EXPECT_FLOAT_EQ(fresh.GetAmbient(), 0.5f);
  EXPECT_FLOAT_EQ(fresh.GetDiffuse(), 1.0f);
  EXPECT_FLOAT_EQ(fresh.GetShadowRadius(), 0.01f);
  fresh.UpdateFromIni(nullptr, 0);
  EXPECT_FLOAT_EQ(fresh.GetDiffuse(), 1.0f);
}

TEST_F(TreeSkinMeshTest, ShaderChoiceByTheMapsPresent) {
  TurfdexManager manager;
  ASSERT_TRUE(manager.Init(info, true));
  manager.LoadAllTrees();
  CTreeSkinMesh* mesh = Skin(manager, 0, 0);
  ASSERT_NE(mesh, nullptr);
  const DWORD own = vidshim::kDrawFVF;
  struct Row {
    int material;  // 0 both maps, 1 shadow map, 2 bump map, 3 a damaged bump map, 4 no texture
    bool bump, shadow;
    int level;
    const char* vertexShader;  // with the bark shaders; empty: the mesh's own
    const char* pixelShader;   // empty: none
  };
  const Row rows[] = {
      {0, false, false, -1, "", ""},
      {0, true, false, 0, "bark.bump.vs", "bark.bump.ps"},
      {0, false, true, 1, "bark.shadow.vs", "bark.shadow.ps"},
      {0, true, true, 2, "bark.bump-shadow.vs", "bark.bump-shadow.ps"},
      {1, false, false, -1, "", ""},
      {1, true, false, -1, "", ""},
      {1, false, true, 1, "bark.shadow.vs", "bark.shadow.ps"},
      {1, true, true, 1, "bark.shadow.vs", "bark.shadow.ps"},
      {2, false, false, -1, "", ""},
      {2, true, false, 0, "bark.bump.vs", "bark.bump.ps"},
      {2, false, true, -1, "", ""},
      {2, true, true, 0, "bark.bump.vs", "bark.bump.ps"},
      {3, true, true, -1, "", ""},
      {4, true, true, -1, "", ""},
      {-1, true, true, -1, "", ""},
      {5, true, true, -1, "", ""},  // the material count
  };
  // Before the bark shaders exist, every material draws with the mesh's own.
  EXPECT_FALSE(mesh->IsShading());
  for (const Row& r : rows) {
    EXPECT_EQ(mesh->CalculateLOD(r.material, r.bump, r.shadow), r.level) << r.material << r.bump << r.shadow;
    EXPECT_EQ(mesh->GetVertexShader(r.material, r.bump, r.shadow), own);
    EXPECT_EQ(mesh->GetPixelShader(r.material, r.bump, r.shadow), 0u);
  }
  ASSERT_TRUE(CTreeSkinMesh::CreateShaders());
  EXPECT_TRUE(mesh->IsShading());
  for (const Row& r : rows) {
    const DWORD vs = mesh->GetVertexShader(r.material, r.bump, r.shadow);
    if (*r.vertexShader == 0) {
      EXPECT_EQ(vs, own) << r.material << r.bump << r.shadow;
    } else {
      EXPECT_EQ(vidshim::ShaderName(vs), r.vertexShader) << r.material << r.bump << r.shadow;
    }
    EXPECT_EQ(vidshim::ShaderName(mesh->GetPixelShader(r.material, r.bump, r.shadow)), r.pixelShader);
    if (r.level >= 0) {
      EXPECT_EQ(mesh->GetLastShader(), r.level);
    }
  }
  CTreeSkinMesh::DeleteShaders();
  EXPECT_FALSE(mesh->IsShading());
  EXPECT_EQ(mesh->GetPixelShader(0, true, true), 0u);
}

// Normals and lighting values come from files: an infinite normal or an undefined ambient
// level shades to a defined colour.
TEST(TreeSkinMeshShading, NormalsAndLightingOutOfRangeShadeToDefinedColours) {
  struct Row {
    D3DXVECTOR3 normal;
    float ambient;
    DWORD shaded;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Row rows[] = {
      {{0, inf, 0}, 0.5f, 0xFF00FFFFu},   // a dark channel stays dark, the others saturate
      {{0, nan, 0}, 0.5f, 0xFF002040u},   // no light from the normal: the ambient half
      {{0, 1, 0}, nan, 0xFF000000u},      // no defined light at all
      {{0, -inf, 0}, 0.5f, 0xFF002040u},  // facing away
  };
  for (const Row& r : rows) {
    vidshim::SkinnedMeshData data;
    vidshim::SkinVertex p;
    p.normal = r.normal;
    p.diffuse = 0xFF004080u;
    data.points = {p, p, p};
    data.indices = {0, 1, 2};
    data.ranges = {{0, 0, 1, 0, 3}};
    CTreeSkinMesh mesh(nullptr);
    mesh.SetAmbient(r.ambient);
    ASSERT_TRUE(mesh.Create(data, nullptr));
    EXPECT_EQ(mesh.GetVertices()[0].diffuse, r.shaded) << r.normal.y << " " << r.ambient;
  }
}
