#include "XdndSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/win/kernel.h"

extern char** environ;

namespace zar::x11test {

HRESULT RecordingDropTarget::QueryInterface(REFIID riid, void** object) {
  if (riid == IID_IDropTarget || riid == IID_IUnknown) {
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

bool RecordingDropTarget::Offered(IDataObject* data) const {
  FORMATETC f{static_cast<CLIPFORMAT>(format_), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  return data && data->QueryGetData(&f) == S_OK;
}

HRESULT RecordingDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  events.push_back("enter");
  allowed = *effect;
  offered_ = Offered(data);
  *effect = offered_ ? (answer_ & allowed) : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT RecordingDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  events.push_back("over");
  allowed = *effect;
  *effect = offered_ ? (answer_ & allowed) : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT RecordingDropTarget::DragLeave() {
  events.push_back("leave");
  return S_OK;
}

HRESULT RecordingDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
  events.push_back("drop");
  dropPoint = point;
  FORMATETC f{static_cast<CLIPFORMAT>(format_), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{TYMED_NULL, nullptr, nullptr};
  if (!data || data->GetData(&f, &medium) != S_OK) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  const SIZE_T size = GlobalSize(medium.hGlobal);
  if (const void* p = GlobalLock(medium.hGlobal)) {
    bytes.assign(static_cast<const char*>(p), size);
    GlobalUnlock(medium.hGlobal);
  }
  ReleaseStgMedium(&medium);
  *effect = answer_ & *effect;
  return S_OK;
}

std::string RunInChild(const std::function<std::string()>& script,
                       const std::function<void()>& pump, int timeoutMs) {
  int fds[2];
  if (pipe(fds) != 0) return "failed: no pipe";
  const pid_t pid = fork();
  if (pid < 0) return "failed: no fork";
  if (pid == 0) {
    close(fds[0]);
    const std::string out = script();
    size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    // Nothing of the parent's (its server, its test run) is ended from here.
    _exit(0);
  }
  close(fds[1]);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool open = true;
  while (open) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      out = "failed: the child timed out after " + out;
      break;
    }
    pump();
    pollfd fd{fds[0], POLLIN, 0};
    poll(&fd, 1, 5);
    char buffer[512];
    for (;;) {
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n > 0) {
        out.append(buffer, static_cast<size_t>(n));
        continue;
      }
      if (n == 0) open = false;
      break;
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return out;
}

SpawnedProgram::SpawnedProgram(const std::vector<std::string>& argv) {
  int fds[2];
  if (argv.empty() || pipe(fds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (pid <= 0) {
    close(fds[0]);
    return;
  }
  pid_ = pid;
  out_ = fds[0];
  fcntl(out_, F_SETFL, O_NONBLOCK);
}

SpawnedProgram::~SpawnedProgram() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (out_ >= 0) close(out_);
}

std::string SpawnedProgram::ReadLine(const std::function<void()>& pump, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (out_ >= 0) {
    const size_t newline = buffered_.find('\n');
    if (newline != std::string::npos) {
      std::string line = buffered_.substr(0, newline);
      buffered_.erase(0, newline + 1);
      return line;
    }
    if (std::chrono::steady_clock::now() > deadline) return "";
    pump();
    pollfd fd{out_, POLLIN, 0};
    poll(&fd, 1, 5);
    char buffer[256];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n > 0) buffered_.append(buffer, static_cast<size_t>(n));
    if (n == 0) break;
  }
  return "";
}

int SpawnedProgram::Wait(const std::function<void()>& pump, int timeoutMs) {
  if (pid_ <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (std::chrono::steady_clock::now() > deadline) return -1;  // the destructor ends it
    pump();
  }
}

}  // namespace zar::x11test
