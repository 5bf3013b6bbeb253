// A second X client that asks for the CLIPBOARD selection the way other programs may: targets
// one by one or several at once (MULTIPLE), with a timestamp older than the owner's, or without
// naming a property as obsolete clients do. Small data only (no INCR). While it waits for an
// answer it runs `pump`, so that an owner in the same process can answer. Names no X type.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

namespace zar::x11test {

class SelectionClient {
 public:
  SelectionClient(const std::string& display, std::function<void()> pump);
  ~SelectionClient();
  SelectionClient(const SelectionClient&) = delete;
  SelectionClient& operator=(const SelectionClient&) = delete;
  bool ok() const { return display_ != nullptr; }

  struct Answer {
    bool converted = false;  // the owner named a property (not None)
    std::string type;        // the property's type name
    std::string bytes;       // format 8 as it is; format 32 as 32-bit little-endian values
  };
  // time 0: CurrentTime; time -1: one millisecond before the selection's current owner took it.
  Answer Convert(const std::string& target, long time = 0, bool nameProperty = true);
  // One MULTIPLE request for all the targets; one answer per target.
  std::vector<Answer> ConvertMultiple(const std::vector<std::string>& targets);
  // The names of 32-bit atom values.
  std::vector<std::string> AtomNames(const std::string& bytes);
  // The server time the selection's owner gave for TIMESTAMP (0 when it gave none).
  unsigned long OwnerTimestamp();

 private:
  bool WaitForNotify(unsigned long* property);
  Answer Read(unsigned long property);

  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  std::function<void()> pump_;
};

}  // namespace zar::x11test
