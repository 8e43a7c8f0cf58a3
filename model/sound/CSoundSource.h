// A sound of an installed object library tied to a circle of the course: where it plays,
// how far it carries, how often and whether it loops. The plan view places, selects, moves,
// rotates and auditions sources; the course file keeps each as a 60-byte record.
#pragma once

#include <memory>

#include "platform/dx/D3DTypes.h"
#include "base/geometry/CFloatRect.h"
#include "base/sound/CSoundStream.h"
#include "model/services/PaneCamera.h"
#include "platform/mfc/Geometry.h"
#include "platform/win32/WinTypes.h"

class AudioServices;
class CArchive;
class CCourseDocumentServices;
class CDC;
class CDib;

// Set at start-up from whether the audio services started: without sound no stream is
// filled, started or stopped.
extern BOOL g_bSoundAvailable;

class CSoundSource {
 public:
  static constexpr float kDefaultRadius = 20.0f;
  static constexpr BYTE kDefaultFrequency = 50;
  // Icons of a selected and an unselected source, 16 pixels square.
  static constexpr UINT kSelectedIcon = 187;
  static constexpr UINT kIcon = 269;
  static constexpr UINT kStoredBytes = 60;

  CSoundSource() = default;
  // A copy plays nothing of its own; the source's stream stays with the source.
  CSoundSource(const CSoundSource& other);
  // The arrays that hold sources move them, stream included, when they grow.
  CSoundSource(CSoundSource&& other) noexcept;
  virtual ~CSoundSource();

  virtual CSoundSource& operator=(const CSoundSource& other);
  // The icon at the centre and the circle of the radius, in the pane's pixels.
  virtual void Draw(CDC* pDC, CPaneCamera* pCamera);
  virtual void Play();
  virtual void Stop();
  virtual BOOL SelectInLasso(const CScreenPointArray& points, CPaneCamera* pCamera);
  virtual BOOL SelectInScreenRect(const CRect& rect, CPaneCamera* pCamera);
  virtual BOOL SelectIfHit(const CPoint& point, CPaneCamera* pCamera);
  virtual BOOL SelectIfInRect(const CFloatRect& rect);
  // TRUE when it was not selected before.
  virtual BOOL Select();
  virtual BOOL SelectRadiusIfHit(const CPoint& point, CPaneCamera* pCamera);
  virtual BOOL Move(const D3DVECTOR& offset);
  virtual BOOL SetRadiusToPoint(const CPoint& point, CPaneCamera* pCamera);
  // About the ground point under the screen point; the height is re-seated on the ground.
  virtual BOOL Rotate(const CPoint& centre, float fDegrees, CPaneCamera* pCamera);
  // Clears one mark a call: the selection first, then the radius's.
  virtual BOOL Deselect();
  virtual BOOL IsSelected() const { return m_bSelected; }
  virtual BOOL IsRadiusSelected() const { return m_bRadiusSelected; }
  // The icon under the point (3 pixels to each side).
  virtual BOOL IsHit(const CPoint& point, CPaneCamera* pCamera);
  // Within a pixel of the drawn circle.
  virtual BOOL IsOnRadius(const CPoint& point, CPaneCamera* pCamera);
  virtual void SetSound(const GUID& library, DWORD nIndex);
  virtual void GetSound(GUID& library, DWORD& nIndex) const;
  virtual void SetAudioServices(AudioServices* pAudio) { m_pAudio = pAudio; }
  virtual void SetDocument(CCourseDocumentServices* pDocument) { m_pDocument = pDocument; }
  // Takes the caller's bitmap (or makes one) and answers it loaded with the sound's
  // thumbnail; null, the bitmap deleted, when the library or its record is missing.
  virtual CDib* GetThumbnail(CDib* pBitmap);
  virtual void Serialize(CArchive& ar);

  const D3DVECTOR& GetPosition() const { return m_position; }
  void SetPosition(const D3DVECTOR& position) { m_position = position; }
  float GetRadius() const { return m_fRadius; }
  void SetRadius(float fRadius) { m_fRadius = fRadius; }
  BYTE GetFrequency() const { return m_nFrequency; }
  void SetFrequency(BYTE nFrequency) { m_nFrequency = nFrequency; }
  BYTE GetLoop() const { return m_bLoop; }
  void SetLoop(BYTE bLoop) { m_bLoop = bLoop; }
  const BYTE* GetReserved() const { return m_reserved; }
  CSoundStream* GetStream() const { return m_pStream.get(); }

 protected:
  // The stream a Play makes; tests give their own.
  virtual std::unique_ptr<CSoundStream> CreateStream();
  // The WAV image of the source's sound in its library, and its size; null when the
  // document, the library or the sound is missing.
  virtual BYTE* GetSoundData(long* pSize);

 private:
  // The radius in pixels and the centre on the screen.
  int ScreenRadius(CPaneCamera& camera, float* pCentreX, float* pCentreY) const;

  D3DVECTOR m_position{0.0f, 0.0f, 0.0f};
  float m_fRadius = kDefaultRadius;
  BYTE m_reserved[4] = {2, 0, 0, 0};
  BYTE m_nFrequency = kDefaultFrequency;
  BYTE m_bLoop = 0;
  BYTE m_bSelected = 0;
  BYTE m_bRadiusSelected = 0;
  AudioServices* m_pAudio = nullptr;
  std::unique_ptr<CSoundStream> m_pStream;
  CCourseDocumentServices* m_pDocument = nullptr;
  GUID m_library{};
  DWORD m_nIndex = 0;
};
