// Files, directories, file attributes, copy and move, free disk space and file search.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "platform/win/kernel_internal.h"

namespace zar::win::kernel {

// Runs when the last shared_ptr goes, not when the handle is closed: a call still using the object
// keeps the descriptor open, so its number cannot be reused under that call. An empty
// deleteOnClose means the file stays.
FileObject::~FileObject() {
  if (fd >= 0) ::close(fd);
  if (!deleteOnClose.empty()) ::unlink(deleteOnClose.c_str());
}

HandleTable<FileObject>& Files() {
  // Never destroyed, so handles can still be refused (or closed) during static destruction.
  static auto* table = new HandleTable<FileObject>(handle_tag::kFile);
  return *table;
}

// Removing the table entry makes the handle invalid at once for new calls, while calls that
// already hold the object finish normally.
BOOL CloseFileHandle(HANDLE object) {
  if (!Files().Remove(object)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  return TRUE;  // the descriptor closes with the last user
}

namespace {

struct FileInfo {
  mode_t mode = 0;
  uint64_t size = 0;
  dev_t device = 0;
  ino_t inode = 0;
  FILETIME creation{}, access{}, write{};
};

FILETIME FromTimespec(int64_t sec, int64_t nsec) { return FileTimeFromUnix(sec, nsec); }

// stat of dirfd + path (AT_EMPTY_PATH with "" for a descriptor), with the birth time when the file
// system has one.
bool StatAt(int dirfd, const char* path, int flags, FileInfo* info) {
  struct statx sx;
  // On failure errno is left for the caller and *info is untouched, so FindFirstFileW can try
  // again with other flags.
  if (::statx(dirfd, path, flags | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &sx) ==
      0) {
    info->mode = sx.stx_mode;
    info->size = sx.stx_size;
    info->device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    info->inode = sx.stx_ino;
    info->access = FromTimespec(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
    info->write = FromTimespec(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    // The mask tells whether the file system really supplied a birth time; the field means nothing
    // without the bit.
    if (sx.stx_mask & STATX_BTIME) {
      info->creation = FromTimespec(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
    } else {
      // Without a birth time the older stamp is the closer guess. A file whose modification time
      // was set back to 100 and whose change time is 200 reports 100.
      const bool changeFirst = sx.stx_ctime.tv_sec < sx.stx_mtime.tv_sec ||
                               (sx.stx_ctime.tv_sec == sx.stx_mtime.tv_sec &&
                                sx.stx_ctime.tv_nsec < sx.stx_mtime.tv_nsec);
      const auto& t = changeFirst ? sx.stx_ctime : sx.stx_mtime;
      info->creation = FromTimespec(t.tv_sec, t.tv_nsec);
    }
    return true;
  }
  // ENOSYS comes from a kernel without statx, EPERM from a sandbox filter that blocks it; both
  // fall back to fstatat, which has no birth time. Other errors are real and end the call.
  if (errno != ENOSYS && errno != EPERM) return false;
  struct stat st;
  if (::fstatat(dirfd, path, &st, flags) != 0) return false;
  info->mode = st.st_mode;
  info->size = static_cast<uint64_t>(st.st_size);
  info->device = st.st_dev;
  info->inode = st.st_ino;
  info->access = FromTimespec(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  info->write = FromTimespec(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  const auto& t = (st.st_ctim.tv_sec < st.st_mtim.tv_sec ||
                   (st.st_ctim.tv_sec == st.st_mtim.tv_sec && st.st_ctim.tv_nsec < st.st_mtim.tv_nsec))
                      ? st.st_ctim
                      : st.st_mtim;
  info->creation = FromTimespec(t.tv_sec, t.tv_nsec);
  return true;
}

// Only the owner's write bit counts, not whether this process may write. A regular file with mode
// 0444 gives ARCHIVE | READONLY (0x21), a FIFO with 0644 gives NORMAL. NORMAL is returned only
// when no other bit is set.
DWORD AttributesOf(mode_t mode) {
  if (S_ISDIR(mode)) return FILE_ATTRIBUTE_DIRECTORY;
  DWORD attributes = S_ISREG(mode) ? FILE_ATTRIBUTE_ARCHIVE : 0;
  if (!(mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

// The returned shared_ptr must be held for the whole operation, since it keeps the descriptor open
// if another thread closes the handle. On null the last error is already set and the caller only
// returns its failure value.
std::shared_ptr<FileObject> FileOf(HANDLE file) {
  auto object = Files().Get(file);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

// Delete-on-close needs this: a relative name would point elsewhere if the current directory
// changed before the handle was closed. The buffer doubles while getcwd reports ERANGE; on any
// other error the path is returned as it came.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::string cwd(256, '\0');
  while (!::getcwd(&cwd[0], cwd.size())) {
    if (errno != ERANGE) return path;
    cwd.resize(cwd.size() * 2);
  }
  cwd.resize(std::strlen(cwd.c_str()));
  return cwd + "/" + path;
}

HANDLE OpenPath(const std::string& path, DWORD access, DWORD disposition, DWORD flags) {
  // An access of 0, or GENERIC_EXECUTE alone, sets neither flag. The file is then opened O_RDONLY,
  // but ReadFile and WriteFile refuse the handle, while size and time queries work.
  const bool read = access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA);
  const bool write = access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA);
  if (flags & FILE_FLAG_OVERLAPPED) return Fail(ERROR_NOT_SUPPORTED, INVALID_HANDLE_VALUE);
  int base = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;  // non-blocking only while opening (FIFOs)
  base |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  // The mode affects later opens only: a file created with 0444 can still be written through the
  // descriptor that created it. The umask applies to both values.
  const mode_t mode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;

  int fd = -1;
  bool existed = false;
  switch (disposition) {
    case CREATE_NEW:
      fd = ::open(path.c_str(), base | O_CREAT | O_EXCL, mode);
      if (fd < 0 && errno == EEXIST) return Fail(ERROR_FILE_EXISTS, INVALID_HANDLE_VALUE);
      break;
    case OPEN_EXISTING:
      fd = ::open(path.c_str(), base);
      break;
    case TRUNCATE_EXISTING:
      if (!write) return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
      fd = ::open(path.c_str(), base | O_TRUNC);
      break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
      const int existing = disposition == CREATE_ALWAYS ? O_TRUNC : 0;
      // Opening and exclusive creation are tried in turn, so `existed` is exact; a plain O_CREAT
      // could not tell which of the two happened. The limit ends the loop for a name that fails
      // both ways, such as a dangling link: ENOENT on opening, EEXIST on creating.
      for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        fd = ::open(path.c_str(), base | existing);
        if (fd >= 0) {
          existed = true;
          break;
        }
        if (errno != ENOENT) break;
        fd = ::open(path.c_str(), base | O_CREAT | O_EXCL, mode);
        if (fd < 0 && errno != EEXIST) break;  // EEXIST: created meanwhile, open it
      }
      break;
    }
    default:
      return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  }
  if (fd < 0) return FailPath(path, INVALID_HANDLE_VALUE);
  struct stat st;
  // POSIX lets a directory be opened read-only, so it has to be refused here. Opening one for
  // writing already fails with EISDIR, which ErrorFromErrno also turns into ERROR_ACCESS_DENIED.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (flags & FILE_FLAG_RANDOM_ACCESS) ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
  if (flags & FILE_FLAG_SEQUENTIAL_SCAN) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

  auto object = std::make_shared<FileObject>();
  object->fd = fd;
  object->canRead = read;
  object->canWrite = write;
  if (flags & FILE_FLAG_DELETE_ON_CLOSE) object->deleteOnClose = Absolute(path);
  HANDLE handle = Files().AddAs<void>(std::move(object));
  if (!handle) return Fail(ERROR_TOO_MANY_OPEN_FILES, INVALID_HANDLE_VALUE);
  // Set on success too, so a code left by an earlier call cannot be mistaken for "the file
  // existed".
  SetLastError((disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) && existed
                   ? ERROR_ALREADY_EXISTS
                   : ERROR_SUCCESS);
  return handle;
}

BOOL DeletePath(const std::string& path) {
  struct stat st;
  // unlink asks for write permission on the directory, not on the file, so without this test a
  // read-only file would be deleted. lstat looks at a link itself, so a link to a read-only file
  // can be removed.
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
    return Fail(ERROR_ACCESS_DENIED, FALSE);  // the read-only attribute protects the file
  if (::unlink(path.c_str()) != 0) return FailPath(path, FALSE);
  return TRUE;
}

// Copies a regular file; on failure a destination this copy created is removed again.
BOOL CopyPath(const std::string& from, const std::string& to, bool failIfExists) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (in < 0) return FailPath(from, FALSE);
  struct stat src;
  // Only regular files are copied. O_NONBLOCK above keeps the open from waiting for a writer when
  // the name is a FIFO, which is then refused here.
  if (::fstat(in, &src) != 0 || !S_ISREG(src.st_mode)) {
    ::close(in);
    return Fail(ERROR_ACCESS_DENIED, FALSE);
  }
  ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
  struct stat dst;
  const bool dstExists = ::stat(to.c_str(), &dst) == 0;
  if (dstExists) {
    DWORD error = 0;
    // Device and inode also match when the two names are hard links or one is a symbolic link to
    // the other. This must be decided before the O_TRUNC open below, which would empty the source.
    if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) error = ERROR_SHARING_VIOLATION;
    else if (failIfExists) error = ERROR_FILE_EXISTS;
    else if (!S_ISREG(dst.st_mode) || !(dst.st_mode & S_IWUSR)) error = ERROR_ACCESS_DENIED;
    if (error) {
      ::close(in);
      return Fail(error, FALSE);
    }
  }
  // O_EXCL covers a destination that appears between the stat and this open. A new file stays
  // private to the owner (0600) until the contents are complete and the source's mode is applied.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY |
                                         (failIfExists ? O_EXCL : 0),
                         0600);
  if (out < 0) {
    // Saved first because close may change errno.
    const int error = errno;
    ::close(in);
    if (error == EEXIST) return Fail(ERROR_FILE_EXISTS, FALSE);
    return Fail(PathError(to, error), FALSE);
  }
  std::vector<char> buffer(1 << 16);
  int error = 0;
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (got == 0) break;
    // write may accept less than it was given: if 40000 of 65536 bytes are taken, the next round
    // writes the remaining 25536.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
      }
      done += put;
    }
    if (error) break;
  }
  // Mode and times come after the data, because writing updates the modification time and may
  // clear the set-id bits. Their results are ignored: a file system that cannot store them does
  // not make the copy fail.
  if (!error) {
    ::fchmod(out, src.st_mode & 07777);
    const struct timespec times[2] = {src.st_atim, src.st_mtim};
    ::futimens(out, times);
  }
  // Some file systems report a failed write only at close, so its result counts, unless an earlier
  // error is already recorded.
  if (::close(out) != 0 && !error) error = errno;
  ::close(in);
  if (error) {
    // Only a file that was absent before the copy is removed; one that existed is not deleted.
    if (!dstExists) ::unlink(to.c_str());
    return Fail(ErrorFromErrno(error), FALSE);
  }
  return TRUE;
}

// Writes text and its terminator into a caller's buffer with the platform's "size needed"
// convention: the length without terminator, or the size needed with it when it does not fit.
DWORD CopyOut(const std::u16string& text, LPWSTR buffer, DWORD size) {
  if (!buffer || size < text.size() + 1) return static_cast<DWORD>(text.size() + 1);
  std::memmove(buffer, text.data(), text.size() * sizeof(WCHAR));
  buffer[text.size()] = 0;
  return static_cast<DWORD>(text.size());
}

// ---- File search ------------------------------------------------------------------------------

// The platform's DOS wildcards, which FindFirstFile makes of the user's '*', '?' and '.'.
constexpr char32_t kDosStar = 0x110001;  // '*' before '.': any run not reaching the final dot
// The three markers lie above 0x10FFFF, the last Unicode code point, so no character of a mask or
// name can equal one.
constexpr char32_t kDosQm = 0x110002;    // '?': one character; nothing at a dot or the end
constexpr char32_t kDosDot = 0x110003;   // '.' before '*', '?' or the end: a dot, or the end

// Matching works on whole characters, so that one '?' takes a surrogate pair and not half of it:
// D83D DE00 becomes 0x1F600. A lone surrogate is passed through as its own value.
std::u32string ToCodePoints(const std::u16string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t u = s[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(u);
  }
  return out;
}

// Looks ahead in the original mask, not in the output. "*.txt" becomes kDosStar followed by
// ".txt", "*." becomes kDosStar kDosDot, and "a.*" becomes "a" kDosDot '*', which also finds a
// plain "a". A '*' not followed by a dot stays unrestricted.
std::u32string TranslateMask(const std::u32string& mask) {
  if (mask == U"*.*") return U"*";
  std::u32string out;
  for (size_t i = 0; i < mask.size(); ++i) {
    const char32_t c = mask[i];
    const char32_t next = i + 1 < mask.size() ? mask[i + 1] : 0;
    if (c == '?') out.push_back(kDosQm);
    else if (c == '*' && next == '.') out.push_back(kDosStar);
    else if (c == '.' && (next == '*' || next == '?' || next == 0)) out.push_back(kDosDot);
    else out.push_back(c);
  }
  return out;
}

// ASCII only, shared by Matcher and NameLess. Because it folds to upper case, '_' (0x5F) sorts
// after the letters: "abc" comes before "a_b".
char32_t Fold(char32_t c) { return (c >= 'a' && c <= 'z') ? c - 0x20 : c; }

// Recursive match of mask position against name position with each result remembered, so the work
// is bounded by the product of the two lengths; without that, masks with several stars could take
// exponential time. It keeps references, so mask and name must outlive it.
class Matcher {
 public:
  Matcher(const std::u32string& mask, const std::u32string& name)
      : mask_(mask), name_(name), memo_((mask.size() + 1) * (name.size() + 1), 0) {
    // A name without a dot gets its length here, which lets kDosStar run to the end: "*." matches
    // "readme" but not "a.b".
    lastDot_ = name.size();
    for (size_t i = name.size(); i-- > 0;)
      if (name[i] == '.') {
        lastDot_ = i;
        break;
      }
  }
  bool Run() { return Match(0, 0); }

