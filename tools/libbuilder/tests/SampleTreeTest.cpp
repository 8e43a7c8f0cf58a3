// The library builder's sample oak, read from the built library, skinned at two times of
// its sway and drawn through the software Direct3D 7 device: the crown moves, the trunk's
// base does not.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dx/D3D7.h"
#include "platform/dx/vidshim/Shaders.h"
#include "tools/libbuilder/Content.h"
#include "turfdex/library/LibraryC.h"
#include "turfdex/testsupport/TurfdexTestSupport.h"
#include "turfdex/trees/CTreeSkinMesh.h"
#include "turfdex/trees/TreeBlocks.h"
#include "turfdex/trees/TreeSkinnedMeshC.h"

namespace {

constexpr DWORD kWidth = 96;
constexpr DWORD kHeight = 128;
constexpr DWORD kSky = 0x00203040;

DDSURFACEDESC2 SurfaceDesc(DWORD caps, DWORD flags, DWORD bits, DWORD r, DWORD g, DWORD b) {
  DDSURFACEDESC2 d;
  std::memset(&d, 0, sizeof(d));
  d.dwSize = sizeof(d);
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.ddsCaps.dwCaps = caps;
  d.dwWidth = kWidth;
  d.dwHeight = kHeight;
  d.ddpfPixelFormat.dwSize = sizeof(d.ddpfPixelFormat);
  d.ddpfPixelFormat.dwFlags = flags;
  d.ddpfPixelFormat.dwRGBBitCount = bits;  // also the depth's bits
  d.ddpfPixelFormat.dwRBitMask = r;        // also the depth's mask
  d.ddpfPixelFormat.dwGBitMask = g;
  d.ddpfPixelFormat.dwBBitMask = b;
  return d;
}

// A 32-bit render target with a 16-bit z-buffer and the software device on it, looking at
// the tree from the side.
class SoftwareDevice {
 public:
  SoftwareDevice() {
    void* p = nullptr;
    if (DirectDrawCreateEx(nullptr, &p, IID_IDirectDraw7, nullptr) != DD_OK) return;
    dd_ = static_cast<IDirectDraw7*>(p);
    dd_->SetCooperativeLevel(nullptr, DDSCL_NORMAL | DDSCL_FPUPRESERVE);
    if (dd_->QueryInterface(IID_IDirect3D7, &p) != DD_OK) return;
    d3d_ = static_cast<IDirect3D7*>(p);
    DDSURFACEDESC2 target = SurfaceDesc(DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN, DDPF_RGB, 32,
                                        0xFF0000, 0xFF00, 0xFF);
    DDSURFACEDESC2 depth = SurfaceDesc(DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY, DDPF_ZBUFFER, 16, 0xFFFF, 0, 0);
    if (dd_->CreateSurface(&target, &target_, nullptr) != DD_OK ||
        dd_->CreateSurface(&depth, &zbuffer_, nullptr) != DD_OK || target_->AddAttachedSurface(zbuffer_) != DD_OK ||
        d3d_->CreateDevice(IID_IDirect3DRGBDevice, target_, &device_) != D3D_OK) {
      return;
    }
    D3DXMatrixIdentity(&world_);
    const D3DXVECTOR3 eye(0, 280, -1000), at(0, 280, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view_, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection_, D3DX_PI / 3, float(kWidth) / float(kHeight), 100, 5000);
    device_->SetTransform(D3DTRANSFORMSTATE_WORLD, &world_);
    device_->SetTransform(D3DTRANSFORMSTATE_VIEW, &view_);
    device_->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection_);
    device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  }
  ~SoftwareDevice() {
    if (device_) device_->Release();
    if (zbuffer_) zbuffer_->Release();
    if (target_) target_->Release();
    if (d3d_) d3d_->Release();
    if (dd_) dd_->Release();
  }
  bool IsReady() const { return device_ != nullptr; }

  // The picture of one frame, 0x00RRGGBB per pixel, rows from the top.
  std::vector<DWORD> Draw(vidshim::CSkinMesh& mesh, bool bump, bool shadow) {
    std::vector<DWORD> picture;
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSky, 1.0f, 0);
    device_->BeginScene();
    EXPECT_EQ(mesh.Draw(device_, bump, shadow), S_OK);
    device_->EndScene();
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (target_->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return picture;
    for (DWORD y = 0; y < kHeight; ++y) {
      const BYTE* row = static_cast<const BYTE*>(desc.lpSurface) + size_t(y) * size_t(desc.lPitch);
      for (DWORD x = 0; x < kWidth; ++x) {
        DWORD c;
        std::memcpy(&c, row + x * 4, 4);
        picture.push_back(c & 0xFFFFFF);
      }
    }
    target_->Unlock(nullptr);
    return picture;
  }

  // The picture row a point of the tree falls on.
  int RowOf(float height) const {
    const D3DXMATRIX m = view_ * projection_;
    const D3DXVECTOR3 point(0, height, 0);
    D3DXVECTOR3 projected;
    D3DXVec3TransformCoord(&projected, &point, &m);
    return int((1 - projected.y) * 0.5f * float(kHeight));
  }

