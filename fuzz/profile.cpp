// Private profiles: the input is an ini file; the lists of sections and keys are read into
// buffers of every small size (nothing may be written past them), and for every name they
// give, and a few they do not, the cached profile answers as the plain one does.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/utils/ProfileC.h"
#include "fuzz/FuzzSupport.h"
#include "platform/win32/Profile.h"

namespace {

// The names of a list read whole, and the list read into small buffers with a guard.
std::vector<std::string> Names(const char* section, const std::string& file) {
  for (DWORD size = 1; size < 24; ++size) {
    std::vector<char> buffer(size + 16, '#');
    GetPrivateProfileStringA(section, nullptr, "", buffer.data(), size, file.c_str());
    for (DWORD i = size; i < buffer.size(); ++i) FUZZ_CHECK(buffer[i] == '#');
  }
  std::vector<char> whole(1 << 20);
  const DWORD n = GetPrivateProfileStringA(section, nullptr, "", whole.data(), DWORD(whole.size()), file.c_str());
  std::vector<std::string> names;
  for (const char* p = whole.data(); p < whole.data() + n && *p; p += std::strlen(p) + 1) names.emplace_back(p);
  return names;
}

void Agree(ProfileC& plain, CachedProfileC& cached, const char* section, const char* key) {
  FUZZ_CHECK(plain.GetInt(section, key, 7) == cached.GetInt(section, key, 7));
  char a[64], b[64];
  FUZZ_CHECK(plain.GetString(section, key, a, sizeof a) == cached.GetString(section, key, b, sizeof b));
  FUZZ_CHECK(std::strcmp(a, b) == 0);
  const float fa = plain.GetFloat(section, key), fb = cached.GetFloat(section, key);
  FUZZ_CHECK(std::memcmp(&fa, &fb, sizeof fa) == 0);
  float p[3], q[3];
  FUZZ_CHECK(plain.GetPosition(section, key, p[0], p[1], p[2]) == cached.GetPosition(section, key, q[0], q[1], q[2]));
  FUZZ_CHECK(std::memcmp(p, q, sizeof p) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The overflow file lives in the temporary folder: one of the target's own.
  setenv("TMPDIR", (std::filesystem::temp_directory_path() / "layvane-fuzz-tmp").c_str(), 1);
  std::filesystem::create_directories(std::getenv("TMPDIR"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = fuzz::InputFile(data, size, ".ini");
  ProfileC plain(file.c_str());
  CachedProfileC cached(file.c_str());
  const std::vector<std::string> sections = Names(nullptr, file);
  for (size_t s = 0; s < sections.size() && s < 16; ++s) {
    const std::vector<std::string> keys = Names(sections[s].c_str(), file);
    for (size_t k = 0; k < keys.size() && k < 32; ++k) Agree(plain, cached, sections[s].c_str(), keys[k].c_str());
    Agree(plain, cached, sections[s].c_str(), "missing");
  }
  Agree(plain, cached, "missing", "missing");
  return 0;
}
