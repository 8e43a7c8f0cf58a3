// Object libraries written by the library writer and read back through LibraryC, and the
// loading rules of the mapped data manager.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "turfdex/writer/BlockFiles.h"
#include "platform/dx/DDrawSurfaceImpl.h"
#include "turfdex/testsupport/TurfdexTestSupport.h"
#include "turfdex/library/LibraryC.h"
#include "platform/win32/MessageBox.h"

namespace {

// Builds library files in a scratch folder with the writer, opens them through the readers and
// compares what comes back with what went in. Tests get their image from SmallLibrary or a bare
// LibraryWriter, and some patch the built bytes before saving them. Init must succeed before item
// getters have anything to give. CopyModeCourse replaces the mapped reader where single block
// reads are counted or made to fail; those tests also use the recorded and scripted message boxes,
// which are shared state and are cleared around each use. The closing image test needs neither a
// file nor the fixture.
class LibraryTest : public ::testing::Test {
 protected:
  // A failed write is reported but does not stop the test, so the path comes back either way. A
  // second file in the same test needs a name of its own, or it lands on the same path.
  std::string Write(const LibraryWriter& w, const char* name = "lib.qcl") {
    const std::string path = m_folder.File(name);
    std::string error;
    EXPECT_TRUE(w.Write(path, &error)) << error;
    return path;
  }
  // Saves the bytes exactly as given, which lets a test alter a built image or save something that
  // is no library.
  std::string WriteRaw(const Bytes& bytes, const char* name = "raw.qcl") {
    const std::string path = m_folder.File(name);
    WriteBytes(path, bytes);
    return path;
  }
  ScratchFolder m_folder;
};

// The length is explicit, so the bytes need no terminator and zeros among them are kept.
std::string Text(const BYTE* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

TEST_F(LibraryTest, RoundTripGivesBackEveryItem) {
  const LibraryWriter w = SmallLibrary();
  LibraryC lib;
  ASSERT_TRUE(lib.Init(Write(w).c_str(), nullptr)) << lib.LastError();

  EXPECT_STREQ(lib.GetName(), "Test Library");
  LibraryC other;
  Bytes named = SmallLibrary().Build();
  std::memset(named.data() + 22, 'N', 40);  // fills the field: no terminator in the file
  ASSERT_TRUE(other.Init(WriteRaw(named, "named.qcl").c_str(), nullptr));
  // Comparing whole strings checks the length too: a reader running past the 40 bytes would give a
  // longer name.
  EXPECT_EQ(std::string(other.GetName()), std::string(40, 'N'));
  EXPECT_STREQ(lib.GetName(), "Test Library");  // each library answers with its own name
  EXPECT_EQ(lib.GetId(), (GUID{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}}));
  EXPECT_EQ(lib.GetCRC(), lib.ComputeCRC());
  EXPECT_EQ(lib.GetTextureCount(), 3);
  EXPECT_EQ(lib.GetObjectCount(), 2);
  EXPECT_EQ(lib.GetStructInfoCount(), 2);
  EXPECT_EQ(lib.GetSoundInfoCount(), 2);
  EXPECT_EQ(lib.GetPanBlockCount(), 1);
  EXPECT_EQ(lib.GetGenericDataCount(), 1);
  EXPECT_EQ(lib.GetTournInfoCount(), 1);

  // Textures: name, bytes, terrain info, description, thumbnail.
  const char* names[] = {"grass.dds", "Sand.DDS", "bark.dds"};
  // Texture i holds 200 + i bytes of value 0x10 + i behind a four-byte size word. For i = 2 the
  // descriptor says 206, the size word 202, and the bytes from 4 up to 206 are all 0x12.
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(lib.GetTextureName(i), names[i]);
    const BYTE* t = lib.GetTexture(WORD(i));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Val(lib.GetTextureDescriptor(i)->size), 204u + unsigned(i));
    EXPECT_EQ(GetAt<DWORD>(Bytes(t, t + 4), 0), 200u + unsigned(i));  // the size word
    EXPECT_EQ(Bytes(t + 4, t + 204 + i), Bytes(200 + size_t(i), BYTE(0x10 + i)));
    EXPECT_STREQ(lib.GetTerrainTextureDescription(i), (std::string("texture ") + names[i]).c_str());
  }
  DWORD thumbSize = 0;
  const BYTE* thumb = lib.GetThumbnail(lib.GetTextureInfo(0), &thumbSize);
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumbSize, 16u);
  EXPECT_EQ(Text(thumb, 2), "BM");
  EXPECT_EQ(lib.GetThumbnail(lib.GetTextureInfo(1), &thumbSize), nullptr);
  EXPECT_TRUE(lib.IsTerrainTexture(0));
  EXPECT_TRUE(lib.IsTerrainTexture(1));
  EXPECT_FALSE(lib.IsTerrainTexture(2));  // flagged not a ground texture
  EXPECT_EQ(lib.GetNumSubTerrains(0), 2);
  EXPECT_EQ(Val(lib.GetTerrainInfo(1, 0)->typeBits), 8u);
  EXPECT_EQ(Val(lib.GetTerrainInfo(1, 1)->typeBits), 0x20u);
  EXPECT_EQ(lib.GetTerrainInfo(1, 2), nullptr);  // past the section's records
  EXPECT_EQ(Val(lib.GetFullTextureInfo(1)->renderProps), 0x100u);

  // Texture kinds.
  EXPECT_EQ(lib.GetTextureIdByType(kTextureBunkerSand), 1);
  EXPECT_EQ(lib.GetTextureByType(kTextureBunkerSand), lib.GetTexture(1));
  EXPECT_EQ(lib.GetTypeByTexture(lib.GetTexture(1)), kTextureBunkerSand);
  EXPECT_EQ(lib.GetTypeByTexture(lib.GetTexture(2)), -1);
  // Case does not matter in this lookup: "BARK.DDS" and "sand.dds" match although the textures are
  // named "bark.dds" and "Sand.DDS". The result is an object index, with -1 for no match.
  EXPECT_EQ(lib.GetObjectIDFromLowLODTextureName("BARK.DDS"), 0);
  EXPECT_EQ(lib.GetObjectIDFromLowLODTextureName("sand.dds"), 1);
  EXPECT_EQ(lib.GetObjectIDFromLowLODTextureName("none.dds"), -1);

  // Objects at every level of detail, with their arrays.
  for (int i = 0; i < 2; ++i) {
    const tagPolyObject* small = lib.GetSmallObject(i);
    const tagPolyObject* large = lib.GetLargeObject(i);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_STREQ(small->Name(), "small");
    EXPECT_EQ(Val(large->numGroups), 3);
    EXPECT_EQ(Val(large->numPoints), 12);
    EXPECT_EQ(Val(large->GetPoints(2)[1].x), 12);
    EXPECT_EQ(WORD(large->GetPolys(1)[4]), 3);
    EXPECT_EQ(Val(lib.GetMedObject(i)->numGroups), 2);
    EXPECT_STREQ(lib.GetMinorObject(i)->Name(), "minor");
    EXPECT_FLOAT_EQ(large->Width(), 12);
    EXPECT_STREQ(lib.GetCourseObjectDescription(i), ("object " + std::to_string(i)).c_str());
    long size = 0;
    EXPECT_NE(lib.GetAnimTree(i, &size), nullptr);
    EXPECT_EQ(size, 40 + i);
    EXPECT_EQ(lib.GetMedTreeMesh(i, &size)[0], 0xB0);
    EXPECT_EQ(lib.GetMinorTreeMesh(i, &size)[0], 0xC0);
    // Both mesh calls write to the same variable, so this 30 is what the minor mesh call reported.
    EXPECT_EQ(size, 30);
  }

  // Structures, sounds, panorama, generic data, lie indicators, effect texture.
  EXPECT_STREQ(lib.GetSurfStruct(1)->Name(), "structure");
  EXPECT_STREQ(lib.GetStructureDescription(1), "structure 1");
  EXPECT_EQ(lib.GetSoundSize(1), 74);
  // The fill byte is 0x50 plus the sound's index, which lets the loading tests tell sound 0 from
  // sound 1 by one byte.
  EXPECT_EQ(Bytes(lib.GetSound(1), lib.GetSound(1) + 74), Bytes(74, 0x51));
  EXPECT_STREQ(lib.GetSoundDescription(0), "sound 0");
  EXPECT_NE(lib.GetPanBlock(0, false), nullptr);
  // The text starts nine bytes into the block, as it does in the tournament block.
  EXPECT_STREQ(reinterpret_cast<const char*>(lib.GetPanInfo(0)) + 9, "panorama");
  EXPECT_EQ(lib.GetGenericData(0)[4], 0x99);
  EXPECT_STREQ(lib.GetBinaryDescription(0), "binary");
  EXPECT_STREQ(reinterpret_cast<const char*>(lib.GetTournInfo(0)) + 9, "tournament");
  EXPECT_EQ(lib.GetLieIndicator(0)[0], 0x70);
  EXPECT_EQ(lib.GetEffectTexture(0)[0], 0xEE);
}

