// CCriticalSection and CSingleLock: time-outs against a holder on another thread, recursion of
// the holder, unlocking rules.
#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include "platform/afx/CCriticalSection.h"
#include "platform/afx/CException.h"
#include "tests/platform/afx_throws.h"

namespace {

// Holds a section on its own thread from construction until Release().
class Holder {
 public:
  explicit Holder(CCriticalSection& section) {
    std::future<void> held = held_.get_future();
    thread_ = std::thread([this, &section, release = release_.get_future()] {
      section.Lock();
      held_.set_value();
      release.wait();
      section.Unlock();
    });
    held.wait();
  }
  ~Holder() { Release(); }
  void Release() {
    if (!thread_.joinable()) return;
    release_.set_value();
    thread_.join();
  }

 private:
  std::promise<void> held_;
  std::promise<void> release_;
  std::thread thread_;
};

// Lock(timeout) on another thread; the section is given back when it was taken.
BOOL TryElsewhere(CCriticalSection& section, DWORD timeout) {
  return std::async(std::launch::async, [&] {
           const BOOL got = section.Lock(timeout);
           if (got) section.Unlock();
           return got;
         }).get();
}

TEST(CSingleLockTest, TimesOutWhileAnotherThreadHoldsTheSection) {
  CCriticalSection section;
  Holder holder(section);
  CSingleLock lock(&section);
  EXPECT_FALSE(lock.Lock(50));
  EXPECT_FALSE(lock.IsLocked());
  EXPECT_FALSE(lock.Lock(0));
  holder.Release();
  EXPECT_TRUE(lock.Lock(50));
  EXPECT_TRUE(lock.IsLocked());
}

TEST(CSingleLockTest, InfiniteWaitGetsTheSectionWhenItIsReleased) {
  CCriticalSection section;
  Holder holder(section);
  std::future<BOOL> waiter = std::async(std::launch::async, [&] {
    CSingleLock lock(&section);
    return lock.Lock(INFINITE);  // unlocked again by the destructor
  });
  holder.Release();
  EXPECT_TRUE(waiter.get());
  EXPECT_TRUE(TryElsewhere(section, 0));
}

TEST(CCriticalSectionTest, TheHolderMayEnterAgain) {
  CCriticalSection section;
  ASSERT_TRUE(section.Lock());
  ASSERT_TRUE(section.Lock(0));  // recursion never waits
  {
    CSingleLock inner(&section, TRUE);
    EXPECT_TRUE(inner.IsLocked());
  }
  EXPECT_FALSE(TryElsewhere(section, 20));
  EXPECT_TRUE(section.Unlock());
  EXPECT_FALSE(TryElsewhere(section, 20));  // one level is still held
  EXPECT_TRUE(section.Unlock());
  EXPECT_TRUE(TryElsewhere(section, 20));
  EXPECT_FALSE(section.Unlock());  // no longer held by this thread
}

TEST(CCriticalSectionTest, OnlyTheHolderCanUnlock) {
  CCriticalSection section;
  Holder holder(section);
  EXPECT_FALSE(section.Unlock());
  EXPECT_FALSE(TryElsewhere(section, 0));  // the holder still has it
  holder.Release();
  EXPECT_TRUE(TryElsewhere(section, 0));
}

TEST(CSingleLockTest, DestructorUnlocksOnlyWhatItLocked) {
  CCriticalSection section;
  {
    CSingleLock lock(&section, TRUE);
    EXPECT_TRUE(lock.Lock());  // already held: not taken a second time
    EXPECT_FALSE(TryElsewhere(section, 0));
  }
  EXPECT_TRUE(TryElsewhere(section, 0));

  CSingleLock lock(&section);
  EXPECT_TRUE(lock.Unlock());  // holding nothing: nothing to give back
  section.Lock();
  {
    CSingleLock other(&section);  // never locked: its destructor leaves the section alone
  }
  EXPECT_FALSE(TryElsewhere(section, 0));
  EXPECT_TRUE(lock.Lock());
  EXPECT_TRUE(lock.Unlock());
  EXPECT_FALSE(lock.IsLocked());
  EXPECT_FALSE(TryElsewhere(section, 0));  // the direct Lock above is still held
  section.Unlock();
  EXPECT_TRUE(TryElsewhere(section, 0));
}

TEST(CSingleLockTest, NullObjectThrowsInvalidArg) {
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([] { CSingleLock lock(nullptr); }));
}

TEST(CCriticalSectionTest, ExcludesOtherThreads) {
  CCriticalSection section;
  int shared = 0;  // plain int: only the section keeps the threads apart
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        CSingleLock lock(&section, TRUE);
        ++shared;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(shared, 2000);
}

}  // namespace
