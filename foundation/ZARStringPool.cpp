#include "foundation/ZARStringPool.h"

#include <new>

#include "platform/afx/CException.h"

namespace {

// The link word in front of a chunk's blocks, padded so the blocks keep the alignment of the
// heap's allocations.
constexpr size_t kLinkSize = alignof(std::max_align_t) > sizeof(void*) ? alignof(std::max_align_t)
                                                                       : sizeof(void*);

}  // namespace

ZARStringPool::ZARStringPool(size_t blockSize) : m_blockSize(blockSize) {}

ZARStringPool::~ZARStringPool() {
  void* chunk = m_chunks;
  while (chunk) {
    void* next = *static_cast<void**>(chunk);
    ::operator delete(chunk);
    chunk = next;
  }
}

void* ZARStringPool::Alloc() {
  CSingleLock lock(&m_lock, TRUE);
  if (!m_freeList) {
    void* chunk = ::operator new(kLinkSize + kBlocksPerChunk * m_blockSize, std::nothrow);
    if (!chunk) {
      lock.Unlock();  // the lock is left before the exception passes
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
  CSingleLock lock(&m_lock, TRUE);
  FreeBlock* freed = static_cast<FreeBlock*>(block);
  freed->next = m_freeList;
  m_freeList = freed;
}

int ZARStringPool::GetChunkCount() {
  CSingleLock lock(&m_lock, TRUE);
  return m_chunkCount;
}

ZARStringPool& ZARStringPool::ForClass(int sizeClass) {
  // Never destroyed (see the header); the chunks stay reachable through the pools until exit.
  static ZARStringPool* const pools[4] = {new ZARStringPool(144), new ZARStringPool(272),
                                          new ZARStringPool(528), new ZARStringPool(1040)};
  return *pools[sizeClass & 3];
}