 private:
  bool Match(size_t p, size_t n) {
    // The reference stays valid through the recursion because memo_ is sized once in the
    // constructor and never grows.
    char& memo = memo_[p * (name_.size() + 1) + n];
    if (memo) return memo == 1;
    const bool result = Compute(p, n);
    memo = result ? 1 : 2;
    return result;
  }
  bool Compute(size_t p, size_t n) {
    const size_t end = name_.size();
    // The whole name must be used up; a mask that ends early is no match.
    if (p == mask_.size()) return n == end;
    const char32_t c = mask_[p];
    switch (c) {
      case '*':
        // Either the star takes nothing more, or it takes one character and stays in place for the
        // next.
        return Match(p + 1, n) || (n < end && Match(p, n + 1));
      case kDosStar:
        // With "*.txt" and "a.b.txt" the last dot is at index 3: the star may take "a.b" and stop
        // there, and ".txt" matches the rest. It cannot move past index 3.
        return Match(p + 1, n) || (n < end && n < lastDot_ && Match(p, n + 1));
      case kDosQm:
        if (n == end || name_[n] == '.') {
          size_t q = p;
          while (q < mask_.size() && mask_[q] == kDosQm) ++q;
          return Match(q, n);
        }
        return Match(p + 1, n + 1);
      // At the end of the name the marker matches without consuming anything; elsewhere it needs a
      // real dot.
      case kDosDot:
        if (n == end) return Match(p + 1, n);
        return name_[n] == '.' && Match(p + 1, n + 1);
      default:
        return n < end && Fold(name_[n]) == Fold(c) && Match(p + 1, n + 1);
    }
  }

