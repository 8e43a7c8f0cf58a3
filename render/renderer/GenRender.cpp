/*
 * Draws the terrain, either through the Direct3D 7 device or with the software triangle path, and
 * places textured structures in the scene. Textures are kept in a cache keyed by library and
 * index, filled on first use or ahead of time with a recoloured copy, and emptied on release. Both
 * terrain paths read the same vertex and index arrays but prepare them differently: the device
 * path rewrites their texture coordinates, the software path converts them into temporary buffers.
 * The world matrix is shared by all drawing, so structures put it back to identity after use.
 */
#include "render/renderer/GenRender.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "base/dx/D3DTexture.h"
#include "platform/dx/D3D7Raster.h"
#include "turfdex/format/ContainerRecords.h"
#include "turfdex/library/LibraryC.h"
#include "render/raster/MorrickRaster.h"
#include "render/raster/MorrickSharedBlock.h"
#include "render/raster/MorrickTerrainVertex.h"
#include "render/renderer/DecompressDXT.h"
#include "base/utils/MatrixHelpers.h"

namespace {

// Only a block with its size word is recoded; a bare image is loaded as it is. The data
// come as the course data library hands them out, which has read them with their size.
bool RecodableBlock(const BYTE* data, TextureBlock* block) {
  return ReadTextureBlock(data, kTextureBlockOwnSize, block, nullptr) && block->hasSizeWord;
}

}  // namespace

GenRender::GenRender() {
  SetProjection(10.0f, 200000.0f, 0.785398f);
  SetBackgroundColor(0.1f, 0.35f, 0.1f);
  SetClearState(false);
  SetBlendZShift(250.0f);
  SetBlendScaleScale(0.0005f);
}

GenRender::~GenRender() { Release(); }

// The map owns its textures through raw pointers, so they are deleted here, before the base class
// lets go of its own state. Clearing the map makes a second call harmless, which matters because
// the destructor calls this again.
void GenRender::Release() {
  for (auto& [key, texture] : m_Textures) delete texture;
  m_Textures.clear();
  Render3D::Release();
}

CachableTextureC* GenRender::CachedTexture(const GUID& library, int index) const {
  auto it = m_Textures.find(CLibObjInfo(library, index));
  return it == m_Textures.end() ? nullptr : it->second;
}

// The key must not be in the cache yet: emplace would keep the old entry, and the new texture,
// already released from its unique_ptr, would have no owner. An entry is stored even if loading
// produced no surface, so a failed texture is not tried again until Release.
CachableTextureC* GenRender::LoadIntoCache(const CLibObjInfo& key, BYTE* data, int size) {
  auto texture = std::make_unique<CachableTextureC>();
  (*texture)->Load(data, size, GetDevice7());
  return m_Textures.emplace(key, texture.release()).first->second;
}

// `data` is needed only the first time; later calls find the cached texture and may pass null.
// Null data for a texture that is not cached unbinds the stage.
void GenRender::SetTexture(BYTE* data, GUID& library, int index) {
  CachableTextureC* texture = CachedTexture(library, index);
  if (!texture && data) texture = LoadIntoCache(CLibObjInfo(library, index), data, -1);
  // A texture that did not load has no surface and unbinds the stage.
  SetCurrentTexture(texture && (*texture)->GetSurface() ? texture : nullptr);
}

// Zero means that ColorizeAndCacheTexture would load this data as it is, without a recoded copy.
size_t GenRender::RecodeBufferSize(const BYTE* data) {
  TextureBlock block;
  return data && RecodableBlock(data, &block) ? block.size : 0;
}

void GenRender::ColorizeAndCacheTexture(BYTE* data, GUID& library, int index) {
  const CLibObjInfo key(library, index);
  // The first texture stored under a key stays. To have the recoloured version used, this must run
  // before SetTexture caches the plain data under the same key.
  if (!data || m_Textures.count(key)) return;
  TextureBlock block;
  std::unique_ptr<BYTE[]> recoded;
  if (RecodableBlock(data, &block)) {
    // A failed allocation or an unsupported format is not an error: `recoded` stays or becomes
    // empty, and the original data are loaded below.
    recoded.reset(new (std::nothrow) BYTE[block.size]);
    if (recoded && !DecompressDXT(block, recoded.get(), block.size)) recoded.reset();
  }
  if (recoded && block.size <= size_t(INT_MAX)) {
    LoadIntoCache(key, recoded.get(), int(block.size));
  } else {
    LoadIntoCache(key, recoded ? recoded.get() : data, -1);
  }
}

