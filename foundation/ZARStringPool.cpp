#include "foundation/ZARStringPool.h"

#include <new>

#include "platform/afx/CException.h"

namespace {

// The link word in front of a chunk's blocks, padded so the blocks keep the alignment of the
// heap's allocations.
constexpr size_t kLinkSize = alignof(std::max_align_t) > sizeof(void*) ? alignof(std::max_align_t)
                                                                       : sizeof(void*);

}  // namespace

class ZARStringPool::Guard {
 public:
  explicit Guard(CRITICAL_SECTION* section) : m_section(section) { EnterCriticalSection(section); }
  ~Guard() { Leave(); }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  void Leave() {
    if (m_section) LeaveCriticalSection(m_section);
    m_section = nullptr;
  }

 private:
  CRITICAL_SECTION* m_section;
};

ZARStringPool::ZARStringPool(size_t blockSize) : m_blockSize(blockSize) {
  InitializeCriticalSection(&m_lock);
}

ZARStringPool::~ZARStringPool() {
  DeleteCriticalSection(&m_lock);
  void* chunk = m_chunks;
  while (chunk) {
    void* next = *static_cast<void**>(chunk);
    ::operator delete(chunk);
    chunk = next;
  }
}

void* ZARStringPool::Alloc() {
  Guard lock(&m_lock);
  if (!m_freeList) {
    void* chunk = ::operator new(kLinkSize + kBlocksPerChunk * m_blockSize, std::nothrow);
    if (!chunk) {
      lock.Leave();  // the lock is left before the exception passes
      AfxThrowMemoryException();
    }
    *static_cast<void**>(chunk) = m_chunks;
    m_chunks = chunk;
    ++m_chunkCount;
    char* first = static_cast<char*>(chunk) + kLinkSize;
    // Threaded so that the first block is handed out first.
    for (int i = kBlocksPerChunk - 1; i >= 0; --i) {
      FreeBlock* block = reinterpret_cast<FreeBlock*>(first + static_cast<size_t>(i) * m_blockSize);
      block->next = m_freeList;
      m_freeList = block;
    }
  }
  FreeBlock* block = m_freeList;
  m_freeList = block->next;
  return block;
}

void ZARStringPool::Free(void* block) {
  if (!block) return;
  Guard lock(&m_lock);
  FreeBlock* freed = static_cast<FreeBlock*>(block);
  freed->next = m_freeList;
  m_freeList = freed;
}

int ZARStringPool::GetChunkCount() {
  Guard lock(&m_lock);
  return m_chunkCount;
}

ZARStringPool& ZARStringPool::ForClass(int sizeClass) {
  // Never destroyed (see the header); the chunks stay reachable through the pools until exit.
  static ZARStringPool* const pools[4] = {new ZARStringPool(144), new ZARStringPool(272),
                                          new ZARStringPool(528), new ZARStringPool(1040)};
  return *pools[sizeClass & 3];
}
