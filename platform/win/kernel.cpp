// The kernel's shared pieces: the last-error code, errno translation, path conversion, CloseHandle
// and its per-kind closers, the version word and FILETIME arithmetic.
#include "platform/win/kernel.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/win/codepage.h"
#include "platform/win/kernel_internal.h"

namespace zar::win::kernel {

namespace {
// Each thread has its own copy, so a failure on one thread cannot overwrite the code another is
// about to read; a new thread starts at 0.
thread_local DWORD tLastError = 0;
}  // namespace

// Several errno values share one code, so the translation cannot be reversed. ENOENT becomes
// ERROR_FILE_NOT_FOUND even when a directory on the way is missing; PathError tells the two apart
// for callers that hold the path.
DWORD ErrorFromErrno(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
    case EOVERFLOW: return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ELOOP: return ERROR_INVALID_NAME;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case EFAULT: return ERROR_NOACCESS;
    case ENOSYS:
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    default: return ERROR_GEN_FAILURE;
  }
}

// ENOENT does not say which component is missing, so the parent is looked up. For "/a/b/" the end
// slash is dropped and the parent is "/a": if that is a directory the answer is
// ERROR_FILE_NOT_FOUND, otherwise ERROR_PATH_NOT_FOUND.
DWORD PathError(const std::string& path, int error) {
  if (error != ENOENT) return ErrorFromErrno(error);
  size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;  // "dir/" names dir
  const size_t slash = path.rfind('/', end - 1);
  if (slash == std::string::npos) return ERROR_FILE_NOT_FOUND;  // in the current directory
  const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  struct stat st;
  if (::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ERROR_FILE_NOT_FOUND;
  return ERROR_PATH_NOT_FOUND;
}

bool PathFromWide(LPCWSTR path, std::string* out) {
  if (!path) return Fail(ERROR_INVALID_PARAMETER, false);
  const size_t length = Wcslen16(path);
  if (length == 0) return Fail(ERROR_PATH_NOT_FOUND, false);
  // The limit counts the terminator, so 259 units pass and 260 are refused. It is tested before
  // conversion; the UTF-8 result may well be longer than MAX_PATH bytes.
  if (length >= MAX_PATH) return Fail(ERROR_FILENAME_EXCED_RANGE, false);
  if (!Utf16ToUtf8Strict(path, length, out)) return Fail(ERROR_INVALID_NAME, false);
  return true;
}

bool PathFromNarrow(LPCSTR path, std::string* out) {
  if (!path) return Fail(ERROR_INVALID_PARAMETER, false);
  const size_t length = std::strlen(path);
  if (length == 0) return Fail(ERROR_PATH_NOT_FOUND, false);
  if (length >= MAX_PATH) return Fail(ERROR_FILENAME_EXCED_RANGE, false);
  out->assign(path, length);
  return true;
}

namespace {
// One slot per handle tag; null means that no closer is registered. The mutex guards the slots.
struct Closers {
  std::mutex mutex;
  CloseHandler byTag[HandleLayout::kMaxTag + 1] = {};
};
Closers& TheClosers() {
  static Closers* closers = new Closers;  // never destroyed: usable during static destruction
  return *closers;
}
// A new kernel table needs its tag listed here, otherwise RegisterCloseHandler would let another
// layer claim it.
bool IsKernelTag(unsigned tag) {
  return tag == handle_tag::kFile || tag == handle_tag::kFileMapping ||
         tag == handle_tag::kFind || tag == handle_tag::kGlobal || tag == handle_tag::kModule;
}
}  // namespace

}  // namespace zar::win::kernel

using namespace zar::win;
using namespace zar::win::kernel;

DWORD GetLastError() { return tLastError; }
void SetLastError(DWORD error) { tLastError = error; }

// Find, global and module handles fall through to the slots as well, but RegisterCloseHandler
// refuses their tags, so those slots stay null and the call fails with ERROR_INVALID_HANDLE.
BOOL CloseHandle(HANDLE object) {
  const unsigned tag = HandleLayout::TagOf(object);
  switch (tag) {
    case handle_tag::kFile: return CloseFileHandle(object);
    case handle_tag::kFileMapping: return CloseMappingHandle(object);
    case 0: return Fail(ERROR_INVALID_HANDLE, FALSE);
    default: break;
  }
  CloseHandler closer = nullptr;
  {
    Closers& closers = TheClosers();
    // Held for the lookup only: the closer runs unlocked, so it may itself call CloseHandle or
    // RegisterCloseHandler without deadlock.
    std::lock_guard<std::mutex> lock(closers.mutex);
    closer = closers.byTag[tag];
  }
  if (!closer) return Fail(ERROR_INVALID_HANDLE, FALSE);
  return closer(object);
}

DWORD GetVersion() {
  // Low byte: major version 4; next byte: minor 0; bits 16..30: build 1381; top bit clear: the
  // wide-character family.
  return 4u | (0u << 8) | (1381u << 16);
}

namespace zar::win {

// A refused tag returns before *previous is written. A caller that keeps the previous closer can
// put it back with a second call.
bool RegisterCloseHandler(unsigned tag, CloseHandler closer, CloseHandler* previous) {
  if (tag == 0 || tag > HandleLayout::kMaxTag || kernel::IsKernelTag(tag)) return false;
  kernel::Closers& closers = kernel::TheClosers();
  std::lock_guard<std::mutex> lock(closers.mutex);
  if (previous) *previous = closers.byTag[tag];
  closers.byTag[tag] = closer;
  return true;
}

namespace {
constexpr int64_t kUnixEpochIn100ns = 116444736000000000LL;  // 1601-01-01 to 1970-01-01
}

// Time 0 gives 116444736000000000 ticks, split into high 0x019DB1DE and low 0xD53E8000. Times
// before 1601 would be negative and become 0.
FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
  const int64_t ticks = seconds * 10000000LL + nanoseconds / 100 + kUnixEpochIn100ns;
  const uint64_t value = ticks < 0 ? 0 : static_cast<uint64_t>(ticks);
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(value >> 32);
  return ft;
}

// FileTimeFromUnix drops what is below 100 ns, so a round trip is not exact: 1 s and 123 ns comes
// back as 1000000100.
int64_t UnixNanosecondsFromFileTime(const FILETIME& time) {
  const uint64_t value = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return (static_cast<int64_t>(value) - kUnixEpochIn100ns) * 100;
}

}  // namespace zar::win