void GenRender::SetupWindow() {
  Render3D::SetupWindow();
  // The scene renderer draws its objects with a nearer depth limit than the default.
  MorrickSharedBlock.objectFront = kObjectFront;
}

float GenRender::GroundTextureCoordinate(float inches) {
  // The texture repeats every 192 inches. The remainder and the shift by 256 change the coordinate
  // by whole repeats only, so the pattern stays in place while the number stays small: 1920 inches
  // gives 10 - 256 = -246. A negative position keeps its sign in fmod and ends up between -768 and
  // -256.
  return float(std::fmod(double(inches) / 192.0, 512.0) - 256.0);
}

bool GenRender::RenderSoftware() {
  if (!m_pIndices || m_nTriangles <= 0 || !m_pVertices || m_nVertices <= 0) return false;
  // The terrain lies in world coordinates, as in the device's branch; a structure drawn
  // before must not move it.
  m_matWorld = m_matIdentity;
  // Window, pitches, planes, field of view, matrices and buffer addresses.
  BeginRenderMorrick();
  // Can be tested only now, since BeginRenderMorrick is what fills in the buffer addresses.
  if (!MorrickSharedBlock.colourBuffer || !MorrickSharedBlock.zBuffer) return false;
  MorrickApplyState(MORRICK_STATE_PIXEL_DEPTH, std::uintptr_t(m_nTargetPixelDepth));
  // The fillers need a texture image of the rasteriser's own form.
  if (!MorrickSharedBlock.currentTexture || m_nTargetPixelDepth == 0) return false;

  // Widened before the multiplication, so that three times the triangle count cannot overflow an
  // int.
  const size_t vertices = size_t(m_nVertices);
  const size_t indices = size_t(m_nTriangles) * 3;
  static_assert(sizeof(MorrickTransformedVertexUV) <= kSoftwareScratchPerVertex);
  std::unique_ptr<std::byte[]> scratch(new (std::nothrow) std::byte[vertices * kSoftwareScratchPerVertex]);
  std::unique_ptr<MorrickSourceVertex[]> source(new (std::nothrow) MorrickSourceVertex[vertices]);
  std::unique_ptr<std::uint32_t[]> wide(new (std::nothrow) std::uint32_t[indices]);
  if (!scratch || !source || !wide) return false;
  // The rasteriser takes its own vertex records, with a shade in place of the diffuse colour, and
  // 32-bit indices, so both arrays are converted; the scene's own arrays stay unchanged.
  for (size_t i = 0; i < vertices; ++i) source[i] = MorrickSourceFromTerrain(m_pVertices[i]);
  for (size_t i = 0; i < indices; ++i) wide[i] = m_pIndices[i];

  MorrickSharedBlock.scratchVertices = scratch.get();
  MorrickResetDirtyRect();
  // The software raster draws into the device's memory: the device's queued draws go first.
  d3d7raster::FlushQueuedDraws();
  MorrickRenderTriangles(unsigned(m_nTriangles), wide.get(), source.get(),
                         reinterpret_cast<MorrickTransformedVertex*>(scratch.get()), nullptr, unsigned(m_nVertices));
  // The scratch array is freed on return, so the shared pointer to it must be cleared first.
  MorrickSharedBlock.scratchVertices = nullptr;
  return true;
}