// Each kind of item has its own answer to an index out of range: textures and sounds fall back to
// item 0, structures to the last one, and the others here give null. Callers of the first two
// groups therefore can't detect a bad index from the result.
TEST_F(LibraryTest, IndexRules) {
  LibraryC lib;
  ASSERT_TRUE(lib.Init(Write(SmallLibrary()).c_str(), nullptr));
  EXPECT_EQ(lib.GetTexture(3), lib.GetTexture(0));           // at the count: item 0
  EXPECT_STREQ(lib.GetTextureName(99), "grass.dds");
  EXPECT_EQ(lib.GetSurfStruct(7), lib.GetSurfStruct(1));      // past the count: the last
  EXPECT_EQ(lib.GetSound(2), lib.GetSound(0));
  // The top values count from the end. With three indicators 0xFFFE is count - 1 = 2 and 0xFFFD is
  // count - 2 = 1, while 0xFFFF means item 0. A plain index past the end, such as 3, gives null.
  EXPECT_EQ(lib.GetLieIndicator(0xFFFE), lib.GetLieIndicator(2));
  EXPECT_EQ(lib.GetLieIndicator(0xFFFD), lib.GetLieIndicator(1));
  EXPECT_EQ(lib.GetLieIndicator(0xFFFF), lib.GetLieIndicator(0));
  EXPECT_EQ(lib.GetLieIndicator(3), nullptr);
  EXPECT_EQ(lib.GetMedObject(2), nullptr);
  EXPECT_EQ(lib.GetGenericData(1), nullptr);
  EXPECT_EQ(lib.GetPanBlock(1, true), nullptr);
  EXPECT_EQ(lib.GetEffectTexture(1), nullptr);
  EXPECT_EQ(lib.GetObjectInfo(2), nullptr);
  EXPECT_EQ(lib.GetBinaryInfo(-1), nullptr);
}

