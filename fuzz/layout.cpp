// A layout shape file as the New Course Wizard reads one: the land shapes, a hole's positions
// when the first byte says the file carries them, and a texture name for each shape, with
// nothing after them; what reads whole is written again and reads back to the same bytes.
#include <cstdint>

#include "fuzz/ArchiveRoundTrip.h"
#include "model/holes/CCoursePositionInfo.h"
#include "model/shapes/ShapeArrays.h"

namespace {

bool g_withPositions = false;

struct LayoutFile {
  CLandShapeArray shapes;
  CCoursePositionInfo positions;
  CStringArray names;
  void Serialize(CArchive& ar) {
    shapes.Serialize(ar);
    if (g_withPositions) positions.Serialize(ar);
    if (ar.IsStoring()) {
      for (int k = 0; k < names.GetSize(); ++k) ar << names[k];
      return;
    }
    for (int k = 0; k < shapes.GetSize(); ++k) {
      CString name;
      ar >> name;
      names.Add(name);
    }
    // The reader refuses a file with bytes over, as the document's does.
    if (!ar.IsBufferEmpty() || ar.GetFile()->GetPosition() != ar.GetFile()->GetLength())
      AfxThrowArchiveException(CArchiveException::badIndex);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  g_withPositions = (data[0] & 1) != 0;
  fuzz::ReadBack<LayoutFile>(kCurrentCourseFileVersion, data + 1, size - 1);
  return 0;
}
