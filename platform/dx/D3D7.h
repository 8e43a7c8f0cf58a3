// The Direct3D 7 interfaces over the software device. IDirect3D7 is queried from a
// DirectDraw object; it offers one device, the RGB device, which renders into a 3D
// render-target surface and its attached 16-bit z-buffer.
#pragma once

#include "platform/dx/D3D7Types.h"
#include "platform/dx/D3DTypes.h"
#include "platform/dx/DDraw.h"
#include "platform/dx/DxCom.h"

// ---------------------------------------------------------------------------------------
// Results.
#define D3D_OK DD_OK
// The texture format enumeration stops when the callback answers CANCEL and goes on for any other
// answer.
#define D3DENUMRET_CANCEL DDENUMRET_CANCEL
#define D3DENUMRET_OK DDENUMRET_OK

#define D3DERR_INVALID_DEVICE MAKE_DDHRESULT(705)
#define D3DERR_INITFAILED MAKE_DDHRESULT(706)
// BeginScene was called while a scene was open; scenes do not nest.
#define D3DERR_SCENE_IN_SCENE MAKE_DDHRESULT(790)
#define D3DERR_SCENE_NOT_IN_SCENE MAKE_DDHRESULT(791)
// The primitive type lies outside the range from point list to triangle fan.
#define D3DERR_INVALIDPRIMITIVETYPE MAKE_DDHRESULT(2049)
// The vertex format code yields no vertex size.
#define D3DERR_INVALIDVERTEXTYPE MAKE_DDHRESULT(2050)
#define D3DERR_TEXTURE_BADSIZE MAKE_DDHRESULT(2051)
#define D3DERR_INVALIDVERTEXFORMAT MAKE_DDHRESULT(2138)
#define D3DERR_LIGHT_SET_FAILED MAKE_DDHRESULT(750)
#define D3DERR_LIGHTNOTENABLED MAKE_DDHRESULT(2144)
#define D3DERR_VIEWPORTHASNODEVICE MAKE_DDHRESULT(2148)
// A depth clear was asked for, but the target has no attached 16-bit z-buffer that covers it.
#define D3DERR_ZBUFFER_NOTPRESENT MAKE_DDHRESULT(2151)

// Bit depths of the device description.
#define DDBD_8 0x00000800u
// One bit for each depth, to be combined with OR. The bits run against the depths: 8 has the
// highest value, 32 the lowest.
#define DDBD_16 0x00000400u
#define DDBD_24 0x00000200u
#define DDBD_32 0x00000100u

// The part of dwFVFCaps that holds the number of texture coordinate sets; the device reports 8.
#define D3DFVFCAPS_TEXCOORDCOUNTMASK 0x0000FFFFu

// ---------------------------------------------------------------------------------------
// Interfaces.
inline constexpr IID IID_IDirect3D7 = {0xCB08CD5D, 0x9459, 0x4E0F, {0xBE, 0x80, 0xC0, 0x67, 0x99, 0x87, 0x31, 0x3E}};
inline constexpr IID IID_IDirect3DDevice7 = {0x25BFC79E, 0x60D6, 0x40F9, {0xB0, 0x56, 0xA5, 0x42, 0x94, 0x9B, 0x87, 0x09}};
// Device kinds. Only the RGB device exists; asking for another fails.
inline constexpr IID IID_IDirect3DRGBDevice = {0x368DE493, 0x0283, 0x47F8, {0x98, 0x92, 0x32, 0xF4, 0xE9, 0x39, 0x3A, 0xE4}};
// CreateDevice answers DDERR_INVALIDPARAMS for this kind and the ones below.
inline constexpr IID IID_IDirect3DHALDevice = {0xB764E150, 0xEC60, 0x4023, {0x88, 0x8E, 0x67, 0x7E, 0xBD, 0x8F, 0x0C, 0x83}};
inline constexpr IID IID_IDirect3DTnLHalDevice = {0xFE0EDF94, 0x5188, 0x46B7, {0x92, 0x4E, 0xE0, 0x12, 0x4E, 0x90, 0x37, 0x95}};
inline constexpr IID IID_IDirect3DRefDevice = {0x25CE02E5, 0x5DEE, 0x4744, {0x88, 0x9C, 0xB8, 0x96, 0x93, 0xA0, 0x09, 0xF4}};
inline constexpr IID IID_IDirect3DMMXDevice = {0x66A06B82, 0xAA0D, 0x428E, {0xB6, 0xF8, 0x50, 0xE3, 0x9C, 0x2E, 0x12, 0x8F}};
inline constexpr IID IID_IDirect3DNullDevice = {0x4D3D2B7C, 0xA8A8, 0x4A16, {0x91, 0x95, 0x45, 0x81, 0x6F, 0x2B, 0x94, 0x95}};

struct IDirect3D7;
struct IDirect3DDevice7;
using LPDIRECT3D7 = IDirect3D7*;
using LPDIRECT3DDEVICE7 = IDirect3DDevice7*;

