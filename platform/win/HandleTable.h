// A table of objects named by handle values: the value is a key (a kind tag, a slot index and the
// slot's generation), never an address. A closed, stale, forged or other-kind value is refused
// without being dereferenced. Thread-safe: every operation takes the table's mutex.
//
// Objects are held by shared_ptr. Get() hands out a reference, so an object stays alive while a
// call is using it even if another thread removes (closes) its handle meanwhile; release resources
// in the object's destructor and they go away when the last user is done.
//
// Value layout (64-bit builds): bits 48..54 the tag (1..127), bits 24..47 the generation (1..2^24-1),
// bits 0..23 the slot index. The top byte is 0, so a value is never 0 or -1 (INVALID_HANDLE_VALUE)
// and never a canonical user-space address (dereferencing one faults at once).
// 32-bit builds: bits 27..30 the tag (1..15), bits 16..26 the generation, bits 0..15 the index.
// A slot whose generation is used up is retired, so a stale value can never name a newer object.
//
// Tags in use (keep the list here so that two tables never share one; 1..15 fit every build):
//   1 files, 2 file mappings, 3 file searches, 4 global memory blocks, 5 modules (platform/win/kernel)
//   6 threads (platform/afx/CWinThread.h)
//   7..15 free for the other layers (events, windows, menus, graphics objects ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zar::win {

namespace handle_tag {
constexpr unsigned kFile = 1;
constexpr unsigned kFileMapping = 2;
constexpr unsigned kFind = 3;
constexpr unsigned kGlobal = 4;
constexpr unsigned kModule = 5;
}  // namespace handle_tag

struct HandleLayout {
  static constexpr bool kWide = sizeof(uintptr_t) >= 8;
  static constexpr unsigned kIndexBits = kWide ? 24 : 16;
  static constexpr unsigned kGenerationBits = kWide ? 24 : 11;
  static constexpr unsigned kTagBits = kWide ? 7 : 4;
  static constexpr unsigned kGenerationShift = kIndexBits;
  static constexpr unsigned kTagShift = kIndexBits + kGenerationBits;
  static constexpr uintptr_t kIndexMask = (uintptr_t{1} << kIndexBits) - 1;
  static constexpr uintptr_t kGenerationMask = (uintptr_t{1} << kGenerationBits) - 1;
  static constexpr uintptr_t kTagMask = (uintptr_t{1} << kTagBits) - 1;
  static constexpr unsigned kMaxTag = kWide ? 127 : 15;

  static constexpr uintptr_t Make(unsigned tag, uintptr_t generation, uintptr_t index) {
    return (uintptr_t{tag} << kTagShift) | (generation << kGenerationShift) | index;
  }
  // The tag of a value, 0 when the value cannot come from any table.
  static constexpr unsigned TagOf(uintptr_t value) {
    if (value >> (kTagShift + kTagBits)) return 0;
    return static_cast<unsigned>((value >> kTagShift) & kTagMask);
  }
  template <typename H>
  static unsigned TagOf(H* handle) {
    return TagOf(reinterpret_cast<uintptr_t>(handle));
  }
};

namespace detail {
// Tags claimed by live tables; a second table with the same tag is a programming error.
inline std::mutex& TagMutex() {
  static std::mutex m;
  return m;
}
inline std::set<unsigned>& ClaimedTags() {
  static std::set<unsigned> tags;
  return tags;
}
// How many objects each live table holds, by tag (guarded by TagMutex).
inline std::map<unsigned, std::function<size_t()>>& TableSizes() {
  static std::map<unsigned, std::function<size_t()>> sizes;
  return sizes;
}
}  // namespace detail

// The live objects of every handle table, by tag: tests compare them before and after a run to
// find handles that were never closed.
inline std::map<unsigned, size_t> LiveHandleCounts() {
  std::lock_guard<std::mutex> lock(detail::TagMutex());
  std::map<unsigned, size_t> counts;
  for (const auto& entry : detail::TableSizes()) counts[entry.first] = entry.second();
  return counts;
}

