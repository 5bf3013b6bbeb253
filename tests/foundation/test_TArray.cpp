// TArray: the platform array with the element as argument type, holding strings and records.
#include <gtest/gtest.h>

#include "foundation/TArray.h"
#include "foundation/ZARString.h"
#include "platform/afx/CException.h"
#include "tests/foundation/ZARStringTestText.h"

namespace {

using zar::test::Ptr;
using zar::test::Text;
using zar::test::W;

TEST(TArray, HoldsStringsThroughGrowthInsertionAndCopies) {
  TArray<ZARString> list;
  list.SetSize(0, 1);  // one element at a time
  for (int i = 0; i < 20; ++i) EXPECT_EQ(list.Add(ZARString(static_cast<WCHAR>('a' + i), 1)), i);
  list.InsertAt(0, ZARString(W(u"first")));
  list.RemoveAt(5);
  ASSERT_EQ(list.GetSize(), 20);
  EXPECT_EQ(Text(list[0]), u"first");
  EXPECT_EQ(Text(list[1]), u"a");
  EXPECT_EQ(Text(list[5]), u"f");  // "e" was removed
  EXPECT_EQ(Text(list[19]), u"t");

  const TArray<ZARString> copy(list);  // element copies share their buffers
  EXPECT_EQ(Ptr(copy[0]), Ptr(list[0]));
  list[0].SetAt(0, 'F');
  EXPECT_EQ(Text(copy[0]), u"first");
  TArray<ZARString> assigned;
  assigned = copy;
  EXPECT_EQ(assigned.GetSize(), 20);

  TArray<int*> pointers;
  pointers.SetAtGrow(3, nullptr);
  EXPECT_EQ(pointers.GetSize(), 4);
  EXPECT_EQ(pointers[0], nullptr);  // new slots are null
}

TEST(TArray, ABadIndexThrowsThePlatformsInvalidArgumentException) {
  TArray<int> numbers;
  numbers.Add(1);
  for (int index : {-1, 1, 100}) {
    bool thrown = false;
    try {
      numbers.GetAt(index);
    } catch (CInvalidArgException* e) {
      thrown = true;
      e->Delete();
    }
    EXPECT_TRUE(thrown) << index;
  }
}

}  // namespace
