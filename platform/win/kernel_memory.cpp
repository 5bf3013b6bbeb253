// File mapping, virtual memory, global and local memory blocks.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/win/kernel.h"
#include "platform/win/kernel_internal.h"

namespace zar::win::kernel {
namespace {

// Implements file mappings, page-level memory and sized heap blocks on top of mmap, mprotect and
// calloc, reporting failures through the last error. A mapping handle holds a reference to its
// open file, and a view made from it is recorded by base address, so the view can be checked and
// unmapped after the handle is closed. Virtual regions are recorded by base too, and later commit,
// decommit and release requests are checked against that record. Global blocks are reached through
// a handle table and carry their own lock, while local blocks are plain pointers listed in a map.
// Each map is touched only under its own mutex.
constexpr uint64_t kAllocationGranularity = 65536;  // the platform's view alignment
constexpr size_t kMaxBlock = size_t{1} << 40;      // larger requests fail as out of memory

size_t PageSize() {
  // The value is looked up once and kept; 4096 stands in if sysconf reports an error.
  static const size_t page = [] {
    const long value = ::sysconf(_SC_PAGESIZE);
    return value > 0 ? static_cast<size_t>(value) : size_t{4096};
  }();
  return page;
}

// ---- File mapping ---------------------------------------------------------------------------

struct MappingObject {
  std::shared_ptr<FileObject> file;  // keeps the descriptor open after the file handle closes
  // Bytes covered from the start of the file, never more than the file held when the mapping was
  // created.
  uint64_t size = 0;
  // Device and inode together identify the file, so MappedBeyond can match it whichever handle or
  // path was used to open it.
  dev_t device = 0;
  ino_t inode = 0;
};

HandleTable<MappingObject>& Mappings() {
  // The table is never deleted, so calls made from static destructors during exit still find it.
  // The other tables and maps here are kept the same way.
  static auto* table = new HandleTable<MappingObject>(handle_tag::kFileMapping);
  return *table;
}

// A view carries its own copy of the file identity because it may outlive the mapping handle it
// came from.
struct View {
  size_t length = 0;
  uint64_t end = 0;  // offset + length in the file
  dev_t device = 0;
  ino_t inode = 0;
};

struct Views {
  std::mutex mutex;
  std::map<uintptr_t, View> byBase;
};
Views& TheViews() {
  static auto* views = new Views;
  return *views;
}

// ---- Virtual memory -------------------------------------------------------------------------

struct Regions {
  std::mutex mutex;
  std::map<uintptr_t, size_t> byBase;  // base → length (page multiple)
};
Regions& TheRegions() {
  static auto* regions = new Regions;
  return *regions;
}

// Matches the whole value, so a protection combined with any further flag is refused and *prot is
// left unset.
bool ProtectionOf(DWORD protect, int* prot) {
  switch (protect) {
    case PAGE_NOACCESS: *prot = PROT_NONE; return true;
    case PAGE_READONLY: *prot = PROT_READ; return true;
    case PAGE_READWRITE: *prot = PROT_READ | PROT_WRITE; return true;
    default: return false;
  }
}

// Rounds up to a multiple of unit: with unit 4096, 1 and 4096 give 4096, and 4097 gives 8192.
// Returns false, leaving *out alone, when adding unit - 1 would overflow.
bool RoundUp(size_t value, size_t unit, size_t* out) {
  if (value > std::numeric_limits<size_t>::max() - (unit - 1)) return false;
  *out = (value + unit - 1) / unit * unit;
  return true;
}

// The region containing [start, start + length), or end() under the caller's lock.
std::map<uintptr_t, size_t>::iterator RegionOf(Regions& regions, uintptr_t start, size_t length) {
  // upper_bound finds the first region that begins after start, so the one before it is the only
  // candidate.
  auto it = regions.byBase.upper_bound(start);
  if (it == regions.byBase.begin()) return regions.byBase.end();
  --it;
  // Compares by subtraction so that start + length cannot wrap. For a region at 0x10000 of length
  // 0x3000, start 0x12000 leaves 0x1000 bytes: length 0x1000 fits and 0x2000 does not. A range
  // running across two neighbouring regions is refused as well.
  if (start < it->first || start - it->first > it->second || length > it->second - (start - it->first))
    return regions.byBase.end();
  return it;
}

// ---- Global and local blocks ----------------------------------------------------------------

struct GlobalBlock {
  std::mutex mutex;
  unsigned char* data = nullptr;
  size_t size = 0;
  // Bytes really allocated; size may be smaller after a shrink in place or for a fixed block of
  // zero bytes.
  size_t capacity = 0;
  unsigned locks = 0;
  UINT flags = 0;
  ~GlobalBlock() { std::free(data); }
};

HandleTable<GlobalBlock>& Globals() {
  static auto* table = new HandleTable<GlobalBlock>(handle_tag::kGlobal);
  return *table;
}

// A flag outside these masks makes the allocation fail with ERROR_INVALID_PARAMETER; GlobalReAlloc
// accepts GMEM_MODIFY in addition.
constexpr UINT kGlobalValidFlags = 0x7F72;
constexpr UINT kLocalValidFlags = 0x0F72;

// The block's address is its handle, so this map is what tells a live block from an unknown
// pointer and remembers the requested size.
struct Locals {
  std::mutex mutex;
  std::unordered_map<void*, size_t> sizes;
};
Locals& TheLocals() {
  static auto* locals = new Locals;
  return *locals;
}

}  // namespace

// Views and mapping handles are searched separately because either can exist without the other. A
// view at offset 65536 of length 100 ends at 65636, so it counts for size 65635 but not for 65636.
// The views lock is dropped before the handle table is searched, so the two are not held together.
bool MappedBeyond(dev_t device, ino_t inode, uint64_t size) {
  {
    Views& views = TheViews();
    std::lock_guard<std::mutex> lock(views.mutex);
    for (const auto& [base, view] : views.byBase)
      if (view.device == device && view.inode == inode && view.end > size) return true;
  }
  return Mappings()
             .FindIf([&](const MappingObject& m) {
               return m.device == device && m.inode == inode && m.size > size;
             })
             .second != nullptr;
}

// Drops only the table's reference; existing views stay mapped and listed until UnmapViewOfFile.
BOOL CloseMappingHandle(HANDLE object) {
  if (!Mappings().Remove(object)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  return TRUE;
}

}  // namespace zar::win::kernel

using namespace zar::win;
using namespace zar::win::kernel;

// Only read-only protection is accepted, with or without the commit flag. The security attributes
// and the name are ignored, so each call makes a separate mapping.
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCWSTR) {
  constexpr DWORD kSecCommit = 0x08000000;
  auto object = Files().Get(file);
  if (!object) return Fail(ERROR_INVALID_HANDLE, static_cast<HANDLE>(nullptr));
  if ((protect & ~kSecCommit) != PAGE_READONLY)
    return Fail(ERROR_INVALID_PARAMETER, static_cast<HANDLE>(nullptr));
  if (!object->canRead) return Fail(ERROR_ACCESS_DENIED, static_cast<HANDLE>(nullptr));
  struct stat st;
  if (::fstat(object->fd, &st) != 0) return FailErrno(static_cast<HANDLE>(nullptr));
  const auto fileSize = static_cast<uint64_t>(st.st_size);
  // The two halves form one 64-bit size: high 1 and low 0 ask for 4 GiB. Zero means the whole
  // file.
  const uint64_t requested = (static_cast<uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
  // A read-only mapping cannot extend the file, so asking for more than it holds is an error.
  if (requested > fileSize) return Fail(ERROR_INVALID_PARAMETER, static_cast<HANDLE>(nullptr));
  const uint64_t size = requested ? requested : fileSize;
  if (size == 0) return Fail(ERROR_FILE_INVALID, static_cast<HANDLE>(nullptr));
  auto mapping = std::make_shared<MappingObject>();
  mapping->file = std::move(object);
  mapping->size = size;
  mapping->device = st.st_dev;
  mapping->inode = st.st_ino;
  HANDLE handle = Mappings().AddAs<void>(std::move(mapping));
  if (!handle) return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<HANDLE>(nullptr));
  // Callers commonly test the last error for ERROR_ALREADY_EXISTS even after success, so an old
  // value must not remain.
  SetLastError(ERROR_SUCCESS);
  return handle;
}

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCSTR) {
  // The name can be dropped without conversion because the wide version ignores it.
  return CreateFileMappingW(file, security, protect, maximumSizeHigh, maximumSizeLow, nullptr);
}

