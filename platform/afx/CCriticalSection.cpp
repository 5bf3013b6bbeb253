#include "platform/afx/CCriticalSection.h"

#include <chrono>

#include "platform/afx/CException.h"

BOOL CCriticalSection::Lock() { return Lock(INFINITE); }

BOOL CCriticalSection::Lock(DWORD dwTimeout) {
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock<std::mutex> guard(m_mutex);
  if (m_owner == self) {
    ++m_nDepth;
    return TRUE;
  }
  const auto isFree = [this] { return m_owner == std::thread::id(); };
  if (dwTimeout == INFINITE) {
    m_released.wait(guard, isFree);
  } else {
    // A steady clock: the time-out is real time, unaffected by changes of the wall clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwTimeout);
    if (!m_released.wait_until(guard, deadline, isFree)) return FALSE;
  }
  m_owner = self;
  m_nDepth = 1;
  return TRUE;
}

BOOL CCriticalSection::Unlock() {
  std::unique_lock<std::mutex> guard(m_mutex);
  if (m_owner != std::this_thread::get_id()) return FALSE;
  if (--m_nDepth == 0) {
    m_owner = std::thread::id();
    // Notified under the mutex: once it is released a waiter may take the section and destroy it.
    m_released.notify_one();
  }
  return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_pObject(pObject) {
  if (!pObject) AfxThrowInvalidArgException();
  if (bInitialLock) Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD dwTimeout) {
  if (!m_bAcquired) m_bAcquired = m_pObject->Lock(dwTimeout);
  return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
  if (m_bAcquired) m_bAcquired = !m_pObject->Unlock();
  return !m_bAcquired;
}