TEST_F(LibraryTest, LibraryWithoutObjectsOrInfoTables) {
  LibraryWriter w;
  w.SetName("Bare");
  w.SetVersion(4);
  TextureItem t;
  t.name = "only.dds";
  t.image = Bytes(10, 1);
  w.AddTexture(t);
  w.AddLieIndicator(Bytes(4, 1));
  w.AddEffectTexture(Bytes(99, 2));  // too small for an effect texture
  Bytes file = w.Build();
  // Table offsets are DWORDs starting at byte 108, one per table, and zero marks a table as
  // absent. The patch has to follow Build, which produces the bytes being patched.
  PutAt<DWORD>(file, 108 + 4 * kTableObjectInfo, 0);  // no object info table at all
  LibraryC lib;
  ASSERT_TRUE(lib.Init(WriteRaw(file).c_str(), nullptr)) << lib.LastError();
  EXPECT_EQ(lib.GetSmallObject(0), nullptr);
  EXPECT_EQ(lib.GetLargeObject(0), nullptr);
  // Without the table any index, even 5, gets the one shared default record; the check compares
  // addresses. Where the table exists, an index past its end gives null instead.
  const tagLayvaneInfo* info = lib.GetObjectInfo(5);
  ASSERT_EQ(info, &LibraryC::DefaultInfo());
  EXPECT_EQ(Val(info->value), 1.0f);
  EXPECT_STREQ(lib.GetCourseObjectDescription(5), "");
  EXPECT_EQ(lib.GetEffectTexture(0), nullptr);
  EXPECT_EQ(lib.GetLieIndicator(0xFFFD), nullptr);  // one indicator: no "count - 2"
  EXPECT_EQ(lib.GetLieIndicator(0xFFFE), lib.GetLieIndicator(0));
}

TEST_F(LibraryTest, MinorTreeMeshOfAnOldLibrary) {
  LibraryC lib;
  ASSERT_TRUE(lib.Init(Write(SmallLibrary(4)).c_str(), nullptr));
  // Starting at -1 shows that the call itself writes the size. A caller has to test the pointer,
  // since the size is filled in even when null is returned.
  long size = -1;
  EXPECT_EQ(lib.GetMinorTreeMesh(0, &size), nullptr);
  EXPECT_EQ(size, 30);  // the medium mesh's size is still reported
}

