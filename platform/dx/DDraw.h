// The DirectDraw 7 interfaces, records and constants, over surfaces held in memory.
// Records keep the 32-bit Windows layout (the texture files carry a surface description
// byte for byte), so the surface pointer of a description is a 32-bit reference that
// converts to the memory pointer it names.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/dx/DxCom.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/WinError.h"
#include "platform/win32/WinTypes.h"

// ---------------------------------------------------------------------------------------
// Result codes.
#define _FACDD 0x876
// Sets the failure bit, puts the DirectDraw facility in the bits above 16 and the code in the low
// word: MAKE_DDHRESULT(450) is 0x887601C2. FAILED() therefore holds for each code built this way.
#define MAKE_DDHRESULT(code) MAKE_HRESULT(1, _FACDD, code)

#define DD_OK S_OK
// Also a success value, so SUCCEEDED() accepts it; a caller that has to tell it from DD_OK must
// compare for equality.
#define DD_FALSE S_FALSE
// Returned by enumeration callbacks to stop the walk, while DDENUMRET_OK asks for the next item. A
// callback that returns DD_OK, which is 0, therefore ends the enumeration after its first item.
#define DDENUMRET_CANCEL 0
#define DDENUMRET_OK 1

#define DDERR_ALREADYINITIALIZED MAKE_DDHRESULT(5)
#define DDERR_CANNOTATTACHSURFACE MAKE_DDHRESULT(10)
#define DDERR_CANNOTDETACHSURFACE MAKE_DDHRESULT(20)
#define DDERR_CURRENTLYNOTAVAIL MAKE_DDHRESULT(40)
#define DDERR_EXCEPTION MAKE_DDHRESULT(55)
// Shares its value with the general COM code, as do the invalid-parameter, out-of-memory and
// unsupported codes below. Testing for the DirectDraw facility would miss these four; compare
// whole values instead.
#define DDERR_GENERIC E_FAIL
#define DDERR_INVALIDCAPS MAKE_DDHRESULT(100)
#define DDERR_INVALIDCLIPLIST MAKE_DDHRESULT(110)
#define DDERR_INVALIDMODE MAKE_DDHRESULT(120)
#define DDERR_INVALIDOBJECT MAKE_DDHRESULT(130)
#define DDERR_INVALIDPARAMS E_INVALIDARG
#define DDERR_INVALIDPIXELFORMAT MAKE_DDHRESULT(145)
#define DDERR_INVALIDRECT MAKE_DDHRESULT(150)
#define DDERR_LOCKEDSURFACES MAKE_DDHRESULT(160)
#define DDERR_NO3D MAKE_DDHRESULT(170)
#define DDERR_NOCLIPLIST MAKE_DDHRESULT(205)
#define DDERR_NOCOOPERATIVELEVELSET MAKE_DDHRESULT(212)
#define DDERR_NOCOLORKEY MAKE_DDHRESULT(215)
#define DDERR_NOEXCLUSIVEMODE MAKE_DDHRESULT(225)
#define DDERR_NOFLIPHW MAKE_DDHRESULT(230)
#define DDERR_NOTFOUND MAKE_DDHRESULT(255)
#define DDERR_NOSTRETCHHW MAKE_DDHRESULT(310)
#define DDERR_OUTOFCAPS MAKE_DDHRESULT(360)
#define DDERR_OUTOFMEMORY E_OUTOFMEMORY
#define DDERR_OUTOFVIDEOMEMORY MAKE_DDHRESULT(380)
#define DDERR_PALETTEBUSY MAKE_DDHRESULT(387)
#define DDERR_COLORKEYNOTSET MAKE_DDHRESULT(400)
#define DDERR_SURFACEALREADYATTACHED MAKE_DDHRESULT(410)
#define DDERR_SURFACEALREADYDEPENDENT MAKE_DDHRESULT(420)
#define DDERR_SURFACEBUSY MAKE_DDHRESULT(430)
#define DDERR_CANTLOCKSURFACE MAKE_DDHRESULT(435)
#define DDERR_SURFACEISOBSCURED MAKE_DDHRESULT(440)
// The surface's memory is gone until it is restored. Restoring brings back memory, not the
// picture, so callers have to draw or load the contents again.
#define DDERR_SURFACELOST MAKE_DDHRESULT(450)
#define DDERR_SURFACENOTATTACHED MAKE_DDHRESULT(460)
#define DDERR_TOOBIGHEIGHT MAKE_DDHRESULT(470)
#define DDERR_TOOBIGSIZE MAKE_DDHRESULT(480)
#define DDERR_TOOBIGWIDTH MAKE_DDHRESULT(490)
#define DDERR_UNSUPPORTED E_NOTIMPL
#define DDERR_UNSUPPORTEDFORMAT MAKE_DDHRESULT(510)
#define DDERR_UNSUPPORTEDMASK MAKE_DDHRESULT(520)
// An answer to calls made without waiting: the surface is still busy and the same call may be
// retried. It is a failure code, yet not a reason to give up on the surface.
#define DDERR_WASSTILLDRAWING MAKE_DDHRESULT(540)
#define DDERR_INVALIDDIRECTDRAWGUID MAKE_DDHRESULT(561)
#define DDERR_PRIMARYSURFACEALREADYEXISTS MAKE_DDHRESULT(564)
#define DDERR_CLIPPERISUSINGHWND MAKE_DDHRESULT(567)
#define DDERR_NOCLIPPERATTACHED MAKE_DDHRESULT(568)
#define DDERR_NOHWND MAKE_DDHRESULT(569)
#define DDERR_HWNDALREADYSET MAKE_DDHRESULT(571)
#define DDERR_NOPALETTEATTACHED MAKE_DDHRESULT(572)
#define DDERR_BLTFASTCANTCLIP MAKE_DDHRESULT(574)
#define DDERR_NOTFLIPPABLE MAKE_DDHRESULT(582)
#define DDERR_NOTLOCKED MAKE_DDHRESULT(584)
#define DDERR_CANTCREATEDC MAKE_DDHRESULT(585)
#define DDERR_NODC MAKE_DDHRESULT(586)
#define DDERR_WRONGMODE MAKE_DDHRESULT(587)
#define DDERR_IMPLICITLYCREATED MAKE_DDHRESULT(588)
#define DDERR_NOTPALETTIZED MAKE_DDHRESULT(589)
#define DDERR_INVALIDSURFACETYPE MAKE_DDHRESULT(592)
#define DDERR_NOTONMIPMAPSUBLEVEL MAKE_DDHRESULT(603)
#define DDERR_DCALREADYCREATED MAKE_DDHRESULT(620)
#define DDERR_NOTPAGELOCKED MAKE_DDHRESULT(680)
// Lies outside the DirectDraw facility. The cast matters where long has 64 bits: the bare literal
// would be a positive number there and would not compare equal to the negative HRESULT.
#define DDERR_NOTINITIALIZED ((HRESULT)0x800401F0L)

