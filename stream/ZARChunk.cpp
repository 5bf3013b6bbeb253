#include "stream/ZARChunk.h"

#include <algorithm>

ZARWriteChunk::ZARWriteChunk(ZARStream* stream, unsigned short id)
    : m_nStart(stream ? stream->Tell() : 0), m_pStream(stream) {
  if (!m_pStream) return;
  m_pStream->WriteSwap(&id, 2);
  m_pStream->Seek(4, 1);  // the length, written when the chunk ends
}

ZARWriteChunk::~ZARWriteChunk() {
  if (!m_pStream) return;
  const int end = m_pStream->Tell();
  const int length = end - m_nStart;
  m_pStream->Seek(m_nStart + 2, 0);
  m_pStream->WriteSwap(&length, 4);
  m_pStream->Seek(end, 0);
}

ZARReadChunk::ZARReadChunk(ZARStream* stream)
    : m_nStart(stream ? stream->Tell() : 0),
      m_nEnd(m_nStart),
      m_nID(0),
      m_bValid(false),
      m_nOuterLimit(stream ? stream->m_nChunkLimit : 0),
      m_pStream(stream) {
  if (!m_pStream) return;
  unsigned short id = 0;
  int length = 0;
  const bool header = m_pStream->ReadSwapOK(&id, 2) && m_pStream->ReadSwapOK(&length, 4);
  m_nID = header ? id : 0;

  // The chunk must end inside the chunk it is read in, and inside the data.
  const long long limit = std::max<long long>(
      m_nStart, std::min<long long>(m_nOuterLimit, m_pStream->DataEnd()));
  const long long start = m_nStart;
  long long end;
  if (!header) {
    end = m_pStream->Tell();  // what there was of a header: the data ends inside it
  } else if (length < 6) {
    end = start + 6;  // a length that cannot hold the header itself
  } else if (start + length > limit) {
    end = limit;
  } else {
    end = start + length;
    m_bValid = true;
  }
  m_nEnd = static_cast<int>(std::min(std::max(end, start), limit));
  m_pStream->m_nChunkLimit = m_nEnd;
  m_pStream->UpdateProgressMonitor(static_cast<float>(m_pStream->Tell()));
}

ZARReadChunk::~ZARReadChunk() {
  if (!m_pStream) return;
  m_pStream->Seek(m_nEnd, 0);
  m_pStream->m_nChunkLimit = m_nOuterLimit;
  m_pStream->UpdateProgressMonitor(static_cast<float>(m_pStream->Tell()));
}

bool ZARReadChunk::EndOfChunk() const {
  return !m_bValid || !m_pStream || m_pStream->Tell() >= m_nEnd;
}

void ZARReadChunk::Rewind() {
  if (m_pStream) m_pStream->Seek(m_nStart, 0);
}
