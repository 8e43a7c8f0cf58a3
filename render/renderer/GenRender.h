// The scene renderer of the render cameras and the course model: a terrain mesh handed in
// as vertex and index lists, the library textures it has loaded (kept per library item),
// and poly objects (structures and top views of library objects).
#pragma once

#include <map>

#include "base/geometry/TerrainVertex.h"
#include "platform/mfc/Sync.h"
#include "render/renderer/LibObjInfo.h"
#include "render/renderer/Render3D.h"
#include "base/utils/Locks.h"

struct tagPolyObject;

class GenRender : public Render3D {
 public:
  static constexpr int kMaxIndicesPerDraw = 65535;
  // Work space of the software path for each vertex it transforms.
  static constexpr size_t kSoftwareScratchPerVertex = 32;
  // The rasteriser's object front while this renderer sets it up.
  static constexpr int kObjectFront = 50;

  GenRender();
  ~GenRender() override;

  void SetTexture(BYTE* data, GUID& library, int index);
  void ColorizeAndCacheTexture(BYTE* data, GUID& library, int index);
  bool RenderData(bool useDirect3D) override;
  void RenderSurfaceStructure(tagPolyObject* object, float x, float y, float z, float scale, float rotation,
                              LibraryC* library);
  void RenderObjectTopView(tagPolyObject* object, float x, float y, float z, float size, LibraryC* library);
  void SetupWindow() override;
  void Release() override;

  void SetPolys(unsigned short* indices, int triangles) {
    m_pIndices = indices;
    m_nTriangles = triangles;
  }
  void SetPoints(void* vertices, int count) {
    m_pVertices = static_cast<TerrainVertex*>(vertices);
    m_nVertices = count;
  }

  size_t CachedTextureCount() const { return m_Textures.size(); }
  CachableTextureC* CachedTexture(const GUID& library, int index) const;
  // The texture coordinate of the ground texture for a position in inches.
  static float GroundTextureCoordinate(float inches);
  // Bytes the recoded copy of library texture data needs (its size word and the image it
  // counts); 0 when the data are not a size word and a whole image behind it, which are
  // then loaded as they are.
  static size_t RecodeBufferSize(const BYTE* data);

 protected:
  void SetLibraryTexture(BYTE* data, GUID& library, int index) override { SetTexture(data, library, index); }

 private:
  // Loads the data (of the given size, or -1: the data say it) into a new cache entry.
  CachableTextureC* LoadIntoCache(const CLibObjInfo& key, BYTE* data, int size);
  // The terrain through the software rasteriser, into the render target and its z-buffer.
  bool RenderSoftware();

  std::map<CLibObjInfo, CachableTextureC*> m_Textures;
  unsigned short* m_pIndices = nullptr;
  int m_nTriangles = 0;
  TerrainVertex* m_pVertices = nullptr;
  int m_nVertices = 0;
};

// A scoped lock on a renderer's critical section, or on the static one without a renderer.
class Render3DLock : public CSingleLock {
 public:
  explicit Render3DLock(Render3D* renderer);
  static CCriticalSection* StaticSection();
};

class GlobalRender3DLock : public ObjectLock {
 public:
  GlobalRender3DLock() : ObjectLock(Render3DLock::StaticSection()) {}
};
