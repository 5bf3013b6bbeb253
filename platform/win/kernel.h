// Kernel services with the platform's names and documented semantics, implemented on POSIX:
// files, directories and file search, module paths and dynamic libraries, file mapping, virtual,
// global and local memory, interlocked counters, critical sections, Sleep, thread and process ids,
// and the thread's last-error code.
//
// Conventions:
// - 8-bit (A) paths are the OS's bytes (UTF-8); wide (W) paths are UTF-16 and converted to UTF-8.
//   A wide path holding a lone surrogate has no UTF-8 form and is refused (ERROR_INVALID_NAME).
//   The path separator is '/'; a backslash is an ordinary character of a POSIX name.
// - Paths of MAX_PATH (260) units or more (UTF-16 units for W calls, bytes for A calls) are
//   refused (ERROR_FILENAME_EXCED_RANGE), as on the platform without long-path support.
// - Every HANDLE, HGLOBAL and HMODULE is a key of a handle table (platform/win/HandleTable.h), never
//   an address or a raw descriptor: a closed, stale, forged or other-kind value is refused with
//   the call's failure value and ERROR_INVALID_HANDLE, never dereferenced.
// - Calls leave the last-error code alone on success unless the platform documents otherwise.
// - GetTickCount is not here: the window core owns it, on its clock (platform/win/window.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/types.h"

// ---------------------------------------------------------------------------------------------
// Records, pointer types and constants types.h does not have.

typedef size_t SIZE_T;
typedef char CHAR;
typedef DWORD* LPDWORD;
typedef LONG* PLONG;
typedef BOOL* LPBOOL;
// The platform returns INT_PTR here; void keeps casts to the real type free of -Wcast-function-type.
typedef void (*FARPROC)();

// Accepted and ignored: the platform's security descriptors and overlapped I/O have no equivalent.
struct _SECURITY_ATTRIBUTES;
typedef _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
struct _OVERLAPPED;
typedef _OVERLAPPED* LPOVERLAPPED;

#define MAX_PATH 260
#define INFINITE 0xFFFFFFFF

struct _WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];  // no 8.3 names here: always empty
};
typedef _WIN32_FIND_DATAW WIN32_FIND_DATAW;
typedef _WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;

// Opaque storage for a recursive mutex; use only through the *CriticalSection calls.
struct _RTL_CRITICAL_SECTION {
  DWORD magic;  // set by InitializeCriticalSection, cleared by DeleteCriticalSection
  alignas(16) unsigned char storage[64];
};
typedef _RTL_CRITICAL_SECTION CRITICAL_SECTION;
typedef _RTL_CRITICAL_SECTION* LPCRITICAL_SECTION;

// Error codes (GetLastError).
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_HANDLE_EOF 38L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BROKEN_PIPE 109L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_DISCARDED 157L
#define ERROR_NOT_LOCKED 158L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_FILE_TOO_LARGE 223L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_DIRECTORY 267L
#define ERROR_INVALID_ADDRESS 487L
#define ERROR_NOACCESS 998L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_FILE_INVALID 1006L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#define ERROR_MAPPED_ALIGNMENT 1132L
#define ERROR_USER_MAPPED_FILE 1224L

// CreateFile.
#define GENERIC_READ 0x80000000L
#define GENERIC_WRITE 0x40000000L
#define GENERIC_EXECUTE 0x20000000L
#define GENERIC_ALL 0x10000000L
#define FILE_READ_DATA 0x0001
#define FILE_WRITE_DATA 0x0002
#define FILE_APPEND_DATA 0x0004
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define INVALID_FILE_ATTRIBUTES (static_cast<DWORD>(0xFFFFFFFF))
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000
#define FILE_FLAG_RANDOM_ACCESS 0x10000000
#define FILE_FLAG_NO_BUFFERING 0x20000000
#define FILE_FLAG_OVERLAPPED 0x40000000
#define FILE_FLAG_WRITE_THROUGH 0x80000000

// SetFilePointer, GetFileSize.
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER (static_cast<DWORD>(0xFFFFFFFF))
#define INVALID_FILE_SIZE (static_cast<DWORD>(0xFFFFFFFF))

