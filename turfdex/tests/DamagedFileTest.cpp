// Damaged and hostile containers: each corruption is refused when the file opens, or the
// item it touches comes back as null; nothing reads outside the file.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "turfdex/testsupport/TurfdexTestSupport.h"
#include "turfdex/writer/BlockFiles.h"
#include "turfdex/library/LibraryC.h"
#include "turfdex/testsupport/TouchLibrary.h"

namespace {

DWORD Table(const Bytes& f, int table) { return GetAt<DWORD>(f, 108 + 4 * size_t(table)); }
DWORD BlockOfTable(const Bytes& f, int table, int i) { return GetAt<DWORD>(f, Table(f, table) + 19 * size_t(i)); }

// Drops the size word of texture i, leaving a block that starts at "DDS " (four stale bytes
// at its end), a form the loaders accept too.
void ToBareDds(Bytes& f, int i) {
  const DWORD at = BlockOfTable(f, kTableTextures, i);
  const DWORD size = GetAt<DWORD>(f, Table(f, kTableTextures) + 19 * size_t(i) + 12);
  std::memmove(f.data() + at, f.data() + at + 4, size - 4);
}

Rgba Tile(int x, int y) { return Rgba{BYTE(x * 30), BYTE(y * 30), 90, 255}; }

// A library of two textures, both the given image.
LibraryWriter TwoTextures(const char* name, const Bytes& image) {
  LibraryWriter w;
  w.SetName(name);
  w.SetGuid(GUID{0x01020304, 0x0506, 0x0708, {1, 2, 3, 4, 5, 6, 7, 8}});
  for (int i = 0; i < 2; ++i) {
    TextureItem t;
    t.name = "tile.dds";
    t.image = image;
    w.AddTexture(t);
  }
  return w;
}

struct Corruption {
  const char* what;
  std::function<void(Bytes&)> damage;
  bool opens;                             // false: Init must refuse the file
  std::function<bool(LibraryC&)> itemOk;  // when it opens: the touched item is refused
};

TEST(DamagedFiles, EachCorruptionIsRejectedCleanly) {
  const Bytes good = SmallLibrary().Build();
  const Corruption cases[] = {
      {"file shorter than the header", [](Bytes& f) { f.resize(500); }, false, nullptr},
      {"header block larger than the file", [](Bytes& f) { PutAt<DWORD>(f, 62, DWORD(f.size() + 1)); }, false, nullptr},
      {"header block smaller than the header", [](Bytes& f) { PutAt<DWORD>(f, 62, 100); }, false, nullptr},
      {"header block cut short", [](Bytes& f) { f.resize(GetAt<DWORD>(f, 62) - 1); }, false, nullptr},
      {"negative texture count", [](Bytes& f) { PutAt<SHORT>(f, 80, -1); }, false, nullptr},
      {"negative sound count", [](Bytes& f) { PutAt<SHORT>(f, 98, -300); }, false, nullptr},
      {"descriptor table past the header block", [](Bytes& f) { PutAt<DWORD>(f, 108 + 4 * kTableSounds, 0x7FFFFFF0); },
       false, nullptr},
      {"descriptor table inside the header record", [](Bytes& f) { PutAt<DWORD>(f, 108 + 4 * kTableTextures, 20); },
       false, nullptr},
      {"terrain info table past the block", [](Bytes& f) { PutAt<DWORD>(f, 228, GetAt<DWORD>(f, 62) - 10); }, false,
       nullptr},
      {"terrain info count lies", [](Bytes& f) { PutAt<SHORT>(f, 84, 30000); }, false, nullptr},
      {"terrain record count lies",
       [](Bytes& f) { PutAt<SHORT>(f, GetAt<DWORD>(f, 228) + 77, 20000); }, false, nullptr},
      {"terrain record count negative",
       [](Bytes& f) { PutAt<SHORT>(f, GetAt<DWORD>(f, 228) + 77, -2); }, false, nullptr},
      {"too many libraries", [](Bytes& f) { PutAt<SHORT>(f, 94, 33); }, false, nullptr},
      {"position info past the block", [](Bytes& f) { PutAt<DWORD>(f, 224, GetAt<DWORD>(f, 62) - 50); }, false,
       nullptr},
      {"patch count without room", [](Bytes& f) {
         PutAt<WORD>(f, 70, 5);
         PutAt<DWORD>(f, 260, 804);
       }, false, nullptr},
      {"texture count past its table", [](Bytes& f) { PutAt<SHORT>(f, 80, 400); }, false, nullptr},
      // Opens, but the damaged item is refused.
      {"block past the end of the file",
       [](Bytes& f) { PutAt<DWORD>(f, Table(f, kTableSounds) + 19, DWORD(f.size() - 10)); }, true,
       [](LibraryC& l) { return l.GetSound(1) == nullptr && l.GetSound(0) != nullptr; }},
      {"block size past the end of the file",
       [](Bytes& f) { PutAt<DWORD>(f, Table(f, kTableTextures) + 12, 0xFFFFFFF0u); }, true,
       [](LibraryC& l) { return l.GetTexture(0) == nullptr; }},
      {"texture size word past its block",
       [](Bytes& f) { PutAt<DWORD>(f, BlockOfTable(f, kTableTextures, 1), 5000); }, true,
       [](LibraryC& l) { return l.GetTexture(1) == nullptr && l.GetTexture(0) != nullptr; }},
      {"block flagged as kept elsewhere",
       [](Bytes& f) { f[Table(f, kTableTextures) + 18] = tagDescriptor::kFlagOnHD; }, true,
       [](LibraryC& l) { return l.GetTexture(0) == nullptr; }},
      {"object with a lying group count",
       [](Bytes& f) { PutAt<LONG>(f, BlockOfTable(f, kTableLargeObjects, 0) + 24, 90000); }, true,
       [](LibraryC& l) { return l.GetLargeObject(0) == nullptr && l.GetLargeObject(1) != nullptr; }},
      {"object with a triangle index past its points",
       [](Bytes& f) {
         const DWORD o = BlockOfTable(f, kTableSmallObjects, 1);
         PutAt<WORD>(f, o + GetAt<DWORD>(f, o + 61 + 4), 60000);
       }, true,
       [](LibraryC& l) { return l.GetSmallObject(1) == nullptr && l.GetObjectIDFromLowLODTextureName("x") == -1; }},
      {"panorama block with a lying sub-mesh count",
       [](Bytes& f) { PutAt<LONG>(f, BlockOfTable(f, kTablePanBlocks, 0) + 24, 5000); }, true,
       [](LibraryC& l) { return l.GetPanBlock(0, false) == nullptr; }},
      {"structure with a point array past its block",
       [](Bytes& f) { PutAt<DWORD>(f, BlockOfTable(f, kTableStructures, 1) + 61 + 12, 0xFFFF0000u); }, true,
       [](LibraryC& l) { return l.GetSurfStruct(1) == nullptr && l.GetSurfStruct(0) != nullptr; }},
      {"info record without its terminator",
       [](Bytes& f) {
         const DWORD d = Table(f, kTableSoundInfo);
         PutAt<DWORD>(f, d + 12, 9);  // the record ends right after its head
       }, true,
       [](LibraryC& l) { return l.GetSoundInfo(0) == nullptr && std::string(l.GetSoundDescription(0)).empty(); }},
      {"thumbnail offset past the record",
       [](Bytes& f) {
         const DWORD record = BlockOfTable(f, kTableTextureInfo, 0);
         PutAt<DWORD>(f, record + 5, 0x10000);
       }, true,
       [](LibraryC& l) { return l.GetTextureInfo(0) == nullptr; }},
      {"texture name without a terminator",
       [](Bytes& f) {
         const DWORD name = BlockOfTable(f, kTableTextureNames, 0);
         const DWORD size = GetAt<DWORD>(f, Table(f, kTableTextureNames) + 12);
         std::memset(f.data() + name, 'x', size);
       }, true,
       [](LibraryC& l) { return std::string(l.GetTextureName(0)).empty(); }},
      {"texture type index past the textures", [](Bytes& f) { f[780 + kTextureWater] = 200; }, true,
       [](LibraryC& l) { return l.GetTextureByType(kTextureWater) == l.GetTexture(0); }},
  };
  ScratchFolder folder;
  int n = 0;
  for (const Corruption& c : cases) {
    Bytes bad = good;
    c.damage(bad);
    const std::string path = folder.File("damaged" + std::to_string(n++) + ".qcl");
    WriteBytes(path, bad);
    LibraryC lib;
    const bool opened = lib.Init(path.c_str(), nullptr);
    EXPECT_EQ(opened, c.opens) << c.what << ": " << lib.LastError();
    if (!opened) {
      EXPECT_FALSE(lib.LastError().empty()) << c.what;
      EXPECT_EQ(lib.GetTexture(0), nullptr) << c.what;
      continue;
    }
    if (c.itemOk) {
      EXPECT_TRUE(c.itemOk(lib)) << c.what;
    }
  }
}

TEST(DamagedFiles, PositionInformationIsChecked) {
  LibraryWriter w = SmallLibrary();
  w.AddHole(1, 2);
  w.AddHole(3, 4);
  const Bytes good = w.Build();
  const DWORD info = GetAt<DWORD>(good, 224);
  ASSERT_NE(info, 0u);
  const struct {
    const char* what;
    size_t at;
    DWORD value;
    bool isShort;
  } cases[] = {
      {"hole count past the record", info + 16, 23, true},
      {"negative hole count", info + 16, DWORD(-1), true},
      {"hole record past the block", info + 18 + 4, 0x00FFFFFF, false},
      {"hole record with no offset", info + 18, 0, false},
      {"entry list past the block", info + 106, 0x7FFFFFFF, false},
  };
  ScratchFolder folder;
  {
    WriteBytes(folder.File("good.qcl"), good);
    LibraryC lib;
    EXPECT_TRUE(lib.Init(folder.File("good.qcl").c_str(), nullptr)) << lib.LastError();
  }
  for (const auto& c : cases) {
    Bytes bad = good;
    if (c.isShort) {
      PutAt<SHORT>(bad, c.at, SHORT(c.value));
    } else {
      PutAt<DWORD>(bad, c.at, c.value);
    }
    if (c.at == info + 106) {
      PutAt<SHORT>(bad, info + 12, 2);  // the list needs entries to be followed
    }
    WriteBytes(folder.File("bad.qcl"), bad);
    LibraryC lib;
    EXPECT_FALSE(lib.Init(folder.File("bad.qcl").c_str(), nullptr)) << c.what;
  }
}


TEST(DamagedFiles, RandomDamageNeverReadsOutsideTheFile) {
  const Bytes good = SmallLibrary().Build();
  const DWORD headerSize = GetAt<DWORD>(good, 62);
  ScratchFolder folder;
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  int opened = 0;
  for (int round = 0; round < 300; ++round) {
    Bytes bad = good;
    const int flips = 1 + int(next() % 6);
    for (int k = 0; k < flips; ++k) {
      // Most damage lands in the header block, where the offsets and counts are.
      const size_t at = (k % 3 == 2) ? next() % bad.size() : next() % headerSize;
      bad[at] = BYTE(next());
    }
    if (round % 25 == 0) {
      bad.resize(next() % bad.size());
    }
    const std::string path = folder.File("random.qcl");
    WriteBytes(path, bad);
    LibraryC lib;
    if (lib.Init(path.c_str(), nullptr)) {
      ++opened;
      TouchEverything(lib);
    }
  }
  EXPECT_GT(opened, 0);  // some damage is harmless enough to open: those are read through
}

}  // namespace

