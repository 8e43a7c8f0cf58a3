// Shared pieces of the tests that write and read containers (the course data library's and
// the library builder's): a scratch folder and registry, byte access, and a small library
// whose every item is known.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "turfdex/registry/CourseInfoC.h"
#include "turfdex/writer/LibraryWriter.h"
#include "turfdex/format/ContainerRecords.h"
#include "base/utils/CGUIDUtils.h"
#include "base/utils/RegEntry.h"
#include "platform/win32/Registry.h"

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "turfdex-test-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    m_path = made != nullptr ? made : "";
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  std::string File(const std::string& name) const { return m_path + "/" + name; }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

// A registry of its own for one test: both hives live in a scratch folder.
class ScratchRegistry {
 public:
  ScratchRegistry() {
    const char* old = std::getenv("LAYVANE_HOME");
    m_hadHome = old != nullptr;
    if (m_hadHome) {
      m_oldHome = old;
    }
    setenv("LAYVANE_HOME", m_folder.Path().c_str(), 1);
    ResetRegistryForTests();
  }
  ~ScratchRegistry() {
    if (m_hadHome) {
      setenv("LAYVANE_HOME", m_oldHome.c_str(), 1);
    } else {
      unsetenv("LAYVANE_HOME");
    }
    ResetRegistryForTests();
  }
  const ScratchFolder& Folder() const { return m_folder; }

  static void SetString(HKEY root, const std::string& path, const char* name, const std::string& value) {
    CreateRegEntry key(root, path.c_str());
    key.SetValue(name, value.c_str(), DWORD(value.size() + 1), REG_SZ);
  }
  static void SetDword(HKEY root, const std::string& path, const char* name, DWORD value) {
    CreateRegEntry key(root, path.c_str());
    key.SetValue(name, &value, sizeof(value), REG_BINARY);
  }
  static std::string GuidText(const GUID& guid) {
    char text[40] = {};
    CGUIDUtils::StringFromGUID(guid, text);
    return text;
  }
  // A library file recorded under the machine-wide "Libraries" key, as an installer would.
  static void RegisterLibrary(const GUID& guid, const std::string& name, const std::string& file) {
    const std::string key = std::string(kLibrariesKeyPath) + "\\" + GuidText(guid);
    SetString(HKEY_LOCAL_MACHINE, key, "Name", name);
    SetString(HKEY_LOCAL_MACHINE, key, "Filename", file);
  }

 private:
  ScratchFolder m_folder;
  bool m_hadHome = false;
  std::string m_oldHome;
};

// Writes a library or course into the scratch registry's folder and registers it under its
// GUID (libraries under the libraries key, courses under the courses key).
inline std::string RegisterContainer(const ScratchRegistry& registry, const LibraryWriter& w, const char* file,
                                     const char* keyPath) {
  const std::string path = registry.Folder().File(file);
  std::string error;
  EXPECT_TRUE(w.Write(path, &error)) << error;
  const Bytes bytes = w.Build();
  GUID guid;
  std::memcpy(&guid, bytes.data() + 2, sizeof(guid));
  const std::string key = std::string(keyPath) + "\\" + ScratchRegistry::GuidText(guid);
  ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, key, "Name", file);
  ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, key, "Filename", path);
  return path;
}

