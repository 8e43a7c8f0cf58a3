// The older product's course as its import reads it: a terrain object with its children and
// their records of old placed objects, then the old object table. What reads whole is stored
// in this editor's layout and read back to the same bytes.
#include <cstdint>

#include "fuzz/ArchiveRoundTrip.h"
#include "model/convert/CCourseConverter.h"
#include "model/services/CourseDocument.h"
#include "model/terrain/CTerrain.h"

namespace {

class FuzzDocument : public CCourseDocumentServices {
 public:
  FuzzDocument() { g_pCourseDocument = this; }
  ~FuzzDocument() override { g_pCourseDocument = nullptr; }
  int GetCourseWidth() const override { return 100000; }
  int GetCourseLength() const override { return 100000; }
  void SetModifiedFlag(BOOL) override {}
  void RecordTerrainHeight(float) override {}
  void SetHighlightOutline(const CPoly*) override {}
  void GetLightDirection(D3DVECTOR* d) const override { *d = D3DVECTOR(0.0f, -1.0f, 0.0f); }
  void RedrawCameras(const CRect*, UINT, bool) override {}
  void PushUndo(CUndoAction*) override {}
  CTerrain* GetRootTerrain() override { return root; }

  CTerrain* root = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzDocument doc;
  CTerrain terrain(&doc);
  doc.root = &terrain;
  CCourseConverter& converter = *GetCourseConverter();
  converter.Begin(&doc);
  g_fCourseFileVersion = 1.11f;
  bool read = false;
  {
    fuzz::Bytes copy(data, data + size);
    CMemFile file(copy.empty() ? nullptr : copy.data(), static_cast<UINT>(copy.size()));
    try {
      CArchive ar(&file, CArchive::load);
      terrain.Serialize(ar);
      converter.ConvertObjects(ar, nullptr);
      read = true;
    } catch (CException* e) {
      e->Delete();
    }
  }
  converter.End();
  g_fCourseFileVersion = kCurrentCourseFileVersion;
  if (!read) return 0;
  const fuzz::Bytes written = fuzz::Store(terrain);
  CTerrain again(&doc);
  FUZZ_CHECK(fuzz::Load(again, written.data(), written.size()));
  FUZZ_CHECK(fuzz::Store(again) == written);
  return 0;
}
