/*
 * Places a sound on the course: plays it, draws it with its radius, lets the user select and edit
 * it, and stores it. The sound itself is only a library GUID and an index, resolved through
 * m_pDocument each time it is played or its thumbnail is wanted. Play owns the running stream
 * through m_pStream, and Stop or destruction ends it. Hit tests for the source work on the ground
 * plane with y taken as 0, while the radius is tested in screen pixels through ScreenRadius, which
 * Draw uses too, so the ring reacts where it is seen.
 */
#include "model/sound/CSoundSource.h"

#include <cmath>

#include "base/bitmaps/CDib.h"
#include "base/geometry/GeometryHelpers.h"
#include "base/sound/CSoundStream.h"
#include "base/sound/CStreamingSoundBuffer.h"
#include "model/services/CourseDocument.h"
#include "model/shapes/CPoly.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/Exceptions.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/win32/Cursors.h"
#include "platform/win32/Resources.h"
#include "turfdex/library/LibraryC.h"

BOOL g_bSoundAvailable = FALSE;

// The stream is not copied: the copy starts silent and needs its own Play.
CSoundSource::CSoundSource(const CSoundSource& other) { *this = other; }

// The stream changes owner here, so a playing sound goes on and the destructor of other finds
// nothing to stop.
CSoundSource::CSoundSource(CSoundSource&& other) noexcept
    : m_position(other.m_position),
      m_fRadius(other.m_fRadius),
      m_nFrequency(other.m_nFrequency),
      m_bLoop(other.m_bLoop),
      m_bSelected(other.m_bSelected),
      m_bRadiusSelected(other.m_bRadiusSelected),
      m_pAudio(other.m_pAudio),
      m_pStream(std::move(other.m_pStream)),
      m_pDocument(other.m_pDocument),
      m_library(other.m_library),
      m_nIndex(other.m_nIndex) {
  for (int k = 0; k < 4; ++k) m_reserved[k] = other.m_reserved[k];
}

CSoundSource::~CSoundSource() {
  if (g_bSoundAvailable && m_pStream) m_pStream->Stop();
}

CSoundSource& CSoundSource::operator=(const CSoundSource& other) {
  if (&other == this) return *this;
  // Whatever this source was playing belongs to the sound about to be replaced.
  if (g_bSoundAvailable) Stop();
  m_position = other.m_position;
  m_fRadius = other.m_fRadius;
  m_reserved[0] = other.m_reserved[0];
  m_nFrequency = other.m_nFrequency;
  m_bLoop = other.m_bLoop;
  m_bSelected = other.m_bSelected;
  m_bRadiusSelected = other.m_bRadiusSelected;
  m_pAudio = other.m_pAudio;
  m_library = other.m_library;
  m_nIndex = other.m_nIndex;
  m_pDocument = other.m_pDocument;
  return *this;
}

std::unique_ptr<CSoundStream> CSoundSource::CreateStream() { return std::make_unique<CStreamingSoundBuffer>(); }

BYTE* CSoundSource::GetSoundData(long* pSize) {
  *pSize = 0;
  LibraryC* pLibrary = m_pDocument != nullptr ? m_pDocument->FindLibrary(m_library, TRUE) : nullptr;
  const int nIndex = static_cast<int>(m_nIndex);
  // The index is stored unsigned; a value above the int range turns negative in the cast and is
  // refused.
  if (pLibrary == nullptr || nIndex < 0) return nullptr;
  BYTE* pData = pLibrary->GetSound(nIndex);
  if (pData != nullptr) *pSize = pLibrary->GetSoundSize(nIndex);
  return pData;
}

// Without an audio object nothing changes, not even a sound already playing. Past that point the
// old stream is stopped first, so a sound that cannot be found leaves silence.
void CSoundSource::Play() {
  if (m_pAudio == nullptr) return;
  if (g_bSoundAvailable) Stop();
  long nSize = 0;
  BYTE* pData = GetSoundData(&nSize);
  if (pData == nullptr || nSize <= 0) return;
  try {
    m_pStream = CreateStream();
  } catch (const std::bad_alloc&) {
    m_pStream.reset();
    return;
  }
  if (!m_pStream || !g_bSoundAvailable) return;
  m_pStream->OpenFromMemory(pData, static_cast<DWORD>(nSize), m_pAudio);
  m_pStream->SetLooping(m_bLoop ? TRUE : FALSE);
  m_pStream->Play();
}

void CSoundSource::Stop() {
  if (!m_pStream) return;
  if (g_bSoundAvailable) m_pStream->Stop();
  m_pStream.reset();
}

