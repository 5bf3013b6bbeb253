#include "stream/ZARStream.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>


// Numbers are stored in the host's own order, which the stored format fixes as little-endian.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the stream format is little-endian");

namespace {

std::atomic<ZARProgressDisplayLookup> g_progressLookup{nullptr};

ZARProgressDisplay* CurrentProgressDisplay() {
  const ZARProgressDisplayLookup lookup = g_progressLookup.load();
  return lookup ? lookup() : nullptr;
}

constexpr unsigned char kMarker = 255;

bool IsFileType(EStreamType type) {
  switch (type) {
    case StreamFileRead: case StreamFileWrite: case StreamFileReadRaw: case StreamFileWriteRaw:
    case StreamFileCreate: case StreamFileCreateRaw: case StreamFileUpdate:
    case StreamFileUpdateRaw:
      return true;
    default:
      return false;
  }
}

bool IsReadingType(EStreamType type) {
  switch (type) {
    case StreamMemoryRead: case StreamFileRead: case StreamFileReadRaw: case StreamFileCreate:
    case StreamFileCreateRaw: case StreamFileUpdate: case StreamFileUpdateRaw:
      return true;
    default:
      return false;
  }
}

bool IsWritingType(EStreamType type) {
  switch (type) {
    case StreamMemoryWrite: case StreamFileWrite: case StreamFileWriteRaw: case StreamFileCreate:
    case StreamFileCreateRaw: case StreamFileUpdate: case StreamFileUpdateRaw:
      return true;
    default:
      return false;
  }
}

// The types whose files begin with the byte-order marker.
bool IsMarkedType(EStreamType type) {
  return type == StreamFileRead || type == StreamFileWrite || type == StreamFileCreate ||
         type == StreamFileUpdate;
}

int ClampToInt(unsigned long long value) {
  return value > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

// Truncation toward zero, kept inside int (a float outside it, or not a number, has no int).
int FloatToInt(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483648.0f) return INT_MAX;
  if (value < -2147483648.0f) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

void ZARSetProgressDisplayLookup(ZARProgressDisplayLookup lookup) { g_progressLookup = lookup; }

bool TestFileExists(const unsigned short* path) {
  ZARStream stream(StreamFileReadRaw, path);
  return stream.FileExists();
}

// ---------------------------------------------------------------------------------------------
// Construction, media and ownership.

ZARStream::ZARStream() = default;

ZARStream::ZARStream(EStreamType type, void* block) { Init(type, block); }

ZARStream::ZARStream(EStreamType type, const unsigned short* fileName) { Init(type, fileName); }

ZARStream::~ZARStream() { ReleaseMedium(); }

ZARStream::ZARStream(ZARStream&& other) noexcept { TakeOver(other); }

ZARStream& ZARStream::operator=(ZARStream&& other) noexcept {
  if (this != &other) {
    ReleaseMedium();
    TakeOver(other);
  }
  return *this;
}

void ZARStream::TakeOver(ZARStream& other) {
  m_handle = other.m_handle;
  m_bNativeOrder = other.m_bNativeOrder;
  m_type = other.m_type;
  m_nPosition = other.m_nPosition;
  m_nCapacity = other.m_nCapacity;
  m_bEnd = other.m_bEnd;
  m_nSize = other.m_nSize;
  m_bOwnsBlock = other.m_bOwnsBlock;
  m_nGrowBy = other.m_nGrowBy;
  m_nChunkLimit = INT_MAX;
  m_fileName.Empty();
  m_bProgress = false;
  m_nProgressTotal = 0;

  other.ProgressOff();
  other.m_handle = INVALID_HANDLE_VALUE;
  other.m_bOwnsBlock = false;
  other.ResetState();
}

bool ZARStream::HasMedium() const {
  return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr;
}

void ZARStream::ProgressOff() {
  if (m_bProgress) SetProgressMonitor(false, 0.0f);
}

void ZARStream::ReleaseMedium() {
  ProgressOff();
  if (HasMedium()) {
    if (IsMemoryStream()) {
      if (m_bOwnsBlock) GlobalFree(m_handle);
    } else {
      CloseHandle(m_handle);
    }
  }
  m_handle = INVALID_HANDLE_VALUE;
  m_bOwnsBlock = false;
}

void ZARStream::ResetState() {
  m_bNativeOrder = true;
  m_nPosition = 0;
  m_nCapacity = 0;
  m_bEnd = false;
  m_nSize = 0;
  m_nChunkLimit = INT_MAX;
}

void ZARStream::EmptyOwnBlock() {
  m_nCapacity = ClampToInt(GlobalSize(m_handle));
  if (void* p = GlobalLock(m_handle)) {
    std::memset(p, 0, static_cast<size_t>(m_nCapacity));  // old contents must not travel on
    GlobalUnlock(m_handle);
  }
}

void ZARStream::Init(EStreamType type, void* block) { InitMemory(type, block); }

void ZARStream::InitMemory(EStreamType type, void* block) {
  if (type == StreamMemoryRead) {
    ReleaseMedium();
    ResetState();
    m_fileName.Empty();
    m_type = StreamMemoryRead;
    m_nSize = -1;
    m_handle = block ? block : INVALID_HANDLE_VALUE;
    if (HasMedium()) m_nCapacity = ClampToInt(GlobalSize(m_handle));
    return;
  }
  if (IsMemoryStream() && m_bOwnsBlock && HasMedium()) {  // reuse the block this stream owns
    ProgressOff();
    ResetState();
    m_type = StreamMemoryWrite;
    EmptyOwnBlock();
    return;
  }
  ReleaseMedium();
  ResetState();
  m_fileName.Empty();
  m_type = StreamMemoryWrite;
  if (HGLOBAL fresh = GlobalAlloc(GMEM_MOVEABLE, DefaultBlockSize)) {
    m_handle = fresh;
    m_bOwnsBlock = true;
    m_nCapacity = DefaultBlockSize;
  }
}

void ZARStream::Init(EStreamType type, const unsigned short* fileName) {
  ReleaseMedium();
  ResetState();
  m_type = type;
  m_fileName = fileName;
  OpenFile(type, fileName);
}

void ZARStream::OpenFile(EStreamType type, const unsigned short* fileName) {
  if (!IsFileType(type) || !fileName) return;
  DWORD access = 0;
  if (IsReadingType(type)) access |= GENERIC_READ;
  if (IsWritingType(type)) access |= GENERIC_WRITE;
  DWORD disposition = CREATE_ALWAYS;
  if (type == StreamFileRead || type == StreamFileReadRaw) disposition = OPEN_EXISTING;
  if (type == StreamFileUpdate || type == StreamFileUpdateRaw) disposition = OPEN_ALWAYS;
  HANDLE file = ZARCreateFile(fileName, access, 0, nullptr, disposition,
                              FILE_ATTRIBUTE_ARCHIVE | FILE_FLAG_RANDOM_ACCESS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  // Positions are 32-bit: an existing file larger than that could be read only in part, as if
  // it ended early (its size seen modulo 4 GiB). It does not open.
  DWORD high = 0;
  SetLastError(NO_ERROR);
  const DWORD low = ::GetFileSize(file, &high);
  const bool sized = !(low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR);
  if (sized && (high != 0 || low > static_cast<DWORD>(INT_MAX))) {
    CloseHandle(file);
    return;
  }
  m_handle = file;

  if (type == StreamFileWrite || type == StreamFileCreate) {
    Write(&kMarker, 1);
  } else if (type == StreamFileRead || type == StreamFileUpdate) {
    unsigned char first = 0;
    if (Read(&first, 1) == 1) {
      m_bNativeOrder = first == kMarker;
    } else if (type == StreamFileUpdate) {
      // A new (or empty) file: it gets the marker, and what is written goes in native order.
      m_bEnd = false;
      Seek(0, 0);
      Write(&kMarker, 1);
      m_bNativeOrder = true;
    } else {
      m_bNativeOrder = false;  // no marker found
    }
  }
}

void ZARStream::CloseFile() { ReleaseMedium(); }

bool ZARStream::DeleteFileA() {
  const bool deleted = !m_fileName.IsEmpty() && ZARDeleteFile(m_fileName) != FALSE;
  ProgressOff();
  return deleted;
}

void ZARStream::EmptyFile() {
  if (!IsMemoryStream() && HasMedium()) {
    Seek(0, 0);
    SetEndOfFile(m_handle);
    m_bEnd = false;
    if (IsMarkedType(m_type) && CanWrite()) {
      Write(&kMarker, 1);
      m_bNativeOrder = true;
    }
  }
  ProgressOff();
}

int ZARStream::MakeMemoryRead() {
  if (m_type != StreamMemoryWrite) return 0;
  m_type = StreamMemoryRead;
  m_nPosition = 0;
  m_bEnd = false;
  m_nChunkLimit = INT_MAX;
  return m_nSize;
}

void ZARStream::MakeMemoryWrite() {
  if (!IsMemoryStream()) return;
  if (!m_bOwnsBlock) {  // a handed-in block stays the caller's
    m_handle = GlobalAlloc(GMEM_MOVEABLE, DefaultBlockSize);
    if (!m_handle) m_handle = INVALID_HANDLE_VALUE;
    m_bOwnsBlock = HasMedium();
  }
  ResetState();
  m_type = StreamMemoryWrite;
  if (HasMedium()) EmptyOwnBlock();
}

void ZARStream::GrowBy(int step) { m_nGrowBy = step > 0 ? step : DefaultBlockSize; }

void ZARStream::DeleteMemoryWriteBlock() {
  if (!IsMemoryStream()) return;
  if (HasMedium() && m_bOwnsBlock) GlobalFree(m_handle);
  m_handle = nullptr;
  m_bOwnsBlock = false;
  m_nCapacity = 0;
  m_nSize = m_type == StreamMemoryWrite ? 0 : -1;
  m_nPosition = 0;
}

// ---------------------------------------------------------------------------------------------
// Transfers.

bool ZARStream::CanRead() const { return HasMedium() && IsReadingType(m_type); }

bool ZARStream::CanWrite() const {
  if (m_type == StreamMemoryWrite) return m_handle != INVALID_HANDLE_VALUE;  // null: a new block
  return HasMedium() && IsWritingType(m_type);
}

int ZARStream::DataEnd() {
  if (!HasMedium()) return 0;
  if (m_type == StreamMemoryWrite) return m_nSize;
  if (m_type == StreamMemoryRead) {
    const int block = ClampToInt(GlobalSize(m_handle));
    return m_nSize < 0 ? block : std::min(m_nSize, block);
  }
  return GetFileSize();
}

int ZARStream::Read(void* buffer, int count) {
  if (count <= 0 || !buffer || !CanRead()) return 0;
  if (IsMemoryStream()) return ReadMemory(buffer, count);
  DWORD got = 0;
  if (!ReadFile(m_handle, buffer, static_cast<DWORD>(count), &got, nullptr)) got = 0;
  const int n = ClampToInt(got);
  if (n < count) m_bEnd = true;
  return n;
}

int ZARStream::ReadMemory(void* buffer, int count) {
  const int end = DataEnd();
  if (m_nPosition < 0 || m_nPosition >= end) {
    m_bEnd = true;
    return 0;
  }
  const int n = std::min(count, end - m_nPosition);
  const void* block = GlobalLock(m_handle);
  if (!block) {
    m_bEnd = true;
    return 0;
  }
  std::memcpy(buffer, static_cast<const unsigned char*>(block) + m_nPosition,
              static_cast<size_t>(n));
  GlobalUnlock(m_handle);
  m_nPosition += n;
  if (n < count) m_bEnd = true;
  return n;
}

int ZARStream::Write(const void* buffer, int count) {
  if (count <= 0 || !buffer || !CanWrite()) return 0;
  if (IsMemoryStream()) return WriteMemory(buffer, count);
  DWORD put = 0;
  if (!WriteFile(m_handle, buffer, static_cast<DWORD>(count), &put, nullptr)) put = 0;
  return ClampToInt(put);
}

int ZARStream::WriteMemory(const void* buffer, int count) {
  if (m_nPosition < 0) return 0;
  const long long needed = static_cast<long long>(m_nPosition) + count;
  if (needed > INT_MAX) return 0;
  if (!HasMedium()) m_nCapacity = 0;
  if (needed >= m_nCapacity && !GrowBlock(needed)) return 0;
  void* block = GlobalLock(m_handle);
  if (!block) return 0;
  std::memcpy(static_cast<unsigned char*>(block) + m_nPosition, buffer, static_cast<size_t>(count));
  GlobalUnlock(m_handle);
  m_nPosition += count;
  m_nSize = std::max(m_nSize, m_nPosition);
  return count;
}

// A new block of the capacity plus as many growth steps as it takes to hold more than `needed`
// bytes, with the bytes written so far; the old block is freed. On failure nothing changes.
bool ZARStream::GrowBlock(long long needed) {
  const long long step = m_nGrowBy > 0 ? m_nGrowBy : DefaultBlockSize;
  const long long capacity = m_nCapacity;
  const long long grown = capacity + ((needed - capacity) / step + 1) * step;
  if (grown > INT_MAX) return false;
  HGLOBAL fresh = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(grown));
  if (!fresh) return false;
  if (HasMedium()) {
    const int keep = std::min(std::max(m_nSize, 0), m_nCapacity);
    if (keep > 0) {
      const void* from = GlobalLock(m_handle);
      void* to = GlobalLock(fresh);
      if (!from || !to) {
        if (from) GlobalUnlock(m_handle);
        if (to) GlobalUnlock(fresh);
        GlobalFree(fresh);
        return false;
      }
      std::memcpy(to, from, static_cast<size_t>(keep));
      GlobalUnlock(fresh);
      GlobalUnlock(m_handle);
    }
    if (m_bOwnsBlock) GlobalFree(m_handle);
  }
  m_handle = fresh;
  m_bOwnsBlock = true;
  m_nCapacity = static_cast<int>(grown);
  return true;
}

int ZARStream::ReadSwap(void* buffer, int count) {
  const int n = Read(buffer, count);
  if (!m_bNativeOrder && n > 1) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::reverse(bytes, bytes + n);
  }
  return n;
}

int ZARStream::WriteSwap(const void* buffer, int count) {
  if (m_bNativeOrder || count <= 1 || !buffer) return Write(buffer, count);
  // The whole buffer reversed, last byte first, in pieces from its end.
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  int written = 0;
  while (written < count) {
    unsigned char piece[64];
    const int n = std::min(count - written, static_cast<int>(sizeof piece));
    for (int i = 0; i < n; ++i) piece[i] = bytes[count - 1 - written - i];
    const int put = Write(piece, n);
    written += put;
    if (put < n) break;
  }
  return written;
}

// ---------------------------------------------------------------------------------------------
// Position, size and state.

int ZARStream::Tell() {
  if (IsMemoryStream()) return m_nPosition;
  if (!HasMedium()) return 0;
  const DWORD position = SetFilePointer(m_handle, 0, nullptr, FILE_CURRENT);
  return position == INVALID_SET_FILE_POINTER ? 0 : ClampToInt(position);
}

bool ZARStream::Seek(int offset, int origin) {
  if (IsMemoryStream()) {
    const long long position = origin == 1 ? static_cast<long long>(m_nPosition) + offset : offset;
    if (position < 0 || position > INT_MAX) return false;
    m_nPosition = static_cast<int>(position);
    return true;
  }
  if (!HasMedium()) return false;
  const DWORD method = origin == 1 ? FILE_CURRENT : origin == 2 ? FILE_END : FILE_BEGIN;
  SetLastError(NO_ERROR);
  const DWORD position = SetFilePointer(m_handle, offset, nullptr, method);
  return !(position == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
}

int ZARStream::GetFileSize() {
  if (IsMemoryStream() || !HasMedium()) return 0;
  const DWORD size = ::GetFileSize(m_handle, nullptr);
  return size == INVALID_FILE_SIZE ? 0 : ClampToInt(size);
}

bool ZARStream::EndOfFile() {
  if (m_type == StreamMemoryRead) return m_bEnd || m_nPosition >= DataEnd();
  if (IsMemoryStream() || !IsReadingType(m_type)) return false;
  return m_bEnd || Tell() >= GetFileSize();
}

bool ZARStream::FileExists() const { return !IsMemoryStream() && HasMedium(); }

bool ZARStream::IsInitialized() const { return HasMedium(); }

void ZARStream::GetFileName(unsigned short* buffer, int size) const {
  if (!buffer || size <= 0) return;
  const int n = std::min(m_fileName.GetLength(), size - 1);
  const unsigned short* name = m_fileName;
  for (int i = 0; i < n; ++i) buffer[i] = name[i];
  buffer[n] = 0;
}

FILETIME ZARStream::FileTime(int which) const {
  FILETIME times[3] = {};
  if (!IsMemoryStream() && HasMedium()) {
    if (!GetFileTime(m_handle, &times[0], &times[1], &times[2])) return FILETIME{};
  }
  return times[which];
}

FILETIME ZARStream::GetFileCreationTime() const { return FileTime(0); }
FILETIME ZARStream::GetFileLastAccessTime() const { return FileTime(1); }
FILETIME ZARStream::GetFileLastWriteTime() const { return FileTime(2); }

unsigned short ZARStream::GetNextChunkID() {
  unsigned short id = 0;
  const int n = ReadSwap(&id, 2);
  if (n > 0) Seek(-n, 1);
  return n == 2 ? id : 0;
}

// ---------------------------------------------------------------------------------------------
// Progress display.

float ZARStream::SetProgressMonitor(bool on, float total) {
  if (on == m_bProgress) return static_cast<float>(GetFileSize());
  m_bProgress = on;
  ZARProgressDisplay* display = CurrentProgressDisplay();
  if (on) {
    m_nProgressTotal = total == -1.0f ? GetFileSize() : FloatToInt(total);
    const bool reading = m_type == StreamFileRead || m_type == StreamFileReadRaw ||
                         m_type == StreamDescriptorRead;
    if (display)
      display->InitProgressBar(static_cast<float>(m_nProgressTotal),
                               reading ? ReadingCaptionId : WritingCaptionId);
    return static_cast<float>(m_nProgressTotal);
  }
  if (display) display->EndProgressBar();
  return -1.0f;
}

void ZARStream::UpdateProgressMonitor(float position) {
  if (!m_bProgress) return;
  if (ZARProgressDisplay* display = CurrentProgressDisplay()) display->UpdateProgressBar(position);
}