  const std::u32string& mask_;
  const std::u32string& name_;
  std::vector<char> memo_;  // 0 unknown, 1 match, 2 no match
  size_t lastDot_;
};

// A snapshot of the results: entries are filled and sorted before the handle exists and not
// changed afterwards, so the mutex has only `next` to protect.
struct FindObject {
  std::mutex mutex;
  std::vector<WIN32_FIND_DATAW> entries;
  size_t next = 0;
};

HandleTable<FindObject>& Finds() {
  static auto* table = new HandleTable<FindObject>(handle_tag::kFind);
  return *table;
}

// readdir promises no order, so this fixes one. std::sort needs a strict ordering, so equal names
// must give false. Both loops rely on the terminator, which FindFirstFileW guarantees by skipping
// names of MAX_PATH units or more.
bool NameLess(const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
  auto rank = [](const WIN32_FIND_DATAW& d) {
    const WCHAR* n = d.cFileName;
    if (n[0] == '.' && n[1] == 0) return 0;
    if (n[0] == '.' && n[1] == '.' && n[2] == 0) return 1;
    return 2;
  };
  const int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb;
  for (size_t i = 0;; ++i) {
    const char32_t ca = Fold(a.cFileName[i]), cb = Fold(b.cFileName[i]);
    if (ca != cb) return ca < cb;
    if (!ca) break;
  }
  // Decides between names such as "README" and "readme", which may both exist here: 'R' (0x52)
  // comes before 'r' (0x72).
  for (size_t i = 0;; ++i) {  // names differing only in case: exact order
    if (a.cFileName[i] != b.cFileName[i]) return a.cFileName[i] < b.cFileName[i];
    if (!a.cFileName[i]) return false;
  }
}

}  // namespace
}  // namespace zar::win::kernel

