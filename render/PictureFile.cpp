// The picture loader's reading of the file. Every offset, size and count comes from outside, so
// each is checked against the file's length before anything is read or allocated through it.
#include "render/PictureFile.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include "foundation/LittleEndian_internal.h"
#include "render/ZARPicture.h"

namespace zar::render {
namespace {

constexpr long long kHeaderSize = 256;
constexpr long long kRecordHead = 16;  // parts, flags, width, height

int32_t Int32At(const unsigned char* p) {
  return static_cast<int32_t>(zar::LittleEndian32(p));
}

bool SeekTo(std::FILE* file, long long offset) {
  return offset >= 0 && offset <= LONG_MAX && std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
}

bool ReadExactly(std::FILE* file, unsigned char* to, size_t n) {
  return std::fread(to, 1, n, file) == n;
}

long long FileSize(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  return std::ftell(file);
}

// The record offset of picture id. The table has no count; it ends where the first record
// begins, so an entry that would lie at or behind a record offset seen before it (its own
// included) belongs to no table: a number past the table, or a damaged table. -1 when there is
// no record.
long long RecordOffset(std::FILE* file, long long fileSize, unsigned id) {
  const long long entryEnd = kHeaderSize + 4 * (static_cast<long long>(id) + 1);
  if (entryEnd > fileSize || !SeekTo(file, kHeaderSize)) return -1;
  long long firstRecord = LLONG_MAX;
  long long at = kHeaderSize;
  unsigned char chunk[4096];
  int32_t value = -1;
  while (at < entryEnd) {
    const size_t n = static_cast<size_t>(std::min<long long>(sizeof chunk, entryEnd - at));
    if (!ReadExactly(file, chunk, n)) return -1;
    for (size_t i = 0; i < n; i += 4) {
      value = Int32At(chunk + i);
      if (value >= 0) firstRecord = std::min<long long>(firstRecord, value);
      at += 4;
      if (at > firstRecord) return -1;
    }
  }
  return value;  // id's own entry, the last one read
}

}  // namespace

int PictureBytesPerLine(int flags, int width) {
  if (width <= 0) return 0;
  if (flags & ZARPicture::PictureMask) {
    if (width > INT_MAX - 3) return 0;
    return (width + 3) & ~3;
  }
  if (width > INT_MAX / 4) return 0;
  return 4 * width;
}

bool ReadPictureRecord(std::FILE* file, unsigned id, unsigned part, PictureRecord* out) {
  if (!file || !out) return false;
  const long long size = FileSize(file);
  if (size < kHeaderSize) return false;
  const long long record = RecordOffset(file, size, id);
  if (record < 0 || record > size - kRecordHead || !SeekTo(file, record)) return false;
  unsigned char head[kRecordHead];
  if (!ReadExactly(file, head, sizeof head)) return false;
  const int parts = Int32At(head), flags = Int32At(head + 4);
  const int width = Int32At(head + 8), height = Int32At(head + 12);
  if (parts <= 0 || height <= 0 || part >= static_cast<unsigned>(parts)) return false;
  const int bytesPerLine = PictureBytesPerLine(flags, width);
  if (bytesPerLine == 0) return false;
  // Drawing indexes the bits with int arithmetic: one part must stay below 2 GiB.
  const long long partBytes = static_cast<long long>(height) * bytesPerLine;
  if (partBytes > INT_MAX) return false;
  // The whole record, every part, must be in the file, not only the part asked for.
  const long long pixels = record + kRecordHead;
  if (static_cast<long long>(parts) > (size - pixels) / partBytes) return false;
  if (!SeekTo(file, pixels + static_cast<long long>(part) * partBytes)) return false;
  std::unique_ptr<unsigned char[]> bits(new (std::nothrow) unsigned char[static_cast<size_t>(partBytes)]);
  if (!bits || !ReadExactly(file, bits.get(), static_cast<size_t>(partBytes))) return false;
  out->flags = flags;
  out->width = width;
  out->height = height;
  out->parts = parts;
  out->bytesPerLine = bytesPerLine;
  out->bits = std::move(bits);
  return true;
}

}  // namespace zar::render
