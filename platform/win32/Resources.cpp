#include "platform/win32/Resources.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct StoredResource {
  const void* data;
  size_t size;
};

// Types and names are kept in one normalised form: "#<number>" for numbered ones, upper
// case for string names, so that "#6", RT_STRING and "RT_STRING" in a table all meet.
using ResourceKey = std::pair<std::string, std::string>;  // type, name

struct Module {
  std::string name;
  std::string path;
  std::map<ResourceKey, StoredResource> resources;
};

struct ResourceRegistry {
  std::mutex mutex;
  std::vector<std::unique_ptr<Module>> modules;  // registration order; [0] is the program
  std::vector<Module*> chain;                    // modules the framework's search covers
  Module* resourceHandle = nullptr;              // null: the program
};

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) {
    return std::string();
  }
  return std::string(buffer, static_cast<size_t>(n));
}

// Built on first use: tables register from static initialisers of other libraries.
ResourceRegistry& Registry() {
  static ResourceRegistry* registry = [] {
    auto* r = new ResourceRegistry;
    auto program = std::make_unique<Module>();
    program->path = ExecutablePath();
    r->chain.push_back(program.get());
    r->modules.push_back(std::move(program));
    return r;
  }();
  return *registry;
}

Module* ProgramModule(ResourceRegistry& r) {
  return r.modules.front().get();
}

// The handle as a module of ours, or null; never dereferences a handle it did not give out.
Module* FindModule(ResourceRegistry& r, HMODULE handle) {
  if (handle == nullptr) {
    return ProgramModule(r);
  }
  for (auto& m : r.modules) {
    if (reinterpret_cast<HMODULE>(m.get()) == handle) {
      return m.get();
    }
  }
  return nullptr;
}

HMODULE HandleOf(Module* m) {
  return reinterpret_cast<HMODULE>(m);
}

std::string Upper(const char* text) {
  std::string s(text);
  for (char& c : s) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return s;
}

std::string Numbered(unsigned long n) {
  return "#" + std::to_string(n);
}

// "#123" names the number 123, as in resource scripts; anything else is a string name.
bool ParseNumbered(const char* text, unsigned long* n) {
  if (text[0] != '#' || text[1] == '\0') {
    return false;
  }
  unsigned long value = 0;
  for (const char* p = text + 1; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9' || value > 0xFFFFFFFFul / 10) {
      return false;
    }
    value = value * 10 + static_cast<unsigned long>(*p - '0');
  }
  *n = value;
  return true;
}

std::string NameKey(LPCSTR name) {
  if (IS_INTRESOURCE(name)) {
    return Numbered(reinterpret_cast<ULONG_PTR>(name));
  }
  unsigned long n = 0;
  if (ParseNumbered(name, &n)) {
    return Numbered(n);
  }
  return Upper(name);
}

std::string TypeKey(LPCSTR type) {
  if (!IS_INTRESOURCE(type)) {
    if (unsigned n = ResourceTypeNumber(type)) {
      return Numbered(n);
    }
  }
  return NameKey(type);
}

const StoredResource* Find(Module* m, const std::string& type, const std::string& name) {
  auto it = m->resources.find(ResourceKey(type, name));
  return it == m->resources.end() ? nullptr : &it->second;
}

// Module names compare without folder and library suffix, regardless of case.
std::string BareModuleName(const char* name) {
  const char* base = name;
  for (const char* p = name; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\') {
      base = p + 1;
    }
  }
  std::string s = Upper(base);
  for (const char* suffix : {".DLL", ".SO", ".EXE"}) {
    size_t len = std::strlen(suffix);
    if (s.size() > len && s.compare(s.size() - len, len, suffix) == 0) {
      s.resize(s.size() - len);
      break;
    }
  }
  return s;
}

// A registered library module by name; the program (modules[0]) has none.
Module* FindNamedModule(ResourceRegistry& r, const char* name) {
  const std::string bare = BareModuleName(name);
  for (size_t i = 1; i < r.modules.size(); ++i) {
    if (BareModuleName(r.modules[i]->name.c_str()) == bare) {
      return r.modules[i].get();
    }
  }
  return nullptr;
}

// File of the code at `address`: the shared library that registers its table, or the
// program when the table is linked into it.
std::string PathOfCodeAt(const void* address) {
  Dl_info info;
  if (address != nullptr && dladdr(address, &info) != 0 && info.dli_fname != nullptr &&
      std::strchr(info.dli_fname, '/') != nullptr) {
    char resolved[PATH_MAX];
    if (realpath(info.dli_fname, resolved) != nullptr) {
      return resolved;
    }
  }
  return ExecutablePath();
}

const StoredResource* FindString(Module* m, UINT id) {
  static const std::string stringType = Numbered(6);
  return Find(m, stringType, Numbered(id));
}

std::vector<Module*> SearchOrder(ResourceRegistry& r) {
  std::vector<Module*> order;
  order.push_back(r.resourceHandle != nullptr ? r.resourceHandle : ProgramModule(r));
  for (Module* m : r.chain) {
    if (m != order.front()) {
      order.push_back(m);
    }
  }
  return order;
}

}  // namespace

unsigned ResourceTypeNumber(const char* typeName) {
  static const std::pair<const char*, unsigned> kTypes[] = {
      {"RT_CURSOR", 1},        {"RT_BITMAP", 2},        {"RT_ICON", 3},        {"RT_MENU", 4},
      {"RT_DIALOG", 5},        {"RT_STRING", 6},        {"RT_FONTDIR", 7},     {"RT_FONT", 8},
      {"RT_ACCELERATOR", 9},   {"RT_RCDATA", 10},       {"RT_MESSAGETABLE", 11},
      {"RT_GROUP_CURSOR", 12}, {"RT_GROUP_ICON", 14},   {"RT_VERSION", 16},
      {"RT_DLGINIT", 240},     {"RT_TOOLBAR", 241},
  };
  if (typeName == nullptr || IS_INTRESOURCE(typeName)) {
    return 0;
  }
  for (const auto& [name, number] : kTypes) {
    if (strcasecmp(name, typeName) == 0) {
      return number;
    }
  }
  return 0;
}

