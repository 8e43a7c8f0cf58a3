/*
 * Keeps one process-wide table from handle to shader name and kind, guarded by a single mutex.
 * Creating adds an entry, deleting erases it, and look-ups search under the lock.
 */
#include "platform/dx/vidshim/Shaders.h"

#include <map>
#include <mutex>

namespace vidshim {
namespace {

struct ShaderEntry {
  std::string name;
  ShaderKind kind;
};

struct ShaderTable {
  std::mutex lock;
  std::map<DWORD, ShaderEntry> live;
  DWORD next = 1;
};

ShaderTable& Table() {
  static ShaderTable table;
  return table;
}

DWORD Create(const char* name, ShaderKind kind) {
  if (name == nullptr || *name == 0) {
    return 0;
  }
  ShaderTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  // The counter's low 31 bits are joined with the marker bit: the first handle is 0x80000001, the
  // second 0x80000002.
  const DWORD handle = kShaderHandleBit | (t.next++ & ~kShaderHandleBit);
  t.live[handle] = ShaderEntry{name, kind};
  return handle;
}

}  // namespace

DWORD CreateVertexShader(const char* name) { return Create(name, ShaderKind::Vertex); }
DWORD CreatePixelShader(const char* name) { return Create(name, ShaderKind::Pixel); }

void DeleteShader(DWORD handle) {
  ShaderTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  t.live.erase(handle);
}

// Returns a copy, since a reference into the table could dangle once the lock is released and the
// entry erased.
std::string ShaderName(DWORD handle) {
  ShaderTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.live.find(handle);
  return it != t.live.end() ? it->second.name : std::string();
}

bool IsShader(DWORD handle, ShaderKind kind) {
  ShaderTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.live.find(handle);
  return it != t.live.end() && it->second.kind == kind;
}

}  // namespace vidshim
