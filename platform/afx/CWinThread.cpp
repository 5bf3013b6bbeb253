#include "platform/afx/CWinThread.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>

#include "platform/win/HandleTable.h"

#ifndef ERROR_SIGNAL_REFUSED
#define ERROR_SIGNAL_REFUSED 156L
#endif

namespace zar::afx::detail {

// What a thread handle names. Shared by the handle table, the thread and the CWinThread object,
// so it outlives whichever of them goes first.
struct ThreadState {
  std::mutex mutex;
  std::condition_variable changed;  // any of the fields below changed
  AFX_THREADPROC proc = nullptr;
  LPVOID param = nullptr;
  DWORD suspendCount = 0;
  int priority = THREAD_PRIORITY_NORMAL;
  DWORD threadId = 0;
  bool idKnown = false;
  bool started = false;    // the routine was entered
  bool returned = false;   // the routine came back
  bool cancelled = false;  // the object went away before the routine was entered
  bool finished = false;   // the thread is done: waits return, the exit code is final
  DWORD exitCode = STILL_ACTIVE;
  CWinThread* object = nullptr;  // null once the object is being destroyed
};

}  // namespace zar::afx::detail

namespace {

using zar::afx::detail::ThreadState;

// Never destroyed: a detached thread may close its handle while the process is ending.
zar::win::HandleTable<ThreadState>& Threads() {
  static auto* table = new zar::win::HandleTable<ThreadState>(zar::afx::kThreadHandleTag);
  return *table;
}

thread_local ThreadState* t_current = nullptr;  // the state of the calling thread, if ours

std::shared_ptr<ThreadState> Lookup(HANDLE hThread) {
  std::shared_ptr<ThreadState> state = Threads().Get(hThread);
  if (!state) SetLastError(ERROR_INVALID_HANDLE);
  return state;
}

void InstallSuspendPoint() {
  static std::once_flag once;
  std::call_once(once, [] {
    zar::win::SetSuspendPointHook(&AfxThreadSuspendPoint);
    // Thread handles close through CloseHandle like every other kernel handle.
    zar::win::RegisterCloseHandler(zar::afx::kThreadHandleTag, [](HANDLE h) -> BOOL {
      return zar::afx::CloseThreadHandle(h) ? TRUE : FALSE;
    });
  });
}

void ThreadMain(std::shared_ptr<ThreadState> state) {
  t_current = state.get();
  {
    std::unique_lock<std::mutex> lock(state->mutex);
    state->threadId = GetCurrentThreadId();
    state->idKnown = true;
    state->changed.notify_all();
    state->changed.wait(lock, [&] { return state->suspendCount == 0 || state->cancelled; });
    if (state->cancelled) {
      state->exitCode = 0;
      state->finished = true;
      state->changed.notify_all();
      t_current = nullptr;
      return;
    }
    state->started = true;
  }
  const UINT exitCode = state->proc(state->param);
  CWinThread* autoDelete = nullptr;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->returned = true;
    // Read under the lock: an owner that deletes its (not auto-deleting) object meanwhile waits
    // for it in the destructor.
    if (state->object && state->object->m_bAutoDelete) autoDelete = state->object;
  }
  if (autoDelete) autoDelete->Delete();
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->exitCode = exitCode;
    state->finished = true;
    state->changed.notify_all();
  }
  t_current = nullptr;
}

bool ValidPriority(int nPriority) {
  return (nPriority >= THREAD_PRIORITY_LOWEST && nPriority <= THREAD_PRIORITY_HIGHEST) ||
         nPriority == THREAD_PRIORITY_IDLE || nPriority == THREAD_PRIORITY_TIME_CRITICAL;
}

}  // namespace

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam) {}

