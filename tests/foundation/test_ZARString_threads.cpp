// ZARString across threads: copies of one string on many threads, copy before write, and buffers
// released on another thread than the one that made them. Meant for the tsan preset as well.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/ZARString.h"
#include "tests/foundation/ZARStringTestText.h"

namespace {

using zar::test::Text;
using zar::test::W;

// True when s is `length` copies of `ch`, terminated.
bool Uniform(const ZARString& s, WCHAR ch, int length) {
  if (s.GetLength() != length || s.GetAt(length) != 0) return false;
  for (int i = 0; i < length; ++i)
    if (s.GetAt(i) != ch) return false;
  return true;
}

TEST(ZARStringThreads, CopiesAppendsAndReleasesAcrossThreads) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 3000;
  const ZARString base(W(u"the text every thread copies"));
  const int baseLength = base.GetLength();

  std::mutex mailboxLock;
  std::vector<std::pair<ZARString, WCHAR>> mailbox;  // strings handed to other threads
  std::atomic<bool> wrong{false};

  auto worker = [&](int t) {
    const WCHAR mark = static_cast<WCHAR>('A' + t);
    std::vector<std::pair<ZARString, WCHAR>> kept;
    for (int r = 0; r < kRounds; ++r) {
      ZARString copy(base);  // shares base's buffer with every thread
      ZARString mine = copy;
      mine += mark;  // copy before write: base and copy stay as they were
      if (mine.GetLength() != baseLength + 1 || mine.GetAt(baseLength) != mark ||
          copy.GetLength() != baseLength)
        wrong = true;

      // Lengths through every pool and the heap.
      const int length = 1 + (r * 37 + t * 11) % 700;
      ZARString sized(mark, length);
      ZARString grown(sized);
      grown += sized;  // shared source, new buffer
      if (!Uniform(grown, mark, 2 * length)) wrong = true;
      kept.emplace_back(std::move(grown), mark);
      kept.emplace_back(sized, mark);

      if (kept.size() >= 16) {
        std::vector<std::pair<ZARString, WCHAR>> taken;
        {
          std::lock_guard<std::mutex> lock(mailboxLock);
          for (size_t i = 0; i < kept.size(); i += 2) mailbox.push_back(kept[i]);
          taken.swap(mailbox);
        }
        kept.clear();
        // Released here, whichever thread made them; copies of some are still held elsewhere.
        for (auto& [s, ch] : taken) {
          const ZARString check(s);
          if (check.IsEmpty() || check.GetAt(0) != ch || check.GetAt(check.GetLength()) != 0)
            wrong = true;
        }
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(worker, t);
  for (std::thread& thread : threads) thread.join();

  EXPECT_FALSE(wrong.load());
  EXPECT_EQ(Text(base), u"the text every thread copies");
  for (auto& [s, ch] : mailbox) EXPECT_EQ(s.GetAt(0), ch);
}

}  // namespace
