// Loading pictures from the picture file: every kind from PNGs compiled by zarrc, parts, the
// layout of the bits, the placeholder, damaged files, loads from several threads, and the
// rectangle clip to the picture's size.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <thread>

#include "render/PictureDraw.h"
#include "tests/render/PictureTestSupport.h"

namespace zar::picturetest {
namespace {

TEST_F(PictureTest, EveryKindLoadsFromItsPngWithTheLayoutOfThePictureFile) {
  ZARPicture opaque(0, 0);
  ASSERT_TRUE(opaque.IsLoaded());
  EXPECT_EQ(opaque.GetFlags(), 0);
  EXPECT_EQ(opaque.GetWidth(), 12);
  EXPECT_EQ(opaque.GetHeight(), 8);
  EXPECT_EQ(opaque.GetNumberOfParts(), 1);
  EXPECT_EQ(opaque.GetLargeurLigne(), 48);
  // Blue, green, red, and a zero fourth byte for an opaque PNG pixel; the top row is stored last.
  EXPECT_EQ(PictureAt(opaque, 0, 0), 0x00281E5Au);  // the frame, (40, 30, 90)
  EXPECT_EQ(PictureAt(opaque, 4, 2), 0x00FAFAD2u);  // the diagonal, (250, 250, 210)
  uint32_t topLeft;
  std::memcpy(&topLeft, opaque.GetBits() + 7 * 48, 4);
  EXPECT_EQ(topLeft, 0x00281E5Au);

  ZARPicture glass(1, 0);
  ASSERT_TRUE(glass.IsLoaded());
  EXPECT_EQ(glass.GetFlags(), ZARPicture::PictureTransparent);
  EXPECT_EQ(glass.GetLargeurLigne(), 64);
  EXPECT_EQ(PictureAt(glass, 0, 0) >> 24, 255u);      // a clear PNG pixel: fully transparent
  EXPECT_EQ(PictureAt(glass, 8, 8), 0x00DD7E43u);     // opaque centre
  EXPECT_EQ(PictureAt(glass, 8, 4), 0x91BB7E0Bu);     // the ring, alpha 110: transparency 145

  ZARPicture relief(2, 0);
  EXPECT_EQ(relief.GetFlags(), ZARPicture::PictureAdditive);
  // Amounts are the PNG's values less 128: 198 adds 70, 58 takes 70 away.
  EXPECT_EQ(PictureAt(relief, 0, 0), 0x00464646u);
  EXPECT_EQ(PictureAt(relief, 15, 15), 0x00BABABAu);

  ZARPicture mask(3, 0);
  EXPECT_EQ(mask.GetFlags(), ZARPicture::PictureMask);
  EXPECT_EQ(mask.GetWidth(), 13);
  EXPECT_EQ(mask.GetLargeurLigne(), 16);  // one byte a pixel, rows padded to 4 bytes
  EXPECT_EQ(MaskAt(mask, 0, 0), 255);     // white: untouched
  EXPECT_EQ(MaskAt(mask, 5, 9), 0);       // black: fully coloured
  EXPECT_EQ(MaskAt(mask, 3, 9), 117);
}

TEST_F(PictureTest, APartIsTheImageOfThatIndexInTheRecord) {
  // Four parts of 6 x 4: red, green, blue, yellow, each with a white mark in column part + 1.
  ZARPicture third(4, 2);
  ASSERT_TRUE(third.IsLoaded());
  EXPECT_EQ(third.GetNumberOfParts(), 4);
  EXPECT_EQ(third.GetWidth(), 6);
  EXPECT_EQ(third.GetHeight(), 4);
  EXPECT_EQ(PictureAt(third, 0, 0), 0x00283CC8u);  // (40, 60, 200)
  EXPECT_EQ(PictureAt(third, 3, 0), 0x00FFFFFFu);
  EXPECT_EQ(PictureAt(third, 0, 3), 0x00141E64u);  // the darker bottom row
  ZARPicture first(4, 0), last(4, 3);
  EXPECT_EQ(PictureAt(first, 0, 0), 0x00C82828u);
  EXPECT_EQ(PictureAt(first, 1, 0), 0x00FFFFFFu);
  EXPECT_EQ(PictureAt(last, 4, 1), 0x00FFFFFFu);
  // Mask parts: the lower half of the check mark is part 1.
  ZARPicture lower(7, 1);
  EXPECT_EQ(lower.GetHeight(), 6);
  EXPECT_EQ(MaskAt(lower, 5, 3), 0);  // row 9 of the PNG
}

TEST(PictureLayout, BytesPerLineFollowTheKind) {
  struct Case {
    int flags, width, bytesPerLine;
  };
  const Case cases[] = {{ZARPicture::PictureMask, 5, 8},  {0, 5, 20},
                        {ZARPicture::PictureMask, 4, 4},  {ZARPicture::PictureMask, 1, 4},
                        {ZARPicture::PictureTransparent, 3, 12}};
  for (const Case& c : cases) {
    ZARPicture p(c.flags, c.width, 2);
    ASSERT_TRUE(p.IsLoaded());
    EXPECT_EQ(p.GetLargeurLigne(), c.bytesPerLine) << c.flags << " " << c.width;
  }
}

// The 1 x 1 placeholder: flags 0, one part, bytes per line 4, one zero pixel, and it draws
// nothing.
void ExpectPlaceholder(const ZARPicture& p, const std::string& what) {
  EXPECT_FALSE(p.IsLoaded()) << what;
  EXPECT_EQ(p.GetFlags(), 0) << what;
  EXPECT_EQ(p.GetWidth(), 1) << what;
  EXPECT_EQ(p.GetHeight(), 1) << what;
  EXPECT_EQ(p.GetNumberOfParts(), 1) << what;
  EXPECT_EQ(p.GetLargeurLigne(), 4) << what;
  ASSERT_NE(p.GetBits(), nullptr) << what;
  uint32_t pixel;
  std::memcpy(&pixel, p.GetBits(), 4);
  EXPECT_EQ(pixel, 0u) << what;
  GuardedSurface s(4, 4, 0x00ABCDEF);
  const ZARRect r(0, 0, 4, 4);
  zar::render::CopyPicture(s.dc(), &p, &r, ZARTrueColorDC::CopyNormal);
  zar::render::CopyPictureAlpha(s.dc(), &p, &r, 0.5f, ZARTrueColorDC::CopyNormal);
  zar::render::ExtrudePictureHorizontally(s.dc(), &p, &r, ZARTrueColorDC::CopyNormal);
  zar::render::ExtrudePictureVertically(s.dc(), &p, &r, ZARTrueColorDC::CopyNormal);
  EXPECT_EQ(At(s.dc(), 0, 0), 0x00ABCDEFu) << what << ": the placeholder drew";
}

TEST_F(PictureTest, AMissingPictureFileOrApplicationGivesThePlaceholder) {
  const std::string zrb = UseCopyOfTheSet();
  std::filesystem::remove(zrb);
  ExpectPlaceholder(ZARPicture(0, 0), "missing file");
  app_.reset();
  ExpectPlaceholder(ZARPicture(0, 0), "no application");
}

// Damaged picture files: each gives the placeholder, never a read outside the file (the
// sanitizers watch the reads) nor an allocation the file does not back.
struct DamagedFile {
  const char* what;
  unsigned id, part;
  std::function<void(std::vector<uint8_t>*)> make;
};

TEST_F(PictureTest, DamagedPictureFilesGiveThePlaceholder) {
  const std::string zrb = UseCopyOfTheSet();
  // A good file to damage: two entries; picture 0 is 2 x 2 with one part, picture 1 absent.
  const auto good = [](std::vector<uint8_t>* b, int32_t parts, int32_t flags, int32_t width,
                       int32_t height, size_t pixels) {
    *b = PictureFileWithTable(2);
    AppendRecord(b, 0, parts, flags, width, height, pixels);
  };
  const DamagedFile cases[] = {
      {"no record (-1)", 1, 0, [&](auto* b) { good(b, 1, 0, 2, 2, 16); }},
      {"negative offset", 0, 0, [&](auto* b) { good(b, 1, 0, 2, 2, 16); PutI32(b, 256, -100); }},
      {"offset past the end", 0, 0, [&](auto* b) { good(b, 1, 0, 2, 2, 16); PutI32(b, 256, 1 << 30); }},
      {"offset into the header", 0, 0, [&](auto* b) { good(b, 1, 0, 2, 2, 16); PutI32(b, 256, 8); }},
      {"offset into the table", 1, 0, [&](auto* b) { good(b, 1, 0, 2, 2, 16); PutI32(b, 260, 256); }},
      {"record head cut short", 0, 0, [&](auto* b) { good(b, 1, 0, 2, 2, 16); b->resize(264 + 10); }},
      {"pixels cut short", 0, 0, [&](auto* b) { good(b, 1, 0, 2, 2, 15); }},
      {"width 0", 0, 0, [&](auto* b) { good(b, 1, 0, 0, 2, 16); }},
      {"negative width", 0, 0, [&](auto* b) { good(b, 1, 0, -2, 2, 16); }},
      {"negative height", 0, 0, [&](auto* b) { good(b, 1, 0, 2, -2, 16); }},
      {"no parts", 0, 0, [&](auto* b) { good(b, 0, 0, 2, 2, 16); }},
      {"negative parts", 0, 0, [&](auto* b) { good(b, -1, 0, 2, 2, 16); }},
      // 4 x width wraps to 4 in 32 bits: the bits would be tiny while drawing runs wide.
      {"width whose line wraps", 0, 0, [&](auto* b) { good(b, 1, 0, 0x40000001, 1, 16); }},
      {"mask width whose padding wraps", 0, 0,
       [&](auto* b) { good(b, 1, ZARPicture::PictureMask, INT_MAX, 1, 16); }},
      {"height x line overflows", 0, 0, [&](auto* b) { good(b, 1, 0, 0x10000, 0x10000, 16); }},
      {"parts run past the end", 0, 0, [&](auto* b) { good(b, 1000, 0, 2, 2, 16); }},
      {"a part the record does not have", 0, 1, [&](auto* b) { good(b, 1, 0, 2, 2, 32); }},
      {"huge part number", 0, 0x80000000u, [&](auto* b) { good(b, 1, 0, 2, 2, 16); }},
      // Entry 40 would lie inside picture 0's pixels, which happen to hold a plausible offset.
      {"number past the table", 40, 0, [&](auto* b) {
         good(b, 1, 0, 2, 2, 0);
         for (int i = 0; i < 100; ++i) PutI32(b, b->size(), 264);
       }},
      {"number past the end of the file", 0xFFFFFFFFu, 0, [&](auto* b) { good(b, 1, 0, 2, 2, 16); }},
      {"header only", 0, 0, [&](auto* b) { *b = std::vector<uint8_t>(256, 0); }},
      {"empty file", 0, 0, [&](auto* b) { b->clear(); }},
  };
  for (const DamagedFile& c : cases) {
    std::vector<uint8_t> bytes;
    c.make(&bytes);
    WriteFile(zrb, bytes);
    ExpectPlaceholder(ZARPicture(c.id, c.part), c.what);
  }
  // The undamaged file loads, so the cases above fail for their damage alone.
  std::vector<uint8_t> bytes;
  good(&bytes, 2, 0, 2, 2, 32);
  WriteFile(zrb, bytes);
  ZARPicture ok(0, 1);
  ASSERT_TRUE(ok.IsLoaded());
  EXPECT_EQ(PictureAt(ok, 0, 1), 0x13121110u);  // part 1 starts at pixel byte 16, bottom row first
}

TEST_F(PictureTest, LoadsFromSeveralThreadsAtOnceEachGetTheirPicture) {
  constexpr int kThreads = 8;
  std::vector<std::thread> threads;
  std::vector<int> wrong(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 50; ++i) {
        const unsigned part = static_cast<unsigned>((t + i) % 4);
        ZARPicture p(4, part);
        const uint32_t mark = PictureAt(p, static_cast<int>(part) + 1, 0);
        if (!p.IsLoaded() || mark != 0x00FFFFFFu) ++wrong[static_cast<size_t>(t)];
      }
    });
  }
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[static_cast<size_t>(t)], 0) << t;
}