// ---------------------------------------------------------------------------------------
// Flags.
#define DDSD_CAPS 0x00000001u
#define DDSD_HEIGHT 0x00000002u
#define DDSD_WIDTH 0x00000004u
// The DDSD_ flags tell which fields of a description hold a value. This one and DDSD_LINEARSIZE
// name the same four bytes, so the flag decides whether they are a row distance or a total size.
#define DDSD_PITCH 0x00000008u
#define DDSD_BACKBUFFERCOUNT 0x00000020u
#define DDSD_ZBUFFERBITDEPTH 0x00000040u
#define DDSD_ALPHABITDEPTH 0x00000080u
#define DDSD_LPSURFACE 0x00000800u
// Shares its storage in DDSURFACEDESC2 with the field of DDSD_FVF, so a description can carry a
// pixel format or a vertex format, not both.
#define DDSD_PIXELFORMAT 0x00001000u
#define DDSD_CKDESTOVERLAY 0x00002000u
#define DDSD_CKDESTBLT 0x00004000u
#define DDSD_CKSRCOVERLAY 0x00008000u
#define DDSD_CKSRCBLT 0x00010000u
// In DDSURFACEDESC2 the mipmap count, the refresh rate and the source vertex buffer handle
// overlap. Check the flag before reading, or a display mode's 60 Hz would pass for 60 mipmap
// levels.
#define DDSD_MIPMAPCOUNT 0x00020000u
#define DDSD_REFRESHRATE 0x00040000u
#define DDSD_LINEARSIZE 0x00080000u
#define DDSD_TEXTURESTAGE 0x00100000u
#define DDSD_FVF 0x00200000u
#define DDSD_SRCVBHANDLE 0x00400000u
#define DDSD_DEPTH 0x00800000u
#define DDSD_ALL 0x00FFF9EEu

#define DDSCAPS_ALPHA 0x00000002u
#define DDSCAPS_BACKBUFFER 0x00000004u
#define DDSCAPS_COMPLEX 0x00000008u
#define DDSCAPS_FLIP 0x00000010u
#define DDSCAPS_FRONTBUFFER 0x00000020u
#define DDSCAPS_OFFSCREENPLAIN 0x00000040u
#define DDSCAPS_OVERLAY 0x00000080u
#define DDSCAPS_PALETTE 0x00000100u
#define DDSCAPS_PRIMARYSURFACE 0x00000200u
#define DDSCAPS_SYSTEMMEMORY 0x00000800u
#define DDSCAPS_TEXTURE 0x00001000u
#define DDSCAPS_3DDEVICE 0x00002000u
#define DDSCAPS_VIDEOMEMORY 0x00004000u
#define DDSCAPS_VISIBLE 0x00008000u
#define DDSCAPS_WRITEONLY 0x00010000u
#define DDSCAPS_ZBUFFER 0x00020000u
#define DDSCAPS_OWNDC 0x00040000u
#define DDSCAPS_MIPMAP 0x00400000u
#define DDSCAPS_ALLOCONLOAD 0x04000000u
#define DDSCAPS_LOCALVIDMEM 0x10000000u
#define DDSCAPS_NONLOCALVIDMEM 0x20000000u

// These bits belong in dwCaps2 and reuse numbers of the DDSCAPS_ set: 0x00000200 is a cube map
// here but the primary surface in dwCaps. Mixing the two fields compiles without complaint.
#define DDSCAPS2_HINTDYNAMIC 0x00000004u
#define DDSCAPS2_HINTSTATIC 0x00000008u
#define DDSCAPS2_TEXTUREMANAGE 0x00000010u
#define DDSCAPS2_OPAQUE 0x00000080u
#define DDSCAPS2_CUBEMAP 0x00000200u
#define DDSCAPS2_MIPMAPSUBLEVEL 0x00010000u
#define DDSCAPS2_D3DTEXTUREMANAGE 0x00020000u
#define DDSCAPS2_VOLUME 0x00200000u

