// What the pane benchmarks share: a generated course, the render tool's off-screen renderer
// for the peer frame, a display of the bench's size over a window image of its own, and the
// stand-in document's view of that course.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/dx/Display.h"
#include "base/registry/CRegistry.h"
#include "editor/testsupport/StandInDocument.h"
#include "platform/dx/WindowImage.h"
#include "platform/mfc/CWinApp.h"
#include "platform/testsupport/TestHome.h"
#include "tools/render/scene/Scene.h"
#include "turfdex/library/LibraryC.h"

struct PaneStage {
  std::unique_ptr<scene::Course> course;
  scene::OffscreenRenderer tool;
  int windowTag = 0;
  HWND window = nullptr;
  std::shared_ptr<WindowImage> image;
  std::unique_ptr<CDisplay> display;
  std::string error;

  PaneStage() = default;
  PaneStage(const PaneStage&) = delete;
  PaneStage& operator=(const PaneStage&) = delete;
  ~PaneStage() {
    display.reset();
    image.reset();
    if (window) DestroyWindowImage(window);
  }

  // The panes keep their places in the settings: the bench's go to a folder of its own
  // (<name>-XXXXXX in the temporary folder, gone when the bench ends). False, with the reason in error and no course, when a part of the
  // stage cannot be made.
  bool Make(const std::string& dataFolder, const char* name, int width, int height, int triangles, int trees) {
    TestHome::Use(name);
    AfxWinInit(0, nullptr);
    CRegistry machine(HKEY_LOCAL_MACHINE, "");
    if (machine.Valid()) machine.SetString("Install Dir", dataFolder.c_str());
    scene::CourseOptions options;
    options.triangles = triangles;
    options.trees = trees;
    course = scene::Course::Generate(dataFolder, options, &error);
    if (!course) return false;
    window = reinterpret_cast<HWND>(&windowTag);
    image = CreateWindowImage(window, RECT{0, 0, width, height});
    display = std::make_unique<CDisplay>();
    if (!tool.Create(width, height, &error) || !display->Create(window, width, height, -1)) {
      if (error.empty()) error = "no display";
      course.reset();
      return false;
    }
    return true;
  }

  // The document answers for the course: its size, terrain, heights and library.
  void Describe(StandInDocument& d) const {
    d.width = d.length = int(course->Size());
    d.root = course->Root();
    d.lowest = course->LowestTerrainHeight();
    d.highest = 3000.0f;
    LibraryC* library = course->Library();
    d.libraries.push_back({library->GetName(), library->GetId(), library});
  }
};
