// The clipboard calls: one holder at a time, blocks that become the clipboard's, formats that are
// replaced one by one, registered names, and the exchange with other programs through the
// driver (text in UTF-8, the bitmap as a BMP file, registered formats by name).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/ClipboardConvert.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/clipboard.h"
#include "platform/win/kernel.h"
#include "platform/win/window.h"
#include "tests/platform/ForeignClipboard.h"

namespace {

using zar::cliptest::Bytes;

// Makes a movable block, the kind the clipboard takes, holding exactly these bytes with no
// terminator added. The caller owns it until SetClipboardData accepts it; from then on the
// clipboard frees it.
HGLOBAL BlockOf(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  void* p = GlobalLock(block);
  std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Asks for the flags of a handle that may already be freed; the invalid-handle value is the
// expected answer then, not an error in the test.
bool Alive(HGLOBAL block) { return GlobalFlags(block) != GMEM_INVALID_HANDLE; }

// A packed 8-bit bitmap of the given size with a full grey table; pixel bytes count up.
std::vector<uint8_t> PackedGrey(int width, int height) {
  // The 40-byte header starts as zeros, so fields not set below, such as compression and image
  // size, stay 0. Numbers are stored low byte first.
  std::vector<uint8_t> dib(40, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, static_cast<uint32_t>(width));
  put32(8, static_cast<uint32_t>(height));
  dib[12] = 1;
  dib[14] = 8;
  put32(32, 256);
  for (int i = 0; i < 256; ++i) dib.insert(dib.end(), {uint8_t(i), uint8_t(i), uint8_t(i), 0});
  // Rows are padded to a multiple of 4 bytes: a width of 5 gives 8. A 5 by 2 bitmap therefore
  // takes 40 + 1,024 + 16 = 1,080 bytes, padding included.
  const int stride = (width + 3) / 4 * 4;
  for (int i = 0; i < stride * height; ++i) dib.push_back(static_cast<uint8_t>(i));
  return dib;
}

class ClipboardCalls : public ::testing::Test {
 protected:
  // The fixture is built anew for each test, so each one gets a Bench of its own.
  zar::test::Bench bench;
};

TEST_F(ClipboardCalls, OneHolderAtATime) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr)) << "a second open while held";
  // The error code is read straight after the failing call, before another call can replace it.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard()) << "closing what nobody holds";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));

  bench.HoldClipboard(true);
  EXPECT_FALSE(OpenClipboard(nullptr)) << "another program holds it";
  bench.HoldClipboard(false);
  // Opening works again as soon as the other program lets go, so the refused attempt left nothing
  // behind.
  EXPECT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(OpenClipboard(reinterpret_cast<HWND>(0x1234))) << "a window that does not exist";
}

TEST_F(ClipboardCalls, TheOpenerWindowIsKnownWhileItHoldsTheClipboard) {
  HWND hwnd = CreateWindowExA(0, "STATIC", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_TRUE(OpenClipboard(hwnd));
  EXPECT_EQ(GetOpenClipboardWindow(), hwnd);
  CloseClipboard();
  // The window is still alive at this point; it is closing the clipboard that makes it forgotten.
  EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
  DestroyWindow(hwnd);
}

TEST_F(ClipboardCalls, DataNeedTheClipboardOpenToBeSetOrTaken) {
  HGLOBAL block = BlockOf("abc");
  // A refused SetClipboardData does not take the block over. The same block goes through several
  // failures here and is still good for the call that succeeds.
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr) << "no delayed rendering";
  EXPECT_EQ(SetClipboardData(0, block), nullptr);
  EXPECT_EQ(SetClipboardData(CF_TEXT, reinterpret_cast<HANDLE>(0x77)), nullptr);
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
  EXPECT_EQ(GetClipboardData(CF_TEXT), block) << "read in place, not copied";
  EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << "asking needs no open clipboard";
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  // Read after closing, which shows that the data outlive the transaction that set them.
  std::string bytes;
  ASSERT_TRUE(bench.ClipboardBlock(CF_TEXT, &bytes));
  EXPECT_EQ(bytes, "abc");
}