// A course reader in copy mode whose reads can be made to fail.
class CopyModeCourse : public MappedCourseC {
 public:
  // Mapping is switched off before a test can call Init, so that blocks are loaded through
  // ReadBlock.
  CopyModeCourse() { SetMapped(false); }
  // Release runs here while the object is still a CopyModeCourse; once this body ends, virtual
  // calls no longer reach the overrides of this class.
  ~CopyModeCourse() override { Release(); }
  void UnloadData() override { UnloadAllBlocks(); }
  // How many of the next reads fail; each refused read takes one off.
  int failReads = 0;
  // Counts attempts, including the refused ones.
  int reads = 0;

 protected:
  // A refused read returns before the base is called, so the destination stays untouched. With
  // failReads at 2, the third attempt is the first to reach the file.
  bool ReadBlock(DWORD offset, DWORD size, BYTE* destination) override {
    ++reads;
    if (failReads > 0) {
      --failReads;
      return false;
    }
    return MappedCourseC::ReadBlock(offset, size, destination);
  }
};

TEST_F(LibraryTest, LoadingRulesInBothModes) {
  const std::string path = Write(SmallLibrary());
  {
    CopyModeCourse course;
    EXPECT_EQ(course.GetGUID(), nullptr);
    ASSERT_TRUE(course.Init(path.c_str(), nullptr)) << course.LastError();
    tagDescriptor* d = course.View().Descriptor(kTableSounds, 0);
    ASSERT_TRUE(course.LoadMemObject(d));
    EXPECT_FALSE(course.LoadMemObject(d));  // already in memory: nothing read
    // Counting began before Init, so this also shows that opening the file does not go through
    // ReadBlock.
    EXPECT_EQ(course.reads, 1);
    EXPECT_EQ(course.BlockOf(d)[0], 0x50);
    course.UnloadMemObject(d);
    EXPECT_EQ(course.BlockOf(d), nullptr);
    ASSERT_TRUE(course.LoadMemObject(d));
    EXPECT_EQ(course.LoadedCount(), 1);  // on the list once

    course.Invalidate();
    EXPECT_EQ(Val(course.Header()->version), 0xFFFF);
    course.Validate();
    EXPECT_EQ(Val(course.Header()->version), 5);
  }
  {
    LibraryC lib;
    ASSERT_TRUE(lib.Init(path.c_str(), nullptr));
    EXPECT_EQ(lib.LoadedCount(), 0);  // mapped mode keeps no list
    // The walk reaches every descriptor from the first table up to the effect textures.
    std::set<DWORD> seen;
    long steps = 0;
    // Null starts the walk, each descriptor leads to the next, and null ends it.
    for (tagDescriptor* d = lib.NextDescriptor(nullptr); d != nullptr; d = lib.NextDescriptor(d)) {
      seen.insert(lib.View().OffsetOf(d));
      ++steps;
    }
    const tagCourse* h = lib.Header();
    EXPECT_EQ(steps, long((h->GetLastDesc() - h->GetFirstDesc()) / sizeof(tagDescriptor)));
    // The set is sorted, so its ends are the lowest and highest offsets whatever the order of the
    // walk. GetLastDesc is an exclusive end, one descriptor past the highest.
    EXPECT_EQ(*seen.begin(), h->GetFirstDesc());
    EXPECT_EQ(*seen.rbegin() + sizeof(tagDescriptor), h->GetLastDesc());
  }
}

TEST_F(LibraryTest, FailedReadAsksAndCancelFailsTheLoadOnly) {
  const std::string path = Write(SmallLibrary());
  CopyModeCourse course;
  ASSERT_TRUE(course.Init(path.c_str(), nullptr));
  tagDescriptor* d = course.View().Descriptor(kTableSounds, 1);

  ClearRecordedMessageBoxes();
  course.failReads = 2;
  // Answers are queued before the load because the boxes appear inside it. Two failures and two
  // retries make three reads, the last of which succeeds.
  ScriptMessageBoxAnswers({IDRETRY, IDRETRY});
  EXPECT_TRUE(course.LoadMemObject(d));
  EXPECT_EQ(course.BlockOf(d)[0], 0x51);
  std::vector<MessageBoxRequest> boxes = RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].type, MB_RETRYCANCEL | MB_ICONSTOP | MB_SYSTEMMODAL);
  EXPECT_EQ(boxes[0].type, 0x1015u);
  // Searching backwards from position 0 can only match at the start, so this is a "begins with"
  // check.
  EXPECT_EQ(boxes[0].text.rfind("Disk Read Failed.", 0), 0u) << boxes[0].text;
  EXPECT_FALSE(boxes[0].caption.empty());

  // Cancel: this load fails, the process and the open file carry on.
  tagDescriptor* other = course.View().Descriptor(kTableSounds, 0);
  ClearRecordedMessageBoxes();
  course.failReads = 1;
  ScriptMessageBoxAnswers({IDCANCEL});
  EXPECT_FALSE(course.LoadMemObject(other));
  EXPECT_EQ(course.BlockOf(other), nullptr);
  EXPECT_FALSE(other->IsInRam());
  EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
  // The single failure is used up, so this read reaches the file.
  EXPECT_TRUE(course.LoadMemObject(other));  // a later try can still succeed
  ClearScriptedMessageBoxAnswers();
}

