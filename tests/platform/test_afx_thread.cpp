// CWinThread, AfxBeginThread and the thread-handle calls: the start gate, suspend counts and
// cooperative pauses, the auto-delete rule, waits, and bad handles.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/afx/CWinThread.h"
#include "platform/win/HandleTable.h"
#include "platform/win/kernel.h"

namespace {

// A one-shot signal between threads.
class Gate {
 public:
  void Open() { promise_.set_value(); }
  void Wait() const { future_.wait(); }

 private:
  std::promise<void> promise_;
  std::shared_future<void> future_ = promise_.get_future().share();
};

struct Context {
  std::atomic<bool> ran{false};
  std::atomic<bool> after{false};
  std::atomic<DWORD> threadId{0};
  Gate entered;
  Gate go;
  Gate done;
  void (*suspendPoint)() = nullptr;
  HANDLE self = nullptr;
};

UINT Routine(LPVOID param) {
  auto* c = static_cast<Context*>(param);
  c->threadId = GetCurrentThreadId();
  c->ran = true;
  return 42;
}

// Enters, waits for the go, passes the context's suspend point, returns 7.
UINT PausingRoutine(LPVOID param) {
  auto* c = static_cast<Context*>(param);
  c->entered.Open();
  c->go.Wait();
  c->suspendPoint();
  c->after = true;
  return 7;
}

UINT SelfSuspendingRoutine(LPVOID param) {
  auto* c = static_cast<Context*>(param);
  c->entered.Open();
  ::SuspendThread(c->self);
  c->after = true;
  return 0;
}

// A thread object the test owns (m_bAutoDelete FALSE), created suspended.
std::unique_ptr<CWinThread> BeginSuspended(AFX_THREADPROC proc, Context* c) {
  CWinThread* thread = AfxBeginThread(proc, c, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  if (thread) thread->m_bAutoDelete = FALSE;
  return std::unique_ptr<CWinThread>(thread);
}

DWORD ExitCode(HANDLE h) {
  DWORD code = 0xDEAD;
  return GetExitCodeThread(h, &code) ? code : 0xDEAD;
}

TEST(CWinThreadTest, CreatedSuspendedDoesNotRunUntilResumed) {
  Context c;
  std::unique_ptr<CWinThread> t = BeginSuspended(Routine, &c);
  ASSERT_TRUE(t);
  EXPECT_NE(t->m_hThread, nullptr);
  EXPECT_NE(t->m_nThreadID, 0u);
  EXPECT_EQ(WaitForSingleObject(*t, 50), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_FALSE(c.ran);
  EXPECT_EQ(ExitCode(*t), static_cast<DWORD>(STILL_ACTIVE));

  EXPECT_EQ(t->ResumeThread(), 1u);
  EXPECT_EQ(WaitForSingleObject(*t, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(c.ran);
  EXPECT_EQ(c.threadId.load(), t->m_nThreadID);
  EXPECT_EQ(ExitCode(*t), 42u);
  EXPECT_EQ(WaitForSingleObject(*t, 0), static_cast<DWORD>(WAIT_OBJECT_0));  // stays signalled
}

TEST(CWinThreadTest, SuspendAndResumeReturnThePreviousCount) {
  Context c;
  std::unique_ptr<CWinThread> t = BeginSuspended(Routine, &c);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->SuspendThread(), 1u);
  EXPECT_EQ(t->SuspendThread(), 2u);
  EXPECT_EQ(t->ResumeThread(), 3u);
  EXPECT_EQ(t->ResumeThread(), 2u);
  EXPECT_FALSE(c.ran);
  EXPECT_EQ(t->ResumeThread(), 1u);  // 0 now: it starts
  EXPECT_EQ(t->ResumeThread(), 0u);  // never below 0
  ASSERT_EQ(WaitForSingleObject(*t, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(c.ran);
  EXPECT_EQ(t->ResumeThread(), 0u);
  EXPECT_EQ(t->SuspendThread(), 0xFFFFFFFFu);  // an ended thread cannot be suspended
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(CWinThreadTest, SuspendCountHasALimit) {
  Context c;
  std::unique_ptr<CWinThread> t = BeginSuspended(Routine, &c);
  ASSERT_TRUE(t);
  for (DWORD n = 1; n < MAXIMUM_SUSPEND_COUNT; ++n) ASSERT_EQ(t->SuspendThread(), n);
  EXPECT_EQ(t->SuspendThread(), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), 156u);  // ERROR_SIGNAL_REFUSED
  for (DWORD n = MAXIMUM_SUSPEND_COUNT; n > 0; --n) ASSERT_EQ(t->ResumeThread(), n);
  EXPECT_EQ(WaitForSingleObject(*t, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
}

void SleepZero() { Sleep(0); }
void SleepOne() { Sleep(1); }

struct SuspendPoint {
  const char* name;
  void (*pass)();
};

class SuspendPointTest : public ::testing::TestWithParam<SuspendPoint> {};

TEST_P(SuspendPointTest, RunningThreadPausesThereUntilResumed) {
  Context c;
  c.suspendPoint = GetParam().pass;
  std::unique_ptr<CWinThread> t = BeginSuspended(PausingRoutine, &c);
  ASSERT_TRUE(t);
  ASSERT_EQ(t->ResumeThread(), 1u);
  c.entered.Wait();
  EXPECT_EQ(t->SuspendThread(), 0u);
  c.go.Open();
  EXPECT_EQ(WaitForSingleObject(*t, 100), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_FALSE(c.after);
  EXPECT_EQ(t->ResumeThread(), 1u);
  EXPECT_EQ(WaitForSingleObject(*t, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(c.after);
  EXPECT_EQ(ExitCode(*t), 7u);
}

INSTANTIATE_TEST_SUITE_P(Points, SuspendPointTest,
                         ::testing::Values(SuspendPoint{"SleepZero", &SleepZero},
                                           SuspendPoint{"SleepOne", &SleepOne},
                                           SuspendPoint{"AfxThreadSuspendPoint",
                                                        &AfxThreadSuspendPoint}),
                         [](const ::testing::TestParamInfo<SuspendPoint>& info) {
                           return std::string(info.param.name);
                         });

TEST(CWinThreadTest, ThreadThatSuspendsItselfStopsAtOnce) {
  Context c;
  std::unique_ptr<CWinThread> t = BeginSuspended(SelfSuspendingRoutine, &c);
  ASSERT_TRUE(t);
  c.self = t->m_hThread;
  ASSERT_EQ(t->ResumeThread(), 1u);
  c.entered.Wait();
  // Until the thread has suspended itself, the count found here is 0.
  while (t->SuspendThread() == 0) t->ResumeThread();
  EXPECT_FALSE(c.after);  // it is held inside its own SuspendThread
  EXPECT_EQ(t->ResumeThread(), 2u);
  EXPECT_EQ(t->ResumeThread(), 1u);
  EXPECT_EQ(WaitForSingleObject(*t, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(c.after);
}

class ProbeThread : public CWinThread {
 public:
  ProbeThread(Context* c, std::atomic<int>* destroyedOn)
      : CWinThread(Routine, c), destroyedOn_(destroyedOn), owner_(std::this_thread::get_id()) {}
  ~ProbeThread() override { *destroyedOn_ = std::this_thread::get_id() == owner_ ? 1 : 2; }

 private:
  std::atomic<int>* destroyedOn_;  // 1: the creating thread, 2: another one
  std::thread::id owner_;
};

TEST(CWinThreadTest, AutoDeleteObjectDeletesItselfOnItsThread) {
  Context c;
  std::atomic<int> destroyedOn{0};
  auto* t = new ProbeThread(&c, &destroyedOn);
  EXPECT_TRUE(t->m_bAutoDelete);  // the platform's default
  ASSERT_TRUE(t->CreateThread(CREATE_SUSPENDED));
  const HANDLE h = t->m_hThread;
  ASSERT_EQ(::ResumeThread(h), 1u);  // from here on the object may be gone
  // Either the wait saw the end (which comes after the deletion) or the handle was closed with
  // the object first.
  const DWORD waited = WaitForSingleObject(h, INFINITE);
  EXPECT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_FAILED) << waited;
  EXPECT_EQ(destroyedOn.load(), 2);
  EXPECT_TRUE(c.ran);
  DWORD code;
  EXPECT_FALSE(GetExitCodeThread(h, &code));  // the object closed its handle
}

TEST(CWinThreadTest, AfxBeginThreadObjectsDeleteThemselves) {
  Context c;
  CWinThread* t = AfxBeginThread(Routine, &c, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->m_bAutoDelete);
  const HANDLE h = t->m_hThread;
  ::ResumeThread(h);
  WaitForSingleObject(h, INFINITE);  // returns once the thread ended or its object closed it
  EXPECT_TRUE(c.ran);
  EXPECT_EQ(WaitForSingleObject(h, 0), static_cast<DWORD>(WAIT_FAILED));
  // Not deleting t here is the point: the leak checker reports it if the thread did not.
}

TEST(CWinThreadTest, OwnedObjectKeepsTheHandleUntilDeleted) {
  Context c;
  std::unique_ptr<CWinThread> t = BeginSuspended(Routine, &c);
  ASSERT_TRUE(t);
  const HANDLE h = t->m_hThread;
  t->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(h, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(ExitCode(h), 42u);
  EXPECT_EQ(ExitCode(h), 42u);
  t.reset();
  DWORD code;
  EXPECT_FALSE(GetExitCodeThread(h, &code));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(h, 0), static_cast<DWORD>(WAIT_FAILED));
}

TEST(CWinThreadTest, DeletingAnUnstartedThreadNeverRunsItsRoutine) {
  Context c;
  std::unique_ptr<CWinThread> t = BeginSuspended(Routine, &c);
  ASSERT_TRUE(t);
  const HANDLE h = t->m_hThread;
  t.reset();  // returns: nothing is left waiting for a resume
  EXPECT_FALSE(c.ran);
  EXPECT_EQ(::ResumeThread(h), 0xFFFFFFFFu);
}

// Owns its context through the parameter, so the context outlives the test if need be.
UINT OwningRoutine(LPVOID param) {
  std::unique_ptr<std::shared_ptr<Context>> own(static_cast<std::shared_ptr<Context>*>(param));
  Context& c = **own;
  c.entered.Open();
  c.go.Wait();
  c.after = true;
  c.done.Open();
  return 0;
}

TEST(CWinThreadTest, DeletingARunningThreadsObjectLetsItRunOn) {
  auto c = std::make_shared<Context>();
  CWinThread* raw = AfxBeginThread(OwningRoutine, new std::shared_ptr<Context>(c),
                                   THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(raw, nullptr);
  std::unique_ptr<CWinThread> t(raw);
  t->m_bAutoDelete = FALSE;
  const HANDLE h = t->m_hThread;
  t->ResumeThread();
  c->entered.Wait();
  t.reset();  // the routine is running: the thread is let go, not joined
  EXPECT_EQ(WaitForSingleObject(h, 0), static_cast<DWORD>(WAIT_FAILED));
  c->go.Open();
  c->done.Wait();  // the routine finished on its own; its context lives on through the parameter
  EXPECT_TRUE(c->after);
}

TEST(CWinThreadTest, Priorities) {
  Context c;
  CWinThread* raw = AfxBeginThread(Routine, &c, THREAD_PRIORITY_HIGHEST, 0, CREATE_SUSPENDED);
  ASSERT_NE(raw, nullptr);
  raw->m_bAutoDelete = FALSE;
  std::unique_ptr<CWinThread> t(raw);
  EXPECT_EQ(t->GetThreadPriority(), THREAD_PRIORITY_HIGHEST);
  for (int p : {-15, -2, -1, 0, 1, 2, 15}) {
    EXPECT_TRUE(t->SetThreadPriority(p)) << p;
    EXPECT_EQ(GetThreadPriority(*t), p);
  }
  for (int p : {-16, -3, 3, 14, 16, 100}) {
    SetLastError(0);
    EXPECT_FALSE(SetThreadPriority(*t, p)) << p;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(t->GetThreadPriority(), 15);
  }
  t->ResumeThread();
  EXPECT_EQ(WaitForSingleObject(*t, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST(CWinThreadTest, BadHandlesAreRefused) {
  Context c;
  std::unique_ptr<CWinThread> closed = BeginSuspended(Routine, &c);
  ASSERT_TRUE(closed);
  const HANDLE closedHandle = closed->m_hThread;
  EXPECT_TRUE(zar::afx::CloseThreadHandle(closedHandle));
  const HANDLE otherKind = reinterpret_cast<HANDLE>(
      zar::win::HandleLayout::Make(zar::win::handle_tag::kFile, 1, 0));
  const HANDLE cases[] = {nullptr, INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(0x1234),
                          closedHandle, otherKind};
  for (HANDLE h : cases) {
    DWORD code;
    SetLastError(0);
    EXPECT_EQ(::ResumeThread(h), 0xFFFFFFFFu);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(::SuspendThread(h), 0xFFFFFFFFu);
    EXPECT_FALSE(SetThreadPriority(h, 0));
    EXPECT_EQ(GetThreadPriority(h), THREAD_PRIORITY_ERROR_RETURN);
    EXPECT_FALSE(GetExitCodeThread(h, &code));
    SetLastError(0);
    EXPECT_EQ(WaitForSingleObject(h, 0), static_cast<DWORD>(WAIT_FAILED));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(zar::afx::CloseThreadHandle(h));
  }
  EXPECT_EQ(closed->ResumeThread(), 0xFFFFFFFFu);  // the object's own handle is closed too
  closed.reset();  // still safe: the unstarted thread is let go and joined

  std::unique_ptr<CWinThread> live = BeginSuspended(Routine, &c);
  ASSERT_TRUE(live);
  SetLastError(0);
  EXPECT_FALSE(GetExitCodeThread(*live, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  live->ResumeThread();
  EXPECT_EQ(WaitForSingleObject(*live, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST(CWinThreadTest, CreationRefusals) {
  EXPECT_EQ(AfxBeginThread(nullptr, nullptr), nullptr);
  Context c;
  CWinThread uncreated(Routine, &c);
  EXPECT_EQ(uncreated.m_hThread, nullptr);
  EXPECT_EQ(uncreated.SuspendThread(), 0xFFFFFFFFu);
  EXPECT_EQ(uncreated.ResumeThread(), 0xFFFFFFFFu);
  std::unique_ptr<CWinThread> t = BeginSuspended(Routine, &c);
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->CreateThread());  // one thread per object
  t->ResumeThread();
  EXPECT_EQ(WaitForSingleObject(*t, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
}

}  // namespace

TEST(CWinThreadTest, ThreadHandlesCloseThroughCloseHandle) {
  Context c;
  std::unique_ptr<CWinThread> t = BeginSuspended(Routine, &c);
  ASSERT_TRUE(t);
  const HANDLE h = t->m_hThread;
  t->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(h, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(CloseHandle(h));
  DWORD code;
  EXPECT_FALSE(GetExitCodeThread(h, &code));
  EXPECT_FALSE(CloseHandle(h));  // a second close is refused
  t.reset();                     // the object copes with a handle closed under it
}
