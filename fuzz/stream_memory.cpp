// Memory streams over blocks another program supplies (clipboard, drag and drop): typed values,
// strings and nested chunks, read from a block of exactly the input's size.
#include <cstdint>
#include <cstring>

#include "StreamWalker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return 0;
  if (size) {
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
  }
  {
    ZARStream stream(StreamMemoryRead, block);
    zar::fuzz::StreamWalker(&stream, {data, size}).WalkAll();
    // The same bytes again through an own block turned from writing to reading.
    ZARStream copy(StreamMemoryWrite, nullptr);
    if (size && !copy.WriteOK(data, static_cast<int>(size))) zar::fuzz::Broken("copy");
    if (copy.MakeMemoryRead() != static_cast<int>(size)) zar::fuzz::Broken("size written");
    zar::fuzz::StreamWalker(&copy, {data, size}).WalkAll();
  }
  GlobalFree(block);
  return 0;
}
