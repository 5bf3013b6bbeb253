// Handle maps: which library object stands for a platform handle. Internal to platform/afx;
// callers use CWnd::FromHandle / FromHandlePermanent and CMenu::FromHandle.
#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/win/types.h"

class CWnd;

namespace afx_internal {

// Process-wide: the permanent CWnd of each attached window, and the procedure a subclassed window
// had before AfxWndProc. A subclass record outlives a Detach (the window keeps AfxWndProc and
// still needs its previous procedure) and goes with WM_NCDESTROY. Never destroyed, so windows
// destroyed by static destructors at exit still find it.
class CWndRegistry {
 public:
  static CWndRegistry& Get();

  CWnd* Lookup(HWND hWnd) const;
  // False when hWnd is null or already has a permanent object.
  bool Attach(HWND hWnd, CWnd* pWnd);
  // Removes the object of hWnd (if it is pWnd, or any with null) and returns it.
  CWnd* Detach(HWND hWnd, CWnd* pWnd = nullptr);
  void SetSuperProc(HWND hWnd, WNDPROC proc);
  // Null when the window was not subclassed by us.
  WNDPROC SuperProc(HWND hWnd) const;
  // The window is gone: forgets everything about it and returns the object that was attached.
  CWnd* Forget(HWND hWnd);

 private:
  struct Record {
    CWnd* pWnd = nullptr;
    WNDPROC pfnSuper = nullptr;
  };
  CWndRegistry() = default;
  mutable std::mutex m_mutex;
  std::unordered_map<HWND, Record> m_records;
};

// Wrapper objects for handles that have no permanent object, kept per thread until that thread's
// idle step deletes them. A wrapper's handle field is cleared before it is deleted, so deleting it
// never touches the platform object. Instances are never destroyed (create them with `new` and
// keep them), so a wrapper may still be asked for while static objects are destroyed at exit.
template <class Handle, class Object, Handle Object::*Field>
class CTempHandleMap {
 public:
  CTempHandleMap() = default;
  CTempHandleMap(const CTempHandleMap&) = delete;
  CTempHandleMap& operator=(const CTempHandleMap&) = delete;

  Object* Get(Handle h) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::unique_ptr<Object>& slot = m_threads[std::this_thread::get_id()][h];
    if (!slot) {
      slot = std::make_unique<Object>();
      (*slot).*Field = h;
    }
    return slot.get();
  }
  // Deletes the calling thread's wrappers.
  void Clear() {
    Table old;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      auto it = m_threads.find(std::this_thread::get_id());
      if (it == m_threads.end()) return;
      old.swap(it->second);
      m_threads.erase(it);
    }
    // Outside the lock: a wrapper's destructor may ask for wrappers again.
    for (auto& entry : old) (*entry.second).*Field = Handle();
  }

 private:
  using Table = std::unordered_map<Handle, std::unique_ptr<Object>>;
  std::mutex m_mutex;
  std::unordered_map<std::thread::id, Table> m_threads;
};

}  // namespace afx_internal

// Deletes this thread's temporary CWnd and CMenu wrappers (the idle step with count 1 does it).
void AfxDeleteTempMaps();
