// CArray and CPtrList against the platform's documented results.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/afx/CArray.h"
#include "platform/afx/CException.h"
#include "platform/afx/CPtrList.h"
#include "platform/afx/CString.h"
#include "tests/platform/afx_throws.h"

namespace {

// An element that owns heap memory (a bitwise copy would free it twice, which ASan reports),
// counts the live objects and can be told to fail its n-th next construction.
class Tracked {
 public:
  // Goes up in Make and in the move constructor and down in the destructor, so a moved-from object
  // still counts until it is destroyed.
  static int live;
  // Make tests the value and then lowers it, so 2 lets two constructions pass (2 to 1, 1 to 0) and
  // the third throws. That throw leaves -1, which disarms the counter by itself.
  static int failIn;  // < 0: never fail

  Tracked() : value_(Make(0)) {}
  Tracked(int v) : value_(Make(v)) {}
  Tracked(const Tracked& other) : value_(Make(other.value())) {}
  // Bypasses Make, so a move neither allocates nor uses up failIn and can keep its noexcept
  // promise. The source is left with null, which its destructor may delete.
  Tracked(Tracked&& other) noexcept : value_(std::exchange(other.value_, nullptr)) { ++live; }
  Tracked& operator=(const Tracked& other) {
    if (this != &other) {
      // The new value is allocated before the old one is freed, so a failing allocation leaves
      // this object unchanged. No object is born here, so live stays as it is.
      int* p = new int(other.value());
      delete value_;
      value_ = p;
    }
    return *this;
  }
  Tracked& operator=(Tracked&& other) noexcept {
    // Without this test a self-move would free the value and then store the same dangling pointer
    // again.
    if (this != &other) {
      delete value_;
      value_ = std::exchange(other.value_, nullptr);
    }
    return *this;
  }
  ~Tracked() {
    delete value_;
    --live;
  }
  // Gives -1 for a moved-from object instead of reading through null.
  int value() const { return value_ ? *value_ : -1; }

 private:
  static int* Make(int v) {
    // The refusal comes before the allocation and the count. The destructor does not run for an
    // object whose constructor threw, so anything done earlier would stay unbalanced.
    if (failIn >= 0 && failIn-- == 0) throw std::runtime_error("construction refused");
    int* p = new int(v);
    ++live;
    return p;
  }
  int* value_;
};
int Tracked::live = 0;
int Tracked::failIn = -1;

using TrackedArray = CArray<Tracked>;

std::vector<int> Values(const TrackedArray& a) {
  std::vector<int> out;
  for (int i = 0; i < a.GetSize(); ++i) out.push_back(a[i].value());
  return out;
}

std::vector<int> Values(const CArray<int>& a) {
  // An empty array may have null data; null plus 0 then gives an empty range and so an empty
  // vector.
  return std::vector<int>(a.GetData(), a.GetData() + a.GetSize());
}

CArray<int> IntArray(std::initializer_list<int> values) {
  CArray<int> a;
  for (int v : values) a.Add(v);
  return a;
}

// Adds elements until the storage moves (the allocation was full) and returns how many it took.
int AddsUntilStorageMoves(CArray<int>& a) {
  // The result counts the addition that forces the move, so it is the number of free slots plus
  // one. It equals the growth step only if one slot of the latest step is already in use when the
  // function is called.
  const int* before = a.GetData();
  for (int n = 1;; ++n) {
    a.Add(n);
    if (a.GetData() != before) return n;
  }
}

class CArrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counters are static and outlive a test, so they are set back before the next one starts.
    Tracked::live = 0;
    Tracked::failIn = -1;
  }
  void TearDown() override {
    Tracked::failIn = -1;
    // The locals of the test body are already destroyed when this runs, so any object still
    // counted was leaked, and a negative count means one was destroyed twice.
    EXPECT_EQ(Tracked::live, 0) << "constructions and destructions do not balance";
  }
};