// Goes together with DDPF_RGB rather than replacing it. SurfaceFormat::FromPixelFormat ignores the
// alpha mask of an RGB format when this bit is clear.
#define DDPF_ALPHAPIXELS 0x00000001u
#define DDPF_ALPHA 0x00000002u
#define DDPF_FOURCC 0x00000004u
#define DDPF_PALETTEINDEXED4 0x00000008u
#define DDPF_PALETTEINDEXEDTO8 0x00000010u
#define DDPF_PALETTEINDEXED8 0x00000020u
#define DDPF_RGB 0x00000040u
#define DDPF_COMPRESSED 0x00000080u
#define DDPF_RGBTOYUV 0x00000100u
#define DDPF_YUV 0x00000200u
#define DDPF_ZBUFFER 0x00000400u
#define DDPF_PALETTEINDEXED1 0x00000800u
#define DDPF_PALETTEINDEXED2 0x00001000u
#define DDPF_ZPIXELS 0x00002000u
#define DDPF_STENCILBUFFER 0x00004000u
#define DDPF_ALPHAPREMULT 0x00008000u
#define DDPF_LUMINANCE 0x00020000u
#define DDPF_BUMPLUMINANCE 0x00040000u
#define DDPF_BUMPDUDV 0x00080000u

#define DDSCL_FULLSCREEN 0x00000001u
#define DDSCL_ALLOWREBOOT 0x00000002u
#define DDSCL_NOWINDOWCHANGES 0x00000004u
#define DDSCL_NORMAL 0x00000008u
// Requested together with DDSCL_FULLSCREEN; DDSCL_NORMAL is the windowed alternative.
#define DDSCL_EXCLUSIVE 0x00000010u
#define DDSCL_ALLOWMODEX 0x00000040u
#define DDSCL_SETFOCUSWINDOW 0x00000080u
#define DDSCL_SETDEVICEWINDOW 0x00000100u
#define DDSCL_CREATEDEVICEWINDOW 0x00000200u
#define DDSCL_MULTITHREADED 0x00000400u
#define DDSCL_FPUSETUP 0x00000800u
#define DDSCL_FPUPRESERVE 0x00001000u

// Zero, so it is the default and cannot be tested with a bitwise and. DDBLTFAST_NOCOLORKEY below
// is the same kind of constant.
#define DDLOCK_SURFACEMEMORYPTR 0x00000000u
#define DDLOCK_WAIT 0x00000001u
#define DDLOCK_EVENT 0x00000002u
#define DDLOCK_READONLY 0x00000010u
#define DDLOCK_WRITEONLY 0x00000020u
#define DDLOCK_NOSYSLOCK 0x00000800u
#define DDLOCK_NOOVERWRITE 0x00001000u
#define DDLOCK_DISCARDCONTENTS 0x00002000u
#define DDLOCK_DONOTWAIT 0x00004000u

#define DDBLT_ASYNC 0x00000200u
// Takes its value from dwFillColor of the DDBLTFX record, whereas DDBLT_DEPTHFILL reads
// dwFillDepth, which occupies the same bytes.
#define DDBLT_COLORFILL 0x00000400u
#define DDBLT_DDFX 0x00000800u
#define DDBLT_DDROPS 0x00001000u
#define DDBLT_KEYDEST 0x00002000u
#define DDBLT_KEYDESTOVERRIDE 0x00004000u
// Uses the key stored on the source surface by SetColorKey. DDBLT_KEYSRCOVERRIDE takes
// ddckSrcColorkey from the DDBLTFX record instead; the two destination flags differ in the same
// way.
#define DDBLT_KEYSRC 0x00008000u
#define DDBLT_KEYSRCOVERRIDE 0x00010000u
#define DDBLT_ROP 0x00020000u
#define DDBLT_ROTATIONANGLE 0x00040000u
#define DDBLT_ZBUFFER 0x00080000u
#define DDBLT_WAIT 0x01000000u
#define DDBLT_DEPTHFILL 0x02000000u
#define DDBLT_DONOTWAIT 0x08000000u

// BltFast has its own flag set. Its wait bit is 0x00000010 while that of Blt is 0x01000000, so the
// flags of one call mean something else, or nothing, to the other.
#define DDBLTFAST_NOCOLORKEY 0x00000000u
#define DDBLTFAST_SRCCOLORKEY 0x00000001u
#define DDBLTFAST_DESTCOLORKEY 0x00000002u
#define DDBLTFAST_WAIT 0x00000010u
#define DDBLTFAST_DONOTWAIT 0x00000020u

// Marks the key as a range from the low to the high value. The other bits select which of the four
// keys of a surface is meant.
#define DDCKEY_COLORSPACE 0x00000001u
#define DDCKEY_DESTBLT 0x00000002u
#define DDCKEY_DESTOVERLAY 0x00000004u
#define DDCKEY_SRCBLT 0x00000008u
#define DDCKEY_SRCOVERLAY 0x00000010u

#define DDFLIP_WAIT 0x00000001u
#define DDFLIP_DONOTWAIT 0x00000020u
// The status queries answer through their result code: DD_OK for ready and DDERR_WASSTILLDRAWING
// for busy.
#define DDGBS_CANBLT 0x00000001u
#define DDGBS_ISBLTDONE 0x00000002u
#define DDGFS_CANFLIP 0x00000001u
#define DDGFS_ISFLIPDONE 0x00000002u

#define DDPCAPS_4BIT 0x00000001u
#define DDPCAPS_8BITENTRIES 0x00000002u
#define DDPCAPS_8BIT 0x00000004u
#define DDPCAPS_PRIMARYSURFACE 0x00000010u
#define DDPCAPS_ALLOW256 0x00000040u
#define DDPCAPS_1BIT 0x00000100u
#define DDPCAPS_2BIT 0x00000200u

