// TNotificationQueue: the application's delayed-notification records in the order they were
// posted, with an index of the records queued, so that refusing a duplicate costs the same however
// many records wait. Not locked itself: the application holds its lock around every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_set>

class ZARWnd;

class TNotificationQueue {
 public:
  struct SRecord {
    ZARWnd* window;
    int code;
    int id;
    void* data;
    bool operator==(const SRecord& o) const {
      return window == o.window && code == o.code && id == o.id && data == o.data;
    }
  };

  // Appends the record; false (and nothing queued) when an identical one is queued already.
  bool Push(const SRecord& record);
  // Takes the first record, or the first of that window when one is given; false when none.
  bool TakeFirst(ZARWnd* window, SRecord* out);
  // Removes the window's records with that code and id; -1 matches any code or id.
  void Flush(ZARWnd* window, int code, int id);
  bool Empty() const { return m_records.empty(); }
  size_t Size() const { return m_records.size(); }

 private:
  struct SHash {
    size_t operator()(const SRecord& r) const;
  };

  std::deque<SRecord> m_records;
  std::unordered_set<SRecord, SHash> m_index;  // the records of m_records, each once
};
