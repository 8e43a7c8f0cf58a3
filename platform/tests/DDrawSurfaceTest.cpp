/*
 * Tests how DirectDraw objects and surfaces are created, shared and released, and what a surface
 * reports about its memory. It covers argument checks, locks, depth buffers, mip chains,
 * compressed sizes, loss and restore, and colour keys. The first two tests call the creation
 * functions directly; the others use the fixture's open object dd_ and its helpers. Several tests
 * compare the exact count that Release returns, so an extra or missing reference in the
 * implementation makes them fail.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/tests/DDrawTestSupport.h"

namespace {

using ddtest::Desc;
using ddtest::DirectDrawTest;

TEST(DirectDraw, CreatesOneObjectBehindBothInterfaces) {
  void* p = nullptr;
  // The creation function refuses the older interface ID, although the object has that interface:
  // QueryInterface hands it out below.
  EXPECT_EQ(DirectDrawCreateEx(nullptr, &p, IID_IDirectDraw, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(p, nullptr);
  GUID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(DirectDrawCreateEx(&other, &p, IID_IDirectDraw7, nullptr), DDERR_INVALIDDIRECTDRAWGUID);

  ASSERT_EQ(DirectDrawCreateEx(nullptr, &p, IID_IDirectDraw7, nullptr), DD_OK);
  auto* dd7 = static_cast<IDirectDraw7*>(p);
  IDirectDraw* dd1 = nullptr;
  ASSERT_EQ(dd7->QueryInterface(IID_IDirectDraw, reinterpret_cast<void**>(&dd1)), S_OK);
  IDirectDraw7* again = nullptr;
  ASSERT_EQ(dd1->QueryInterface(IID_IDirectDraw7, reinterpret_cast<void**>(&again)), S_OK);
  // Going to the older interface and back ends at the same pointer, so a query does not build a
  // new wrapper.
  EXPECT_EQ(again, dd7);
  // Starts as a non-null value so that the check below proves that a failed query clears the
  // output.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(dd7->QueryInterface(IID_IDirectDrawClipper, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  // One count for the object: three references, three releases.
  EXPECT_EQ(again->Release(), 2u);
  EXPECT_EQ(dd1->Release(), 1u);
  EXPECT_EQ(dd7->Release(), 0u);
}

TEST(DirectDraw, EnumeratesTheDefaultDriverWithANullGuid) {
  struct Seen {
    int count = 0;
    bool nullGuid = false;
  } seen;
  // A lambda without captures converts to the plain function pointer the call needs, so the
  // results travel through the context pointer.
  auto callback = [](GUID* guid, LPSTR, LPSTR, LPVOID context) -> BOOL {
    auto* s = static_cast<Seen*>(context);
    ++s->count;
    s->nullGuid = guid == nullptr;
    // TRUE asks for more drivers. A count of 1 therefore means that there is one, and not that the
    // enumeration was stopped early.
    return TRUE;
  };
  ASSERT_EQ(DirectDrawEnumerateA(callback, &seen), DD_OK);
  EXPECT_EQ(seen.count, 1);
  EXPECT_TRUE(seen.nullGuid);
}

TEST_F(DirectDrawTest, SurfaceCreationChecksWhatItIsAskedFor) {
  struct Case {
    const char* what;
    DDSURFACEDESC2 desc;
    HRESULT expected;
  };
  DDSURFACEDESC2 badSize = Desc(DDSCAPS_OFFSCREENPLAIN, 8, 8);
  badSize.dwSize = 100;
  DDSURFACEDESC2 primaryWithSize = Desc(DDSCAPS_PRIMARYSURFACE, 8, 8);
  DDSURFACEDESC2 flipChain = Desc(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX, 0, 0);
  // Sets the flags anew without width and height, because a primary with a size fails with another
  // code. This case has to fail for want of exclusive mode.
  flipChain.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  flipChain.dwBackBufferCount = 1;
  DDSURFACEDESC2 zWithoutFormat = Desc(DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY, 8, 8);
  // Each row expects one particular code, so the order of the checks matters too. The overlapping
  // masks share one bit, 0xFC00 & 0x07E0 = 0x0400. A side of 16384 passes the width check that
  // 20000 fails, but 16384 * 16384 * 4 bytes is 1 GiB and runs into the memory limit instead.
  const std::vector<Case> cases = {
      {"plain in system memory", Desc(0x840, 8, 8), DD_OK},
      {"plain in video memory", Desc(0x4040, 8, 8), DDERR_OUTOFVIDEOMEMORY},
      {"texture in video memory", Desc(0x4005000, 8, 8, ddtest::Rgb565()), DDERR_OUTOFVIDEOMEMORY},
      {"render target", Desc(0x2840, 8, 8, ddtest::Rgb565()), DD_OK},
      {"z-buffer", Desc(0x20800, 8, 8, ddtest::Z16()), DD_OK},
      {"z-buffer without format", zWithoutFormat, DDERR_INVALIDPIXELFORMAT},
      {"z format on a plain surface", Desc(0x840, 8, 8, ddtest::Z16()), DDERR_INVALIDCAPS},
      {"DXT1 texture", Desc(0x1800, 8, 8, ddtest::FourCC(kFourCC_DXT1)), DD_OK},
      {"DXT1 render target", Desc(0x2840, 8, 8, ddtest::FourCC(kFourCC_DXT1)), DDERR_INVALIDPIXELFORMAT},
      {"unknown FourCC", Desc(0x1800, 8, 8, ddtest::FourCC(MAKEFOURCC('Y', 'U', 'Y', '2'))),
       DDERR_INVALIDPIXELFORMAT},
      {"overlapping masks", Desc(0x840, 8, 8, ddtest::RgbFormat(16, 0xFC00, 0x07E0, 0x001F)),
       DDERR_INVALIDPIXELFORMAT},
      {"zero width", Desc(0x840, 0, 8), DDERR_INVALIDPARAMS},
      {"too wide", Desc(0x840, 20000, 8), DDERR_TOOBIGWIDTH},
      {"more memory than a surface may take", Desc(0x1800, 16384, 16384, ddtest::Argb8888()), DDERR_OUTOFMEMORY},
      {"wrong record size", badSize, DDERR_INVALIDPARAMS},
      {"primary with a size", primaryWithSize, DDERR_INVALIDPARAMS},
      {"flipping chain", flipChain, DDERR_NOEXCLUSIVEMODE},
  };
  for (const Case& c : cases) {
    // CreateSurface takes a pointer to a writable description, so it gets a copy and the table
    // stays constant.
    DDSURFACEDESC2 d = c.desc;
    // A non-null start value shows that a refused creation sets the output to null and does not
    // just leave it alone.
    IDirectDrawSurface7* s = reinterpret_cast<IDirectDrawSurface7*>(1);
    EXPECT_EQ(dd_->CreateSurface(&d, &s, nullptr), c.expected) << c.what;
    if (c.expected == DD_OK) {
      ASSERT_NE(s, nullptr) << c.what;
      s->Release();
    } else {
      EXPECT_EQ(s, nullptr) << c.what;
    }
  }
}

TEST_F(DirectDrawTest, AnswersCapsModesAndCooperativeLevels) {
  DDCAPS caps{};
  EXPECT_EQ(dd_->GetCaps(&caps, nullptr), DDERR_INVALIDPARAMS) << "the record's size must be set";
  caps.dwSize = sizeof(caps);
  DDCAPS hel{};
  hel.dwSize = sizeof(hel);
  ASSERT_EQ(dd_->GetCaps(&caps, &hel), DD_OK);
  EXPECT_TRUE(caps.dwCaps & DDCAPS_BLTSTRETCH);
  EXPECT_TRUE(caps.dwCKeyCaps & DDCKEYCAPS_SRCBLT);
  // No video memory is reported, in line with the creation test, where surfaces that ask for it
  // are refused.
  EXPECT_EQ(caps.dwVidMemTotal, 0u);

  Open(16, 1280, 1024);
  std::vector<std::pair<DWORD, DWORD>> modes;
  auto callback = [](LPDDSURFACEDESC2 d, LPVOID context) -> HRESULT {
    static_cast<std::vector<std::pair<DWORD, DWORD>>*>(context)->emplace_back(d->dwWidth,
                                                                             d->ddpfPixelFormat.dwRGBBitCount);
    return DDENUMRET_OK;
  };
  ASSERT_EQ(dd_->EnumDisplayModes(0, nullptr, &modes, callback), DD_OK);
  // The desktop's own mode is the one mode offered. The pairs hold its width and bits per pixel.
  EXPECT_EQ(modes, (std::vector<std::pair<DWORD, DWORD>>{{1280, 16}}));

  EXPECT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_NORMAL | DDSCL_FPUPRESERVE), DD_OK);
  // Exclusive mode cannot be had, which is why a flipping chain is refused in the creation test.
  EXPECT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_UNSUPPORTED);
  EXPECT_EQ(dd_->SetCooperativeLevel(nullptr, 0), DDERR_INVALIDPARAMS);
}

TEST_F(DirectDrawTest, OnePrimaryAtATime) {
  DDSURFACEDESC2 d = Desc(DDSCAPS_PRIMARYSURFACE, 0, 0);
  d.dwFlags = DDSD_CAPS;
  IDirectDrawSurface7* first = Make(d);
  IDirectDrawSurface7* second = nullptr;
  EXPECT_EQ(dd_->CreateSurface(&d, &second, nullptr), DDERR_PRIMARYSURFACEALREADYEXISTS);
  // This was the last reference, so the place is free again and the same description now succeeds.
  first->Release();
  second = Make(d);
  ASSERT_NE(second, nullptr);
  second->Release();
}

TEST_F(DirectDrawTest, LockGivesPitchMemoryAndAFullDescription) {
  struct Case {
    DDPIXELFORMAT pf;
    DWORD width;
    LONG pitch;
  };
  // Rows are padded to a multiple of four bytes: three 16-bit pixels take 6 bytes and get a pitch
  // of 8, while three 32-bit pixels need exactly 12. The 12 also rules out padding to eight.
  for (const Case& c : {Case{ddtest::Rgb565(), 3, 8}, Case{ddtest::Rgb565(), 4, 8}, Case{ddtest::Xrgb8888(), 3, 12}}) {
    IDirectDrawSurface7* s = Plain(c.width, 2, c.pf);
    DDSURFACEDESC2 d;
    std::memset(&d, 0, sizeof(d));
    d.dwSize = sizeof(d);
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(d.lPitch, c.pitch);
    EXPECT_EQ(d.dwWidth, c.width);
    EXPECT_EQ(d.dwHeight, 2u);
    // Pitch and linear size share the same bytes of the record, so the flags tell a caller which
    // of the two to read.
    EXPECT_TRUE(d.dwFlags & DDSD_PITCH);
    EXPECT_FALSE(d.dwFlags & DDSD_LINEARSIZE);
    EXPECT_EQ(d.ddpfPixelFormat.dwRGBBitCount, c.pf.dwRGBBitCount);
    EXPECT_EQ(d.ddpfPixelFormat.dwGBitMask, c.pf.dwGBitMask);
    BYTE* bits = static_cast<BYTE*>(d.lpSurface);
    ASSERT_NE(bits, nullptr);
    // Last pixel of the second row.
    int bpp = static_cast<int>(c.pf.dwRGBBitCount / 8);
    // Steps down a row by the pitch and not by width times pixel size. For the 3-pixel 5-6-5
    // surface the pixel starts at 8 + 2 * 2 = 12; without the padding it would be looked for at
    // 10.
    WritePixelBytes(bits + d.lPitch + (c.width - 1) * bpp, bpp, 0x1234);
    EXPECT_EQ(s->Unlock(nullptr), DD_OK);
    EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);
    EXPECT_EQ(Pixel(s, static_cast<int>(c.width) - 1, 1), 0x1234u);

    // A rectangle lock points at its top-left pixel.
    RECT r{1, 1, 2, 2};
    ASSERT_EQ(s->Lock(&r, &d, DDLOCK_WAIT, nullptr), DD_OK);
    // One row and one pixel from the start of the surface: 8 + 2 = 10 bytes in 5-6-5, 12 + 4 = 16
    // in 32 bits. The pitch stays that of the whole surface.
    EXPECT_EQ(static_cast<BYTE*>(d.lpSurface), bits + d.lPitch + bpp);
    s->Unlock(&r);
    // Ends one column past the right edge, which a lock refuses as a blit without a clipper does.
    RECT outside{0, 0, static_cast<LONG>(c.width) + 1, 1};
    EXPECT_EQ(s->Lock(&outside, &d, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
    s->Release();
    // The description's 32-bit reference answers nothing once the surface is gone.
    EXPECT_EQ(static_cast<BYTE*>(d.lpSurface), nullptr);
  }
}

TEST_F(DirectDrawTest, ZBufferAttachesToItsTargetAndLocks) {
  IDirectDrawSurface7* target = Make(Desc(0x2840, 8, 4, ddtest::Rgb565()));
  IDirectDrawSurface7* z = Make(Desc(0x20800, 8, 4, ddtest::Z16()));
  IDirectDrawSurface7* small = Make(Desc(0x20800, 4, 4, ddtest::Z16()));
  IDirectDrawSurface7* plain = Plain(8, 4, ddtest::Rgb565());

  // The first is narrower than the target, 4 against 8, and the second has the right size but is
  // no depth buffer. Both give the same code.
  EXPECT_EQ(target->AddAttachedSurface(small), DDERR_CANNOTATTACHSURFACE);
  EXPECT_EQ(target->AddAttachedSurface(plain), DDERR_CANNOTATTACHSURFACE);
  ASSERT_EQ(target->AddAttachedSurface(z), DD_OK);
  EXPECT_EQ(target->AddAttachedSurface(z), DDERR_SURFACEALREADYATTACHED);
  EXPECT_EQ(Impl(target)->AttachedZBuffer(), Impl(z));

  // The target holds a reference of its own.
  EXPECT_EQ(z->Release(), 1u);
  DDSCAPS2 caps{DDSCAPS_ZBUFFER, 0, 0, {0}};
  IDirectDrawSurface7* found = nullptr;
  // The lookup adds a reference for the caller, so the depth buffer now has two: the target's and
  // the one held through found.
  ASSERT_EQ(target->GetAttachedSurface(&caps, &found), DD_OK);
  ASSERT_EQ(found, z);

  DDBLTFX fx{};
  fx.dwSize = sizeof(fx);
  fx.dwFillDepth = 0xFFFF;
  ASSERT_EQ(found->Blt(nullptr, nullptr, nullptr, DDBLT_DEPTHFILL | DDBLT_WAIT, &fx), DD_OK);
  DDSURFACEDESC2 d;
  std::memset(&d, 0, sizeof(d));
  d.dwSize = sizeof(d);
  ASSERT_EQ(found->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
  // Eight 16-bit values fill 16 bytes without padding, so the memory can be read as one array
  // whose last entry is 8 * 4 - 1.
  EXPECT_EQ(d.lPitch, 16);
  EXPECT_TRUE(d.ddpfPixelFormat.dwFlags & DDPF_ZBUFFER);
  EXPECT_EQ(d.ddpfPixelFormat.dwZBufferBitDepth, 16u);
  const WORD* depth = static_cast<const WORD*>(d.lpSurface);
  EXPECT_EQ(depth[0], 0xFFFF);
  EXPECT_EQ(depth[8 * 4 - 1], 0xFFFF);
  found->Unlock(nullptr);

  // Detaching drops the target's reference. The one from GetAttachedSurface keeps the surface
  // alive for the next calls, and releasing it below must return 0.
  ASSERT_EQ(target->DeleteAttachedSurface(0, found), DD_OK);
  EXPECT_EQ(target->DeleteAttachedSurface(0, found), DDERR_SURFACENOTATTACHED);
  IDirectDrawSurface7* gone = nullptr;
  EXPECT_EQ(target->GetAttachedSurface(&caps, &gone), DDERR_NOTFOUND);
  EXPECT_EQ(found->Release(), 0u);
  for (auto* s : {target, small, plain}) s->Release();
}

// The level sizes of a mip chain, walked as the texture loader walks it.
std::vector<std::pair<DWORD, DWORD>> LevelSizes(IDirectDrawSurface7* top, std::vector<DWORD>* linearSizes) {
  std::vector<std::pair<DWORD, DWORD>> sizes;
  IDirectDrawSurface7* level = top;
  // The walk owns one reference to the level it is on. GetAttachedSurface supplies it for the
  // lower levels and this call for the top one, so the loop can release them alike and the
  // caller's own reference remains.
  level->AddRef();
  while (level) {
    DDSURFACEDESC2 d;
    std::memset(&d, 0, sizeof(d));
    d.dwSize = sizeof(d);
    // The lock is taken for the description it fills in, and the memory is not used, so it is
    // returned at once.
    level->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
    level->Unlock(nullptr);
    sizes.emplace_back(d.dwWidth, d.dwHeight);
    // A 0 marks a level that reports a pitch instead of a linear size.
    if (linearSizes) linearSizes->push_back((d.dwFlags & DDSD_LINEARSIZE) ? d.dwLinearSize : 0);
    DDSCAPS2 caps{DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX, 0, 0, {0}};
    IDirectDrawSurface7* next = nullptr;
    // On the last level nothing is found, next stays null and the loop ends. The lookup has to
    // come before the release, because it is made through the current level.
    level->GetAttachedSurface(&caps, &next);
    level->Release();
    level = next;
  }
  return sizes;
}

TEST_F(DirectDrawTest, MipChainsHaveHalvingLevels) {
  using Sizes = std::vector<std::pair<DWORD, DWORD>>;
  DDSURFACEDESC2 full = Desc(DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX | DDSCAPS_SYSTEMMEMORY, 64, 16,
                             ddtest::Rgb565());
  IDirectDrawSurface7* s = Make(full);
  // Each side halves until it is 1 and then stays there. The 16 gets to 1 at the fifth level while
  // the 64 goes on, so the longer side decides the count: seven levels.
  EXPECT_EQ(LevelSizes(s, nullptr), (Sizes{{64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}}));
  DDSURFACEDESC2 d;
  d.dwSize = sizeof(d);
  ASSERT_EQ(s->GetSurfaceDesc(&d), DD_OK);
  EXPECT_TRUE(d.dwFlags & DDSD_MIPMAPCOUNT);
  EXPECT_EQ(d.dwMipMapCount, 7u);
  s->Release();

  DDSURFACEDESC2 three = full;
  three.dwFlags |= DDSD_MIPMAPCOUNT;
  three.dwMipMapCount = 3;
  s = Make(three);
  EXPECT_EQ(LevelSizes(s, nullptr), (Sizes{{64, 16}, {32, 8}, {16, 4}}));
  s->Release();

  // One level more than the seven that a side of 64 allows. The count is refused and not cut down.
  three.dwMipMapCount = 8;
  EXPECT_EQ(dd_->CreateSurface(&three, &s, nullptr), DDERR_INVALIDPARAMS);

  // Without COMPLEX there is one level only.
  DDSURFACEDESC2 single = Desc(DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, 64, 16, ddtest::Rgb565());
  s = Make(single);
  EXPECT_EQ(LevelSizes(s, nullptr), (Sizes{{64, 16}}));
  s->Release();
}

TEST_F(DirectDrawTest, CompressedSurfacesHoldWholeBlocks) {
  struct Case {
    DWORD fourCC;
    DWORD width, height;
    DWORD linearSize;
  };
  // Sizes round up to whole 4x4 blocks, 8 bytes each in DXT1 and 16 in the others. So 5x5 takes 2
  // * 2 blocks or 64 bytes, 4x12 takes three blocks or 48, and 1x1 still takes a full block.
  for (const Case& c : {Case{kFourCC_DXT1, 8, 8, 32}, Case{kFourCC_DXT5, 8, 8, 64}, Case{kFourCC_DXT1, 1, 1, 8},
                        Case{kFourCC_DXT3, 5, 5, 64}, Case{kFourCC_DXT2, 4, 12, 48}, Case{kFourCC_DXT4, 2, 2, 16}}) {
    IDirectDrawSurface7* s = Make(Desc(0x1800, c.width, c.height, ddtest::FourCC(c.fourCC)));
    DDSURFACEDESC2 d;
    std::memset(&d, 0, sizeof(d));
    d.dwSize = sizeof(d);
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_TRUE(d.dwFlags & DDSD_LINEARSIZE);
    EXPECT_FALSE(d.dwFlags & DDSD_PITCH);
    EXPECT_EQ(d.dwLinearSize, c.linearSize) << c.width << "x" << c.height;
    EXPECT_EQ(d.ddpfPixelFormat.dwFourCC, c.fourCC);
    s->Unlock(nullptr);
    HDC dc = nullptr;
    EXPECT_EQ(s->GetDC(&dc), DDERR_CANTCREATEDC);
    s->Release();
  }
  std::vector<DWORD> linear;
  IDirectDrawSurface7* chain = Make(Desc(DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX | DDSCAPS_SYSTEMMEMORY,
                                         16, 16, ddtest::FourCC(kFourCC_DXT1)));
  LevelSizes(chain, &linear);
  // The sides are 16, 8, 4, 2 and 1, which makes 16 blocks, 4 blocks and then one block for each
  // smaller level.
  EXPECT_EQ(linear, (std::vector<DWORD>{128, 32, 8, 8, 8}));
  chain->Release();
}

TEST_F(DirectDrawTest, LostSurfacesRefuseWorkUntilRestored) {
  IDirectDrawSurface7* s = Plain(4, 4, ddtest::Rgb565());
  IDirectDrawSurface7* other = Plain(4, 4, ddtest::Rgb565());
  // Marks a pixel so that the read after Restore can tell cleared memory from kept contents.
  SetRaw(s, 0, 0, 0x1234);
  EXPECT_EQ(s->IsLost(), DD_OK);
  LoseDirectDrawSurface(s);
  EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
  DDSURFACEDESC2 d;
  d.dwSize = sizeof(d);
  EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
  HDC dc = nullptr;
  EXPECT_EQ(s->GetDC(&dc), DDERR_SURFACELOST);
  // A lost surface stops a blit on either side, and the refused blits do not make the other
  // surface lost.
  EXPECT_EQ(s->Blt(nullptr, other, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(other->Blt(nullptr, s, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(other->IsLost(), DD_OK);

  ASSERT_EQ(s->Restore(), DD_OK);
  EXPECT_EQ(s->IsLost(), DD_OK);
  // A restored surface must be drawn again: its old contents are gone.
  EXPECT_EQ(Pixel(s, 0, 0), 0u);

  LoseAllDirectDrawSurfaces();
  EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(other->IsLost(), DDERR_SURFACELOST);
  // Brings back both surfaces in one call, where Restore above was called on a single one.
  ASSERT_EQ(dd_->RestoreAllSurfaces(), DD_OK);
  EXPECT_EQ(s->IsLost(), DD_OK);
  EXPECT_EQ(other->IsLost(), DD_OK);
  s->Release();
  other->Release();
}

TEST_F(DirectDrawTest, OlderSurfaceInterfaceIsTheSameSurface) {
  IDirectDrawSurface7* s7 = Plain(4, 4, ddtest::Rgb565());
  IDirectDrawSurface* s1 = nullptr;
  ASSERT_EQ(s7->QueryInterface(IID_IDirectDrawSurface, reinterpret_cast<void**>(&s1)), S_OK);
  IDirectDrawSurface7* back = nullptr;
  ASSERT_EQ(s1->QueryInterface(IID_IDirectDrawSurface7, reinterpret_cast<void**>(&back)), S_OK);
  EXPECT_EQ(back, s7);
  // The older interface takes the older description record, which has to carry its own size.
  DDSURFACEDESC old;
  std::memset(&old, 0, sizeof(old));
  old.dwSize = sizeof(old);
  ASSERT_EQ(s1->Lock(nullptr, &old, DDLOCK_WAIT, nullptr), DD_OK);
  // Written through the old interface and read back through the new one, which shows that both
  // reach the same memory.
  static_cast<WORD*>(old.lpSurface)[0] = 0xBEEF;
  s1->Unlock(nullptr);
  EXPECT_EQ(Pixel(s7, 0, 0), 0xBEEFu);
  // The DirectDraw object is reachable from the surface.
  void* dd = nullptr;
  ASSERT_EQ(s7->GetDDInterface(&dd), DD_OK);
  EXPECT_EQ(dd, dd_);
  // GetDDInterface hands out a reference, which is returned here so that the surface's user does
  // not keep the object alive.
  static_cast<IDirectDraw7*>(dd)->Release();
  back->Release();
  s1->Release();
  // All the interface pointers share one count, so 0 is reached only when back and s1 have been
  // returned as well.
  EXPECT_EQ(s7->Release(), 0u);
}

TEST_F(DirectDrawTest, ColorKeysAreKeptPerKind) {
  IDirectDrawSurface7* s = Plain(4, 4, ddtest::Rgb565());
  // The high value lies below the low one on purpose. SetColorKey is called without a range flag,
  // so it ignores the 0 and reads back 0x1F for both ends.
  DDCOLORKEY key{0x1F, 0};
  DDCOLORKEY out{};
  EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &out), DDERR_NOCOLORKEY);
  ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  ASSERT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &out), DD_OK);
  // Without a colour-space range the key is one value.
  EXPECT_EQ(out.dwColorSpaceLowValue, 0x1Fu);
  EXPECT_EQ(out.dwColorSpaceHighValue, 0x1Fu);
  // Source and destination keys are stored apart: setting the one leaves the other unset.
  EXPECT_EQ(s->GetColorKey(DDCKEY_DESTBLT, &out), DDERR_NOCOLORKEY);
  ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
  EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &out), DDERR_NOCOLORKEY);
  s->Release();
}

}  // namespace
