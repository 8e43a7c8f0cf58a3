/*
 * Checks the array, list and map collections both as archive formats and as containers in memory.
 * Store runs an object's Serialize into a memory file and returns the bytes, Load feeds bytes
 * back, and LoadFailure turns an archive exception into its cause, so tests can compare exact
 * bytes as well as round trips. The container tests use ArrayProbe to see capacity and Tracked to
 * balance constructions against destructions. Pointer collections do not own their elements, so a
 * test deletes the objects that a load created.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/Collections.h"
#include "platform/mfc/Exceptions.h"

namespace {

// Exposes the capacity and growth step, which the growth rule is about.
template <class TYPE, class ARG_TYPE = const TYPE&>
struct ArrayProbe : CArray<TYPE, ARG_TYPE> {
  // The base class depends on the template parameters, so the inherited member is found only
  // through this->.
  int Capacity() const { return this->m_nMaxSize; }
};

// Counts live instances, so leaks and double destruction show up as a wrong balance.
struct Tracked {
  // One counter serves all containers and temporaries of the type, so a test that checks it sets
  // it to zero first.
  static int live;
  // The string makes the type non-trivial: a container has to run constructors and destructors for
  // its elements, and the text shows whether contents survived a move.
  std::string text;
  int value = 0;
  Tracked() { ++live; }
  Tracked(const Tracked& o) : text(o.text), value(o.value) { ++live; }
  // A moved-from object is still destroyed later, so moving has to count a new instance like any
  // other construction.
  Tracked(Tracked&& o) noexcept : text(std::move(o.text)), value(o.value) { ++live; }
  // Assignment works on two objects that already exist, so it leaves the count alone.
  Tracked& operator=(const Tracked&) = default;
  explicit Tracked(int v) : text("element " + std::to_string(v)), value(v) { ++live; }
  ~Tracked() { --live; }
};
int Tracked::live = 0;

// Reduces the elements to their numbers, so that one comparison checks both order and size.
template <class A>
std::vector<int> Values(const A& a) {
  std::vector<int> out;
  for (int i = 0; i < a.GetSize(); ++i) out.push_back(a[i].value);
  return out;
}

using Bytes = std::vector<BYTE>;

// Returns exactly the bytes that the object's Serialize writes, with nothing around them. An
// exception from Serialize passes through to the caller, which the tests of types that cannot be
// archived rely on.
Bytes Store(CObject& ob) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ob.Serialize(ar);
    // The archive buffers its output, so it must be closed before the file's length is taken;
    // otherwise the tail could be missing.
    ar.Close();
  }
  const auto n = static_cast<UINT>(file.GetLength());
  Bytes bytes(n);
  file.SeekToBegin();
  // A fatal ASSERT_EQ cannot be used here, because it returns without a value and this function
  // has to return one.
  EXPECT_EQ(file.Read(bytes.data(), n), n);
  return bytes;
}

// The memory file takes a writable buffer, hence the copy of the const bytes. The copy is declared
// first so that it outlives the file and the archive that read from it.
void Load(const Bytes& bytes, CObject& ob) {
  Bytes copy(bytes);
  CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
  CArchive ar(&file, CArchive::load);
  ob.Serialize(ar);
  ar.Close();
}

// The cause of the archive exception that loading these bytes raises, or -1 for none.
int LoadFailure(const Bytes& bytes, CObject& ob) {
  try {
    Load(bytes, ob);
  } catch (CArchiveException* e) {
    // The cause is read before Delete, which may free the exception. The catcher owns it, since
    // these exceptions are thrown by pointer. Exceptions of other types are not caught here.
    const int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return -1;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

// A placed object in miniature: a class with a schema and two bytes of its own.
class CCollectionsTestItem : public CObject {
  DECLARE_SERIAL(CCollectionsTestItem)
 public:
  WORD m_wValue = 0;
  // Both directions must handle the same fields in the same order. The expected byte strings in
  // these tests count on exactly two bytes for each object.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) ar << m_wValue;
    else ar >> m_wValue;
  }
};
// The schema number 1 is written with the class name, and shows up as the bytes 1, 0 in the
// expected archives.
IMPLEMENT_SERIAL(CCollectionsTestItem, CObject, 1)

TEST(CollectionsArchive, ValueArraysAreTheCountThenLittleEndianValues) {
  CDWordArray cells;
  cells.Add(1);
  cells.Add(0x01020304);
  // The count is a 16-bit value, here 2, 0. Each element follows with its lowest byte first, so
  // 0x01020304 becomes 4, 3, 2, 1.
  EXPECT_EQ(Store(cells), (Bytes{2, 0, 1, 0, 0, 0, 4, 3, 2, 1}));
  CWordArray edges;
  edges.Add(0xFFFF);
  EXPECT_EQ(Store(edges), (Bytes{1, 0, 0xFF, 0xFF}));
  CByteArray flags;
  flags.Add(7);
  EXPECT_EQ(Store(flags), (Bytes{1, 0, 7}));
  CArray<float> floats;
  floats.Add(1.0f);
  // 1.0f has the bit pattern 0x3F800000, stored lowest byte first.
  EXPECT_EQ(Store(floats), (Bytes{1, 0, 0, 0, 0x80, 0x3F}));
  CDWordArray empty;
  EXPECT_EQ(Store(empty), (Bytes{0, 0}));

  // 65535 elements and more: the count escape, then a 32-bit count.
  for (int n : {65534, 65535, 70000}) {
    CDWordArray big;
    big.SetSize(n);
    for (int i = 0; i < n; ++i) big[i] = static_cast<DWORD>(i * 3);
    const Bytes bytes = Store(big);
    // 65534 is the largest count that fits the short form, because 0xFFFF is the escape. It takes
    // 2 bytes, while larger counts take 2 for the escape and 4 for the count: 65535 elements need
    // 262140 + 6 bytes.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(n) * 4 + (n < 65535 ? 2 : 6)) << n;
    if (n >= 65535) {
      // For 70000, which is 0x11170, the count bytes after the escape are 0x70, 0x11, 0x01, 0.
      EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6),
                (Bytes{0xFF, 0xFF, BYTE(n), BYTE(n >> 8), BYTE(n >> 16), 0}));
    }
    CDWordArray back;
    back.Add(99);  // loading replaces what was there
    Load(bytes, back);
    ASSERT_EQ(back.GetSize(), n);
    for (int i = 0; i < n; ++i) ASSERT_EQ(back[i], static_cast<DWORD>(i * 3)) << i;
  }
}

TEST(CollectionsArchive, StringCollectionsRoundTrip) {
  CStringArray names;
  names.Add("Fairway");
  names.Add("");
  // 300 characters do not fit a one-byte length, so this string covers the longer length prefix as
  // well.
  names.Add(CString('x', 300));
  CStringArray namesBack;
  Load(Store(names), namesBack);
  ASSERT_EQ(namesBack.GetSize(), 3);
  EXPECT_EQ(namesBack[0], "Fairway");
  EXPECT_EQ(namesBack[1], "");
  EXPECT_EQ(namesBack[2], CString('x', 300));

  CStringList list;
  list.AddTail("b");
  list.AddHead("a");
  CStringList listBack;
  Load(Store(list), listBack);
  ASSERT_EQ(listBack.GetCount(), 2);
  EXPECT_EQ(listBack.GetHead(), "a");
  EXPECT_EQ(listBack.GetTail(), "b");

  CMapStringToString map;
  map.SetAt("Green", "7");
  map.SetAt("Tee", "1");
  CMapStringToString mapBack;
  Load(Store(map), mapBack);
  CString value;
  EXPECT_EQ(mapBack.GetCount(), 2);
  // The entries are checked by key, since the order of a map's walk depends on its hashing and not
  // on insertion.
  EXPECT_TRUE(mapBack.Lookup("Green", value));
  EXPECT_EQ(value, "7");
  EXPECT_TRUE(mapBack.Lookup("Tee", value));
  EXPECT_EQ(value, "1");
}

TEST(CollectionsArchive, ObjectCollectionsKeepClassesIdentityAndNulls) {
  CCollectionsTestItem a, b;
  a.m_wValue = 0x1111;
  b.m_wValue = 0x2222;
  CObArray objects;
  objects.Add(&a);
  objects.Add(&b);
  // The same pointer a second time must be stored as a reference, not as a second copy of the
  // object.
  objects.Add(&a);
  objects.Add(nullptr);
  const Bytes bytes = Store(objects);
  // Count, then the new-class tag with schema and name and a's data, the class index for b,
  // a back-reference to a, and the null tag.
  const std::string name = "CCollectionsTestItem";
  // The first four bytes are the count 4 and the new-class tag 0xFFFF. Then come schema 1 and the
  // name's length as a word, followed by the name without a terminator.
  Bytes expected = {4, 0, 0xFF, 0xFF, 1, 0, BYTE(name.size()), 0};
  expected.insert(expected.end(), name.begin(), name.end());
  // Classes and objects share one numbering from 1: the class is 1 and a is 2. So b is introduced
  // by 0x8001, the class index with the high bit set, and the second a is just 2.
  expected.insert(expected.end(), {0x11, 0x11, 0x01, 0x80, 0x22, 0x22, 0x02, 0x00, 0x00, 0x00});
  EXPECT_EQ(bytes, expected);

  CObArray back;
  Load(bytes, back);
  ASSERT_EQ(back.GetSize(), 4);
  ASSERT_TRUE(back[0]->IsKindOf(RUNTIME_CLASS(CCollectionsTestItem)));
  EXPECT_EQ(static_cast<CCollectionsTestItem*>(back[0])->m_wValue, 0x1111);
  EXPECT_EQ(static_cast<CCollectionsTestItem*>(back[1])->m_wValue, 0x2222);
  // Comparing pointers, not values, shows that the shared object was created once. That is also
  // why only two deletes follow for four entries.
  EXPECT_EQ(back[2], back[0]);
  EXPECT_EQ(back[3], nullptr);
  delete back[0];
  delete back[1];

  // A list of the same objects has the same body.
  CObList list;
  for (int i = 0; i < objects.GetSize(); ++i) list.AddTail(objects[i]);
  EXPECT_EQ(Store(list), expected);
  CTypedPtrList<CObList, CCollectionsTestItem*> listBack;
  Load(expected, listBack);
  ASSERT_EQ(listBack.GetCount(), 4);
  EXPECT_EQ(listBack.GetHead()->m_wValue, 0x1111);
  EXPECT_EQ(listBack.GetTail(), nullptr);
  POSITION pos = listBack.GetHeadPosition();
  CCollectionsTestItem* first = listBack.GetNext(pos);
  CCollectionsTestItem* second = listBack.GetNext(pos);
  // The third entry refers back to the first, so deleting first and second frees everything the
  // load created.
  EXPECT_EQ(listBack.GetNext(pos), first);
  delete first;
  delete second;

  EXPECT_TRUE(objects.IsKindOf(RUNTIME_CLASS(CObArray)));
  EXPECT_TRUE(list.IsSerializable());
}

TEST(CollectionsArchive, DamagedArchivesFailClearly) {
  struct Case {
    const char* what;
    Bytes bytes;
    int cause;        // as an array of values
    int objectCause;  // as an array of objects, where the values are not valid object tags
  };
  const int eof = CArchiveException::endOfFile, badIndex = CArchiveException::badIndex;
  // In the third row the value array reads 1 and then finds only two bytes of the next value. Read
  // as objects, the same bytes give tag 1, a reference to something that was never loaded, hence a
  // bad index. The last row's count, 0xFFFFFFFE, does not fit a positive int.
  const Case cases[] = {
      {"empty", {}, eof, eof},
      {"half a count", {3}, eof, eof},
      {"fewer values than counted", {3, 0, 1, 0, 0, 0, 2, 0}, eof, badIndex},
      {"escape without its count", {0xFF, 0xFF, 1}, eof, eof},
      // A count near the limit with almost no data: fails at the end, without the allocation.
      {"huge count", {0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}, eof, eof},
      {"count no array can hold", {0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}, badIndex, badIndex},
  };
  for (const Case& c : cases) {
    CDWordArray cells;
    EXPECT_EQ(LoadFailure(c.bytes, cells), c.cause) << c.what;
    CObArray objects;
    EXPECT_EQ(LoadFailure(c.bytes, objects), c.objectCause) << c.what;
    // Frees whatever was read before the failure; entries without an object are null, which delete
    // accepts.
    for (int i = 0; i < objects.GetSize(); ++i) delete objects[i];
    CObList list;
    EXPECT_EQ(LoadFailure(c.bytes, list), c.objectCause) << c.what;
  }
  // Objects read before the failure stay in the array for their owner to free.
  const std::string name = "CCollectionsTestItem";
  // Announces two objects but holds one, with the value 0x1234, followed by a single byte of the
  // next two-byte tag.
  const Bytes oneThenCut = Concat({{2, 0, 0xFF, 0xFF, 1, 0, BYTE(name.size()), 0}, Bytes(name.begin(), name.end()),
                                   {0x34, 0x12, 0xFF}});
  CObArray objects;
  EXPECT_EQ(LoadFailure(oneThenCut, objects), CArchiveException::endOfFile);
  // The array already has its full counted size when the load fails, so the entry that was not
  // reached exists and is null.
  ASSERT_EQ(objects.GetSize(), 2);
  ASSERT_NE(objects[0], nullptr);
  EXPECT_EQ(static_cast<CCollectionsTestItem*>(objects[0])->m_wValue, 0x1234);
  EXPECT_EQ(objects[1], nullptr);
  delete objects[0];
}

namespace {
// An element with a file form of its own: a name, then a word.
struct NamedValue {
  CString name;
  WORD value = 0;
};
// Both operators must keep the same field order. They stand in the namespace of NamedValue so that
// the collection templates find them through the argument type.
CArchive& operator<<(CArchive& ar, const NamedValue& v) { return ar << v.name << v.value; }
CArchive& operator>>(CArchive& ar, NamedValue& v) { return ar >> v.name >> v.value; }
}  // namespace

TEST(CollectionsArchive, ElementsWithArchiveOperatorsAndStringKeyedObjects) {
  CArray<NamedValue> values;
  values.SetSize(2);
  values[0].name = "Tee";
  values[0].value = 0x0102;
  values[1].name = "Pin";
  const Bytes bytes = Store(values);
  // Each element is a one-byte length, the characters, and the word with its low byte first. The
  // last two zeros are the default value of "Pin".
  EXPECT_EQ(bytes, (Bytes{2, 0, 3, 'T', 'e', 'e', 2, 1, 3, 'P', 'i', 'n', 0, 0}));
  CArray<NamedValue> back;
  Load(bytes, back);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back[0].name, "Tee");
  EXPECT_EQ(back[0].value, 0x0102);
  EXPECT_EQ(back[1].name, "Pin");

  CCollectionsTestItem item;
  item.m_wValue = 5;
  CMapStringToOb byName;
  byName.SetAt("house", &item);
  byName.SetAt("tree", nullptr);
  CMapStringToOb byNameBack;
  Load(Store(byName), byNameBack);
  // Starts out non-null, so the check below proves that Lookup really stored the null value.
  CObject* found = &item;
  EXPECT_TRUE(byNameBack.Lookup("tree", found));
  EXPECT_EQ(found, nullptr);
  ASSERT_TRUE(byNameBack.Lookup("house", found));
  // The load must have made a new object. This is fatal on failure because found is deleted below,
  // and item lives on the stack.
  ASSERT_NE(found, &item);
  EXPECT_EQ(static_cast<CCollectionsTestItem*>(found)->m_wValue, 5);
  // The delete that follows relies on a failed lookup leaving found as it was.
  EXPECT_FALSE(byNameBack.Lookup("House", found));  // keys are case-sensitive
  delete found;

  CTypedPtrArray<CObArray, CCollectionsTestItem*> typed;
  typed.Add(&item);
  CTypedPtrArray<CObArray, CCollectionsTestItem*> typedBack;
  Load(Store(typed), typedBack);
  ASSERT_EQ(typedBack.GetSize(), 1);
  EXPECT_EQ(typedBack[0]->m_wValue, 5);
  delete typedBack[0];
}

TEST(CollectionsArchive, ElementsWithoutAFileFormRefuseToArchive) {
  CArray<Tracked> tracked;
  tracked.Add(Tracked(1));
  // The exception arrives as a pointer, so the expected type is a pointer too.
  EXPECT_THROW(Store(tracked), CNotSupportedException*);
  CPtrArray pointers;
  pointers.Add(&tracked);
  EXPECT_THROW(Store(pointers), CNotSupportedException*);
}

TEST(CollectionsArray, GrowthFollowsTheFrameworkRule) {
  struct Case {
    int growBy;
    std::vector<int> sizes;       // successive SetSize calls (or Add up to that size)
    std::vector<int> capacities;  // capacity after each
  };
  // Without a step, growth adds an eighth of the current size, at least 4 and at most 1024, and
  // takes the requested size if that is larger. From capacity 13, a request for 100 gives exactly
  // 100; then 101 gives 100 + 100 / 8 = 112.
  const Case cases[] = {
      // No step: the first allocation is exact, then grow by size/8 within [4, 1024].
      {0, {1, 2, 5, 6, 10, 100, 101}, {1, 5, 5, 9, 13, 100, 112}},
      // A step of 200 (the polygon's build list): the first allocation is at least the step.
      {200, {1, 200, 201, 401}, {200, 200, 400, 600}},
      // Large arrays stop at a step of 1024.
      {0, {20000, 20001}, {20000, 21024}},
  };
  for (const Case& c : cases) {
    ArrayProbe<int, int> a;
    // Sets only the growth step; the array is still empty, so the first size in the row makes the
    // first allocation.
    a.SetSize(0, c.growBy);
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      a.SetSize(c.sizes[i]);
      EXPECT_EQ(a.GetSize(), c.sizes[i]);
      EXPECT_EQ(a.Capacity(), c.capacities[i]) << "grow-by " << c.growBy << " step " << i;
    }
  }
  ArrayProbe<int, int> a;
  for (int i = 0; i < 6; ++i) a.Add(i);
  EXPECT_EQ(a.Capacity(), 9);  // 1, 5 (1 + 4), 9 (5 + 4)
  a.FreeExtra();
  EXPECT_EQ(a.Capacity(), 6);
  a.SetSize(2);
  EXPECT_EQ(a.Capacity(), 6);  // shrinking keeps the storage
  // Size 0 releases the storage, unlike shrinking to any other size.
  a.SetSize(0);
  EXPECT_EQ(a.Capacity(), 0);
  EXPECT_EQ(a.GetData(), nullptr);
}

TEST(CollectionsArray, NewElementsAreZeroAndEveryElementIsDestroyedOnce) {
  struct Plain {
    int a;
    float b;
    void* c;
  };
  CArray<Plain, Plain&> plain;
  plain.SetSize(3);
  plain[1].a = 7;
  // Drops the element that held 7; growing again must not bring the old value back at index 1.
  plain.SetSize(1);
  plain.SetSize(4);  // reused storage is cleared again
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(plain[i].a, 0);
    EXPECT_EQ(plain[i].b, 0.0f);
    EXPECT_EQ(plain[i].c, nullptr);
  }

  Tracked::live = 0;
  {
    CArray<Tracked> a;
    for (int i = 0; i < 20; ++i) a.Add(Tracked(i));
    // The temporaries are gone at the end of each statement, so only the elements inside the array
    // are counted.
    EXPECT_EQ(Tracked::live, 20);
    a.InsertAt(5, Tracked(100), 3);
    a.RemoveAt(0, 2);
    a.SetSize(30);
    EXPECT_EQ(Tracked::live, 30);
    a.SetSize(10);
    a.FreeExtra();
    EXPECT_EQ(Tracked::live, 10);
    // The three inserted elements started at index 5 and moved to 3 when the first two were
    // removed, which puts the former element 5 at index 6.
    EXPECT_EQ(a[3].value, 100);
    EXPECT_EQ(a[3].text, "element 100");
    EXPECT_EQ(a[6].text, "element 5");  // moved elements keep their contents
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(CollectionsArray, InsertRemoveAppendCopyKeepOrder) {
  CArray<Tracked> a;
  for (int i = 0; i < 5; ++i) a.Add(Tracked(i));
  a.InsertAt(2, Tracked(9), 2);
  EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 9, 9, 2, 3, 4}));
  a.InsertAt(9, Tracked(7));  // past the end: the gap is default elements
  EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 9, 9, 2, 3, 4, 0, 0, 7}));
  a.RemoveAt(1, 3);
  EXPECT_EQ(Values(a), (std::vector<int>{0, 2, 3, 4, 0, 0, 7}));
  a.RemoveAt(4, 3);
  EXPECT_EQ(Values(a), (std::vector<int>{0, 2, 3, 4}));
  // The array has four elements, so writing index 5 also creates a default element at index 4.
  a.SetAtGrow(5, Tracked(5));
  EXPECT_EQ(Values(a), (std::vector<int>{0, 2, 3, 4, 0, 5}));

  CArray<Tracked> b;
  b.Add(Tracked(8));
  // Append returns the index of the first element it added, which is the old size.
  EXPECT_EQ(b.Append(a), 1);
  EXPECT_EQ(Values(b), (std::vector<int>{8, 0, 2, 3, 4, 0, 5}));
  // The six elements of a land at 1 to 6, and what stood at index 1 moves to 7.
  b.InsertAt(1, &a);
  EXPECT_EQ(b.GetSize(), 13);
  EXPECT_EQ(b[1].value, 0);
  EXPECT_EQ(b[6].value, 5);
  EXPECT_EQ(b[7].value, 0);
  b.Copy(a);
  EXPECT_EQ(Values(b), Values(a));
  EXPECT_EQ(b.GetUpperBound(), 5);

  // Into itself: the original elements once, not a read of moved storage.
  b.Append(b);
  EXPECT_EQ(Values(b), (std::vector<int>{0, 2, 3, 4, 0, 5, 0, 2, 3, 4, 0, 5}));
  a.InsertAt(1, &a);
  EXPECT_EQ(Values(a), (std::vector<int>{0, 0, 2, 3, 4, 0, 5, 2, 3, 4, 0, 5}));
}

TEST(CollectionsArray, AnElementOfTheArrayItselfSurvivesTheGrowth) {
  // Each of these passes a reference into storage that the call reallocates.
  // The element type is passed by plain reference, as the course model's arrays do.
  CArray<Tracked, Tracked&> a;
  // A plain reference parameter cannot bind to a temporary, so the element needs a named variable.
  Tracked first(1);
  a.Add(first);
  for (int i = 0; i < 40; ++i) a.Add(a[0]);
  for (int i = 0; i < 10; ++i) a.InsertAt(0, a[a.GetUpperBound()], 3);
  a.SetAtGrow(200, a[5]);
  a.InsertAt(3, &a);
  // 1 + 40 + 10 * 3 = 71 elements; SetAtGrow at index 200 makes 201, and inserting the array into
  // itself doubles that to 402.
  ASSERT_EQ(a.GetSize(), 402);
  for (int i = 0; i < a.GetSize(); ++i) {
    // Indexes 71 to 199 were default elements before the self-insert. The copy begins at 3, so its
    // gap is 74 to 202, and the originals from index 3 on moved up by 201, so theirs is 272 to
    // 400.
    const bool gap = (i >= 71 + 201 && i < 200 + 201) || (i >= 3 + 71 && i < 3 + 200);
    EXPECT_EQ(a[i].text, gap ? "" : "element 1") << i;
  }
}

TEST(CollectionsArray, MisuseThrowsInsteadOfTouchingMemory) {
  CArray<int, int> a;
  a.SetSize(3);
  const std::vector<std::pair<const char*, std::function<void()>>> misuse = {
      {"GetAt(-1)", [&] { (void)a.GetAt(-1); }},
      {"GetAt(size)", [&] { (void)a.GetAt(3); }},
      {"operator[](size)", [&] { (void)a[3]; }},
      {"ElementAt(size)", [&] { (void)a.ElementAt(3); }},
      {"SetAt(size)", [&] { a.SetAt(3, 1); }},
      {"SetAtGrow(-1)", [&] { a.SetAtGrow(-1, 1); }},
      {"SetSize(-1)", [&] { a.SetSize(-1); }},
      {"InsertAt(-1)", [&] { a.InsertAt(-1, 1); }},
      {"RemoveAt(size)", [&] { a.RemoveAt(3); }},
      {"RemoveAt(1, 3)", [&] { a.RemoveAt(1, 3); }},
      {"RemoveAt(0, -1)", [&] { a.RemoveAt(0, -1); }},
      {"InsertAt(null array)", [&] { a.InsertAt(0, static_cast<const CArray<int, int>*>(nullptr)); }},
  };
  for (const auto& [name, call] : misuse) {
    EXPECT_THROW(call(), std::out_of_range) << name;
    // Arguments are checked before anything changes. An unchanged size also keeps the rows
    // independent, since they all share one array.
    EXPECT_EQ(a.GetSize(), 3) << name;
  }
  EXPECT_THROW(a.InsertAt(1, 0, 0x7FFFFFFF), CMemoryException*);  // the count would overflow
  CArray<int, int> empty;
  EXPECT_THROW((void)empty.GetAt(0), std::out_of_range);
}

TEST(CollectionsArray, NamedAndTypedPointerArrays) {
  struct Rect {
    int left, top, right, bottom;
  };
  Rect r1{0, 0, 1, 1}, r2{2, 2, 3, 3};
  CTypedPtrArray<CPtrArray, Rect*> rects;
  rects.Add(&r1);
  rects.InsertAt(0, &r2);
  EXPECT_EQ(rects.GetSize(), 2);
  EXPECT_EQ(rects[0], &r2);
  EXPECT_EQ(rects.GetAt(1)->right, 1);
  // The typed subscript yields an assignable reference, so this replaces the stored pointer and
  // not the Rect it points to.
  rects[1] = &r2;
  EXPECT_EQ(rects.GetData()[1], &r2);
  rects.SetAtGrow(3, &r1);
  EXPECT_EQ(rects.GetAt(2), nullptr);  // the gap is null pointers

  // The typed array is a CPtrArray with casts on top, so the base reference sees the same
  // elements.
  CPtrArray& untyped = rects;
  EXPECT_EQ(untyped.GetAt(3), &r1);

  CTypedPtrArray<CPtrArray, CWordArray*> edgeLists;
  CWordArray cell;
  cell.Add(0xFFFF);
  edgeLists.SetAtGrow(4, &cell);
  EXPECT_EQ(edgeLists[4]->GetAt(0), 0xFFFF);

  CDWordArray dw;
  dw.Add(0xFFFFFFFFu);
  CByteArray bytes;
  bytes.SetSize(2);
  CUIntArray uints;
  uints.Add(5u);
  EXPECT_EQ(dw[0] + bytes[1] + uints[0], 4u);  // wraps: 0xFFFFFFFF + 0 + 5
}

TEST(CollectionsList, OrderPositionsAndRemovalWhileWalking) {
  CList<int, int> list;
  list.AddTail(2);
  list.AddTail(3);
  list.AddHead(1);
  // The position stays usable while other nodes are added around it.
  POSITION pos3 = list.Find(3);
  list.InsertAfter(pos3, 5);
  list.InsertBefore(list.Find(5), 4);
  list.InsertBefore(nullptr, 0);  // null position: at the head
  list.InsertAfter(nullptr, 6);   // and at the tail

  std::vector<int> forward, backward;
  for (POSITION p = list.GetHeadPosition(); p != nullptr;) forward.push_back(list.GetNext(p));
  for (POSITION p = list.GetTailPosition(); p != nullptr;) backward.push_back(list.GetPrev(p));
  EXPECT_EQ(forward, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(backward, (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(list.GetCount(), 7);
  EXPECT_EQ(list.GetAt(list.FindIndex(4)), 4);
  EXPECT_EQ(list.FindIndex(7), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);

  list.AddTail(3);
  // The search begins after the given position, so passing the first match finds the next one,
  // here the 3 just added at the tail.
  EXPECT_EQ(list.Find(3, list.Find(3)), list.GetTailPosition());
  EXPECT_EQ(list.Find(42), nullptr);

  // The usual removal walk: step on, then remove the node just passed.
  for (POSITION p = list.GetHeadPosition(); p != nullptr;) {
    POSITION here = p;
    // GetNext returns the element and moves p on before the removal, so p never refers to the
    // removed node. Both threes go, along with 1 and 5.
    if (list.GetNext(p) % 2 == 1) list.RemoveAt(here);
  }
  forward.clear();
  for (POSITION p = list.GetHeadPosition(); p != nullptr;) forward.push_back(list.GetNext(p));
  EXPECT_EQ(forward, (std::vector<int>{0, 2, 4, 6}));
  EXPECT_EQ(list.RemoveHead(), 0);
  EXPECT_EQ(list.RemoveTail(), 6);
  EXPECT_EQ(list.GetHead(), 2);
  EXPECT_EQ(list.GetTail(), 4);
  list.SetAt(list.GetHeadPosition(), 20);
  EXPECT_EQ(list.GetHead(), 20);
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_EQ(list.GetTailPosition(), nullptr);
}

TEST(CollectionsList, ListsAddedToListsAndElementLifetime) {
  Tracked::live = 0;
  {
    CList<Tracked, const Tracked&> a;
    a.AddTail(Tracked(1));
    a.AddTail(Tracked(2));
    CList<Tracked, const Tracked&> b;
    b.AddTail(Tracked(0));
    b.AddTail(&a);
    // The added list keeps its own order in front, giving 1, 2, 0, 1, 2 and not 2, 1, 0, 1, 2.
    b.AddHead(&a);
    // Only the elements present at the start may be added; a walk to the moving end would never
    // finish.
    a.AddTail(&a);  // a list added to itself: its elements once more
    a.AddHead(&a);
    std::vector<int> va, vb;
    for (POSITION p = a.GetHeadPosition(); p;) va.push_back(a.GetNext(p).value);
    for (POSITION p = b.GetHeadPosition(); p;) vb.push_back(b.GetNext(p).value);
    EXPECT_EQ(va, (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(vb, (std::vector<int>{1, 2, 0, 1, 2}));
    // Eight elements in a and five in b, so each list holds its own copies.
    EXPECT_EQ(Tracked::live, 13);
    Tracked t = a.RemoveHead();
    EXPECT_EQ(t.text, "element 1");
    // The list has one element less, but t holds the removed one, so the balance is unchanged.
    EXPECT_EQ(Tracked::live, 13);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(CollectionsList, EmptyListAndNullPositionThrow) {
  // The 10 is not an element count: the list starts empty, which these cases depend on.
  CPtrList list(10);
  const std::vector<std::pair<const char*, std::function<void()>>> misuse = {
      {"GetHead", [&] { (void)list.GetHead(); }},
      {"GetTail", [&] { (void)list.GetTail(); }},
      {"RemoveHead", [&] { (void)list.RemoveHead(); }},
      {"RemoveTail", [&] { (void)list.RemoveTail(); }},
      {"GetNext(null)", [&] { POSITION p = nullptr; (void)list.GetNext(p); }},
      {"GetPrev(null)", [&] { POSITION p = nullptr; (void)list.GetPrev(p); }},
      {"GetAt(null)", [&] { (void)list.GetAt(nullptr); }},
      {"RemoveAt(null)", [&] { list.RemoveAt(nullptr); }},
  };
  for (const auto& [name, call] : misuse) EXPECT_THROW(call(), std::out_of_range) << name;
  EXPECT_TRUE(list.IsEmpty());
}

TEST(CollectionsList, TypedPointerListOverThePointerList) {
  struct Rect {
    int left;
  };
  Rect a{1}, b{2}, c{3};
  CTypedPtrList<CPtrList, Rect*> rects;
  rects.AddTail(&b);
  rects.AddHead(&a);
  rects.InsertAfter(rects.GetTailPosition(), &c);
  int sum = 0;
  // Each value becomes one decimal digit, so 123 checks the order and the number of elements
  // together.
  for (POSITION p = rects.GetHeadPosition(); p;) sum = sum * 10 + rects.GetNext(p)->left;
  EXPECT_EQ(sum, 123);
  EXPECT_EQ(rects.GetHead(), &a);
  EXPECT_EQ(rects.RemoveTail(), &c);
  EXPECT_EQ(rects.Find(&b), rects.GetTailPosition());
  // GetAt gives a typed reference to the stored pointer, so this changes the node and leaves the
  // Rect alone.
  rects.GetAt(rects.GetHeadPosition()) = &c;
  EXPECT_EQ(rects.GetHead()->left, 3);
}

TEST(CollectionsMap, LookupInsertRemoveAndWalk) {
  CMapWordToPtr map;
  int values[40] = {};
  for (WORD k = 0; k < 40; ++k) map.SetAt(static_cast<WORD>(k * 16), &values[k]);
  // 32 is the key of k = 2, whose value becomes &values[0]; the loop near the end of the test
  // allows for that.
  map[32] = &values[0];  // replaces, does not add
  EXPECT_EQ(map.GetCount(), 40);
  void* found = nullptr;
  EXPECT_TRUE(map.Lookup(32, found));
  EXPECT_EQ(found, &values[0]);
  EXPECT_FALSE(map.Lookup(33, found));
  EXPECT_EQ(map[1000], nullptr);  // operator[] adds a null value
  EXPECT_EQ(map.GetCount(), 41);
  EXPECT_TRUE(map.RemoveKey(1000));
  EXPECT_FALSE(map.RemoveKey(1000));
  // Zero is an ordinary key. Its removal leaves k = 1 to 39, the range the expected order is built
  // from.
  EXPECT_TRUE(map.RemoveKey(0));

  // Keys k*16 hash to k: the walk goes bucket by bucket (17 buckets), newest first.
  std::vector<int> order;
  for (POSITION p = map.GetStartPosition(); p != nullptr;) {
    WORD key;
    void* value;
    map.GetNextAssoc(p, key, value);
    order.push_back(key / 16);
  }
  // A new key goes to the front of its bucket's chain, so larger k come first: bucket 0 gives 34,
  // 17 and bucket 1 gives 35, 18, 1.
  std::vector<int> expected;
  for (int bucket = 0; bucket < 17; ++bucket) {
    for (int k = 39; k >= 1; --k)
      if (k % 17 == bucket) expected.push_back(k);
  }
  EXPECT_EQ(order, expected);

  // Resizing a filled map moves its entries to the new buckets; none may be lost.
  map.InitHashTable(101);
  EXPECT_EQ(map.GetHashTableSize(), 101u);
  EXPECT_EQ(map.GetCount(), 39);
  for (WORD k = 1; k < 40; ++k) {
    EXPECT_TRUE(map.Lookup(static_cast<WORD>(k * 16), found)) << k;
    EXPECT_EQ(found, k == 2 ? &values[0] : &values[k]);
  }
  map.RemoveAll();
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  POSITION none = nullptr;
  WORD key;
  void* value;
  EXPECT_THROW(map.GetNextAssoc(none, key, value), std::out_of_range);
}

TEST(CollectionsMap, TemplateAndTypedMaps) {
  Tracked::live = 0;
  {
    CMap<int, int, Tracked, const Tracked&> map;
    for (int i = 0; i < 100; ++i) map.SetAt(i * 7, Tracked(i));
    map.RemoveKey(14);
    Tracked t;
    EXPECT_TRUE(map.Lookup(21, t));
    EXPECT_EQ(t.text, "element 3");
    // 99 entries remain after the removal, and t is the hundredth instance.
    EXPECT_EQ(Tracked::live, 100);
  }
  EXPECT_EQ(Tracked::live, 0);

  struct Item {
    int id;
  };
  Item a{1}, b{2};
  CTypedPtrMap<CMapPtrToPtr, Item*, Item*> links;
  links.SetAt(&a, &b);
  links[&b] = &a;
  Item* out = nullptr;
  EXPECT_TRUE(links.Lookup(&a, out));
  EXPECT_EQ(out->id, 2);
  int visited = 0;
  for (POSITION p = links.GetStartPosition(); p;) {
    Item* k;
    Item* v;
    links.GetNextAssoc(p, k, v);
    // The two entries point at each other, so a key equal to its value would mean the pairs were
    // mixed up.
    EXPECT_NE(k, v);
    ++visited;
  }
  EXPECT_EQ(visited, 2);

  CMapStringToPtr byName;
  byName.InitHashTable(7);
  byName["green"] = &a;
  byName.SetAt(CString("tee"), &b);
  void* p = nullptr;
  EXPECT_TRUE(byName.Lookup("green", p));
  EXPECT_EQ(p, &a);
  EXPECT_FALSE(byName.Lookup("Green", p));
  EXPECT_TRUE(byName.RemoveKey("tee"));
  EXPECT_EQ(byName.GetCount(), 1);
  POSITION pos = byName.GetStartPosition();
  CString key;
  byName.GetNextAssoc(pos, key, p);
  EXPECT_EQ(key, "green");
  // The position becomes null once the last entry has been handed out, which is what ends a walk.
  EXPECT_EQ(pos, nullptr);
}
