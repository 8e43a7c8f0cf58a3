// The Direct3D 7 interfaces over DirectDraw surfaces: creation, enumeration, state
// read-back, and frames drawn into a render target whose z-buffer is read back by Lock.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/tests/D3D7TestImages.h"
#include "platform/tests/DDrawTestSupport.h"
#include "platform/dx/D3D7.h"
#include "platform/dx/D3D7Raster.h"
#include "platform/dx/D3D7Stats.h"
#include "platform/dx/D3DXMath.h"
#include "platform/dx/DDrawSurfaceImpl.h"

namespace {

using ddtest::Desc;
using ddtest::RgbFormat;
using ddtest::Z16;

// Drives IDirect3D7 and IDirect3DDevice7 through their COM interfaces and checks return codes,
// read-back states, reference counts, pixels and depths. The fixture makes DirectDraw, then
// Direct3D; a test that draws first calls MakeDevice, which builds a render target, attaches a
// 16-bit z-buffer and only then creates the device. Tests then set states, bind textures made by
// Make, and draw vertices from system memory. Results come back by locking surfaces: TargetImage
// turns the target into 8-bit RGB and ZAt fetches one raw depth. Surfaces a test makes for itself
// are released by that test, while TearDown releases what the fixture members hold.
constexpr DWORD kRenderTargetCaps = DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN;
constexpr DWORD kZBufferCaps = DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY;
constexpr DWORD kTextureCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;

// Holds the objects a test shares with its helpers. The members start null and are filled in order
// of dependence, so a setup that stops halfway, or a test that never calls MakeDevice, leaves
// nulls that TearDown skips.
class D3D7DeviceTest : public ::testing::Test {
 protected:
  // One void pointer serves both creations because DirectDrawCreateEx and QueryInterface hand back
  // untyped results; each is cast and stored before the pointer is reused. A failed ASSERT ends
  // SetUp, gtest then skips the test body but still runs TearDown.
  void SetUp() override {
    void* p = nullptr;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, &p, IID_IDirectDraw7, nullptr), DD_OK);
    dd_ = static_cast<IDirectDraw7*>(p);
    ASSERT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_NORMAL | DDSCL_FPUPRESERVE), DD_OK);
    ASSERT_EQ(dd_->QueryInterface(IID_IDirect3D7, &p), DD_OK);
    d3d_ = static_cast<IDirect3D7*>(p);
  }
  // Releases in the reverse order of creation: the device goes before the surfaces it draws into,
  // and these before the Direct3D and DirectDraw objects they came from.
  void TearDown() override {
    if (device_) device_->Release();
    if (zbuffer_) zbuffer_->Release();
    if (target_) target_->Release();
    if (d3d_) d3d_->Release();
    if (dd_) dd_->Release();
  }

  // Takes the descriptor by value so that its address can go to CreateSurface, which wants a
  // non-const pointer. It uses EXPECT because ASSERT cannot be used in a function that returns a
  // value; a failure therefore yields whatever is in s, null at the start, and callers check for
  // it. The caller owns the returned reference.
  IDirectDrawSurface7* Make(DDSURFACEDESC2 desc) {
    IDirectDrawSurface7* s = nullptr;
    EXPECT_EQ(dd_->CreateSurface(&desc, &s, nullptr), DD_OK);
    return s;
  }

  // A render target with an attached 16-bit z-buffer and a device on it.
  void MakeDevice(DWORD width, DWORD height, const DDPIXELFORMAT& format) {
    target_ = Make(Desc(kRenderTargetCaps, width, height, format));
    ASSERT_NE(target_, nullptr);
    zbuffer_ = Make(Desc(kZBufferCaps, width, height, Z16()));
    ASSERT_NE(zbuffer_, nullptr);
    // The z-buffer has to be attached before CreateDevice: the device looks at the target's
    // attachments when it picks the initial D3DRENDERSTATE_ZENABLE, which reads TRUE after this
    // helper and FALSE for a bare target.
    ASSERT_EQ(target_->AddAttachedSurface(zbuffer_), DD_OK);
    ASSERT_EQ(d3d_->CreateDevice(IID_IDirect3DRGBDevice, target_, &device_), D3D_OK);
  }

  // Locks the whole z-buffer for a single value, so it is slow but needs no state between calls.
  // There is no bounds check: x and y must lie inside the surface made by MakeDevice.
  uint16_t ZAt(int x, int y) {
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    EXPECT_EQ(zbuffer_->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    uint16_t v;
    // Rows are lPitch bytes apart, which may be more than width * 2, so y is scaled by the pitch
    // and only x by the two bytes of a depth value. With a pitch of 128, (10, 2) is at byte 276.
    std::memcpy(&v, static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 2, 2);
    zbuffer_->Unlock(nullptr);
    return v;
  }

  // Copies the locked target into a tightly packed image, top row first, three bytes to a pixel in
  // the order red, green, blue. The result stays valid after Unlock because nothing in it points
  // into the surface.
  d3d7test::RgbImage TargetImage() {
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    d3d7test::RgbImage img;
    EXPECT_EQ(target_->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    img.width = static_cast<int>(desc.dwWidth);
    img.height = static_cast<int>(desc.dwHeight);
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch;
        uint32_t c;
        // A 16-bit target is taken to be 565, and anything else to hold 32 bits per pixel with red
        // in bits 16 to 23. A test that adds a target of another layout must extend this branch
        // first.
        if (desc.ddpfPixelFormat.dwRGBBitCount == 16) {
          uint16_t v;
          std::memcpy(&v, p + x * 2, 2);
          c = d3d7raster::UnpackColor(d3d7raster::ColorFormat::Rgb565, v);
        } else {
          std::memcpy(&c, p + x * 4, 4);
        }
        // The casts keep only the low byte, so the top byte of a 32-bit pixel is dropped:
        // 0xFF204060 becomes 0x20, 0x40, 0x60. Expected colours can thus be written without alpha.
        img.rgb.push_back(static_cast<uint8_t>(c >> 16));
        img.rgb.push_back(static_cast<uint8_t>(c >> 8));
        img.rgb.push_back(static_cast<uint8_t>(c));
      }
    }
    target_->Unlock(nullptr);
    return img;
  }

  // Each non-null member here stands for one reference that TearDown gives back. A test that
  // borrows target_ or device_ must not release it as well.
  IDirectDraw7* dd_ = nullptr;
  IDirect3D7* d3d_ = nullptr;
  IDirectDrawSurface7* target_ = nullptr;
  IDirectDrawSurface7* zbuffer_ = nullptr;
  IDirect3DDevice7* device_ = nullptr;
};

