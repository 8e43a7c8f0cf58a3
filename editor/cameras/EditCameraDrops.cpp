// Catalog items dropped on an editing pane: textures onto terrain objects, trees and
// structures onto the ground, a panorama for the course; and in the plan view shape
// templates from the shape catalog, tournament objects and sounds.
#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "base/registry/CRegistry.h"
#include "editor/catalog/LibraryItem.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/EditCamera.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/ViewDocument.h"
#include "language/Language.h"
#include "model/objects/CLibObject.h"
#include "model/objects/CObjectManager.h"
#include "model/shapes/ShapeArrays.h"
#include "model/shapes/ShapeCatalog.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainTextureLookup.h"
#include "model/undo/TerrainUndo.h"
#include "platform/mfc/CmdTarget.h"
#include "platform/win32/MessageBox.h"
#include "turfdex/format/ContainerRecords.h"

namespace {
// Why a shape could not be taken from the shape catalog.
constexpr UINT kIdsCatalogDamaged = 59230;
// The index is the reason number given to ReportCatalogError, so the order must follow the
// CatalogError values. Slot 0 only fills the place of "no reason" and is never looked up. A reason
// past the end is reported without its explanation.
constexpr UINT kIdsCatalogReasons[] = {0, 59231, 59232, 59233, 59234, 59235};
constexpr float kLowestStructure = 3.0f, kHighestStructure = 720.0f;
// A catalog of ready-made shapes is small; a file beyond this is not one.
constexpr std::streamoff kLargestCatalog = 64 << 20;
}  // namespace

// FALSE means either that the kind is not handled here or that the drop failed. The plan view's
// override relies on this: it calls this method first and tries its own kinds after a FALSE.
BOOL CEditCamera::DropCatalogItem(int x, int y, CLibraryItem* item) {
  if (!item || !m_pDocument) return FALSE;
  CPoint point(x, y);
  DisplayToCamera(point);
  // Null when the item is not a catalog item. Each case tests it before use, because the kind
  // alone does not prove the type.
  auto* catalog = dynamic_cast<CCatalogItem*>(item);
  switch (item->GetKind()) {
    case CLibraryItem::kTexture:
      return catalog && ApplyTextureToTerrain(point, *catalog) ? TRUE : FALSE;
    case CLibraryItem::kCourseObject:
    case CLibraryItem::kStructure:
      return catalog && DropObject(point, *catalog) ? TRUE : FALSE;
    case CLibraryItem::kPanorama:
      if (!catalog) return FALSE;
      m_pDocument->SetPanorama(catalog->m_guidLibrary, WORD(catalog->m_nItemIndex));
      MarkModified();
      m_pDocument->RedrawCameras(nullptr, CCourseDocumentServices::kPerspectiveView, false);
      return TRUE;
    default:
      return FALSE;
  }
}

bool CEditCamera::ApplyTextureToTerrain(const CPoint& point, const CCatalogItem& item) {
  CTerrain* root = m_pDocument->GetRootTerrain();
  D3DVECTOR ground;
  if (!root || !ScreenToGround(point, &ground)) return false;
  CTerrain* terrain = root->FindTerrainAt(ground.x, ground.y, ground.z);
  if (!terrain) return false;
  CObArray changed;
  changed.Add(terrain);
  // The undo action is given the library and index the terrain object has now, so it must be built
  // before SetTexture replaces them.
  PushUndoReported(
      new CTerrainTextureUndo(m_pDocument, changed, terrain->GetTextureLibrary(), terrain->GetTextureIndex()));
  terrain->SetTexture(item.m_guidLibrary, WORD(item.m_nItemIndex));
  // The texture changes nothing outside the outline, so only its bounding rectangle is redrawn.
  CFloatRect outline = terrain->GetOutline().GetBoundingRect();
  CRect bounds = outline.GetCRect();
  m_pDocument->RedrawCameras(&bounds, 0, false);
  MarkModified();
  return true;
}

