// Grey-scale pictures on the clipboard: a 40-byte header, a grey table of 256 entries, rows
// padded to 4-byte units with zeros, and reading that takes only a picture of the asked size and
// depth, never touching memory outside the caller's width × height bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dragdrop/ZARBitmapClipboard.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/clipboard.h"

namespace {

// Checks grey-scale pictures in both directions against the raw bytes of the clipboard block.
// Pictures written by SetGrayScaleData are either fetched as a block and compared field by field,
// or read back with GetGrayScaleData. For reading alone, Dib builds blocks by hand, and
// PutClipboard places them where GetGrayScaleData finds them. The fixture's bench stands behind
// all of it. Most calls use a temporary clipboard object that is gone by the end of its statement,
// so the next one can open the clipboard again. Numbers in a block are little-endian, so this
// helper starts at the highest byte.
uint32_t U32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

// Exactly width × height bytes on the heap, so that any access past them is caught.
std::unique_ptr<unsigned char[]> Pixels(int width, int height, int seed) {
  std::unique_ptr<unsigned char[]> p(new unsigned char[static_cast<size_t>(width * height)]);
  // The step of 7 is odd, so values repeat only after 256 pixels, and a shifted or swapped row
  // shows up in a comparison.
  for (int i = 0; i < width * height; ++i) p[static_cast<size_t>(i)] = static_cast<unsigned char>(seed + 7 * i);
  return p;
}

// A grey-scale bitmap block as another program may write it.
std::string Dib(int width, int height, int bits, int colours, int headerSize = 40,
                int planes = 1, int compression = 0, int stride = -1) {
  // The header starts as zeros, so fields not put below stay zero. A header size of 36 is the
  // least this helper can take, because the colour count fills bytes 32 to 35.
  std::string b(static_cast<size_t>(headerSize), '\0');
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
  };
  put(0, static_cast<uint32_t>(headerSize), 4);
  put(4, static_cast<uint32_t>(width), 4);
  put(8, static_cast<uint32_t>(height), 4);
  put(12, static_cast<uint32_t>(planes), 2);
  put(14, static_cast<uint32_t>(bits), 2);
  put(16, static_cast<uint32_t>(compression), 4);
  put(32, static_cast<uint32_t>(colours), 4);
  // A colour count of 0 in the header stands for the full table of 256 entries at 8 bits.
  const int entries = colours ? colours : 256;
  // The braces build a string of exactly four chars, which keeps the zero fourth byte of each
  // entry.
  for (int i = 0; i < entries; ++i) b += std::string{char(i), char(i), char(i), 0};
  // Rounds a row up to whole 32-bit units: 5 pixels of 8 bits give (40 + 31) / 32 * 4 = 8 bytes.
  if (stride < 0) stride = (width * bits + 31) / 32 * 4;
  // Pixels tell their place, so row 1, column 2 holds 12. Padding is 0xEE rather than zero, so it
  // can't pass for a pixel.
  for (int r = 0; r < height; ++r)
    for (int x = 0; x < stride; ++x) b.push_back(static_cast<char>(x < width ? 10 * r + x : 0xEE));
  return b;
}

class BitmapClipboard : public ::testing::Test {
 protected:
  zar::test::Bench bench;
};

TEST_F(BitmapClipboard, APictureOfFiveByTwoIsHeaderTableAndTwoPaddedRows) {
  auto pixels = Pixels(5, 2, 1);
  ASSERT_TRUE(ZARBitmapClipboard().SetGrayScaleData(5, 2, pixels.get(), 8));
  std::string block;
  ASSERT_TRUE(bench.ClipboardBlock(CF_DIB, &block));
  ASSERT_EQ(block.size(), 40u + 1024 + 16);
  // The fourth word joins two 16-bit fields: 1 plane in the low half and 8 bits in the high half.
  // The ninth is the colour count.
  const uint32_t header[] = {40, 5, 2, 0x00080001, 0, 0, 0, 0, 256, 0};
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(U32(block, 4 * i), header[i]) << "header word " << i;
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(U32(block, 40 + 4 * static_cast<size_t>(i)), static_cast<uint32_t>(i * 0x010101)) << i;
  for (int r = 0; r < 2; ++r) {
    // Pixels begin at 40 + 1024 = 1064, and each row takes 8 bytes, so row 1 starts at 1072. Rows
    // keep the order they have in memory.
    const size_t row = 1064 + 8 * static_cast<size_t>(r);
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(static_cast<uint8_t>(block[row + static_cast<size_t>(x)]), pixels[static_cast<size_t>(5 * r + x)]);
    EXPECT_EQ(block.substr(row + 5, 3), std::string(3, '\0')) << "padding of row " << r;
  }
}

TEST_F(BitmapClipboard, WhatIsWrittenReadsBackIntoABufferOfExactlyItsPixels) {
  // These widths need 3, 1, 0, 3, 0 and 3 bytes of padding.
  for (int width : {1, 3, 4, 5, 8, 33}) {
    auto pixels = Pixels(width, 3, width);
    ASSERT_TRUE(ZARBitmapClipboard().SetGrayScaleData(width, 3, pixels.get(), 8)) << width;
    // Three padded rows of width 33 take 108 bytes but this buffer has 99, so copying whole padded
    // rows would run past its end.
    std::unique_ptr<unsigned char[]> back(new unsigned char[static_cast<size_t>(width * 3)]);
    ASSERT_TRUE(ZARBitmapClipboard().GetGrayScaleData(width, 3, back.get(), 8)) << width;
    EXPECT_EQ(std::memcmp(back.get(), pixels.get(), static_cast<size_t>(width * 3)), 0) << width;
  }
}