// The capability bits are spread over separate fields of DDCAPS: DDCAPS_ in dwCaps, DDCAPS2_ in
// dwCaps2 and DDCKEYCAPS_ in dwCKeyCaps. The value 0x00000200 means stretching in the first and
// source color keys in the last.
#define DDCAPS_BLT 0x00000040u
#define DDCAPS_BLTCOLORFILL 0x04000000u
#define DDCAPS_BLTSTRETCH 0x00000200u
#define DDCAPS_COLORKEY 0x00400000u
#define DDCAPS_CANBLTSYSMEM 0x80000000u
#define DDCAPS2_WIDESURFACES 0x00001000u
#define DDCKEYCAPS_SRCBLT 0x00000200u

#define DDENUM_ATTACHEDSECONDARYDEVICES 0x00000001u
#define DDENUM_DETACHEDSECONDARYDEVICES 0x00000002u
#define DDENUM_NONDISPLAYDEVICES 0x00000004u
#define DDEDM_REFRESHRATES 0x00000001u
#define DDEDM_STANDARDVGAMODES 0x00000002u
#define DDWAITVB_BLOCKBEGIN 0x00000001u

// ---------------------------------------------------------------------------------------
// Records.

// 32-bit reference to locked surface memory; it answers the pointer while the surface
// lives and null afterwards. Trivial, so that descriptions can be cleared with memset
// and copied from files like the other records.
class SurfaceMemoryRef {
 public:
  // Defaulted to keep the type trivial, which leaves the token unset in a plain local variable.
  // Clear the enclosing record or write SurfaceMemoryRef r{} before reading it; an initializer on
  // the member would break the triviality check below.
  SurfaceMemoryRef() = default;
  // Token 0 stands for no memory, which is also what memset to zero leaves behind.
  SurfaceMemoryRef(std::nullptr_t) : token_(0) {}
  SurfaceMemoryRef& operator=(std::nullptr_t) {
    token_ = 0;
    return *this;
  }
  // Resolves the token on each call. A raw pointer taken from an earlier call does not turn null
  // when the surface goes away, so ask again rather than keep it.
  void* Get() const;
  // The destination picks T, so BYTE* p = desc.lpSurface compiles as it would with a real pointer
  // field. The cast is unchecked: the caller answers for T matching the pixel layout.
  template <class T>
  operator T*() const {
    return static_cast<T*>(Get());
  }
  // Compares the resolved pointer, not the token. A reference to a surface that no longer lives
  // equals nullptr although Token() still answers a nonzero number.
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  DWORD Token() const { return token_; }
  // Takes the number as it is, with no check that it names living memory; that shows when Get()
  // resolves it. Token() and FromToken() round-trip a reference through a plain DWORD.
  static SurfaceMemoryRef FromToken(DWORD token) {
    SurfaceMemoryRef r;
    r.token_ = token;
    return r;
  }

 private:
  // The sole data member, and 32 bits wide on every build. A real pointer here would take 8 bytes
  // on 64-bit builds and move each field that follows it in a description.
  DWORD token_;
};

#pragma pack(push, 1)

// An inclusive range of raw pixel values in the surface's own format, not of 0xRRGGBB colors.
// Magenta on a 5-6-5 surface is 0xF81F in both fields, since a single color has equal ends.
struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue;
  DWORD dwColorSpaceHighValue;
};
using LPDDCOLORKEY = DDCOLORKEY*;

struct DDSCAPS {
  DWORD dwCaps;
};
using LPDDSCAPS = DDSCAPS*;

// Begins with the same DWORD as DDSCAPS, so the first four bytes mean the same in both. The extra
// words are why the two surface interfaces take different caps pointers.
struct DDSCAPS2 {
  DWORD dwCaps;
  DWORD dwCaps2;
  DWORD dwCaps3;
  union {
    DWORD dwCaps4;
    DWORD dwVolumeDepth;
  };
};
using LPDDSCAPS2 = DDSCAPS2*;

// dwFlags decides which member of each union is meaningful, so read it first. dwSize must be set
// to 32, as SurfaceFormat::FromPixelFormat turns down a record with another size.
struct DDPIXELFORMAT {
  DWORD dwSize;
  DWORD dwFlags;
  // Four characters packed with the first in the low byte, so DXT1 reads 0x31545844. It counts
  // when DDPF_FOURCC is set.
  DWORD dwFourCC;
  union {
    DWORD dwRGBBitCount;
    DWORD dwYUVBitCount;
    DWORD dwZBufferBitDepth;
    DWORD dwAlphaBitDepth;
    DWORD dwLuminanceBitCount;
    DWORD dwBumpBitCount;
  };
  // The masks select bits of a whole pixel value. For 5-6-5 the red, green and blue masks are
  // 0xF800, 0x07E0 and 0x001F.
  union {
    DWORD dwRBitMask;
    DWORD dwYBitMask;
    DWORD dwStencilBitDepth;
    DWORD dwLuminanceBitMask;
    DWORD dwBumpDuBitMask;
  };
  // A depth format keeps its depth mask in the bytes that hold green in an RGB format. Writing
  // dwZBitMask therefore overwrites dwGBitMask.
  union {
    DWORD dwGBitMask;
    DWORD dwUBitMask;
    DWORD dwZBitMask;
    DWORD dwBumpDvBitMask;
  };
  union {
    DWORD dwBBitMask;
    DWORD dwVBitMask;
    DWORD dwStencilBitMask;
    DWORD dwBumpLuminanceBitMask;
  };
  union {
    DWORD dwRGBAlphaBitMask;
    DWORD dwYUVAlphaBitMask;
    DWORD dwLuminanceAlphaBitMask;
    DWORD dwRGBZBitMask;
    DWORD dwYUVZBitMask;
  };
};
using LPDDPIXELFORMAT = DDPIXELFORMAT*;

