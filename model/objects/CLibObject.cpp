/*
 * Places library models on the course: each object has a position, a height and a rotation, and an
 * index into the object manager's info table, through which its library and model are found. Sizes
 * are not stored as a scale; drawing and footprints derive it from the object's height and the
 * model's own height. The two derived classes decide which model of the library is used, and the
 * shared code reaches it through GetLargeObject. Objects also register under a serial number while
 * they live, so that code can hold a number instead of a pointer.
 */
#include "model/objects/CLibObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "base/geometry/GeometryHelpers.h"
#include "base/utils/CGUIDUtils.h"
#include "base/utils/Random.h"
#include "model/objects/CLibObjectInfo.h"
#include "model/objects/CObjectManager.h"
#include "model/services/ObjectServices.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDC.h"
#include "render/renderer/GenRender.h"
#include "turfdex/format/ContainerRecords.h"
#include "turfdex/library/LibraryC.h"

IMPLEMENT_SERIAL(CLibObject, CObject, 1)
IMPLEMENT_SERIAL(CHouse, CLibObject, 1)
IMPLEMENT_SERIAL(CTree, CLibObject, 1)

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kDegreesToRadians = 0.017453292f;

// The map is created on first use, inside the constructor of the first object, so it exists for
// static objects too and outlives them.
std::unordered_map<std::uint64_t, CLibObject*>& LivingObjects() {
  static std::unordered_map<std::uint64_t, CLibObject*> objects;
  return objects;
}
// Counts up and is not handed back when an object dies, so an old serial does not come to mean a
// newer object. Starting at 1 leaves 0 free to mean no object.
std::uint64_t g_nNextSerial = 1;

// Brings an angle in radians into [0, 2 pi). fmod keeps the sign, so -1 stays -1 and becomes about
// 5.283 by the addition.
float KeepInTurn(float angle) {
  angle = std::fmod(angle, kTwoPi);
  if (angle < 0.0f) angle += kTwoPi;
  // A tiny negative angle such as -1e-8 rounds to exactly kTwoPi in the addition above; this turns
  // it into 0.
  if (angle >= kTwoPi) angle -= kTwoPi;
  return angle;
}

// Libraries whose models are modelled smaller than the course's scale, with their factors.
const char* const kLargeScaleLibraries[] = {
    "{09CEC75C-0EC4-49EF-90BC-7AF307370A50}", "{2ACF0A2F-5FDE-4B54-B2BA-F888D427EBC2}",
    "{30EBF83A-3D97-4F6A-B7F6-B3FE9A32BD17}", "{3E8CB9E0-0AD3-429C-8D4C-74636A12CC12}",
    "{43623DB5-25FC-48B1-8D70-BD1364E7D7CB}", "{510BD93C-41D7-4347-947F-D4257912EA49}",
    "{839F8D1B-2C1E-4864-8CBD-F01CC23A4C62}"};
const char* const kMediumScaleLibraries[] = {
    "{969B0657-F63B-4C34-8853-2AA1E6598223}", "{84F6EEC2-2968-4E4C-B9C2-9A183F92CF0C}",
    "{538E09F7-44D9-41A9-9E78-E7708B88C4B5}", "{4DAA0459-C963-4121-9DBE-9059BBBAD4D8}",
    "{73DF51FD-5F3E-491C-ABFF-C573771A1277}", "{245696AD-F16A-4BC8-AD8C-3A7B8A2A644A}",
    "{3071E842-9275-4CDD-A8D0-0BE72960B2DC}", "{587F5455-F501-40DF-8EA5-22662965DAEC}",
    "{F1DF6E82-EB64-442C-9149-66C8CBF2803F}", "{4DEF35B2-B695-4B33-9162-8631DEAA42A4}",
    "{3975628A-4038-437C-8F4A-47DDAE8D7037}", "{2DE90001-40F4-4B13-A863-B20C58118C22}",
    "{2F1B1ABC-5EDE-40E4-A430-2B6186980420}", "{36B17DCC-1A6F-46A4-A503-85CADA59B9D1}",
    "{910A0ACF-2699-46D5-9A5C-3E03BD74858A}", "{92D828CD-A378-4737-9A97-0E1BB5009252}",
    "{93CF57FD-AB7D-490F-ADF9-BF28FC4C0CAD}", "{9DDA4636-E649-4947-8A15-F9FAB2F62E84}",
    "{B5001CF6-5D4C-4FBA-B69E-EAE6420BA626}", "{CF6629AE-1473-4923-8E39-32C89EB722BB}",
    "{D81458FE-6F79-42A2-80CC-1912F606C5F5}", "{E00554DB-5429-4AA3-A381-D4DD1C0B2827}",
    "{FD82D3C1-9EEA-45A3-901F-89838F9F0B95}"};