LPVOID MapViewOfFile(HANDLE mappingHandle, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow,
                     SIZE_T bytes) {
  auto mapping = Mappings().Get(mappingHandle);
  if (!mapping) return Fail(ERROR_INVALID_HANDLE, static_cast<LPVOID>(nullptr));
  // A copy view is writable, but MAP_PRIVATE keeps its writes in this process and out of the file.
  const bool copy = desiredAccess == FILE_MAP_COPY;
  if (!copy && (desiredAccess & ~static_cast<DWORD>(FILE_MAP_READ)))
    return Fail(ERROR_ACCESS_DENIED, static_cast<LPVOID>(nullptr));  // write or execute
  // What is left to refuse here is an access value of zero.
  if (!copy && desiredAccess != FILE_MAP_READ)
    return Fail(ERROR_INVALID_PARAMETER, static_cast<LPVOID>(nullptr));
  const uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
  if (offset % kAllocationGranularity != 0)
    return Fail(ERROR_MAPPED_ALIGNMENT, static_cast<LPVOID>(nullptr));
  // This check must come before the subtractions below, which would wrap for an offset past the
  // end.
  if (offset >= mapping->size) return Fail(ERROR_ACCESS_DENIED, static_cast<LPVOID>(nullptr));
  // Zero bytes means the rest of the mapping: with size 100000 and offset 65536 the view is 34464
  // bytes long, and asking for 40000 fails.
  const uint64_t length = bytes ? bytes : mapping->size - offset;
  if (length > mapping->size - offset) return Fail(ERROR_ACCESS_DENIED, static_cast<LPVOID>(nullptr));
  // The file may have shrunk behind our back: pages past its end would fault when read.
  struct stat st;
  if (::fstat(mapping->file->fd, &st) != 0) return FailErrno(static_cast<LPVOID>(nullptr));
  if (static_cast<uint64_t>(st.st_size) < offset + length)
    return Fail(ERROR_FILE_INVALID, static_cast<LPVOID>(nullptr));
  void* base = ::mmap(nullptr, static_cast<size_t>(length), copy ? PROT_READ | PROT_WRITE : PROT_READ,
                      MAP_PRIVATE, mapping->file->fd, static_cast<off_t>(offset));
  if (base == MAP_FAILED) {
    if (errno == ENOMEM) return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<LPVOID>(nullptr));
    return FailErrno(static_cast<LPVOID>(nullptr));
  }
  Views& views = TheViews();
  std::lock_guard<std::mutex> lock(views.mutex);
  views.byBase[reinterpret_cast<uintptr_t>(base)] =
      View{static_cast<size_t>(length), offset + length, mapping->device, mapping->inode};
  return base;
}