// The context is the caller's vector, and each format is copied into it, so the entries can be
// inspected after the enumeration ends. Returning D3DENUMRET_OK asks for the next entry;
// D3DENUMRET_CANCEL would stop the list short.
HRESULT CALLBACK CollectFormat(LPDDPIXELFORMAT format, LPVOID context) {
  static_cast<std::vector<DDPIXELFORMAT>*>(context)->push_back(*format);
  return D3DENUMRET_OK;
}

// Collects the GUIDs rather than a number; the caller reads the count from the vector's size and
// can also check which device was reported. The two name strings are ignored.
HRESULT CALLBACK CountDevice(LPSTR, LPSTR, LPD3DDEVICEDESC7 desc, LPVOID context) {
  auto* found = static_cast<std::vector<GUID>*>(context);
  found->push_back(desc->deviceGUID);
  return D3DENUMRET_OK;
}

}  // namespace

TEST_F(D3D7DeviceTest, OneRgbDeviceWithASixteenBitZFormatAndTheDocumentedTextureFormats) {
  std::vector<GUID> devices;
  ASSERT_EQ(d3d_->EnumDevices(&CountDevice, &devices), D3D_OK);
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0], IID_IDirect3DRGBDevice);

  std::vector<DDPIXELFORMAT> z;
  ASSERT_EQ(d3d_->EnumZBufferFormats(IID_IDirect3DRGBDevice, &CollectFormat, &z), D3D_OK);
  // ASSERT rather than EXPECT, since z[0] below would be read from an empty vector.
  ASSERT_FALSE(z.empty());
  EXPECT_EQ(z[0].dwFlags & DDPF_ZBUFFER, DDPF_ZBUFFER);
  EXPECT_EQ(z[0].dwZBufferBitDepth, 16u);

  MakeDevice(16, 16, RgbFormat(16, 0xF800, 0x07E0, 0x001F));
  std::vector<DDPIXELFORMAT> formats;
  ASSERT_EQ(device_->EnumTextureFormats(&CollectFormat, &formats), D3D_OK);
  struct Expected {
    DWORD fourCC, bits, r, g, b, a;
  };
  // Rows are compared by position, so the order of enumeration is checked along with the content.
  // A non-zero fourCC selects the compressed check and leaves the other columns unused; an alpha
  // mask of 0 means that DDPF_ALPHAPIXELS must be absent.
  const Expected expected[] = {
      {0, 16, 0xF800, 0x07E0, 0x001F, 0},
      {0, 16, 0x7C00, 0x03E0, 0x001F, 0},
      {0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
      {0, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
      {0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
      {0, 32, 0xFF0000, 0xFF00, 0xFF, 0},
      {MAKEFOURCC('D', 'X', 'T', '1'), 0, 0, 0, 0, 0},
      {MAKEFOURCC('D', 'X', 'T', '2'), 0, 0, 0, 0, 0},
      {MAKEFOURCC('D', 'X', 'T', '3'), 0, 0, 0, 0, 0},
      {MAKEFOURCC('D', 'X', 'T', '4'), 0, 0, 0, 0, 0},
      {MAKEFOURCC('D', 'X', 'T', '5'), 0, 0, 0, 0, 0},
  };
  // Must stop the test on a mismatch, because the loop runs to formats.size() and uses the same
  // index into expected.
  ASSERT_EQ(formats.size(), std::size(expected));
  for (size_t i = 0; i < formats.size(); ++i) {
    const DDPIXELFORMAT& f = formats[i];
    EXPECT_EQ(f.dwSize, 32u);
    if (expected[i].fourCC) {
      EXPECT_EQ(f.dwFlags, DDPF_FOURCC) << i;
      EXPECT_EQ(f.dwFourCC, expected[i].fourCC) << i;
    } else {
      // Other flags are masked away so that RGB formats with and without alpha pass the same test;
      // the alpha flag is compared with the mask separately at the end of this branch.
      EXPECT_EQ(f.dwFlags & (DDPF_RGB | DDPF_FOURCC), DDPF_RGB) << i;
      EXPECT_EQ(f.dwRGBBitCount, expected[i].bits) << i;
      EXPECT_EQ(f.dwRBitMask, expected[i].r) << i;
      EXPECT_EQ(f.dwGBitMask, expected[i].g) << i;
      EXPECT_EQ(f.dwBBitMask, expected[i].b) << i;
      EXPECT_EQ(f.dwRGBAlphaBitMask, expected[i].a) << i;
      EXPECT_EQ((f.dwFlags & DDPF_ALPHAPIXELS) != 0, expected[i].a != 0) << i;
    }
  }

  D3DDEVICEDESC7 caps;
  ASSERT_EQ(device_->GetCaps(&caps), D3D_OK);
  EXPECT_EQ(caps.dwDevCaps & D3DDEVCAPS_TEXTUREVIDEOMEMORY, 0u);
  EXPECT_NE(caps.dpcTriCaps.dwTextureFilterCaps & D3DPTFILTERCAPS_MIPNEAREST, 0u);
  EXPECT_EQ(caps.dpcTriCaps.dwSize, sizeof(D3DPRIMCAPS));
  EXPECT_EQ(caps.dwMaxTextureWidth, 2048u);
  EXPECT_EQ(caps.deviceGUID, IID_IDirect3DRGBDevice);
}

TEST_F(D3D7DeviceTest, CreationChecksTheKindAndTheTarget) {
  IDirectDrawSurface7* plain = Make(Desc(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, 8, 8,
                                         RgbFormat(16, 0xF800, 0x07E0, 0x001F)));
  IDirectDrawSurface7* target = Make(Desc(kRenderTargetCaps, 8, 8, RgbFormat(16, 0xF800, 0x07E0, 0x001F)));
  // Starts as a non-null dummy so that the null check after the refused HAL device proves
  // CreateDevice cleared the output itself. The value is never dereferenced.
  IDirect3DDevice7* device = reinterpret_cast<IDirect3DDevice7*>(1);
  EXPECT_NE(d3d_->CreateDevice(IID_IDirect3DHALDevice, target, &device), D3D_OK);
  EXPECT_EQ(device, nullptr);
  // This surface differs from the accepted target only in lacking DDSCAPS_3DDEVICE, so the refusal
  // comes down to that one capability bit.
  EXPECT_NE(d3d_->CreateDevice(IID_IDirect3DRGBDevice, plain, &device), D3D_OK);
  EXPECT_NE(d3d_->CreateDevice(IID_IDirect3DRGBDevice, nullptr, &device), D3D_OK);
  ASSERT_EQ(d3d_->CreateDevice(IID_IDirect3DRGBDevice, target, &device), D3D_OK);

  // The device hands back its target, its Direct3D, and through that the DirectDraw object.
  IDirectDrawSurface7* back = nullptr;
  ASSERT_EQ(device->GetRenderTarget(&back), D3D_OK);
  EXPECT_EQ(back, target);
  // GetRenderTarget adds a reference for its caller, as COM getters do. The same holds for
  // GetDirect3D and QueryInterface below, hence a Release for each.
  back->Release();
  IDirect3D7* d3d = nullptr;
  ASSERT_EQ(device->GetDirect3D(&d3d), D3D_OK);
  void* dd = nullptr;
  ASSERT_EQ(d3d->QueryInterface(IID_IDirectDraw7, &dd), DD_OK);
  EXPECT_EQ(dd, dd_);
  static_cast<IDirectDraw7*>(dd)->Release();
  d3d->Release();
  // Without a z-buffer at creation depth testing starts off.
  DWORD zenable = 7;
  // The variable begins at 7, which is no D3DZB value, so the comparison with D3DZB_FALSE can only
  // pass if the call wrote it.
  ASSERT_EQ(device->GetRenderState(D3DRENDERSTATE_ZENABLE, &zenable), D3D_OK);
  EXPECT_EQ(zenable, static_cast<DWORD>(D3DZB_FALSE));
  // These are locals, not the fixture's members, so TearDown will not release them. The device
  // goes first, while its target is still held here.
  device->Release();
  target->Release();
  plain->Release();
}

TEST_F(D3D7DeviceTest, StatesReadBackAsSetAndOutOfRangeStatesAreRefused) {
  MakeDevice(8, 8, RgbFormat(32, 0xFF0000, 0xFF00, 0xFF));
  DWORD v = 0;
  // Read before anything is set, so this and the cull mode are the device's own defaults. Depth
  // testing is on because MakeDevice attached a z-buffer.
  ASSERT_EQ(device_->GetRenderState(D3DRENDERSTATE_ZENABLE, &v), D3D_OK);
  EXPECT_EQ(v, static_cast<DWORD>(D3DZB_TRUE));
  ASSERT_EQ(device_->GetRenderState(D3DRENDERSTATE_CULLMODE, &v), D3D_OK);
  EXPECT_EQ(v, static_cast<DWORD>(D3DCULL_CCW));
  ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_AMBIENT, 0xFFFFFF06u), D3D_OK);
  ASSERT_EQ(device_->GetRenderState(D3DRENDERSTATE_AMBIENT, &v), D3D_OK);
  EXPECT_EQ(v, 0xFFFFFF06u);
  // Both calls use the first value past the end: the state count itself, and stage 8 where the
  // stages run from 0 to 7.
  EXPECT_EQ(device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(kD3DRenderStateCount), 1), DDERR_INVALIDPARAMS);
  EXPECT_EQ(device_->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_MODULATE), DDERR_INVALIDPARAMS);
  // D3DTSS_ADDRESS is a shorthand that sets the U and V modes together, so the value is read back
  // through ADDRESSV to show that it was spread.
  ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP), D3D_OK);
  ASSERT_EQ(device_->GetTextureStageState(0, D3DTSS_ADDRESSV, &v), D3D_OK);
  EXPECT_EQ(v, static_cast<DWORD>(D3DTADDRESS_CLAMP));

  // The constructor takes the rows in order, and with row vectors the fourth row (1, 2, 3) is the
  // translation.
  D3DMATRIX m(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1), back;
  ASSERT_EQ(device_->SetTransform(D3DTRANSFORMSTATE_VIEW, &m), D3D_OK);
  ASSERT_EQ(device_->GetTransform(D3DTRANSFORMSTATE_VIEW, &back), D3D_OK);
  EXPECT_EQ(std::memcmp(&m, &back, sizeof m), 0);
  // Multiplying puts the given matrix first: a scale by 3 then the view above.
  D3DMATRIX scale(3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1);
  ASSERT_EQ(device_->MultiplyTransform(D3DTRANSFORMSTATE_VIEW, &scale), D3D_OK);
  ASSERT_EQ(device_->GetTransform(D3DTRANSFORMSTATE_VIEW, &back), D3D_OK);
  // _11 is 3 * 2 = 6 in either order, so _41 is what tells the orders apart: scale times view
  // keeps the translation at 1, while view times scale would make it 3.
  EXPECT_EQ(back._11, 6.0f);
  EXPECT_EQ(back._41, 1.0f);

  // Fits the 8 by 8 target, as 2 + 4 = 6. The next one has a permitted size but starts at 4, so it
  // would end at 12 and is refused. The read-back then shows that the refused viewport did not
  // replace the accepted one.
  D3DVIEWPORT7 vp{2, 2, 4, 4, 0.0f, 1.0f};
  EXPECT_EQ(device_->SetViewport(&vp), D3D_OK);
  D3DVIEWPORT7 tooBig{4, 4, 8, 8, 0.0f, 1.0f};
  EXPECT_EQ(device_->SetViewport(&tooBig), DDERR_INVALIDPARAMS);
  D3DVIEWPORT7 got{};
  ASSERT_EQ(device_->GetViewport(&got), D3D_OK);
  EXPECT_EQ(got.dwX, 2u);

  // Scenes do not nest; a scene that is never ended does not stop drawing.
  EXPECT_EQ(device_->BeginScene(), D3D_OK);
  EXPECT_EQ(device_->BeginScene(), D3DERR_SCENE_IN_SCENE);
  EXPECT_EQ(device_->EndScene(), D3D_OK);
  EXPECT_EQ(device_->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);

  D3DLIGHT7 light{};
  light.dltType = D3DLIGHT_DIRECTIONAL;
  light.dcvDiffuse = {1, 1, 1, 1};
  EXPECT_EQ(device_->SetLight(0, &light), D3D_OK);
  EXPECT_EQ(device_->LightEnable(0, TRUE), D3D_OK);
  BOOL on = FALSE;
  EXPECT_EQ(device_->GetLightEnable(0, &on), D3D_OK);
  EXPECT_TRUE(on);
  // Two separate refusals: first a valid light at an enormous index, then a small index with a
  // type outside the D3DLIGHTTYPE values.
  EXPECT_EQ(device_->SetLight(1u << 30, &light), DDERR_INVALIDPARAMS);
  light.dltType = static_cast<D3DLIGHTTYPE>(9);
  EXPECT_EQ(device_->SetLight(1, &light), DDERR_INVALIDPARAMS);
}