// Gives the factor from a model's height to the default height of its objects, chosen by library.
float DefaultHeightFactor(const GUID& library) {
  char text[64] = {};
  CGUIDUtils::StringFromGUID(library, text);
  // strcmp is case-sensitive and the lists are in capitals, so the text is raised to capitals
  // first.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* g : kLargeScaleLibraries)
    if (std::strcmp(g, text) == 0) return 27.0f;
  for (const char* g : kMediumScaleLibraries)
    if (std::strcmp(g, text) == 0) return 9.0f;
  return 0.75f;
}

}  // namespace

// The result is positive and finite, so callers can divide by it: a missing, flat or damaged model
// counts as 1 high.
float ModelHeight(const tagPolyObject* pModel) {
  if (pModel == nullptr) return 1.0f;
  const float h = pModel->maxXYZ[1] - pModel->minXYZ[1];
  return h > 0.0f && std::isfinite(h) ? h : 1.0f;
}

// ---- CLibObject ----

CLibObject::CLibObject() : m_nSerial(g_nNextSerial++) { LivingObjects()[m_nSerial] = this; }

// The default constructor runs first, so the object already has its serial when the manager is
// asked for an info index. Without a position the members keep their initial values.
CLibObject::CLibObject(const GUID& library, int nIndex, LibraryC* pLibrary, int nKind, const D3DVECTOR* pPosition)
    : CLibObject() {
  m_nInfoIndex = GetObjectManager()->FindOrAddInfo(library, nIndex, pLibrary, nKind);
  if (pPosition != nullptr) {
    m_x = pPosition->x;
    m_y = pPosition->y;
    m_z = pPosition->z;
  }
}

CLibObject::~CLibObject() {
  LivingObjects().erase(m_nSerial);
  // The derived part is already destroyed here, so virtual calls on this pointer would end in
  // CLibObject. The manager may also be gone, hence the null test.
  if (CObjectManager* pManager = PeekObjectManager()) pManager->ForgetObject(this);
}

// Null once the object has been destroyed, which a kept pointer could not tell.
CLibObject* CLibObject::FromSerial(std::uint64_t nSerial) {
  auto it = LivingObjects().find(nSerial);
  return it != LivingObjects().end() ? it->second : nullptr;
}

void CLibObject::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The high range goes before the low one here, the reverse of their order in GetPlacement.
    ar << static_cast<DWORD>(m_nInfoIndex) << m_x << m_y << m_z << m_fHeight << m_fRotation;
    ar << static_cast<DWORD>(m_byFlag != 0 ? 1 : 0) << m_fRangeHigh << m_fRangeLow;
    return;
  }
  DWORD index = 0;
  DWORD flag = 0;
  ar >> index >> m_x >> m_y >> m_z >> m_fHeight >> m_fRotation >> flag >> m_fRangeHigh >> m_fRangeLow;
  // The table is read after the terrains; the manager checks the index against it then.
  m_nInfoIndex = static_cast<int>(index);
  m_byFlag = flag == 1 ? 1 : 0;
  // A NaN or infinity would spread into every footprint and elevation query made from these
  // fields, so loading stops with an exception.
  if (!std::isfinite(m_x) || !std::isfinite(m_y) || !std::isfinite(m_z) || !std::isfinite(m_fHeight) ||
      !std::isfinite(m_fRotation)) {
    AfxThrowArchiveException(CArchiveException::badIndex);
  }
}

// Looked up by index at each call rather than kept as a pointer. The result can be null, which
// callers have to test.
CLibObjectInfo* CLibObject::GetObjectInfo() const { return GetObjectManager()->GetInfo(m_nInfoIndex); }

LibraryC* CLibObject::GetLibrary() const {
  const CLibObjectInfo* pInfo = GetObjectInfo();
  return pInfo != nullptr ? pInfo->m_pLibrary : nullptr;
}

float CLibObject::GetScale() { return m_fHeight / ModelHeight(GetLargeObject()); }

void CLibObject::SetRandomRotation() { m_fRotation = KeepInTurn(rn() * kTwoPi); }

