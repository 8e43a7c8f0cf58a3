// The holder rules of the DirectX wrappers: adoption of references, Set and Release, restore
// before each operation, colour matching and fills; the enumerators, the factory, the
// Direct3D holders, the input holders, the primitive containers and the texture cache.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "base/tests/DxWrapTestSupport.h"
#include "base/dx/DXEnumerators.h"
#include "base/dx/DirectInputWrappers.h"
#include "base/dx/Primitives.h"
#include "base/dx/TextureCache.h"

namespace {

// COM offers no call that reads a count, so an AddRef and Release pair is used: Release returns
// the count left after both, which is the count from before. The pointer must be non-null and
// still alive.
ULONG RefCount(IUnknown* p) {
  p->AddRef();
  return p->Release();
}

class CountingSurface : public CDirectDrawSurface {
 public:
  void OnRestore() override { ++restores; }
  using CDirectDrawSurface::GetSurface7;
  int restores = 0;
};

class DirectDrawHolderTest : public ::testing::Test {
 protected:
  // The desktop mode is set before anything asks for a display. The factory is a local and is gone
  // when SetUp returns, so d3d_ has to keep the DirectDraw object alive with its own references.
  void SetUp() override {
    SetDesktopDisplayMode(DesktopDisplayMode{16, 1024, 768});
    CDirectX factory;
    ASSERT_EQ(factory.DirectDrawCreate(nullptr, &d3d_), DD_OK);
    ASSERT_NE(d3d_.GetDirectDraw7(), nullptr);
  }
  // The desktop mode is shared by the whole process, so it goes back to its default for the next
  // test, after the holder has let go of its objects.
  void TearDown() override {
    d3d_.Release();
    SetDesktopDisplayMode(DesktopDisplayMode{});
  }
  // The returned pointer carries one reference that belongs to the caller; the tests pass it
  // straight to Set, which takes it over. EXPECT_EQ is used because the ASSERT macros only work in
  // functions returning void.
  IDirectDrawSurface7* NewSurface(const DDPIXELFORMAT& pf, DWORD w = 8, DWORD h = 4) {
    CDDSurfaceDesc d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.dwWidth = w;
    d.dwHeight = h;
    d.ddpfPixelFormat = pf;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface7* s = nullptr;
    EXPECT_EQ(d3d_.GetDirectDraw7()->CreateSurface(&d, &s, nullptr), DD_OK);
    return s;
  }
  CDirect3D d3d_;
};

// The masks of k565 fill all 16 bits; k8888 has an alpha mask too, so Rgb also sets
// DDPF_ALPHAPIXELS for it.
const DDPIXELFORMAT k565 = dxtest::Rgb(16, 0xF800, 0x7E0, 0x1F);
const DDPIXELFORMAT k8888 = dxtest::Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);

}  // namespace

TEST_F(DirectDrawHolderTest, SetAdoptsTheReferenceAndCopiesShareWithTheirOwn) {
  IDirectDrawSurface7* raw = NewSurface(k565);
  // Later counts are compared with this one, so the test does not depend on the absolute count a
  // new surface starts with.
  ULONG base = RefCount(raw);
  {
    CDirectDrawSurface holder;
    ASSERT_EQ(holder.Set(raw), DD_OK);
    EXPECT_EQ(holder.GetSurface7(), raw);
    EXPECT_NE(holder.GetSurface(), nullptr);
    // The older interface counts one reference of its own; the caller's was adopted.
    EXPECT_EQ(RefCount(raw), base + 1);
    {
      // A copy made by construction and one made by assignment must count alike.
      CDirectDrawSurface copy(holder);
      CDirectDrawSurface assigned;
      assigned = holder;
      EXPECT_EQ(assigned.GetSurface7(), raw);
      // Each holder keeps two references, one per interface: copy and assigned add 4 to the base +
      // 1 that was there, giving base + 5. Both leave at the end of the block.
      EXPECT_EQ(RefCount(raw), base + 5);
    }
    EXPECT_EQ(RefCount(raw), base + 1);
    CDirectDrawSurface empty;
    holder = empty;  // assigning an empty holder releases
    EXPECT_EQ(holder.GetSurface7(), nullptr);
    // The holder had the last references of this test, so the raw pointer must not be used again.
    raw = nullptr;
    EXPECT_EQ(holder.Set(nullptr), 0);
    holder.Release();  // twice is harmless
  }

  CDirectDrawClipper clipper;
  CDirectX factory;
  ASSERT_EQ(factory.DirectDrawCreateClipper(&clipper, 0), DD_OK);
  IDirectDrawClipper* c = clipper.GetInterface();
  ASSERT_NE(c, nullptr);
  // The factory keeps no reference: the one counted here is the holder's.
  EXPECT_EQ(RefCount(c), 1u);
  CDirectDrawSurface surface;
  surface.Set(NewSurface(k565));
  ASSERT_EQ(surface.SetClipper(&clipper), DD_OK);
  CDirectDrawClipper got;
  ASSERT_EQ(surface.GetClipper(&got), DD_OK);
  EXPECT_EQ(got.GetInterface(), c);
  // The clipper is referenced by clipper, surface and got at this point. The last two let go
  // first, so a final count of 1 shows that neither SetClipper nor GetClipper leaks a reference.
  got.Release();
  surface.Release();
  EXPECT_EQ(RefCount(c), 1u);
}