__attribute__((noinline)) HMODULE RegisterResourceModule(const char* name, const ResourceEntry* entries,
                                                         size_t count) {
  const void* caller = __builtin_return_address(0);
  ResourceRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  Module* module = nullptr;
  if (name == nullptr || name[0] == '\0') {
    module = ProgramModule(r);
  } else {
    module = FindNamedModule(r, name);
    if (module == nullptr) {
      auto created = std::make_unique<Module>();
      created->name = name;
      created->path = PathOfCodeAt(caller);
      module = created.get();
      r.modules.push_back(std::move(created));
      r.chain.push_back(module);
    }
  }
  for (size_t i = 0; entries != nullptr && i < count; ++i) {
    const ResourceEntry& e = entries[i];
    if (e.type == nullptr) {
      continue;
    }
    std::string key = e.name != nullptr ? NameKey(e.name) : Numbered(e.id);
    module->resources[ResourceKey(TypeKey(e.type), key)] = StoredResource{e.data, e.data != nullptr ? e.size : 0};
  }
  return HandleOf(module);
}

HMODULE GetModuleHandle(LPCSTR moduleName) {
  ResourceRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (moduleName == nullptr) {
    return HandleOf(ProgramModule(r));
  }
  Module* m = FindNamedModule(r, moduleName);
  return m != nullptr ? HandleOf(m) : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
  return GetModuleHandle(nullptr);
}

std::string GetModulePathForHandle(HMODULE module) {
  ResourceRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  Module* m = FindModule(r, module);
  return m != nullptr ? m->path : std::string();
}

bool IsResourceModule(HMODULE module) {
  ResourceRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return module != nullptr && FindModule(r, module) != nullptr;
}

std::string GetModuleNameForHandle(HMODULE module) {
  ResourceRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  Module* m = FindModule(r, module);
  return m != nullptr ? m->name : std::string();
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
  if (buffer == nullptr || bufferMax <= 0) {
    return 0;
  }
  buffer[0] = '\0';
  ResourceRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  Module* m = FindModule(r, instance);
  const StoredResource* s = m != nullptr ? FindString(m, id) : nullptr;
  if (s == nullptr) {
    return 0;
  }
  size_t n = std::min(s->size, static_cast<size_t>(bufferMax - 1));
  if (n > 0) {
    std::memcpy(buffer, s->data, n);
  }
  buffer[n] = '\0';
  return static_cast<int>(n);
}

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
  if (name == nullptr || type == nullptr) {
    return nullptr;
  }
  ResourceRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  Module* m = FindModule(r, module);
  if (m == nullptr) {
    return nullptr;
  }
  const StoredResource* s = Find(m, TypeKey(type), NameKey(name));
  return reinterpret_cast<HRSRC>(const_cast<StoredResource*>(s));
}

HRSRC FindResourceEx(HMODULE module, LPCSTR type, LPCSTR name, WORD /*language*/) {
  return FindResource(module, name, type);
}

HGLOBAL LoadResource(HMODULE /*module*/, HRSRC resource) {
  static const char kEmpty[1] = {0};
  if (resource == nullptr) {
    return nullptr;
  }
  const auto* s = reinterpret_cast<const StoredResource*>(resource);
  return const_cast<void*>(s->data != nullptr ? s->data : kEmpty);
}

LPVOID LockResource(HGLOBAL resourceData) {
  return resourceData;
}

DWORD SizeofResource(HMODULE /*module*/, HRSRC resource) {
  if (resource == nullptr) {
    return 0;
  }
  const auto* s = reinterpret_cast<const StoredResource*>(resource);
  return static_cast<DWORD>(std::min<size_t>(s->size, 0xFFFFFFFFu));
}

BOOL FreeResource(HGLOBAL /*resourceData*/) {
  return FALSE;
}

HINSTANCE AfxGetResourceHandle() {
  ResourceRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return HandleOf(r.resourceHandle != nullptr ? r.resourceHandle : ProgramModule(r));
}

void AfxSetResourceHandle(HINSTANCE instance) {
  ResourceRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // An unknown handle would make every later search fail; keep the program then.
  r.resourceHandle = FindModule(r, instance);
}

HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type) {
  ResourceRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<Module*> order = SearchOrder(r);
  if (name != nullptr && type != nullptr) {
    std::string typeKey = TypeKey(type);
    std::string nameKey = NameKey(name);
    for (Module* m : order) {
      if (Find(m, typeKey, nameKey) != nullptr) {
        return HandleOf(m);
      }
    }
  }
  return HandleOf(order.front());
}

bool FindStringInResourceChain(UINT id, std::string* out) {
  ResourceRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (Module* m : SearchOrder(r)) {
    if (const StoredResource* s = FindString(m, id)) {
      if (out != nullptr && s->size > 0) {
        out->assign(static_cast<const char*>(s->data), s->size);
      } else if (out != nullptr) {
        out->clear();
      }
      return true;
    }
  }
  return false;
}

void AddModuleToResourceChain(HMODULE module) {
  ResourceRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  Module* m = FindModule(r, module);
  if (m != nullptr && std::find(r.chain.begin(), r.chain.end(), m) == r.chain.end()) {
    r.chain.push_back(m);
  }
}