// Turns the object about a point as part of a rigid group: the position circles the centre and the
// heading grows by the same angle. m_y is kept, so it still belongs to the old spot until
// SeatOnTerrain or a new placement sets it.
void CLibObject::Rotate(float fCentreX, float fCentreZ, float fDegrees) {
  const float angle = fDegrees * kDegreesToRadians;
  const D3DVECTOR turned = RotatePointY(D3DVECTOR(m_x - fCentreX, 0.0f, m_z - fCentreZ), angle);
  m_x = fCentreX + turned.x;
  m_z = fCentreZ + turned.z;
  m_fRotation = KeepInTurn(m_fRotation + angle);
}

// Gives the four ground corners of the model's bounding box after rotation and scaling; FALSE,
// with the corners untouched, when there is no model. A model 10 high in an object 30 high has
// scale 3, so an edge at -2 lies 6 from the object's position.
BOOL CLibObject::GetFootprint(CTerrain* pTerrain, D3DVECTOR corners[4]) {
  const tagPolyObject* pModel = GetLargeObject();
  if (pModel == nullptr) return FALSE;
  const float scale = m_fHeight / ModelHeight(pModel);
  // The corners go round the box, so neighbours in the array share an edge; DrawOutline relies on
  // this.
  const float xs[4] = {pModel->minXYZ[0], pModel->maxXYZ[0], pModel->maxXYZ[0], pModel->minXYZ[0]};
  const float zs[4] = {pModel->minXYZ[2], pModel->minXYZ[2], pModel->maxXYZ[2], pModel->maxXYZ[2]};
  for (int k = 0; k < 4; ++k) {
    const D3DVECTOR local = RotatePointY(D3DVECTOR(xs[k], 0.0f, zs[k]), m_fRotation);
    D3DVECTOR& c = corners[k];
    c.x = m_x + local.x * scale;
    c.z = m_z + local.z * scale;
    c.y = m_y;
    if (pTerrain != nullptr) {
      const float h = pTerrain->GetElevation(c.x, 0.0f, c.z, TRUE, nullptr);
      // The terrain answers -1 for a point off it, which must not be taken as a height.
      c.y = h == -1.0f ? kOffTerrainHeight : h;
    }
  }
  return TRUE;
}

// The upright bounds of the turned footprint, thus larger than it at a slant: a 2x2 square turned
// by 45 degrees gives sides of about 2.83. HitTest is the exact check. Empty without a model.
CFloatRect CLibObject::GetFootprintRect() {
  CFloatRect rect;
  rect.SetEmpty();
  D3DVECTOR corners[4];
  if (GetFootprint(nullptr, corners)) {
    for (const D3DVECTOR& c : corners) rect.Extend(c);
  }
  return rect;
}

BOOL CLibObject::HitTest(float x, float z) {
  D3DVECTOR corners[4];
  if (!GetFootprint(nullptr, corners)) return FALSE;
  float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
  for (const D3DVECTOR& c : corners) {
    // Turning the corners and the point back by the object's rotation makes the footprint upright,
    // so a plain range test is enough. The comparisons are strict: a point on the edge is a miss.
    const D3DVECTOR local = RotatePointY(D3DVECTOR(c.x - m_x, 0.0f, c.z - m_z), -m_fRotation);
    minX = std::min(minX, local.x);
    maxX = std::max(maxX, local.x);
    minZ = std::min(minZ, local.z);
    maxZ = std::max(maxZ, local.z);
  }
  const D3DVECTOR p = RotatePointY(D3DVECTOR(x - m_x, 0.0f, z - m_z), -m_fRotation);
  return p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ ? TRUE : FALSE;
}

void CLibObject::DrawOutline(CGroundPane* pPane, CDC* pDC, CPen* pPen, const D3DVECTOR corners[4]) {
  if (pPane == nullptr || pDC == nullptr) return;
  CPen* pOld = pPen != nullptr ? pDC->SelectObject(pPen) : nullptr;
  // Starting at the last corner lets the four lines below close the outline. A null pen draws with
  // whatever pen the DC holds.
  pDC->MoveTo(pPane->GroundToScreen(corners[3]));
  for (int k = 0; k < 4; ++k) pDC->LineTo(pPane->GroundToScreen(corners[k]));
  if (pOld != nullptr) pDC->SelectObject(pOld);
}

