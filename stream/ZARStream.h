// ZARStream: the library's binary stream over a file or a global memory block (the form in
// which the clipboard and drag and drop carry data), with typed values, strings, byte-order
// handling and an optional progress display.
//
// Format (binding for stored files): numbers are written in the library's own little-endian
// order; every typed value is a 16-bit type tag and then the value; a string is tag 9, a 32-bit
// count of units including the terminator, then the units as they are. A marked file starts with
// the single byte 255; a reader that finds another first byte reverses the bytes of every number
// it reads through ReadSwap (wide characters are never reversed).
//
// The bytes a stream reads may come from another program (clipboard and drag-and-drop blocks) or
// a damaged file, so every read is bounded by the data that is there: a memory read never goes
// past its block (a handed-in block's platform size, or the bytes written to an own block), a
// read past the end comes back short and sets the end flag, and a stored count that does not fit
// the data is a failure, never a transfer. Nothing throws.
//
// Ownership: a stream owns its open file and the memory blocks it allocates; a block handed in
// for reading stays the caller's. Streams move (the source is left without a medium) and are
// not copied, so no file or block ever has two owners.
#pragma once

#include "foundation/CLR.h"
#include "foundation/ZARPoint.h"
#include "foundation/ZARRect.h"
#include "foundation/ZARSize.h"
#include "foundation/ZARString.h"
#include "foundation/ZARWin32.h"
#include "platform/win/kernel.h"
#include "platform/win/types.h"

#include <cstddef>

enum EStreamType {
  StreamMemoryRead = 0,       // a block given by the caller
  StreamMemoryWrite = 1,      // a block owned by the stream
  StreamFileRead = 2,         // existing file, read; marker read and checked
  StreamFileWrite = 3,        // created or truncated, write; marker written
  StreamFileReadRaw = 4,      // existing file, read
  StreamFileWriteRaw = 5,     // created or truncated, write
  StreamDescriptorRead = 6,   // not offered: opening fails
  StreamDescriptorWrite = 7,  // not offered: opening fails
  StreamFileCreate = 8,       // created or truncated, read and write; marker written
  StreamFileCreateRaw = 9,    // created or truncated, read and write
  StreamFileUpdate = 10,      // opened or created, read and write; marker read and checked
  StreamFileUpdateRaw = 11    // opened or created, read and write
};

// Where a stream shows its progress: the application's status bar. The application installs a
// lookup that returns its status bar's display, or null while it has none; a stream asks it
// each time, so it never holds on to a display that has gone.
class ZARProgressDisplay {
 public:
  // Starts a progress bar over 0..range with the caption string of that number.
  virtual void InitProgressBar(float range, int captionId) = 0;
  virtual void UpdateProgressBar(float position) = 0;
  virtual void EndProgressBar() = 0;

 protected:
  ~ZARProgressDisplay() = default;
};
typedef ZARProgressDisplay* (*ZARProgressDisplayLookup)();
// Null removes the lookup (no stream shows progress). May be called from any thread.
void ZARSetProgressDisplayLookup(ZARProgressDisplayLookup lookup);

class ZARReadChunk;

class ZARStream {
 public:
  // Type tags of the typed values.
  enum ETag : unsigned short {
    TagBool = 0, TagShort = 1, TagInt = 2, TagFloat = 3, TagDouble = 4, TagPoint = 5,
    TagSize = 6, TagRect = 7, TagColor = 8, TagString = 9
  };
  // Caption strings of the progress display: reading types, and all others.
  enum { ReadingCaptionId = 60, WritingCaptionId = 61 };
  // The first size of a writing block and the default growth step.
  enum { DefaultBlockSize = 0x4000 };

  // No medium; Init must follow.
  ZARStream();
  // Memory stream: StreamMemoryRead reads the given global memory block from offset 0; any other
  // type makes a writing memory stream (the pointer is not used) that reuses the block it owns
  // (emptied) or allocates one of 0x4000 bytes.
  ZARStream(EStreamType type, void* block);
  ZARStream(EStreamType type, std::nullptr_t) : ZARStream(type, static_cast<void*>(nullptr)) {}
  // File stream on the named file, opened as its type says. Memory types fail here.
  ZARStream(EStreamType type, const unsigned short* fileName);
  // Frees an own block, leaves a handed-in block alone, closes a file.
  ~ZARStream();

