/*
 * Looks up open libraries by GUID, opens one on its first request and hands out course indices.
 * Find keeps what it opens but gives no number; that happens when the caller passes the entry to
 * Use, so an open library does not count towards the limit until then.
 */
#include "compiler/internal/LibrarySet.h"

#include "base/utils/CGUIDUtils.h"
#include "compiler/CourseCompiler.h"
#include "turfdex/registry/CourseInfoC.h"

int LibrarySet::Find(const GUID& guid, Entry** entry) {
  *entry = nullptr;
  for (const auto& open : m_open) {
    if (CGUIDUtils::IsEqualGuid(open->guid, guid)) {
      *entry = open.get();
      break;
    }
  }
  if (*entry != nullptr) {
    // An open but unnumbered entry would need a new index; a numbered one still passes at the
    // limit.
    return (*entry)->courseIndex < 0 && int(m_used.size()) >= kMaxUsed ? kCompileTooManyLibraries : kCompileOk;
  }
  // The 33rd library is refused before anything is opened for it.
  if (int(m_used.size()) >= kMaxUsed) {
    return kCompileTooManyLibraries;
  }
  LibraryInfoC info;
  if (!info.Init(guid)) {
    return kCompileUnknownLibrary;
  }
  auto opened = std::make_unique<Entry>();
  if (!opened->library.Init(info.GetFileName(), nullptr) ||
      !CGUIDUtils::IsEqualGuid(opened->library.GetId(), guid)) {
    return kCompileUnknownLibrary;
  }
  opened->guid = guid;
  opened->name = opened->library.GetName();
  *entry = opened.get();
  // Entries live on the heap, so pointers in m_used stay valid as m_open grows.
  m_open.push_back(std::move(opened));
  return kCompileOk;
}

int LibrarySet::Use(Entry* entry) {
  if (entry->courseIndex < 0) {
    entry->courseIndex = int(m_used.size());
    m_used.push_back(entry);
  }
  return entry->courseIndex;
}