 private:
  IDirectDraw7* dd_ = nullptr;
  IDirect3D7* d3d_ = nullptr;
  IDirectDrawSurface7* target_ = nullptr;
  IDirectDrawSurface7* zbuffer_ = nullptr;
  IDirect3DDevice7* device_ = nullptr;
  D3DXMATRIX world_, view_, projection_;
};

}  // namespace

TEST(SampleTreeRenderTest, TheSwayingOakMovesItsCrownAndKeepsItsBase) {
  LibraryWriter writer;
  BuildDefaultLibrary(writer);
  ScratchFolder folder;
  const std::string path = folder.File("Default.qcl");
  std::string error;
  ASSERT_TRUE(writer.Write(path, &error)) << error;
  LibraryC library;
  ASSERT_TRUE(library.Init(path.c_str(), "")) << library.LastError();

  long size = 0;
  const BYTE* block = library.GetAnimTree(0, &size);
  ASSERT_NE(block, nullptr);
  AnimatedTreeData oak;
  ASSERT_TRUE(ReadAnimatedTree(block, size_t(size), &oak, &error)) << error;
  std::unique_ptr<MotionC> motion = BuildMotion(oak.motion, &error);
  ASSERT_NE(motion, nullptr) << error;
  TreeSkinnedMeshC tree(nullptr, library.GetVersion() >= 5);
  ASSERT_TRUE(tree.Load(oak.mesh, &error)) << error;
  tree.BindMotion(motion.get());
  EXPECT_TRUE(tree.GetUnboundBones().empty());
  auto* skin = dynamic_cast<CTreeSkinMesh*>(tree.GetSkinMesh());
  ASSERT_NE(skin, nullptr);
  ASSERT_EQ(skin->GetNumMaterials(), 2);
  EXPECT_NE(skin->GetQuadInfo(2), nullptr);
  EXPECT_EQ(skin->GetQuadInfo(3), nullptr);

  // Both other levels read too, and bind to the same motion.
  for (auto level : {&LibraryC::GetMedTreeMesh, &LibraryC::GetMinorTreeMesh}) {
    const BYTE* mesh = (library.*level)(0, &size);
    ASSERT_NE(mesh, nullptr);
    TreeMeshData data;
    ASSERT_TRUE(ReadTreeMesh(mesh, size_t(size), &data, &error)) << error;
    TreeSkinnedMeshC other(nullptr, true);
    ASSERT_TRUE(other.Load(data, &error)) << error;
    other.BindMotion(motion.get());
    EXPECT_TRUE(other.GetUnboundBones().empty());
  }

  SoftwareDevice device;
  ASSERT_TRUE(device.IsReady());
  ASSERT_TRUE(CTreeSkinMesh::CreateShaders());
  motion->Animate(0);
  tree.Update(motion.get());
  const std::vector<DWORD> still = device.Draw(*skin, true, true);
  // The bark shaders are chosen by the maps present (none without a course) and recorded.
  ASSERT_EQ(skin->GetDrawRecords().size(), 2u);
  EXPECT_EQ(skin->GetDrawRecords()[0].vertexShader, vidshim::kDrawFVF);
  EXPECT_EQ(skin->GetDrawRecords()[1].pixelShader, 0u);
  CTreeSkinMesh::DeleteShaders();

  // A quarter of the way through its sway the stem leans and the boughs nod.
  motion->Animate(500);
  tree.Update(motion.get());
  const std::vector<DWORD> swayed = device.Draw(*skin, false, false);
  ASSERT_EQ(still.size(), size_t(kWidth * kHeight));
  ASSERT_EQ(swayed.size(), still.size());

  auto differing = [&](int top, int bottom) {
    int n = 0;
    for (int y = std::max(top, 0); y <= std::min(bottom, int(kHeight) - 1); ++y) {
      for (DWORD x = 0; x < kWidth; ++x) {
        n += still[size_t(y) * kWidth + x] != swayed[size_t(y) * kWidth + x];
      }
    }
    return n;
  };
  auto drawn = [&](const std::vector<DWORD>& picture, int top, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
      for (DWORD x = 0; x < kWidth; ++x) {
        n += picture[size_t(y) * kWidth + x] != kSky;
      }
    }
    return n;
  };
  // The crown (from 30 % of the oak's 540 inches up) moves where the boughs move.
  const int crownTop = device.RowOf(540), crownBottom = device.RowOf(162);
  EXPECT_GT(drawn(still, crownTop, crownBottom), 500);
  EXPECT_GT(differing(crownTop - 2, crownBottom), 100);
  // The trunk's base, in the bottom 40 inches, is drawn and stays put.
  const int baseTop = device.RowOf(40), baseBottom = device.RowOf(0);
  EXPECT_GT(drawn(still, baseTop, baseBottom), 20);
  EXPECT_EQ(differing(baseTop, baseBottom + 1), 0);
}