TEST_F(D3D7DeviceTest, FrameLeavesAReadableZBufferInZOverWScale) {
  // A perspective scene of the renderer's kind: a ground quad and a wall, drawn into a
  // 565 target with the terrain's vertex layout; the z-buffer is then read by Lock.
  MakeDevice(64, 48, RgbFormat(16, 0xF800, 0x07E0, 0x001F));
  D3DXMATRIX proj;
  const float zn = 1.0f, zf = 200.0f;
  // A vertical field of 90 degrees makes the visible half-height equal to the depth. At depth 20
  // that is 20 up and, times 4/3, about 26.7 sideways, so a wall reaching 50 each way leaves no
  // background in the corners. No view or world matrix is set.
  D3DXMatrixPerspectiveFovLH(&proj, 3.14159265f / 2, 64.0f / 48.0f, zn, zf);
  ASSERT_EQ(device_->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &proj), D3D_OK);
  ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE), D3D_OK);
  ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204060u, 1.0f, 0), D3D_OK);
  struct TerrainVertex {
    float x, y, z;
    D3DCOLOR diffuse;
    float u0, v0, u1, v1;
  };
  const float wall = 20.0f;
  std::vector<TerrainVertex> v{{-50, -50, wall, 0xFFC0C0C0u, 0, 0, 0, 0},
                               {50, -50, wall, 0xFFC0C0C0u, 0, 0, 0, 0},
                               {-50, 50, wall, 0xFFC0C0C0u, 0, 0, 0, 0},
                               {50, 50, wall, 0xFFC0C0C0u, 0, 0, 0, 0}};
  std::vector<WORD> indices{0, 1, 2, 2, 1, 3};
  // The vertex format must describe TerrainVertex exactly, because the stride follows from it: 12
  // bytes of position, 4 of colour and two pairs of texture coordinates at 8 each, 32 in all.
  ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2, v.data(),
                                          static_cast<DWORD>(v.size()), indices.data(),
                                          static_cast<DWORD>(indices.size()), D3DDP_WAIT),
            D3D_OK);
  // The wall fills the screen at depth 20: z/w = zf / (zf - zn) * (1 - zn / 20).
  double expected = zf / (zf - zn) * (1.0 - zn / wall) * 65535.0;
  // The wall is parallel to the screen, so two opposite corners and the centre must agree. The
  // margin of 2 allows for rounding in the interpolation.
  for (auto [x, y] : {std::pair{0, 0}, {32, 24}, {63, 47}}) EXPECT_NEAR(ZAt(x, y), expected, 2.0) << x << "," << y;
  d3d7test::RgbImage img = TargetImage();
  // Five bits turn 0xC0 into 24, which widens to 24 * 8 + 6 = 0xC6; six bits turn it into 48,
  // which widens to 48 * 4 + 3 = 0xC3.
  EXPECT_EQ(img.At(10, 10), 0xC6C3C6u);  // 0xC0C0C0 through 565 and back

  // An index past the vertices is refused and draws nothing.
  std::vector<WORD> bad{0, 1, 9};
  // There are four vertices, so 3 is the highest usable index and 9 must be caught before any
  // vertex is fetched.
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2, v.data(),
                                          static_cast<DWORD>(v.size()), bad.data(), 3, 0),
            DDERR_INVALIDPARAMS);
  // Already transformed vertices cannot carry a normal for lighting, so this combination is
  // refused by its format, with an error code of its own.
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZRHW | D3DFVF_NORMAL, v.data(), 3, 0),
            D3DERR_INVALIDVERTEXTYPE);
}