TEST_F(LibraryTest, ARetryNobodyAnswersEndsInAFailedLoad) {
  const std::string path = Write(SmallLibrary());
  CopyModeCourse course;
  ASSERT_TRUE(course.Init(path.c_str(), nullptr));
  tagDescriptor* d = course.View().Descriptor(kTableSounds, 1);

  // No display and no scripted answer: every box answers its default, Retry.
  ClearRecordedMessageBoxes();
  // Far more failures than the load will put up with, so it is the limit of 100 boxes that ends
  // the retries.
  course.failReads = 1000000;
  EXPECT_FALSE(course.LoadMemObject(d));
  EXPECT_EQ(RecordedMessageBoxes().size(), 100u);
  EXPECT_EQ(course.BlockOf(d), nullptr);
}

TEST_F(LibraryTest, MissingFileAndNonLibrary) {
  // The same object goes through both failed Inits, and its getters must still answer: null for
  // the GUID and textures, an empty string for the name.
  LibraryC lib;
  EXPECT_FALSE(lib.Init(m_folder.File("absent.qcl").c_str(), nullptr));
  EXPECT_EQ(lib.GetGUID(), nullptr);
  EXPECT_FALSE(lib.Init(WriteRaw(Bytes(2000, 0x41)).c_str(), nullptr));
  EXPECT_EQ(lib.GetTexture(0), nullptr);
  EXPECT_STREQ(lib.GetName(), "");
}

TEST(SampleImages, Dxt1BlocksDecodeThroughTheDisplayCodec) {
  // Two colours in a block come back exactly (up to 5-6-5 precision); a gradient stays close.
  const Rgba a{200, 40, 16, 255}, b{8, 120, 248, 255};
  const Bytes twoColour = MakeDdsDxt1(4, 4, [&](int x, int y) { return (x + y) % 2 ? a : b; });
  // A 4 by 4 image is a single DXT1 block: 8 bytes after the 128-byte header.
  ASSERT_EQ(twoColour.size(), 128u + 8);
  EXPECT_EQ(GetAt<DWORD>(twoColour, 84), kFourCC_DXT1);
  DWORD out[16];
  DecodeCompressedBlock(kFourCC_DXT1, twoColour.data() + 128, out);
  auto channel = [](DWORD c, int shift) { return int((c >> shift) & 0xFF); };
  for (int i = 0; i < 16; ++i) {
    // Pixel i lies at x = i % 4, y = i / 4. For i = 6 that is (2, 1), whose sum is odd, so colour
    // a is expected. The tolerances are one step of the stored colour: 8 for five-bit red and
    // blue, 4 for six-bit green.
    const Rgba& want = (i % 4 + i / 4) % 2 ? a : b;
    EXPECT_NEAR(channel(out[i], 16), want.r, 8) << i;
    EXPECT_NEAR(channel(out[i], 8), want.g, 4) << i;
    EXPECT_NEAR(channel(out[i], 0), want.b, 8) << i;
    EXPECT_EQ(channel(out[i], 24), 255);
  }
  const Bytes gradient = MakeDdsDxt1(4, 4, [](int x, int y) {
    const BYTE v = BYTE(40 + 12 * (x + 4 * y));
    return Rgba{v, v, v, 255};
  });
  DecodeCompressedBlock(kFourCC_DXT1, gradient.data() + 128, out);
  for (int i = 0; i < 16; ++i) {
    // A block offers at most four colours, so the sixteen greys from 40 to 220 must share them.
    // Spread evenly they lie 60 apart, which puts a pixel up to 30 off, just inside the 32
    // allowed.
    EXPECT_NEAR(channel(out[i], 8), 40 + 12 * i, 32) << i;
  }
}

}  // namespace
