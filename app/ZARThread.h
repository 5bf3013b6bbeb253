// ZARThread: the base class of background workers. A subclass supplies the body (Run); the base
// runs it on a platform thread, lets the owner suspend, resume, re-prioritise and stop it
// cooperatively, and wait until it has finished. While a body runs, its thread object is listed
// in the application's thread list (ZARThreadList), so that the application can tell whether
// background work is going on.
//
// The thread procedure: sleep 100 ms; end at once (exit code 0) when a stop was requested; take
// the run lock in attempts of up to 1000 ms, ending between them if a stop was requested and
// sleeping 100 ms otherwise; unless a stop was requested meanwhile, list the thread, run the body
// and take it off the list; release the run lock; set the finished flag — the worker's last
// touch of this object, so that an owner may delete it as soon as IsFinished() is true.
//
// Suspension is the platform's, which is cooperative here: a suspended worker pauses at its next
// suspend point (Sleep among them).
#pragma once

#include <atomic>

#include "foundation/TArray.h"
#include "platform/afx/CCriticalSection.h"
#include "platform/afx/CWinThread.h"

class ZARThread {
 public:
  ZARThread();
  // Does not stop a running thread: the owner waits for it first (WaitForExit).
  virtual ~ZARThread();
  ZARThread(const ZARThread&) = delete;
  ZARThread& operator=(const ZARThread&) = delete;

  // The body; its result is the thread's exit code.
  virtual int Run() = 0;

  // Begins the platform thread (normal priority, default stack, running at once). True when the
  // thread was created; false when it could not be, or was started before.
  bool Start();
  // The platform's previous suspend count (0 before Start). The count kept here goes up with
  // each successful suspension, and down with each resumption but not below 0.
  unsigned long SuspendThread();
  unsigned long ResumeThread();
  bool IsSuspended() const { return m_nSuspendCount.load() != 0; }
  // The platform's priority change; 0 before Start.
  int SetThreadPriority(int priority);

  // The stop request: the body polls ShouldTerminate() and returns.
  void Terminate() { m_bStop.store(true); }
  bool ShouldTerminate() const { return m_bStop.load(); }
  void TerminateAndWait();
  // Resumes the platform thread until the platform reports it running, and clears the count.
  void Restart();
  // Resumes a suspended worker (it could never finish otherwise), then waits until it has
  // finished: the run lock is held for the whole body. Returns at once for a thread that was
  // never started.
  void WaitForExit();

  bool IsFinished() const { return m_bFinished.load(); }
  void SetFinished() { m_bFinished.store(true); }
  // The thread's exit code once it has finished; false before (and before Start).
  bool GetExitCode(unsigned long* code) const;

 private:
  static UINT ThreadProcedure(LPVOID param);

  std::atomic<bool> m_bStop{false};
  std::atomic<bool> m_bFinished{false};
  CWinThread* m_pThread = nullptr;  // owned; kept until this object goes
  std::atomic<int> m_nSuspendCount{0};
  CCriticalSection m_runLock;
};

// The workers whose body is running, and the lock that guards the list: the application owns
// one (with its application lock, which also guards its notification queue) and installs it
// with ZARSetThreadList. Every change and every look is made under the lock, taken in attempts
// of 1000 ms separated by 100 ms pauses.
class ZARThreadList {
 public:
  // With the lock that guards the list (null: a lock of its own).
  explicit ZARThreadList(CCriticalSection* lock);
  ZARThreadList(const ZARThreadList&) = delete;
  ZARThreadList& operator=(const ZARThreadList&) = delete;

  bool HasThreads() const;
  int GetCount() const;
  bool Contains(const ZARThread* thread) const;
  // A copy of the list as it is now.
  TArray<ZARThread*> GetThreads() const;

  void Add(ZARThread* thread);
  void Remove(ZARThread* thread);  // the first entry of that thread

 private:
  class Guard;

  CCriticalSection m_ownLock;
  CCriticalSection* m_pLock;
  TArray<ZARThread*> m_threads;
};

// The list workers enter while their body runs; null (the default) leaves them unlisted. The
// list must outlive every worker that runs while it is installed.
void ZARSetThreadList(ZARThreadList* list);
ZARThreadList* ZARGetThreadList();