bool GenRender::RenderData(bool useDirect3D) {
  if (!useDirect3D) return RenderSoftware();
  SetTransform(D3DTRANSFORMSTATE_WORLD, int(kIdentityMatrix));
  SetTransform(D3DTRANSFORMSTATE_VIEW, int(kViewMatrix));
  SetTransform(D3DTRANSFORMSTATE_PROJECTION, int(kProjectionMatrix));
  SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
  // Checked only after the transforms and lighting are set, so a call without terrain returns
  // false but still leaves that state in place for later draws.
  if (!m_pIndices || m_nTriangles <= 0 || !m_pVertices || m_nVertices <= 0) return false;

  // Render states go through the cache too, so that it never holds a value the device lost.
  SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
  SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 1);
  IDirect3DDevice7* device = GetDevice7();
  if (!device) return false;
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  // Colour is the texture multiplied by the vertex's diffuse colour, while alpha comes from the
  // texture alone.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, 3);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, 3);
  device->SetTextureStageState(0, D3DTSS_MIPFILTER, 3);
  SetRenderState(D3DRENDERSTATE_FOGENABLE, 0);
  SetRenderState(D3DRENDERSTATE_LIGHTING, 0);

  // Overwrites tu and tv in the scene's own vertex array on every call, so values stored there
  // beforehand are lost.
  for (int i = 0; i < m_nVertices; ++i) {
    m_pVertices[i].tu = GroundTextureCoordinate(m_pVertices[i].x);
    m_pVertices[i].tv = GroundTextureCoordinate(m_pVertices[i].z);
  }
  const long total = long(m_nTriangles) * 3;
  // Splits the list into draws of limited size. The limit has to be a multiple of three, or a
  // triangle would be torn between two draws. Indices count from the start of the vertex array, so
  // each draw gets the whole array. A failed draw ends the loop, but the batches before it have
  // been submitted.
  for (long start = 0; start < total; start += kMaxIndicesPerDraw) {
    const DWORD count = DWORD(std::min<long>(kMaxIndicesPerDraw, total - start));
    if (FAILED(DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kVertexFVF, m_pVertices, DWORD(m_nVertices),
                                    m_pIndices + start, count, D3DDP_WAIT)))
      return false;
  }
  return true;
}

void GenRender::RenderSurfaceStructure(tagPolyObject* object, float x, float y, float z, float scale,
                                       float rotation, LibraryC* library) {
  if (!object) return;
  m_matWorld = MatrixMult(TranslateMatrix(x, y, z), MatrixMult(RotateYMatrix(rotation), ScaleMatrix(scale, scale, scale)));
  // Texels with an alpha of 32 or less are not drawn, and both sides of each polygon are visible.
  // These four states are not put back here, so later drawing has to set its own.
  SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 1);
  SetRenderState(D3DRENDERSTATE_ALPHAREF, 32);
  SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER);
  SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  SetTransform(D3DTRANSFORMSTATE_WORLD, &m_matWorld);
  DrawPolyGroups(object, library);
  // Later conversions and software passes set up from the world matrix: it goes back too.
  m_matWorld = m_matIdentity;
  SetTransform(D3DTRANSFORMSTATE_WORLD, &m_matIdentity);
}

// Stands in a flat square for the object: a temporary one-group object carrying the texture of the
// object's first group is drawn and then destroyed. An object without groups has no such texture
// and is skipped.
void GenRender::RenderObjectTopView(tagPolyObject* object, float x, float y, float z, float size,
                                    LibraryC* library) {
  if (!object || object->numGroups <= 0) return;
  tagPolyObject* quad = CreateEmptyPolyObject(1);
  if (!quad) return;
  quad->CreateGroup(0, 2, 4, object->Group(0).texture, nullptr, 0);
  const float h = size / 2;
  // Each row is x, z, u, v around the centre; the height is the fixed 120 below. A size of 200
  // gives corners at -100 and 100. Stopping at 0.02 and 0.98 keeps sampling off the outermost edge
  // of the texture.
  const float corners[4][4] = {{-h, -h, 0.02f, 0.98f}, {h, -h, 0.98f, 0.98f}, {h, h, 0.98f, 0.02f}, {-h, h, 0.02f, 0.02f}};
  FileVertex* points = quad->GetPoints(0);
  for (int i = 0; i < 4; ++i) {
    points[i] = FileVertex{corners[i][0], 120.0f, corners[i][1], 0xFFFFFFFFu, corners[i][2], corners[i][3], 0, 0};
  }
  // Two triangles sharing the diagonal from corner 0 to corner 2, matching the 2 polygons and 4
  // points requested from CreateGroup.
  static constexpr WORD kQuad[6] = {0, 1, 2, 0, 2, 3};
  PolyIndex* polys = quad->GetPolys(0);
  for (int i = 0; i < 6; ++i) polys[i] = kQuad[i];
  RenderSurfaceStructure(quad, x, y, z, 1.0f, 0.0f, library);
  DestroyPolyObject(quad);
}

// TRUE makes CSingleLock take the section at once, and its destructor gives it back, so the lock
// lasts as long as this object. Without a renderer a common static section is used, so such
// callers still exclude one another.
Render3DLock::Render3DLock(Render3D* renderer)
    : CSingleLock(renderer ? renderer->GetLock() : StaticSection(), TRUE) {}

CCriticalSection* Render3DLock::StaticSection() {
  static CCriticalSection section;
  return &section;
}
