#include "app/ZARThread.h"

namespace {

constexpr DWORD kStartDelay = 100;   // ms before the procedure looks at anything
constexpr DWORD kLockAttempt = 1000;  // ms per attempt at a lock
constexpr DWORD kPause = 100;         // ms between attempts and polls

std::atomic<ZARThreadList*> g_threadList{nullptr};

}  // namespace

void ZARSetThreadList(ZARThreadList* list) { g_threadList.store(list); }

ZARThreadList* ZARGetThreadList() { return g_threadList.load(); }

// ---------------------------------------------------------------------------------------------

ZARThread::ZARThread() = default;

ZARThread::~ZARThread() { delete m_pThread; }

bool ZARThread::Start() {
  if (m_pThread) return false;
  CWinThread* thread =
      AfxBeginThread(&ZARThread::ThreadProcedure, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  if (!thread) return false;
  // Kept until this object goes, so that suspending, resuming and the exit code keep working
  // after the procedure has returned. Set while the thread is still suspended.
  thread->m_bAutoDelete = FALSE;
  m_pThread = thread;
  thread->ResumeThread();
  return true;
}

UINT ZARThread::ThreadProcedure(LPVOID param) {
  ZARThread* self = static_cast<ZARThread*>(param);
  Sleep(kStartDelay);
  if (self->ShouldTerminate()) {
    self->SetFinished();
    return 0;
  }
  while (!self->m_runLock.Lock(kLockAttempt)) {
    if (self->ShouldTerminate()) {
      self->SetFinished();
      return 0;
    }
    Sleep(kPause);
  }
  int exitCode = 0;
  if (!self->ShouldTerminate()) {
    ZARThreadList* list = ZARGetThreadList();
    if (list) list->Add(self);
    exitCode = self->Run();
    if (list) list->Remove(self);
  }
  self->m_runLock.Unlock();
  // Last: once finished is seen the owner may delete this object.
  self->SetFinished();
  return static_cast<UINT>(exitCode);
}

unsigned long ZARThread::SuspendThread() {
  if (!m_pThread) return 0;
  const DWORD previous = m_pThread->SuspendThread();
  if (previous != 0xFFFFFFFF) ++m_nSuspendCount;
  return previous;
}

unsigned long ZARThread::ResumeThread() {
  if (!m_pThread) return 0;
  const DWORD previous = m_pThread->ResumeThread();
  int count = m_nSuspendCount.load();
  while (count > 0 && !m_nSuspendCount.compare_exchange_weak(count, count - 1)) {
  }
  return previous;
}

int ZARThread::SetThreadPriority(int priority) {
  if (!m_pThread) return 0;
  return m_pThread->SetThreadPriority(priority);
}

void ZARThread::TerminateAndWait() {
  Terminate();
  WaitForExit();
}

void ZARThread::Restart() {
  if (m_pThread) {
    DWORD previous;
    do {
      previous = m_pThread->ResumeThread();
    } while (previous != 0xFFFFFFFF && previous > 1);
  }
  m_nSuspendCount.store(0);
}

void ZARThread::WaitForExit() {
  if (!m_pThread) return;  // never started: nothing will ever set finished
  while (m_nSuspendCount.load() > 0) ResumeThread();
  while (!IsFinished()) {
    m_runLock.Lock();
    const bool finished = IsFinished();
    m_runLock.Unlock();
    if (!finished) Sleep(kPause);
  }
}

bool ZARThread::GetExitCode(unsigned long* code) const {
  if (!m_pThread || !code || !IsFinished()) return false;
  // Finished is set just before the procedure returns its code.
  WaitForSingleObject(m_pThread->m_hThread, INFINITE);
  DWORD exitCode = 0;
  if (!GetExitCodeThread(m_pThread->m_hThread, &exitCode) || exitCode == STILL_ACTIVE) return false;
  *code = exitCode;
  return true;
}

// ---------------------------------------------------------------------------------------------

ZARThreadList::ZARThreadList(CCriticalSection* lock) : m_pLock(lock ? lock : &m_ownLock) {
  m_threads.SetSize(0, 1);
}

// Held for a scope; taken in attempts, never with an unbounded wait.
class ZARThreadList::Guard {
 public:
  explicit Guard(CCriticalSection* lock) : m_lock(lock) {
    while (!m_lock.Lock(kLockAttempt)) Sleep(kPause);
  }

 private:
  CSingleLock m_lock;
};

bool ZARThreadList::HasThreads() const { return GetCount() > 0; }

int ZARThreadList::GetCount() const {
  Guard guard(m_pLock);
  return m_threads.GetSize();
}

bool ZARThreadList::Contains(const ZARThread* thread) const {
  Guard guard(m_pLock);
  for (int i = 0; i < m_threads.GetSize(); ++i)
    if (m_threads[i] == thread) return true;
  return false;
}

TArray<ZARThread*> ZARThreadList::GetThreads() const {
  Guard guard(m_pLock);
  return m_threads;
}

void ZARThreadList::Add(ZARThread* thread) {
  Guard guard(m_pLock);
  m_threads.Add(thread);
}

void ZARThreadList::Remove(ZARThread* thread) {
  Guard guard(m_pLock);
  for (int i = 0; i < m_threads.GetSize(); ++i) {
    if (m_threads[i] == thread) {
      m_threads.RemoveAt(i);
      return;
    }
  }
}