TEST_F(ClipboardCalls, SettingAFormatReplacesOnlyThatFormatAndFreesItsOldBlock) {
  const UINT custom = RegisterClipboardFormatA("Zar Custom");
  HGLOBAL text1 = BlockOf("one"), text2 = BlockOf("two"), other = BlockOf("xyz");
  ASSERT_TRUE(OpenClipboard(nullptr));
  SetClipboardData(CF_TEXT, text1);
  SetClipboardData(custom, other);
  CloseClipboard();
  // Opened again without EmptyClipboard, which is what lets the custom format survive the change
  // of the text.
  ASSERT_TRUE(OpenClipboard(nullptr));
  SetClipboardData(CF_TEXT, text2);
  EXPECT_EQ(GetClipboardData(custom), other) << "the clipboard is not emptied first";
  EXPECT_EQ(GetClipboardData(CF_TEXT), text2);
  // Freeing the old block before storing the new one would destroy the very block being set, so
  // the case where both are the same has to be recognised.
  SetClipboardData(CF_TEXT, text2);  // the same block again stays
  EXPECT_TRUE(Alive(text2));
  CloseClipboard();
  EXPECT_FALSE(Alive(text1)) << "the replaced block was the clipboard's to free";

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
  // Emptying frees the blocks of all formats, the custom one included. From here on these handles
  // are stale.
  EXPECT_FALSE(Alive(text2));
  EXPECT_FALSE(Alive(other));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(EmptyClipboard()) << "emptying needs the clipboard open";
}

TEST_F(ClipboardCalls, AnotherProgramsWholeTransactionReplacesEverything) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  SetClipboardData(CF_DIB, BlockOf("dib"));
  EXPECT_FALSE(bench.PutClipboard({{CF_TEXT, "x"}})) << "not while we hold it";
  CloseClipboard();
  // The other program gives text only, yet the bitmap set before must be gone: its transaction
  // replaces the whole clipboard, not format by format.
  ASSERT_TRUE(bench.PutClipboard({{CF_TEXT, std::string("no end", 6)}}));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  std::string bytes;
  ASSERT_TRUE(bench.ClipboardBlock(CF_TEXT, &bytes));
  EXPECT_EQ(bytes, "no end") << "exactly the bytes given, no terminator added";
}

TEST_F(ClipboardCalls, RegisteredNamesShareTheWindowMessageAtoms) {
  const UINT a = RegisterClipboardFormatA("Zar Picture");
  // Registered names get numbers from 0xC000 up, apart from the predefined formats. Upper and
  // lower case make no difference, so the spellings below must all find the same number.
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormatW(reinterpret_cast<LPCWSTR>(u"zar picture")), a);
  EXPECT_EQ(RegisterWindowMessageA("ZAR PICTURE"), a);
  EXPECT_NE(RegisterClipboardFormatA("Zar Other"), a);
  EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
  EXPECT_EQ(RegisterClipboardFormatA(nullptr), 0u);
  // Non-ASCII names convert from the system code page: the same name either way.
  EXPECT_EQ(RegisterClipboardFormatA("Zar \xC9t\xE9"),
            RegisterClipboardFormatW(reinterpret_cast<LPCWSTR>(u"Zar \u00C9t\u00E9")));

  WCHAR wide[64];
  // The length leaves out the terminator: "Zar Picture" has 11 characters.
  EXPECT_EQ(GetClipboardFormatNameW(a, wide, 64), 11);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(wide)), u"Zar Picture")
      << "the first spelling";
  char narrow[5];
  // Five bytes hold four characters and the zero, so the name is cut to "Zar " and the result is
  // 4.
  EXPECT_EQ(GetClipboardFormatNameA(a, narrow, 5), 4);
  EXPECT_STREQ(narrow, "Zar ");
  EXPECT_EQ(GetClipboardFormatNameA(a, narrow, 0), 0);
  EXPECT_EQ(GetClipboardFormatNameW(CF_TEXT, wide, 64), 0) << "predefined formats have no name";
}

// ---- With other programs (through the driver) -------------------------------------------------

class ClipboardWithOtherPrograms : public ::testing::Test {
 protected:
  zar::cliptest::ForeignClipboardScope scope;
  zar::cliptest::ForeignClipboardDriver& driver() { return scope.driver(); }
};