// Callers set dwSize to 124 and mark each field they fill in dwFlags. The field order and the
// packing are part of the file layout, so a field must not be added, moved or widened.
struct DDSURFACEDESC2 {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwHeight;
  DWORD dwWidth;
  // The pitch is the distance in bytes between rows and may exceed the width times the pixel size,
  // so step through rows with it. Block-compressed images give the total instead: 64 by 64 in DXT1
  // is 16 * 16 blocks of 8 bytes, or 2048.
  union {
    LONG lPitch;
    DWORD dwLinearSize;
  };
  union {
    DWORD dwBackBufferCount;
    DWORD dwDepth;
  };
  union {
    DWORD dwMipMapCount;
    DWORD dwRefreshRate;
    DWORD dwSrcVBHandle;
  };
  DWORD dwAlphaBitDepth;
  DWORD dwReserved;
  // Lies at offset 36 and takes four bytes, which puts the color keys at 40 and the pixel format
  // at 72.
  SurfaceMemoryRef lpSurface;
  union {
    DDCOLORKEY ddckCKDestOverlay;
    DWORD dwEmptyFaceColor;
  };
  DDCOLORKEY ddckCKDestBlt;
  DDCOLORKEY ddckCKSrcOverlay;
  DDCOLORKEY ddckCKSrcBlt;
  // The vertex format falls on the bytes of ddpfPixelFormat.dwSize. A description carrying one
  // therefore fails the size check if it is handed on as a pixel format.
  union {
    DDPIXELFORMAT ddpfPixelFormat;
    DWORD dwFVF;
  };
  DDSCAPS2 ddsCaps;
  DWORD dwTextureStage;
};
using LPDDSURFACEDESC2 = DDSURFACEDESC2*;

// The description of the older surface interface.
struct DDSURFACEDESC {
  // 108 here against 124 for DDSURFACEDESC2. The two records agree in offsets up to the first caps
  // word at 104, so code given untyped bytes can tell them apart by this field.
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwHeight;
  DWORD dwWidth;
  union {
    LONG lPitch;
    DWORD dwLinearSize;
  };
  DWORD dwBackBufferCount;
  // The depth-buffer bit count appears here but not in DDSURFACEDESC2, where the pixel format
  // carries it. Converting between the two records has to move that value and cannot simply copy
  // the bytes.
  union {
    DWORD dwMipMapCount;
    DWORD dwZBufferBitDepth;
    DWORD dwRefreshRate;
  };
  DWORD dwAlphaBitDepth;
  DWORD dwReserved;
  SurfaceMemoryRef lpSurface;
  DDCOLORKEY ddckCKDestOverlay;
  DDCOLORKEY ddckCKDestBlt;
  DDCOLORKEY ddckCKSrcOverlay;
  DDCOLORKEY ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
};
using LPDDSURFACEDESC = DDSURFACEDESC*;

// Blit effects. The surface-pointer alternatives of the unions are left out: nothing here
// uses them and they would change the record's size on 64-bit builds.
struct DDBLTFX {
  // Set to 100 by the caller. Which of the remaining fields are read depends on the DDBLT_ flags
  // given to Blt, so the others may stay zero.
  DWORD dwSize;
  DWORD dwDDFX;
  DWORD dwROP;
  DWORD dwDDROP;
  DWORD dwRotationAngle;
  DWORD dwZBufferOpCode;
  DWORD dwZBufferLow;
  DWORD dwZBufferHigh;
  DWORD dwZBufferBaseDest;
  DWORD dwZDestConstBitDepth;
  DWORD dwZDestConst;
  DWORD dwZSrcConstBitDepth;
  DWORD dwZSrcConst;
  DWORD dwAlphaEdgeBlendBitDepth;
  DWORD dwAlphaEdgeBlend;
  DWORD dwReserved;
  DWORD dwAlphaDestConstBitDepth;
  DWORD dwAlphaDestConst;
  DWORD dwAlphaSrcConstBitDepth;
  DWORD dwAlphaSrcConst;
  // A raw value in the destination's pixel format: white is 0xFFFF on a 5-6-5 surface and
  // 0x00FFFFFF on a 32-bit one without alpha.
  union {
    DWORD dwFillColor;
    DWORD dwFillDepth;
    DWORD dwFillPixel;
  };
  DDCOLORKEY ddckDestColorkey;
  DDCOLORKEY ddckSrcColorkey;
};
using LPDDBLTFX = DDBLTFX*;