TEST(DamagedFiles, BareDdsTextureIsServedOnlyWhenItsHeaderFitsTheBlock) {
  // A texture block without its size word is read by its own header, which must not
  // promise more image than the block holds.
  const Bytes good = TwoTextures("Bare", MakeDdsArgb(8, 8, Tile)).Build();
  for (bool lying : {false, true}) {
    Bytes file = good;
    ToBareDds(file, 1);
    if (lying) PutAt<DWORD>(file, BlockOfTable(file, kTableTextures, 1) + 12, 4096);  // the image's height
    ScratchFolder folder;
    const std::string path = folder.File("bare.qcl");
    WriteBytes(path, file);
    LibraryC lib;
    ASSERT_TRUE(lib.Init(path.c_str(), nullptr)) << lib.LastError();
    EXPECT_NE(lib.GetTexture(0), nullptr);
    const BYTE* texture = lib.GetTexture(1);
    if (lying) {
      EXPECT_EQ(texture, nullptr);
    } else {
      ASSERT_NE(texture, nullptr);
      EXPECT_EQ(std::memcmp(texture, "DDS ", 4), 0);
    }
  }
}

// The checked view of a texture gives its size and image where the block holds a whole
// image, and otherwise a reason naming the texture. The bare pointer keeps its looser rule:
// it is served while the size word fits, the loaders refusing what follows it.
TEST(DamagedFiles, TextureBlocksAreCheckedAgainstTheirBlocks) {
  const Bytes good = TwoTextures("Checked", MakeDdsDxt1(8, 8, Tile)).Build();
  const DWORD at = BlockOfTable(good, kTableTextures, 1);
  const DWORD size = GetAt<DWORD>(good, Table(good, kTableTextures) + 19 + 12);
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    bool served;         // GetTexture still hands the block out
    const char* reason;  // null: the view is valid
  };
  const Case cases[] = {
      {"intact", [](Bytes&) {}, true, nullptr},
      {"size word past the block", [&](Bytes& f) { PutAt<DWORD>(f, at, size - 3); }, false,
       "size word larger than the block"},
      {"header cut short by the size word", [&](Bytes& f) { PutAt<DWORD>(f, at, 60); }, true,
       "too short for a DDS header"},
      {"zero height", [&](Bytes& f) { PutAt<DWORD>(f, at + 4 + 12, 0); }, true, "width or height"},
      {"pixels past the size word", [&](Bytes& f) { PutAt<DWORD>(f, at, size - 5); }, true, "pixel data shorter"},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = good;
    c.damage(file);
    const std::string path = folder.File("checked.qcl");
    WriteBytes(path, file);
    LibraryC lib;
    ASSERT_TRUE(lib.Init(path.c_str(), nullptr)) << lib.LastError();
    EXPECT_EQ(lib.GetTexture(1) != nullptr, c.served);
    std::string error;
    const TextureBlock block = lib.GetTextureBlock(1, &error);
    if (c.reason == nullptr) {
      ASSERT_TRUE(block.IsValid()) << error;
      EXPECT_EQ(block.data, lib.GetTexture(1));
      EXPECT_EQ(block.size, size_t(size));
      EXPECT_TRUE(block.hasSizeWord);
      EXPECT_EQ(block.dds.desc.dwWidth, 8u);
    } else {
      EXPECT_FALSE(block.IsValid());
      EXPECT_EQ(error.rfind("texture 1: ", 0), 0u) << error;
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_TRUE(lib.GetTextureBlock(0).IsValid()) << "the other texture is untouched";
  }
}

