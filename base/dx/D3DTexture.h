// Direct3D textures made from DDS images in memory, and the cached texture holder that the
// renderers and the texture cache keep.
#pragma once

#include "base/dx/Direct3DWrappers.h"
#include "platform/mfc/CString.h"

class CDib;

class CDirect3DTexture {
 public:
  CDirect3DTexture();
  // Copies share the surface, each with a reference of its own.
  CDirect3DTexture(const CDirect3DTexture& other);
  CDirect3DTexture& operator=(const CDirect3DTexture& other);
  ~CDirect3DTexture();

  // Loads the DDS image for the device (null: the default device). Always 0: a failed load
  // leaves the texture without a surface. A size of -1 means the image says its size, in
  // the size word before "DDS " or, without one, in its header; a given size bounds the
  // read, and a size word counting more than it loads nothing.
  long Load(BYTE* data, int size, IDirect3DDevice7* device);
  long Load(const CString& name);
  long Load(int resourceId, HINSTANCE instance);
  long LoadDDS(BYTE* data, int size);
  long GetSize(CSize& size, unsigned level);
  // Does nothing: only the destructor gives up the surface.
  long Release();

  // Copies the texture into a bitmap; with clearTransparent, pixels of alpha 0 become 0.
  BOOL ToDib(CDib& dib, bool clearTransparent);

  CD3DMaterial* GetMaterial() { return &m_Material; }
  IDirectDrawSurface7* GetSurface() const { return m_lpSurface; }
  int GetHeight() const { return m_nHeight; }
  int GetWidth() const { return m_nWidth; }

 protected:
  IDirect3DDevice7* GetDevice() const;
  // Replaces the surface by one of the given bit counts, converted through D3DX.
  long Convert(DWORD totalBits, DWORD redBits, DWORD greenBits, DWORD blueBits, DWORD alphaBits);

  IDirectDrawSurface7* m_lpSurface = nullptr;
  IDirect3DDevice7* m_lpDevice = nullptr;
  CD3DMaterial m_Material;
  int m_nHeight = 0;
  int m_nWidth = 0;
};

class CachableTextureC {
 public:
  CachableTextureC();
  // The copy shares the other's surface.
  CachableTextureC(const CachableTextureC& other);
  CachableTextureC& operator=(const CachableTextureC& other);
  ~CachableTextureC();

  CDirect3DTexture* operator->() const { return m_pTexture; }
  CDirect3DTexture* Texture() const { return m_pTexture; }

 private:
  CDirect3DTexture* m_pTexture;
};

// A texture container of the older texture code; nothing adds any, and the list is emptied
// at exit.
struct CTextureContainer {
  CTextureContainer* m_pNext = nullptr;
  CString m_strName;
  DWORD m_dwSize = 0;
  DWORD m_dwStage = 0;
  DWORD m_dwBPP = 0;
  DWORD m_dwFlags = 0;
  BOOL m_bHasAlpha = FALSE;
  IDirectDrawSurface7* m_pddsSurface = nullptr;
  HBITMAP m_hbmBitmap = nullptr;
  DWORD* m_pRGBAData = nullptr;
};
CTextureContainer*& TextureContainerList();
void ReleaseTextureContainers();

// The format of the device's table (in its order) that a texture of the image's format
// gets: the same block format, else for DXT1-DXT5 an RGB format with the block format's
// alpha bits (premultiplied where it is), else the one with the most alpha; for other
// images the format with the same numbers of bits per channel. False when none fits.
bool ChooseTextureFormatForImage(const DDPIXELFORMAT& image, const DDPIXELFORMAT* formats, int formatCount,
                                 DDPIXELFORMAT* chosen);

// Forgets the device the loader served last, so that the next load reads its formats again.
void ResetTextureLoader();
// How often the loader has read a device's formats (for tests of its caching).
int TextureLoaderPreparations();