// Projects the centre and a second point m_fRadius further along x, and measures between them on
// the screen. A centre at (100, 100) and an edge at (130, 140) give 50; fractions are cut off.
int CSoundSource::ScreenRadius(CPaneCamera& camera, float* pCentreX, float* pCentreY) const {
  float depth = 0.0f;
  camera.WorldToScreen(m_position.x, m_position.y, m_position.z, *pCentreX, *pCentreY, depth, true);
  float edgeX = 0.0f;
  float edgeY = 0.0f;
  camera.WorldToScreen(m_position.x + m_fRadius, m_position.y, m_position.z, edgeX, edgeY, depth, false);
  const double dx = double(edgeX) - *pCentreX;
  const double dy = double(edgeY) - *pCentreY;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

void CSoundSource::Draw(CDC* pDC, CPaneCamera* pCamera) {
  if (pDC == nullptr || pCamera == nullptr) return;
  float x = 0.0f;
  float y = 0.0f;
  const int r = ScreenRadius(*pCamera, &x, &y);
  const int cx = static_cast<int>(x);
  const int cy = static_cast<int>(y);
  // The icons are the program's resources, loaded once and shared.
  LPCSTR icon = MAKEINTRESOURCE(m_bSelected ? kSelectedIcon : kIcon);
  if (HICON hIcon = ::LoadIcon(AfxFindResourceHandle(icon, RT_ICON), icon)) pDC->DrawIcon(cx - 8, cy - 8, hIcon);
  if (r >= 1) {
    pDC->SelectStockObject(WHITE_PEN);
    pDC->SelectStockObject(HOLLOW_BRUSH);
    pDC->Ellipse(cx - r, cy - r, cx + r, cy + r);
    if (m_bRadiusSelected) {
      CPen red(PS_SOLID, 1, RGB(255, 0, 0));
      pDC->SelectObject(&red);
      pDC->Ellipse(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1);
    }
  }
  pDC->SelectStockObject(BLACK_BRUSH);
  pDC->SelectStockObject(BLACK_PEN);
}

// A miss leaves the selection as it was, here and in the rectangle tests, so repeated calls can
// only add to it.
BOOL CSoundSource::SelectInLasso(const CScreenPointArray& points, CPaneCamera* pCamera) {
  if (pCamera == nullptr) return FALSE;
  CPoly lasso(TRUE, FALSE, TRUE, FALSE, TRUE);
  if (!BuildLassoPolygon(*pCamera, points, lasso)) return FALSE;
  if (!lasso.IsInside(m_position.x, 0.0f, m_position.z)) return FALSE;
  m_bSelected = 1;
  return TRUE;
}

BOOL CSoundSource::SelectInScreenRect(const CRect& rect, CPaneCamera* pCamera) {
  if (pCamera == nullptr) return FALSE;
  return SelectIfInRect(GroundRectOfScreenRect(*pCamera, rect));
}

BOOL CSoundSource::SelectIfHit(const CPoint& point, CPaneCamera* pCamera) {
  if (pCamera == nullptr) return FALSE;
  return SelectIfInRect(HitSquareAround(*pCamera, point.x, point.y));
}

BOOL CSoundSource::SelectIfInRect(const CFloatRect& rect) {
  if (!rect.Contains(D3DVECTOR{m_position.x, 0.0f, m_position.z})) return FALSE;
  m_bSelected = 1;
  return TRUE;
}

// Returns whether the state changed, so a source that is already selected gives FALSE.
BOOL CSoundSource::Select() {
  if (m_bSelected) return FALSE;
  m_bSelected = 1;
  return TRUE;
}

// Unlike the selection of the source itself, a miss clears the flag.
BOOL CSoundSource::SelectRadiusIfHit(const CPoint& point, CPaneCamera* pCamera) {
  m_bRadiusSelected = IsOnRadius(point, pCamera) ? 1 : 0;
  return m_bRadiusSelected;
}

// The offset's y is applied as given; the height is not taken from the terrain again as it is in
// Rotate.
BOOL CSoundSource::Move(const D3DVECTOR& offset) {
  m_position.x += offset.x;
  m_position.y += offset.y;
  m_position.z += offset.z;
  return TRUE;
}

// Without a camera the radius stays as it is, yet the result is still TRUE.
BOOL CSoundSource::SetRadiusToPoint(const CPoint& point, CPaneCamera* pCamera) {
  if (pCamera == nullptr) return TRUE;
  const D3DVECTOR ground = GroundPointUnder(*pCamera, point.x, point.y, true);
  m_fRadius = static_cast<float>(DistanceXZ(m_position, ground));
  return TRUE;
}

BOOL CSoundSource::Rotate(const CPoint& centre, float fDegrees, CPaneCamera* pCamera) {
  if (fDegrees == 0.0f || pCamera == nullptr) return FALSE;
  const D3DVECTOR c = GroundPointUnder(*pCamera, centre.x, centre.y, true);
  // Degrees to radians. Turning by 90 moves a source 10 units along x from the centre to 10 units
  // along z from it.
  const double a = fDegrees * 0.017453292;
  const double dx = double(m_position.x) - c.x;
  const double dz = double(m_position.z) - c.z;
  m_position.x = static_cast<float>(dx * std::cos(a) - dz * std::sin(a) + c.x);
  m_position.z = static_cast<float>(dx * std::sin(a) + dz * std::cos(a) + c.z);
  // Has to follow the new x and z, because the ground there may lie at another height.
  m_position.y = GroundHeightAt(pCamera, m_position.x, m_position.z);
  return TRUE;
}

// Clears one flag per call, the source before its radius; when both are set it takes two calls to
// clear them.
BOOL CSoundSource::Deselect() {
  if (m_bSelected) {
    m_bSelected = 0;
    return TRUE;
  }
  if (m_bRadiusSelected) {
    m_bRadiusSelected = 0;
    return TRUE;
  }
  return FALSE;
}

// Tests the same square as SelectIfHit but leaves the selection alone.
BOOL CSoundSource::IsHit(const CPoint& point, CPaneCamera* pCamera) {
  if (pCamera == nullptr) return FALSE;
  return HitSquareAround(*pCamera, point.x, point.y).Contains(D3DVECTOR{m_position.x, 0.0f, m_position.z});
}

BOOL CSoundSource::IsOnRadius(const CPoint& point, CPaneCamera* pCamera) {
  if (pCamera == nullptr) return FALSE;
  float x = 0.0f;
  float y = 0.0f;
  const int r = ScreenRadius(*pCamera, &x, &y);
  const double dx = point.x - double(x);
  const double dy = point.y - double(y);
  // The distance is rounded while r was truncated. For r = 50, distances from 48.5 up to just
  // under 51.5 pixels count as on the ring.
  const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy) + 0.5);
  return (d >= r - 1 && d <= r + 1) ? TRUE : FALSE;
}