// Needs the exact base that MapViewOfFile returned. Unmapping and erasing happen under one lock:
// the system may hand the same address to a new view at once, and that view's entry must be added
// after the old one is erased.
BOOL UnmapViewOfFile(LPCVOID baseAddress) {
  Views& views = TheViews();
  std::lock_guard<std::mutex> lock(views.mutex);
  auto it = views.byBase.find(reinterpret_cast<uintptr_t>(baseAddress));
  if (it == views.byBase.end()) return Fail(ERROR_INVALID_ADDRESS, FALSE);
  ::munmap(reinterpret_cast<void*>(it->first), it->second.length);
  views.byBase.erase(it);
  return TRUE;
}

// With a null address it creates a new region, committed or only reserved. With an address it can
// only commit pages within a recorded region, and the result is the page-aligned start, which may
// lie below the address passed in.
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
  constexpr DWORD kTopDown = 0x00100000;
  // The top-down flag is accepted but has no effect on placement.
  const DWORD kind = allocationType & ~kTopDown;
  int prot;
  if (size == 0 || !ProtectionOf(protect, &prot) || kind == 0 ||
      (kind & ~static_cast<DWORD>(MEM_COMMIT | MEM_RESERVE)))
    return Fail(ERROR_INVALID_PARAMETER, static_cast<LPVOID>(nullptr));
  const size_t page = PageSize();
  Regions& regions = TheRegions();
  if (!address) {
    size_t length;
    if (!RoundUp(size, page, &length)) return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<LPVOID>(nullptr));
    const bool commit = kind & MEM_COMMIT;
    // Reserved pages get PROT_NONE, so touching them faults until a later commit sets the
    // protection.
    void* base = ::mmap(nullptr, length, commit ? prot : PROT_NONE,
                        MAP_PRIVATE | MAP_ANONYMOUS | (commit ? 0 : MAP_NORESERVE), -1, 0);
    if (base == MAP_FAILED) return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<LPVOID>(nullptr));
    std::lock_guard<std::mutex> lock(regions.mutex);
    regions.byBase[reinterpret_cast<uintptr_t>(base)] = length;
    return base;
  }
  // Commit pages inside a region reserved earlier; their contents stay as they were.
  if (!(kind & MEM_COMMIT) || (kind & MEM_RESERVE))
    return Fail(ERROR_INVALID_ADDRESS, static_cast<LPVOID>(nullptr));
  // The range grows to whole pages at both ends. With 4096-byte pages, an address 100 bytes into a
  // page and size 4000 need 4100 bytes, so two pages are committed.
  const uintptr_t start = reinterpret_cast<uintptr_t>(address) / page * page;
  size_t length;
  if (!RoundUp(reinterpret_cast<uintptr_t>(address) - start + size, page, &length))
    return Fail(ERROR_INVALID_ADDRESS, static_cast<LPVOID>(nullptr));
  std::lock_guard<std::mutex> lock(regions.mutex);
  if (RegionOf(regions, start, length) == regions.byBase.end())
    return Fail(ERROR_INVALID_ADDRESS, static_cast<LPVOID>(nullptr));
  if (::mprotect(reinterpret_cast<void*>(start), length, prot) != 0)
    return FailErrno(static_cast<LPVOID>(nullptr));
  return reinterpret_cast<LPVOID>(start);
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
  Regions& regions = TheRegions();
  std::lock_guard<std::mutex> lock(regions.mutex);
  const auto base = reinterpret_cast<uintptr_t>(address);
  if (freeType == MEM_RELEASE) {
    // Release takes a whole region only: size must be zero and the address must be its base.
    if (size != 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    auto it = regions.byBase.find(base);
    if (it == regions.byBase.end()) return Fail(ERROR_INVALID_ADDRESS, FALSE);
    ::munmap(address, it->second);
    // The entry goes under the same lock as the unmapping, so it cannot remove a new region that
    // received the same address.
    regions.byBase.erase(it);
    return TRUE;
  }
  if (freeType != MEM_DECOMMIT) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const size_t page = PageSize();
  uintptr_t start = base / page * page;
  size_t length;
  // Size zero decommits the whole region and therefore needs its exact base; otherwise every page
  // touched by the range is included.
  if (size == 0) {
    auto it = regions.byBase.find(base);
    if (it == regions.byBase.end()) return Fail(ERROR_INVALID_ADDRESS, FALSE);
    length = it->second;
  } else if (!RoundUp(base - start + size, page, &length)) {
    return Fail(ERROR_INVALID_ADDRESS, FALSE);
  }
  if (RegionOf(regions, start, length) == regions.byBase.end())
    return Fail(ERROR_INVALID_ADDRESS, FALSE);
  ::madvise(reinterpret_cast<void*>(start), length, MADV_DONTNEED);
  ::mprotect(reinterpret_cast<void*>(start), length, PROT_NONE);
  return TRUE;
}