CWinThread::~CWinThread() {
  bool join = false;
  if (m_state) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->object = nullptr;
    if (!m_state->started && !m_state->finished) {
      // Its handle goes away with this object, so nobody could resume it: let it end unstarted.
      m_state->cancelled = true;
      m_state->changed.notify_all();
      join = true;
    } else {
      join = m_state->returned;  // only the last few steps are left
    }
  }
  if (m_thread.joinable()) {
    if (join && m_thread.get_id() != std::this_thread::get_id())
      m_thread.join();
    else
      m_thread.detach();  // running on, or this is the thread deleting its own object
  }
  if (m_hOwn) Threads().Remove(m_hOwn);
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT /*nStackSize*/,
                              LPSECURITY_ATTRIBUTES /*lpSecurityAttrs*/) {
  if (m_state || !m_pfnThreadProc) return FALSE;
  InstallSuspendPoint();
  std::shared_ptr<ThreadState> state;
  try {
    state = std::make_shared<ThreadState>();
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  state->proc = m_pfnThreadProc;
  state->param = m_pThreadParams;
  state->object = this;
  // Always created suspended, so the routine cannot end (and delete this object) before the
  // members are set; resumed below when the caller did not ask for suspension.
  state->suspendCount = 1;
  HANDLE handle = Threads().AddAs<void>(state);
  if (!handle) return FALSE;
  try {
    m_thread = std::thread(ThreadMain, state);
  } catch (const std::exception&) {
    Threads().Remove(handle);
    return FALSE;
  }
  {
    std::unique_lock<std::mutex> lock(state->mutex);
    state->changed.wait(lock, [&] { return state->idKnown; });
    m_nThreadID = state->threadId;
  }
  m_state = state;
  m_hThread = m_hOwn = handle;
  if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(handle);
  return TRUE;
}

int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
BOOL CWinThread::SetThreadPriority(int nPriority) {
  return ::SetThreadPriority(m_hThread, nPriority);
}
DWORD CWinThread::SuspendThread() { return ::SuspendThread(m_hThread); }
DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

void CWinThread::Delete() {
  if (m_bAutoDelete) delete this;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority,
                           UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  if (!pfnThreadProc) return nullptr;
  CWinThread* thread = new (std::nothrow) CWinThread(pfnThreadProc, pParam);
  if (!thread) return nullptr;
  if (!thread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    delete thread;
    return nullptr;
  }
  thread->SetThreadPriority(nPriority);  // a refused priority leaves it normal, as the platform
  // Once resumed an auto-deleting object may be gone at any moment: the handle is read first.
  HANDLE handle = thread->m_hThread;
  if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(handle);
  return thread;
}

void AfxThreadSuspendPoint() {
  ThreadState* state = t_current;
  if (!state) return;
  std::unique_lock<std::mutex> lock(state->mutex);
  state->changed.wait(lock, [&] { return state->suspendCount == 0; });
}

DWORD ResumeThread(HANDLE hThread) {
  std::shared_ptr<ThreadState> state = Lookup(hThread);
  if (!state) return 0xFFFFFFFF;
  std::lock_guard<std::mutex> lock(state->mutex);
  const DWORD previous = state->suspendCount;
  if (previous > 0 && --state->suspendCount == 0) state->changed.notify_all();
  return previous;
}

DWORD SuspendThread(HANDLE hThread) {
  std::shared_ptr<ThreadState> state = Lookup(hThread);
  if (!state) return 0xFFFFFFFF;
  DWORD previous;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    if (state->returned || state->finished) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0xFFFFFFFF;
    }
    if (state->suspendCount >= MAXIMUM_SUSPEND_COUNT) {
      SetLastError(ERROR_SIGNAL_REFUSED);
      return 0xFFFFFFFF;
    }
    previous = state->suspendCount++;
  }
  if (state.get() == t_current) AfxThreadSuspendPoint();  // a thread that suspends itself stops
  return previous;
}

BOOL SetThreadPriority(HANDLE hThread, int nPriority) {
  std::shared_ptr<ThreadState> state = Lookup(hThread);
  if (!state) return FALSE;
  if (!ValidPriority(nPriority)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(state->mutex);
  state->priority = nPriority;
  return TRUE;
}

int GetThreadPriority(HANDLE hThread) {
  std::shared_ptr<ThreadState> state = Lookup(hThread);
  if (!state) return THREAD_PRIORITY_ERROR_RETURN;
  std::lock_guard<std::mutex> lock(state->mutex);
  return state->priority;
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  std::shared_ptr<ThreadState> state = Lookup(hThread);
  if (!state) return FALSE;
  if (!lpExitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(state->mutex);
  *lpExitCode = state->finished ? state->exitCode : STILL_ACTIVE;
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  std::shared_ptr<ThreadState> state = Lookup(hHandle);
  if (!state) return WAIT_FAILED;
  bool ended;
  {
    std::unique_lock<std::mutex> lock(state->mutex);
    const auto isFinished = [&] { return state->finished; };
    if (dwMilliseconds == INFINITE) {
      state->changed.wait(lock, isFinished);
      ended = true;
    } else {
      ended = state->changed.wait_for(lock, std::chrono::milliseconds(dwMilliseconds), isFinished);
    }
  }
  AfxThreadSuspendPoint();
  return ended ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

namespace zar::afx {

bool CloseThreadHandle(HANDLE hThread) {
  if (Threads().Remove(hThread)) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

}  // namespace zar::afx
