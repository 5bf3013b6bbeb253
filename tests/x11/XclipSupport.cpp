#include "XclipSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/x11/X11Clipboard.h"
#include "platform/x11/X11Driver.h"
#include "platform/x11/testkit/X11TestKit.h"

extern char** environ;

namespace zar::x11test {

std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

ChildRun RunXclip(x11::X11Driver* driver, const std::string& xclip,
                  const std::vector<std::string>& args, bool capture) {
  ChildRun run;
  int pipeFds[2] = {-1, -1};
  if (pipe(pipeFds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (capture) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.push_back(*e);
  env.push_back("DISPLAY=" + XServer::Shared().name());
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  std::vector<std::string> all{xclip};
  all.insert(all.end(), args.begin(), args.end());
  for (std::string& a : all) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, xclip.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return run;
  }
  run.started = true;
  fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool exited = false, eof = !capture;
  while (!(exited && eof) && std::chrono::steady_clock::now() < deadline) {
    driver->wait(5);  // answers xclip's requests
    char buffer[65536];
    for (;;) {
      ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
      if (n > 0) {
        run.out.append(buffer, static_cast<size_t>(n));
        continue;
      }
      if (n == 0) eof = true;
      break;
    }
    if (!exited && waitpid(pid, &run.status, WNOHANG) == pid) exited = true;
  }
  close(pipeFds[0]);
  if (!exited) {
    kill(pid, SIGKILL);
    waitpid(pid, &run.status, 0);
    ADD_FAILURE() << "xclip did not finish";
  }
  return run;
}

bool XclipOwns(x11::X11Driver* driver, const std::string& xclip, const std::string& bytes,
               const char* target, const std::function<bool()>& ownerSeen) {
  const std::string file = std::string(ZAR_TEST_OUTPUT_DIR) + "/clipboard_in.bin";
  mkdir(ZAR_TEST_OUTPUT_DIR, 0755);
  std::ofstream(file, std::ios::binary) << bytes;
  ChildRun run = RunXclip(driver, xclip, {"-i", "-selection", "clipboard", "-t", target, file}, false);
  if (!run.started || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) return false;
  // Its background process sends the ownership on its own time.
  for (int i = 0; i < 400; ++i) {
    if (!driver->clipboard().owned() && ownerSeen()) return true;
    driver->wait(5);
  }
  return false;
}

}  // namespace zar::x11test