// Memory is zeroed whatever the flags say. A movable block of zero bytes starts out discarded,
// while a fixed one gets a single byte so that its data is not null.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (flags & ~kGlobalValidFlags) return Fail(ERROR_INVALID_PARAMETER, static_cast<HGLOBAL>(nullptr));
  if (bytes > kMaxBlock) return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<HGLOBAL>(nullptr));
  auto block = std::make_shared<GlobalBlock>();
  block->flags = flags;
  if (bytes > 0 || !(flags & GMEM_MOVEABLE)) {
    block->data = static_cast<unsigned char*>(std::calloc(bytes ? bytes : 1, 1));
    if (!block->data) return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<HGLOBAL>(nullptr));
    block->size = bytes;
    block->capacity = bytes ? bytes : 1;
  }
  HGLOBAL handle = Globals().AddAs<void>(std::move(block));
  if (!handle) return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<HGLOBAL>(nullptr));
  return handle;
}

LPVOID GlobalLock(HGLOBAL handle) {
  auto block = Globals().Get(handle);
  if (!block) return Fail(ERROR_INVALID_HANDLE, static_cast<LPVOID>(nullptr));
  // The lock is declared after the block reference and so is released first, which matters when
  // GlobalFree has already removed the handle and this is the last reference.
  std::lock_guard<std::mutex> lock(block->mutex);
  if (!block->data) return Fail(ERROR_DISCARDED, static_cast<LPVOID>(nullptr));
  // The count stops at GMEM_LOCKCOUNT so that it fits the bits GlobalFlags returns it in.
  if (block->locks < GMEM_LOCKCOUNT) ++block->locks;
  return block->data;
}