// The default step is max(4, min(1024, size / 8)), computed from the size when the array grows.
TEST_F(CArrayTest, DefaultGrowthStepFollowsTheSize) {
  // The sizes sit on both sides of the limits: 39 / 8 = 4 is still the minimum, 40 / 8 = 5 is the
  // first larger step, 8191 / 8 = 1023 lies just under the cap, and 20000 / 8 = 2500 is cut to
  // 1024.
  const struct {
    int size;
    int step;
  } cases[] = {{1, 4},   {8, 4},       {39, 4},      {40, 5},
               {80, 10}, {8191, 1023}, {8192, 1024}, {20000, 1024}};
  for (const auto& c : cases) {
    CArray<int> a;
    a.SetSize(c.size);  // the first allocation holds exactly the size
    const int* before = a.GetData();
    // This addition triggers the growth and takes the first slot of the new step. For size 40 the
    // allocation becomes 45 with 41 used, so four more fit and the fifth moves the storage, which
    // gives 5.
    a.Add(1);
    ASSERT_NE(a.GetData(), before) << "size " << c.size;
    EXPECT_EQ(AddsUntilStorageMoves(a), c.step) << "size " << c.size;
  }
}

TEST_F(CArrayTest, ExplicitGrowthStep) {
  CArray<int> one;
  // Size 0 with a step sets the step without creating elements.
  one.SetSize(0, 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(AddsUntilStorageMoves(one), 1);

  CArray<int> ten;
  ten.SetSize(0, 10);
  ten.Add(0);  // the first allocation takes max(1, 10)
  // Ten slots with one in use leave nine free, so the tenth addition moves the storage.
  EXPECT_EQ(AddsUntilStorageMoves(ten), 10);

  CArray<int> kept;  // growBy -1 keeps the step set before
  kept.SetSize(0, 1);
  kept.SetSize(3);
  EXPECT_EQ(AddsUntilStorageMoves(kept), 1);

  CArray<int> jump;  // a size beyond allocation + step is allocated exactly
  jump.SetSize(2);
  // The size 2 has the step 4, and 2 + 4 = 6 is less than 100. The allocation is therefore 100
  // with no spare slot, and the next addition moves it.
  jump.SetSize(100);
  EXPECT_EQ(AddsUntilStorageMoves(jump), 1);
}

TEST_F(CArrayTest, NewSlotsAreZero) {
  int x = 0;
  CArray<int*, int*> pointers;
  pointers.SetAtGrow(4, &x);
  ASSERT_EQ(pointers.GetSize(), 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pointers[i], nullptr) << i;
  EXPECT_EQ(pointers[4], &x);

  // Slots given back by shrinking and taken again in place are zero too.
  CArray<int> numbers;
  numbers.SetSize(10);
  // The sevens would show up again in slots 2 to 9 if growing in place did not clear them.
  for (int i = 0; i < 10; ++i) numbers[i] = 7;
  numbers.SetSize(2);
  numbers.SetSize(10);
  EXPECT_EQ(Values(numbers), (std::vector<int>{7, 7, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(CArrayTest, SizeQueries) {
  CArray<int> a;
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetUpperBound(), -1);
  EXPECT_EQ(a.GetData(), nullptr);
  EXPECT_EQ(a.Add(5), 0);
  EXPECT_EQ(a.Add(6), 1);
  EXPECT_EQ(a.GetSize(), 2);
  EXPECT_EQ(a.GetCount(), 2);
  EXPECT_EQ(a.GetUpperBound(), 1);
  a.RemoveAll();
  EXPECT_TRUE(a.IsEmpty());
  // RemoveAll gives the storage back too, so the data pointer is null as in a new array.
  EXPECT_EQ(a.GetData(), nullptr);
}

TEST_F(CArrayTest, InsertAt) {
  const struct {
    int index, value, count;
    std::vector<int> expected;
  } cases[] = {
      {0, 9, 1, {9, 1, 2, 3}},
      {1, 9, 2, {1, 9, 9, 2, 3}},
      {2, 9, 1, {1, 2, 9, 3}},
      {3, 9, 1, {1, 2, 3, 9}},           // at the end
      {5, 9, 2, {1, 2, 3, 0, 0, 9, 9}},  // past the end: the gap holds zeros
  };
  for (const auto& c : cases) {
    CArray<int> a = IntArray({1, 2, 3});
    a.InsertAt(c.index, c.value, c.count);
    EXPECT_EQ(Values(a), c.expected) << "InsertAt(" << c.index << ", " << c.count << ")";
  }
}

TEST_F(CArrayTest, InsertArray) {
  CArray<int> a = IntArray({1, 2, 3});
  CArray<int> b = IntArray({7, 8});
  a.InsertAt(1, &b);
  EXPECT_EQ(Values(a), (std::vector<int>{1, 7, 8, 2, 3}));
  // The array holds five elements here, so inserting at 7 first fills slots 5 and 6 with zeros and
  // then puts 7 and 8 in slots 7 and 8.
  a.InsertAt(7, &b);
  EXPECT_EQ(Values(a), (std::vector<int>{1, 7, 8, 2, 3, 0, 0, 7, 8}));
  CArray<int> self = IntArray({1, 2});
  // The source shifts while the gap opens in it, so the inserted values have to be the ones held
  // before the call: 1, 2 placed between 1 and 2.
  self.InsertAt(1, &self);
  EXPECT_EQ(Values(self), (std::vector<int>{1, 1, 2, 2}));
  CArray<int> empty;
  a.InsertAt(0, &empty);
  EXPECT_EQ(a.GetSize(), 9);
}

TEST_F(CArrayTest, RemoveAt) {
  const struct {
    // Index 6 equals the size and is accepted with a count of 0; index 7 with a count of 0 is
    // rejected in the test of bad arguments below.
    int index, count;
    std::vector<int> expected;
  } cases[] = {
      {0, 1, {1, 2, 3, 4, 5}}, {2, 3, {0, 1, 5}},         {5, 1, {0, 1, 2, 3, 4}},
      {0, 6, {}},              {6, 0, {0, 1, 2, 3, 4, 5}}, {3, 0, {0, 1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    CArray<int> a = IntArray({0, 1, 2, 3, 4, 5});
    a.RemoveAt(c.index, c.count);
    EXPECT_EQ(Values(a), c.expected) << "RemoveAt(" << c.index << ", " << c.count << ")";
  }
}

TEST_F(CArrayTest, BadIndexOrCountThrowsInvalidArg) {
  CArray<int> a = IntArray({0, 1, 2, 3, 4, 5});
  // Calls through this reference choose the const overloads, which need their own range checks.
  const CArray<int>& ca = a;
  CArray<int> other = IntArray({1});
  // The calls share one array, so every rejected call must leave it untouched for the next.
  // RemoveAt(1, INT_MAX) is there because 1 + INT_MAX overflows an int, and a check that simply
  // added the two could let it through. Append refuses the array itself, although InsertAt accepts
  // it.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"GetAt(-1)", [&] { a.GetAt(-1); }},
      {"GetAt(size)", [&] { a.GetAt(6); }},
      {"const GetAt(size)", [&] { ca.GetAt(6); }},
      {"SetAt(size)", [&] { a.SetAt(6, 0); }},
      {"ElementAt(-1)", [&] { a.ElementAt(-1); }},
      {"const ElementAt(size)", [&] { ca.ElementAt(6); }},
      {"[size]", [&] { a[6]; }},
      {"const [-1]", [&] { ca[-1]; }},
      {"RemoveAt(size, 1)", [&] { a.RemoveAt(6, 1); }},
      {"RemoveAt(-1, 1)", [&] { a.RemoveAt(-1, 1); }},
      {"RemoveAt(2, -1)", [&] { a.RemoveAt(2, -1); }},
      {"RemoveAt(4, 3)", [&] { a.RemoveAt(4, 3); }},
      {"RemoveAt(7, 0)", [&] { a.RemoveAt(7, 0); }},
      {"RemoveAt(1, INT_MAX)", [&] { a.RemoveAt(1, INT_MAX); }},
      {"InsertAt(-1)", [&] { a.InsertAt(-1, 0); }},
      {"InsertAt(count 0)", [&] { a.InsertAt(0, 0, 0); }},
      {"InsertAt(count -1)", [&] { a.InsertAt(0, 0, -1); }},
      {"InsertAt(null array)", [&] { a.InsertAt(0, static_cast<CArray<int>*>(nullptr)); }},
      {"InsertAt(-1, array)", [&] { a.InsertAt(-1, &other); }},
      {"SetAtGrow(-1)", [&] { a.SetAtGrow(-1, 0); }},
      {"SetSize(-1)", [&] { a.SetSize(-1); }},
      {"Append(self)", [&] { a.Append(a); }},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(ThrowsAfx<CInvalidArgException>(c.second)) << c.first;
    EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 2, 3, 4, 5})) << c.first << " changed the array";
  }
}

struct Huge {
  char bytes[size_t{1} << 34];  // INT_MAX of these do not fit in the address space
};

TEST_F(CArrayTest, SizesThatCannotBeHeldThrowMemory) {
  CArray<int> a = IntArray({1});
  // Taken alone, these arguments are in range, but the resulting size would be INT_MAX + 1, which
  // an int cannot hold. That is reported as a lack of memory and not as an invalid argument.
  EXPECT_TRUE(ThrowsAfx<CMemoryException>([&] { a.InsertAt(INT_MAX, 0, 1); }));
  EXPECT_TRUE(ThrowsAfx<CMemoryException>([&] { a.InsertAt(0, 0, INT_MAX); }));
  EXPECT_TRUE(ThrowsAfx<CMemoryException>([&] { a.SetAtGrow(INT_MAX, 0); }));
  EXPECT_EQ(Values(a), (std::vector<int>{1}));
  // The count fits an int but the byte size does not fit 64 bits: about 2^31 elements of 2^34
  // bytes make 2^65. The multiplication has to be checked before anything is allocated.
  CArray<Huge> huge;
  EXPECT_TRUE(ThrowsAfx<CMemoryException>([&] { huge.SetSize(INT_MAX); }));
  EXPECT_EQ(huge.GetSize(), 0);
}

TEST_F(CArrayTest, NonTrivialElementsThroughEveryOperation) {
  {
    TrackedArray a;
    for (int i = 0; i < 10; ++i) a.Add(Tracked(i));  // several reallocations
    // The array goes from 0..9 to 0, 1, 2, 100, 100, 3..9, then loses its first two elements, and
    // the remaining 2 becomes 50. SetAtGrow finds ten elements and fills slots 10 to 13 with
    // default ones before it sets slot 14.
    a.InsertAt(3, Tracked(100), 2);
    a.RemoveAt(0, 2);
    a.SetAt(0, Tracked(50));
    a.SetAtGrow(14, Tracked(14));
    EXPECT_EQ(Values(a), (std::vector<int>{50, 100, 100, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 14}));

    TrackedArray copy(a);
    TrackedArray assigned;
    // Gives the target an element of its own, which the assignment must destroy.
    assigned.Add(Tracked(1));
    assigned = a;
    a.SetAt(0, Tracked(-5));
    EXPECT_EQ(copy[0].value(), 50);  // deep copies: the original's change does not show
    EXPECT_EQ(Values(assigned), Values(copy));

    TrackedArray appended;
    appended.Add(Tracked(1));
    // Append returns the index of the first element it added, which is the old size.
    EXPECT_EQ(appended.Append(copy), 1);
    EXPECT_EQ(appended.GetSize(), 16);
    // From 16 elements, slots 16 to 19 are filled with defaults and 15 copies follow, which makes
    // 35. SetSize(3) then has to destroy 32 of them.
    appended.InsertAt(20, &copy);
    appended.SetSize(3);
    appended.FreeExtra();
    EXPECT_EQ(Values(appended), (std::vector<int>{1, 50, 100}));

    TrackedArray moved(std::move(copy));
    EXPECT_TRUE(copy.IsEmpty());  // a moved-from array is empty
    EXPECT_EQ(moved.GetSize(), 15);
    assigned = std::move(moved);
    EXPECT_EQ(assigned.GetSize(), 15);
    a.RemoveAll();
    // The 15 are in assigned and the 3 in appended; a, copy and moved are empty by now.
    EXPECT_EQ(Tracked::live, 15 + 3);
  }
}

TEST_F(CArrayTest, FailedGrowthLeavesTheArrayAsItWas) {
  TrackedArray a;
  for (int i = 0; i < 4; ++i) a.Add(Tracked(i));
  // Leaves no spare slot, so the SetSize below has to reallocate and cannot grow in place.
  a.FreeExtra();
  const Tracked* before = a.GetData();
  // Growing from 4 to 10 needs six new elements. Two are built before the failure and must be
  // destroyed again, which is why live has to be back at 4.
  Tracked::failIn = 2;  // the third of the new default elements fails
  EXPECT_THROW(a.SetSize(10), std::runtime_error);
  EXPECT_EQ(a.GetData(), before);
  EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Tracked::live, 4);
  Tracked::failIn = 0;  // the copy of the element to insert fails
  EXPECT_THROW(a.InsertAt(1, a[0]), std::runtime_error);
  EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(CArrayTest, ElementOfTheSameArrayStaysValidWhileItGrows) {
  CArray<CString> a;
  a.Add("first");
  // The argument refers into the storage that the call may replace, so its value must be secured
  // before the old block goes.
  for (int i = 0; i < 40; ++i) a.Add(a[0]);  // every reallocation moves a[0]
  for (int i = 0; i < a.GetSize(); ++i) EXPECT_STREQ(a[i], "first");
  // The source element itself moves from index 40 to 43 while room is made for the three copies.
  a.InsertAt(0, a[a.GetUpperBound()], 3);
  a.SetAtGrow(100, a[1]);
  EXPECT_STREQ(a[100], "first");
  EXPECT_STREQ(a[0], "first");
}

// Has no copy code of its own: the implicit copy copies member by member, so its depth depends on
// CString and CArray.
struct Record {
  CString name;
  CArray<int> numbers;
};

TEST_F(CArrayTest, RecordsWithNestedArraysCopyDeeply) {
  CArray<Record> a;
  Record r;
  r.name = "tab";
  r.numbers.Add(1);
  r.numbers.Add(2);
  a.Add(r);
  CArray<Record> b(a);
  b[0].numbers.Add(3);
  b[0].name += "2";
  EXPECT_EQ(a[0].numbers.GetSize(), 2);
  EXPECT_STREQ(a[0].name, "tab");
  EXPECT_STREQ(b[0].name, "tab2");
  a = b;
  EXPECT_EQ(a[0].numbers.GetSize(), 3);
  EXPECT_NE(a[0].numbers.GetData(), b[0].numbers.GetData());
}

TEST_F(CArrayTest, ValueArgumentType) {
  CArray<CString, CString> a;  // the argument type is the element type, by value
  a.Add(CString("x"));
  // Slot 1 is opened on the way to slot 2 and must be a constructed, empty CString.
  a.SetAtGrow(2, "z");
  EXPECT_STREQ(a[1], "");
  EXPECT_STREQ(a[2], "z");
}

// ---------------------------------------------------------------------------------------------
// CPtrList

void* P(intptr_t n) { return reinterpret_cast<void*>(n); }

std::vector<intptr_t> Forward(const CPtrList& list) {
  std::vector<intptr_t> out;
  for (POSITION pos = list.GetHeadPosition(); pos;)
    out.push_back(reinterpret_cast<intptr_t>(list.GetNext(pos)));
  return out;
}

// Follows the links in the other direction than Forward, so comparing both shows a node that was
// joined or removed on one side only.
std::vector<intptr_t> Backward(const CPtrList& list) {
  std::vector<intptr_t> out;
  for (POSITION pos = list.GetTailPosition(); pos;)
    out.push_back(reinterpret_cast<intptr_t>(list.GetPrev(pos)));
  return out;
}

TEST(CPtrListTest, AddAndWalkBothWays) {
  CPtrList list;
  list.AddTail(P(2));
  list.AddTail(P(3));
  list.AddHead(P(1));
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetSize(), 3);
  EXPECT_FALSE(list.IsEmpty());
  EXPECT_EQ(Forward(list), (std::vector<intptr_t>{1, 2, 3}));
  EXPECT_EQ(Backward(list), (std::vector<intptr_t>{3, 2, 1}));
  EXPECT_EQ(list.GetHead(), P(1));
  EXPECT_EQ(list.GetTail(), P(3));
  EXPECT_EQ(list.RemoveHead(), P(1));
  EXPECT_EQ(list.RemoveTail(), P(3));
  EXPECT_EQ(Forward(list), (std::vector<intptr_t>{2}));
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_EQ(list.GetTailPosition(), nullptr);
}

TEST(CPtrListTest, RemoveWhileWalking) {
  CPtrList list;
  for (intptr_t i = 1; i <= 8; ++i) list.AddTail(P(i));
  std::vector<POSITION> removed;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    // GetNext moves pos on before the node is removed. Removing the node at pos first would leave
    // pos stale, and the next GetNext would throw.
    POSITION current = pos;
    if (reinterpret_cast<intptr_t>(list.GetNext(pos)) % 2 == 0) {
      list.RemoveAt(current);
      removed.push_back(current);
    }
  }
  EXPECT_EQ(Forward(list), (std::vector<intptr_t>{1, 3, 5, 7}));
  EXPECT_EQ(Backward(list), (std::vector<intptr_t>{7, 5, 3, 1}));
  // The freed nodes are reused, but the old positions do not name the new ones.
  for (intptr_t i = 10; i < 14; ++i) list.AddTail(P(i));
  for (POSITION stale : removed) {
    EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { list.GetAt(stale); }));
    EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { list.RemoveAt(stale); }));
  }
  EXPECT_EQ(list.GetCount(), 8);
}

