// Builds the shipped object libraries into a data folder and, when asked, registers them
// in the machine-wide registry as an installer would. Running it again changes nothing.
//
//   libbuilder <data folder> [--register]
//
// Writes <data folder>/Courses/Skydome.qcl and <data folder>/Libraries/Default.qcl; the
// registration also names <data folder>/PowerCatalog (written by tools/powercatalog).
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "tools/libbuilder/Content.h"
#include "turfdex/writer/LibraryWriter.h"
#include "turfdex/registry/CourseInfoC.h"
#include "base/utils/CGUIDUtils.h"
#include "base/utils/RegEntry.h"
#include "platform/win32/Registry.h"

namespace {

bool MakeFolder(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    return S_ISDIR(st.st_mode);
  }
  return mkdir(path.c_str(), 0755) == 0;
}

bool Build(void (*content)(LibraryWriter&), const std::string& path) {
  LibraryWriter writer;
  content(writer);
  std::string error;
  if (!writer.Write(path, &error)) {
    std::fprintf(stderr, "libbuilder: %s\n", error.c_str());
    return false;
  }
  return true;
}

bool SetString(RegEntry& key, const char* name, const std::string& value) {
  return key.SetValue(name, value.c_str(), DWORD(value.size() + 1), REG_SZ);
}

bool RegisterLibrary(const GUID& guid, const char* name, const std::string& file) {
  char text[40];
  CGUIDUtils::StringFromGUID(guid, text);
  const std::string path = std::string(kLibrariesKeyPath) + "\\" + text;
  CreateRegEntry key(HKEY_LOCAL_MACHINE, path.c_str());
  return key.DoesKeyExist() && SetString(key, "Name", name) && SetString(key, "Filename", file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: libbuilder <data folder> [--register]\n");
    return 2;
  }
  std::string root = argv[1];
  while (root.size() > 1 && root.back() == '/') {
    root.pop_back();
  }
  const bool doRegister = argc > 2 && std::strcmp(argv[2], "--register") == 0;
  if (!MakeFolder(root) || !MakeFolder(root + "/Courses") || !MakeFolder(root + "/Libraries")) {
    std::fprintf(stderr, "libbuilder: cannot make the folders under %s\n", root.c_str());
    return 1;
  }
  // Registered paths must not depend on where the tool was started.
  char absolute[PATH_MAX];
  if (realpath(root.c_str(), absolute) != nullptr) {
    root = absolute;
  }
  const std::string skydome = root + "/Courses/Skydome.qcl";
  const std::string library = root + "/Libraries/Default.qcl";
  if (!Build(BuildSkydomeLibrary, skydome) || !Build(BuildDefaultLibrary, library)) {
    return 1;
  }
  if (doRegister) {
    CreateRegEntry product(HKEY_LOCAL_MACHINE, kProductKeyPath);
    // The editor finds the New Course Wizard's parts through its own key.
    CreateRegEntry editor(HKEY_LOCAL_MACHINE, (std::string(kProductKeyPath) + "\\Layvane").c_str());
    if (!product.DoesKeyExist() || !SetString(product, "Install Dir", root) ||
        !RegisterLibrary(kDefaultLibraryGuid, "Layvane Default Objects", library) || !editor.DoesKeyExist() ||
        !SetString(editor, "Power Catalog", root + "/PowerCatalog")) {
      std::fprintf(stderr, "libbuilder: cannot register the libraries\n");
      return 1;
    }
  }
  return 0;
}