// FALSE has two meanings: with NO_ERROR the last lock was just released, with another error the
// call failed. Callers must read the last error to tell them apart.
BOOL GlobalUnlock(HGLOBAL handle) {
  auto block = Globals().Get(handle);
  if (!block) return Fail(ERROR_INVALID_HANDLE, FALSE);
  std::lock_guard<std::mutex> lock(block->mutex);
  if (block->locks == 0) return Fail(ERROR_NOT_LOCKED, FALSE);
  if (--block->locks > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

// Returns null on success and the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL handle) {
  if (!handle) return nullptr;
  if (!Globals().Remove(handle)) return Fail(ERROR_INVALID_HANDLE, handle);
  return nullptr;  // the memory goes with the last user
}

// A discarded block also gives 0, but without setting the last error.
SIZE_T GlobalSize(HGLOBAL handle) {
  auto block = Globals().Get(handle);
  if (!block) return Fail(ERROR_INVALID_HANDLE, static_cast<SIZE_T>(0));
  std::lock_guard<std::mutex> lock(block->mutex);
  return block->size;
}

// Combines the lock count in the low bits with the two stored attributes and the discarded state,
// which is derived from the missing data.
UINT GlobalFlags(HGLOBAL handle) {
  auto block = Globals().Get(handle);
  if (!block) return Fail(ERROR_INVALID_HANDLE, static_cast<UINT>(GMEM_INVALID_HANDLE));
  std::lock_guard<std::mutex> lock(block->mutex);
  UINT result = block->locks & GMEM_LOCKCOUNT;
  result |= block->flags & (GMEM_DDESHARE | GMEM_DISCARDABLE);
  if (!block->data) result |= GMEM_DISCARDED;
  return result;
}

// The handle stays the same in every successful case, though the data may move. On failure the
// block keeps its old contents.
HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
  auto block = Globals().Get(handle);
  if (!block) return Fail(ERROR_INVALID_HANDLE, static_cast<HGLOBAL>(nullptr));
  if (flags & ~(kGlobalValidFlags | GMEM_MODIFY))
    return Fail(ERROR_INVALID_PARAMETER, static_cast<HGLOBAL>(nullptr));
  std::lock_guard<std::mutex> lock(block->mutex);
  // Modify changes only these two attributes; bytes is ignored and the memory is untouched.
  if (flags & GMEM_MODIFY) {
    block->flags = (block->flags & ~static_cast<UINT>(GMEM_DISCARDABLE | GMEM_DDESHARE)) |
                   (flags & (GMEM_DISCARDABLE | GMEM_DDESHARE));
    return handle;
  }
  if (bytes > kMaxBlock) return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<HGLOBAL>(nullptr));
  if (bytes == 0 && (flags & GMEM_MOVEABLE)) {  // discard
    // Discarding would pull the memory from under a pointer obtained from GlobalLock.
    if (block->locks > 0) return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<HGLOBAL>(nullptr));
    std::free(block->data);
    block->data = nullptr;
    block->size = block->capacity = 0;
    return handle;
  }
  if (block->data && bytes <= block->capacity) {  // in place
    // An earlier shrink leaves old bytes behind. With capacity 100, going from 80 to 40 and back
    // to 80 clears bytes 40 to 79.
    if (bytes > block->size) std::memset(block->data + block->size, 0, bytes - block->size);
    block->size = bytes;
    return handle;
  }
  // Growing past the capacity changes the address, so a locked block is refused unless the caller
  // allows the move.
  if (block->locks > 0 && !(flags & GMEM_MOVEABLE))
    return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<HGLOBAL>(nullptr));
  auto* data = static_cast<unsigned char*>(std::calloc(bytes, 1));
  if (!data) return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<HGLOBAL>(nullptr));
  // The copy fits, because existing data reaches this point only when bytes exceeds the capacity.
  // calloc has already zeroed the part beyond it.
  if (block->data) std::memcpy(data, block->data, block->size);
  std::free(block->data);
  block->data = data;
  block->size = block->capacity = bytes;
  return handle;
}