using namespace zar::win;
using namespace zar::win::kernel;

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE) {
  std::string path;
  if (!PathFromNarrow(name, &path)) return INVALID_HANDLE_VALUE;
  return OpenPath(path, access, disposition, flagsAndAttributes);
}

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE) {
  std::string path;
  if (!PathFromWide(name, &path)) return INVALID_HANDLE_VALUE;
  return OpenPath(path, access, disposition, flagsAndAttributes);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
  // Cleared before any check, so a refused call reports 0 bytes and not an old value.
  if (read) *read = 0;
  auto object = FileOf(file);
  if (!object) return FALSE;
  if (overlapped) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!object->canRead) return Fail(ERROR_ACCESS_DENIED, FALSE);
  if (toRead == 0) return TRUE;
  if (!buffer) return Fail(ERROR_NOACCESS, FALSE);
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  // Repeats short reads until the request is filled or the file ends. On a pipe the call therefore
  // waits for all the bytes asked for, or for the writers to close.
  while (done < toRead) {
    const ssize_t got = ::read(object->fd, out + done, toRead - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      // Bytes read before the error are in the buffer and have moved the file position, so their
      // count is reported although the call fails.
      if (read) *read = static_cast<DWORD>(done);
      return FailErrno(FALSE);
    }
    if (got == 0) break;  // end of file: a short count, still a success
    done += static_cast<size_t>(got);
  }
  if (read) *read = static_cast<DWORD>(done);
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
               LPOVERLAPPED overlapped) {
  if (written) *written = 0;
  auto object = FileOf(file);
  if (!object) return FALSE;
  if (overlapped) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!object->canWrite) return Fail(ERROR_ACCESS_DENIED, FALSE);
  // Writing zero bytes succeeds without touching the file, even with a null buffer; it does not
  // cut the file at the current position.
  if (toWrite == 0) return TRUE;
  if (!buffer) return Fail(ERROR_NOACCESS, FALSE);
  const auto* in = static_cast<const char*>(buffer);
  size_t done = 0;
  // A short write is continued from where it stopped. If a later round fails, the count of bytes
  // already written is still reported.
  while (done < toWrite) {
    const ssize_t put = ::write(object->fd, in + done, toWrite - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      if (written) *written = static_cast<DWORD>(done);
      return FailErrno(FALSE);
    }
    done += static_cast<size_t>(put);
  }
  if (written) *written = static_cast<DWORD>(done);
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
  auto object = FileOf(file);
  if (!object) return INVALID_SET_FILE_POINTER;
  // Without a high part the low part is signed: 0xFFFFFFFF means -1. With one, the two halves form
  // a 64-bit number and the low half is unsigned: high 0 with low 0xFFFFFFFF means 4294967295,
  // high -1 with the same low half means -1.
  int64_t move = distance;
  if (distanceHigh)
    move = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                static_cast<uint32_t>(distance));
  int64_t origin;
  switch (moveMethod) {
    case FILE_BEGIN:
      origin = 0;
      break;
    case FILE_CURRENT: {
      const off_t here = ::lseek(object->fd, 0, SEEK_CUR);
      if (here < 0) return FailErrno(INVALID_SET_FILE_POINTER);
      origin = here;
      break;
    }
    case FILE_END: {
      struct stat st;
      if (::fstat(object->fd, &st) != 0) return FailErrno(INVALID_SET_FILE_POINTER);
      origin = st.st_size;
      break;
    }
    default:
      return Fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  }
  int64_t target;
  // The target is computed and checked before the seek, so a refused move leaves both the position
  // and *distanceHigh as they were.
  if (__builtin_add_overflow(origin, move, &target))
    return Fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  if (target < 0) return Fail(ERROR_NEGATIVE_SEEK, INVALID_SET_FILE_POINTER);
  // The caller could not see the high half: 0xFFFFFFFF is still accepted, 0x100000000 is not.
  if (!distanceHigh && target > 0xFFFFFFFFLL)
    return Fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  if (::lseek(object->fd, static_cast<off_t>(target), SEEK_SET) < 0)
    return FailErrno(INVALID_SET_FILE_POINTER);
  const auto low = static_cast<DWORD>(static_cast<uint64_t>(target) & 0xFFFFFFFFu);
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(target) >> 32);
  // Here the result looks like the failure value, so the caller can tell them apart only by the
  // last error.
  if (low == INVALID_SET_FILE_POINTER) SetLastError(NO_ERROR);
  return low;
}

