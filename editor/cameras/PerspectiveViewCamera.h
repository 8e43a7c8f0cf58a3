// The perspective view ("Camera Window", pane 2): the course in true perspective from a
// movable eye point, with the sky dome and the course's panorama behind it. The eye stands
// a set height above the ground; the plan view shows it as the camera icon. The pane keeps
// its placement and eye in the settings when it closes.
#pragma once

#include "editor/cameras/EditCamera.h"

class LibraryC;

class CPerspectiveViewCamera : public CEditCamera {
 public:
  static constexpr float kDefaultElevation = 120.0f;

  CPerspectiveViewCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager,
                         CViewDocument* document, float viewRoll);
  ~CPerspectiveViewCamera() override;

  bool DrawAfterTerrain() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  bool ShowContextMenu(const CPoint& point) override;
  void DrawOverlays(CDC* dc) override;

  // The eye goes onto the ground under it, at its height above the ground.
  void SeatOnTerrain();
  // The eye moves over the plan view's centre, keeping its height above the ground.
  void CenterCamera();
  // The Sky Picker Tool; on OK the pane shows the chosen sky.
  void ChooseSkyDome();
  // Whether a right-click's ground point lies beyond the course's terrain (its rectangle
  // left, top, right, bottom as x min, z min, x max + 1, z max + 1).
  static bool IsBeyondTerrain(const D3DVECTOR& ground, const CRect& terrain);
  // The library whose panorama is drawn: the course's panorama library when it is loaded.
  LibraryC* FindPanoramaLibrary() const;

  float GetElevation() const { return m_fElevation; }
  void SetElevation(float elevation) { m_fElevation = elevation; }
  int GetSkyType() const { return m_nSkyType; }
  void SetSkyType(int type) { m_nSkyType = type; }

 private:
  float m_fElevation = kDefaultElevation;
  int m_nSkyType = 1;
};