TEST(CPtrListTest, InsertAndSet) {
  CPtrList list;
  POSITION two = list.AddTail(P(2));
  list.InsertBefore(two, P(1));
  POSITION three = list.InsertAfter(two, P(3));
  list.InsertBefore(nullptr, P(0));  // null: at the head
  list.InsertAfter(nullptr, P(4));   // null: at the tail
  list.InsertAfter(three, P(33));
  EXPECT_EQ(Forward(list), (std::vector<intptr_t>{0, 1, 2, 3, 33, 4}));
  list.SetAt(three, P(30));
  list.GetAt(two) = P(20);
  EXPECT_EQ(Forward(list), (std::vector<intptr_t>{0, 1, 20, 30, 33, 4}));
  EXPECT_EQ(Backward(list), (std::vector<intptr_t>{4, 33, 30, 20, 1, 0}));
}

TEST(CPtrListTest, FindAndFindIndex) {
  CPtrList list;
  POSITION first = list.AddTail(P(5));
  list.AddTail(P(6));
  POSITION second = list.AddTail(P(5));
  EXPECT_EQ(list.Find(P(5)), first);
  // The search begins after the given position, so starting at first skips first itself, and
  // starting at the tail finds nothing.
  EXPECT_EQ(list.Find(P(5), first), second);
  EXPECT_EQ(list.Find(P(5), second), nullptr);
  EXPECT_EQ(list.Find(P(7)), nullptr);
  const struct {
    int index;
    intptr_t value;  // 0: no node
  } cases[] = {{-1, 0}, {0, 5}, {1, 6}, {2, 5}, {3, 0}, {INT_MAX, 0}};
  for (const auto& c : cases) {
    // An index outside the list, negative or too large, gives a null position and does not throw.
    POSITION pos = list.FindIndex(c.index);
    if (c.value == 0)
      EXPECT_EQ(pos, nullptr) << c.index;
    else
      EXPECT_EQ(list.GetAt(pos), P(c.value)) << c.index;
  }
}

