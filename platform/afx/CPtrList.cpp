/*
 * Implements a doubly linked list of pointers whose nodes are slots of one container, joined by
 * index, with -1 for no neighbour. A POSITION packs a slot index with the serial the slot got when
 * it was filled. Index() checks both, so the position of a removed node is refused, even if its
 * slot was reused, until serials repeat. Adding runs through NewSlot and Link, single removal
 * through Unlink and then FreeSlot, and freed slots wait in a chain threaded through their next
 * fields.
 */
#include "platform/afx/CPtrList.h"

#include <atomic>
#include <new>

#include "platform/afx/CException.h"

namespace {

// Position value: serial in the high bits, slot index in the low ones. The serial is never 0, so
// neither is a position.
constexpr bool kWide = sizeof(uintptr_t) >= 8;
// A 64-bit position has 32 index bits and 31 serial bits, a 32-bit one 20 and 11, so the top bit
// stays clear in both.
constexpr unsigned kIndexBits = kWide ? 32 : 20;
constexpr uintptr_t kIndexMask = (uintptr_t{1} << kIndexBits) - 1;
constexpr uintptr_t kMaxSerial = kWide ? 0x7FFFFFFF : 0x7FF;
constexpr int kMaxSlots = kWide ? 0x7FFFFFFF : static_cast<int>(kIndexMask);

// Serials come from one counter for every list, so a position of one list does not name a node
// of another (until the counter wraps around).
uintptr_t NextSerial() {
  static std::atomic<uintptr_t> counter{0};
  // The remainder runs from 0 to kMaxSerial - 1; adding 1 keeps 0 free to mark an unused slot.
  return counter.fetch_add(1, std::memory_order_relaxed) % kMaxSerial + 1;
}

}  // namespace

CPtrList::CPtrList(int /*nBlockSize*/) {}

POSITION CPtrList::PositionOf(int index) const {
  if (index < 0) return nullptr;
  // On a 64-bit build, slot 3 with serial 5 becomes 0x0000000500000003.
  const uintptr_t value = (m_slots[static_cast<size_t>(index)].serial << kIndexBits) |
                          static_cast<uintptr_t>(index);
  return reinterpret_cast<POSITION>(value);
}

int CPtrList::Index(POSITION position) const {
  const uintptr_t value = reinterpret_cast<uintptr_t>(position);
  const uintptr_t index = value & kIndexMask;
  const uintptr_t serial = value >> kIndexBits;
  // Serial 0 needs its own test, because a free slot also carries 0 and would match. A null
  // position is refused by it too.
  if (serial == 0 || index >= m_slots.size() || m_slots[index].serial != serial)
    AfxThrowInvalidArgException();
  return static_cast<int>(index);
}

int CPtrList::NewSlot(void* data) {
  int index;
  // The most recently freed slot is reused before the container grows.
  if (m_nFree >= 0) {
    index = m_nFree;
    m_nFree = m_slots[static_cast<size_t>(index)].next;
  } else {
    // Both failures below come before any link is changed, so the list stays as it was.
    if (m_slots.size() >= static_cast<size_t>(kMaxSlots)) AfxThrowMemoryException();
    try {
      m_slots.emplace_back();
    } catch (const std::bad_alloc&) {
      AfxThrowMemoryException();
    }
    index = static_cast<int>(m_slots.size() - 1);
  }
  Slot& slot = m_slots[static_cast<size_t>(index)];
  slot.data = data;
  slot.prev = slot.next = -1;
  slot.serial = NextSerial();
  return index;
}

void CPtrList::FreeSlot(int index) {
  Slot& slot = m_slots[static_cast<size_t>(index)];
  // From here on Index() refuses the positions that named this node.
  slot.serial = 0;
  slot.data = nullptr;
  slot.prev = -1;
  slot.next = m_nFree;
  m_nFree = index;
}

// Takes the future neighbours, -1 standing for an end of the list. In an empty list both are -1,
// so the node becomes head and tail at once.
void CPtrList::Link(int index, int prev, int next) {
  Slot& slot = m_slots[static_cast<size_t>(index)];
  slot.prev = prev;
  slot.next = next;
  if (prev >= 0)
    m_slots[static_cast<size_t>(prev)].next = index;
  else
    m_nHead = index;
  if (next >= 0)
    m_slots[static_cast<size_t>(next)].prev = index;
  else
    m_nTail = index;
  ++m_nCount;
}

// Must run before FreeSlot, which overwrites the links read here.
void CPtrList::Unlink(int index) {
  const Slot& slot = m_slots[static_cast<size_t>(index)];
  if (slot.prev >= 0)
    m_slots[static_cast<size_t>(slot.prev)].next = slot.next;
  else
    m_nHead = slot.next;
  if (slot.next >= 0)
    m_slots[static_cast<size_t>(slot.next)].prev = slot.prev;
  else
    m_nTail = slot.prev;
  --m_nCount;
}

void*& CPtrList::GetHead() {
  if (m_nHead < 0) AfxThrowInvalidArgException();
  return m_slots[static_cast<size_t>(m_nHead)].data;
}
void* CPtrList::GetHead() const {
  if (m_nHead < 0) AfxThrowInvalidArgException();
  return m_slots[static_cast<size_t>(m_nHead)].data;
}
void*& CPtrList::GetTail() {
  if (m_nTail < 0) AfxThrowInvalidArgException();
  return m_slots[static_cast<size_t>(m_nTail)].data;
}
void* CPtrList::GetTail() const {
  if (m_nTail < 0) AfxThrowInvalidArgException();
  return m_slots[static_cast<size_t>(m_nTail)].data;
}

