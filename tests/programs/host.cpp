// The smallest host of the library: an application object on the set its first argument names
// (none: the set beside the executable under its own name), started and run until its loop
// ends. Its exit status is the application's.
#include "app/ZARApplication.h"
#include "platform/win/constants.h"

namespace {

class HostApp : public ZARApplication {
 public:
  explicit HostApp(const char* resource) : ZARApplication(ZARString("Host"), resource) {}
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
  HostApp app(argc > 1 ? argv[1] : nullptr);
  return app.Start(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
}