// GetCaps takes two of these, one for the driver and one for the software layer. The caller sets
// dwSize to 380 in each record it passes.
struct DDCAPS {
  DWORD dwSize;
  DWORD dwCaps;
  DWORD dwCaps2;
  DWORD dwCKeyCaps;
  DWORD dwFXCaps;
  DWORD dwFXAlphaCaps;
  DWORD dwPalCaps;
  DWORD dwSVCaps;
  DWORD dwAlphaBltConstBitDepths;
  DWORD dwAlphaBltPixelBitDepths;
  DWORD dwAlphaBltSurfaceBitDepths;
  DWORD dwAlphaOverlayConstBitDepths;
  DWORD dwAlphaOverlayPixelBitDepths;
  DWORD dwAlphaOverlaySurfaceBitDepths;
  DWORD dwZBufferBitDepths;
  DWORD dwVidMemTotal;
  DWORD dwVidMemFree;
  DWORD dwMaxVisibleOverlays;
  DWORD dwCurrVisibleOverlays;
  DWORD dwNumFourCCCodes;
  DWORD dwAlignBoundarySrc;
  DWORD dwAlignSizeSrc;
  DWORD dwAlignBoundaryDest;
  DWORD dwAlignSizeDest;
  DWORD dwAlignStrideAlign;
  // One bit for each of the 256 raster operations: operation r is bit r & 31 of word r >> 5. Plain
  // copying, 0xCC, is thus bit 12 of word 6.
  DWORD dwRops[8];
  // The one-word caps keep their old place so that later offsets hold. The four-word form stands
  // at the end of the record, at offset 364.
  DDSCAPS ddsOldCaps;
  DWORD dwMinOverlayStretch;
  DWORD dwMaxOverlayStretch;
  DWORD dwMinLiveVideoStretch;
  DWORD dwMaxLiveVideoStretch;
  DWORD dwMinHwCodecStretch;
  DWORD dwMaxHwCodecStretch;
  DWORD dwReserved1;
  DWORD dwReserved2;
  DWORD dwReserved3;
  DWORD dwSVBCaps;
  DWORD dwSVBCKeyCaps;
  DWORD dwSVBFXCaps;
  DWORD dwSVBRops[8];
  DWORD dwVSBCaps;
  DWORD dwVSBCKeyCaps;
  DWORD dwVSBFXCaps;
  DWORD dwVSBRops[8];
  DWORD dwSSBCaps;
  DWORD dwSSBCKeyCaps;
  DWORD dwSSBFXCaps;
  DWORD dwSSBRops[8];
  DWORD dwMaxVideoPorts;
  DWORD dwCurrVideoPorts;
  DWORD dwSVBCaps2;
  DWORD dwNLVBCaps;
  DWORD dwNLVBCaps2;
  DWORD dwNLVBCKeyCaps;
  DWORD dwNLVBFXCaps;
  DWORD dwNLVBRops[8];
  DDSCAPS2 ddsCaps;
};
using LPDDCAPS = DDCAPS*;

#pragma pack(pop)

static_assert(sizeof(SurfaceMemoryRef) == 4);
// Clearing with memset and copying raw bytes are valid because the record is trivial. A default
// member initializer or a virtual method in a nested type would stop the build here.
static_assert(std::is_trivial_v<DDSURFACEDESC2>);
static_assert(sizeof(DDCOLORKEY) == 8);
static_assert(sizeof(DDSCAPS2) == 16);
static_assert(sizeof(DDPIXELFORMAT) == 32);
static_assert(sizeof(DDSURFACEDESC2) == 124);
// The total size alone would not notice two fields trading places or widths, so the offset of the
// pixel format is pinned too.
static_assert(offsetof(DDSURFACEDESC2, ddpfPixelFormat) == 72);
static_assert(sizeof(DDSURFACEDESC) == 108);
static_assert(sizeof(DDBLTFX) == 100);
static_assert(sizeof(DDCAPS) == 380);

// ---------------------------------------------------------------------------------------
// Interfaces.
struct IDirectDraw;
// Named ahead of their definitions because the methods and callbacks take pointers to one
// another's interfaces. Until a definition is seen, such a pointer cannot be converted to
// IUnknown*.
struct IDirectDraw7;
struct IDirectDrawSurface;
struct IDirectDrawSurface7;
struct IDirectDrawClipper;
struct IDirectDrawPalette;
using LPDIRECTDRAW = IDirectDraw*;
using LPDIRECTDRAW7 = IDirectDraw7*;
using LPDIRECTDRAWSURFACE = IDirectDrawSurface*;
using LPDIRECTDRAWSURFACE7 = IDirectDrawSurface7*;
using LPDIRECTDRAWCLIPPER = IDirectDrawClipper*;
using LPDIRECTDRAWPALETTE = IDirectDrawPalette*;

// These ids are what QueryInterface and DirectDrawCreateEx are asked with. As inline constants
// they are one object across the program and need no separate definition to link against.
inline constexpr IID IID_IDirectDraw = {0xB148DCB5, 0xCFC0, 0x428F, {0x87, 0x4A, 0x64, 0x73, 0xEB, 0xF6, 0xD5, 0xAA}};
inline constexpr IID IID_IDirectDraw7 = {0x53D7EBA6, 0x8FB7, 0x40FE, {0x80, 0xD7, 0x6D, 0x93, 0x2B, 0x48, 0x66, 0x36}};
inline constexpr IID IID_IDirectDrawSurface = {0x36E3784D, 0xE8AA, 0x4DCA, {0x8C, 0x1F, 0x9B, 0xC0, 0x3F, 0x66, 0x19, 0x44}};
inline constexpr IID IID_IDirectDrawSurface7 = {0xE87C6297, 0xBCA0, 0x4890, {0xBB, 0xDB, 0xB5, 0x91, 0x27, 0xD2, 0xA4, 0xF4}};
inline constexpr IID IID_IDirectDrawClipper = {0xDA1CCA53, 0xE36F, 0x4AE1, {0x83, 0xA4, 0x2B, 0xC5, 0x3D, 0xAB, 0x06, 0xB4}};
inline constexpr IID IID_IDirectDrawPalette = {0xE4E688C1, 0x17FD, 0x48A4, {0x93, 0x21, 0x18, 0x9D, 0xE4, 0x93, 0x20, 0xFB}};

using LPDDENUMCALLBACKA = BOOL(WINAPI*)(GUID* lpGUID, LPSTR description, LPSTR driverName, LPVOID context);
using LPDDENUMCALLBACKEXA = BOOL(WINAPI*)(GUID* lpGUID, LPSTR description, LPSTR driverName, LPVOID context,
                                          HMONITOR monitor);
using LPDDENUMMODESCALLBACK2 = HRESULT(WINAPI*)(LPDDSURFACEDESC2 desc, LPVOID context);
using LPDDENUMSURFACESCALLBACK7 = HRESULT(WINAPI*)(LPDIRECTDRAWSURFACE7 surface, LPDDSURFACEDESC2 desc,
                                                   LPVOID context);