template <typename T>
class HandleTable {
 public:
  explicit HandleTable(unsigned tag) : tag_(tag) {
    if (tag == 0 || tag > HandleLayout::kMaxTag)
      throw std::invalid_argument("HandleTable: tag out of range");
    std::lock_guard<std::mutex> lock(detail::TagMutex());
    if (!detail::ClaimedTags().insert(tag).second)
      throw std::logic_error("HandleTable: tag already used by another table");
    try {
      detail::TableSizes()[tag] = [this] { return Size(); };
    } catch (...) {
      detail::ClaimedTags().erase(tag);
      throw;
    }
  }
  ~HandleTable() {
    std::lock_guard<std::mutex> lock(detail::TagMutex());
    detail::ClaimedTags().erase(tag_);
    detail::TableSizes().erase(tag_);
  }
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  unsigned tag() const { return tag_; }

  // Stores the object and returns its new value; 0 when the object is null or the table is full.
  uintptr_t Add(std::shared_ptr<T> object) {
    if (!object) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    size_t index;
    if (!free_.empty()) {
      index = free_.front();
      free_.pop_front();
    } else {
      if (slots_.size() > HandleLayout::kIndexMask) return 0;
      index = slots_.size();
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object = std::move(object);
    ++count_;
    return HandleLayout::Make(tag_, slot.generation, index);
  }

  // The object named by the value; null for a value that is not live in this table.
  std::shared_ptr<T> Get(uintptr_t value) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Slot* slot = Find(value);
    return slot ? slot->object : nullptr;
  }
  bool Contains(uintptr_t value) const { return Get(value) != nullptr; }

  // Takes the object out of the table: the value is dead from now on. Null for a value that was
  // not live (a second close of the same value is refused, not repeated).
  std::shared_ptr<T> Remove(uintptr_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    Slot* slot = const_cast<Slot*>(Find(value));
    if (!slot) return nullptr;
    std::shared_ptr<T> object = std::move(slot->object);
    slot->object.reset();
    --count_;
    if (slot->generation < HandleLayout::kGenerationMask) {
      ++slot->generation;
      free_.push_back(value & HandleLayout::kIndexMask);
    }  // else: the slot is retired, its values can never come back
    return object;
  }

  // The first live entry for which pred(const T&) is true, as (value, object); (0, null) if none.
  template <typename Pred>
  std::pair<uintptr_t, std::shared_ptr<T>> FindIf(Pred pred) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < slots_.size(); ++i) {
      const Slot& slot = slots_[i];
      if (slot.object && pred(static_cast<const T&>(*slot.object)))
        return {HandleLayout::Make(tag_, slot.generation, i), slot.object};
    }
    return {0, nullptr};
  }

  size_t Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
  }

  // Pointer-typed handles (HANDLE, HWND, HGLOBAL ...).
  template <typename H>
  std::shared_ptr<T> Get(H* handle) const {
    return Get(reinterpret_cast<uintptr_t>(handle));
  }
  template <typename H>
  std::shared_ptr<T> Remove(H* handle) {
    return Remove(reinterpret_cast<uintptr_t>(handle));
  }
  template <typename H>
  bool Contains(H* handle) const {
    return Contains(reinterpret_cast<uintptr_t>(handle));
  }
  template <typename H>
  H* AddAs(std::shared_ptr<T> object) {
    return reinterpret_cast<H*>(Add(std::move(object)));
  }

 private:
  struct Slot {
    uintptr_t generation = 1;
    std::shared_ptr<T> object;
  };

  const Slot* Find(uintptr_t value) const {
    if (HandleLayout::TagOf(value) != tag_) return nullptr;
    const size_t index = value & HandleLayout::kIndexMask;
    const uintptr_t generation = (value >> HandleLayout::kGenerationShift) & HandleLayout::kGenerationMask;
    if (index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index];
    if (slot.generation != generation || !slot.object) return nullptr;
    return &slot;
  }

  const unsigned tag_;
  mutable std::mutex mutex_;
  std::vector<Slot> slots_;
  std::deque<size_t> free_;  // oldest freed slot first, so a value is reused as late as possible
  size_t count_ = 0;
};

}  // namespace zar::win