TEST_F(DirectDrawHolderTest, EveryOperationRestoresALostSurfaceFirst) {
  CountingSurface s;
  // A null description is refused, and the surface handed over next goes into a holder that is
  // still empty.
  ASSERT_EQ(d3d_.CreateSurface(&s, nullptr), DDERR_INVALIDPARAMS);
  s.Set(NewSurface(k565));
  CountingSurface other;
  other.Set(NewSurface(k565));
  // The lambdas capture by reference and run later in the loop, all on the same two surfaces, so
  // each one has to undo any lock or device context it takes.
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"Lock", [&] {
         // A surface left locked would get in the way of the operations that follow, so a
         // successful Lock is paired with Unlock at once.
         CDDSurfaceDesc d;
         if (SUCCEEDED(s.Lock(nullptr, &d, DDLOCK_WAIT, nullptr))) s.Unlock(nullptr);
       }},
      {"GetColorKey", [&] {
         DDCOLORKEY k;
         s.GetColorKey(DDCKEY_SRCBLT, &k);
       }},
      {"SetColorKey", [&] {
         DDCOLORKEY k{0x1F, 0x1F};
         s.SetColorKey(DDCKEY_SRCBLT, &k);
       }},
      {"GetBltStatus", [&] { s.GetBltStatus(0); }},
      {"Blt", [&] { s.Blt(nullptr, &other, nullptr, DDBLT_WAIT, nullptr); }},
      {"BltFast", [&] { s.BltFast(0, 0, &other, nullptr, 0); }},
      {"GetDC", [&] {
         // GetDC holds the surface until ReleaseDC, so the context is given back whenever one was
         // obtained.
         HDC dc = s.GetDC();
         if (dc) s.ReleaseDC(dc);
       }},
  };
  for (const auto& op : operations) {
    SCOPED_TRACE(op.first);
    int before = s.restores;
    // The surface is lost again before each operation, and the assertion below proves it.
    // Otherwise an operation could pass on the restore done by the one before it.
    LoseDirectDrawSurface(s.GetSurface7());
    ASSERT_TRUE(s.IsLost());
    op.second();
    EXPECT_FALSE(s.IsLost());
    // Exactly one restore is expected: a second would mean that the operation checks twice or that
    // OnRestore runs without a loss.
    EXPECT_EQ(s.restores, before + 1);
  }
  // Blits also restore their source.
  LoseDirectDrawSurface(other.GetSurface7());
  EXPECT_EQ(s.Blt(nullptr, &other, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  // The source was never lost during the loop, so its total for the whole test is 1.
  EXPECT_EQ(other.restores, 1);
  // The queries without a restore step leave the surface lost.
  LoseDirectDrawSurface(s.GetSurface7());
  CDDPixelFormat pf;
  EXPECT_EQ(s.GetPixelFormat(&pf), DD_OK);
  EXPECT_TRUE(s.IsLost());
  // CheckLost is the explicit form of the restore step, for use where a query such as
  // GetPixelFormat does not do it.
  s.CheckLost();
  EXPECT_FALSE(s.IsLost());
  CDirectDrawSurface none;
  // An empty holder has no surface to lose and answers false.
  EXPECT_FALSE(none.IsLost());
}

TEST_F(DirectDrawHolderTest, ColorMatchGivesThePixelValueOfEachFormat) {
  struct Case {
    DDPIXELFORMAT pf;
    COLORREF color;
    DWORD expected;
  };
  const Case cases[] = {
      {k565, RGB(255, 0, 0), 0xF800}, {k565, RGB(0, 0, 255), 0x001F}, {k565, RGB(255, 255, 255), 0xFFFF},
      {k8888, RGB(255, 0, 0), 0xFF0000}, {k8888, RGB(0x12, 0x34, 0x56), 0x123456},
  };
  // Each case gets a fresh surface in its own format, filled first so that the probe has a known
  // pixel to put back.
  for (const Case& c : cases) {
    CDirectDrawSurface s;
    s.Set(NewSurface(c.pf));
    ASSERT_TRUE(s.FillSurface(RGB(1, 2, 3)));
    DWORD before = dxtest::RawPixel(s.GetSurface7(), 0, 0);
    // A COLORREF keeps red in the low byte while these formats keep it in the high bits: RGB(0x12,
    // 0x34, 0x56) is 0x563412 but must come back as 0x123456. The mask drops the top byte, so the
    // alpha bits of the 32-bit format are not compared.
    EXPECT_EQ(s.ColorMatch(c.color) & 0xFFFFFFu, c.expected) << c.color;
    // The probe pixel is put back.
    EXPECT_EQ(dxtest::RawPixel(s.GetSurface7(), 0, 0), before);
    // CLR_INVALID asks for the pixel already there, so the answer is the value read before and
    // nothing is changed.
    EXPECT_EQ(s.ColorMatch(CLR_INVALID), before);
    EXPECT_EQ(dxtest::RawPixel(s.GetSurface7(), 0, 0), before);
  }
  // Colour 0 is answered without touching the surface: a lost one stays lost.
  CDirectDrawSurface s;
  s.Set(NewSurface(k565));
  LoseDirectDrawSurface(s.GetSurface7());
  EXPECT_EQ(s.ColorMatch(0), 0u);
  EXPECT_TRUE(s.IsLost());
  CDirectDrawSurface empty;
  // Without a surface the answer has all bits set, which no 16-bit pixel can equal.
  EXPECT_EQ(empty.ColorMatch(RGB(9, 9, 9)), 0xFFFFFFFFu);
}

TEST_F(DirectDrawHolderTest, FillSurfaceFillsTheRectangleOrTheWholeSurface) {
  CDirectDrawSurface s;
  s.Set(NewSurface(k565, 8, 4));
  ASSERT_TRUE(s.FillSurface(RGB(0, 0, 255)));
  // All 32 pixels are checked, since a fill that stops short at an edge or ignores the pitch would
  // still get the first ones right.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(dxtest::RawPixel(s.GetSurface7(), x, y), 0x1Fu) << x << "," << y;
  // Right and bottom are exclusive: columns 2 to 3 and rows 1 to 2 are filled. So (2,1) and (3,2)
  // are the inside corners, while (4,2) and (1,1) lie just outside and keep the blue.
  CRect part(2, 1, 4, 3);
  ASSERT_TRUE(s.FillSurface(RGB(255, 0, 0), &part));
  EXPECT_EQ(dxtest::RawPixel(s.GetSurface7(), 2, 1), 0xF800u);
  EXPECT_EQ(dxtest::RawPixel(s.GetSurface7(), 3, 2), 0xF800u);
  EXPECT_EQ(dxtest::RawPixel(s.GetSurface7(), 4, 2), 0x1Fu);
  EXPECT_EQ(dxtest::RawPixel(s.GetSurface7(), 1, 1), 0x1Fu);
  CDirectDrawSurface empty;
  EXPECT_FALSE(empty.FillSurface(RGB(1, 1, 1)));

  // A key by colour is the matched value at both ends.
  ASSERT_EQ(s.SetColorKey(DDCKEY_SRCBLT, RGB(255, 0, 0)), DD_OK);
  DDCOLORKEY key;
  ASSERT_EQ(s.GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  // The COLORREF for red is 0x0000FF, so finding 0xF800 shows that the key holds the converted
  // pixel value and not the colour passed in.
  EXPECT_EQ(key.dwColorSpaceLowValue, 0xF800u);
  EXPECT_EQ(key.dwColorSpaceHighValue, 0xF800u);
}

TEST_F(DirectDrawHolderTest, DirectDrawLivesWhileTheDirect3DPartHoldsIt) {
  // The factory released its creation reference; the object is still usable.
  CDirectDrawSurface s;
  CDDSurfaceDesc d;
  // No pixel format is given, so the surface takes the format of the display.
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = d.dwHeight = 4;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  EXPECT_EQ(d3d_.CreateSurface(&s, &d), DD_OK);
  EXPECT_NE(d3d_.GetDirect3D7(), nullptr);

  // Set with a DirectDraw 7 whose caller reference is then released.
  void* p = nullptr;
  ASSERT_EQ(DirectDrawCreateEx(nullptr, &p, IID_IDirectDraw7, nullptr), DD_OK);
  auto* dd = static_cast<IDirectDraw7*>(p);
  CDirect3D other;
  ASSERT_EQ(other.Set(dd), DD_OK);
  // Unlike Set on a surface holder, this Set does not use up the caller's reference, so it is
  // released here. The calls below work only if the holder took one of its own.
  dd->Release();
  EXPECT_EQ(other.SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  CDirectDrawSurface t;
  EXPECT_EQ(other.CreateSurface(&t, &d), DD_OK);
  t.Release();
  other.Release();
  EXPECT_EQ(other.GetDirectDraw7(), nullptr);

  // From the Direct3D side: the DirectDraw part is found through it.
  IDirect3D7* d3d7 = d3d_.GetDirect3D7();
  // This reference is for Set to take over; the test does not release it afterwards. Without it,
  // d3d_ and third would both give back the same one.
  d3d7->AddRef();
  CDirect3D third;
  ASSERT_EQ(third.Set(d3d7), DD_OK);
  EXPECT_NE(third.GetDirectDraw7(), nullptr);
}

// The holder is a surface and a device in one. Init treats its own surface as the target
// differently from a foreign one, and the test goes through both cases and then a failure.
TEST_F(DirectDrawHolderTest, DeviceHolderKeepsItsOwnTargetAndReleasesAnother) {
  CDirect3DDevice2 device;
  // No device has been initialised yet, so there is no default one.
  EXPECT_EQ(GetDefaultD3DDevice(), nullptr);
  EXPECT_EQ(device.GetRenderState(D3DRENDERSTATE_ZENABLE), 0u);  // no device: 0
  CDDSurfaceDesc d;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = d.dwHeight = 8;
  // DDSCAPS_3DDEVICE is needed for a surface that is to serve as a render target.
  d.ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  ASSERT_EQ(d3d_.CreateSurface(&device, &d), DD_OK);
  IDirectDrawSurface7* own = device.GetSurface7();
  // The holder is passed as its own target, so Init must not release the surface it is about to
  // draw on.
  ASSERT_EQ(device.Init(d3d_, IID_IDirect3DRGBDevice, &device), DD_OK);
  EXPECT_EQ(device.GetSurface7(), own);
  ASSERT_NE(device.GetDevice7(), nullptr);

  // A render state is a DWORD, so the float travels as its bit pattern. 2.5 is exact in binary,
  // which allows a plain equality check.
  ASSERT_EQ(device.SetRenderStateFloat(D3DRENDERSTATE_FOGSTART, 2.5f), DD_OK);
  EXPECT_EQ(device.GetRenderStateFloat(D3DRENDERSTATE_FOGSTART), 2.5f);
  // A state the device refuses reads as 0, the same as having no device, so 0 alone does not tell
  // a caller which it was.
  EXPECT_EQ(device.GetRenderState(static_cast<D3DRENDERSTATETYPE>(9999)), 0u);
  CD3DDeviceDesc first, second;
  ASSERT_EQ(device.GetCaps(&first, &second), DD_OK);
  EXPECT_EQ(std::memcmp(&first, &second, sizeof(D3DDEVICEDESC7)), 0);
  CTextureFormatsEnumerator formats(&device);
  EXPECT_GT(formats.GetCount(), 0);
  CDirect3D fromDevice;
  ASSERT_EQ(device.GetDirect3D(&fromDevice), DD_OK);
  EXPECT_EQ(fromDevice.GetDirect3D7(), d3d_.GetDirect3D7());

  // Another target: the holder is released first and keeps only the new device.
  CDirectDrawSurface target;
  ASSERT_EQ(d3d_.CreateSurface(&target, &d), DD_OK);
  ASSERT_EQ(device.Init(d3d_, IID_IDirect3DRGBDevice, &target), DD_OK);
  EXPECT_EQ(device.GetSurface7(), nullptr);
  EXPECT_NE(device.GetDevice7(), nullptr);
  // A failed creation leaves it released.
  EXPECT_NE(device.Init(d3d_, IID_IDirect3DHALDevice, &target), DD_OK);
  EXPECT_EQ(device.GetDevice7(), nullptr);
}

TEST(DxEnumerators, ListsOwnOrReferenceTheirItems) {
  struct Tracked : CDirectDrawEnumItem {
    // The counter belongs to the test and is declared outside the block, so destructors that run
    // at the end of the block can still write to it.
    explicit Tracked(int* d) : deaths(d) {}
    ~Tracked() override { ++*deaths; }
    int* deaths;
  };
  int deaths = 0;
  {
    CDirectDrawEnumItemList owning;
    auto* inList = new Tracked(&deaths);
    auto* outside = new Tracked(&deaths);
    owning.AddTail(inList);
    owning.Destroy(outside);  // not in the list: deleted anyway
    EXPECT_EQ(deaths, 1);
    // Null is accepted and deletes nothing; the count is still 1 in the check below.
    owning.Destroy(nullptr);
    CDirectDrawEnumItemRefList refs;
    refs.AddTail(inList);
    refs.Remove(inList);  // a reference list never deletes
    EXPECT_TRUE(refs.IsEmpty());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(owning.GetHead(), inList);
  }
  EXPECT_EQ(deaths, 2);  // the owning list deleted the rest

  CDirectX factory;
  CDirectDrawEnumerator drivers(&factory);
  ASSERT_GE(drivers.GetCount(), 1);
  CDirectDrawEnumItem* primary = drivers.GetHead();
  // The primary display driver comes first in the enumeration. DirectDraw reports it without a
  // GUID, which the item stores as zeros.
  EXPECT_TRUE(primary->m_bDefault);
  GUID zero{};
  EXPECT_TRUE(IsEqualGUID(primary->m_Guid, zero));
  EXPECT_FALSE(primary->m_Description.IsEmpty());
  int count = drivers.GetCount();
  // Enumerating again replaces the items; if it appended them, the count would double.
  drivers.Enumerate(&factory);
  EXPECT_EQ(drivers.GetCount(), count);

  CDisplayModesEnumerator modes(nullptr, 0, nullptr);
  modes.AddTail(new CDisplayModesEnumItem);
  // The old items go even when there is nothing to enumerate, so a list never shows modes from an
  // earlier call.
  modes.Enumerate(nullptr, 0, nullptr);
  EXPECT_TRUE(modes.IsEmpty());

  // The item constructors fill in dwSize, since DirectX reads it to recognise the structure and
  // rejects a wrong value. The numbers are the byte sizes the interfaces expect.
  EXPECT_EQ(CTextureFormatsEnumItem().m_PixelFormat.dwSize, 32u);
  EXPECT_EQ(CDisplayModesEnumItem().m_SurfaceDesc.dwSize, 124u);
  EXPECT_EQ(CDIDeviceEnumItem().m_Instance.dwSize, 580u);
  EXPECT_EQ(CDIObjectsEnumItem().m_Instance.dwSize, 316u);
  EXPECT_STREQ(RUNTIME_CLASS(CDirectDrawEnumItemList)->m_lpszClassName, "CDirectDrawEnumItemList");
  // The owning list derives from the reference list and so can stand in wherever a reference list
  // is wanted.
  EXPECT_EQ(RUNTIME_CLASS(CDirectDrawEnumItemList)->m_pBaseClass, RUNTIME_CLASS(CDirectDrawEnumItemRefList));
}

namespace {

// An input device with a fixed list of objects, recording the properties set on it.
struct FakeInputDevice : IDirectInputDevice2A {
  std::vector<DIDEVICEOBJECTINSTANCEA> objects;
  // Whole copies are kept because the header passed to SetProperty need not outlive the call.
  std::vector<std::vector<BYTE>> properties;
  // Starts with the one reference that the test hands to Set.
  ULONG refs = 1;
  HRESULT QueryInterface(REFIID riid, LPVOID* out) override {
    if (IsEqualGUID(riid, IID_IDirectInputDevice2A)) {
      ++refs;
      *out = static_cast<IDirectInputDevice2A*>(this);
      return DD_OK;
    }
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  // Only counts and never deletes: the fake lives on the stack, so the test can read refs even
  // after it reaches 0.
  ULONG Release() override { return --refs; }
  HRESULT GetCapabilities(LPDIDEVCAPS) override { return DD_OK; }
  // Ignores the filter flags and passes on the objects in order until the callback asks to stop.
  HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA cb, LPVOID ctx, DWORD) override {
    for (const auto& o : objects)
      if (cb(&o, ctx) == DIENUM_STOP) break;
    return DD_OK;
  }
  HRESULT GetProperty(REFGUID, LPDIPROPHEADER) override { return DD_OK; }
  HRESULT SetProperty(REFGUID, LPCDIPROPHEADER h) override {
    const BYTE* p = reinterpret_cast<const BYTE*>(h);
    // dwSize is the length of the whole property, header included, so this copies the data behind
    // the header too.
    properties.emplace_back(p, p + h->dwSize);
    return DD_OK;
  }
  HRESULT Acquire() override { return DD_OK; }
  HRESULT Unacquire() override { return DD_OK; }
  HRESULT GetDeviceState(DWORD, LPVOID) override { return DD_OK; }
  HRESULT GetDeviceData(DWORD, LPDIDEVICEOBJECTDATA, LPDWORD, DWORD) override { return DD_OK; }
  HRESULT SetDataFormat(LPCDIDATAFORMAT) override { return DD_OK; }
  HRESULT SetEventNotification(HANDLE) override { return DD_OK; }
  HRESULT SetCooperativeLevel(HWND, DWORD) override { return DD_OK; }
  HRESULT GetObjectInfo(LPDIDEVICEOBJECTINSTANCEA, DWORD, DWORD) override { return DD_OK; }
  HRESULT GetDeviceInfo(LPDIDEVICEINSTANCEA) override { return DD_OK; }
  HRESULT RunControlPanel(HWND, DWORD) override { return DD_OK; }
  HRESULT Initialize(HINSTANCE, DWORD, REFGUID) override { return DD_OK; }
  HRESULT Poll() override { return DD_OK; }
};

struct FakeInput : IDirectInputA {
  HRESULT result = E_FAIL;
  IDirectInputDeviceA* device = nullptr;
  HRESULT QueryInterface(REFIID, LPVOID*) override { return E_NOINTERFACE; }
  // Fixed answers: this fake is not counted, lives on the stack and never reports a last release.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateDevice(REFGUID, LPDIRECTINPUTDEVICEA* out, LPUNKNOWN) override {
    *out = SUCCEEDED(result) ? device : nullptr;
    return result;
  }
  HRESULT EnumDevices(DWORD, LPDIENUMDEVICESCALLBACKA, LPVOID, DWORD) override { return DD_OK; }
  HRESULT GetDeviceStatus(REFGUID) override { return DD_OK; }
  HRESULT RunControlPanel(HWND, DWORD) override { return DD_OK; }
  HRESULT Initialize(HINSTANCE, DWORD) override { return DD_OK; }
};

// The three GUIDs differ only in their last byte, so a search that compares less than the whole
// GUID finds the wrong object.
constexpr GUID kAxisX = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
constexpr GUID kAxisY = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 12}};
constexpr GUID kButton = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 13}};

}  // namespace

