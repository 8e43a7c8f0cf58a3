// DirectDraw palettes, made from the colour table of a bitmap, and the process-wide set of
// game palettes that a bitmap is matched against.
#pragma once

#include "base/dx/DXObject.h"

class CDib;

class CDirectDrawPalette : public CDXObject {
 public:
  CDirectDrawPalette() = default;
  explicit CDirectDrawPalette(CDib& dib);
  // Copies share the palette, each with a reference of its own.
  CDirectDrawPalette(const CDirectDrawPalette& other);
  CDirectDrawPalette& operator=(const CDirectDrawPalette& other);
  ~CDirectDrawPalette() override;

  virtual void Release();
  // Adopts the caller's reference.
  virtual long Set(IDirectDrawPalette* palette);

  // A 256-entry palette of the bitmap's colours, made through the current display.
  long CreateFromDib(CDib& dib);

  long GetEntries(DWORD flags, DWORD first, DWORD count, PALETTEENTRY* entries);
  long SetEntries(DWORD flags, DWORD first, DWORD count, PALETTEENTRY* entries);
  long GetCaps(DWORD* caps);

  IDirectDrawPalette* GetInterface() const { return m_lpDDPalette; }

 protected:
  IDirectDrawPalette* m_lpDDPalette = nullptr;
};

// Seven palette slots for the whole process; a bitmap is matched to the slot with the same
// colours or to the nearest one.
class CGamePaletteManager {
 public:
  static constexpr int kSlotCount = 7;

  static CDirectDrawPalette* ExactPaletteMatch(CDib& dib);
  static CDirectDrawPalette* NearestPaletteMatch(CDib& dib);
  static CDirectDrawPalette* InGamePalette(CDib& dib) { return ExactPaletteMatch(dib); }

  // The holder of one slot (slots are made on first use).
  static CDirectDrawPalette* Slot(int index);
};

// The bitmap's colour table as palette entries: red and blue swapped, flags cleared.
void PaletteEntriesFromDib(const CDib& dib, PALETTEENTRY table[256]);
