// A course document with libraries of its own: small libraries written to a scratch folder
// with the terrain kinds a test chooses, found by GUID the way the editor's document does.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "turfdex/writer/LibraryWriter.h"
#include "render/testsupport/RendererFixture.h"
#include "model/tests/TerrainTestUtil.h"
#include "turfdex/library/LibraryC.h"
#include "model/terrain/CTerrainTextureLookup.h"

struct GuidLess {
  bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

class LibraryDocument : public FakeCourseDocument {
 public:
  LibraryDocument() : m_lookup(this) {
    std::string pattern = (std::filesystem::temp_directory_path() / "terrain-texture-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    m_folder = made != nullptr ? made : "";
  }
  ~LibraryDocument() override {
    m_libraries.clear();
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }

  // Writes and opens a library whose texture k has first terrain info kinds[k] (0: no
  // terrain info record at all) and an image of its own colour.
  LibraryC* AddLibrary(const GUID& guid, const std::vector<DWORD>& kinds) {
    LibraryWriter w;
    w.SetName("Lookup test");
    w.SetGuid(guid);
    for (size_t k = 0; k < kinds.size(); ++k) {
      TextureItem t;
      t.name = "t" + std::to_string(k) + ".dds";
      t.image = TextureImage(k);
      if (kinds[k] != 0) {
        tagTerrainInfo info{};
        info.typeBits = kinds[k];
        t.terrainInfo.push_back(info);
        // A second record must never be read for the kind.
        info.typeBits = 0xFFFFFFFF;
        t.terrainInfo.push_back(info);
      }
      w.AddTexture(t);
    }
    const std::string path = m_folder + "/lib" + std::to_string(m_libraries.size()) + ".qcl";
    std::string error;
    EXPECT_TRUE(w.Write(path, &error)) << error;
    auto library = std::make_unique<LibraryC>();
    EXPECT_TRUE(library->Init(path.c_str(), nullptr));
    LibraryC* raw = library.get();
    m_libraries[guid] = std::move(library);
    return raw;
  }

  // A 4 x 4 image of one colour per texture; the library puts the size word in front.
  static std::vector<BYTE> TextureImage(size_t k) {
    const DWORD colour = 0xFF000000u | DWORD(0x102030u * (k + 1));
    std::vector<BYTE> stored = rendertest::LibraryTexture(0, 4, 4, rendertest::SolidArgb(4, 4, colour));
    return std::vector<BYTE>(stored.begin() + 4, stored.end());
  }

  LibraryC* FindLibrary(const GUID& guid, BOOL bRegister) override {
    registerFlags.push_back(bRegister);
    auto it = m_libraries.find(guid);
    return it != m_libraries.end() ? it->second.get() : nullptr;
  }
  float GetLowestTerrainHeight() const override { return lowestHeight; }
  CTerrainTextureLookup* GetTextureLookup() override { return &m_lookup; }
  CTerrainTextureLookup& Lookup() { return m_lookup; }

  std::vector<BOOL> registerFlags;
  float lowestHeight = 0.0f;

 private:
  CTerrainTextureLookup m_lookup;
  std::string m_folder;
  std::map<GUID, std::unique_ptr<LibraryC>, GuidLess> m_libraries;
};