TEST_F(D3D7DeviceTest, TexturesComeFromSurfacesWithTheirColourKeyAndFollowLaterWrites) {
  MakeDevice(32, 32, RgbFormat(32, 0xFF0000, 0xFF00, 0xFF));
  IDirectDrawSurface7* texture = Make(Desc(kTextureCaps, 2, 2, RgbFormat(16, 0xF800, 0x07E0, 0x001F)));
  ASSERT_NE(texture, nullptr);
  // Writes the 2 by 2 texture row by row, since the surface's pitch may exceed the 4 bytes of a
  // row. Locking for each call is what tells the surface's users that its content may have
  // changed.
  auto fill = [&](const uint16_t texels[4]) {
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    ASSERT_EQ(texture->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    for (int y = 0; y < 2; ++y) std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch, texels + 2 * y, 4);
    texture->Unlock(nullptr);
  };
  // Red, key (magenta), green, blue.
  const uint16_t first[4] = {0xF800, 0xF81F, 0x07E0, 0x001F};
  fill(first);
  // Low and high ends are equal, so the range holds exactly one 565 value, compared as stored in
  // the surface.
  DDCOLORKEY key{0xF81F, 0xF81F};
  ASSERT_EQ(texture->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);

  ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
  ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, TRUE), D3D_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0), D3D_OK);
  // D3DFVF_TLVERTEX positions are already in pixels and bypass the transforms. The quad spreads
  // two texels over 32 pixels, so each texel covers a 16 by 16 square and the sample points below
  // sit in the middle of one each.
  std::vector<D3DTLVERTEX> quad{{0, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0},
                                {32, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 0},
                                {0, 32, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 1},
                                {32, 32, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 1}};
  ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad.data(), 4, 0), D3D_OK);
  d3d7test::RgbImage img = TargetImage();
  EXPECT_EQ(img.At(8, 8), 0xFF0000u);
  EXPECT_EQ(img.At(24, 8), 0x000000u);  // keyed: the clear colour shows
  EXPECT_EQ(img.At(8, 24), 0x00FF00u);
  EXPECT_EQ(img.At(24, 24), 0x0000FFu);
  // A keyed texel must skip the depth write as well as the colour, so the cleared 1.0 remains as
  // 65535. The drawn pixel holds 0.5 * 65535 = 32767.5, rounded up to 32768.
  EXPECT_EQ(ZAt(24, 8), 65535);
  EXPECT_EQ(ZAt(8, 8), 32768);

  // Writing the surface again is seen at the next draw.
  const uint16_t second[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  // The texture is not bound again after this write, so the device has to notice the change at the
  // draw itself instead of reusing its earlier decoded texels.
  fill(second);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad.data(), 4, 0), D3D_OK);
  EXPECT_EQ(TargetImage().At(8, 8), 0xFFFFFFu);

  IDirectDrawSurface7* bound = nullptr;
  ASSERT_EQ(device_->GetTexture(0, &bound), D3D_OK);
  EXPECT_EQ(bound, texture);
  bound->Release();
  // Unbinds before the test drops its own reference, leaving the device with no bound texture when
  // TearDown runs.
  ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
  texture->Release();
}

