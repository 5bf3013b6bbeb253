// A window's backing store in plain memory: the headless driver's, and the X11 driver's when the
// server cannot share memory with the client.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/driver.h"

namespace zar::headless {

class PlainPixelStore {
 public:
  // Keeps the pixels of the top-left part both sizes share and zero-fills the rest; a size of 0
  // (or below) frees the pixels.
  platform::PixelStore resize(int width, int height);
  platform::PixelStore view();

 private:
  std::vector<uint32_t> pixels_;
  int width_ = 0, height_ = 0;
};

}  // namespace zar::headless
