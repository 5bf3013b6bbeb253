// Critical sections, Sleep with its suspend point, and thread and process ids.
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

#include "platform/win/kernel.h"

namespace {

using SectionMutex = std::recursive_timed_mutex;
// Builds critical sections from a recursive timed mutex that lives inside the caller's
// CRITICAL_SECTION, so its storage must be large and aligned enough. A section must be initialised
// before use; the other calls reach the mutex through MutexOf, which checks a magic word first.
// Sleep ends by running an optional process-wide hook, the suspend point.
static_assert(sizeof(SectionMutex) <= sizeof(CRITICAL_SECTION::storage),
              "CRITICAL_SECTION storage too small for the mutex");
static_assert(alignof(SectionMutex) <= 16, "CRITICAL_SECTION storage under-aligned");

constexpr DWORD kSectionMagic = 0x43534543;  // "CSEC"

// Aborts rather than returning an error, since Enter and Leave have no way to report one. The
// magic is checked before the storage is treated as a mutex; launder is needed because the mutex
// was built by placement new in plain storage.
SectionMutex& MutexOf(LPCRITICAL_SECTION section, const char* call) {
  if (!section || section->magic != kSectionMagic) {
    std::fprintf(stderr, "zargui: %s on a critical section that is not initialised\n", call);
    std::abort();
  }
  return *std::launder(reinterpret_cast<SectionMutex*>(section->storage));
}

std::atomic<zar::win::SuspendPointHook> gSuspendHook{nullptr};

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
  if (!section) {
    std::fprintf(stderr, "zargui: InitializeCriticalSection(null)\n");
    std::abort();
  }
  new (section->storage) SectionMutex();
  section->magic = kSectionMagic;
}

// The spin count is ignored.
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD) {
  InitializeCriticalSection(section);
  return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
  MutexOf(section, "EnterCriticalSection").lock();
}

// The mutex is recursive, so the owning thread succeeds again and owes one more
// LeaveCriticalSection.
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  return MutexOf(section, "TryEnterCriticalSection").try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
  MutexOf(section, "LeaveCriticalSection").unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
  MutexOf(section, "DeleteCriticalSection").~SectionMutex();
  // Makes any later call on this section abort in MutexOf until it is initialised again.
  section->magic = 0;
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == INFINITE) {
    // Never returns, so the suspend point below is not reached for INFINITE.
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
  }
  if (milliseconds == 0)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  zar::win::RunSuspendPoint();
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

namespace zar::win {

void SetSuspendPointHook(SuspendPointHook hook) { gSuspendHook.store(hook); }

SuspendPointHook GetSuspendPointHook() { return gSuspendHook.load(); }

void RunSuspendPoint() {
  // Loaded once into a local, so a hook cleared by another thread between the test and the call
  // cannot become a null call.
  if (SuspendPointHook hook = gSuspendHook.load()) hook();
}

BOOL TryEnterCriticalSectionFor(LPCRITICAL_SECTION section, DWORD milliseconds) {
  SectionMutex& mutex = MutexOf(section, "TryEnterCriticalSectionFor");
  // INFINITE is a marker, not a length of time, so it must not enter the deadline sum.
  if (milliseconds == INFINITE) {
    mutex.lock();
    return TRUE;
  }
  // A system_clock deadline makes libstdc++ use pthread_mutex_timedlock, which ThreadSanitizer
  // understands; a relative wait would go through pthread_mutex_clocklock, which it does not see.
  const auto deadline = std::chrono::system_clock::now() + std::chrono::milliseconds(milliseconds);
  return mutex.try_lock_until(deadline) ? TRUE : FALSE;
}

}  // namespace zar::win