TEST_F(D3D7DeviceTest, SmallDrawsAreInTheirTargetWheneverItIsReadOrDrawnFrom) {
  // Small draws may wait to be drawn with others; a blit, a lock, or sampling the target
  // as a texture must still find them there, mid-scene, each over the one before.
  MakeDevice(32, 32, RgbFormat(32, 0xFF0000, 0xFF00, 0xFF));
  const DDPIXELFORMAT xrgb = RgbFormat(32, 0xFF0000, 0xFF00, 0xFF);
  IDirectDrawSurface7* canvas = Make(Desc(kRenderTargetCaps | DDSCAPS_TEXTURE, 8, 8, xrgb));
  IDirectDrawSurface7* copy = Make(Desc(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, 32, 32, xrgb));
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(copy, nullptr);
  // Corners come in strip order: top left, top right, bottom left, bottom right. Texture
  // coordinates run over the full texture whatever the size of the rectangle, which lets the
  // canvas be stretched over the target.
  auto quad = [](float x0, float y0, float x1, float y1, D3DCOLOR c) {
    return std::vector<D3DTLVERTEX>{{x0, y0, 0.5f, 1, c, 0, 0, 0},
                                    {x1, y0, 0.5f, 1, c, 0, 1, 0},
                                    {x0, y1, 0.5f, 1, c, 0, 0, 1},
                                    {x1, y1, 0.5f, 1, c, 0, 1, 1}};
  };
  auto draw = [&](const std::vector<D3DTLVERTEX>& v) {
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, const_cast<D3DTLVERTEX*>(v.data()), 4, 0),
              D3D_OK);
  };
  // Every quad lies at depth 0.5; with depth testing off, the order of drawing alone decides what
  // ends up on top.
  ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_FALSE), D3D_OK);
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  // The canvas: green, its top left quarter red over it.
  ASSERT_EQ(device_->SetRenderTarget(canvas, 0), D3D_OK);
  draw(quad(0, 0, 8, 8, 0xFF00FF00u));
  draw(quad(0, 0, 4, 4, 0xFFFF0000u));
  // Back on the target, the canvas stretched over it, then a blue square in a corner.
  ASSERT_EQ(device_->SetRenderTarget(target_, 0), D3D_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
  // The two canvas quads may still be waiting when the canvas becomes a texture. They must be
  // drawn before it is sampled, and in their order, or the red quarter would be missing or covered
  // by green.
  ASSERT_EQ(device_->SetTexture(0, canvas), D3D_OK);
  draw(quad(0, 0, 32, 32, 0xFFFFFFFFu));
  ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
  draw(quad(24, 24, 32, 32, 0xFF0000FFu));
  // A fill blitted over a draw covers it.
  draw(quad(16, 0, 24, 8, 0xFFFFFFFFu));
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof fx);
  fx.dwSize = sizeof fx;
  fx.dwFillColor = 0xFFFF00u;
  RECT band{16, 0, 24, 8};
  // The fill covers the same rectangle as the white quad drawn just before it. If that draw were
  // carried out late, after the blit, (20, 4) would read white instead of yellow.
  ASSERT_EQ(target_->Blt(&band, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  ASSERT_EQ(copy->Blt(nullptr, target_, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  // Looks at the copy and not the target, so that what is tested is the blit's view of pending
  // draws; locking the target would be a different path, which is left for the end of the test.
  ASSERT_EQ(copy->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  auto at = [&](int x, int y) {
    uint32_t c;
    std::memcpy(&c, static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 4, 4);
    return c & 0xFFFFFFu;
  };
  // The canvas is enlarged four times, so (4, 4) comes from its pixel (1, 1) in the red quarter
  // and (20, 12) from (5, 3) in the green.
  EXPECT_EQ(at(4, 4), 0xFF0000u);
  EXPECT_EQ(at(20, 12), 0x00FF00u);
  EXPECT_EQ(at(28, 28), 0x0000FFu);
  EXPECT_EQ(at(20, 4), 0xFFFF00u);
  copy->Unlock(nullptr);
  // The target itself, still mid-scene: a last draw over the blue square.
  draw(quad(24, 24, 32, 32, 0xFFFFFFFFu));
  EXPECT_EQ(TargetImage().At(28, 28), 0xFFFFFFu);
  ASSERT_EQ(device_->EndScene(), D3D_OK);
  copy->Release();
  canvas->Release();
}

TEST_F(D3D7DeviceTest, BlockCompressedTexturesAreDecodedForDrawing) {
  MakeDevice(16, 16, RgbFormat(32, 0xFF0000, 0xFF00, 0xFF));
  DDPIXELFORMAT dxt1{};
  dxt1.dwSize = sizeof dxt1;
  dxt1.dwFlags = DDPF_FOURCC;
  dxt1.dwFourCC = MAKEFOURCC('D', 'X', 'T', '1');
  IDirectDrawSurface7* texture = Make(Desc(kTextureCaps, 4, 4, dxt1));
  ASSERT_NE(texture, nullptr);
  // One block: red and blue end points; the first row runs through indices 0, 1, 2, 3
  // (red, blue, two thirds red, one third red), every other texel is index 1.
  const uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x55, 0x55, 0x55};
  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  ASSERT_EQ(texture->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  // A 4 by 4 DXT1 texture is a single 8-byte block, so one copy fills it and no pitch is involved.
  std::memcpy(desc.lpSurface, block, sizeof block);
  texture->Unlock(nullptr);
  ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0), D3D_OK);
  std::vector<D3DTLVERTEX> quad{{0, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0},
                                {16, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 0},
                                {0, 16, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 1},
                                {16, 16, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 1}};
  ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad.data(), 4, 0), D3D_OK);
  d3d7test::RgbImage img = TargetImage();
  // Each texel covers 4 by 4 pixels, so x = 1, 5, 9, 13 step through the first row and y = 9 falls
  // in the third. The mixed colours are thirds of 255: 170 is 0xAA and 85 is 0x55.
  EXPECT_EQ(img.At(1, 1), 0xFF0000u);
  EXPECT_EQ(img.At(5, 1), 0x0000FFu);
  EXPECT_EQ(img.At(9, 1), 0xAA0055u);
  EXPECT_EQ(img.At(13, 1), 0x5500AAu);
  EXPECT_EQ(img.At(1, 9), 0x0000FFu);
  ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
  texture->Release();
}

