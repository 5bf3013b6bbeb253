// The shared copies of the skin's pictures: the same decoded picture for every painter that
// asks, the bytes a load of its own gives, and a fresh read once the resource set is opened
// anew or the application is another one; failed loads and oversized pictures are not kept.
#include <gtest/gtest.h>

#include <thread>

#include "tests/render/PictureTestSupport.h"

namespace zar::picturetest {
namespace {

bool SameBytes(const ZARPicture& a, const ZARPicture& b) {
  return a.GetFlags() == b.GetFlags() && a.GetWidth() == b.GetWidth() &&
         a.GetHeight() == b.GetHeight() && a.GetNumberOfParts() == b.GetNumberOfParts() &&
         a.GetLargeurLigne() == b.GetLargeurLigne() &&
         std::memcmp(a.GetBits(), b.GetBits(),
                     static_cast<size_t>(a.GetHeight()) * a.GetLargeurLigne()) == 0;
}

TEST_F(PictureTest, ASharedPictureIsDecodedOnceAndHoldsTheBytesOfItsOwnLoad) {
  struct Case { unsigned id, part; } cases[] = {{0, 0}, {4, 0}, {4, 2}, {7, 1}};
  for (const Case& c : cases) {
    const auto shared = ZARPicture::Shared(c.id, c.part);
    ASSERT_TRUE(shared->IsLoaded()) << c.id << "/" << c.part;
    EXPECT_TRUE(SameBytes(*shared, ZARPicture(c.id, c.part))) << c.id << "/" << c.part;
    EXPECT_EQ(ZARPicture::Shared(c.id, c.part), shared) << c.id << "/" << c.part;
  }
  // Parts of one picture are pictures of their own.
  EXPECT_NE(ZARPicture::Shared(4, 0), ZARPicture::Shared(4, 1));
}

TEST_F(PictureTest, OpeningTheResourceSetAnewReadsThePicturesAgain) {
  const std::string zrb = UseCopyOfTheSet();
  const auto before = ZARPicture::Shared(0, 0);
  ASSERT_TRUE(before->IsLoaded());
  // Picture 0 of the rewritten file: 2 x 2, pixel bytes 0, 1, 2 … bottom row first.
  std::vector<uint8_t> bytes = PictureFileWithTable(2);
  AppendRecord(&bytes, 0, 1, 0, 2, 2, 16);
  WriteFile(zrb, bytes);
  // Until the set is opened again, painters keep the pictures of the set they started with.
  EXPECT_EQ(ZARPicture::Shared(0, 0), before);
  const std::string base = zrb.substr(0, zrb.size() - 4);
  ASSERT_TRUE(app_->SetResource(base.c_str()));
  const auto after = ZARPicture::Shared(0, 0);
  ASSERT_TRUE(after->IsLoaded());
  EXPECT_EQ(after->GetWidth(), 2);
  EXPECT_EQ(PictureAt(*after, 0, 1), 0x03020100u);
  // A painter that still holds the old copy keeps a whole picture.
  EXPECT_TRUE(before->IsLoaded());
  EXPECT_EQ(before->GetWidth(), 12);
}

TEST_F(PictureTest, AnotherApplicationGetsThePicturesOfItsOwnSet) {
  const auto first = ZARPicture::Shared(0, 0);
  const std::string zrb = UseCopyOfTheSet();  // a new application over a copy of the set
  std::vector<uint8_t> bytes = PictureFileWithTable(1);
  AppendRecord(&bytes, 0, 1, 0, 3, 1, 12);
  WriteFile(zrb, bytes);
  const auto second = ZARPicture::Shared(0, 0);
  EXPECT_EQ(second->GetWidth(), 3);
  EXPECT_EQ(first->GetWidth(), 12);
  app_.reset();
  // Without an application there is no set: the placeholder, never the old copy.
  EXPECT_FALSE(ZARPicture::Shared(0, 0)->IsLoaded());
}

TEST_F(PictureTest, FailedAndOversizedLoadsAreReadAgainOnEveryRequest) {
  const std::string zrb = UseCopyOfTheSet();
  std::vector<uint8_t> bytes = PictureFileWithTable(2);
  // Picture 1: 1024 x 1024 of 32 bits, 4 MiB, more than a quarter of the cache.
  AppendRecord(&bytes, 1, 1, 0, 1024, 1024, 4u << 20);
  WriteFile(zrb, bytes);
  const auto missing = ZARPicture::Shared(0, 0);
  EXPECT_FALSE(missing->IsLoaded());
  EXPECT_NE(ZARPicture::Shared(0, 0), missing);
  const auto large = ZARPicture::Shared(1, 0);
  ASSERT_TRUE(large->IsLoaded());
  EXPECT_NE(ZARPicture::Shared(1, 0), large);
  // Once the file holds picture 0, the next request finds it with no reopening of the set.
  AppendRecord(&bytes, 0, 1, 0, 2, 1, 8);
  WriteFile(zrb, bytes);
  EXPECT_TRUE(ZARPicture::Shared(0, 0)->IsLoaded());
}

TEST_F(PictureTest, ThreadsAskingAtOnceGetWholeSharedPictures) {
  constexpr int kThreads = 8;
  std::vector<std::thread> threads;
  std::vector<int> wrong(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 200; ++i) {
        const unsigned part = static_cast<unsigned>((t + i) % 4);
        if (i % 50 == 49) ZARPicture::ForgetShared();
        const auto p = ZARPicture::Shared(4, part);
        if (!p->IsLoaded() || PictureAt(*p, static_cast<int>(part) + 1, 0) != 0x00FFFFFFu)
          ++wrong[static_cast<size_t>(t)];
      }
    });
  }
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[static_cast<size_t>(t)], 0) << t;
}

}  // namespace
}  // namespace zar::picturetest
