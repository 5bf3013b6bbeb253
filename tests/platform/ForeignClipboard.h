// A headless driver whose system clipboard another program holds: it offers the data a test
// gives (in the forms other programs use) and records what this program offers in turn.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CoreInspect.h"
#include "platform/headless/HeadlessDriver.h"

namespace zar::cliptest {

inline std::string KeyOf(const platform::ClipboardFormat& format) {
  switch (format.kind) {
    case platform::ClipboardFormat::Text: return "text";
    case platform::ClipboardFormat::Bitmap: return "bitmap";
    case platform::ClipboardFormat::Named: return "named:" + format.name;
  }
  return {};
}

class ForeignClipboardDriver : public headless::HeadlessDriver {
 public:
  // Another program's data by KeyOf(format); an empty map: nobody else holds the clipboard.
  std::map<std::string, std::vector<uint8_t>> foreign;
  // The other program announces data but cannot deliver them (it went away meanwhile).
  bool fetchFails = false;
  int fetches = 0;
  std::vector<std::vector<platform::ClipboardItem>> offers;

  void offerClipboard(const std::vector<platform::ClipboardItem>& items) override {
    offers.push_back(items);
    foreign.clear();  // this program holds the system clipboard now
  }
  bool foreignClipboardHas(const platform::ClipboardFormat& format) override {
    return foreign.count(KeyOf(format)) != 0;
  }
  bool fetchForeignClipboard(const platform::ClipboardFormat& format,
                             std::vector<uint8_t>* bytes) override {
    ++fetches;
    auto it = foreign.find(KeyOf(format));
    if (fetchFails || it == foreign.end()) return false;
    *bytes = it->second;
    return true;
  }
};

// Installs the driver with a clean window manager and clipboard, and a plain headless one after.
class ForeignClipboardScope {
 public:
  ForeignClipboardScope() {
    auto driver = std::make_unique<ForeignClipboardDriver>();
    driver_ = driver.get();
    platform::InstallDriver(std::move(driver));
    core::ResetForTests();
  }
  ~ForeignClipboardScope() {
    core::ResetForTests();
    platform::InstallDriver(std::make_unique<headless::HeadlessDriver>());
  }
  ForeignClipboardScope(const ForeignClipboardScope&) = delete;
  ForeignClipboardScope& operator=(const ForeignClipboardScope&) = delete;
  ForeignClipboardDriver& driver() { return *driver_; }

 private:
  ForeignClipboardDriver* driver_;
};

inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace zar::cliptest