TEST_F(D3D7DeviceTest, TexturesBoundInTurnAreDecodedOnceAndLetGoWhenReleased) {
  MakeDevice(8, 8, RgbFormat(32, 0xFF0000, 0xFF00, 0xFF));
  IDirectDrawSurface7* a = Make(Desc(kTextureCaps, 4, 4, RgbFormat(16, 0xF800, 0x07E0, 0x001F)));
  IDirectDrawSurface7* b = Make(Desc(kTextureCaps, 4, 4, RgbFormat(16, 0xF800, 0x07E0, 0x001F)));
  std::vector<D3DTLVERTEX> tri{{0, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0},
                               {8, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 0},
                               {0, 8, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 1}};
  auto drawWith = [&](IDirectDrawSurface7* t) {
    ASSERT_EQ(device_->SetTexture(0, t), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, tri.data(), 3, 0), D3D_OK);
  };
  // Taken as a starting point so that only the decodes made by the four draws below are counted,
  // whatever the counter held before.
  const uint64_t before = GetD3D7DeviceStats().textureDecodes;
  drawWith(a);
  drawWith(b);
  drawWith(a);
  drawWith(b);
  // Alternating the textures is the point: a cache that kept just the last one would decode four
  // times.
  EXPECT_EQ(GetD3D7DeviceStats().textureDecodes - before, 2u);

  // The device keeps a reference of its own to a texture it has decoded, and gives it up
  // once nobody else holds the texture.
  auto references = [](IDirectDrawSurface7* s) {
    // Release returns the count that remains, so the pair reports the current number of references
    // without changing it.
    s->AddRef();
    return s->Release();
  };
  // The second reference is the device's cache and not the binding, since b was bound last.
  EXPECT_EQ(references(a), 2u);
  // Repeated binds give the device occasion to sweep its cache. The sweep must pass over a surface
  // that someone outside still holds.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(device_->SetTexture(0, b), D3D_OK);
  EXPECT_EQ(references(a), 2u);  // the test still holds it, so the cache does too
  // From here on the test owns no reference to a and must not touch it again.
  ASSERT_EQ(a->Release(), 1u);   // only the device's cache is left
  // The next sweep lets the surface go (the sanitizer build sees a double release or a
  // later use); 'b' stays bound and drawable.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(device_->SetTexture(0, b), D3D_OK);
  drawWith(b);
  ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
  b->Release();
}

