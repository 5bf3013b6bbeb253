// Files that are replaced together or not at all. Each file is written under a temporary name
// beside its target (missing folders are created), and only when every write has succeeded are
// the temporaries renamed into place, so a full disk or a refused write leaves every older file
// of that name whole and no cut file behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zar::rc {

class FileBatch {
 public:
  FileBatch() = default;
  FileBatch(const FileBatch&) = delete;
  FileBatch& operator=(const FileBatch&) = delete;
  // Removes the temporaries of a batch that was not committed.
  ~FileBatch();

  // Writes the bytes to a temporary beside `path`. False, with "path: reason" (the system's
  // message), when the folder, the temporary or the write fails; the batch is then abandoned.
  bool Add(const std::string& path, const void* data, size_t size, std::string* error);
  bool Add(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    return Add(path, bytes.data(), bytes.size(), error);
  }
  bool Add(const std::string& path, const std::string& text, std::string* error) {
    return Add(path, text.data(), text.size(), error);
  }

  // Renames every temporary into place. False with "path: reason" when a rename fails.
  bool Commit(std::string* error);

 private:
  struct Entry {
    std::string path;
    std::string temp;
  };
  void Abandon();

  std::vector<Entry> entries_;
};

// Reads the whole file. False with "cannot open: reason" or "cannot read: reason" (the system's
// message; a folder cannot be read) otherwise.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error);

}  // namespace zar::rc
