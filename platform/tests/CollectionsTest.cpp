#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "mfc/Collections.h"

namespace {

// Exposes the capacity and growth step, which the growth rule is about.
template <class TYPE, class ARG_TYPE = const TYPE&>
struct ArrayProbe : CArray<TYPE, ARG_TYPE> {
  int Capacity() const { return this->m_nMaxSize; }
};

// Counts live instances, so leaks and double destruction show up as a wrong balance.
struct Tracked {
  static int live;
  std::string text;
  int value = 0;
  Tracked() { ++live; }
  Tracked(const Tracked& o) : text(o.text), value(o.value) { ++live; }
  Tracked(Tracked&& o) noexcept : text(std::move(o.text)), value(o.value) { ++live; }
  Tracked& operator=(const Tracked&) = default;
  explicit Tracked(int v) : text("element " + std::to_string(v)), value(v) { ++live; }
  ~Tracked() { --live; }
};
int Tracked::live = 0;

template <class A>
std::vector<int> Values(const A& a) {
  std::vector<int> out;
  for (int i = 0; i < a.GetSize(); ++i) out.push_back(a[i].value);
  return out;
}

}  // namespace

TEST(CollectionsArray, GrowthFollowsTheFrameworkRule) {
  struct Case {
    int growBy;
    std::vector<int> sizes;       // successive SetSize calls (or Add up to that size)
    std::vector<int> capacities;  // capacity after each
  };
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
    EXPECT_EQ(Tracked::live, 20);
    a.InsertAt(5, Tracked(100), 3);
    a.RemoveAt(0, 2);
    a.SetSize(30);
    EXPECT_EQ(Tracked::live, 30);
    a.SetSize(10);
    a.FreeExtra();
    EXPECT_EQ(Tracked::live, 10);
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
  a.SetAtGrow(5, Tracked(5));
  EXPECT_EQ(Values(a), (std::vector<int>{0, 2, 3, 4, 0, 5}));

  CArray<Tracked> b;
  b.Add(Tracked(8));
  EXPECT_EQ(b.Append(a), 1);
  EXPECT_EQ(Values(b), (std::vector<int>{8, 0, 2, 3, 4, 0, 5}));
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
  Tracked first(1);
  a.Add(first);
  for (int i = 0; i < 40; ++i) a.Add(a[0]);
  for (int i = 0; i < 10; ++i) a.InsertAt(0, a[a.GetUpperBound()], 3);
  a.SetAtGrow(200, a[5]);
  a.InsertAt(3, &a);
  ASSERT_EQ(a.GetSize(), 402);
  for (int i = 0; i < a.GetSize(); ++i) {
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
    EXPECT_EQ(a.GetSize(), 3) << name;
  }
  EXPECT_THROW(a.InsertAt(1, 0, 0x7FFFFFFF), std::bad_alloc);  // the count would overflow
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
  rects[1] = &r2;
  EXPECT_EQ(rects.GetData()[1], &r2);
  rects.SetAtGrow(3, &r1);
  EXPECT_EQ(rects.GetAt(2), nullptr);  // the gap is null pointers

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
  EXPECT_EQ(list.Find(3, list.Find(3)), list.GetTailPosition());
  EXPECT_EQ(list.Find(42), nullptr);

  // The usual removal walk: step on, then remove the node just passed.
  for (POSITION p = list.GetHeadPosition(); p != nullptr;) {
    POSITION here = p;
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
    b.AddHead(&a);
    a.AddTail(&a);  // a list added to itself: its elements once more
    a.AddHead(&a);
    std::vector<int> va, vb;
    for (POSITION p = a.GetHeadPosition(); p;) va.push_back(a.GetNext(p).value);
    for (POSITION p = b.GetHeadPosition(); p;) vb.push_back(b.GetNext(p).value);
    EXPECT_EQ(va, (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(vb, (std::vector<int>{1, 2, 0, 1, 2}));
    EXPECT_EQ(Tracked::live, 13);
    Tracked t = a.RemoveHead();
    EXPECT_EQ(t.text, "element 1");
    EXPECT_EQ(Tracked::live, 13);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(CollectionsList, EmptyListAndNullPositionThrow) {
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
  for (POSITION p = rects.GetHeadPosition(); p;) sum = sum * 10 + rects.GetNext(p)->left;
  EXPECT_EQ(sum, 123);
  EXPECT_EQ(rects.GetHead(), &a);
  EXPECT_EQ(rects.RemoveTail(), &c);
  EXPECT_EQ(rects.Find(&b), rects.GetTailPosition());
  rects.GetAt(rects.GetHeadPosition()) = &c;
  EXPECT_EQ(rects.GetHead()->left, 3);
}

TEST(CollectionsMap, LookupInsertRemoveAndWalk) {
  CMapWordToPtr map;
  int values[40] = {};
  for (WORD k = 0; k < 40; ++k) map.SetAt(static_cast<WORD>(k * 16), &values[k]);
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
  EXPECT_TRUE(map.RemoveKey(0));

  // Keys k*16 hash to k: the walk goes bucket by bucket (17 buckets), newest first.
  std::vector<int> order;
  for (POSITION p = map.GetStartPosition(); p != nullptr;) {
    WORD key;
    void* value;
    map.GetNextAssoc(p, key, value);
    order.push_back(key / 16);
  }
  std::vector<int> expected;
  for (int bucket = 0; bucket < 17; ++bucket) {
    for (int k = 39; k >= 1; --k)
      if (k % 17 == bucket) expected.push_back(k);
  }
  EXPECT_EQ(order, expected);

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
    EXPECT_NE(k, v);
    ++visited;
  }
  EXPECT_EQ(visited, 2);
}