// A terrain texture of one ground kind, its image a block of one byte.
inline TextureItem TerrainTexture(const std::string& name, DWORD kind, DWORD props, BYTE fill, size_t imageBytes = 16) {
  TextureItem t;
  t.name = name;
  t.image = Bytes(imageBytes, fill);
  t.renderProps = props;
  tagTerrainInfo ti{};
  ti.typeBits = kind;
  t.terrainInfo.push_back(ti);
  return t;
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A copy of a field of a packed record: test macros take references, which a packed
// field's address may not satisfy.
template <typename T>
T Val(T v) {
  return v;
}

template <typename T>
T GetAt(const Bytes& b, size_t at) {
  T v;
  std::memcpy(&v, b.data() + at, sizeof(T));
  return v;
}

template <typename T>
void PutAt(Bytes& b, size_t at, T v) {
  std::memcpy(b.data() + at, &v, sizeof(T));
}

// A poly object with one group per entry of `points` (a square of that many points).
inline Bytes SquareObject(const char* name, int groups, int texture) {
  tagPolyObject* o = CreateEmptyPolyObject(groups);
  o->SetName(name);
  for (int g = 0; g < groups; ++g) {
    o->CreateGroup(g, 2, 4, texture + g, nullptr, 2);
    FileVertex* p = o->GetPoints(g);
    for (int k = 0; k < 4; ++k) {
      p[k] = FileVertex{float(k & 1) * 10 + float(g), 0, float(k >> 1) * 10, 0xFF808080u, 0, 0, 0, 0};
    }
    const WORD tri[6] = {0, 1, 2, 1, 3, 2};
    std::memcpy(o->GetPolys(g), tri, sizeof(tri));
  }
  o->SetExtents(0, 0, 0);
  o->UpdateExtents(10 + float(groups - 1), 5, 10);
  Bytes out = SerializePolyObject(*o);
  DestroyPolyObject(o);
  return out;
}

inline ItemInfo Described(const std::string& text, size_t thumbnailBytes = 0) {
  ItemInfo info;
  info.description = text;
  info.thumbnail.assign(thumbnailBytes, 0x42);
  if (thumbnailBytes >= 2) {
    info.thumbnail[0] = 'B';
    info.thumbnail[1] = 'M';
  }
  return info;
}

// Three textures (one of each kind of terrain bit), two objects, two structures, two sounds,
// three lie indicators, one panorama block, one generic item, one effect texture.
inline LibraryWriter SmallLibrary(int version = 5) {
  LibraryWriter w;
  w.SetName("Test Library");
  w.SetGuid(GUID{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}});
  w.SetVersion(version);
  const char* names[] = {"grass.dds", "Sand.DDS", "bark.dds"};
  const DWORD kinds[] = {1, 8, 0};
  for (int i = 0; i < 3; ++i) {
    TextureItem t;
    t.name = names[i];
    t.image = Bytes(200 + size_t(i), BYTE(0x10 + i));
    t.renderProps = i == 2 ? 0x80 : (i == 1 ? 0x100 : 0);
    if (kinds[i] != 0) {
      tagTerrainInfo ti{};
      ti.typeBits = kinds[i];
      ti.lieGraphic = BYTE(i);
      t.terrainInfo.push_back(ti);
      ti.typeBits = 0x20;
      t.terrainInfo.push_back(ti);
    }
    t.info = Described(std::string("texture ") + names[i], i == 0 ? 16 : 0);
    w.AddTexture(t);
  }
  w.SetTextureType(kTextureFairway, 0);
  w.SetTextureType(kTextureBunkerSand, 1);
  for (int i = 0; i < 2; ++i) {
    ObjectItem o;
    o.small = SquareObject("small", 1, 2 - i);  // object 0's low detail uses bark.dds
    o.medium = SquareObject("medium", 2, 0);
    o.large = SquareObject("large", 3, 0);
    o.minor = SquareObject("minor", 1, 0);
    o.animTree = Bytes(40 + size_t(i), 0xA0);
    o.medTreeMesh = Bytes(30, 0xB0);
    o.minorTreeMesh = Bytes(30, 0xC0);
    o.info = Described("object " + std::to_string(i), 8);
    w.AddObject(o);
  }
  for (int i = 0; i < 2; ++i) {
    BlockItem s;
    s.data = SquareObject("structure", 1, 0);
    s.info = Described("structure " + std::to_string(i));
    w.AddStructure(s);
  }
  for (int i = 0; i < 2; ++i) {
    BlockItem s;
    s.data = Bytes(64 + size_t(i) * 10, BYTE(0x50 + i));
    s.info = Described("sound " + std::to_string(i));
    w.AddSound(s);
  }
  for (int i = 0; i < 3; ++i) {
    w.AddLieIndicator(Bytes(12, BYTE(0x70 + i)));
  }
  BlockItem pan;
  pan.data = SquareObject("pan", 1, 0);
  pan.info = Described("panorama");
  w.AddPanBlock(pan);
  BlockItem generic;
  generic.data = Bytes(5, 0x99);
  generic.info = Described("binary");
  w.AddGenericData(generic);
  w.AddEffectTexture(Bytes(120, 0xEE));
  w.AddTournItem(Described("tournament"));
  return w;
}
