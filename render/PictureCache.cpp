// The shared, decoded pictures that painters draw on every paint: a bounded cache in front of
// the picture file, so a repaint does not open and read the file again for each face piece.
//
// Entries belong to one resource set: the cache empties itself when the application that
// loads them is another one, and the application empties it whenever it opens its set anew.
// Loads that fail are not kept (a painter asking again reads the file again, as before).
#include <cstddef>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/afx/CWinApp.h"
#include "render/ZARPicture.h"

namespace {

// The default skin's whole picture file is about 300 KB; this holds several sets of faces and
// keeps one odd large picture from pushing all of them out.
constexpr size_t kCacheBytes = 8u << 20;
constexpr size_t kLargestEntry = kCacheBytes / 4;

class TPictureCache {
 public:
  static TPictureCache& Instance() {
    static TPictureCache cache;
    return cache;
  }

  std::shared_ptr<const ZARPicture> Get(unsigned id, unsigned part) {
    const void* owner = AfxGetApp();
    const unsigned long long key = static_cast<unsigned long long>(id) << 32 | part;
    unsigned long long generation;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (owner != m_owner) ClearLocked(owner);
      auto found = m_index.find(key);
      if (found != m_index.end()) {
        // Most recently used first.
        m_order.splice(m_order.begin(), m_order, found->second);
        return found->second->picture;
      }
      generation = m_generation;
    }
    // Loaded outside the cache's lock: the load takes the picture loader's own lock.
    auto picture = std::make_shared<const ZARPicture>(id, part);
    const size_t bytes = static_cast<size_t>(picture->GetHeight()) *
                         static_cast<size_t>(picture->GetLargeurLigne());
    if (!picture->IsLoaded() || bytes > kLargestEntry) return picture;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The set may have changed, or another thread loaded the same picture, meanwhile.
    if (owner != m_owner || m_generation != generation) return picture;
    auto found = m_index.find(key);
    if (found != m_index.end()) return found->second->picture;
    m_order.push_front(Entry{key, picture, bytes});
    m_index.emplace(key, m_order.begin());
    m_bytes += bytes;
    while (m_bytes > kCacheBytes) {
      const Entry& last = m_order.back();
      m_bytes -= last.bytes;
      m_index.erase(last.key);
      m_order.pop_back();
    }
    return picture;
  }

  void Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ClearLocked(m_owner);
  }

 private:
  struct Entry {
    unsigned long long key;
    std::shared_ptr<const ZARPicture> picture;
    size_t bytes;
  };

  void ClearLocked(const void* owner) {
    m_owner = owner;
    ++m_generation;
    m_index.clear();
    m_order.clear();
    m_bytes = 0;
  }

  std::mutex m_mutex;
  const void* m_owner = nullptr;
  unsigned long long m_generation = 0;
  std::list<Entry> m_order;
  std::unordered_map<unsigned long long, std::list<Entry>::iterator> m_index;
  size_t m_bytes = 0;
};

}  // namespace

std::shared_ptr<const ZARPicture> ZARPicture::Shared(unsigned id, unsigned part) {
  return TPictureCache::Instance().Get(id, part);
}

void ZARPicture::ForgetShared() { TPictureCache::Instance().Clear(); }