using LPD3DENUMDEVICESCALLBACK7 = HRESULT(CALLBACK*)(LPSTR description, LPSTR name, LPD3DDEVICEDESC7 desc,
                                                     LPVOID context);
using LPD3DENUMPIXELFORMATSCALLBACK = HRESULT(CALLBACK*)(LPDDPIXELFORMAT format, LPVOID context);

// COM calls go through the vtable by position, so the methods of both interfaces must keep their
// order.
struct IDirect3D7 : IUnknown {
  // Calls back once, for the RGB device.
  STDMETHOD(EnumDevices)(LPD3DENUMDEVICESCALLBACK7 callback, LPVOID context) PURE;
  // The target needs the 3D device capability and a 565, XRGB8888 or ARGB8888 format. On success
  // the caller owns one reference to the device.
  STDMETHOD(CreateDevice)(REFCLSID kind, LPDIRECTDRAWSURFACE7 target, LPDIRECT3DDEVICE7* device) PURE;
  // Vertex buffers are not offered (DDERR_UNSUPPORTED).
  STDMETHOD(CreateVertexBuffer)(LPVOID desc, LPVOID* buffer, DWORD flags) PURE;
  // Calls back once, with the 16-bit format; kinds other than RGB are refused.
  STDMETHOD(EnumZBufferFormats)(REFCLSID kind, LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) PURE;
  STDMETHOD(EvictManagedTextures)() PURE;
};

// GetDirect3D, GetRenderTarget and GetTexture hand out a reference that the caller must release.
struct IDirect3DDevice7 : IUnknown {
  STDMETHOD(GetCaps)(LPD3DDEVICEDESC7 desc) PURE;
  STDMETHOD(EnumTextureFormats)(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) PURE;
  STDMETHOD(BeginScene)() PURE;
  STDMETHOD(EndScene)() PURE;
  STDMETHOD(GetDirect3D)(LPDIRECT3D7* d3d) PURE;
  // Also resets the viewport to the whole of the new surface.
  STDMETHOD(SetRenderTarget)(LPDIRECTDRAWSURFACE7 surface, DWORD flags) PURE;
  STDMETHOD(GetRenderTarget)(LPDIRECTDRAWSURFACE7* surface) PURE;
  // Without rectangles the whole viewport is cleared; given ones are cut to it. The stencil value
  // is ignored.
  STDMETHOD(Clear)(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil) PURE;
  STDMETHOD(SetTransform)(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) PURE;
  STDMETHOD(GetTransform)(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) PURE;
  // Must lie inside the render target, with 0 <= dvMinZ <= dvMaxZ <= 1.
  STDMETHOD(SetViewport)(LPD3DVIEWPORT7 viewport) PURE;
  STDMETHOD(MultiplyTransform)(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) PURE;
  STDMETHOD(GetViewport)(LPD3DVIEWPORT7 viewport) PURE;
  STDMETHOD(SetMaterial)(LPD3DMATERIAL7 material) PURE;
  STDMETHOD(GetMaterial)(LPD3DMATERIAL7 material) PURE;
  STDMETHOD(SetLight)(DWORD index, LPD3DLIGHT7 light) PURE;
  STDMETHOD(GetLight)(DWORD index, LPD3DLIGHT7 light) PURE;
  STDMETHOD(SetRenderState)(D3DRENDERSTATETYPE state, DWORD value) PURE;
  STDMETHOD(GetRenderState)(D3DRENDERSTATETYPE state, LPDWORD value) PURE;
  STDMETHOD(PreLoad)(LPDIRECTDRAWSURFACE7 texture) PURE;
  // vertexCount counts vertices, not primitives: a triangle list of 6 makes 2 triangles.
  STDMETHOD(DrawPrimitive)(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD vertexCount, DWORD flags) PURE;
  STDMETHOD(DrawIndexedPrimitive)(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD vertexCount,
                                  LPWORD indices, DWORD indexCount, DWORD flags) PURE;
  STDMETHOD(SetClipStatus)(LPD3DCLIPSTATUS status) PURE;
  STDMETHOD(GetClipStatus)(LPD3DCLIPSTATUS status) PURE;
  STDMETHOD(GetTexture)(DWORD stage, LPDIRECTDRAWSURFACE7* texture) PURE;
  // Null unbinds the stage. A bound texture is kept alive by the device.
  STDMETHOD(SetTexture)(DWORD stage, LPDIRECTDRAWSURFACE7 texture) PURE;
  STDMETHOD(GetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE state, LPDWORD value) PURE;
  STDMETHOD(SetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) PURE;
  STDMETHOD(ValidateDevice)(LPDWORD passes) PURE;
  // Enabling an index that was never set creates a default light there.
  STDMETHOD(LightEnable)(DWORD index, BOOL enable) PURE;
  STDMETHOD(GetLightEnable)(DWORD index, BOOL* enable) PURE;
};