// The first DirectDraw interface; it exists to be queried for the seventh.
struct IDirectDraw : IUnknown {};

// Callers reach the methods through the slot order declared here, so after a method is added or
// moved, implementations and callers must be rebuilt together. Objects handed out by the Create
// methods carry a reference that the caller releases.
struct IDirectDraw7 : IUnknown {
  STDMETHOD(Compact)() PURE;
  STDMETHOD(CreateClipper)(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) PURE;
  STDMETHOD(CreatePalette)(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                           IUnknown* outer) PURE;
  // The description is a request: its dwFlags must mark the fields that count, such as DDSD_CAPS
  // for the kind of surface. The cooperative level has to be set beforehand.
  STDMETHOD(CreateSurface)(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* surface, IUnknown* outer) PURE;
  // The context comes before the callback here and in EnumAttachedSurfaces, the reverse of
  // DirectDrawEnumerateA. The description filters the modes; it does not receive them.
  STDMETHOD(EnumDisplayModes)(DWORD flags, LPDDSURFACEDESC2 desc, LPVOID context,
                              LPDDENUMMODESCALLBACK2 callback) PURE;
  STDMETHOD(GetCaps)(LPDDCAPS driverCaps, LPDDCAPS helCaps) PURE;
  STDMETHOD(GetDisplayMode)(LPDDSURFACEDESC2 desc) PURE;
  // Both totals are 32-bit byte counts and cannot express 4 GiB or more.
  STDMETHOD(GetAvailableVidMem)(LPDDSCAPS2 caps, LPDWORD total, LPDWORD free) PURE;
  STDMETHOD(RestoreAllSurfaces)() PURE;
  STDMETHOD(RestoreDisplayMode)() PURE;
  STDMETHOD(SetCooperativeLevel)(HWND window, DWORD flags) PURE;
  // A refresh rate of 0 leaves the choice to the driver.
  STDMETHOD(SetDisplayMode)(DWORD width, DWORD height, DWORD bpp, DWORD refreshRate, DWORD flags) PURE;
  STDMETHOD(TestCooperativeLevel)() PURE;
  STDMETHOD(WaitForVerticalBlank)(DWORD flags, HANDLE event) PURE;
};

struct IDirectDrawClipper : IUnknown {
  // Region data varies in length with its number of rectangles, which is why a byte count travels
  // beside the buffer.
  STDMETHOD(GetClipList)(LPRECT rect, LPRGNDATA clipList, LPDWORD size) PURE;
  STDMETHOD(GetHWnd)(HWND* window) PURE;
  STDMETHOD(Initialize)(LPDIRECTDRAW dd, DWORD flags) PURE;
  STDMETHOD(IsClipListChanged)(BOOL* changed) PURE;
  STDMETHOD(SetClipList)(LPRGNDATA clipList, DWORD flags) PURE;
  // A clipper follows either a window or an explicit list; DDERR_CLIPPERISUSINGHWND is the code
  // for setting a list while a window is attached.
  STDMETHOD(SetHWnd)(DWORD flags, HWND window) PURE;
};

struct IDirectDrawPalette : IUnknown {
  STDMETHOD(GetCaps)(LPDWORD caps) PURE;
  STDMETHOD(GetEntries)(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY entries) PURE;
  STDMETHOD(Initialize)(LPDIRECTDRAW dd, DWORD flags, LPPALETTEENTRY entries) PURE;
  STDMETHOD(SetEntries)(DWORD flags, DWORD start, DWORD count, LPPALETTEENTRY entries) PURE;
};

// The older surface interface of the same surfaces.
struct IDirectDrawSurface : IUnknown {
  // No inheritance links this interface with IDirectDrawSurface7, so go from one to the other with
  // QueryInterface, not with a cast. The attached pointer has to be of the older type as well.
  STDMETHOD(AddAttachedSurface)(LPDIRECTDRAWSURFACE surface) PURE;
  STDMETHOD(Blt)(LPRECT destRect, LPDIRECTDRAWSURFACE source, LPRECT sourceRect, DWORD flags,
                 LPDDBLTFX fx) PURE;
  // Takes a corner instead of a rectangle, so it cannot stretch. The coordinates are unsigned: a
  // sprite partly off the left or top edge must have its source rectangle trimmed first.
  STDMETHOD(BltFast)(DWORD x, DWORD y, LPDIRECTDRAWSURFACE source, LPRECT sourceRect, DWORD flags) PURE;
  STDMETHOD(DeleteAttachedSurface)(DWORD flags, LPDIRECTDRAWSURFACE surface) PURE;
  STDMETHOD(GetAttachedSurface)(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* surface) PURE;
  STDMETHOD(GetCaps)(LPDDSCAPS caps) PURE;
  STDMETHOD(GetClipper)(LPDIRECTDRAWCLIPPER* clipper) PURE;
  STDMETHOD(GetColorKey)(DWORD flags, LPDDCOLORKEY key) PURE;
  STDMETHOD(GetDC)(HDC* dc) PURE;
  STDMETHOD(GetPixelFormat)(LPDDPIXELFORMAT format) PURE;
  STDMETHOD(GetSurfaceDesc)(LPDDSURFACEDESC desc) PURE;
  STDMETHOD(IsLost)() PURE;
  // Hands the memory and pitch back through the description. Each successful lock needs a matching
  // Unlock before the surface is used for blits again.
  STDMETHOD(Lock)(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) PURE;
  STDMETHOD(ReleaseDC)(HDC dc) PURE;
  STDMETHOD(Restore)() PURE;
  STDMETHOD(SetClipper)(LPDIRECTDRAWCLIPPER clipper) PURE;
  STDMETHOD(SetColorKey)(DWORD flags, LPDDCOLORKEY key) PURE;
  STDMETHOD(SetPalette)(LPDIRECTDRAWPALETTE palette) PURE;
  // Takes the locked memory pointer, while the method of IDirectDrawSurface7 takes the locked
  // rectangle. As any object pointer converts to LPVOID, passing a rectangle here by mistake still
  // compiles.
  STDMETHOD(Unlock)(LPVOID memory) PURE;
};

