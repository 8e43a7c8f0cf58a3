/*
 * Recognises a course file by its first bytes, then loads or stores its parts in one fixed order.
 * ReadCourseFileStart sets the process-wide version and format before SerializeCourseBody runs, so
 * the start must be read first. PeekCourseFileKind puts those globals back afterwards, while
 * ReadCourseFileBytes runs the whole load on objects of its own and turns exceptions into a reason
 * text.
 */
#include "editor/doc/CourseFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "model/convert/CCourseConverter.h"
#include "model/holes/CCoursePositionInfo.h"
#include "model/services/FileVersion.h"
#include "model/services/StatusProgress.h"
#include "model/objects/CObjectManager.h"
#include "model/shapes/ShapeArrays.h"
#include "model/sound/CSoundSourceArray.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/Exceptions.h"

int g_nCourseFileFormat = kCourseFileFormat;

namespace {

constexpr float kVersionTolerance = 0.001f;
constexpr float kNewestTolerance = 0.01f;
// The signature form is read as this version.
constexpr float kSignatureFileVersion = 1.14f;

void ReadGuid(CArchive& ar, GUID& guid) {
  // A short read throws, so a half-filled GUID is never used.
  if (ar.Read(&guid, sizeof guid) != sizeof guid) AfxThrowArchiveException(CArchiveException::endOfFile);
}

void MoveLoadProgress(CArchive& ar) {
  if (g_pLoadProgress != nullptr && ar.GetFile() != nullptr)
    g_pLoadProgress->SetPos(static_cast<int>(ar.GetFile()->GetPosition()));
}

bool IsSignature(const char bytes[4]) {
  for (int i = 0; i < 4; ++i) {
    const char c = bytes[i];
    // Lower case is folded by hand for ASCII letters only, so "qlvr" passes too.
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper != kCourseFileSignature[i]) return false;
  }
  return true;
}

}  // namespace

// Leaves the archive just after the header when one is asked for, which is where
// SerializeCourseBody has to start. With a null header it stops after the product string.
CourseFileKind ReadCourseFileStart(CArchive& ar, CourseFileHeader* header) {
  char start[4];
  if (ar.Read(start, 4) != 4) AfxThrowArchiveException(CArchiveException::endOfFile);
  CourseFileKind kind = CourseFileKind::kEarlier;
  if (IsSignature(start)) {
    g_fCourseFileVersion = kSignatureFileVersion;
    int format = 0;
    ar >> format;
    g_nCourseFileFormat = format;
    kind = CourseFileKind::kCurrent;
  } else {
    // The four bytes already read are the version itself in files without a signature, so they are
    // reinterpreted, not read again.
    float version = 0.0f;
    std::memcpy(&version, start, sizeof version);
    // A NaN would fail each comparison below and so pass as kEarlier.
    if (!std::isfinite(version)) return CourseFileKind::kForeign;
    g_fCourseFileVersion = version;
    // Tested before the less-than, so that a value a rounding error below 1.11 is not called too
    // old. Thus 1.1095 is the older product, 1.10 too old, 1.14 earlier, 3.005 still earlier and
    // 3.02 foreign.
    if (std::fabs(version - kOlderProductFileVersion) < kVersionTolerance) {
      kind = CourseFileKind::kOlderProduct;
    } else if (version < kOlderProductFileVersion) {
      return CourseFileKind::kTooOld;
    } else if (version > kLastEarlierFileVersion + kNewestTolerance) {
      return CourseFileKind::kForeign;
    }
  }
  CString product;
  ar >> product;
  // The length is compared as well, because a string comparison that stops at a zero byte would
  // accept extra text behind one.
  if (product.GetLength() != static_cast<int>(std::strlen(kCourseFileProduct)) || product != kCourseFileProduct)
    return CourseFileKind::kForeign;
  if (header != nullptr) {
    // The fields from here on must keep the order and sizes that WriteCourseFileStart uses.
    ReadGuid(ar, header->guid);
    ar >> header->width >> header->length >> header->reserved;
    ReadGuid(ar, header->panoramaLibrary);
    ar >> header->panoramaIndex;
    ar >> header->name >> header->description;
  }
  return kind;
}

