// Running xclip, a real X client, on the test server: the driver under test keeps answering the
// selection requests xclip makes while the test waits for it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zar::x11 {
class X11Driver;
}

namespace zar::x11test {

// The program's path from PATH, or empty.
std::string FindProgram(const char* name);

struct ChildRun {
  bool started = false;
  int status = -1;
  std::string out;
};

// `capture`: xclip's standard output is read until it exits; otherwise (xclip -i, which stays in
// the background as the selection's owner) only the first process is waited for.
ChildRun RunXclip(x11::X11Driver* driver, const std::string& xclip,
                  const std::vector<std::string>& args, bool capture);

// xclip takes the clipboard with the bytes as the target and stays as its owner; true once the
// driver has lost the selection and `ownerSeen` says another client holds it.
bool XclipOwns(x11::X11Driver* driver, const std::string& xclip, const std::string& bytes,
               const char* target, const std::function<bool()>& ownerSeen);

}  // namespace zar::x11test