  ZARStream(ZARStream&& other) noexcept;
  // Releases this stream's medium, then takes over the other's (handle, byte order, type,
  // position, capacity, end flag, size); the other is left without a medium. The file name
  // becomes empty and neither progress display is carried over.
  ZARStream& operator=(ZARStream&& other) noexcept;
  ZARStream(const ZARStream&) = delete;
  ZARStream& operator=(const ZARStream&) = delete;

  // Both release the current medium first.
  void Init(EStreamType type, void* block);
  void Init(EStreamType type, const unsigned short* fileName);
  void Init(EStreamType type, std::nullptr_t) { Init(type, static_cast<void*>(nullptr)); }

  // Raw bytes: the count transferred; 0 when the type does not allow the direction, for a
  // negative count, or when a memory block cannot grow (the old block and its bytes stay).
  int Read(void* buffer, int count);
  int Write(const void* buffer, int count);
  // As Read and Write; with the byte order not native, the bytes transferred are reversed.
  int ReadSwap(void* buffer, int count);
  int WriteSwap(const void* buffer, int count);
  bool ReadOK(void* buffer, int count) { return count >= 0 && Read(buffer, count) == count; }
  bool ReadSwapOK(void* buffer, int count) {
    return count >= 0 && ReadSwap(buffer, count) == count;
  }
  bool WriteOK(const void* buffer, int count) {
    return count >= 0 && Write(buffer, count) == count;
  }
  bool WriteSwapOK(const void* buffer, int count) {
    return count >= 0 && WriteSwap(buffer, count) == count;
  }

  // Typed values: true when the tag matched and every part was transferred completely. A wrong
  // tag stays consumed.
  bool ReadBool(bool& value);
  bool ReadShort(short& value);
  bool ReadInt(int& value);
  bool ReadFloat(float& value);
  bool ReadDouble(double& value);
  bool ReadPoint(ZARPoint& value);
  bool ReadSize(ZARSize& value);
  bool ReadRect(ZARRect& value);
  bool ReadColor(CLR& value);
  bool WriteBool(const bool& value);
  bool WriteShort(const short& value);
  bool WriteInt(const int& value);
  bool WriteFloat(const float& value);
  bool WriteDouble(const double& value);
  bool WritePoint(const ZARPoint& value);
  bool WriteSize(const ZARSize& value);
  bool WriteRect(const ZARRect& value);
  bool WriteColor(const CLR& value);

  // Reads a stored string of c units into a buffer of n units: min(n, c) units, then moves to
  // the end of the stored string. When n < c the buffer is NOT terminated: callers terminate it.
  // False, without a transfer, for a wrong tag, a short count, a negative count or a string that
  // runs past the end of the data (the position then goes to the end of the data).
  bool ReadString(unsigned short* buffer, int units);
  bool ReadSBCSString(char* buffer, int bytes);  // the same with 8-bit characters
  // Tag 9, count = length + 1, the units including the terminator; null writes an empty string.
  bool WriteString(const unsigned short* text);
  bool WriteSBCSString(const char* text);

  // Offset from the start (0 without a medium).
  int Tell();
  // Origin 0 start, 1 current, 2 end; memory streams treat every origin other than 1 as the
  // start. A position before the start is refused (false, the position stays).
  bool Seek(int offset, int origin);
  // File size; 0 for memory streams.
  int GetFileSize();
  // Readable files (types 2, 4, 8 to 11) and memory read streams: the position has reached the
  // end of the data, or a read came back short. False for the others.
  bool EndOfFile();
  bool FileExists() const;  // a file stream whose open succeeded
  bool IsInitialized() const;
  bool IsMemoryStream() const { return m_type == StreamMemoryRead || m_type == StreamMemoryWrite; }
  EStreamType GetStreamType() const { return m_type; }