// A stream already playing is not touched; the new sound is heard from the next Play.
void CSoundSource::SetSound(const GUID& library, DWORD nIndex) {
  m_library = library;
  m_nIndex = nIndex;
}

void CSoundSource::GetSound(GUID& library, DWORD& nIndex) const {
  library = m_library;
  nIndex = m_nIndex;
}

// Takes over pBitmap, which may be null. On failure it is deleted and null comes back, so the
// caller must replace its pointer with the result, and owns a bitmap created here.
CDib* CSoundSource::GetThumbnail(CDib* pBitmap) {
  LibraryC* pLibrary = m_pDocument != nullptr ? m_pDocument->FindLibrary(m_library, TRUE) : nullptr;
  const tagLayvaneInfo* pInfo =
      pLibrary != nullptr && static_cast<int>(m_nIndex) >= 0 ? pLibrary->GetSoundInfo(static_cast<int>(m_nIndex)) : nullptr;
  if (pInfo == nullptr) {
    delete pBitmap;
    return nullptr;
  }
  if (pBitmap == nullptr) pBitmap = new CDib;
  DWORD nSize = 0;
  const BYTE* pImage = pLibrary->GetThumbnail(pInfo, &nSize);
  pBitmap->LoadThumbnail(pImage, pImage != nullptr ? nSize : 0);
  return pBitmap;
}

// Both branches must keep the same order and widths. Selection, document and audio object are not
// stored, so a loaded source needs the last two set before Play can find and start its sound.
void CSoundSource::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_nIndex;
    ar.Write(&m_library, sizeof m_library);
    ar << m_position.x << m_position.y << m_position.z << m_fRadius;
    // Only the first reserved byte has ever been set; the rest go out as zero.
    const BYTE reserved[4] = {m_reserved[0], 0, 0, 0};
    ar.Write(reserved, sizeof reserved);
    ar << static_cast<DWORD>(m_nFrequency) << static_cast<DWORD>(m_bLoop);
    ar << DWORD(0) << DWORD(0) << DWORD(0);
    return;
  }
  ar >> m_nIndex;
  if (ar.Read(&m_library, sizeof m_library) != sizeof m_library) AfxThrowArchiveException(CArchiveException::endOfFile);
  ar >> m_position.x >> m_position.y >> m_position.z >> m_fRadius;
  if (ar.Read(m_reserved, sizeof m_reserved) != sizeof m_reserved) {
    AfxThrowArchiveException(CArchiveException::endOfFile);
  }
  DWORD frequency = 0;
  DWORD loop = 0;
  DWORD unused = 0;
  // The three trailing words are read and dropped so that the archive stands at the start of
  // whatever follows.
  ar >> frequency >> loop >> unused >> unused >> unused;
  // Stored as a full word but kept as a byte: a stored 300 would come back as 44.
  m_nFrequency = static_cast<BYTE>(frequency & 0xFF);
  m_bLoop = loop != 0 ? 1 : 0;
}