TEST(PictureClip, ClipRectToPictureSizeLimitsTheChosenEdgesOnly) {
  ZARPicture p(0, 16, 8);
  struct Case {
    ZARRect in;
    int which;
    ZARRect out;
  };
  const Case cases[] = {
      {{10, 10, 100, 100}, 3, {10, 10, 26, 18}},
      {{10, 10, 100, 100}, 1, {10, 10, 26, 100}},
      {{10, 10, 100, 100}, 2, {10, 10, 100, 18}},
      {{10, 10, 100, 100}, 0, {10, 10, 100, 100}},
      {{10, 10, 15, 12}, 3, {10, 10, 15, 12}},     // already smaller
      {{-5, -5, 0, 0}, 3, {-5, -5, 0, 0}},         // the origin never moves
      {{INT_MIN, 0, INT_MAX, 1}, 1, {INT_MIN, 0, INT_MIN + 16, 1}},
  };
  for (const Case& c : cases) {
    ZARRect r = c.in;
    p.ClipRectToPictureSize(&r, c.which);
    EXPECT_EQ(r, c.out) << c.in.left << "," << c.in.top << "," << c.in.right << ","
                        << c.in.bottom << " with " << c.which;
  }
  p.ClipRectToPictureSize(nullptr, 3);  // no rectangle: nothing happens
}

}  // namespace
}  // namespace zar::picturetest
