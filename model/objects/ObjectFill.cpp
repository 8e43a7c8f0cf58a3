/*
 * Scatters trees over a polygon by trying random points in its bounding rectangle and keeping
 * those inside the outline. The number of tries comes from the rectangle's size and the spacing;
 * limits and questions come before anything is planted. Each kept point gets a ground height and a
 * random tree height and goes to the object manager between its begin and end recording calls. The
 * forest tool checks the land shape and the chosen item, then starts such a fill with its dialog's
 * values.
 */
#include "model/objects/ObjectFill.h"

#include <climits>
#include <cmath>

#include "base/utils/Random.h"
#include "language/Language.h"
#include "model/objects/CLibObjectInfo.h"
#include "model/objects/CObjectManager.h"
#include "model/services/CourseDocument.h"
#include "model/services/ObjectServices.h"
#include "model/shapes/CPoly.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CmdTarget.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr UINT kIdsSelectLandShape = 59030;
constexpr UINT kIdsSelectOneLandShape = 59031;
constexpr UINT kIdsShapeCrosses = 59032;
constexpr UINT kIdsChooseObject = 59033;
constexpr UINT kIdsReallyAdd = 59034;
constexpr UINT kIdsTooMany = 59175;
constexpr UINT kIdsCaption = 24001;

CString Formatted(UINT nId, long long n) {
  CString pattern;
  GetString(nId, pattern);
  CString text;
  text.Format(pattern, static_cast<int>(n));
  return text;
}

}  // namespace

// The factor is about 2/32767, so draws from 0 to 32767 spread from base minus variance to base
// plus variance. Base 100 and variance 20 give 80 for draw 0 and about 120 for draw 32767.
float RandomHeight(float fBase, float fVariance) {
  const int r = random(32768);
  const float h = static_cast<float>(r) * fVariance * 6.103702e-5f + fBase - fVariance;
  // Below an inch an object cannot be seen or picked; such draws take the smallest height.
  return h >= 1.0f ? h : 1.0f;
}

// Counts the spacing squares that cover the bounds, not the polygon: 1000 by 500 at spacing 50 is
// 20 * 10 = 200.
long long FillAttemptCount(const CPoly& polygon, float fSpacing) {
  // Written as a negated test so that a NaN spacing also answers 0.
  if (!(fSpacing > 0.0f)) return 0;
  const CFloatRect& bounds = polygon.GetBoundingRect();
  if (bounds.IsEmpty()) return 0;
  const double n = (static_cast<double>(bounds.GetWidth()) / fSpacing) * (bounds.GetDepth() / fSpacing);
  if (!(n > 0.0)) return 0;
  // The cap is tested on the double, before the cast, and keeps the count printable as an int.
  return n >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<long long>(n);
}

