// The 32-bit little-endian integers of the resource files, read one way everywhere: the files
// come from zarrc and are the same on every machine, whatever its own byte order.
#pragma once

#include <cstdint>
#include <cstdio>

namespace zar {

inline uint32_t LittleEndian32(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The file's next 4 bytes as a signed integer; false, with *value untouched, at the file's end.
inline bool ReadInt32(FILE* file, int* value) {
  unsigned char bytes[4];
  if (std::fread(bytes, 1, 4, file) != 4) return false;
  *value = static_cast<int>(static_cast<int32_t>(LittleEndian32(bytes)));
  return true;
}

}  // namespace zar