// Sets four formats in one transaction and checks what the driver is offered on closing: a single
// offer with the forms other programs understand.
TEST_F(ClipboardWithOtherPrograms, ClosingOffersWhatTheTransactionSetInTheSystemsForms) {
  const UINT custom = RegisterClipboardFormatA("application/x-zar");
  const std::vector<uint8_t> dib = PackedGrey(3, 2);
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Text in the system code page, with the rest of a larger block behind its terminator.
  SetClipboardData(CF_TEXT, BlockOf(std::string("\x80 caf\xE9\0junk", 11)));
  SetClipboardData(CF_DIB, BlockOf(std::string(dib.begin(), dib.end())));
  // The bytes begin with a zero, so a format that is not text must be passed on by its size and
  // not end at the first zero.
  SetClipboardData(custom, BlockOf(std::string("\0\1\2", 3)));
  SetClipboardData(CF_UNICODETEXT, BlockOf("stays here"));
  EXPECT_TRUE(driver().offers.empty()) << "other programs hear of it when it is closed";
  CloseClipboard();
  ASSERT_EQ(driver().offers.size(), 1u);
  const auto& items = driver().offers[0];
  ASSERT_EQ(items.size(), 3u) << "formats without a system name stay in this program";
  // Sorted by key, so the test does not depend on the order in which the formats are offered.
  std::map<std::string, std::vector<uint8_t>> byKey;
  for (const auto& item : items) byKey[zar::cliptest::KeyOf(item.format)] = item.bytes;
  EXPECT_EQ(byKey["text"], Bytes("\xE2\x82\xAC caf\xC3\xA9"));
  EXPECT_EQ(byKey["named:application/x-zar"], Bytes(std::string("\0\1\2", 3)));
  const std::vector<uint8_t>& bmp = byKey["bitmap"];
  // A BMP file is the packed bitmap with a 14-byte file header in front, so nothing else may
  // change its size.
  ASSERT_EQ(bmp.size(), 14 + dib.size());
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[10], 0x36);  // the pixels follow the 1,024-byte table: 14 + 1,064 = 0x436
  EXPECT_EQ(bmp[11], 4);
  EXPECT_TRUE(std::equal(dib.begin(), dib.end(), bmp.begin() + 14));

  // A transaction that only looks offers nothing.
  ASSERT_TRUE(OpenClipboard(nullptr));
  GetClipboardData(CF_TEXT);
  CloseClipboard();
  EXPECT_EQ(driver().offers.size(), 1u);
  // Emptying is offered too: the system clipboard is ours, with nothing on it.
  ASSERT_TRUE(OpenClipboard(nullptr));
  // An empty offer differs from no offer: a transaction that changed the clipboard is announced
  // even when nothing is left on it.
  EmptyClipboard();
  CloseClipboard();
  ASSERT_EQ(driver().offers.size(), 2u);
  EXPECT_TRUE(driver().offers[1].empty());
}

TEST_F(ClipboardWithOtherPrograms, ForeignTextArrivesInTheSystemCodePage) {
  driver().foreign["text"] = Bytes("\xE2\x82\xAC \xE6\x97\xA5 \xF0\x9F\x98\x80 caf\xC3\xA9 \xFF!");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HGLOBAL block = GetClipboardData(CF_TEXT);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GetClipboardData(CF_TEXT), block) << "fetched once per transaction";
  // The second request was answered with the block made by the first, so the driver was asked just
  // once.
  EXPECT_EQ(driver().fetches, 1);
  CloseClipboard();
  // The block is read after closing. It stays valid until the other program's data are fetched
  // again, and its size counts the final zero.
  std::string bytes(static_cast<size_t>(GlobalSize(block)), '\0');
  std::memcpy(&bytes[0], GlobalLock(block), bytes.size());
  GlobalUnlock(block);
  // Characters the code page cannot hold become '?', a pair of surrogates one '?', and
  // invalid UTF-8 too; the text ends with its zero.
  EXPECT_EQ(bytes, std::string("\x80 ? ? caf\xE9 ?!\0", 14));

  // The next transaction asks again: the other program may have changed its data.
  ASSERT_TRUE(OpenClipboard(nullptr));
  GetClipboardData(CF_TEXT);
  CloseClipboard();
  EXPECT_EQ(driver().fetches, 2);
  // Fetching the text again replaced the earlier block, so a pointer or handle kept from an older
  // transaction must not be used.
  EXPECT_FALSE(Alive(block));
}