void WriteCourseFileStart(CArchive& ar, const CourseFileHeader& header) {
  g_nCourseFileFormat = kCourseFileFormat;
  ar.Write(kCourseFileSignature, 4);
  ar << kCourseFileFormat;
  ar << kCourseFileProduct;
  ar.Write(&header.guid, sizeof header.guid);
  ar << header.width << header.length << header.reserved;
  ar.Write(&header.panoramaLibrary, sizeof header.panoramaLibrary);
  ar << header.panoramaIndex;
  ar << header.name << header.description;
}

// One sequence serves both loading and storing. Moving a line changes the file layout, and files
// stored before could no longer be read.
void SerializeCourseBody(CArchive& ar, CourseFileBody& body) {
  body.terrain->Serialize(ar);
  body.objects->Serialize(ar);
  body.positions->Serialize(ar);
  body.landShapes->Serialize(ar);
  body.paths->Serialize(ar);
  body.hazards->Serialize(ar);
  body.sounds->Serialize(ar);
  body.perimeter->Serialize(ar);
  if (ar.IsLoading()) MoveLoadProgress(ar);
}

CourseFileObjects::CourseFileObjects()
    : terrain(std::make_unique<CTerrain>()),
      objects(std::make_unique<CObjectManager>()),
      positions(std::make_unique<CCoursePositionInfo>()),
      landShapes(std::make_unique<CLandShapeArray>()),
      paths(std::make_unique<CPathShapeArray>()),
      hazards(std::make_unique<CHazardShapeArray>()),
      sounds(std::make_unique<CSoundSourceArray>()),
      perimeter(std::make_unique<CAreaShape>()) {}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
CourseFileObjects::~CourseFileObjects() = default;

// The pointers are borrowed: they hold only while this object lives.
CourseFileBody CourseFileObjects::Body() {
  return CourseFileBody{terrain.get(), objects.get(), positions.get(), landShapes.get(),
                        paths.get(),   hazards.get(), sounds.get(),     perimeter.get()};
}

CourseFileKind PeekCourseFileKind(const char* path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return CourseFileKind::kForeign;
  // The version read here must not outlive the look: the open that follows sets it again.
  const float version = g_fCourseFileVersion;
  const int format = g_nCourseFileFormat;
  CourseFileKind kind = CourseFileKind::kForeign;
  try {
    // The archive is declared inside the try block, so it is gone before the file it reads from.
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    kind = ReadCourseFileStart(ar, nullptr);
  } catch (CException* e) {
    // The kind is still kForeign here, because the assignment never took place.
    e->Delete();
  }
  // Reached after an exception too, so the globals are put back in either case.
  g_fCourseFileVersion = version;
  g_nCourseFileFormat = format;
  return kind;
}

bool ReadCourseFileBytes(const void* data, size_t size, std::string* error) {
  // CMemFile takes a writable buffer, so it gets a copy; an empty input still gets one byte to
  // point at.
  std::unique_ptr<BYTE[]> copy(new BYTE[size > 0 ? size : 1]);
  if (size > 0) std::memcpy(copy.get(), data, size);
  CMemFile file(copy.get(), static_cast<UINT>(size));
  CourseFileObjects objects;
  CourseFileHeader header;
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // Declared outside the try block, so it lasts through the whole load and the error handling.
  const CCourseConversionScope conversion;
  try {
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    const CourseFileKind kind = ReadCourseFileStart(ar, &header);
    if (kind == CourseFileKind::kForeign) return fail("not a course of this editor");
    if (kind == CourseFileKind::kTooOld) return fail("an older editor's file below version 1.11");
    // Imported without a document: textures keep their references and sprites find no ground.
    if (kind == CourseFileKind::kOlderProduct) GetCourseConverter()->Begin(nullptr);
    CourseFileBody body = objects.Body();
    SerializeCourseBody(ar, body);
  } catch (CException* e) {
    char text[512] = "";
    e->GetErrorMessage(text, sizeof text);
    e->Delete();
    // An exception without a text is reported as "damaged".
    return fail(text[0] ? text : "damaged");
  }
  return true;
}