// The walk jumps from the terrain info table to the structure table; a file whose structure
// table lies before that point on the descriptor step must still end the walk, and a library
// opened on it must close.
TEST(DamagedFiles, DescriptorWalkEndsWhereTheStructureTableLiesBehindIt) {
  Bytes file = SmallLibrary().Build();
  const DWORD first = Table(file, kTableLargeObjects);
  PutAt<DWORD>(file, 228, first + 19 * 3);  // the terrain info table, three descriptors in
  PutAt<SHORT>(file, 84, 0);                // with no sections, so the header check has nothing to follow
  PutAt<DWORD>(file, 108 + 4 * kTableStructures, first + 19);
  std::string why;
  ASSERT_TRUE(HeaderView::Check(file.data(), GetAt<DWORD>(file, 62), file.size(), &why)) << why;
  HeaderView view(file.data(), GetAt<DWORD>(file, 62));
  const long bound = long(view.Size() / sizeof(tagDescriptor));
  long steps = 0;
  for (const tagDescriptor* d = view.NextDescriptor(nullptr); d != nullptr && steps <= bound;
       d = view.NextDescriptor(d)) {
    ++steps;
  }
  ASSERT_LE(steps, bound) << "the walk does not end";

  ScratchFolder folder;
  const std::string path = folder.File("loop.qcl");
  WriteBytes(path, file);
  {
    LibraryC lib;
    ASSERT_TRUE(lib.Init(path.c_str(), nullptr)) << lib.LastError();
    TouchEverything(lib);
    lib.UnloadData();
  }  // and its destructor returns
}

