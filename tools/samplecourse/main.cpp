// Writes the sample course that a newcomer opens: the generated course of the picture tool
// (holes with tee boxes, fairways, greens and bunkers, a pond, trees and a club house, on
// rolling ground) as a course file of the editor.
//
//   samplecourse <data folder> <course file>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "editor/doc/CourseFile.h"
#include "model/objects/CObjectManager.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/Exceptions.h"
#include "tools/render/scene/Scene.h"
#include "turfdex/library/LibraryC.h"

namespace {

// The sample course's identity, the same in every build.
constexpr GUID kSampleCourseGuid = {0x5B0E2C71, 0x9D44, 0x4E8A, {0xA1, 0x6F, 0x33, 0x07, 0xC8, 0x52, 0xEE, 0x19}};

int Fail(const std::string& message) {
  std::fprintf(stderr, "samplecourse: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: samplecourse <data folder> <course file>\n");
    return 2;
  }
  std::string error;
  scene::CourseOptions options;
  auto course = scene::Course::Generate(argv[1], options, &error);
  if (!course) return Fail(error);

  CourseFileHeader header;
  header.guid = kSampleCourseGuid;
  header.width = static_cast<int>(course->Size());
  header.length = static_cast<int>(course->Size());
  header.panoramaLibrary = course->Library()->GetId();
  header.name = "Sample Course";
  header.description = "A course to look round: three holes with tee boxes, fairways, greens and bunkers, a pond, trees and a club house.";

  // Written beside the target and moved over it once complete.
  const std::string target = argv[2];
  const std::string temporary = target + ".writing-" + std::to_string(::getpid());
  // The placed objects name their library items in the process-wide table, as the editor's
  // do; the shapes and sounds of a course made from terrains alone are empty.
  CourseFileObjects empty;
  CourseFileBody body = empty.Body();
  body.terrain = course->Root();
  body.objects = GetObjectManager();
  try {
    CFile file(temporary.c_str(), CFile::modeCreate | CFile::modeWrite);
    {
      CArchive ar(&file, CArchive::store);
      WriteCourseFileStart(ar, header);
      SerializeCourseBody(ar, body);
      ar.Close();
    }
    file.Flush();
    file.Close();
  } catch (CException* e) {
    char text[256] = "";
    e->GetErrorMessage(text, sizeof text);
    e->Delete();
    std::remove(temporary.c_str());
    return Fail(std::string("cannot write ") + target + ": " + text);
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::remove(temporary.c_str());
    return Fail("cannot write " + target);
  }
  return 0;
}