TEST(CPtrListTest, BadPositionsAndEmptyListsThrowInvalidArg) {
  CPtrList list, other;
  list.AddTail(P(1));
  POSITION foreign = other.AddTail(P(2));
  other.AddTail(P(3));
  POSITION bogus = reinterpret_cast<POSITION>(static_cast<uintptr_t>(0x12345));
  POSITION gone = list.AddTail(P(9));
  list.RemoveTail();
  for (POSITION bad : {foreign, bogus, gone}) {
    // GetNext and GetPrev take the position by reference and may change it, so they get a copy.
    POSITION walk = bad;
    EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { list.GetNext(walk); }));
    EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { list.GetPrev(walk); }));
    EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { list.SetAt(bad, P(0)); }));
    EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { list.InsertBefore(bad, P(0)); }));
    EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { list.InsertAfter(bad, P(0)); }));
    EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { list.Find(P(1), bad); }));
  }
  // Null is refused for walking, although InsertBefore and InsertAfter accept it as head and tail.
  POSITION null = nullptr;
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { list.GetNext(null); }));
  EXPECT_EQ(Forward(list), (std::vector<intptr_t>{1}));

  list.RemoveAll();
  POSITION old = list.AddTail(P(1));
  list.RemoveAll();
  list.AddTail(P(1));  // the same slot again, after RemoveAll
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { list.GetAt(old); }));
  list.RemoveAll();
  const CPtrList& empty = list;
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { list.GetHead(); }));
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { empty.GetTail(); }));
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { list.RemoveHead(); }));
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { list.RemoveTail(); }));
  // The pointer type selects the overload that appends another list, not the one that adds a
  // single pointer.
  CPtrList* noList = nullptr;
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { list.AddTail(noList); }));
}