  HANDLE GetFileHandle() const { return m_handle; }
  // Copies at most size − 1 characters of the name and a terminator (nothing when size <= 0).
  void GetFileName(unsigned short* buffer, int size) const;
  // The open file's times; zero for memory streams and closed files.
  FILETIME GetFileCreationTime() const;
  FILETIME GetFileLastAccessTime() const;
  FILETIME GetFileLastWriteTime() const;

  // Progress off, then the medium is released: a file is closed, an own block freed, a
  // handed-in block forgotten. The handle becomes invalid; the file name is kept.
  void CloseFile();
  // Deletes the file the stream was opened on, through the same wide name; progress off.
  // True when the file was deleted.
  bool DeleteFileA();
  // Truncates the file at offset 0; a marked type (3, 8, 10) writes its marker again, so the
  // position is then 1 and the byte order native. Progress off.
  void EmptyFile();

  // A writing memory stream becomes a reading one at offset 0 over the bytes written; returns
  // their count (0 and no change for any other stream).
  int MakeMemoryRead();
  // A memory stream becomes a writing one, empty, at offset 0, keeping its own block; a
  // handed-in block stays the caller's and a new one is allocated.
  void MakeMemoryWrite();
  bool IsEmptyMemoryStream() const { return m_nSize == 0; }
  // The bytes written to a writing memory stream (its block may be larger); 0 for others.
  int GetMemoryWrittenSize() const { return m_type == StreamMemoryWrite ? m_nSize : 0; }
  // Growth step of a writing block; a value <= 0 sets 0x4000.
  void GrowBy(int step);
  // The address of the handle, so that a caller can take the block over (and then clears it:
  // the stream frees no block whose handle was cleared), and the handle itself.
  void** GetWriteMemoryHandlePtr() { return &m_handle; }
  const void* GetReadMemoryPtr() const { return m_handle; }
  // Frees an own block (a handed-in one is only forgotten).
  void DeleteMemoryWriteBlock();

  // The next 16-bit identifier (through ReadSwap), leaving the position where it was; 0 when
  // there is none.
  unsigned short GetNextChunkID();

  // Switching on: the total is the file size for −1, else the given value; the status bar shows
  // a progress bar with caption 60 (types 2, 4, 6) or 61 (all others); returns the total.
  // Switching off: the bar ends; returns −1. An unchanged state returns the file size.
  float SetProgressMonitor(bool on, float total);
  void UpdateProgressMonitor(float position);

 private:
  friend class ZARReadChunk;

  bool CanRead() const;
  bool CanWrite() const;
  bool HasMedium() const;
  // The end of the readable data: the file size, or the readable end of the memory block.
  int DataEnd();
  int ReadMemory(void* buffer, int count);
  int WriteMemory(const void* buffer, int count);
  bool GrowBlock(long long needed);
  void OpenFile(EStreamType type, const unsigned short* fileName);
  void InitMemory(EStreamType type, void* block);
  void ReleaseMedium();
  void ResetState();
  void TakeOver(ZARStream& other);
  void ProgressOff();
  void EmptyOwnBlock();
  bool ReadTag(unsigned short expected);
  bool WriteTag(unsigned short tag);
  bool ReadStoredCount(int* count);
  FILETIME FileTime(int which) const;

  HANDLE m_handle = INVALID_HANDLE_VALUE;
  bool m_bNativeOrder = true;
  EStreamType m_type = StreamMemoryRead;
  int m_nPosition = 0;  // memory streams
  int m_nCapacity = 0;  // memory streams: size of the block
  bool m_bEnd = false;
  int m_nSize = 0;  // memory streams: bytes written; −1 for a block handed in for reading
  bool m_bOwnsBlock = false;
  ZARString m_fileName;
  bool m_bProgress = false;
  int m_nProgressTotal = 0;
  int m_nGrowBy = DefaultBlockSize;
  int m_nChunkLimit = 0x7FFFFFFF;  // the end of the innermost chunk being read (ZARReadChunk)
};
