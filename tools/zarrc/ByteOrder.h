// Little-endian 32-bit and 16-bit values in byte buffers: every integer of a resource file is
// stored this way whatever the host's byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zar::rc {

inline void AppendU32(std::vector<uint8_t>* out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

inline void AppendI32(std::vector<uint8_t>* out, int32_t value) {
  AppendU32(out, static_cast<uint32_t>(value));
}

inline void AppendU16(std::vector<uint8_t>* out, uint16_t value) {
  out->push_back(static_cast<uint8_t>(value));
  out->push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutU32(std::vector<uint8_t>* out, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*out)[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The caller has checked that offset + 4 (or + 2) lies within the buffer.
inline uint32_t GetU32(const std::vector<uint8_t>& in, size_t offset) {
  return static_cast<uint32_t>(in[offset]) | static_cast<uint32_t>(in[offset + 1]) << 8 |
         static_cast<uint32_t>(in[offset + 2]) << 16 | static_cast<uint32_t>(in[offset + 3]) << 24;
}

inline int32_t GetI32(const std::vector<uint8_t>& in, size_t offset) {
  return static_cast<int32_t>(GetU32(in, offset));
}

inline uint16_t GetU16(const std::vector<uint8_t>& in, size_t offset) {
  return static_cast<uint16_t>(in[offset] | in[offset + 1] << 8);
}

}  // namespace zar::rc
