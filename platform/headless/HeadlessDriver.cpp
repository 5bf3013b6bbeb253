#include "platform/headless/HeadlessDriver.h"

#include <chrono>
#include <cstring>

#include "platform/core/CoreInspect.h"

namespace zar::headless {

HeadlessDriver::HeadlessDriver() {
  screen_.width = 1280;
  screen_.height = 800;
  screen_.workLeft = 0;
  screen_.workTop = 0;
  screen_.workRight = 1280;
  screen_.workBottom = 800;
}

bool HeadlessDriver::wait(int64_t timeoutMs) {
  if (idleHook_ && idleHook_()) return true;
  {
    // Another thread may have posted while we were deciding to wait.
    std::unique_lock<std::mutex> lock(wakeMutex_);
    if (woken_) {
      woken_ = false;
      return true;
    }
    if (timeoutMs < 0 && realWaitLimitMs_ > 0) {
      bool got = wakeCv_.wait_for(lock, std::chrono::milliseconds(realWaitLimitMs_),
                                  [this] { return woken_; });
      woken_ = false;
      return got;
    }
  }
  if (timeoutMs < 0) return false;
  // Waiting lets virtual time pass up to the next due timer.
  clock_.fetch_add(static_cast<uint64_t>(timeoutMs));
  return true;
}

void HeadlessDriver::wake() {
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    woken_ = true;
  }
  ++wakes_;
  wakeCv_.notify_all();
}

void HeadlessDriver::createWindow(platform::NativeWindowId id,
                                  const platform::NativeWindowDesc& desc) {
  NativeWindowRecord rec;
  rec.desc = desc;
  windows_[id] = rec;
}

void HeadlessDriver::destroyWindow(platform::NativeWindowId id) {
  windows_.erase(id);
  imeSpots_.erase(id);
  stores_.erase(id);
}

void HeadlessDriver::showWindow(platform::NativeWindowId id, bool visible) {
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second.visible = visible;
}

void HeadlessDriver::moveWindow(platform::NativeWindowId id, int x, int y, int width, int height) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  it->second.desc.x = x;
  it->second.desc.y = y;
  it->second.desc.width = width;
  it->second.desc.height = height;
}

void HeadlessDriver::restyle(platform::NativeWindowId id, const platform::NativeWindowDesc& desc) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  // The place is core's; the rest of the description is the window's new facts.
  platform::NativeWindowDesc next = desc;
  next.x = it->second.desc.x;
  next.y = it->second.desc.y;
  next.width = it->second.desc.width;
  next.height = it->second.desc.height;
  it->second.desc = next;
  ++it->second.restyles;
}

void HeadlessDriver::setWindowState(platform::NativeWindowId id, int showCmd) {
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second.showState = showCmd;
}

void HeadlessDriver::setIcon(platform::NativeWindowId id, const platform::IconImage& big,
                             const platform::IconImage& small) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  it->second.bigIcon = big;
  it->second.smallIcon = small;
}

void HeadlessDriver::restack(platform::NativeWindowId id, platform::NativeWindowId zorderBelow) {
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second.below = zorderBelow;
}

void HeadlessDriver::setTitle(platform::NativeWindowId id, const std::u16string& title) {
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second.desc.title = title;
}

platform::PixelStore HeadlessDriver::resizeStore(platform::NativeWindowId id, int width,
                                                 int height) {
  if (width <= 0 || height <= 0) {
    stores_.erase(id);
    return platform::PixelStore{};
  }
  return stores_[id].resize(width, height);
}

platform::PixelStore HeadlessDriver::drawStore(platform::NativeWindowId id) {
  auto it = stores_.find(id);
  return it == stores_.end() ? platform::PixelStore{} : it->second.view();
}

void HeadlessDriver::present(platform::NativeWindowId id, const uint8_t*, int, int, int, int left,
                             int top, int right, int bottom) {
  // The screen is composed from the backing stores when read, so nothing is copied here.
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  ++it->second.presents;
  it->second.lastLeft = left;
  it->second.lastTop = top;
  it->second.lastRight = right;
  it->second.lastBottom = bottom;
}

void HeadlessDriver::setImeSpot(platform::NativeWindowId id, int x, int y) {
  imeSpots_[id] = {x, y};
}

bool HeadlessDriver::imeSpot(platform::NativeWindowId id, int* x, int* y) const {
  auto it = imeSpots_.find(id);
  if (it == imeSpots_.end()) return false;
  *x = it->second.first;
  *y = it->second.second;
  return true;
}

void HeadlessDriver::showHelp(const std::u16string& file, unsigned command, uintptr_t data) {
  help_.push_back(HelpRecord{file, command, data});
}

int HeadlessDriver::systemMessageBox(const std::u16string& text, const std::u16string& caption,
                                     unsigned type) {
  boxes_.push_back(MessageBoxRecord{text, caption, type});
  if (answers_.empty()) return 1;  // IDOK
  int answer = answers_.front();
  answers_.pop_front();
  return answer;
}

void HeadlessDriver::ClearRecords() {
  boxes_.clear();
  answers_.clear();
  help_.clear();
  beeps_ = 0;
  confined_ = false;
  grabbed_ = 0;
}

HeadlessDriver& UseHeadless(bool fresh) {
  auto* current = platform::HasDriver()
                      ? dynamic_cast<HeadlessDriver*>(&platform::CurrentDriver())
                      : nullptr;
  if (current && !fresh) return *current;
  if (platform::HasDriver()) core::ResetForTests();
  platform::InstallDriver(std::make_unique<HeadlessDriver>());
  core::ResetForTests();
  return static_cast<HeadlessDriver&>(platform::CurrentDriver());
}

}  // namespace zar::headless