// Memory.
#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define PAGE_WRITECOPY 0x08
#define MEM_COMMIT 0x00001000
#define MEM_RESERVE 0x00002000
#define MEM_DECOMMIT 0x00004000
#define MEM_RELEASE 0x00008000
#define FILE_MAP_COPY 0x0001
#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004
#define FILE_MAP_ALL_ACCESS 0x000F001F
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_DISCARDED 0x4000
#define GMEM_INVALID_HANDLE 0x8000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

// LoadLibraryEx.
#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008

// ---------------------------------------------------------------------------------------------
// Last error (per thread).

DWORD GetLastError();
void SetLastError(DWORD error);

// ---------------------------------------------------------------------------------------------
// Files.

// Share mode, security attributes and template are accepted and ignored (POSIX has no exact
// "no sharing"). Created files get the archive attribute; FILE_ATTRIBUTE_READONLY on creation
// makes the file read-only for later opens. CREATE_ALWAYS and OPEN_ALWAYS set ERROR_ALREADY_EXISTS
// when the file existed and 0 otherwise, as the platform does; CREATE_NEW on an existing file
// fails with ERROR_FILE_EXISTS. A directory cannot be opened (ERROR_ACCESS_DENIED).
// FILE_FLAG_DELETE_ON_CLOSE removes the file when its handle is closed; FILE_FLAG_RANDOM_ACCESS
// and FILE_FLAG_SEQUENTIAL_SCAN become access hints; FILE_FLAG_OVERLAPPED is not supported
// (ERROR_NOT_SUPPORTED).
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile);
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile);
// Synchronous only: a non-null overlapped record is refused (ERROR_INVALID_PARAMETER). At the end
// of the file ReadFile succeeds with a short (possibly zero) count.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped);
// Returns the low 32 bits of the new position (the high ones into *distanceHigh when given);
// INVALID_SET_FILE_POINTER on failure. With distanceHigh null the distance is a signed 32-bit
// number and a new position at 4 GiB or beyond is refused. A position before the start fails with
// ERROR_NEGATIVE_SEEK. When a valid position's low part equals INVALID_SET_FILE_POINTER the
// last-error code is set to NO_ERROR.
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);
// Low 32 bits of the size (high ones into *sizeHigh); INVALID_FILE_SIZE on failure (see above for
// the NO_ERROR rule).
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
// Cuts or extends the file at the current position. Refused (ERROR_USER_MAPPED_FILE) while a
// mapping or view of this process reaches beyond the new end.
BOOL SetEndOfFile(HANDLE file);
// FILETIME: 100-ns intervals since 1601-01-01 UTC. The creation time is the birth time where the
// file system records one, else the older of the change and modification times.
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);
// Files and file mappings, and the kinds another layer registers (zar::win::RegisterCloseHandler).
BOOL CloseHandle(HANDLE object);
BOOL DeleteFileA(LPCSTR name);
BOOL DeleteFileW(LPCWSTR name);

// ---------------------------------------------------------------------------------------------
// Directories and the file system.

// Characters written without the terminator; when the buffer is too small (or null), the size
// needed including the terminator; 0 on failure.
DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer);
BOOL SetCurrentDirectoryW(LPCWSTR path);
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);  // ERROR_ALREADY_EXISTS
BOOL RemoveDirectoryW(LPCWSTR path);  // ERROR_DIR_NOT_EMPTY, ERROR_DIRECTORY for a file
// Does not replace an existing destination (ERROR_ALREADY_EXISTS); a file moves across file
// systems by copy and delete, a directory does not (ERROR_NOT_SAME_DEVICE).
BOOL MoveFileW(LPCWSTR existing, LPCWSTR newName);
// Copies contents, permission bits and the last-write time. failIfExists: ERROR_FILE_EXISTS when
// the destination exists. Copying a file onto itself fails with ERROR_SHARING_VIOLATION.
BOOL CopyFileW(LPCWSTR existing, LPCWSTR newName, BOOL failIfExists);
// FILE_ATTRIBUTE_DIRECTORY for directories, FILE_ATTRIBUTE_ARCHIVE for regular files,
// FILE_ATTRIBUTE_NORMAL for anything else, plus FILE_ATTRIBUTE_READONLY when the owner may not
// write a non-directory. INVALID_FILE_ATTRIBUTES on failure.
DWORD GetFileAttributesW(LPCWSTR path);
DWORD GetFileAttributesA(LPCSTR path);
// statvfs of the given path (null: the current directory). Bytes per sector 512 (or the fragment
// size when it is not a multiple of 512); cluster counts are clamped to 32 bits. Each out-pointer
// may be null.
BOOL GetDiskFreeSpaceW(LPCWSTR rootPath, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD freeClusters, LPDWORD totalClusters);
// No 8.3 names here: the short form is the path itself (the path must exist). Returns the length
// copied without the terminator, or the size needed including it when the buffer is too small.
// The buffers may be the same.
DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD bufferLength);

