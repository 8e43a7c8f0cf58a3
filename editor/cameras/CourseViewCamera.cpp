#include "editor/cameras/CourseViewCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/registry/CRegistry.h"
#include "editor/view/ViewDocument.h"
#include "render/renderer/GenRender.h"

CCourseViewCamera::CCourseViewCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager,
                                     CViewDocument* document, float viewRoll)
    : CEditCamera(display, type, styles, manager, document, viewRoll) {
  const int width = document ? document->GetCourseWidth() : 0;
  const int length = document ? document->GetCourseLength() : 0;
  m_vPosition = D3DVECTOR(float(width / 2), 112000.0f, float(length / 2));
  m_vDirection = D3DVECTOR(0.0f, -1.0f, 0.0f);
}

CCourseViewCamera::~CCourseViewCamera() {
  if (!m_bStorePlacement) return;
  CRegistry registry(HKEY_CURRENT_USER, "Layvane");
  if (!registry.Valid() || !registry.OpenKey("CourseView", TRUE)) return;
  registry.SetLong("FullScreen", IsFullWindow() ? 1 : 0);
  if (!IsFullWindow()) {
    const int32_t rect[4] = {int32_t(m_Rect.left), int32_t(m_Rect.top), int32_t(m_Rect.right), int32_t(m_Rect.bottom)};
    registry.SetBinary("Position", rect, sizeof rect);
  }
}

CFloatRect CCourseViewCamera::GetVisibleArea() {
  const float ground = m_pDocument ? m_pDocument->GetLowestTerrainHeight() : 0.0f;
  const float fov = m_pGenRender ? m_pGenRender->GetFieldOfView() : 0.785398f;
  const float halfDepth = std::max(0.0f, m_vPosition.y - ground) * std::tan(fov / 2);
  const int width = m_Rect.Width(), height = m_Rect.Height();
  const float halfWidth = height > 0 ? halfDepth * float(width) / float(height) : halfDepth;
  return CFloatRect(m_vPosition.x - halfWidth, m_vPosition.z + halfDepth, m_vPosition.x + halfWidth,
                    m_vPosition.z - halfDepth);
}
