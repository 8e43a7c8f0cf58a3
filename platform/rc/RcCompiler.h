// The build-time resource compiler: reads a resource script (string tables, dialogs, menus,
// accelerator tables and dialog initialisation data, with #define'd names from included
// headers) and emits C++ source that registers the compiled resources with the platform's
// resource chain when the library that holds them loads.
//
// The script follows the usual resource-script statements. Dialog initialisation data is
// written as lines of a control id and the text it adds to that combo box:
//     284 DLGINIT
//     BEGIN
//         1234, "1"
//     END
// Dialogs are always written in the extended template layout; menus in the standard one.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

struct RcResource {
  std::string type;  // "RT_DIALOG", "RT_MENU", "RT_ACCELERATOR" or "RT_DLGINIT"
  unsigned id = 0;
  std::vector<BYTE> data;
};

struct RcScript {
  std::map<unsigned, std::string> strings;  // string table, by id
  std::vector<RcResource> resources;        // in script order
  std::vector<std::string> files;           // the script and every file it included
};

// Compiles the script at path (or the given text, named path for messages). On failure
// answers false with "file:line: reason" in *error.
bool CompileResourceScript(const std::string& path, RcScript* out, std::string* error);
bool CompileResourceText(const std::string& text, const std::string& path, RcScript* out,
                         std::string* error);

// C++ source holding the tables; registerFunction names the exported function that registers
// the module (once) and answers its handle.
std::string EmitResourceSource(const RcScript& script, const std::string& moduleName,
                               const std::string& registerFunction);