TEST(DxInputHolders, SearchAndPropertiesGoThroughTheDevice) {
  // Declared outside the block below, so it outlives the holder and its count can be read after
  // the device is replaced.
  FakeInputDevice fake;
  for (auto [guid, type] : {std::pair{kAxisX, 0x101u}, std::pair{kButton, 0x202u}, std::pair{kAxisY, 0x303u}}) {
    DIDEVICEOBJECTINSTANCEA o{};
    o.dwSize = sizeof o;
    o.guidType = guid;
    o.dwType = type;
    fake.objects.push_back(o);
  }
  {
    CDirectInputDevice device;
    ASSERT_EQ(device.Set(&fake), DD_OK);
    EXPECT_EQ(fake.refs, 2u);  // the second interface counts its own
    // The result is the dwType of the matching object, 0x303 for the last one in the list; 0 means
    // not found.
    EXPECT_EQ(device.SearchObject(kAxisY, DIDFT_ALL), 0x303u);
    GUID missing = {9, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(device.SearchObject(missing, DIDFT_ALL), 0u);

    // kAxisX only names the property here, and the fake ignores it. kAxisY is the object, which
    // has to be searched for first because the property needs its id.
    ASSERT_EQ(device.SetPropertyRange(kAxisX /*property*/, kAxisY, -100, 100), DD_OK);
    // With no object given, the value applies to the whole device; the call below addresses one
    // object by its offset, 12.
    ASSERT_EQ(device.SetPropertyDword(kAxisX, 7u), DD_OK);
    ASSERT_EQ(device.SetPropertyDword(kAxisX, 12L, 9u), DD_OK);
    ASSERT_EQ(fake.properties.size(), 3u);
    DIPROPRANGE range;
    ASSERT_EQ(fake.properties[0].size(), sizeof range);
    std::memcpy(&range, fake.properties[0].data(), sizeof range);
    // The header is four DWORDs, 16 bytes. A DIPROPDWORD adds one more for its value, hence the
    // total of 20 checked below.
    EXPECT_EQ(range.diph.dwHeaderSize, 16u);
    EXPECT_EQ(range.diph.dwHow, static_cast<DWORD>(DIPH_BYID));
    EXPECT_EQ(range.diph.dwObj, 0x303u);
    EXPECT_EQ(range.lMin, -100);
    EXPECT_EQ(range.lMax, 100);
    DIPROPDWORD whole, one;
    std::memcpy(&whole, fake.properties[1].data(), sizeof whole);
    std::memcpy(&one, fake.properties[2].data(), sizeof one);
    EXPECT_EQ(whole.diph.dwSize, 20u);
    EXPECT_EQ(whole.diph.dwHow, static_cast<DWORD>(DIPH_DEVICE));
    EXPECT_EQ(one.diph.dwHow, static_cast<DWORD>(DIPH_BYOFFSET));
    EXPECT_EQ(one.diph.dwObj, 12u);
    EXPECT_EQ(one.dwData, 9u);

    CDIObjectsEnumerator objects(&device, DIDFT_ALL);
    EXPECT_EQ(objects.GetCount(), 3);

    // A failed creation leaves the target as it was.
    FakeInput input;
    CDirectInput holder;
    holder.Set(&input);
    FakeInputDevice other;
    input.device = &other;
    // The input starts out with E_FAIL and hands back null. The holder must not let go of the old
    // device before it has a new one.
    EXPECT_EQ(holder.CreateDevice(kAxisX, &device), E_FAIL);
    EXPECT_EQ(device.GetInterface(), &fake);
    input.result = DD_OK;
    EXPECT_EQ(holder.CreateDevice(kAxisX, &device), DD_OK);
    EXPECT_EQ(device.GetInterface(), &other);
    // Both references of the old device are given back, the adopted one and that of the second
    // interface: 2 down to 0.
    EXPECT_EQ(fake.refs, 0u);
    // The fake called other is declared after the holder and so is destroyed before it. Without
    // this release the holder's destructor would call into a dead object.
    device.Release();
    holder.Release();
  }
  CDirectX factory;
  CDirectInput target;
  EXPECT_TRUE(FAILED(factory.DirectInputCreate(nullptr, &target, 0x0800)));
  EXPECT_EQ(target.GetInterface(), nullptr);
}

TEST(DxPrimitives, IndexCountsFollowThePrimitiveType) {
  struct Case {
    D3DPRIMITIVETYPE type;
    DWORD indices;  // for 10 primitives
  };
  // For n primitives a list needs n times its corners, a line strip n + 1 and a triangle strip or
  // fan n + 2: with 10 triangles, 30 as a list but 12 as a strip.
  const Case cases[] = {{D3DPT_POINTLIST, 10},   {D3DPT_LINELIST, 20},      {D3DPT_LINESTRIP, 11},
                        {D3DPT_TRIANGLELIST, 30}, {D3DPT_TRIANGLESTRIP, 12}, {D3DPT_TRIANGLEFAN, 12}};
  for (const Case& c : cases) {
    CAnyPrimitive p(c.type, CAnyPrimitive::kLVertex);
    ASSERT_TRUE(p.CreateItemList(10));
    EXPECT_EQ(p.GetIndexCount(), c.indices) << c.type;
    EXPECT_EQ(p.GetItemCount(), 10u) << c.type;
  }
  // The primitive types run from 1 to 6, so 7 is the first value past them. A refused list leaves
  // the count at 0.
  CAnyPrimitive badType(static_cast<D3DPRIMITIVETYPE>(7), CAnyPrimitive::kVertex);
  EXPECT_FALSE(badType.CreateItemList(3));
  EXPECT_EQ(badType.GetItemCount(), 0u);
  // The vertex kind is checked when the list is made: the constructor accepts the bad value, and
  // no memory is allocated for it.
  CAnyPrimitive badKind(D3DPT_TRIANGLELIST, 4);
  EXPECT_FALSE(badKind.CreateVertexList(3));
  EXPECT_EQ(badKind.VertexData(), nullptr);
  EXPECT_EQ(badKind.GetVertexCount(), 0u);

  CTLTriangleList list;
  ASSERT_TRUE(list.CreateVertexList(3));
  ASSERT_TRUE(list.CreateFaceList(1));
  EXPECT_EQ(list.GetFaceCount(), 1u);
  list.Vertex(2).sx = 5.0f;
  list.Face(0) = CFace{0, 1, 2};
  CTLTriangleList copy;
  copy = list;  // copies own their lists
  EXPECT_EQ(copy.Vertex(2).sx, 5.0f);
  // The copy is read again after the source is released; shared lists would be lost by then.
  EXPECT_EQ(copy.Face(0).c, 2);
  list.Release();
  list.Release();
  EXPECT_EQ(list.GetVertexCount(), 0u);
  EXPECT_EQ(copy.GetFaceCount(), 1u);
}

TEST(DxTextureCache, SlotsAreMadeOnceAndTheTableEndsAt65534) {
  // The cache is one object for the process, so anything another test left in it is dropped first.
  DeleteTextureCache();
  TextureCacheC* cache = GetTextureCache();
  EXPECT_EQ(GetTextureCache(), cache);
  EXPECT_EQ(cache->GetSlotCount(), 65535);
  // Neither 0 nor 1, so the checks show that GetTexture really writes the flag.
  int existed = -1;
  CachableTextureC* first = cache->GetTexture(65534, existed);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(existed, 0);
  EXPECT_EQ(cache->GetTexture(65534, existed), first);
  EXPECT_EQ(existed, 1);
  CachableTextureC* named = cache->GetTexture(7, CString("grass.dds"));
  // Both forms of GetTexture reach the same slot, so a texture requested by name is found later by
  // id alone.
  EXPECT_EQ(cache->GetTexture(7, existed), named);
  EXPECT_EQ(existed, 1);
  EXPECT_EQ((*cache->GetTexture(7, existed))->GetSurface(), nullptr);  // load by name loads nothing

  // One past the table, and negative ids, are refused instead of written.
  EXPECT_EQ(cache->GetTexture(65535, existed), nullptr);
  // The flag was 1 from the call before, so a refusal resets it too.
  EXPECT_EQ(existed, 0);
  EXPECT_EQ(cache->GetTexture(-1, CString("x")), nullptr);
  EXPECT_EQ(cache->GetTexture(65534, existed), first);

  DeleteTextureCache();
  DeleteTextureCache();
  // The new address is not compared with the old one, since the allocator may hand out the same
  // block again. An unused slot 65534 is what proves that the cache is new.
  TextureCacheC* fresh = GetTextureCache();
  fresh->GetTexture(65534, existed);
  EXPECT_EQ(existed, 0);
  DeleteTextureCache();
}
