// The command line the examples share:
//
//   NAME [--seconds N] [--screenshot FILE]
//
// --seconds ends the run after N seconds (a whole number from 1 to 86400), --screenshot names
// the PNG of the screen written at the end. A bad argument gets the usage on standard error and
// status 2; --help prints the usage and ends with 0.
#pragma once

#include <cstdio>
#include <string>

namespace zar::examples {

struct ExampleOptions {
  int seconds = -1;  // -1: not given
  std::string screenshot;
};

inline std::string ExampleUsage(const char* name, const char* defaultShot,
                                const char* headlessRun) {
  return std::string("usage: ") + name + " [--seconds N] [--screenshot FILE]\n" +
         "  --seconds N        end after N seconds (a whole number from 1 to 86400); headless runs\n"
         "                     " + headlessRun + "\n" +
         "  --screenshot FILE  where the screenshot of the screen goes (default " + defaultShot +
         ")\n";
}

// A whole number of seconds, digits only, within [1, 86400].
inline bool ParseSeconds(const char* text, int* seconds) {
  if (!text || !*text) return false;
  long value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + (*p - '0');
    if (value > 86400) return false;
  }
  if (value < 1) return false;
  *seconds = static_cast<int>(value);
  return true;
}

// Fills `options` from the command line. -1 when the program goes on; otherwise the status
// to end with (0 after --help, 2 after a bad argument).
inline int ParseExampleOptions(int argc, char** argv, const char* name, const char* defaultShot,
                               const char* headlessRun, ExampleOptions* options) {
  const std::string usage = ExampleUsage(name, defaultShot, headlessRun);
  auto bad = [&](const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n%s", name, problem.c_str(), usage.c_str());
    return 2;
  };
  options->screenshot = defaultShot;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(usage.c_str(), stdout);
      return 0;
    } else if (arg == "--seconds") {
      if (i + 1 >= argc) return bad("--seconds needs a number");
      if (!ParseSeconds(argv[++i], &options->seconds))
        return bad("--seconds takes a whole number from 1 to 86400, not \"" +
                   std::string(argv[i]) + "\"");
    } else if (arg == "--screenshot") {
      if (i + 1 >= argc || !*argv[i + 1]) return bad("--screenshot needs a file name");
      options->screenshot = argv[++i];
    } else {
      return bad("unknown argument \"" + arg + "\"");
    }
  }
  return -1;
}

}  // namespace zar::examples