TEST(CPtrListTest, ElementReferencesSurviveGrowth) {
  CPtrList list;
  // The reference points into the first node, so nodes must stay where they are while 1998 more
  // are added.
  void*& head = list.GetAt(list.AddTail(P(1)));
  for (intptr_t i = 2; i < 2000; ++i) list.AddTail(P(i));
  head = P(-1);
  EXPECT_EQ(list.GetHead(), P(-1));
}

TEST(CPtrListTest, AddWholeLists) {
  CPtrList a, b;
  a.AddTail(P(1));
  a.AddTail(P(2));
  b.AddTail(P(8));
  b.AddTail(P(9));
  a.AddTail(&b);
  // The added list keeps its order at the head: 8, 9 and not 9, 8.
  a.AddHead(&b);
  EXPECT_EQ(Forward(a), (std::vector<intptr_t>{8, 9, 1, 2, 8, 9}));
  CPtrList self;
  self.AddTail(P(1));
  self.AddTail(P(2));
  // The list grows while it is its own source, so the copying must stop at the elements present at
  // the start; otherwise it would never reach an end.
  self.AddTail(&self);
  self.AddHead(&self);
  EXPECT_EQ(Forward(self), (std::vector<intptr_t>{1, 2, 1, 2, 1, 2, 1, 2}));
}

TEST(CExceptionTest, SharedExceptionsReportTheirMessage) {
  char buffer[8];
  UINT help = 99;
  CMemoryException* memory = nullptr;
  try {
    AfxThrowMemoryException();
  } catch (CMemoryException* e) {
    memory = e;
  }
  ASSERT_NE(memory, nullptr);
  EXPECT_TRUE(memory->GetErrorMessage(buffer, sizeof buffer, &help));
  // Eight bytes hold seven characters and the terminator.
  EXPECT_STREQ(buffer, "Out of ");  // cut to the buffer, terminated
  EXPECT_EQ(help, 0u);
  EXPECT_FALSE(memory->GetErrorMessage(nullptr, 8));
  memory->Delete();  // a shared object: nothing is freed, a second throw gives it again
  try {
    AfxThrowMemoryException();
  } catch (CException* e) {
    EXPECT_EQ(e, memory);
    e->Delete();
  }
  CException* allocated = new CInvalidArgException();  // auto-delete: Delete frees it (LSan checks)
  allocated->Delete();
}

}  // namespace