TEST_F(ClipboardWithOtherPrograms, ForeignPicturesAndRegisteredFormats) {
  const UINT custom = RegisterClipboardFormatA("application/x-zar");
  const std::vector<uint8_t> dib = PackedGrey(4, 3);
  std::vector<uint8_t> file;
  // Turns the test's own bitmap into a file first, so the bytes that come back can be compared
  // with the original.
  ASSERT_TRUE(zar::core::PackedBitmapToBmpFile(dib.data(), dib.size(), &file));
  driver().foreign["bitmap"] = file;
  driver().foreign["named:application/x-zar"] = Bytes("raw");
  ASSERT_TRUE(OpenClipboard(nullptr));
  HGLOBAL picture = GetClipboardData(CF_DIB);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(GlobalSize(picture), dib.size());
  EXPECT_EQ(std::memcmp(GlobalLock(picture), dib.data(), dib.size()), 0);
  GlobalUnlock(picture);
  HGLOBAL raw = GetClipboardData(custom);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(GlobalSize(raw), 3u);
  CloseClipboard();

  // What is not a BMP file is no picture.
  driver().foreign["bitmap"] = Bytes("BM not really");
  // The data start with the right two letters but are only 13 bytes long, less than the 14-byte
  // file header.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
  CloseClipboard();
}

TEST_F(ClipboardWithOtherPrograms, DataThatCannotBeHadGiveNoBlock) {
  driver().foreign["text"] = Bytes("gone");
  driver().fetchFails = true;
  // Availability goes by the formats the other program lists, without fetching. It can therefore
  // be true while the data themselves cannot be had.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
}

TEST_F(ClipboardWithOtherPrograms, OurOwnDataStandForTheWholeClipboard) {
  driver().foreign["text"] = Bytes("theirs");
  const UINT custom = RegisterClipboardFormatA("application/x-zar");
  ASSERT_TRUE(OpenClipboard(nullptr));
  SetClipboardData(custom, BlockOf("ours"));
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "once we set data, the clipboard is ours";
  CloseClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  // The foreign text was never asked for, because the program's own data hide it completely.
  EXPECT_EQ(driver().fetches, 0);

  // Another program takes the clipboard: our data go, theirs are read.
  zar::core::ClipboardTakenByOtherProgram();
  // Now that the clipboard belongs to the other program again, its formats count and the custom
  // one set above is gone.
  driver().foreign["text"] = Bytes("theirs");
  EXPECT_FALSE(IsClipboardFormatAvailable(custom));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
}

// ---- The system forms, from outside data ------------------------------------------------------

TEST(ClipboardConvert, TextEndsAtItsZeroOrAtTheEndOfItsBlock) {
  // The block is a std::string with its length given, so that it can hold a zero in the middle or
  // none at all.
  struct Case {
    std::string block;
    size_t length;
  } cases[] = {
      {std::string("abc\0def", 7), 3}, {"abc", 3}, {std::string(1, '\0'), 0}, {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zar::core::ClipboardTextLength(reinterpret_cast<const uint8_t*>(c.block.data()),
                                             c.block.size()),
              c.length)
        << c.block;
  }
  // A null pointer counts as empty whatever length comes with it, and converting empty text still
  // gives the one terminating zero.
  EXPECT_EQ(zar::core::ClipboardTextLength(nullptr, 10), 0u);
  EXPECT_EQ(zar::core::Utf8ToClipboardText(nullptr, 0), Bytes(std::string(1, '\0')));
}

