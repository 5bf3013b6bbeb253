// The drag's data object and its format enumerator: which descriptions they answer for, what a
// receiver gets, and the enumerator's life (each one freed exactly once; ASan watches).
#include <gtest/gtest.h>

#include <cstring>

#include "dragdrop/ZARIDataObject.h"
#include "dragdrop/ZARIEnumFORMATETC.h"
#include "platform/win/kernel.h"

namespace {

// Checks a data object that offers one global memory block under one format, and the enumerator
// that lists that format. The fixture owns the block and frees it after each test, while the data
// object lives on the test's stack, so no reference count may free either of them. Enumerators are
// different: they live on the heap, come from EnumFormatEtc, Clone or new, and go away with their
// last Release. Tests therefore follow the counts returned by Release to the end.
constexpr unsigned short kFormat = 0xC0DE;

class DataObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Six bytes hold the five letters of the text and its terminator, so copies can be compared as
    // strings.
    block = GlobalAlloc(0, 6);
    std::memcpy(GlobalLock(block), "drag!", 6);
    GlobalUnlock(block);
  }
  // The test still owns the block here. A data object that freed it would make this a second free.
  void TearDown() override { GlobalFree(block); }
  HGLOBAL block = nullptr;
  tagFORMATETC format = ZARMakeFormatEtc(kFormat);
};

TEST_F(DataObjectTest, OnlyTheExactDescriptionIsOffered) {
  ZARIDataObject data(block, kFormat);
  EXPECT_EQ(data.QueryGetData(&format), S_OK);
  // Each case changes one field of a description that is otherwise accepted. The value with every
  // medium bit set includes the global memory bit and is still refused, so the medium is compared
  // for equality and not tested as a mask. Likewise index 0 is refused because the offer has -1.
  struct {
    const char* name;
    void (*change)(tagFORMATETC*);
  } cases[] = {
      {"another format", [](tagFORMATETC* f) { f->cfFormat = kFormat + 1; }},
      {"the stream medium", [](tagFORMATETC* f) { f->tymed = 4; }},
      {"every medium", [](tagFORMATETC* f) { f->tymed = 0xFFFFFFFF; }},
      {"another aspect", [](tagFORMATETC* f) { f->dwAspect = 2; }},
      {"an index", [](tagFORMATETC* f) { f->lindex = 0; }},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps the changes from adding up.
    tagFORMATETC asked = format;
    c.change(&asked);
    // Starts zeroed, so a null handle afterwards shows that a refused GetData handed nothing over.
    STGMEDIUM medium{};
    EXPECT_EQ(data.QueryGetData(&asked), DV_E_FORMATETC) << c.name;
    EXPECT_EQ(data.GetData(&asked, &medium), DV_E_FORMATETC) << c.name;
    EXPECT_EQ(medium.hGlobal, nullptr) << c.name;
  }
  EXPECT_EQ(data.QueryGetData(nullptr), DV_E_FORMATETC);
}

// The receiver gets the source's own block, with the data object as the medium's release
// object: releasing the medium gives the reference back and keeps the block.
TEST_F(DataObjectTest, GetDataLendsTheBlockAndReleasingItKeepsTheBlock) {
  ZARIDataObject data(block, kFormat);
  STGMEDIUM medium{};
  ASSERT_EQ(data.GetData(&format, &medium), S_OK);
  EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
  EXPECT_EQ(medium.hGlobal, block);
  // With a release object set, ReleaseStgMedium calls its Release instead of freeing the block,
  // which the fixture still needs.
  EXPECT_EQ(medium.pUnkForRelease, static_cast<IUnknown*>(&data));
  // The count starts at 0, not 1, so the one reference here is the medium's.
  EXPECT_EQ(data.GetRefCount(), 1u);
  ReleaseStgMedium(&medium);
  EXPECT_EQ(data.GetRefCount(), 0u);
  EXPECT_EQ(GlobalSize(block), 6u);
}

TEST_F(DataObjectTest, GetDataHereCopiesIntoABlockLargeEnough) {
  ZARIDataObject data(block, kFormat);
  // The source has 6 bytes: 3 are too few, and 8 leave room to spare.
  HGLOBAL small = GlobalAlloc(0, 3), large = GlobalAlloc(0, 8);
  STGMEDIUM intoSmall{TYMED_HGLOBAL, small, nullptr}, intoLarge{TYMED_HGLOBAL, large, nullptr};
  STGMEDIUM none{TYMED_HGLOBAL, nullptr, nullptr};
  EXPECT_TRUE(FAILED(data.GetDataHere(&format, &intoSmall)));
  EXPECT_EQ(data.GetDataHere(&format, &none), DV_E_TYMED);
  ASSERT_EQ(data.GetDataHere(&format, &intoLarge), S_OK);
  EXPECT_EQ(intoLarge.hGlobal, large);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(large)), "drag!");
  GlobalUnlock(large);
  // GetDataHere fills memory the caller supplies and takes no ownership, so both blocks are freed
  // here.
  GlobalFree(small);
  GlobalFree(large);
}