// A size of 5 GiB (0x140000000) gives high 1 and returns 0x40000000. With a null sizeHigh the
// upper half is simply lost.
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  auto object = FileOf(file);
  if (!object) return INVALID_FILE_SIZE;
  struct stat st;
  if (::fstat(object->fd, &st) != 0) return FailErrno(INVALID_FILE_SIZE);
  const auto size = static_cast<uint64_t>(st.st_size);
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
  const auto low = static_cast<DWORD>(size & 0xFFFFFFFFu);
  if (low == INVALID_FILE_SIZE) SetLastError(NO_ERROR);
  return low;
}

BOOL SetEndOfFile(HANDLE file) {
  auto object = FileOf(file);
  if (!object) return FALSE;
  if (!object->canWrite) return Fail(ERROR_ACCESS_DENIED, FALSE);
  const off_t here = ::lseek(object->fd, 0, SEEK_CUR);
  if (here < 0) return FailErrno(FALSE);
  struct stat st;
  if (::fstat(object->fd, &st) != 0) return FailErrno(FALSE);
  // Only shrinking is checked: touching a mapped page that lies wholly past the end of its file
  // raises SIGBUS. Device and inode identify the file, so a mapping made through another handle
  // counts too.
  if (static_cast<uint64_t>(here) < static_cast<uint64_t>(st.st_size) &&
      MappedBeyond(st.st_dev, st.st_ino, static_cast<uint64_t>(here)))
    return Fail(ERROR_USER_MAPPED_FILE, FALSE);
  if (::ftruncate(object->fd, here) != 0) return FailErrno(FALSE);
  return TRUE;
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
  auto object = FileOf(file);
  if (!object) return FALSE;
  FileInfo info;
  // The empty path with AT_EMPTY_PATH queries the descriptor itself, so the times are right even
  // if the file was renamed or deleted after opening.
  if (!StatAt(object->fd, "", AT_EMPTY_PATH, &info)) return FailErrno(FALSE);
  if (creation) *creation = info.creation;
  if (lastAccess) *lastAccess = info.access;
  if (lastWrite) *lastWrite = info.write;
  return TRUE;
}

