#pragma once
// The course document file ("lyc", and its "bak" copy): the signature "QLVR", the format
// number, the product string and the course header, then the course's objects in a fixed
// order. Files of earlier versions of this editor, and courses of the older editor (1.11),
// carry their version as a float where the signature stands and no format number.
//
// Reading trusts nothing in the file: every length and count is checked against the bytes
// left before anything is built from it, and what cannot be read ends in an archive
// exception, never in a partly read course that looks whole.

#include <memory>
#include <string>

#include "platform/mfc/CString.h"
#include "platform/win32/WinTypes.h"

class CArchive;
class CAreaShape;
class CCoursePositionInfo;
class CHazardShapeArray;
class CLandShapeArray;
class CObjectManager;
class CPathShapeArray;
class CSoundSourceArray;
class CTerrain;

constexpr char kCourseFileSignature[] = "QLVR";
constexpr char kCourseFileProduct[] = "COURSE_LAYVANE";
// The format number that storing writes.
constexpr int kCourseFileFormat = 1;
// The file version of the signature form, and the older editor's.
constexpr float kOlderProductFileVersion = 1.11f;
constexpr float kLastEarlierFileVersion = 3.0f;

// The format number of the file read last (kCourseFileFormat once one was stored).
extern int g_nCourseFileFormat;

struct CourseFileHeader {
  GUID guid{};
  int width = 54000;
  int length = 54000;
  int reserved = 0;  // kept as read
  GUID panoramaLibrary{};
  WORD panoramaIndex = 0;
  CString name;
  CString description;
};

enum class CourseFileKind {
  kCurrent,       // begins with the signature
  kEarlier,       // an earlier version of this editor: above 1.11 up to 3.0
  kOlderProduct,  // a course of the older editor, version 1.11
  kTooOld,        // the older editor's files below 1.11: that editor must save it again
  kForeign,       // not a course of this editor: a newer version, no version, another product
};

// Reads the signature (or version), the format number and the product string, setting
// g_fCourseFileVersion (and g_nCourseFileFormat for current files); for the kinds that are
// read on (current, earlier, older product) the header follows. An archive exception ends a
// file too short to tell.
CourseFileKind ReadCourseFileStart(CArchive& ar, CourseFileHeader* header);
void WriteCourseFileStart(CArchive& ar, const CourseFileHeader& header);

// What a course file holds after its header, in file order. The document hands its own
// objects; a reader that only checks a file hands its own.
struct CourseFileBody {
  CTerrain* terrain = nullptr;
  CObjectManager* objects = nullptr;  // the table of the placed objects' library items
  CCoursePositionInfo* positions = nullptr;
  CLandShapeArray* landShapes = nullptr;
  CPathShapeArray* paths = nullptr;
  CHazardShapeArray* hazards = nullptr;
  CSoundSourceArray* sounds = nullptr;
  CAreaShape* perimeter = nullptr;
};

// A course's objects of their own, for the readers and writers that are not the document.
struct CourseFileObjects {
  CourseFileObjects();
  ~CourseFileObjects();
  CourseFileBody Body();

  std::unique_ptr<CTerrain> terrain;
  std::unique_ptr<CObjectManager> objects;
  std::unique_ptr<CCoursePositionInfo> positions;
  std::unique_ptr<CLandShapeArray> landShapes;
  std::unique_ptr<CPathShapeArray> paths;
  std::unique_ptr<CHazardShapeArray> hazards;
  std::unique_ptr<CSoundSourceArray> sounds;
  std::unique_ptr<CAreaShape> perimeter;
};

// Stores or loads items 12 to 19. The load progress indicator, when there is one, moves on
// after each item. Exceptions pass to the caller.
void SerializeCourseBody(CArchive& ar, CourseFileBody& body);

// The kind of a course file on disk, from its first bytes; kForeign as well for a file that
// cannot be read or is too short to tell.
CourseFileKind PeekCourseFileKind(const char* path);

// Reads a whole course file from memory into objects of its own and drops them: true when
// the bytes are a course this editor opens, else false with the reason. The fuzz harness and
// the tests call it on damaged bytes.
bool ReadCourseFileBytes(const void* data, size_t size, std::string* error);
