/*
 * Draws panorama blocks from a library as alpha-blended backgrounds centred on the viewer. The
 * entry points fetch a block and pass it to RenderPanoramaBlock, which sets the device states,
 * places the block with the world matrix, draws its polygon groups and then puts back culling,
 * depth writes and the transforms.
 */
#include <cstring>

#include "turfdex/format/ContainerRecords.h"
#include "turfdex/library/LibraryC.h"
#include "render/renderer/Render3D.h"
#include "base/utils/MatrixHelpers.h"

void Render3D::SetLibraryTexture(BYTE*, GUID&, int) { SetCurrentTexture(nullptr); }

void Render3D::DrawPolyGroups(tagPolyObject* object, LibraryC* library) {
  if (!object) return;
  GUID id = library ? library->GetId() : GUID{};
  for (int i = 0; i < object->numGroups; ++i) {
    const tagPolyGroup& g = object->Group(i);
    if (g.numPolys <= 0 || g.numPoints <= 0) continue;
    // The range test comes before the cast to WORD, which would turn 65536 into texture 0.
    BYTE* data = library && g.texture >= 0 && g.texture <= 0xFFFF ? library->GetTexture(WORD(g.texture)) : nullptr;
    SetLibraryTexture(data, id, int(g.texture));
    DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kVertexFVF, object->GetPoints(i), DWORD(g.numPoints),
                         reinterpret_cast<WORD*>(object->GetPolys(i)), DWORD(g.numPolys) * 3, D3DDP_WAIT);
  }
}

// Centres the block's box on the viewer in x and z and lifts its lowest point to height 0. A box
// from -100 to 300 has its centre at 100, so a viewer at x = 500 gives an offset of 400.
D3DVECTOR Render3D::SkyDomeOffset(const tagPolyObject& block) const {
  return D3DVECTOR{m_vPosition.x - (block.minXYZ[0] + block.maxXYZ[0]) / 2, -block.minXYZ[1],
                   m_vPosition.z - (block.minXYZ[2] + block.maxXYZ[2]) / 2};
}

void Render3D::RenderPanoramaBlock(tagPolyObject* block, LibraryC* library, const float* height, bool alphaTestOff) {
  // With depth writes off, the backdrop leaves the z-buffer unchanged and cannot hide by depth
  // what is drawn later.
  SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 0);
  SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  SetRenderState(D3DRENDERSTATE_FOGENABLE, 0);
  SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  if (alphaTestOff) SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 0);
  SetRenderState(D3DRENDERSTATE_LIGHTING, 1);
  // A null block draws nothing, yet the states below are still put back.
  if (block) {
    D3DVECTOR offset = SkyDomeOffset(*block);
    if (height) offset.y = *height;
    m_matWorld = TranslateMatrix(offset.x, offset.y, offset.z);
    SetTransform(D3DTRANSFORMSTATE_WORLD, &m_matWorld);
    DrawPolyGroups(block, library);
    m_matWorld = m_matIdentity;
  }
  SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
  if (m_nWorldIndex != int(kIdentityMatrix)) SetTransform(D3DTRANSFORMSTATE_WORLD, int(kIdentityMatrix));
  SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 1);
  SetTransform(D3DTRANSFORMSTATE_PROJECTION, int(kProjectionMatrix));
}

void Render3D::RenderSkyDome(SKYTYPE type) {
  LibraryC* library = SkydomeLibrary();
  if (!library) return;
  // Panorama blocks are checked as poly objects by the library before they are handed out.
  auto* block = reinterpret_cast<tagPolyObject*>(library->GetPanBlock(type - 1, false));
  RenderPanoramaBlock(block, library, nullptr, true);
}

void Render3D::RenderPan(LibraryC* library, float height, PanFlagsE) {
  if (!library) return;
  auto* block = reinterpret_cast<tagPolyObject*>(library->GetPanBlock(0, false));
  // The given height replaces the offset that would rest the block on 0, and the alpha test stays
  // as it was.
  RenderPanoramaBlock(block, library, &height, false);
}