BOOL DeleteFileA(LPCSTR name) {
  std::string path;
  if (!PathFromNarrow(name, &path)) return FALSE;
  return DeletePath(path);
}

BOOL DeleteFileW(LPCWSTR name) {
  std::string path;
  if (!PathFromWide(name, &path)) return FALSE;
  return DeletePath(path);
}

// getcwd is retried with a doubled buffer, so the caller's size matters only in CopyOut, which
// counts UTF-16 units. 0 can only mean failure.
DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer) {
  std::string cwd(256, '\0');
  while (!::getcwd(&cwd[0], cwd.size())) {
    if (errno != ERANGE) return FailErrno(static_cast<DWORD>(0));
    cwd.resize(cwd.size() * 2);
  }
  cwd.resize(std::strlen(cwd.c_str()));
  return CopyOut(Utf8ToUtf16(cwd), buffer, bufferLength);
}

BOOL SetCurrentDirectoryW(LPCWSTR path) {
  std::string dir;
  if (!PathFromWide(path, &dir)) return FALSE;
  if (::chdir(dir.c_str()) != 0) {
    struct stat st;
    // ENOTDIR has two meanings. If stat succeeds, the path itself is a file ("/etc/passwd"); if it
    // fails, a file stands in the middle ("/etc/passwd/x") and the general path error applies.
    if (errno == ENOTDIR && ::stat(dir.c_str(), &st) == 0) return Fail(ERROR_DIRECTORY, FALSE);
    return FailPath(dir, FALSE);
  }
  return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
  std::string dir;
  if (!PathFromWide(path, &dir)) return FALSE;
  // The platform keeps 12 units free for an 8.3 file name inside the directory, so 247 units pass
  // and 248 are refused.
  if (Wcslen16(path) >= MAX_PATH - 12) return Fail(ERROR_FILENAME_EXCED_RANGE, FALSE);
  if (::mkdir(dir.c_str(), 0777) != 0) {
    if (errno == ENOENT) return Fail(ERROR_PATH_NOT_FOUND, FALSE);  // the parent is missing
    return FailErrno(FALSE);
  }
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  std::string dir;
  if (!PathFromWide(path, &dir)) return FALSE;
  if (::rmdir(dir.c_str()) != 0) {
    struct stat st;
    if (errno == ENOTDIR && ::stat(dir.c_str(), &st) == 0) return Fail(ERROR_DIRECTORY, FALSE);
    // POSIX allows EEXIST as well as ENOTEMPTY for a directory with contents; the general
    // translation would report ERROR_ALREADY_EXISTS.
    if (errno == EEXIST) return Fail(ERROR_DIR_NOT_EMPTY, FALSE);
    return FailPath(dir, FALSE);
  }
  return TRUE;
}

