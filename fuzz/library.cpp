// The object-library container: open, every accessor over every index, unload, close.
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "turfdex/library/LibraryC.h"
#include "turfdex/testsupport/TouchLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::InputFile(data, size, ".qcl");
  LibraryC library;
  if (library.Init(path.c_str(), nullptr)) {
    TouchEverything(library);
    library.UnloadData();
    TouchEverything(library);  // blocks load again after an unload
  }
  return 0;
}
