// ZARStringPool: blocks from chunks of 64, reuse of freed blocks, block sizes of the classes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "foundation/ZARStringPool.h"

namespace {

TEST(ZARStringPool, AChunkHoldsSixtyFourBlocksAndFreedBlocksComeBackFirst) {
  ZARStringPool pool(144);
  std::vector<void*> blocks;
  for (int i = 0; i < ZARStringPool::kBlocksPerChunk; ++i) blocks.push_back(pool.Alloc());
  EXPECT_EQ(pool.GetChunkCount(), 1);

  // Distinct, aligned for the header, and each one writable over its whole size.
  std::set<uintptr_t> addresses;
  for (void* block : blocks) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(block);
    EXPECT_EQ(a % alignof(void*), 0u);
    addresses.insert(a);
    std::memset(block, 0xAB, pool.GetBlockSize());
  }
  ASSERT_EQ(addresses.size(), blocks.size());
  for (auto it = std::next(addresses.begin()); it != addresses.end(); ++it)
    EXPECT_GE(*it - *std::prev(it), pool.GetBlockSize());

  pool.Free(blocks[10]);
  EXPECT_EQ(pool.Alloc(), blocks[10]);  // no new chunk while a block is free
  EXPECT_EQ(pool.GetChunkCount(), 1);
  void* next = pool.Alloc();  // the 65th
  EXPECT_EQ(pool.GetChunkCount(), 2);
  EXPECT_EQ(addresses.count(reinterpret_cast<uintptr_t>(next)), 0u);
  pool.Free(nullptr);
}

TEST(ZARStringPool, TheFourClassesHaveTheirBlockSizes) {
  const size_t sizes[] = {144, 272, 528, 1040};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ZARStringPool::ForClass(i).GetBlockSize(), sizes[i]);
    // Header (12 bytes) plus capacity + 1 units fits.
    EXPECT_GE(sizes[i], 12u + 2u * ((64u << i) + 1u));
  }
}

}  // namespace
