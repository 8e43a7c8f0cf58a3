// Registry hives: the text of a hive file is parsed; what parses is formatted and parsed
// again to the same text, so a hive the registry writes always reads back.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/win32/RegistryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace layvane::registry;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::string_view root : {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"}) {
    Key tree;
    ParseError error;
    if (!ParseHive(text, root, &tree, &error)) continue;
    const std::string formatted = FormatHive(tree, root);
    Key again;
    FUZZ_CHECK(ParseHive(formatted, root, &again, &error));
    FUZZ_CHECK(FormatHive(again, root) == formatted);
  }
  return 0;
}