// The flags are checked but do not alter the result, which is zeroed memory at a fixed address.
// Zero bytes still yields a distinct pointer, recorded with size 0.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  if (flags & ~kLocalValidFlags) return Fail(ERROR_INVALID_PARAMETER, static_cast<HLOCAL>(nullptr));
  if (bytes > kMaxBlock) return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<HLOCAL>(nullptr));
  void* data = std::calloc(bytes ? bytes : 1, 1);
  if (!data) return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<HLOCAL>(nullptr));
  Locals& locals = TheLocals();
  std::lock_guard<std::mutex> lock(locals.mutex);
  locals.sizes[data] = bytes;
  return data;
}

HLOCAL LocalFree(HLOCAL block) {
  if (!block) return nullptr;
  Locals& locals = TheLocals();
  {
    std::lock_guard<std::mutex> lock(locals.mutex);
    auto it = locals.sizes.find(block);
    if (it == locals.sizes.end()) return Fail(ERROR_INVALID_HANDLE, block);
    // The entry must go before the memory is freed; otherwise LocalAlloc in another thread could
    // receive the same address and have its new entry erased here.
    locals.sizes.erase(it);
  }
  std::free(block);
  return nullptr;
}

// Gives the size asked for, so 0 is also a valid answer; for an unknown or null pointer the last
// error is set as well.
SIZE_T LocalSize(HLOCAL block) {
  Locals& locals = TheLocals();
  std::lock_guard<std::mutex> lock(locals.mutex);
  auto it = locals.sizes.find(block);
  if (it == locals.sizes.end()) return Fail(ERROR_INVALID_HANDLE, static_cast<SIZE_T>(0));
  return it->second;
}