struct IDirectDrawSurface7 : IUnknown {
  STDMETHOD(AddAttachedSurface)(LPDIRECTDRAWSURFACE7 surface) PURE;
  STDMETHOD(Blt)(LPRECT destRect, LPDIRECTDRAWSURFACE7 source, LPRECT sourceRect, DWORD flags,
                 LPDDBLTFX fx) PURE;
  // Batched blits are not offered (DDERR_UNSUPPORTED); the record is never filled.
  STDMETHOD(BltBatch)(LPVOID batch, DWORD count, DWORD flags) PURE;
  STDMETHOD(BltFast)(DWORD x, DWORD y, LPDIRECTDRAWSURFACE7 source, LPRECT sourceRect, DWORD flags) PURE;
  STDMETHOD(DeleteAttachedSurface)(DWORD flags, LPDIRECTDRAWSURFACE7 surface) PURE;
  STDMETHOD(EnumAttachedSurfaces)(LPVOID context, LPDDENUMSURFACESCALLBACK7 callback) PURE;
  // A null target asks for the next surface of the flipping chain.
  STDMETHOD(Flip)(LPDIRECTDRAWSURFACE7 target, DWORD flags) PURE;
  // The caps pick among the attached surfaces, for example DDSCAPS_BACKBUFFER. The surface comes
  // back with a reference of its own, so a walk along a mipmap chain must release each level it
  // leaves.
  STDMETHOD(GetAttachedSurface)(LPDDSCAPS2 caps, LPDIRECTDRAWSURFACE7* surface) PURE;
  STDMETHOD(GetBltStatus)(DWORD flags) PURE;
  STDMETHOD(GetCaps)(LPDDSCAPS2 caps) PURE;
  STDMETHOD(GetClipper)(LPDIRECTDRAWCLIPPER* clipper) PURE;
  STDMETHOD(GetColorKey)(DWORD flags, LPDDCOLORKEY key) PURE;
  // Pairs with ReleaseDC; the surface counts as busy while the device context is out.
  STDMETHOD(GetDC)(HDC* dc) PURE;
  STDMETHOD(GetFlipStatus)(DWORD flags) PURE;
  STDMETHOD(GetPalette)(LPDIRECTDRAWPALETTE* palette) PURE;
  STDMETHOD(GetPixelFormat)(LPDDPIXELFORMAT format) PURE;
  STDMETHOD(GetSurfaceDesc)(LPDDSURFACEDESC2 desc) PURE;
  // Answers a result code, not a BOOL: DD_OK, which is zero, means that the surface is still
  // there.
  STDMETHOD(IsLost)() PURE;
  STDMETHOD(Lock)(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event) PURE;
  STDMETHOD(ReleaseDC)(HDC dc) PURE;
  STDMETHOD(Restore)() PURE;
  STDMETHOD(SetClipper)(LPDIRECTDRAWCLIPPER clipper) PURE;
  STDMETHOD(SetColorKey)(DWORD flags, LPDDCOLORKEY key) PURE;
  STDMETHOD(SetPalette)(LPDIRECTDRAWPALETTE palette) PURE;
  STDMETHOD(Unlock)(LPRECT rect) PURE;
  // Untyped, so the compiler cannot check the interface pointer variable given here. The pointer
  // received counts as a reference to release.
  STDMETHOD(GetDDInterface)(LPVOID* dd) PURE;
  STDMETHOD(PageLock)(DWORD flags) PURE;
  STDMETHOD(PageUnlock)(DWORD flags) PURE;
  STDMETHOD(SetSurfaceDesc)(LPDDSURFACEDESC2 desc, DWORD flags) PURE;
  // Lets a holder of a derived copy see whether the contents have changed since: keep the value
  // and compare later. ChangeUniquenessValue forces a difference by hand.
  STDMETHOD(GetUniquenessValue)(LPDWORD value) PURE;
  STDMETHOD(ChangeUniquenessValue)() PURE;
};

// ---------------------------------------------------------------------------------------
// Creation and enumeration. There is one driver, the default one (null GUID).
HRESULT WINAPI DirectDrawCreate(GUID* guid, LPDIRECTDRAW* dd, IUnknown* outer);
// Goes straight to the interface named by iid, whereas the object from DirectDrawCreate must first
// be queried for IDirectDraw7 to do any work. The variable behind dd must have the type that iid
// names.
HRESULT WINAPI DirectDrawCreateEx(GUID* guid, LPVOID* dd, REFIID iid, IUnknown* outer);
HRESULT WINAPI DirectDrawCreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer);
HRESULT WINAPI DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, LPVOID context);
// The callback receives a monitor handle as a fifth argument, so the callbacks of the two
// functions are not interchangeable.
HRESULT WINAPI DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, LPVOID context, DWORD flags);
// Plain text replacement: any other identifier spelled this way is renamed too. Strings passed to
// the callback are narrow ones.
#define DirectDrawEnumerate DirectDrawEnumerateA
#define DirectDrawEnumerateEx DirectDrawEnumerateExA

// Test support: every surface of every DirectDraw object reports itself lost (as after a
// mode change) until restored.
void LoseAllDirectDrawSurfaces();
// Test support: one surface is lost until restored.
void LoseDirectDrawSurface(IDirectDrawSurface7* surface);
