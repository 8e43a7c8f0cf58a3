#include "base/dx/Palettes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/bitmaps/CDib.h"
#include "base/dx/ComRelease.h"
#include "base/dx/Display.h"

CDirectDrawPalette::CDirectDrawPalette(CDib& dib) { CreateFromDib(dib); }

CDirectDrawPalette::CDirectDrawPalette(const CDirectDrawPalette& other) : CDXObject(other) {
  m_lpDDPalette = other.m_lpDDPalette;
  if (m_lpDDPalette) m_lpDDPalette->AddRef();
}

CDirectDrawPalette& CDirectDrawPalette::operator=(const CDirectDrawPalette& other) {
  if (this != &other) {
    if (other.m_lpDDPalette) other.m_lpDDPalette->AddRef();
    Set(other.m_lpDDPalette);
  }
  return *this;
}

CDirectDrawPalette::~CDirectDrawPalette() { Release(); }

void CDirectDrawPalette::Release() { ReleaseAndClear(m_lpDDPalette); }

long CDirectDrawPalette::Set(IDirectDrawPalette* palette) {
  Release();
  m_lpDDPalette = palette;
  return 0;
}

void PaletteEntriesFromDib(const CDib& dib, PALETTEENTRY table[256]) {
  std::memset(table, 0, 256 * sizeof(PALETTEENTRY));
  int used = dib.ColorsUsed();
  if (used > 256) used = 256;
  if (used <= 0) return;
  RGBQUAD quads[256];
  dib.GetPaletteEntries(0, used, quads);
  for (int i = 0; i < used; ++i) {
    table[i].peRed = quads[i].rgbRed;
    table[i].peGreen = quads[i].rgbGreen;
    table[i].peBlue = quads[i].rgbBlue;
    table[i].peFlags = 0;
  }
}

long CDirectDrawPalette::CreateFromDib(CDib& dib) {
  PALETTEENTRY table[256];
  PaletteEntriesFromDib(dib, table);
  CDisplay* display = GetDisplay();
  if (!display) {
    Release();
    return DDERR_NOTINITIALIZED;
  }
  return display->CreatePalette(this, DDPCAPS_8BIT, table);
}

long CDirectDrawPalette::GetEntries(DWORD flags, DWORD first, DWORD count, PALETTEENTRY* entries) {
  return m_lpDDPalette ? m_lpDDPalette->GetEntries(flags, first, count, entries) : DDERR_NOTINITIALIZED;
}
long CDirectDrawPalette::SetEntries(DWORD flags, DWORD first, DWORD count, PALETTEENTRY* entries) {
  return m_lpDDPalette ? m_lpDDPalette->SetEntries(flags, first, count, entries) : DDERR_NOTINITIALIZED;
}
long CDirectDrawPalette::GetCaps(DWORD* caps) {
  return m_lpDDPalette ? m_lpDDPalette->GetCaps(caps) : DDERR_NOTINITIALIZED;
}

// ---------------------------------------------------------------------------------------
// CGamePaletteManager

namespace {

CDirectDrawPalette* g_slots[CGamePaletteManager::kSlotCount] = {};
bool g_slotsMade = false;

void MakeSlots() {
  if (g_slotsMade) return;
  // The holders live until the process ends.
  for (auto*& slot : g_slots) slot = new CDirectDrawPalette;
  g_slotsMade = true;
}

DWORD EntryValue(const PALETTEENTRY& e) {
  return static_cast<DWORD>(e.peRed) | (static_cast<DWORD>(e.peGreen) << 8) | (static_cast<DWORD>(e.peBlue) << 16) |
         (static_cast<DWORD>(e.peFlags) << 24);
}

// The palette's 256 entries, largest value first; false when they cannot be read.
bool SortedEntries(CDirectDrawPalette& palette, DWORD out[256]) {
  PALETTEENTRY entries[256];
  if (FAILED(palette.GetEntries(0, 0, 256, entries))) return false;
  for (int i = 0; i < 256; ++i) out[i] = EntryValue(entries[i]);
  std::qsort(out, 256, sizeof(DWORD), [](const void* a, const void* b) {
    DWORD x = *static_cast<const DWORD*>(a), y = *static_cast<const DWORD*>(b);
    return x < y ? 1 : (x > y ? -1 : 0);
  });
  return true;
}

}  // namespace

CDirectDrawPalette* CGamePaletteManager::Slot(int index) {
  MakeSlots();
  return index >= 0 && index < kSlotCount ? g_slots[index] : nullptr;
}

CDirectDrawPalette* CGamePaletteManager::ExactPaletteMatch(CDib& dib) {
  MakeSlots();
  CDirectDrawPalette temporary;
  temporary.CreateFromDib(dib);
  DWORD wanted[256];
  bool haveWanted = SortedEntries(temporary, wanted);
  CDirectDrawPalette* answer = nullptr;
  for (int i = 0; i < kSlotCount && !answer; ++i) {
    if (!g_slots[i]->GetInterface()) {
      answer = g_slots[i];
      break;
    }
    DWORD entries[256];
    if (haveWanted && SortedEntries(*g_slots[i], entries) && std::memcmp(entries, wanted, sizeof entries) == 0)
      answer = g_slots[i];
  }
  if (!answer) answer = g_slots[0];
  temporary.Release();
  return answer;
}

CDirectDrawPalette* CGamePaletteManager::NearestPaletteMatch(CDib& dib) {
  if (!g_slotsMade) return ExactPaletteMatch(dib);
  if (!g_slots[1]->GetInterface()) return g_slots[0];
  CDirectDrawPalette temporary;
  temporary.CreateFromDib(dib);
  PALETTEENTRY wanted[256];
  if (FAILED(temporary.GetEntries(0, 0, 256, wanted))) PaletteEntriesFromDib(dib, wanted);
  double best = 1e30;
  CDirectDrawPalette* answer = g_slots[0];
  for (auto* slot : g_slots) {
    if (!slot->GetInterface()) continue;
    PALETTEENTRY entries[256];
    if (FAILED(slot->GetEntries(0, 0, 256, entries))) continue;
    double score = 0;
    for (const auto& a : wanted) {
      for (const auto& b : entries) {
        double dr = double(a.peRed) - b.peRed, dg = double(a.peGreen) - b.peGreen, db = double(a.peBlue) - b.peBlue;
        score += std::sqrt(dr * dr + dg * dg + db * db);
      }
    }
    if (score < best) {
      best = score;
      answer = slot;
    }
  }
  temporary.Release();
  return answer;
}
