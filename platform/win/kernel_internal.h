// Shared by the kernel's .cpp files only; not for other layers.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/win/HandleTable.h"
#include "platform/win/kernel.h"

namespace zar::win::kernel {

// The last-error code for an errno value.
DWORD ErrorFromErrno(int error);
// Sets the last error from errno and returns the given failure value.
template <typename R>
R FailErrno(R result) {
  SetLastError(ErrorFromErrno(errno));
  return result;
}
// For a failed lookup of `path` (errno set): ENOENT is ERROR_PATH_NOT_FOUND when a directory on
// the way is missing and ERROR_FILE_NOT_FOUND when only the last component is; other errno values
// as ErrorFromErrno. Sets the last error and returns the failure value.
DWORD PathError(const std::string& path, int error);
template <typename R>
R FailPath(const std::string& path, R result) {
  SetLastError(PathError(path, errno));
  return result;
}
template <typename R>
R Fail(DWORD error, R result) {
  SetLastError(error);
  return result;
}

// An OS path from a wide path: false (and the last error set) for null, empty, too long or
// lone-surrogate names.
bool PathFromWide(LPCWSTR path, std::string* out);
// The same checks for an 8-bit path.
bool PathFromNarrow(LPCSTR path, std::string* out);

// An open file: the descriptor is closed with the last reference.
struct FileObject {
  int fd = -1;
  bool canRead = false;
  bool canWrite = false;
  std::string deleteOnClose;  // path to remove when closed, if any
  ~FileObject();
};
HandleTable<FileObject>& Files();

// Whether a mapping or view of this process covers the file (dev, ino) beyond `size` bytes.
bool MappedBeyond(dev_t device, ino_t inode, uint64_t size);

// Closers for the kernel's own kinds, used by CloseHandle.
BOOL CloseFileHandle(HANDLE object);
BOOL CloseMappingHandle(HANDLE object);

}  // namespace zar::win::kernel