BOOL MoveFileW(LPCWSTR existing, LPCWSTR newName) {
  std::string from, to;
  if (!PathFromWide(existing, &from) || !PathFromWide(newName, &to)) return FALSE;
  struct stat st;
  // Checking the source first means that a later ENOENT can be blamed on the destination. lstat is
  // used because rename moves a link and not its target.
  if (::lstat(from.c_str(), &st) != 0) return FailPath(from, FALSE);
  // RENAME_NOREPLACE makes the existence test and the rename one atomic step.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return TRUE;
  int error = errno;
  // EINVAL also arises when a directory is moved into itself; the plain rename below then fails
  // with the same error, which is reported.
  if (error == EINVAL || error == ENOSYS) {  // the file system cannot refuse replacing by itself
    struct stat dst;
    if (::lstat(to.c_str(), &dst) == 0) return Fail(ERROR_ALREADY_EXISTS, FALSE);
    if (::rename(from.c_str(), to.c_str()) == 0) return TRUE;
    error = errno;
  }
  if (error == EEXIST) return Fail(ERROR_ALREADY_EXISTS, FALSE);
  // Limited to regular files; directories and links fall through to ERROR_NOT_SAME_DEVICE.
  if (error == EXDEV && S_ISREG(st.st_mode)) {
    if (!CopyPath(from, to, true)) return FALSE;
    // If the source cannot be removed the copy is deleted again, so a failed move does not leave
    // two files. errno is saved first because the second unlink may change it.
    if (::unlink(from.c_str()) != 0) {
      error = errno;
      ::unlink(to.c_str());
      return Fail(ErrorFromErrno(error), FALSE);
    }
    return TRUE;
  }
  if (error == ENOENT) return Fail(ERROR_PATH_NOT_FOUND, FALSE);  // the destination's directory
  return Fail(ErrorFromErrno(error), FALSE);
}

BOOL CopyFileW(LPCWSTR existing, LPCWSTR newName, BOOL failIfExists) {
  std::string from, to;
  if (!PathFromWide(existing, &from) || !PathFromWide(newName, &to)) return FALSE;
  return CopyPath(from, to, failIfExists != FALSE);
}

// stat follows links, so the attributes are those of the target and a dangling link counts as not
// found.
DWORD GetFileAttributesA(LPCSTR path) {
  std::string p;
  if (!PathFromNarrow(path, &p)) return INVALID_FILE_ATTRIBUTES;
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return FailPath(p, INVALID_FILE_ATTRIBUTES);
  return AttributesOf(st.st_mode);
}

DWORD GetFileAttributesW(LPCWSTR path) {
  std::string p;
  if (!PathFromWide(path, &p)) return INVALID_FILE_ATTRIBUTES;
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return FailPath(p, INVALID_FILE_ATTRIBUTES);
  return AttributesOf(st.st_mode);
}

BOOL GetDiskFreeSpaceW(LPCWSTR rootPath, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD freeClusters, LPDWORD totalClusters) {
  std::string root = ".";
  if (rootPath && !PathFromWide(rootPath, &root)) return FALSE;
  struct statvfs vfs;
  if (::statvfs(root.c_str(), &vfs) != 0) return FailErrno(FALSE);
  // f_frsize is the unit in which statvfs counts blocks, so it serves as the cluster size.
  uint64_t cluster = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  if (cluster == 0) cluster = 512;
  DWORD sector = 512, perCluster = static_cast<DWORD>(cluster / 512);
  // Sector size times sectors per cluster must give the cluster size: 4096 becomes 8 sectors of
  // 512, while 1000 becomes one sector of 1000.
  if (cluster % 512 != 0 || perCluster == 0) {
    sector = static_cast<DWORD>(std::min<uint64_t>(cluster, 0xFFFFFFFFu));
    perCluster = 1;
  }
  // With 4096-byte clusters the count passes 32 bits from 16 TiB on; such values are reported as
  // 0xFFFFFFFF.
  auto clamp = [](uint64_t v) { return static_cast<DWORD>(std::min<uint64_t>(v, 0xFFFFFFFFu)); };
  if (sectorsPerCluster) *sectorsPerCluster = perCluster;
  if (bytesPerSector) *bytesPerSector = sector;
  // f_bavail leaves out the blocks reserved for the superuser, so it is what an ordinary process
  // can use.
  if (freeClusters) *freeClusters = clamp(vfs.f_bavail);
  if (totalClusters) *totalClusters = clamp(vfs.f_blocks);
  return TRUE;
}

DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD bufferLength) {
  std::string p;
  if (!PathFromWide(longPath, &p)) return 0;
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return FailPath(p, static_cast<DWORD>(0));
  // Taken before anything is written, because longPath and shortPath may be the same buffer.
  const std::u16string copy(reinterpret_cast<const char16_t*>(longPath), Wcslen16(longPath));
  return CopyOut(copy, shortPath, bufferLength);
}

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (!data) return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  std::string check;
  // The converted text is not used; the call applies the common checks for null, empty, too long
  // and lone surrogates.
  if (!PathFromWide(pattern, &check)) return INVALID_HANDLE_VALUE;
  const std::u16string full(reinterpret_cast<const char16_t*>(pattern), Wcslen16(pattern));
  const size_t slash = full.rfind(u'/');
  const std::u16string maskText = slash == std::u16string::npos ? full : full.substr(slash + 1);
  // A pattern ending in '/' has no mask and finds nothing, not even the directory itself.
  if (maskText.empty()) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
  std::string dir = ".";
  if (slash != std::u16string::npos)
    dir = slash == 0 ? "/" : Utf16ToUtf8(full.substr(0, slash));

  DIR* d = ::opendir(dir.c_str());
  if (!d) {
    if (errno == ENOENT || errno == ENOTDIR) return Fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
    return FailErrno(INVALID_HANDLE_VALUE);
  }
  const std::u32string mask = TranslateMask(ToCodePoints(maskText));
  auto find = std::make_shared<FindObject>();
  while (dirent* entry = ::readdir(d)) {
    std::u16string name;
    if (!Utf8ToUtf16Strict(entry->d_name, std::strlen(entry->d_name), &name)) continue;
    if (name.size() >= MAX_PATH) continue;
    const std::u32string points = ToCodePoints(name);
    if (!Matcher(mask, points).Run()) continue;
    FileInfo info;
    // The first call follows links, so a link shows its target's data. If the target is missing,
    // the second describes the link itself.
    if (!StatAt(::dirfd(d), entry->d_name, 0, &info) &&
        !StatAt(::dirfd(d), entry->d_name, AT_SYMLINK_NOFOLLOW, &info))
      continue;  // vanished meanwhile
    WIN32_FIND_DATAW record;
    // Zeroing supplies the terminator of cFileName, which is copied without one below, and leaves
    // the alternate name empty.
    std::memset(&record, 0, sizeof record);
    record.dwFileAttributes = AttributesOf(info.mode);
    record.ftCreationTime = info.creation;
    record.ftLastAccessTime = info.access;
    record.ftLastWriteTime = info.write;
    const uint64_t size = S_ISDIR(info.mode) ? 0 : info.size;
    record.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    record.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    std::memcpy(record.cFileName, name.data(), name.size() * sizeof(WCHAR));
    find->entries.push_back(record);
  }
  ::closedir(d);
  if (find->entries.empty()) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
  std::sort(find->entries.begin(), find->entries.end(), NameLess);
  *data = find->entries[0];
  // Entry 0 has already gone out through *data, so FindNextFileW goes on with entry 1.
  find->next = 1;
  HANDLE handle = Finds().AddAs<void>(std::move(find));
  if (!handle) return Fail(ERROR_NOT_ENOUGH_MEMORY, INVALID_HANDLE_VALUE);
  SetLastError(ERROR_SUCCESS);
  return handle;
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
  auto object = Finds().Get(find);
  if (!object) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!data) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // Threads sharing a handle each get a different entry. At the end `next` stays put, so further
  // calls keep failing and *data is not written.
  std::lock_guard<std::mutex> lock(object->mutex);
  if (object->next >= object->entries.size()) return Fail(ERROR_NO_MORE_FILES, FALSE);
  *data = object->entries[object->next++];
  return TRUE;
}

// Find handles have to be closed here, as CloseHandle refuses them. A FindNextFileW still running
// keeps the results alive through its own reference.
BOOL FindClose(HANDLE find) {
  if (!Finds().Remove(find)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  return TRUE;
}