// File search. The last path component is a pattern with '*' and '?' matched as the platform
// does, with its DOS wildcard rules: '?' matches one character, but nothing at a dot or at the
// end of the name ("a?.txt" finds "a.txt"); a '*' followed by a dot does not reach past the
// name's last dot; a dot followed by '*', '?' or the end of the pattern also matches the end of
// the name ("*." finds the names without an extension); "*.*" matches every name. Letters match
// case-insensitively for ASCII only. The directory part is used as it is. Results are bare names,
// "." and ".." included when they match, in a fixed order: "." and ".." first, then by name
// with ASCII letters folded. Names that are not valid UTF-8 or do not fit in cFileName are
// skipped. No match: INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND when
// the directory does not exist).
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);  // ERROR_NO_MORE_FILES at the end
BOOL FindClose(HANDLE find);

// ---------------------------------------------------------------------------------------------
// Modules.

// A null module is the executable (/proc/self/exe). Returns the count copied without the
// terminator; when the buffer is short the name is cut to size − 1 units plus a terminator, the
// result is size and the last error ERROR_INSUFFICIENT_BUFFER, as the platform does. 0 on failure.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
// Null: the executable's instance, a fixed value (zar::win::ApplicationInstance()). A name: a
// library already loaded into the process (dlopen with RTLD_NOLOAD), without taking a reference.
HMODULE GetModuleHandleA(LPCSTR name);
HMODULE GetModuleHandleW(LPCWSTR name);
// dlopen; loading the same library again returns the same handle with one more reference.
HMODULE LoadLibraryA(LPCSTR name);
HMODULE LoadLibraryW(LPCWSTR name);
// reserved must be null. LOAD_LIBRARY_AS_DATAFILE runs no code: it checks that the file can be
// read and returns a handle for which GetProcAddress finds nothing. Other flags are ignored.
HMODULE LoadLibraryExW(LPCWSTR name, HANDLE reserved, DWORD flags);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);  // by name only; ordinals are refused
// Drops one reference; the library is closed with the last. The executable and libraries found
// through GetModuleHandle are never unloaded.
BOOL FreeLibrary(HMODULE module);
// The wide family (top bit clear), version 4.0, build 1381.
DWORD GetVersion();

// ---------------------------------------------------------------------------------------------
// File mapping.

// Read-only whole-file (or leading part, when a maximum size is given) mappings of a file opened
// for reading: protect must be PAGE_READONLY. The name is accepted and ignored. The mapping keeps
// the file open, so the file handle may be closed at once. An empty file fails with
// ERROR_FILE_INVALID.
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCSTR name);
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCWSTR name);
// FILE_MAP_READ: mmap(PROT_READ, MAP_PRIVATE). FILE_MAP_COPY: a private writable copy. The offset
// must be a multiple of 64 KiB (ERROR_MAPPED_ALIGNMENT); bytes 0 maps to the end of the mapping.
// A view stays valid after its mapping handle is closed.
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow,
                     SIZE_T bytes);
BOOL UnmapViewOfFile(LPCVOID baseAddress);  // the exact base a MapViewOfFile returned

// ---------------------------------------------------------------------------------------------
// Memory.

// Anonymous mmap, zero-filled. A null address reserves (MEM_RESERVE) and/or commits (MEM_COMMIT);
// a non-null one commits pages inside a region reserved here. protect: PAGE_NOACCESS,
// PAGE_READONLY or PAGE_READWRITE.
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);
// MEM_RELEASE with size 0 and the region's base; MEM_DECOMMIT of pages inside a region (they read
// as zero when committed again). An address not allocated here: ERROR_INVALID_ADDRESS.
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);