void CLibObject::DrawFootprint(CGroundPane* pPane, CDC* pDC, CPen* pPen) {
  DrawFootprintMoved(pPane, pDC, pPen, 0.0f, 0.0f);
}

// Shows the outline at an offset without moving the object; only the local corners change.
void CLibObject::DrawFootprintMoved(CGroundPane* pPane, CDC* pDC, CPen* pPen, float dx, float dz) {
  D3DVECTOR corners[4];
  if (!GetFootprint(nullptr, corners)) return;
  for (D3DVECTOR& c : corners) {
    c.x += dx;
    c.z += dz;
  }
  DrawOutline(pPane, pDC, pPen, corners);
}

// Applies the same turn to the corners as Rotate does to the object, so the outline shows where
// Rotate would put it.
void CLibObject::DrawFootprintRotated(CGroundPane* pPane, CDC* pDC, CPen* pPen, const D3DVECTOR& centre,
                                      float fDegrees) {
  D3DVECTOR corners[4];
  if (!GetFootprint(nullptr, corners)) return;
  for (D3DVECTOR& c : corners) {
    const D3DVECTOR turned =
        RotatePointY(D3DVECTOR(c.x - centre.x, 0.0f, c.z - centre.z), fDegrees * kDegreesToRadians);
    c.x = centre.x + turned.x;
    c.z = centre.z + turned.z;
  }
  DrawOutline(pPane, pDC, pPen, corners);
}

BOOL CLibObject::RemoveFromTerrain() {
  if (m_pTerrain == nullptr) return FALSE;
  if (!m_pTerrain->RemoveObject(this)) return FALSE;
  // Cleared only after the terrain has let go of the object; on a refusal the link stays and FALSE
  // is returned.
  m_pTerrain = nullptr;
  return TRUE;
}

void CLibObject::SeatOnTerrain() {
  if (m_pTerrain == nullptr) return;
  // The parent terrain is asked when there is one, so that points beyond the edge of the object's
  // own terrain can still have a height.
  CTerrain* pAsk = m_pTerrain->GetParent() != nullptr ? m_pTerrain->GetParent() : m_pTerrain;
  float lowest = 1e7f;
  bool found = false;
  // Four points of a fixed 4x4 square around the position, whatever the model's size. The lowest
  // is taken: answers of 10, 12, -1 and 9 seat the object at 9. If none lies on the terrain, m_y
  // is kept.
  const float offsets[4][2] = {{2.0f, 2.0f}, {2.0f, -2.0f}, {-2.0f, 2.0f}, {-2.0f, -2.0f}};
  for (const auto& o : offsets) {
    const float h = pAsk->GetElevation(m_x + o[0], 0.0f, m_z + o[1], TRUE, nullptr);
    // -1 is the terrain's answer for a point off it, not a height.
    if (h == -1.0f) continue;
    lowest = std::min(lowest, h);
    found = true;
  }
  if (found) m_y = lowest;
}

void CLibObject::Render(GenRender* pRenderer) {
  LibraryC* pLibrary = GetLibrary();
  tagPolyObject* pModel = GetLargeObject();
  if (pRenderer == nullptr || pLibrary == nullptr || pModel == nullptr) return;
  pRenderer->RenderSurfaceStructure(pModel, m_x, m_y, m_z, m_fHeight / ModelHeight(pModel), m_fRotation, pLibrary);
}

float CLibObject::GetDefaultHeight() {
  const CLibObjectInfo* pInfo = GetObjectInfo();
  const float factor = pInfo != nullptr ? DefaultHeightFactor(pInfo->m_library) : 0.75f;
  const tagPolyObject* pModel = GetLargeObject();
  const float modelHeight = pModel != nullptr ? pModel->maxXYZ[1] - pModel->minXYZ[1] : 0.0f;
  const float h = factor * (std::isfinite(modelHeight) ? modelHeight : 0.0f);
  // With a model 10 high the factors 27, 9 and 0.75 give 270, 90 and 7.5, the last raised to 12. A
  // missing model or a height that is not finite counts as 0 and also ends at 12.
  return std::clamp(h, 12.0f, 1440.0f);
}

ObjectPlacement CLibObject::GetPlacement() const {
  // The values are matched by position, so this list must follow the field order of
  // ObjectPlacement.
  return ObjectPlacement{m_x, m_y, m_z, m_fHeight, m_fRotation, m_byFlag, m_fRangeLow, m_fRangeHigh};
}