// Tables may share a start: one block is then asked for as two kinds, and each kind's check
// must decide for itself whichever was asked for first.
TEST(DamagedFiles, ABlockCheckedAsOneKindIsNotServedAsAnother) {
  LibraryWriter w = TwoTextures("Shared", MakeDdsArgb(8, 8, Tile));
  for (int i = 0; i < 2; ++i) {
    BlockItem s;
    s.data = SquareObject("structure", 1, 0);
    s.info = Described("structure " + std::to_string(i));
    w.AddStructure(s);
  }
  const Bytes good = w.Build();
  struct Case {
    const char* what;
    int sharedWith;  // this table starts where the textures do
    std::function<bool(LibraryC&)> otherServed;
  };
  const Case cases[] = {
      {"structures", kTableStructures, [](LibraryC& l) { return l.GetSurfStruct(1) != nullptr; }},
      {"structure info", kTableStructureInfo, [](LibraryC& l) { return l.GetStructureInfo(1) != nullptr; }},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    for (bool textureFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (textureFirst ? ", texture first" : ", texture second"));
      Bytes file = good;
      PutAt<DWORD>(file, 108 + 4 * size_t(c.sharedWith), Table(file, kTableTextures));
      const std::string path = folder.File("shared.qcl");
      WriteBytes(path, file);
      LibraryC lib;
      ASSERT_TRUE(lib.Init(path.c_str(), nullptr)) << lib.LastError();
      if (textureFirst) {
        EXPECT_NE(lib.GetTexture(1), nullptr);
        EXPECT_FALSE(c.otherServed(lib));
      } else {
        EXPECT_FALSE(c.otherServed(lib));
        EXPECT_NE(lib.GetTexture(1), nullptr);
      }
    }
  }
}

// A texture block too short for a size word and an image signature is never handed out:
// the texture loader, given only the pointer, reads both.
TEST(DamagedFiles, TextureBlocksShorterThanTheirFrameAreRefused) {
  ScratchFolder folder;
  for (size_t image = 0; image <= 4; ++image) {
    SCOPED_TRACE(std::to_string(4 + image) + "-byte block");
    const Bytes file = TwoTextures("Short", Bytes(image, 0x44)).Build();
    const std::string path = folder.File("short.qcl");
    WriteBytes(path, file);
    LibraryC lib;
    ASSERT_TRUE(lib.Init(path.c_str(), nullptr)) << lib.LastError();
    EXPECT_EQ(lib.GetTexture(1) != nullptr, image >= 4);
    EXPECT_FALSE(lib.GetTextureBlock(1).IsValid());
  }
}
