// Shared pieces of the fuzz targets: the input as a file for readers that open paths, and a
// check that stops the run with a message where a harness finds a reader disagreeing with
// itself (libFuzzer then keeps the input as a crash).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

// A file of this process's own in the temporary folder, holding the input; rewritten for
// each input, so a reader that maps or reopens it sees only this one.
inline std::string InputFile(const uint8_t* data, size_t size, const char* extension) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("layvane-fuzz-" + std::to_string(getpid()) + extension))
                               .string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(condition) ((condition) ? (void)0 : fuzz::Fail(#condition, __FILE__, __LINE__))
