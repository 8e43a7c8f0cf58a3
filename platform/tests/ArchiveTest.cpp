/*
 * Pins down the archive's byte format and its behaviour on damaged input. Tests store values into
 * a memory file through Store, compare the bytes with sequences written out by hand, and load them
 * again through a Loader. ArchiveCause turns a failed read into a number that can be compared.
 * CGoldA and CGoldB objects enter themselves in one static set shared by the tests, so a test that
 * leaves loaded objects behind must free them without deleting its own stack objects.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"

// Two archived classes; every live instance is tracked so that tests can free what a
// failed read leaves behind and check what a read created.
class CGoldA : public CObject {
  DECLARE_SERIAL(CGoldA)

 public:
  // Registering in the default constructor also catches the objects that the archive creates while
  // loading, which no test code constructs.
  CGoldA() { Live().insert(this); }
  // Delegates to the default constructor, so the object is registered here too.
  explicit CGoldA(DWORD value) : CGoldA() { m_value = value; }
  // Leaving the set on destruction is what lets the clean-up loops simply delete an object and
  // move on. Stack objects are in the set as well, so those loops must skip them.
  ~CGoldA() override { Live().erase(this); }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_value;
    } else {
      // Asks twice on purpose: the first call answers the schema of the object being read, the
      // second answers -1. The results go into statics so that a test can look at them after the
      // object is gone.
      LastSchema() = ar.GetObjectSchema();
      SecondSchema() = ar.GetObjectSchema();
      ar >> m_value;
    }
  }
  static UINT& LastSchema() {
    static UINT schema = 0;
    return schema;
  }
  static UINT& SecondSchema() {
    static UINT schema = 0;
    return schema;
  }
  // A function-local static exists from its first use, whichever test or class asks first. CGoldB
  // registers here as well.
  static std::set<CObject*>& Live() {
    static std::set<CObject*> live;
    return live;
  }
  DWORD m_value = 0;
};

class CGoldB : public CObject {
  DECLARE_SERIAL(CGoldB)

 public:
  CGoldB() { CGoldA::Live().insert(this); }
  CGoldB(WORD value, CGoldA* partner) : CGoldB() {
    m_value = value;
    m_partner = partner;
  }
  ~CGoldB() override { CGoldA::Live().erase(this); }
  // Both directions must keep the same order, value then partner, as the stream holds no field
  // names. The partner goes through the object operators, so one already in the archive becomes a
  // back reference instead of a second copy.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_value;
      ar << m_partner;
    } else {
      ar >> m_value;
      ar >> m_partner;
    }
  }
  WORD m_value = 0;
  // Not owned: the destructor leaves it alone, so the partner must be freed separately, and
  // exactly once.
  CGoldA* m_partner = nullptr;
};

// Declared dynamic only: not creatable from a file.
class CGoldPlain : public CObject {
  DECLARE_DYNAMIC(CGoldPlain)
};

// Reads older layouts itself, so files of other schemas are handed to it.
class CGoldVersioned : public CObject {
  // Objects of this class are not entered in the live set, so the test that loads one must delete
  // it itself.
  DECLARE_SERIAL(CGoldVersioned)

 public:
  void Serialize(CArchive& ar) override {
    if (ar.IsLoading()) {
      m_schemaRead = ar.GetObjectSchema();
    }
  }
  UINT m_schemaRead = 0;
};

// The last argument is the schema number written beside the class name. VERSIONABLE_SCHEMA is only
// a flag on it: CGoldVersioned is stored with schema 3.
IMPLEMENT_SERIAL(CGoldA, CObject, 1)
IMPLEMENT_SERIAL(CGoldVersioned, CObject, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_SERIAL(CGoldB, CObject, 2)
IMPLEMENT_DYNAMIC(CGoldPlain, CObject)

namespace {

using Bytes = std::vector<BYTE>;

// Runs write on a storing archive and answers the bytes it produced. The archive buffers, so it
// must be closed before the length is taken; the bytes are copied out because the memory file goes
// away on return.
template <typename Fn>
Bytes Store(Fn write) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
  }
  const auto n = static_cast<std::size_t>(file.GetLength());
  return Bytes(file.GetData(), file.GetData() + n);
}

// The order of the members matters: file is built on the storage of copy, and ar on file. C++
// initialises members in declaration order and destroys them in reverse, so each outlives its
// user. Empty input is passed as a null pointer with size 0.
struct Loader {
  explicit Loader(const Bytes& bytes)
      : copy(bytes), file(copy.empty() ? nullptr : copy.data(), static_cast<UINT>(copy.size())),
        ar(&file, CArchive::load) {}
  Bytes copy;
  CMemFile file;
  CArchive ar;
};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) {
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

// Leaves out the terminating zero, because class names in an archive carry a length instead.
Bytes Text(const char* s) {
  return Bytes(s, s + std::strlen(s));
}

// Answers the cause of the archive exception that read throws, or -1 if it finishes. The cause is
// copied before Delete, which may free the exception. Being a plain function pointer, read accepts
// only lambdas without captures.
int ArchiveCause(const Bytes& bytes, void (*read)(CArchive&)) {
  Loader l(bytes);
  try {
    read(l.ar);
  } catch (CArchiveException* e) {
    const int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return -1;
}

// Fetches begin() afresh each time, since the deleted object has erased itself from the set. It
// deletes everything registered, so stack objects must be out of the set before the call.
void FreeLive() {
  while (!CGoldA::Live().empty()) {
    delete *CGoldA::Live().begin();
  }
}

}  // namespace

TEST(Archive, StringLengthPrefixesUseOneThreeOrSevenBytes) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  // One byte serves up to 254. From 255 on, 0xFF announces a word: 255 is FF, then FF 00. The word
  // 0xFFFE is taken as the mark for wide text, so 65534 already needs the word 0xFFFF and a dword.
  // 70000 is 0x11170, stored as 70 11 01 00.
  const Case cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    // Cycling through the alphabet makes a lost or shifted block show up in the comparison, which
    // a run of one letter would hide.
    std::string text(c.length, 'a');
    for (std::size_t i = 0; i < c.length; ++i) {
      text[i] = static_cast<char>('a' + i % 26);
    }
    const CString original(text.c_str(), static_cast<int>(text.size()));
    const Bytes bytes = Store([&](CArchive& ar) { ar << original; });
    // Has to stop the test on a mismatch, because the next two checks index into bytes by these
    // lengths.
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.length;
    EXPECT_EQ(0, std::memcmp(bytes.data() + c.prefix.size(), text.data(), c.length)) << c.length;

    Loader l(bytes);
    // Starts with other text so that the empty string must really replace it.
    CString back("junk");
    l.ar >> back;
    EXPECT_EQ(back.GetLength(), static_cast<int>(c.length));
    EXPECT_TRUE(back == original) << c.length;
    EXPECT_TRUE(l.ar.IsBufferEmpty());
  }
}

TEST(Archive, WideMarkedStringsReadAsNarrowText) {
  // 0xFF 0xFFFE marks characters of two bytes; then the usual length follows.
  const Bytes bytes = {0xFF, 0xFE, 0xFF, 0x03, 'h', 0, 'i', 0, 0x42, 0x30};
  // The length 3 counts characters, not bytes, so six bytes follow. The last pair is 0x3042, which
  // has no narrow form here and reads as a question mark.
  Loader l(bytes);
  CString s;
  l.ar >> s;
  EXPECT_EQ(s, "hi?");
}

TEST(Archive, CountsUseAWordOrTheEscapeAndADword) {
  struct Case {
    DWORD_PTR count;
    Bytes bytes;
  };
  // Unlike a string length, a count of 0xFFFE still fits in the word. Only 0xFFFF is taken, as the
  // escape, so that value is written as the escape followed by the dword FF FF 00 00.
  const Case cases[] = {
      {0, {0x00, 0x00}},
      {0x1234, {0x34, 0x12}},
      {0xFFFE, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {0x10000, {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
      {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
  };
  for (const Case& c : cases) {
    const Bytes bytes = Store([&](CArchive& ar) { ar.WriteCount(c.count); });
    EXPECT_EQ(bytes, c.bytes) << c.count;
    Loader l(bytes);
    EXPECT_EQ(l.ar.ReadCount(), c.count);
  }
}

TEST(Archive, BoundedCountsMustFitInWhatIsLeft) {
  // A count of 3 then 10 bytes of elements; GetBytesLeft sees through the archive's buffer.
  const Bytes bytes = Concat({{0x03, 0x00}, Bytes(10, 0xAB)});
  {
    Loader l(bytes);
    // Two bytes of count and ten of elements, before anything is read.
    EXPECT_EQ(l.ar.GetBytesLeft(), 12u);
    EXPECT_EQ(l.ar.ReadCount(3), 3u);  // 9 bytes needed, 10 left
    EXPECT_EQ(l.ar.GetBytesLeft(), 10u);
  }
  {
    Loader l(bytes);
    EXPECT_EQ(l.ar.ReadCount(0), 3u);  // no size given: not bounded
  }
  // Three elements of 4 bytes need 12, but only 10 are left after the count.
  EXPECT_EQ(ArchiveCause(bytes, [](CArchive& ar) { ar.ReadCount(4); }), CArchiveException::endOfFile);
  // A huge escaped count is refused without any allocation.
  EXPECT_EQ(ArchiveCause({0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}, [](CArchive& ar) { ar.ReadCount(1); }),
            CArchiveException::endOfFile);
}

TEST(Archive, ValuesAreLittleEndianWithFixedWidths) {
  // The casts select the operator and with it the width, 27 bytes in all. The bool takes one byte,
  // -2 becomes FE FF FF FF, and 1.0f is 0x3F800000, stored as 00 00 80 3F.
  const Bytes bytes = Store([](CArchive& ar) {
    ar << static_cast<BYTE>(0x01) << static_cast<WORD>(0x0302) << static_cast<LONG>(-2)
       << static_cast<DWORD>(0x07060504u) << 1.0f << true << static_cast<short>(-1) << 'c' << 2.0;
  });
  const Bytes expected = {0x01, 0x02, 0x03, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x05, 0x06, 0x07, 0x00, 0x00,
                          0x80, 0x3F, 0x01, 0xFF, 0xFF, 'c',  0,    0,    0,    0,    0,    0,    0,
                          0x40};
  EXPECT_EQ(bytes, expected);

  Loader l(bytes);
  BYTE b = 0;
  WORD w = 0;
  LONG lv = 0;
  DWORD d = 0;
  float f = 0;
  bool flag = false;
  short sh = 0;
  char ch = 0;
  double dbl = 0;
  // Nothing in the stream tells the types apart, so the variables must come in the order and
  // widths of the store.
  l.ar >> b >> w >> lv >> d >> f >> flag >> sh >> ch >> dbl;
  EXPECT_EQ(b, 0x01);
  EXPECT_EQ(w, 0x0302);
  EXPECT_EQ(lv, -2);
  EXPECT_EQ(d, 0x07060504u);
  EXPECT_EQ(f, 1.0f);
  EXPECT_TRUE(flag);
  EXPECT_EQ(sh, -1);
  EXPECT_EQ(ch, 'c');
  EXPECT_EQ(dbl, 2.0);
}

TEST(Archive, ObjectsCarryClassTagsAndBackReferences) {
  CGoldA a1(0x11111111u), a2(0x22222222u);
  CGoldB b1(0x3333, &a1), b2(0x4444, nullptr);
  // Classes and objects draw their indexes from one counter. The word 0xFFFF introduces a new
  // class with schema, name length and name. A word with the top bit set, such as 0x8001, means a
  // new object of the class at index 1. A plain word refers back to an object, so 0x0002 is a1
  // again, and 0 is null.
  const Bytes bytes = Store([&](CArchive& ar) {
    ar << &a1 << &b1 << &a2 << &b2 << &a1 << &b2 << static_cast<CObject*>(nullptr);
  });
  // Index 1 class A, 2 a1, 3 class B, 4 b1, 5 a2, 6 b2.
  const Bytes expected = Concat({
      {0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Text("CGoldA"), {0x11, 0x11, 0x11, 0x11},
      {0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00}, Text("CGoldB"), {0x33, 0x33}, {0x02, 0x00},
      {0x01, 0x80}, {0x22, 0x22, 0x22, 0x22},
      {0x03, 0x80}, {0x44, 0x44}, {0x00, 0x00},
      {0x02, 0x00},
      {0x06, 0x00},
      {0x00, 0x00},
  });
  EXPECT_EQ(bytes, expected);

  // A copy, not a reference, so it keeps the state before loading, with the four stack objects in
  // it.
  std::set<CObject*> before = CGoldA::Live();
  {
    Loader l(bytes);
    CGoldA* ra1 = nullptr;
    CGoldB* rb1 = nullptr;
    CGoldA* ra2 = nullptr;
    CGoldB* rb2 = nullptr;
    CGoldA* ra1again = nullptr;
    CObject* rb2again = nullptr;
    // Starts non-null, so that the final check proves the null was read.
    CObject* rnull = &a1;
    ra1 = static_cast<CGoldA*>(l.ar.ReadObject(RUNTIME_CLASS(CObject)));
    l.ar >> rb1 >> ra2 >> rb2 >> ra1again >> rb2again >> rnull;
    ASSERT_NE(ra1, nullptr);
    ASSERT_NE(rb1, nullptr);
    ASSERT_NE(ra2, nullptr);
    ASSERT_NE(rb2, nullptr);
    EXPECT_EQ(ra1->m_value, a1.m_value);
    EXPECT_EQ(ra2->m_value, a2.m_value);
    EXPECT_EQ(rb1->m_value, b1.m_value);
    EXPECT_EQ(rb2->m_value, b2.m_value);
    EXPECT_EQ(rb1->m_partner, ra1);
    EXPECT_EQ(rb2->m_partner, nullptr);
    EXPECT_EQ(ra1again, ra1);
    EXPECT_EQ(rb2again, rb2);
    EXPECT_EQ(rnull, nullptr);
    // Seven references were read, but only four objects were created.
    EXPECT_EQ(CGoldA::Live().size(), before.size() + 4);
    // Each object is deleted once; ra1again and rb2again are second names for two of them.
    delete ra1;
    delete rb1;
    delete ra2;
    delete rb2;
  }
}

TEST(Archive, SchemaOfTheObjectBeingReadIsReported) {
  CGoldA a(5);
  const Bytes bytes = Store([&](CArchive& ar) { ar << &a << &a; });
  Loader l(bytes);
  CGoldA* read = nullptr;
  // The static keeps its value from earlier tests, so it is cleared to make sure this read sets
  // it.
  CGoldA::LastSchema() = 0;
  l.ar >> read;
  EXPECT_EQ(CGoldA::LastSchema(), 1u);
  EXPECT_EQ(CGoldA::SecondSchema(), static_cast<UINT>(-1));  // asked twice
  delete read;
}

TEST(Archive, VersionableClassesAcceptOtherSchemas) {
  CGoldVersioned current;
  const Bytes bytes = Store([&](CArchive& ar) { ar << &current; });
  EXPECT_EQ(bytes, Concat({{0xFF, 0xFF, 0x03, 0x00, 0x0E, 0x00}, Text("CGoldVersioned")}));
  Bytes older = bytes;
  // Byte 2 is the low byte of the schema word after the 0xFFFF tag, so the file now claims schema
  // 1 where the class has 3.
  older[2] = 0x01;
  Loader l(older);
  CGoldVersioned* read = nullptr;
  l.ar >> read;
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->m_schemaRead, 1u);
  delete read;
}

TEST(Archive, EveryTruncationThrowsEndOfFile) {
  CGoldA a1(7), a2(8);
  CGoldB b1(9, &a1);
  const CString name("course name that is long enough to span bytes");
  const Bytes bytes = Store([&](CArchive& ar) {
    ar << name;
    ar.WriteCount(0x12345);
    ar << &a1 << &b1 << &a2 << &a1 << 3.5f;
  });
  // Mirrors the store above step by step. Each object read overwrites o, so what a cut read
  // created can be found only through the live set.
  auto readAll = [](CArchive& ar) {
    CString s;
    CObject* o = nullptr;
    float f = 0;
    ar >> s;
    (void)ar.ReadCount();
    ar >> o >> o >> o >> o >> f;
  };
  const std::size_t liveBefore = CGoldA::Live().size();
  // Cuts at every length short of the whole. The full length is read after the loop and must not
  // throw.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
    EXPECT_EQ(ArchiveCause(cut, readAll), CArchiveException::endOfFile) << "cut at " << n;
    // Whatever the cut read left half-built is freed here.
    for (auto it = CGoldA::Live().begin(); it != CGoldA::Live().end();) {
      // The iterator moves on before the delete, because the destructor erases the current
      // element. The other iterators of a std::set stay valid.
      CObject* o = *it++;
      if (o != &a1 && o != &a2 && o != &b1) {
        delete o;
      }
    }
  }
  EXPECT_EQ(CGoldA::Live().size(), liveBefore);
  EXPECT_EQ(ArchiveCause(bytes, readAll), -1);
  // The complete read succeeded and handed its objects over, so they are freed here in the same
  // way.
  for (auto it = CGoldA::Live().begin(); it != CGoldA::Live().end();) {
    CObject* o = *it++;
    if (o != &a1 && o != &a2 && o != &b1) {
      delete o;
    }
  }
}

// The object being read when its data ends is freed by the read; those read whole before
// it are the caller's.
TEST(Archive, AnObjectWhoseLoadThrowsIsFreed) {
  CGoldA a(7);
  CGoldB b(9, &a);
  // Storing b first nests a inside it, and the value of a ends the data. Any cut therefore falls
  // while b is still being read, and in the later part while a is too. No object is ever complete,
  // so the live count must return to its start without a clean-up loop.
  const Bytes bytes = Store([&](CArchive& ar) { ar << &b; });
  const std::size_t liveBefore = CGoldA::Live().size();
  for (std::size_t n = 1; n < bytes.size(); ++n) {
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
    EXPECT_EQ(ArchiveCause(cut,
                           [](CArchive& ar) {
                             CObject* o = nullptr;
                             ar >> o;
                           }),
              CArchiveException::endOfFile)
        << "cut at " << n;
    EXPECT_EQ(CGoldA::Live().size(), liveBefore) << "cut at " << n;
  }
}

TEST(Archive, DamagedObjectDataIsRefusedWithTheRightCause) {
  // A new class entry up to the name. The cases that extend it add the four value bytes, which
  // makes index 1 the class and index 2 the object.
  const Bytes classA = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Text("CGoldA")});
  struct Case {
    const char* what;
    Bytes bytes;
    int cause;
  };
  // The word 0x7FFF announces a dword index, here 0x1000. After classA and its value, 0x0001 names
  // the class where an object is wanted, and 0x8002 names the object where a class is wanted.
  // CGoldPlain is a known class, but it has no way to be created.
  const Case cases[] = {
      {"back reference past the table", {0x05, 0x00}, CArchiveException::badIndex},
      {"big back reference past the table", {0xFF, 0x7F, 0x00, 0x10, 0x00, 0x00}, CArchiveException::badIndex},
      {"class index never defined", {0x09, 0x80}, CArchiveException::badIndex},
      {"class index zero", {0x00, 0x80}, CArchiveException::badIndex},
      {"object reference naming a class entry", Concat({classA, {1, 0, 0, 0}, {0x01, 0x00}}),
       CArchiveException::badIndex},
      {"class reference naming an object entry", Concat({classA, {1, 0, 0, 0}, {0x02, 0x80}}),
       CArchiveException::badIndex},
      {"unknown class", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Text("CNoSuch")}), CArchiveException::badClass},
      {"class name too long", {0xFF, 0xFF, 0x01, 0x00, 0x40, 0x00}, CArchiveException::badClass},
      {"class of another schema", Concat({{0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00}, Text("CGoldA"), {1, 0, 0, 0}}),
       CArchiveException::badSchema},
      {"class that cannot be created", Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x0A, 0x00}, Text("CGoldPlain")}),
       CArchiveException::badClass},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArchiveCause(c.bytes,
                           [](CArchive& ar) {
                             CObject* o = nullptr;
                             ar >> o;
                             // The second read serves the cases whose first object is valid; the
                             // others throw on the first.
                             ar >> o;
                           }),
              c.cause)
        << c.what;
    // Frees the valid objects read ahead of the damage. No tracked stack object of this test
    // exists yet; b is declared only after the loop.
    FreeLive();
  }
  // Asking for one class and finding another is refused as well.
  CGoldB b(1, nullptr);
  const Bytes bytesB = Store([&](CArchive& ar) { ar << &b; });
  EXPECT_EQ(ArchiveCause(bytesB,
                         [](CArchive& ar) {
                           // The static type of the pointer decides which class is asked for, and
                           // the data holds a CGoldB.
                           CGoldA* a = nullptr;
                           ar >> a;
                         }),
            CArchiveException::badClass);
  // A string length far beyond the data costs no huge allocation and ends cleanly.
  EXPECT_EQ(ArchiveCause(Bytes{0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F, 'a'},
                         [](CArchive& ar) {
                           // The prefix claims 0x7FFFFFFE characters, while a single one follows.
                           CString s;
                           ar >> s;
                         }),
            CArchiveException::endOfFile);
  // FreeLive would delete b, which is on the stack, so b leaves the set for the call and is
  // entered again afterwards.
  CGoldA::Live().erase(&b);
  FreeLive();
  CGoldA::Live().insert(&b);
}

TEST(Archive, BytesLeftCountBothBufferAndFile) {
  Bytes data(10000, 7);
  Loader l(data);
  EXPECT_EQ(l.ar.GetBytesLeft(), 10000u);
  BYTE b = 0;
  // The total drops by exactly one, although a whole bufferful has left the file.
  l.ar >> b;  // fills the buffer from the file
  EXPECT_EQ(l.ar.GetBytesLeft(), 9999u);
  std::vector<BYTE> rest(9999);
  EXPECT_EQ(l.ar.Read(rest.data(), 9999), 9999u);
  EXPECT_EQ(l.ar.GetBytesLeft(), 0u);
  CMemFile out;
  CArchive storing(&out, CArchive::store);
  // A storing archive has no end to count towards and answers the largest value.
  EXPECT_EQ(storing.GetBytesLeft(), static_cast<ULONGLONG>(-1));
}

TEST(Archive, DirectionMistakesAndRawAccess) {
  Loader l(Bytes{1, 2, 3});
  EXPECT_EQ(l.ar.IsLoading(), TRUE);
  try {
    // The refused store must not use up any data: the raw read below still gets all three bytes.
    l.ar << 1;
    ADD_FAILURE() << "storing into a loading archive";
  } catch (CArchiveException* e) {
    EXPECT_EQ(e->m_cause, CArchiveException::readOnly);
    e->Delete();
  }
  BYTE raw[8] = {};
  EXPECT_EQ(l.ar.Read(raw, sizeof raw), 3u);  // a raw read stops at the end quietly
  EXPECT_EQ(raw[2], 3);

  CMemFile file;
  CArchive ar(&file, CArchive::store);
  BYTE b = 0;
  try {
    ar >> b;
    ADD_FAILURE() << "loading from a storing archive";
  } catch (CArchiveException* e) {
    EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
    e->Delete();
  }
}

TEST(Archive, RoundTripThroughADiskFileAndLineText) {
  // The process id in the name keeps test runs at the same time from sharing a file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("layvane-archive-" + std::to_string(getpid()) + ".bin")).string();
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    // A buffer of 128 bytes makes the 4000 bytes of integers pass through it many times, which
    // tests refilling as well as flushing.
    CArchive ar(&file, CArchive::store, 128);
    for (int i = 0; i < 1000; ++i) {
      ar << i;
    }
    ar.WriteString("first line\r\nsecond\n");
    ar.Close();
    // WriteString adds neither length nor terminator: 12 bytes for the first line with its \r\n
    // and 7 for the second. The length is right only after Close has flushed the buffer, and the
    // file itself stays open.
    EXPECT_EQ(file.GetLength(), 4000u + 19u);
  }
  {
    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    CArchive ar(&file, CArchive::load, 128);
    for (int i = 0; i < 1000; ++i) {
      int v = -1;
      ar >> v;
      ASSERT_EQ(v, i);
    }
    CString line;
    EXPECT_TRUE(ar.ReadString(line));
    // Both characters of the \r\n are removed, not only the newline.
    EXPECT_EQ(line, "first line");
    // Flushing a loading archive puts the file back where the archive stands.
    ar.Flush();
    // 4000 bytes of integers and the 12 of the first line, even though the buffer had read further
    // ahead.
    EXPECT_EQ(file.GetPosition(), 4012u);
    EXPECT_TRUE(ar.ReadString(line));
    EXPECT_EQ(line, "second");
    EXPECT_FALSE(ar.ReadString(line));
  }
  std::filesystem::remove(path);
}
