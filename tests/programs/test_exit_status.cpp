// Exit status and messages of the real executables: a bad command line gets its usage and 2, a
// driver that was asked for and cannot start or a resource set that cannot be opened ends the
// program with a message and a non-zero status, and only an unset ZAR_PLATFORM without a
// display falls back to headless, saying so once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "zargui_version.h"

extern char** environ;

namespace {

struct Outcome {
  int status = -1;  // exit status; -1 when the program did not exit normally
  std::string out, err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program with the environment of the test less ZAR_PLATFORM and DISPLAY, plus `env`.
Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
            const std::map<std::string, std::string>& env) {
  const std::string dir = std::string(ZAR_TEST_OUTPUT_DIR) + "/exit_status";
  std::filesystem::create_directories(dir);
  const std::string outPath = dir + "/stdout.txt", errPath = dir + "/stderr.txt";

  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("ZAR_PLATFORM=", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0) continue;
    environment.push_back(entry);
  }
  for (const auto& [name, value] : env) environment.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::vector<std::string> argvStrings{program};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argvStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The programs run in the output folder, where the demo's screenshot may go.
  Outcome outcome;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    outcome.err = "cannot start " + program;
    return outcome;
  }
  int wstatus = 0;
  if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) outcome.status = WEXITSTATUS(wstatus);
  outcome.out = ReadFile(outPath);
  outcome.err = ReadFile(errPath);
  return outcome;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

struct Case {
  const char* what;
  std::string program;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  int status;
  std::string stderrHas;  // a text standard error must hold ("" = must be empty)
  std::string stdoutHas = "";
};

const std::string kShot = std::string(ZAR_TEST_OUTPUT_DIR) + "/exit_status/shot.png";
const std::map<std::string, std::string> kHeadless{{"ZAR_PLATFORM", "headless"}};
// Resource names are relative to the executable's folder.
const std::string kMissingSet = "output/exit_status/no_such_set";

#ifdef ZAR_HAVE_X11
const char* const kNoDisplay = "the X display \":12345\" cannot be opened";
const char* const kValid = "valid values: headless, x11";
#else
const char* const kNoDisplay = "ZAR_PLATFORM=x11 names no display driver";
const char* const kValid = "valid values: headless";
#endif

std::vector<Case> Cases() {
  return {
      {"demo: --seconds abc", ZARDEMO, {"--seconds", "abc"}, kHeadless, 2, "usage: zardemo"},
      {"demo: negative seconds", ZARDEMO, {"--seconds", "-3"}, kHeadless, 2, "usage: zardemo"},
      {"demo: zero seconds", ZARDEMO, {"--seconds", "0"}, kHeadless, 2, "usage: zardemo"},
      {"demo: seconds with a tail", ZARDEMO, {"--seconds", "5x"}, kHeadless, 2, "not \"5x\""},
      {"demo: seconds missing", ZARDEMO, {"--seconds"}, kHeadless, 2, "usage: zardemo"},
      {"demo: unknown option", ZARDEMO, {"--fast"}, kHeadless, 2, "unknown argument \"--fast\""},
      {"demo: screenshot missing", ZARDEMO, {"--screenshot"}, kHeadless, 2, "usage: zardemo"},
      {"demo: --help", ZARDEMO, {"--help"}, kHeadless, 0, "", "usage: zardemo"},
      {"demo: headless run", ZARDEMO, {"--seconds", "1", "--screenshot", kShot}, kHeadless, 0, "",
       "screenshot written to"},
      {"demo: unwritable screenshot", ZARDEMO, {"--seconds", "1", "--screenshot", "/nonexistent/x.png"},
       kHeadless, 1, "cannot write /nonexistent/x.png"},
      {"unknown ZAR_PLATFORM", ZARDEMO, {"--seconds", "1", "--screenshot", kShot},
       {{"ZAR_PLATFORM", "wayland"}}, 1, kValid},
      {"ZAR_PLATFORM=x11, display cannot be opened", ZARDEMO, {"--seconds", "1", "--screenshot", kShot},
       {{"ZAR_PLATFORM", "x11"}, {"DISPLAY", ":12345"}}, 1, kNoDisplay},
      {"ZAR_PLATFORM=x11 without DISPLAY", ZARDEMO, {"--seconds", "1", "--screenshot", kShot},
       {{"ZAR_PLATFORM", "x11"}}, 1,
#ifdef ZAR_HAVE_X11
       "ZAR_PLATFORM=x11, but DISPLAY is not set"
#else
       kNoDisplay
#endif
      },
      {"no ZAR_PLATFORM, no DISPLAY: headless", ZARDEMO, {"--seconds", "1", "--screenshot", kShot},
       {}, 0, "DISPLAY is not set; using the headless driver", "headless driver"},
      {"no ZAR_PLATFORM, a display that does not open: headless", ZARDEMO,
       {"--seconds", "1", "--screenshot", kShot}, {{"DISPLAY", ":12345"}}, 0,
#ifdef ZAR_HAVE_X11
       "the X display cannot be opened; using the headless driver",
#else
       "this zargui has no X11 driver; using the headless driver",
#endif
       "headless driver"},
      {"zarrc: unknown option", ZARRC, {"--fast"}, {}, 2, "usage: zarrc"},
      {"zarrc: no arguments", ZARRC, {}, {}, 2, "usage: zarrc"},
      {"zarrc: --version", ZARRC, {"--version"}, {}, 0, "",
       std::string("zarrc ") + ZARGUI_VERSION_STRING + "\n"},
      {"host: resource set missing", ZARHOST, {kMissingSet}, kHeadless, 1,
       "/" + kMissingSet + ".zrf: No such file or directory"},
      // Its loop ends when nothing is left to wait for, as every headless loop does.
      {"host: resource set present", ZARHOST, {}, kHeadless, 0, "nothing left to wait for"},
  };
}

TEST(ExitStatus, OfTheRealExecutables) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = RunProgram(c.program, c.args, c.env);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    if (c.stderrHas.empty()) {
      EXPECT_EQ(outcome.err, "");
    } else {
      EXPECT_NE(outcome.err.find(c.stderrHas), std::string::npos) << outcome.err;
      // A failure is one message (and the usage), not a cascade.
      EXPECT_EQ(Count(outcome.err, c.stderrHas), 1u) << outcome.err;
    }
    if (!c.stdoutHas.empty()) {
      EXPECT_NE(outcome.out.find(c.stdoutHas), std::string::npos) << outcome.out;
    }
    if (c.status != 0 && c.status != 2) {
      EXPECT_EQ(outcome.out, "");
    }
  }
}

}  // namespace