TEST(ClipboardConvert, BitmapsAreBelievedOnlyWithinTheirBytes) {
  const std::vector<uint8_t> good = PackedGrey(5, 2);
  EXPECT_EQ(zar::core::PackedBitmapSize(good.data(), good.size()), 40u + 1024 + 16);
  // Extra bytes behind the bitmap are allowed. The size comes from the header and the table, here
  // 1,080, not from the length of the block.
  std::vector<uint8_t> longer = good;
  longer.resize(good.size() + 100, 0xEE);
  EXPECT_EQ(zar::core::PackedBitmapSize(longer.data(), longer.size()), good.size());

  // Returns a copy of the good bitmap with a few bytes overwritten, so each case below is wrong in
  // one field only.
  auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
    return b;
  };
  const std::vector<std::vector<uint8_t>> bad = {
      std::vector<uint8_t>(good.begin(), good.end() - 1),  // a row short
      std::vector<uint8_t>(good.begin(), good.begin() + 39),
      patched(0, {12, 0, 0, 0}),          // a header size of no version
      patched(4, {0, 0, 0, 0}),           // no width
      patched(8, {0, 0, 0, 0}),           // no height
      patched(12, {2, 0}),                // two planes
      patched(14, {7, 0}),                // seven bits
      patched(16, {9, 0, 0, 0}),          // unknown compression
      patched(16, {1, 0, 0, 0}),          // RLE without its size
      patched(32, {1, 1, 0, 0}),          // 257 colours for 8 bits
      patched(4, {0xFF, 0xFF, 0xFF, 0x7F}),  // rows beyond any memory
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    EXPECT_EQ(zar::core::PackedBitmapSize(bad[i].data(), bad[i].size()), 0u) << "case " << i;
    // The conversion must refuse the same cases as the size check, or bad header values would end
    // up in a file for other programs.
    std::vector<uint8_t> file;
    EXPECT_FALSE(zar::core::PackedBitmapToBmpFile(bad[i].data(), bad[i].size(), &file));
  }
}

TEST(ClipboardConvert, BmpFilesBecomePackedBitmapsWhateverTheGapBeforeThePixels) {
  const std::vector<uint8_t> dib = PackedGrey(3, 3);
  std::vector<uint8_t> file;
  ASSERT_TRUE(zar::core::PackedBitmapToBmpFile(dib.data(), dib.size(), &file));
  std::vector<uint8_t> back;
  ASSERT_TRUE(zar::core::BmpFileToPackedBitmap(file.data(), file.size(), &back));
  EXPECT_EQ(back, dib);

  // Eight bytes of gap before the pixels, as the file header says.
  std::vector<uint8_t> gapped = file;
  // The pixels of this file start at 14 + 1,064 = 1,078. With 8 bytes put in there, the offset in
  // the header has to become 1,086, which is 0x43E, or 0x3E and 4 low byte first.
  gapped.insert(gapped.begin() + 14 + 1064, 8, 0xAB);
  gapped[10] = static_cast<uint8_t>((14 + 1064 + 8) & 0xFF);
  gapped[11] = static_cast<uint8_t>((14 + 1064 + 8) >> 8);
  ASSERT_TRUE(zar::core::BmpFileToPackedBitmap(gapped.data(), gapped.size(), &back));
  EXPECT_EQ(back, dib);

  std::vector<uint8_t> pixelsInsideTable = file;
  // Offset 20 points into the bitmap's own header, so what lies there cannot be pixels.
  pixelsInsideTable[10] = 20;
  pixelsInsideTable[11] = 0;
  std::vector<uint8_t> pixelsPastEnd = file;
  // Byte 12 is the third byte of the offset, so setting it adds 65,536 and the pixels would start
  // far past the end of this file of 1,090 bytes.
  pixelsPastEnd[12] = 1;
  std::vector<uint8_t> truncated(file.begin(), file.end() - 1);
  std::vector<uint8_t> notBm = file;
  notBm[1] = 'X';
  for (const auto* f : {&pixelsInsideTable, &pixelsPastEnd, &truncated, &notBm})
    EXPECT_FALSE(zar::core::BmpFileToPackedBitmap(f->data(), f->size(), &back));
  // One byte less than the file header, so the offset field cannot be read in full.
  EXPECT_FALSE(zar::core::BmpFileToPackedBitmap(file.data(), 13, &back));
}

}  // namespace
