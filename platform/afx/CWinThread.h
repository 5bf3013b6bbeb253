// Threads of the class library (CWinThread, AfxBeginThread) and the kernel calls on thread
// handles, on std::thread.
//
// - A thread handle (m_hThread) is a key of the thread-handle table, never an address: a closed,
//   stale or made-up value is refused with the call's failure value and ERROR_INVALID_HANDLE.
//   It stays valid after the thread ends until it is closed (zar::afx::CloseThreadHandle, reached
//   through CloseHandle) or the CWinThread object that owns it is destroyed; an auto-deleting
//   object is destroyed, and so closes the handle, as its routine returns.
// - Suspension is cooperative, as POSIX has no way to stop a thread from outside: a thread
//   created with CREATE_SUSPENDED does not enter its routine until its suspend count drops to 0;
//   a running thread that is suspended pauses at its next suspend point (Sleep,
//   WaitForSingleObject, AfxThreadSuspendPoint, or SuspendThread on itself) and goes on when the
//   count is back to 0. A routine that never reaches a suspend point runs to its end.
// - Priorities are checked and remembered but do not change the POSIX scheduling.
// - The stack size and security attributes are accepted and ignored (the default stack is used).
// - An exception that escapes a thread routine ends the process, as an unhandled exception in a
//   thread does on the platform.
#pragma once

#include <memory>
#include <thread>

#include "platform/afx/CCmdTarget.h"
#include "platform/win/kernel.h"
#include "platform/win/types.h"

#ifndef CREATE_SUSPENDED
#define CREATE_SUSPENDED 0x00000004
#endif
#ifndef STILL_ACTIVE
#define STILL_ACTIVE 259
#endif
#ifndef WAIT_OBJECT_0
#define WAIT_OBJECT_0 0x00000000
#endif
#ifndef WAIT_TIMEOUT
#define WAIT_TIMEOUT 0x00000102
#endif
#ifndef WAIT_FAILED
#define WAIT_FAILED 0xFFFFFFFF
#endif
#ifndef MAXIMUM_SUSPEND_COUNT
#define MAXIMUM_SUSPEND_COUNT 0x7F
#endif
#ifndef THREAD_PRIORITY_NORMAL
#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF
#endif

typedef UINT (*AFX_THREADPROC)(LPVOID);

namespace zar::afx::detail {
struct ThreadState;
}

class CWinThread : public CCmdTarget {
 public:
  CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
  // Closes the thread's handle. The thread itself is not stopped: one that has not entered its
  // routine never will (it ends at once), one that has runs on without this object (one paused
  // at a suspend point stays paused, as nothing can resume it any more).
  ~CWinThread() override;

  // Starts the thread that runs the routine with the parameter. FALSE when there is no routine,
  // the thread was created already, or the system refuses a thread.
  BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0,
                    LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

  operator HANDLE() const { return m_hThread; }
  int GetThreadPriority();
  BOOL SetThreadPriority(int nPriority);
  // The previous suspend count; 0xFFFFFFFF on failure.
  DWORD SuspendThread();
  DWORD ResumeThread();

  // Called on the thread when its routine has returned and m_bAutoDelete is TRUE: deletes this
  // object. With m_bAutoDelete FALSE the owner deletes it (after the thread ended, to keep the
  // exit code and handle until then). Change m_bAutoDelete only while the thread is suspended
  // (typically: create suspended, set it, resume).
  virtual void Delete();

  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  BOOL m_bAutoDelete = TRUE;
  AFX_THREADPROC m_pfnThreadProc = nullptr;
  LPVOID m_pThreadParams = nullptr;

 protected:
  // An object without a routine (CreateThread fails), for derived classes that stand for a
  // thread they do not start.
  CWinThread() = default;

 private:
  std::shared_ptr<zar::afx::detail::ThreadState> m_state;
  std::thread m_thread;
  HANDLE m_hOwn = nullptr;  // the handle this object closes
};

// Creates a CWinThread (auto-deleting), creates its thread suspended, sets the priority and, unless
// dwCreateFlags has CREATE_SUSPENDED, resumes it. Null on failure (or a null routine).
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                           int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

// A suspend point: pauses the calling thread while its suspend count is above 0. Does nothing on
// a thread that was not created here. Sleep runs it once a thread has been created.
void AfxThreadSuspendPoint();

// Kernel calls on thread handles.
DWORD ResumeThread(HANDLE hThread);   // previous count; the count never goes below 0
// Previous count. Fails (0xFFFFFFFF) with ERROR_SIGNAL_REFUSED at MAXIMUM_SUSPEND_COUNT and with
// ERROR_ACCESS_DENIED once the routine has returned.
DWORD SuspendThread(HANDLE hThread);
// -15, -2..2 and 15 are accepted; anything else fails with ERROR_INVALID_PARAMETER.
BOOL SetThreadPriority(HANDLE hThread, int nPriority);
int GetThreadPriority(HANDLE hThread);  // THREAD_PRIORITY_ERROR_RETURN on failure
// STILL_ACTIVE until the thread has ended (also while it waits to be resumed), then its routine's
// result. A null lpExitCode fails with ERROR_INVALID_PARAMETER.
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
// For thread handles: WAIT_OBJECT_0 once the thread has ended, WAIT_TIMEOUT when dwMilliseconds
// (real time) pass first, WAIT_FAILED with ERROR_INVALID_HANDLE for anything else. With INFINITE
// it waits as long as it takes, as the platform does: for a thread that is never resumed, for
// ever. Returning is a suspend point of the calling thread.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);

namespace zar::afx {
// Closes a thread handle (what CloseHandle does for one): true when it was live. The thread is
// not affected. Sets ERROR_INVALID_HANDLE on failure.
bool CloseThreadHandle(HANDLE hThread);
// The handle-table tag of thread handles (zar::win::HandleLayout).
constexpr unsigned kThreadHandleTag = 6;
}  // namespace zar::afx
