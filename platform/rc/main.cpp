// layvane_rc: compiles a resource script into C++ source for the library that owns it.
// Usage: layvane_rc --module NAME --function NAME --output FILE.cpp [--depfile FILE.d] SCRIPT.rc
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/rc/RcCompiler.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: layvane_rc --module NAME --function NAME --output FILE.cpp "
               "[--depfile FILE.d] SCRIPT.rc\n");
  return 2;
}

// Writes beside the target and renames, so an interrupted build never leaves half a file
// that a later build would take as up to date.
bool WriteFile(const std::string& path, const std::string& text) {
  std::string temp = path + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f << text;
    f.flush();
    if (!f) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

std::string DepfileEscape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string module, function, output, depfile, script;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string* into) {
      if (i + 1 >= argc) return false;
      *into = argv[++i];
      return true;
    };
    if (arg == "--module") {
      if (!value(&module)) return Usage();
    } else if (arg == "--function") {
      if (!value(&function)) return Usage();
    } else if (arg == "--output") {
      if (!value(&output)) return Usage();
    } else if (arg == "--depfile") {
      if (!value(&depfile)) return Usage();
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else if (script.empty()) {
      script = arg;
    } else {
      return Usage();
    }
  }
  if (module.empty() || function.empty() || output.empty() || script.empty()) return Usage();

  RcScript compiled;
  std::string error;
  if (!CompileResourceScript(script, &compiled, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (compiled.strings.empty() && compiled.resources.empty()) {
    std::fprintf(stderr, "%s: no resources\n", script.c_str());
    return 1;
  }
  if (!WriteFile(output, EmitResourceSource(compiled, module, function))) {
    std::fprintf(stderr, "layvane_rc: cannot write %s\n", output.c_str());
    return 1;
  }
  if (!depfile.empty()) {
    std::string deps = DepfileEscape(output) + ":";
    for (const std::string& f : compiled.files) deps += " " + DepfileEscape(f);
    if (!WriteFile(depfile, deps + "\n")) {
      std::fprintf(stderr, "layvane_rc: cannot write %s\n", depfile.c_str());
      return 1;
    }
  }
  return 0;
}
