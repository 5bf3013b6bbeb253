/*
 * Keeps queued records in a deque for order and in a hash set for duplicate checks, and each
 * change updates both.
 */
#include "app/TNotificationQueue.h"

#include <algorithm>

size_t TNotificationQueue::SHash::operator()(const SRecord& r) const {
  // Mixes the four fields; pointers and small integers spread well enough through this.
  size_t h = std::hash<const void*>()(r.window);
  auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
  mix(std::hash<int>()(r.code));
  mix(std::hash<int>()(r.id));
  mix(std::hash<const void*>()(r.data));
  return h;
}

bool TNotificationQueue::Push(const SRecord& record) {
  // The set decides first, so a duplicate never reaches the deque.
  if (!m_index.insert(record).second) return false;
  m_records.push_back(record);
  return true;
}

bool TNotificationQueue::TakeFirst(ZARWnd* window, SRecord* out) {
  auto it = window ? std::find_if(m_records.begin(), m_records.end(),
                                  [window](const SRecord& r) { return r.window == window; })
                   : m_records.begin();
  if (it == m_records.end()) return false;
  *out = *it;
  m_records.erase(it);
  // The iterator is invalid after the erase, so the copy in *out serves as the key.
  m_index.erase(*out);
  return true;
}

void TNotificationQueue::Flush(ZARWnd* window, int code, int id) {
  // Partitioning keeps the order of the remaining records and leaves the removed ones intact at
  // the end, where they are still needed as keys for the index.
  auto gone = std::stable_partition(m_records.begin(), m_records.end(), [&](const SRecord& r) {
    return !(r.window == window && (code == -1 || r.code == code) && (id == -1 || r.id == id));
  });
  for (auto it = gone; it != m_records.end(); ++it) m_index.erase(*it);
  m_records.erase(gone, m_records.end());
}
