// Chunk records: a 16-bit identifier and a 32-bit length (both through WriteSwap), then the
// content. The length counts the whole chunk from the first byte of the identifier, header
// included (6 + content bytes). Chunks nest: a chunk's content may hold further chunks.
//
// ZARWriteChunk frames what is written during its lifetime; ZARReadChunk reads a header and,
// when it goes, always leaves the stream at the end of that chunk, whatever was read of its
// content, so that a reader can skip chunks it does not know. Both must end in the reverse
// order of their creation.
//
// A header read from the stream is outside input. A chunk whose header is cut short, whose
// length is below the header's 6 bytes (0 and negative lengths included), or whose end lies past
// the end of the chunk it is read in or past the end of the data, is malformed: IsValid() is
// false, EndOfChunk() is true at once, GetChunkSize() gives the part that is really there, and
// the reader ends at the header's end or the end of the enclosing data, never before the start.
// So a reader loop always advances, and never leaves the enclosing chunk.
#pragma once

#include "stream/ZARStream.h"

class ZARWriteChunk {
 public:
  // Remembers the position, writes the identifier and reserves the length.
  ZARWriteChunk(ZARStream* stream, unsigned short id);
  // Writes the length (end − start) at start + 2 and goes back to the end.
  ~ZARWriteChunk();
  ZARWriteChunk(const ZARWriteChunk&) = default;
  ZARWriteChunk& operator=(const ZARWriteChunk&) = default;

 private:
  int m_nStart;
  ZARStream* m_pStream;
};

class ZARReadChunk {
 public:
  // Remembers the position, reads the identifier and the length, reports the position to the
  // progress display.
  explicit ZARReadChunk(ZARStream* stream);
  // Goes to the end of the chunk and reports the position to the progress display.
  ~ZARReadChunk();
  ZARReadChunk(const ZARReadChunk&) = default;
  ZARReadChunk& operator=(const ZARReadChunk&) = default;

  unsigned short GetChunkID() const { return m_nID; }
  // The whole chunk's bytes, header included: the stored length, or for a malformed chunk the
  // bytes from its start to where it ends.
  int GetChunkSize() const { return m_nEnd - m_nStart; }
  // The position has reached the chunk's end; always true for a malformed chunk.
  bool EndOfChunk() const;
  // Back to the chunk's start: the next reader reads its header again.
  void Rewind();
  // False for a malformed header.
  bool IsValid() const { return m_bValid; }

 private:
  int m_nStart;
  int m_nEnd;          // where the chunk ends (checked: never before the header's end)
  unsigned short m_nID;
  bool m_bValid;
  int m_nOuterLimit;   // the enclosing chunk's end, given back when this one ends
  ZARStream* m_pStream;
};