// Sets the fields only: the info index and the terrain link stay, and the object is not seated
// anew.
void CLibObject::SetPlacement(const ObjectPlacement& p) {
  m_x = p.x;
  m_y = p.y;
  m_z = p.z;
  m_fHeight = p.height;
  m_fRotation = p.rotation;
  m_byFlag = p.flag;
  m_fRangeLow = p.rangeLow;
  m_fRangeHigh = p.rangeHigh;
}

// ---- CHouse ----

CHouse::CHouse(const GUID& library, int nIndex, LibraryC* pLibrary, const D3DVECTOR* pPosition)
    : CLibObject(library, nIndex, pLibrary, CLibObjectInfo::kStructure, pPosition) {}

// The info index counts within the library's surface structures here, whereas CTree uses it for
// the large and small objects.
tagPolyObject* CHouse::GetLargeObject() {
  const CLibObjectInfo* pInfo = GetObjectInfo();
  if (pInfo == nullptr || pInfo->m_pLibrary == nullptr) return nullptr;
  return pInfo->m_pLibrary->GetSurfStruct(pInfo->m_nIndex);
}

// ---- CTree ----

CTree::CTree(const GUID& library, int nIndex, LibraryC* pLibrary, const D3DVECTOR* pPosition)
    : CLibObject(library, nIndex, pLibrary, CLibObjectInfo::kCourseObject, pPosition) {}

tagPolyObject* CTree::GetLargeObject() {
  const CLibObjectInfo* pInfo = GetObjectInfo();
  if (pInfo == nullptr || pInfo->m_pLibrary == nullptr) return nullptr;
  return pInfo->m_pLibrary->GetLargeObject(pInfo->m_nIndex);
}

tagPolyObject* CTree::GetSmallObject() {
  const CLibObjectInfo* pInfo = GetObjectInfo();
  if (pInfo == nullptr || pInfo->m_pLibrary == nullptr) return nullptr;
  return pInfo->m_pLibrary->GetSmallObject(pInfo->m_nIndex);
}

// Works on the texture of the model's first group only. The renderer and the info's library must
// not be null; both render methods check them before calling.
void CTree::ColorizeTexture(GenRender* pRenderer, tagPolyObject* pModel) {
  CLibObjectInfo* pInfo = GetObjectInfo();
  if (pInfo == nullptr || pModel == nullptr || pModel->numGroups <= 0) return;
  const LONG texture = pModel->Group(0).texture;
  // GetTexture takes a WORD, so a larger number would wrap round: 65536 would fetch texture 0.
  if (texture < 0 || texture > 0xFFFF) return;
  const tagTerrainInfoSection* pFull = pInfo->m_pLibrary->GetFullTextureInfo(texture);
  if (pFull == nullptr || (pFull->renderProps & tagTerrainInfoSection::kCompressedSurfaceBit) == 0) return;
  BYTE* pData = pInfo->m_pLibrary->GetTexture(static_cast<WORD>(texture));
  if (pData != nullptr) pRenderer->ColorizeAndCacheTexture(pData, pInfo->m_library, texture);
}

void CTree::Render(GenRender* pRenderer) {
  LibraryC* pLibrary = GetLibrary();
  tagPolyObject* pModel = GetSmallObject();
  if (pRenderer == nullptr || pLibrary == nullptr || pModel == nullptr) return;
  ColorizeTexture(pRenderer, pModel);
  // The small model is drawn, scaled by its own height, so it still comes out m_fHeight tall when
  // its units differ from the large model's.
  pRenderer->RenderSurfaceStructure(pModel, m_x, m_y, m_z, m_fHeight / ModelHeight(pModel), m_fRotation, pLibrary);
}

void CTree::RenderTopView(GenRender* pRenderer) {
  LibraryC* pLibrary = GetLibrary();
  tagPolyObject* pModel = GetSmallObject();
  tagPolyObject* pLarge = GetLargeObject();
  if (pRenderer == nullptr || pLibrary == nullptr || pModel == nullptr || pLarge == nullptr) return;
  ColorizeTexture(pRenderer, pModel);
  // The size comes from the large model although the small one is drawn: 20 wide and 40 high in an
  // object 60 high gives 30.
  const float size = pLarge->Width() * m_fHeight / ModelHeight(pLarge);
  pRenderer->RenderObjectTopView(pModel, m_x, m_y, m_z, size, pLibrary);
}