TEST_F(D3D7DeviceTest, EveryEnumeratedTextureFormatMakesADrawableTexture) {
  MakeDevice(8, 8, RgbFormat(32, 0xFF0000, 0xFF00, 0xFF));
  std::vector<DDPIXELFORMAT> formats;
  ASSERT_EQ(device_->EnumTextureFormats(&CollectFormat, &formats), D3D_OK);
  std::vector<D3DTLVERTEX> tri{{0, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0},
                               {8, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 0},
                               {0, 8, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 1}};
  for (const DDPIXELFORMAT& f : formats) {
    IDirectDrawSurface7* t = Make(Desc(kTextureCaps, 4, 4, f));
    ASSERT_NE(t, nullptr) << std::hex << f.dwFourCC << " " << f.dwRGBBitCount;
    // Every bit set: white, opaque, in every format; for DXT1 that block is the
    // transparent black of its three-colour mode.
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    ASSERT_EQ(t->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // For compressed surfaces the descriptor reports a total size in the union member that
    // otherwise holds the pitch, so DDSD_LINEARSIZE must be looked at first. Uncompressed textures
    // are four rows of lPitch bytes, padding included.
    size_t bytes = (desc.dwFlags & DDSD_LINEARSIZE) ? desc.dwLinearSize : static_cast<size_t>(desc.lPitch) * 4;
    std::memset(desc.lpSurface, 0xFF, bytes);
    t->Unlock(nullptr);
    ASSERT_EQ(device_->SetTexture(0, t), D3D_OK);
    // The clear colour is neither white nor black, so a triangle that failed to draw is noticed
    // for either expected result.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF123456u, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, tri.data(), 3, 0), D3D_OK);
    bool dxt1 = (f.dwFlags & DDPF_FOURCC) && f.dwFourCC == MAKEFOURCC('D', 'X', 'T', '1');
    // Blending is off, so the transparent DXT1 texel still replaces the clear colour, as plain
    // black. Pixel (1, 1) is well inside the triangle, away from its slanted edge.
    EXPECT_EQ(TargetImage().At(1, 1), dxt1 ? 0x000000u : 0xFFFFFFu) << std::hex << f.dwFourCC << " " << f.dwRBitMask;
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    t->Release();
  }
}

TEST_F(D3D7DeviceTest, TexturedGroundAndAnUprightWallThroughTheDevice) {
  // The renderer's kind of frame through the interfaces, into a 565 target: a textured,
  // Gouraud-shaded ground grid (terrain vertex layout, 16-bit indices) with an opaque wall
  // standing in it, then a half-transparent quad in front, z-buffered throughout.
  MakeDevice(64, 48, RgbFormat(16, 0xF800, 0x07E0, 0x001F));
  IDirectDrawSurface7* texture = Make(Desc(kTextureCaps, 8, 8, RgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)));
  ASSERT_NE(texture, nullptr);
  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  ASSERT_EQ(texture->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  for (int y = 0; y < 8; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch);
    // Squares of 2 by 2 texels: (0, 0) gives an even sum and is grey, (2, 0) gives 1 and is white.
    for (int x = 0; x < 8; ++x) row[x] = ((x / 2 + y / 2) % 2) ? 0xFFFFFFFFu : 0xFF808080u;
  }
  texture->Unlock(nullptr);

  D3DXMATRIX proj;
  D3DXMatrixPerspectiveFovLH(&proj, 3.14159265f / 2, 64.0f / 48.0f, 1.0f, 100.0f);
  ASSERT_EQ(device_->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &proj), D3D_OK);
  ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE), D3D_OK);
  ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
  ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR), D3D_OK);
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF4080C0u, 1.0f, 0), D3D_OK);

  struct TerrainVertex {
    float x, y, z;
    D3DCOLOR diffuse;
    float u0, v0, u1, v1;
  };
  std::vector<TerrainVertex> ground;
  std::vector<WORD> indices;
  for (int j = 0; j <= 8; ++j) {
    for (int i = 0; i <= 8; ++i) {
      // Nine by nine points from x = -16 to 16 and z = 2 to 34. The shade falls from 255 to 95 at
      // the last row, so it stays within a byte, and the texture coordinates reach 4, repeating
      // the texture.
      float x = -16.0f + 4.0f * i, z = 2.0f + 4.0f * j;
      auto g = static_cast<DWORD>(255 - 20 * j);
      ground.push_back({x, -2.0f, z, 0xFF000000u | (g << 16) | (g << 8) | 0x40, i * 0.5f, j * 0.5f, 0, 0});
    }
  }
  for (int j = 0; j < 8; ++j) {
    for (int i = 0; i < 8; ++i) {
      // Index of the cell's near left corner in rows of nine; adding 9 moves one row away from the
      // eye. The two triangles share the edge from a + 1 to a + 9. The last cell starts at 70 and
      // ends at 80, the final vertex.
      auto a = static_cast<WORD>(j * 9 + i);
      indices.insert(indices.end(), {a, static_cast<WORD>(a + 9), static_cast<WORD>(a + 1), static_cast<WORD>(a + 1),
                                     static_cast<WORD>(a + 9), static_cast<WORD>(a + 10)});
    }
  }
  const DWORD fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;
  ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
  ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, fvf, ground.data(), static_cast<DWORD>(ground.size()),
                                          indices.data(), static_cast<DWORD>(indices.size()), D3DDP_WAIT),
            D3D_OK);
  // A red wall at depth 12 from x = 2 to 10, standing from the ground to y = 4.
  ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
  // The texture was unbound just above, so the colour here is the vertex colour alone, which makes
  // the exact comparison at the wall's centre possible.
  std::vector<TerrainVertex> wall{{2, -2, 12, 0xFFC02020u, 0, 0, 0, 0},
                                  {10, -2, 12, 0xFFC02020u, 0, 0, 0, 0},
                                  {2, 4, 12, 0xFFC02020u, 0, 0, 0, 0},
                                  {10, 4, 12, 0xFFC02020u, 0, 0, 0, 0}};
  ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, fvf, wall.data(), 4, 0), D3D_OK);
  // A blue quad, half transparent, at depth 6 over the left half; it does not write depth.
  ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE), D3D_OK);
  // Source alpha and its complement give a weighted mean; 0x80 is 128 / 255, a shade over half.
  ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
  ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
  ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE), D3D_OK);
  std::vector<TerrainVertex> glass{{-8, -1, 6, 0x800000FFu, 0, 0, 0, 0},
                                   {-1, -1, 6, 0x800000FFu, 0, 0, 0, 0},
                                   {-8, 3, 6, 0x800000FFu, 0, 0, 0, 0},
                                   {-1, 3, 6, 0x800000FFu, 0, 0, 0, 0}};
  ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, fvf, glass.data(), 4, 0), D3D_OK);

  // Screen x of a point is 32 + 24 * x / z (horizontal half-width 24 over a field whose
  // vertical half-angle is 45 degrees), y is 24 - 24 * y / z.
  // The wall's centre (6, 1, 12) is at (44, 22); its depth is z/w of 12.
  EXPECT_EQ(TargetImage().At(44, 22), 0xC62021u);  // 0xC02020 through 565
  // That is 100 / 99 * 11 / 12 * 65535, about 60681.
  EXPECT_NEAR(ZAt(44, 22), 100.0 / 99.0 * (1 - 1.0 / 12) * 65535, 2.0);
  // The glass covers (-4.5, 1, 6) at (14, 20): sky mixed half with blue; depth untouched.
  uint32_t glassPixel = TargetImage().At(14, 20);
  // Blue should be near 223 and red near 32. The wide margin is there because five-bit channels
  // move in steps of about 8.
  EXPECT_NEAR(static_cast<int>(glassPixel & 0xFF), (0xC0 + 0xFF) / 2, 8);
  EXPECT_NEAR(static_cast<int>((glassPixel >> 16) & 0xFF), 0x40 / 2, 8);
  // Still at the cleared depth, which shows both that the glass left the z-buffer alone and that
  // no ground or wall lies behind this pixel.
  EXPECT_EQ(ZAt(14, 20), 65535);
  // Ground in front of the wall, below it on the screen: depth less than the wall's.
  EXPECT_LT(ZAt(44, 40), ZAt(44, 22));
  // The point checks above catch particular errors; this compares the whole frame with a stored
  // image under that name, read while the scene is still open.
  d3d7test::ExpectMatchesReference("device_ground_wall_565", TargetImage());
  ASSERT_EQ(device_->EndScene(), D3D_OK);
  texture->Release();
}
