#include "platform/headless/PlainPixelStore.h"

#include <cstring>

namespace zar::headless {

platform::PixelStore PlainPixelStore::view() {
  if (width_ <= 0 || height_ <= 0) return platform::PixelStore{};
  return platform::PixelStore{reinterpret_cast<uint8_t*>(pixels_.data()), width_ * 4, width_,
                              height_};
}

platform::PixelStore PlainPixelStore::resize(int width, int height) {
  if (width <= 0 || height <= 0) width = height = 0;
  if (width == width_ && height == height_) return view();
  PlainPixelStore next;
  next.pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  next.width_ = width;
  next.height_ = height;
  platform::CopyOverlap(view(), next.view());
  *this = std::move(next);
  return view();
}

}  // namespace zar::headless