int FillPolygonWithObjects(const CPoly& polygon, float fBaseHeight, float fVariance, float fSpacing, BOOL bConfirm) {
  CObjectManager* pManager = GetObjectManager();
  if (pManager->GetCurrentItem().m_nKind != CLibObjectInfo::kCourseObject) return 0;
  CWaitCursor wait;
  long long nAttempts = FillAttemptCount(polygon, fSpacing);
  if (bConfirm) {
    if (nAttempts > kMaxFillObjects) {
      MB(Formatted(kIdsTooMany, kMaxFillObjects), kIdsCaption, MB_OK);
      return 0;
    }
    // 400 attempts go ahead unasked and 401 ask; any answer but Yes plants nothing.
    if (nAttempts > kAskFillObjects && MB(Formatted(kIdsReallyAdd, nAttempts), kIdsCaption, MB_YESNO) != IDYES) {
      return 0;
    }
  } else if (nAttempts > kMaxUnconfirmedFillObjects) {
    // Nobody is asked on this path, so its work is bounded here.
    nAttempts = kMaxUnconfirmedFillObjects;
  }
  // Leaving here, before recording begins, means an empty fill opens no undo step.
  if (nAttempts <= 0) return 0;

  const CFloatRect& bounds = polygon.GetBoundingRect();
  const float width = bounds.GetWidth();
  const float depth = bounds.GetDepth();
  CTerrain* pRoot = g_pCourseDocument != nullptr ? g_pCourseDocument->GetRootTerrain() : nullptr;
  int nPlanted = 0;
  // Inside a click-placement run the objects join that run's undo step.
  const BOOL bWasRecording = pManager->IsRecording();
  pManager->BeginAddObjects();
  for (long long k = 0; k < nAttempts; ++k) {
    const float height = RandomHeight(fBaseHeight, fVariance);
    const float x = static_cast<float>(random(32767)) * width / 32767.0f + bounds.GetMinX();
    const float z = static_cast<float>(random(32767)) * depth / 32767.0f + bounds.GetZMin();
    const D3DVECTOR point(x, 0.0f, z);
    // A point outside still uses up its attempt, so a polygon filling half its bounds gets about
    // half the count.
    if (!polygon.IsInside(point)) continue;
    float ground = pRoot != nullptr ? pRoot->GetElevation(x, 0.0f, z, TRUE, nullptr) : -1.0f;
    if (ground == -1.0f) ground = CLibObject::kOffTerrainHeight;
    // Redrawing is off for each tree; the cameras are redrawn once after the loop.
    if (pManager->AddObject(D3DVECTOR(x, ground, z), height, nullptr, FALSE)) ++nPlanted;
  }
  if (!bWasRecording) pManager->EndAddObjects();
  if (g_pCourseDocument != nullptr) g_pCourseDocument->RedrawCameras(nullptr, 0, false);
  return nPlanted;
}

// ---- the forest tool ----

CForestTool::CForestTool(CLandShapeSelection* pOwner, CObjectManager* pManager)
    : m_pOwner(pOwner), m_pManager(pManager) {
  // The dialog starts at the current item's height, as click placement does.
  const float fHeight = pManager != nullptr ? pManager->GetCurrentDefaultHeight() : 0.0f;
  if (g_pObjectEditor != nullptr) m_pDialog = g_pObjectEditor->CreateForestToolDialog(fHeight, pManager, this);
}

// The member is cleared first, so anything that reaches the tool while the dialog is deleted finds
// none.
CForestTool::~CForestTool() {
  CForestToolDialog* pDialog = m_pDialog;
  m_pDialog = nullptr;
  if (pDialog != nullptr) pDialog->Delete();
}

void CForestTool::OnDialogClosed() {
  // This must precede CloseForestTool: if that deletes the tool, the destructor finds null and
  // does not delete the closing dialog. No member may be used after that call.
  m_pDialog = nullptr;
  if (m_pManager != nullptr) m_pManager->CloseForestTool();
}

void CForestTool::UseCatalogItem() {
  if (m_pDialog == nullptr) return;
  m_pDialog->Activate();
  m_pDialog->RefreshItem(TRUE);
  m_pDialog->SetItemChosen(TRUE);
}

int CForestTool::FillSelectedLandShape() {
  // A missing owner counts as nothing selected, so m_pOwner is not null past the next check.
  const int nSelected = m_pOwner != nullptr ? m_pOwner->GetSelectedLandShapeCount() : 0;
  if (nSelected == 0) {
    AfxMessageBox(kIdsSelectLandShape, MB_OK);
    return 0;
  }
  if (nSelected > 1) {
    AfxMessageBox(kIdsSelectOneLandShape, MB_OK);
    return 0;
  }
  CPoly outline(TRUE, FALSE, TRUE, FALSE, TRUE);
  if (!m_pOwner->GetSelectedLandShapeOutline(outline)) {
    AfxMessageBox(kIdsShapeCrosses, MB_OK);
    return 0;
  }
  if (m_pDialog == nullptr || !m_pDialog->IsItemChosen()) {
    AfxMessageBox(kIdsChooseObject, MB_OK);
    return 0;
  }
  return FillPolygonWithObjects(outline, m_pDialog->GetObjectHeight(), static_cast<float>(m_pDialog->GetPlusMinus()),
                                m_pDialog->GetSpacing(), TRUE);
}