// Global memory blocks: the handle is a table key for a size + lock count record, whatever the
// flags (also GMEM_FIXED: take the pointer with GlobalLock). Blocks are always zero-filled.
// A zero-byte movable block has no memory (discarded): GlobalLock gives null (ERROR_DISCARDED).
// Lock counts are kept for every block, fixed ones included.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL block);         // counts locks (up to GMEM_LOCKCOUNT)
BOOL GlobalUnlock(HGLOBAL block);         // TRUE while still locked; ERROR_NOT_LOCKED if it wasn't
HGLOBAL GlobalFree(HGLOBAL block);        // null on success, the handle on failure
SIZE_T GlobalSize(HGLOBAL block);         // 0 on failure
// The lock count in the low byte, GMEM_DDESHARE, GMEM_DISCARDED for a zero-byte block;
// GMEM_INVALID_HANDLE for a bad handle.
UINT GlobalFlags(HGLOBAL block);
// Keeps the contents (up to the smaller size) and the handle. A locked block is moved only with
// GMEM_MOVEABLE in flags (otherwise it may only shrink or grow in place). GMEM_MODIFY changes no
// size. Null on failure, the block unchanged.
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);

// Local memory: the handle is the block's address (LMEM_MOVEABLE is treated as LMEM_FIXED),
// zero-filled. LocalFree returns null on success and the argument for an address LocalAlloc did
// not return (ERROR_INVALID_HANDLE); null is ignored.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
HLOCAL LocalFree(HLOCAL block);
SIZE_T LocalSize(HLOCAL block);

// ---------------------------------------------------------------------------------------------
// Interlocked operations, sequentially consistent. Increment/Decrement/ExchangeAdd return what the
// platform returns: the new value for Increment and Decrement, the initial value for the others.

inline LONG InterlockedIncrement(volatile LONG* target) {
  return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(volatile LONG* target) {
  return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(volatile LONG* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(volatile LONG* target, LONG value) {
  return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(volatile LONG* target, LONG exchange, LONG comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                              __ATOMIC_SEQ_CST);
  return comparand;  // the initial value: unchanged on success, the current value on failure
}

// ---------------------------------------------------------------------------------------------
// Critical sections: recursive for the owning thread. Using a section that was not initialised
// (or was deleted) is a programming error and aborts with a message.

void InitializeCriticalSection(LPCRITICAL_SECTION section);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);

// ---------------------------------------------------------------------------------------------
// Threads and time.

// Real time on any thread (INFINITE sleeps for ever; 0 yields), then the suspend point.
void Sleep(DWORD milliseconds);
DWORD GetCurrentThreadId();   // the kernel thread id
DWORD GetCurrentProcessId();

// ---------------------------------------------------------------------------------------------
// Our own additions.

namespace zar::win {

// Cooperative suspension: the thread layer installs a hook that pauses the calling thread while
// it is suspended; Sleep runs it before returning, and other layers may call RunSuspendPoint at
// their own suspend points. Null removes the hook.
using SuspendPointHook = void (*)();
void SetSuspendPointHook(SuspendPointHook hook);
SuspendPointHook GetSuspendPointHook();
void RunSuspendPoint();

// Lets another layer's handle kinds be closed by CloseHandle: the closer receives handles whose
// tag (HandleLayout::TagOf) is `tag` and returns whether it closed one (it sets the last error
// itself when not). Null unregisters. Tags of the kernel's own tables cannot be taken (false).
// The closer that was registered before goes into *previous when asked.
using CloseHandler = BOOL (*)(HANDLE object);
bool RegisterCloseHandler(unsigned tag, CloseHandler closer, CloseHandler* previous = nullptr);

// The value GetModuleHandle(nullptr) returns: the application instance.
HINSTANCE ApplicationInstance();

// Enter with a time-out in milliseconds (INFINITE waits); TRUE when the section was entered.
BOOL TryEnterCriticalSectionFor(LPCRITICAL_SECTION section, DWORD milliseconds);

// FILETIME from POSIX seconds and nanoseconds, and back (for tests and other layers).
FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);
int64_t UnixNanosecondsFromFileTime(const FILETIME& time);

}  // namespace zar::win
