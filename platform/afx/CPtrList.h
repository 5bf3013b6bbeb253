// CPtrList: a doubly linked list of untyped pointers, walked with POSITION values.
//
// A POSITION names one node of one list. It is an opaque key (the node's slot and a serial number
// drawn from a process-wide counter), never an address: a position of a removed node, of another
// list or a made-up value is refused with CInvalidArgException* (thrown by pointer; the catch site
// calls Delete()), as are GetHead/GetTail/RemoveHead/RemoveTail on an empty list. Null is the end
// of a walk. A reference returned by GetAt, GetNext, GetPrev, GetHead or GetTail stays valid while its
// node is in the list, whatever else is added.
//
// Removing while walking: GetNext advances the position before the caller removes the node it
// returned, so
//   for (POSITION pos = list.GetHeadPosition(); pos;) {
//     POSITION cur = pos;
//     if (Unwanted(list.GetNext(pos))) list.RemoveAt(cur);
//   }
// visits every node once.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/afx/CObject.h"
#include "platform/win/types.h"

struct ZarListPosition;  // never defined: POSITION values are keys
typedef ZarListPosition* POSITION;

class CPtrList : public CObject {
 public:
  // The platform's node block size is accepted; nodes are pooled here anyway.
  explicit CPtrList(int nBlockSize = 10);
  ~CPtrList() override = default;

  int GetCount() const { return m_nCount; }
  int GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  void*& GetHead();
  void* GetHead() const;
  void*& GetTail();
  void* GetTail() const;
  void* RemoveHead();
  void* RemoveTail();

  POSITION AddHead(void* newElement);
  POSITION AddTail(void* newElement);
  // Adds every element of pNewList (which may be this list), keeping its order; null throws.
  void AddHead(CPtrList* pNewList);
  void AddTail(CPtrList* pNewList);
  void RemoveAll();

  // Null for an empty list.
  POSITION GetHeadPosition() const;
  POSITION GetTailPosition() const;
  // The element at rPosition; rPosition moves to the next (previous) node, null at the end.
  void*& GetNext(POSITION& rPosition);
  void* GetNext(POSITION& rPosition) const;
  void*& GetPrev(POSITION& rPosition);
  void* GetPrev(POSITION& rPosition) const;

  void*& GetAt(POSITION position);
  void* GetAt(POSITION position) const;
  void SetAt(POSITION position, void* newElement);
  void RemoveAt(POSITION position);
  // A null position inserts at the head (InsertBefore) or the tail (InsertAfter), as the platform.
  POSITION InsertBefore(POSITION position, void* newElement);
  POSITION InsertAfter(POSITION position, void* newElement);

  // The first node holding searchValue after startAfter (from the head when null); null if none.
  POSITION Find(void* searchValue, POSITION startAfter = nullptr) const;
  // The node at nIndex from the head; null when nIndex is negative or not below the count.
  POSITION FindIndex(int nIndex) const;

 private:
  struct Slot {
    void* data = nullptr;
    int prev = -1;
    int next = -1;          // in a free slot: the next free slot
    uintptr_t serial = 0;   // 0: free
  };

  int Index(POSITION position) const;  // throws for a position that names no node of this list
  POSITION PositionOf(int index) const;
  int NewSlot(void* data);             // a detached node
  void FreeSlot(int index);
  void Link(int index, int prev, int next);
  void Unlink(int index);

  std::deque<Slot> m_slots;  // a deque keeps element references valid as it grows
  int m_nHead = -1;
  int m_nTail = -1;
  int m_nFree = -1;
  int m_nCount = 0;
};