TEST_F(BitmapClipboard, OnlyAPictureOfTheAskedSizeAndDepthIsRead) {
  // The pixel offset has to follow the header: a table of 2 colours puts the pixels at 48, and a
  // 124-byte header puts them at 1148. The block with rows cut short has 7 of the 8 pixel bytes
  // needed.
  struct Case {
    const char* what;
    std::string block;
    bool read;
  } cases[] = {
      {"as written", Dib(4, 2, 8, 256), true},
      {"a short colour table the header states", Dib(4, 2, 8, 2), true},
      {"a later, larger header", Dib(4, 2, 8, 256, 124), true},
      {"another width", Dib(5, 2, 8, 256), false},
      {"another height", Dib(4, 3, 8, 256), false},
      {"another depth", Dib(4, 2, 4, 16), false},
      {"two planes", Dib(4, 2, 8, 256, 40, 2), false},
      {"compressed", Dib(4, 2, 8, 256, 40, 1, 1), false},
      {"a header too small", Dib(4, 2, 8, 256, 36), false},
      {"more colours than there can be", Dib(4, 2, 8, 300), false},
      {"rows cut short", Dib(4, 2, 8, 256).substr(0, 40 + 1024 + 7), false},
      {"only a header", Dib(4, 2, 8, 256).substr(0, 40), false},
      {"a few bytes", "BM", false},
      {"nothing", "", false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(bench.PutClipboard({{CF_DIB, c.block}}));
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[8]);
    // 0x55 is none of the expected values, so a pixel left unwritten by a successful read fails
    // the comparison.
    std::memset(buffer.get(), 0x55, 8);
    EXPECT_EQ(ZARBitmapClipboard().GetGrayScaleData(4, 2, buffer.get(), 8), c.read) << c.what;
    if (c.read) {
      const unsigned char expected[8] = {0, 1, 2, 3, 10, 11, 12, 13};
      EXPECT_EQ(std::memcmp(buffer.get(), expected, 8), 0) << c.what;
    }
  }
}

TEST_F(BitmapClipboard, SizesOfNoPictureAreRefused) {
  auto pixels = Pixels(4, 4, 0);
  // One object serves all the calls, because the last check asks whether it still holds the
  // clipboard after every refusal.
  ZARBitmapClipboard clipboard;
  EXPECT_FALSE(clipboard.SetGrayScaleData(0, 4, pixels.get(), 8));
  EXPECT_FALSE(clipboard.SetGrayScaleData(4, -1, pixels.get(), 8));
  EXPECT_FALSE(clipboard.SetGrayScaleData(4, 4, pixels.get(), 0));
  EXPECT_FALSE(clipboard.SetGrayScaleData(4, 4, nullptr, 8));
  // The product of these sizes is far beyond 32 bits, and only 16 bytes stand behind the pointer,
  // so the refusal must come before any pixel is read.
  EXPECT_FALSE(clipboard.SetGrayScaleData(0x7FFFFFFF, 0x7FFFFFFF, pixels.get(), 8));
  EXPECT_FALSE(clipboard.GetGrayScaleData(4, 4, nullptr, 8));
  EXPECT_TRUE(clipboard.IsClipboardAvailable()) << "nothing was given away";
}

TEST_F(BitmapClipboard, OtherDepthsNeverReachPastTheCallersRows) {
  // Rows of 2 × width bytes on the clipboard, taken from rows of width bytes in memory.
  auto pixels = Pixels(6, 2, 3);
  ASSERT_TRUE(ZARBitmapClipboard().SetGrayScaleData(6, 2, pixels.get(), 16));
  std::string block;
  ASSERT_TRUE(bench.ClipboardBlock(CF_DIB, &block));
  // At 16 bits a row of 6 pixels takes (96 + 31) / 32 * 4 = 12 bytes.
  ASSERT_EQ(block.size(), 1064u + 2 * 12);
  // Only 6 bytes of the first row come from memory and the rest is zero. Reading on into the
  // second row would put its first pixel, 3 + 7 * 6 = 45, here.
  EXPECT_EQ(block.substr(1064 + 6, 6), std::string(6, '\0'));
}

TEST_F(BitmapClipboard, BitmapInfoTellsNothing) {
  auto pixels = Pixels(2, 2, 0);
  ZARBitmapClipboard().SetGrayScaleData(2, 2, pixels.get(), 8);
  // The call fails even after a picture was written, and the -1 values show that it leaves its
  // outputs alone.
  int width = -1, height = -1, bits = -1;
  EXPECT_FALSE(ZARBitmapClipboard().GetBitmapInfo(&width, &height, &bits));
  EXPECT_EQ(width, -1);
  EXPECT_EQ(height, -1);
  EXPECT_EQ(bits, -1);
}

}  // namespace
