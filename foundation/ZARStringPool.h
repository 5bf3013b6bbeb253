// Fixed-size block pools for the buffers of short strings.
//
// A pool hands out blocks of one size from a free list. When the list is empty it allocates a
// chunk of 64 blocks at once, behind a link word that chains the chunks, and threads the new
// blocks onto the list. Blocks that come back go onto the list again; chunks are returned to the
// heap only when the pool is destroyed. Each pool has its own critical section around its free
// list and its chunk list.
#pragma once

#include <cstddef>

#include "platform/win/kernel.h"

class ZARStringPool {
 public:
  static constexpr int kBlocksPerChunk = 64;

  // blockSize: bytes per block, at least a pointer's size and a multiple of its alignment.
  explicit ZARStringPool(size_t blockSize);
  ~ZARStringPool();
  ZARStringPool(const ZARStringPool&) = delete;
  ZARStringPool& operator=(const ZARStringPool&) = delete;

  // A block of GetBlockSize() bytes. An exhausted heap raises CMemoryException* (by pointer,
  // AfxThrowMemoryException) after the pool's lock is left.
  void* Alloc();
  // Gives back a block that Alloc of this pool returned; null is ignored.
  void Free(void* block);

  size_t GetBlockSize() const { return m_blockSize; }
  int GetChunkCount();

  // The pools of the string's four size classes: 0 for 64 characters (blocks of 144 bytes),
  // 1 for 128 (272), 2 for 256 (528), 3 for 512 (1040). They live as long as the process, so a
  // string with static storage may still give its block back after every destructor ran.
  static ZARStringPool& ForClass(int sizeClass);

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  // Held for a few instructions only: the kernel's critical section, one lock per call (the class
  // library's CCriticalSection costs two, plus a wake-up, on every string allocation).
  class Guard;
  const size_t m_blockSize;
  CRITICAL_SECTION m_lock;
  FreeBlock* m_freeList = nullptr;  // guarded by m_lock
  void* m_chunks = nullptr;         // guarded by m_lock; each chunk's first word links the next
  int m_chunkCount = 0;             // guarded by m_lock
};
