// Helpers of the XDND tests: a drop target that records what it hears, and a second program on
// the test server (a child process) that runs while this one keeps its driver answering.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win/ole.h"

namespace zar::x11test {

// A registered drop target for one format: it answers `answer` while the data object offers the
// format (none otherwise) and reads the dropped block within its size.
class RecordingDropTarget : public IDropTarget {
 public:
  explicit RecordingDropTarget(UINT format, DWORD answer = DROPEFFECT_COPY)
      : format_(format), answer_(answer) {}
  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override { return --refs_; }
  HRESULT DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
  HRESULT DragOver(DWORD keys, POINTL point, DWORD* effect) override;
  HRESULT DragLeave() override;
  HRESULT Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

  std::vector<std::string> events;  // "enter", "over", "leave", "drop"
  DWORD allowed = 0;                // the effects the last enter or over allowed
  std::string bytes;                // the dropped block, whole
  POINTL dropPoint{0, 0};

 private:
  bool Offered(IDataObject* data) const;
  UINT format_;
  DWORD answer_;
  bool offered_ = false;
  ULONG refs_ = 0;
};

// Runs `script` in a child process (its own connection to the server) while `pump` keeps this
// process's driver answering; returns what the script returned, or "failed: …".
std::string RunInChild(const std::function<std::string()>& script,
                       const std::function<void()>& pump, int timeoutMs = 20000);

// Another program of ours on the test server, its output read line by line while `pump` keeps
// this process's driver answering.
class SpawnedProgram {
 public:
  explicit SpawnedProgram(const std::vector<std::string>& argv);
  ~SpawnedProgram();
  SpawnedProgram(const SpawnedProgram&) = delete;
  SpawnedProgram& operator=(const SpawnedProgram&) = delete;
  bool started() const { return pid_ > 0; }
  // The next line of its output (without the newline); "" when it ends or times out first.
  std::string ReadLine(const std::function<void()>& pump, int timeoutMs = 10000);
  // Its exit status (-1: killed after the time-out or not started).
  int Wait(const std::function<void()>& pump, int timeoutMs = 10000);

 private:
  int pid_ = -1;
  int out_ = -1;
  std::string buffered_;
};

}  // namespace zar::x11test