// The unique_ptr owns the new object until a terrain object has taken it, so each early return
// after its creation also destroys it.
bool CEditCamera::DropObject(const CPoint& point, const CCatalogItem& item) {
  D3DVECTOR ground;
  if (!ScreenToGround(point, &ground)) return false;
  CWaitCursor wait;
  LibraryC* library = m_pDocument->FindLibrary(item.m_guidLibrary, TRUE);
  std::unique_ptr<CLibObject> object;
  if (item.GetKind() == CLibraryItem::kStructure) {
    object = std::make_unique<CHouse>(item.m_guidLibrary, item.m_nItemIndex, library, &ground);
    const tagPolyObject* model = object->GetLargeObject();
    // The height is the model's vertical extent, kept between 3 and 720. A model from -1 to 1 has
    // extent 2 and gets 3, one of extent 900 gets 720, and a missing model counts as 0 and also
    // gets 3.
    const float extent = model ? model->maxXYZ[1] - model->minXYZ[1] : 0.0f;
    object->m_fHeight = std::clamp(extent, kLowestStructure, kHighestStructure);
  } else {
    object = std::make_unique<CTree>(item.m_guidLibrary, item.m_nItemIndex, library, &ground);
    object->m_fHeight = object->GetDefaultHeight();
    object->SetRandomRotation();
  }
  // Where no terrain object takes it the object is given up again.
  if (!AddPlacedObject(object.get())) return false;
  // The object is in the course now. Without the release the unique_ptr would delete it on return
  // and leave a dangling pointer there.
  object.release();
  m_pDocument->RedrawCameras(nullptr, 0, false);
  MarkModified();
  return true;
}

// Every test that can fail comes before the first change, so false means that nothing was recorded
// and the caller still owns the object. After true the caller must let go of it.
bool CEditCamera::AddPlacedObject(CLibObject* object) {
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  if (!object || !root) return false;
  const D3DVECTOR at = object->GetPosition();
  CTerrain* terrain = root->FindTerrainAt(at.x, at.y, at.z);
  if (!terrain) return false;
  CObjectManager* objects = Objects();
  // The manager only keeps the record of the addition. Without one the object is still added to
  // the terrain object.
  if (objects) {
    objects->BeginAddObjects();
    objects->RecordAddedObject(object);
  }
  terrain->AddObject(object);
  if (objects) objects->EndAddObjects();
  return true;
}

// ---- the shape catalog ----

CString CEditCamera::ShapeCatalogPath() {
  // The catalog is installed with the data; the folder the program started in has no say.
  CRegistry product(HKEY_LOCAL_MACHINE, "");
  CString install;
  // An unreadable key, a missing value and an empty value all give an empty path, which
  // DropCatalogShape takes as "no catalog" and passes over without a message.
  if (!product.Valid() || !product.GetString("Install Dir", install) || install.IsEmpty()) return CString();
  return install + "/terrain.cat";
}

bool CEditCamera::ReadCatalogShape(const CatalogShapeRecord& record, CAreaShape& shape) {
  CatalogRecordPoints(record, shape);
  const int kind = CatalogKindNumber(record.kind);
  const int type = CatalogKindTextureType(kind);
  const GUID library = m_pDocument && m_pDocument->GetLibraryCount() > 0 ? m_pDocument->GetLibraryGuid(0) : GUID{};
  int texture = record.textureIndex;
  // A kind with a texture type ignores the record's own index and looks for a texture of that type
  // in the document's first library. Other kinds keep the index from the record.
  if (type >= 0) {
    CTerrainTextureLookup* lookup = m_pDocument ? m_pDocument->GetTextureLookup() : nullptr;
    texture = lookup ? lookup->FindTextureOfType(library, type) : -1;
  }
  // The range test guards the cast: 65536 would become 0 as a WORD and pick the wrong texture. The
  // -1 of a missing lookup also fails it, and the shape then keeps the texture it had.
  if (texture >= 0 && texture <= 0xFFFF) shape.SetTexture(library, WORD(texture));
  return shape.GetSize() > 0;
}

