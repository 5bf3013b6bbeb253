// Another program's XDND source, in a few raw Xlib calls on a connection of its own: it offers
// data under type names, enters a window, moves over it, drops or leaves, and answers the
// requests for its XdndSelection the way such programs do (small data only). While it waits for
// an answer it runs `pump`, so that a target in the same process can answer. Names no X type.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

namespace zar::x11test {

class ForeignDragSource {
 public:
  ForeignDragSource(const std::string& display, std::function<void()> pump);
  ~ForeignDragSource();
  ForeignDragSource(const ForeignDragSource&) = delete;
  ForeignDragSource& operator=(const ForeignDragSource&) = delete;
  bool ok() const { return display_ != nullptr; }

  // The data, by type name, in the order offered; more than three go in XdndTypeList.
  void Offer(const std::vector<std::pair<std::string, std::string>>& data);

  struct Answer {
    bool answered = false;  // the target's XdndStatus or XdndFinished came
    bool accepted = false;
    std::string action;     // the action's atom name; empty for None
  };
  // The window's XdndAware version (0: none).
  int AwareVersion(unsigned long window);
  void Enter(unsigned long window, int version = 5);
  Answer Position(unsigned long window, int x, int y, const std::string& action = "XdndActionCopy");
  void Leave(unsigned long window);
  Answer Drop(unsigned long window);
  // The types the target asked the data for, in order.
  const std::vector<std::string>& requested() const { return requested_; }

 private:
  Answer WaitFor(const char* message);
  void Serve(void* request);
  unsigned long Intern(const std::string& name);

  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  std::function<void()> pump_;
  std::vector<std::pair<std::string, std::string>> data_;
  std::vector<std::string> requested_;
};

}  // namespace zar::x11test
