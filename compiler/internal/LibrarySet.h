// The object libraries a compile reads, found through their registry entries and opened
// once; those the course ends up using are numbered in the order of first use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "turfdex/library/LibraryC.h"

class LibrarySet {
 public:
  static constexpr int kMaxUsed = 32;

  struct Entry {
    GUID guid{};
    std::string name;
    LibraryC library;
    int courseIndex = -1;  // -1 until the course uses it
  };

  // The open library of a GUID; a CompileResult when it is not registered, cannot be opened
  // or would be one library too many for the course.
  int Find(const GUID& guid, Entry** entry);
  // Makes the library one of the course's; its index there.
  int Use(Entry* entry);
  const std::vector<Entry*>& Used() const { return m_used; }

 private:
  std::vector<std::unique_ptr<Entry>> m_open;
  std::vector<Entry*> m_used;
};