TEST_F(DataObjectTest, TheRestOfTheInterface) {
  ZARIDataObject data(block, kFormat);
  // Starts with a format other than the one asked about, so that any write to it would show.
  tagFORMATETC out = ZARMakeFormatEtc(1);
  EXPECT_EQ(data.GetCanonicalFormatEtc(&format, &out), S_OK);
  EXPECT_EQ(out.cfFormat, 1);  // untouched
  EXPECT_EQ(data.SetData(&format, nullptr, FALSE), E_NOTIMPL);
  EXPECT_EQ(data.DAdvise(&format, 0, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(data.DUnadvise(0), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(data.EnumDAdvise(nullptr), OLE_E_ADVISENOTSUPPORTED);
  void* object = nullptr;
  EXPECT_EQ(data.QueryInterface(IID_IDataObject, &object), S_OK);
  EXPECT_EQ(object, static_cast<IDataObject*>(&data));
  EXPECT_EQ(data.QueryInterface(IID_IUnknown, &object), S_OK);
  EXPECT_EQ(data.QueryInterface(IID_IDropSource, &object), E_NOINTERFACE);
  // A refused interface must also clear the pointer, which still held the result of the query
  // before.
  EXPECT_EQ(object, nullptr);
  // The two successful queries each added a reference to a count that began at 0; the refused one
  // added none.
  EXPECT_EQ(data.GetRefCount(), 2u);
  // Its count never frees it: it lives on the drag source's frame.
  EXPECT_EQ(data.Release(), 1u);
  EXPECT_EQ(data.Release(), 0u);
  // One release more than there were references: the count stays at 0 and does not wrap round to a
  // huge number.
  EXPECT_EQ(data.Release(), 0u);
}

TEST_F(DataObjectTest, TheEnumeratorGivesTheFormatOnceUntilReset) {
  ZARIDataObject data(block, kFormat);
  IEnumFORMATETC* e = nullptr;
  // Both directions give the same list. Each pass gets its own enumerator and must release it
  // before the pointer is reused.
  for (DWORD direction : {DATADIR_GET, DATADIR_SET}) {
    ASSERT_EQ(data.EnumFormatEtc(direction, &e), S_OK);
    tagFORMATETC got{};
    // 9 is a count Next can't give here, so the checks prove that it was written.
    ULONG fetched = 9;
    EXPECT_EQ(e->Next(1, &got, &fetched), S_OK);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(got.cfFormat, kFormat);
    EXPECT_EQ(got.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_EQ(got.lindex, -1);
    EXPECT_EQ(e->Next(1, &got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(e->Reset(), S_OK);
    // The zeroed room shows that only the first entry is filled when three are asked for and one
    // exists.
    tagFORMATETC room[3]{};
    EXPECT_EQ(e->Next(3, room, &fetched), S_FALSE);  // fewer than asked
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(room[0].cfFormat, kFormat);
    EXPECT_EQ(room[1].cfFormat, 0);
    // EnumFormatEtc hands the enumerator over with a single reference, so this one call frees it.
    EXPECT_EQ(e->Release(), 0u);
  }
}

TEST(ZAREnumFORMATETC, SkipResetAndAskingForNone) {
  auto* e = new ZARIEnumFORMATETC(ZARMakeFormatEtc(kFormat));
  EXPECT_EQ(e->Skip(0), S_OK);
  // A skip that goes too far still moves to the end, so the Next below finds nothing until Reset.
  EXPECT_EQ(e->Skip(2), S_FALSE);  // past the one format
  tagFORMATETC got{};
  ULONG fetched = 9;
  EXPECT_EQ(e->Next(1, &got, &fetched), S_FALSE);
  e->Reset();
  // Skipping exactly the one format succeeds and also ends at the end. The null count pointer in
  // the next call is allowed when one entry is asked for.
  EXPECT_EQ(e->Skip(1), S_OK);
  EXPECT_EQ(e->Next(1, &got, nullptr), S_FALSE);
  e->Reset();
  EXPECT_EQ(e->Next(0, nullptr, &fetched), S_OK);  // no room given: nothing written
  EXPECT_EQ(fetched, 0u);
  // Null room is fine when no entries are asked for, but an error as soon as one is.
  EXPECT_EQ(e->Next(1, nullptr, &fetched), E_POINTER);
  e->Release();
}

// A clone keeps the position but has its own count: one Release frees it, whatever the
// original's count was.
TEST(ZAREnumFORMATETC, AClonesCountIsItsOwn) {
  auto* e = new ZARIEnumFORMATETC(ZARMakeFormatEtc(kFormat));
  e->AddRef();
  e->AddRef();
  tagFORMATETC got{};
  // Moves the original to its end before cloning, so that a clone starting from the beginning
  // would be noticed.
  ASSERT_EQ(e->Next(1, &got, nullptr), S_OK);
  IEnumFORMATETC* clone = nullptr;
  ASSERT_EQ(e->Clone(&clone), S_OK);
  EXPECT_EQ(clone->Next(1, &got, nullptr), S_FALSE);  // at the same position
  clone->Reset();
  EXPECT_EQ(clone->Next(1, &got, nullptr), S_OK);
  EXPECT_EQ(clone->Release(), 0u);
  void* object = nullptr;
  EXPECT_EQ(e->QueryInterface(IID_IEnumFORMATETC, &object), S_OK);
  // The count was 1 from new, 3 after the two AddRef calls and 4 after the query, so four releases
  // lead to 0, and the last one frees the object.
  EXPECT_EQ(e->Release(), 3u);
  EXPECT_EQ(e->Release(), 2u);
  EXPECT_EQ(e->Release(), 1u);
  EXPECT_EQ(e->Release(), 0u);
}

}  // namespace
