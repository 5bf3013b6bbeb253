/*
 * Stages new file contents under temporary names, then moves them over their targets, and also
 * reads whole files into memory. Add makes the folder, writes a temporary and lists it in
 * entries_; Commit renames the listed temporaries in the order they were added. A failure in
 * either goes through Abandon, which deletes what is still listed and empties the list, so after a
 * failed Add the earlier files must be added again too.
 */
#include "tools/zarrc/FileBatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zar::rc {

namespace {

// Writes the whole buffer; false with errno set when a write fails.
bool WriteAll(int fd, const void* data, size_t size) {
  const auto* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, at, size);
    if (n < 0) {
      // A signal came before any byte was taken, so the same range is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    // write may accept fewer bytes than asked; the loop goes on with the rest.
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Creates a new file beside `path` whose name no other file has; -1 with errno set.
int CreateTemporary(const std::filesystem::path& path, std::string* temp) {
  // Shared by all calls, so two temporaries for the same target differ within a process; the
  // process id separates concurrent runs.
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = "." + path.filename().string() + ".tmp" +
                             std::to_string(::getpid()) + "-" + std::to_string(++counter);
    *temp = (path.parent_path() / name).string();
    // The usual permissions of a new file (the umask applies), not a private temporary's.
    const int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // O_EXCL refuses a name already in use, and that failure alone is worth another name.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

FileBatch::~FileBatch() { Abandon(); }

void FileBatch::Abandon() {
  for (const Entry& entry : entries_) std::remove(entry.temp.c_str());
  entries_.clear();
}

bool FileBatch::Add(const std::string& path, const void* data, size_t size, std::string* error) {
  const std::filesystem::path target(path);
  std::error_code ec;
  if (!target.parent_path().empty()) {
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) {
      *error = path + ": cannot create its folder: " + ec.message();
      Abandon();
      return false;
    }
  }
  // A folder in the way would only be found by the rename, after other files were replaced.
  if (std::filesystem::is_directory(target, ec)) {
    *error = path + ": cannot replace: " + std::strerror(EISDIR);
    Abandon();
    return false;
  }
  std::string temp;
  const int fd = CreateTemporary(target, &temp);
  if (fd < 0) {
    *error = path + ": cannot create: " + std::strerror(errno);
    Abandon();
    return false;
  }
  // Listed before the write, so that Abandon also removes a half-written temporary.
  entries_.push_back(Entry{path, temp});
  bool ok = WriteAll(fd, data, size);
  // Saved at once because close may change errno; it matters only if the write failed.
  int reason = errno;
  // Some write errors surface only at close. An earlier write error keeps its own reason.
  if (::close(fd) != 0 && ok) {
    ok = false;
    reason = errno;
  }
  if (!ok) {
    *error = path + ": cannot write: " + std::strerror(reason);
    Abandon();
    return false;
  }
  return true;
}

bool FileBatch::Commit(std::string* error) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (std::rename(entries_[i].temp.c_str(), entries_[i].path.c_str()) != 0) {
      *error = entries_[i].path + ": cannot replace: " + std::strerror(errno);
      // Entries before i are already renamed and their temporary names are gone, so Abandon gets
      // just the failed one and those after it.
      entries_.erase(entries_.begin(), entries_.begin() + static_cast<ptrdiff_t>(i));
      Abandon();
      return false;
    }
  }
  entries_.clear();
  return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  bytes->clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    *error = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
  const bool failed = std::ferror(file) != 0;
  const int reason = errno;
  std::fclose(file);
  if (failed) {
    *error = std::string("cannot read: ") + std::strerror(reason);
    return false;
  }
  return true;
}

}  // namespace zar::rc