void* CPtrList::RemoveHead() {
  if (m_nHead < 0) AfxThrowInvalidArgException();
  const int index = m_nHead;
  // Saved now, because FreeSlot clears the field.
  void* data = m_slots[static_cast<size_t>(index)].data;
  Unlink(index);
  FreeSlot(index);
  return data;
}

void* CPtrList::RemoveTail() {
  if (m_nTail < 0) AfxThrowInvalidArgException();
  const int index = m_nTail;
  void* data = m_slots[static_cast<size_t>(index)].data;
  Unlink(index);
  FreeSlot(index);
  return data;
}

POSITION CPtrList::AddHead(void* newElement) {
  const int index = NewSlot(newElement);
  Link(index, -1, m_nHead);
  return PositionOf(index);
}

POSITION CPtrList::AddTail(void* newElement) {
  const int index = NewSlot(newElement);
  Link(index, m_nTail, -1);
  return PositionOf(index);
}

void CPtrList::AddHead(CPtrList* pNewList) {
  if (!pNewList) AfxThrowInvalidArgException();
  // From the source's tail backwards; a count taken first makes adding a list to itself work.
  int index = pNewList->m_nTail;
  // With source A, B and this list holding C, B goes in first and then A, giving A, B, C.
  for (int n = pNewList->m_nCount; n > 0; --n) {
    const Slot& slot = pNewList->m_slots[static_cast<size_t>(index)];
    const int prev = slot.prev;
    AddHead(slot.data);
    index = prev;
  }
}

void CPtrList::AddTail(CPtrList* pNewList) {
  if (!pNewList) AfxThrowInvalidArgException();
  int index = pNewList->m_nHead;
  // The count is fixed at the start: when a list is added to itself, each step appends a node, and
  // following next to the end would never finish. A, B becomes A, B, A, B.
  for (int n = pNewList->m_nCount; n > 0; --n) {
    const Slot& slot = pNewList->m_slots[static_cast<size_t>(index)];
    const int next = slot.next;
    AddTail(slot.data);
    index = next;
  }
}

void CPtrList::RemoveAll() {
  // Serials are never reused soon, so positions from before stay refused.
  m_slots.clear();
  m_slots.shrink_to_fit();
  // The free chain is reset as well, since it refers to slots that no longer exist.
  m_nHead = m_nTail = m_nFree = -1;
  m_nCount = 0;
}

POSITION CPtrList::GetHeadPosition() const { return PositionOf(m_nHead); }
POSITION CPtrList::GetTailPosition() const { return PositionOf(m_nTail); }

void*& CPtrList::GetNext(POSITION& rPosition) {
  Slot& slot = m_slots[static_cast<size_t>(Index(rPosition))];
  // The position moves on before the return, so the caller may remove the node just visited and
  // continue; after the last node it is null.
  rPosition = PositionOf(slot.next);
  return slot.data;
}
void* CPtrList::GetNext(POSITION& rPosition) const {
  const Slot& slot = m_slots[static_cast<size_t>(Index(rPosition))];
  rPosition = PositionOf(slot.next);
  return slot.data;
}
void*& CPtrList::GetPrev(POSITION& rPosition) {
  Slot& slot = m_slots[static_cast<size_t>(Index(rPosition))];
  rPosition = PositionOf(slot.prev);
  return slot.data;
}
void* CPtrList::GetPrev(POSITION& rPosition) const {
  const Slot& slot = m_slots[static_cast<size_t>(Index(rPosition))];
  rPosition = PositionOf(slot.prev);
  return slot.data;
}

void*& CPtrList::GetAt(POSITION position) {
  return m_slots[static_cast<size_t>(Index(position))].data;
}
void* CPtrList::GetAt(POSITION position) const {
  return m_slots[static_cast<size_t>(Index(position))].data;
}
void CPtrList::SetAt(POSITION position, void* newElement) {
  m_slots[static_cast<size_t>(Index(position))].data = newElement;
}

void CPtrList::RemoveAt(POSITION position) {
  const int index = Index(position);
  Unlink(index);
  FreeSlot(index);
}

POSITION CPtrList::InsertBefore(POSITION position, void* newElement) {
  if (!position) return AddHead(newElement);
  // Checked before a slot is taken, so a refused position leaves the list unchanged. The node is
  // kept as an index, which stays valid if NewSlot grows the container.
  const int at = Index(position);
  const int index = NewSlot(newElement);
  Link(index, m_slots[static_cast<size_t>(at)].prev, at);
  return PositionOf(index);
}

POSITION CPtrList::InsertAfter(POSITION position, void* newElement) {
  if (!position) return AddTail(newElement);
  const int at = Index(position);
  const int index = NewSlot(newElement);
  Link(index, at, m_slots[static_cast<size_t>(at)].next);
  return PositionOf(index);
}

POSITION CPtrList::Find(void* searchValue, POSITION startAfter) const {
  // The search starts behind startAfter, so passing the previous result finds the next match.
  int index = startAfter ? m_slots[static_cast<size_t>(Index(startAfter))].next : m_nHead;
  for (; index >= 0; index = m_slots[static_cast<size_t>(index)].next)
    if (m_slots[static_cast<size_t>(index)].data == searchValue) return PositionOf(index);
  return nullptr;
}

POSITION CPtrList::FindIndex(int nIndex) const {
  // An index outside the list gives null instead of an exception; a valid one is reached by
  // walking from the head.
  if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
  int index = m_nHead;
  while (nIndex-- > 0) index = m_slots[static_cast<size_t>(index)].next;
  return PositionOf(index);
}
