// Reads a stream the way a reader of unknown data does: the next 16-bit word decides what comes
// next — a type tag (0 to 9) is read as that typed value, anything else as a chunk header whose
// content is walked in turn. It checks what every reader relies on: each step moves the stream
// on (a reader loop cannot hang), a chunk never leaves the one it is read in, and nothing of the
// data is read twice or skipped backwards. A broken promise traps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "stream/ZARChunk.h"
#include "stream/ZARStream.h"

namespace zar::fuzz {

[[noreturn]] inline void Broken(const char* what) {
  __builtin_fprintf(stderr, "broken promise: %s\n", what);
  __builtin_trap();
}

// The bytes the stream reads, when they are known (a memory stream in native order): a typed
// value read successfully must be stored exactly as writing it again stores it.
struct Original {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

class StreamWalker {
 public:
  StreamWalker(ZARStream* stream, Original original) : s_(stream), original_(original) {}

  void WalkAll() {
    int steps = 0;
    while (!s_->EndOfFile()) {
      const int before = s_->Tell();
      Step(0, 0x7FFFFFFF);
      if (s_->Tell() <= before && !s_->EndOfFile()) Broken("a top-level step did not advance");
      if (++steps > (1 << 20)) Broken("too many steps");
    }
  }

 private:
  void Step(int depth, int limit) {
    const int start = s_->Tell();
    const unsigned short next = s_->GetNextChunkID();
    if (s_->Tell() != start) Broken("GetNextChunkID moved the stream");
    if (next <= ZARStream::TagString) {
      // Now and then the wrong type, so that a mismatch is read too.
      const unsigned short type = (start % 7 == 3) ? (next + 1) % 10 : next;
      ReadValue(type, start);
      return;
    }
    Chunk(depth, limit, start);
  }

  void Chunk(int depth, int limit, int start) {
    int end;
    {
      ZARReadChunk chunk(s_);
      end = start + chunk.GetChunkSize();
      if (chunk.GetChunkSize() < 0) Broken("negative chunk size");
      if (end > limit) Broken("a chunk runs past its parent");
      if (chunk.IsValid() && chunk.GetChunkSize() < 6) Broken("a valid chunk shorter than its header");
      if (depth < 24) {
        int steps = 0;
        while (!chunk.EndOfChunk()) {
          const int before = s_->Tell();
          Step(depth + 1, end);
          if (s_->Tell() <= before && !chunk.EndOfChunk() && !s_->EndOfFile())
            Broken("a step inside a chunk did not advance");
          if (s_->EndOfFile()) break;
          if (++steps > (1 << 20)) Broken("too many steps in a chunk");
        }
      }
    }
    const int after = s_->Tell();
    if (after != end) Broken("the reader did not end at its chunk's end");
    if (after < start) Broken("the reader went back before its start");
  }

  // Writing the value read must give back the bytes it was read from.
  template <typename Write>
  void Compare(int start, Write write) {
    if (!original_.data) return;
    const int end = s_->Tell();
    if (start < 0 || end < start || static_cast<size_t>(end) > original_.size) Broken("position");
    ZARStream again(StreamMemoryWrite, nullptr);
    write(again);
    const int size = again.MakeMemoryRead();
    if (size != end - start) Broken("a value read back has another size");
    unsigned char bytes[64];
    if (size > static_cast<int>(sizeof bytes)) return;
    again.Read(bytes, size);
    if (std::memcmp(bytes, original_.data + start, static_cast<size_t>(size)) != 0)
      Broken("a value read back has other bytes");
  }

  void ReadValue(unsigned short type, int start) {
    switch (type) {
      case ZARStream::TagBool: {
        bool v = false;
        if (s_->ReadBool(v) && original_.data && original_.data[start + 2] <= 1)
          Compare(start, [&](ZARStream& w) { w.WriteBool(v); });
        break;
      }
      case ZARStream::TagShort: {
        short v = 0;
        if (s_->ReadShort(v)) Compare(start, [&](ZARStream& w) { w.WriteShort(v); });
        break;
      }
      case ZARStream::TagInt: {
        int v = 0;
        if (s_->ReadInt(v)) Compare(start, [&](ZARStream& w) { w.WriteInt(v); });
        break;
      }
      case ZARStream::TagFloat: {
        float v = 0;
        if (s_->ReadFloat(v)) Compare(start, [&](ZARStream& w) { w.WriteFloat(v); });
        break;
      }
      case ZARStream::TagDouble: {
        double v = 0;
        if (s_->ReadDouble(v)) Compare(start, [&](ZARStream& w) { w.WriteDouble(v); });
        break;
      }
      case ZARStream::TagPoint: {
        ZARPoint v(0, 0);
        if (s_->ReadPoint(v)) Compare(start, [&](ZARStream& w) { w.WritePoint(v); });
        break;
      }
      case ZARStream::TagSize: {
        ZARSize v(0, 0);
        if (s_->ReadSize(v)) Compare(start, [&](ZARStream& w) { w.WriteSize(v); });
        break;
      }
      case ZARStream::TagRect: {
        ZARRect v(0, 0, 0, 0);
        if (s_->ReadRect(v)) Compare(start, [&](ZARStream& w) { w.WriteRect(v); });
        break;
      }
      case ZARStream::TagColor: {
        CLR v(0, 0, 0);
        if (s_->ReadColor(v)) Compare(start, [&](ZARStream& w) { w.WriteColor(v); });
        break;
      }
      default: {
        // Strings into a small buffer, wide or 8-bit by position; the buffer must not be
        // written past its size.
        if (start % 2 == 0) {
          unsigned short buffer[9];
          buffer[8] = 0xBEEF;
          s_->ReadString(buffer, 8);
          if (buffer[8] != 0xBEEF) Broken("a string read past its buffer");
        } else {
          char buffer[9];
          buffer[8] = 0x5A;
          s_->ReadSBCSString(buffer, 8);
          if (buffer[8] != 0x5A) Broken("an 8-bit string read past its buffer");
        }
        break;
      }
    }
  }

  ZARStream* s_;
  Original original_;
};

}  // namespace zar::fuzz
