// Synchronisation objects of the class library: CSyncObject (the interface CSingleLock works
// with), CCriticalSection and CSingleLock.
//
// A CCriticalSection is recursive for the thread that holds it (each Lock needs its Unlock) and
// honours time-outs in real milliseconds, whatever clock drives the user interface: Lock(1000)
// returns FALSE once a second has passed without the lock. INFINITE waits without limit.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/afx/CObject.h"
#include "platform/win/kernel.h"
#include "platform/win/types.h"

class CSyncObject : public CObject {
 public:
  ~CSyncObject() override = default;
  // TRUE when the object was acquired within dwTimeout milliseconds.
  virtual BOOL Lock(DWORD dwTimeout = INFINITE) = 0;
  // TRUE when the calling thread held the object and gave up one level of it.
  virtual BOOL Unlock() = 0;

 protected:
  CSyncObject() = default;
};

class CCriticalSection : public CSyncObject {
 public:
  CCriticalSection() = default;
  // Destroying a section that a thread still holds is a programming error; nothing waits for it.
  ~CCriticalSection() override = default;

  BOOL Lock();  // waits without limit
  BOOL Lock(DWORD dwTimeout) override;
  // FALSE (and nothing changed) when the calling thread does not hold the section.
  BOOL Unlock() override;

 private:
  std::mutex m_mutex;
  std::condition_variable m_released;
  std::thread::id m_owner;         // guarded by m_mutex; default id: free
  unsigned long long m_nDepth = 0; // the holder's Lock calls not yet undone
};

// Holds a CSyncObject for a scope: the destructor unlocks what this object locked.
class CSingleLock {
 public:
  // A null object throws CInvalidArgException* (thrown by pointer; the catch site calls Delete()).
  explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
  ~CSingleLock();
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;

  // TRUE when the object is held, at once if this lock already holds it (it is not taken twice).
  BOOL Lock(DWORD dwTimeout = INFINITE);
  // TRUE when this lock no longer holds the object (also when it held nothing).
  BOOL Unlock();
  BOOL IsLocked() const { return m_bAcquired; }

 private:
  CSyncObject* m_pObject;
  BOOL m_bAcquired = FALSE;
};