// The corner is that of the bounding rectangle and need not be a point of the shape. With points
// (10, 20) and (30, 25) and ground (100, 200), the result is (100, 200) and (120, 205). Heights
// stay as they are.
void CEditCamera::MoveShapeTo(CAreaShape& shape, const D3DVECTOR& ground) {
  if (shape.GetSize() == 0) return;
  float minX = FLT_MAX, minZ = FLT_MAX;
  for (int k = 0; k < shape.GetSize(); ++k) {
    minX = std::min(minX, shape[k].x);
    minZ = std::min(minZ, shape[k].z);
  }
  // A second pass is needed because the minimum must be known over all points before the first one
  // moves.
  for (int k = 0; k < shape.GetSize(); ++k) {
    shape[k].x += ground.x - minX;
    shape[k].z += ground.z - minZ;
  }
}

void CEditCamera::ReportCatalogError(const CString& path, int reason) {
  CString format, why, text;
  GetString(kIdsCatalogDamaged, format);
  if (reason > 0 && size_t(reason) < std::size(kIdsCatalogReasons)) GetString(kIdsCatalogReasons[reason], why);
  text.Format(format, static_cast<LPCSTR>(path), static_cast<LPCSTR>(why));
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// False means that the drop was not taken up: wrong kind, no path, or a file that does not open.
// True means it was dealt with, even when an error was reported or no shape was added.
bool CEditCamera::DropCatalogShape(int x, int y, CLibraryItem* item) {
  auto* catalog = dynamic_cast<CCatalogItem*>(item);
  if (!catalog || item->GetKind() != CLibraryItem::kShapeTemplate) return false;
  const CString path = ShapeCatalogPath();
  if (path.IsEmpty()) return false;
  std::ifstream file(static_cast<LPCSTR>(path), std::ios::binary);
  if (!file) return false;
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  // tellg gives -1 on failure, hence the test below zero. Both limits are checked before the
  // buffer is allocated, so a huge file costs no memory.
  if (size < 0 || size > kLargestCatalog) {
    ReportCatalogError(path, int(CatalogError::kCutShort));
    return true;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  file.seekg(0);
  // An empty file skips the read and reaches ReadCatalogRecord with a size of 0.
  if (!bytes.empty() && !file.read(reinterpret_cast<char*>(bytes.data()), size)) {
    ReportCatalogError(path, int(CatalogError::kCutShort));
    return true;
  }
  CatalogShapeRecord record;
  const CatalogError error = ReadCatalogRecord(bytes.data(), bytes.size(), catalog->m_nItemIndex, record);
  if (error != CatalogError::kNone) {
    // Nothing is built from a record that was not read whole.
    ReportCatalogError(path, int(error));
    return true;
  }
  CAreaShape shape;
  CLandShapeArray* shapes = LandShapes();
  if (!shapes || !ReadCatalogShape(record, shape)) return true;
  CPoint point(x, y);
  DisplayToCamera(point);
  const TerrainVertex ground = ScreenToWorld(point, true);
  // The shape is moved first, so the array receives it already in its final place.
  MoveShapeTo(shape, D3DVECTOR(ground.x, ground.y, ground.z));
  shapes->InsertOrdered(shape);
  // The new shape is part of the course: closing must not lose it without asking.
  MarkModified();
  // The layer may be switched off in this pane; it goes on before the refresh so that the dropped
  // shape is seen.
  m_bShowLandShapes = 1;
  RefreshOverlay();
  return true;
}

// A texture, structure, tree or panorama drop that failed in the base class also arrives here and
// ends in the default case, so it is not tried twice.
BOOL CCourseViewCamera::DropCatalogItem(int x, int y, CLibraryItem* item) {
  if (CEditCamera::DropCatalogItem(x, y, item)) return TRUE;
  if (!item) return FALSE;
  switch (item->GetKind()) {
    case CLibraryItem::kTournamentObject: {
      CPoint point(x, y);
      DisplayToCamera(point);
      D3DVECTOR ground;
      CObjectManager* objects = Objects();
      // The order of the tests matters: ground is filled by ScreenToGround and may be used only
      // after that call has succeeded.
      return objects && ScreenToGround(point, &ground) && objects->PlaceObject(ground) ? TRUE : FALSE;
    }
    case CLibraryItem::kSound:
      return DropCatalogSound(x, y, item) ? TRUE : FALSE;
    case CLibraryItem::kShapeTemplate:
      return DropCatalogShape(x, y, item) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}
