// Worker threads: start, stop, suspend and resume, waiting, and the application's thread list
// under concurrent starts and ends. Every wait here is for an event, never for a time.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/ZARThread.h"

namespace {

// A one-shot event.
class Event {
 public:
  void Set() {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = true;
    changed_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return set_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool set_ = false;
};

class Worker : public ZARThread {
 public:
  explicit Worker(std::function<int(Worker&)> body = nullptr) : body_(std::move(body)) {}
  int Run() override {
    runs.fetch_add(1);
    return body_ ? body_(*this) : 3;
  }
  std::atomic<int> runs{0};

 private:
  std::function<int(Worker&)> body_;
};

class ZARThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { ZARSetThreadList(&list_); }
  void TearDown() override { ZARSetThreadList(nullptr); }

  CCriticalSection lock_;  // stands for the application lock
  ZARThreadList list_{&lock_};
};

TEST_F(ZARThreadTest, AStartedWorkerRunsItsBodyOnceAndEndsWithItsExitCode) {
  Worker worker;
  EXPECT_FALSE(worker.IsFinished());
  ASSERT_TRUE(worker.Start());
  EXPECT_FALSE(worker.Start());  // one platform thread per worker
  worker.WaitForExit();
  EXPECT_TRUE(worker.IsFinished());
  EXPECT_EQ(worker.runs.load(), 1);
  unsigned long code = 0;
  EXPECT_TRUE(worker.GetExitCode(&code));
  EXPECT_EQ(code, 3u);
}

TEST_F(ZARThreadTest, AStopRequestedBeforeTheProcedureStartsEndsItWithoutRunningTheBody) {
  Worker worker;
  worker.Terminate();
  ASSERT_TRUE(worker.Start());
  worker.WaitForExit();
  EXPECT_TRUE(worker.IsFinished());
  EXPECT_EQ(worker.runs.load(), 0);
  unsigned long code = 9;
  EXPECT_TRUE(worker.GetExitCode(&code));
  EXPECT_EQ(code, 0u);
}

TEST_F(ZARThreadTest, TheBodyPollsTheStopRequest) {
  Event running;
  Worker worker([&](Worker& self) {
    running.Set();
    while (!self.ShouldTerminate()) Sleep(1);
    return 5;
  });
  ASSERT_TRUE(worker.Start());
  running.Wait();
  worker.TerminateAndWait();
  EXPECT_TRUE(worker.IsFinished());
  unsigned long code = 0;
  EXPECT_TRUE(worker.GetExitCode(&code));
  EXPECT_EQ(code, 5u);
}

TEST_F(ZARThreadTest, WaitingResumesATwiceSuspendedWorker) {
  Worker worker;
  ASSERT_TRUE(worker.Start());
  EXPECT_EQ(worker.SuspendThread(), 0u);
  EXPECT_EQ(worker.SuspendThread(), 1u);
  EXPECT_TRUE(worker.IsSuspended());
  worker.WaitForExit();
  EXPECT_FALSE(worker.IsSuspended());
  EXPECT_TRUE(worker.IsFinished());
  EXPECT_EQ(worker.runs.load(), 1);
}

TEST_F(ZARThreadTest, ASuspendedBodyPausesUntilResumed) {
  Event running;
  Event suspended;
  std::atomic<int> steps{0};
  Worker worker([&](Worker& self) {
    running.Set();
    suspended.Wait();
    while (!self.ShouldTerminate()) {
      Sleep(1);  // a suspend point
      steps.fetch_add(1);
    }
    return 0;
  });
  ASSERT_TRUE(worker.Start());
  running.Wait();
  worker.SuspendThread();
  suspended.Set();  // the body's next Sleep is a suspend point: it takes no step while suspended
  std::this_thread::yield();
  EXPECT_EQ(steps.load(), 0);
  EXPECT_EQ(worker.ResumeThread(), 1u);
  EXPECT_FALSE(worker.IsSuspended());
  while (steps.load() < 2) std::this_thread::yield();
  worker.TerminateAndWait();
  EXPECT_TRUE(worker.IsFinished());
}

TEST_F(ZARThreadTest, RestartClearsTheSuspendCount) {
  Worker worker;
  ASSERT_TRUE(worker.Start());
  worker.SuspendThread();
  worker.SuspendThread();
  worker.SuspendThread();
  worker.Restart();
  EXPECT_FALSE(worker.IsSuspended());
  worker.WaitForExit();
  EXPECT_EQ(worker.runs.load(), 1);
}

TEST_F(ZARThreadTest, ResumingAWorkerThatWasNeverSuspendedLeavesTheCountAt0) {
  Worker worker;
  EXPECT_EQ(worker.ResumeThread(), 0u);  // not started
  EXPECT_EQ(worker.SuspendThread(), 0u);
  EXPECT_EQ(worker.SetThreadPriority(THREAD_PRIORITY_HIGHEST), 0);
  EXPECT_FALSE(worker.IsSuspended());
  ASSERT_TRUE(worker.Start());
  worker.ResumeThread();
  EXPECT_FALSE(worker.IsSuspended());
  EXPECT_NE(worker.SetThreadPriority(THREAD_PRIORITY_BELOW_NORMAL), 0);
  worker.WaitForExit();
}

TEST_F(ZARThreadTest, WaitingForAWorkerThatNeverStartedReturnsAtOnce) {
  Worker worker;
  worker.WaitForExit();
  worker.TerminateAndWait();
  EXPECT_FALSE(worker.IsFinished());
  EXPECT_EQ(worker.runs.load(), 0);
  unsigned long code = 0;
  EXPECT_FALSE(worker.GetExitCode(&code));
}

TEST_F(ZARThreadTest, TheWorkerIsListedExactlyWhileItsBodyRuns) {
  Event running;
  Event release;
  Worker* self = nullptr;
  Worker worker([&](Worker& w) {
    self = &w;
    running.Set();
    release.Wait();
    return 0;
  });
  EXPECT_FALSE(list_.HasThreads());
  ASSERT_TRUE(worker.Start());
  running.Wait();
  EXPECT_TRUE(list_.HasThreads());
  EXPECT_TRUE(list_.Contains(&worker));
  EXPECT_EQ(self, &worker);
  TArray<ZARThread*> threads = list_.GetThreads();
  ASSERT_EQ(threads.GetSize(), 1);
  EXPECT_EQ(threads[0], &worker);
  release.Set();
  worker.WaitForExit();
  EXPECT_FALSE(list_.HasThreads());
}

TEST_F(ZARThreadTest, WithoutAnInstalledListWorkersRunUnlisted) {
  ZARSetThreadList(nullptr);
  Worker worker;
  ASSERT_TRUE(worker.Start());
  worker.WaitForExit();
  EXPECT_EQ(worker.runs.load(), 1);
  EXPECT_FALSE(list_.HasThreads());
}

// Many workers started from several threads at once: each finds itself listed while it runs,
// the list never holds a worker twice, and it is empty at the end.
TEST_F(ZARThreadTest, TheListStaysConsistentUnderConcurrentStartsAndEnds) {
  constexpr int kOwners = 4;
  constexpr int kPerOwner = 6;
  std::atomic<int> running{0};
  std::atomic<int> problems{0};
  std::vector<std::unique_ptr<Worker>> workers;
  for (int i = 0; i < kOwners * kPerOwner; ++i) {
    workers.push_back(std::make_unique<Worker>([&](Worker& self) {
      running.fetch_add(1);
      if (!list_.Contains(&self)) problems.fetch_add(1);
      const TArray<ZARThread*> snapshot = list_.GetThreads();
      for (int a = 0; a < snapshot.GetSize(); ++a)
        for (int b = a + 1; b < snapshot.GetSize(); ++b)
          if (snapshot[a] == snapshot[b]) problems.fetch_add(1);
      running.fetch_sub(1);
      return 0;
    }));
  }
  std::vector<std::thread> owners;
  for (int o = 0; o < kOwners; ++o) {
    owners.emplace_back([&, o] {
      for (int i = 0; i < kPerOwner; ++i) EXPECT_TRUE(workers[o * kPerOwner + i]->Start());
      for (int i = 0; i < kPerOwner; ++i) workers[o * kPerOwner + i]->WaitForExit();
    });
  }
  for (std::thread& t : owners) t.join();
  EXPECT_EQ(problems.load(), 0);
  EXPECT_FALSE(list_.HasThreads());
  for (const auto& w : workers) {
    EXPECT_TRUE(w->IsFinished());
    EXPECT_EQ(w->runs.load(), 1);
  }
}

// An owner may delete a worker the moment it is seen finished: the worker touches nothing of
// it after that (ASan and TSan would report it).
TEST_F(ZARThreadTest, AWorkerSeenFinishedCanBeDeletedAtOnce) {
  for (int i = 0; i < 8; ++i) {
    auto* worker = new Worker;
    ASSERT_TRUE(worker->Start());
    while (!worker->IsFinished()) std::this_thread::yield();
    delete worker;
  }
  EXPECT_FALSE(list_.HasThreads());
}

}  // namespace
