#include "platform/headless/HeadlessGL.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace zar::headless {

// The renderer's entry points, looked up by name in the library; the values are the renderer's
// documented constants.
struct HeadlessGL::Api {
  using Proc = void (*)();
  void* library = nullptr;
  void* (*createContextExt)(unsigned format, int depthBits, int stencilBits, int accumBits,
                            void* share) = nullptr;
  void (*destroyContext)(void* context) = nullptr;
  unsigned char (*makeCurrent)(void* context, void* buffer, unsigned type, int width,
                               int height) = nullptr;
  void (*pixelStore)(int name, int value) = nullptr;
  Proc (*getProcAddress)(const char* name) = nullptr;
  void (*finish)() = nullptr;

  static constexpr unsigned kBGRA = 0x1;
  static constexpr int kYUp = 0x11;
  static constexpr unsigned kUnsignedByte = 0x1401;
};

namespace {

template <class Fn>
bool Load(void* library, const char* name, Fn* fn) {
  *fn = reinterpret_cast<Fn>(dlsym(library, name));
  return *fn != nullptr;
}

}  // namespace

HeadlessGL::~HeadlessGL() {
  if (!api_) return;
  if (currentContext_) api_->makeCurrent(nullptr, nullptr, 0, 0, 0);
  for (auto& context : contexts_) api_->destroyContext(context.second.handle);
  // The library stays loaded: its threads and handlers may outlive this driver.
  delete api_;
}

bool HeadlessGL::Available() {
  if (loadTried_) return api_ != nullptr;
  loadTried_ = true;
  void* library = dlopen("libOSMesa.so.8", RTLD_NOW | RTLD_LOCAL);
  if (!library) return false;
  auto* api = new Api;
  api->library = library;
  const bool complete = Load(library, "OSMesaCreateContextExt", &api->createContextExt) &&
                        Load(library, "OSMesaDestroyContext", &api->destroyContext) &&
                        Load(library, "OSMesaMakeCurrent", &api->makeCurrent) &&
                        Load(library, "OSMesaPixelStore", &api->pixelStore) &&
                        Load(library, "OSMesaGetProcAddress", &api->getProcAddress);
  if (complete) api->finish = reinterpret_cast<void (*)()>(api->getProcAddress("glFinish"));
  if (!complete || !api->finish) {
    delete api;
    return false;
  }
  api_ = api;
  return true;
}

bool HeadlessGL::Supports(const GLFormat& format) {
  return format.colourBits <= 32 && format.depthBits >= 0 && format.depthBits <= 32 &&
         Available();
}

bool HeadlessGL::CreateSurface(uint64_t surface, const GLFormat& format) {
  if (!Supports(format) || surfaces_.count(surface)) return false;
  surfaces_[surface].format = format;
  return true;
}

void HeadlessGL::PlaceSurface(uint64_t surface, int width, int height) {
  auto it = surfaces_.find(surface);
  if (it == surfaces_.end()) return;
  Surface& s = it->second;
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == s.width && height == s.height) return;
  s.width = width;
  s.height = height;
  s.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  // The current context draws into the new buffer from now on.
  if (currentSurface_ == surface) Bind(surface, currentContext_);
}

void HeadlessGL::DestroySurface(uint64_t surface) {
  if (currentSurface_ == surface) MakeCurrent(0, 0);
  surfaces_.erase(surface);
}

uint64_t HeadlessGL::CreateContext(uint64_t surface) {
  auto it = surfaces_.find(surface);
  if (it == surfaces_.end() || !Available()) return 0;
  const int depth = it->second.format.depthBits;
  void* handle = api_->createContextExt(Api::kBGRA, depth > 16 ? 24 : depth, 0, 0, nullptr);
  if (!handle) return 0;
  const uint64_t id = nextContext_++;
  contexts_[id] = Context{handle, surface};
  return id;
}

void HeadlessGL::DeleteContext(uint64_t context) {
  auto it = contexts_.find(context);
  if (it == contexts_.end()) return;
  if (currentContext_ == context) MakeCurrent(0, 0);
  api_->destroyContext(it->second.handle);
  contexts_.erase(it);
}

bool HeadlessGL::Bind(uint64_t surface, uint64_t context) {
  auto s = surfaces_.find(surface);
  auto c = contexts_.find(context);
  if (s == surfaces_.end() || c == contexts_.end() || c->second.surface != surface) return false;
  if (!api_->makeCurrent(c->second.handle, s->second.pixels.data(), Api::kUnsignedByte,
                         s->second.width, s->second.height))
    return false;
  // Row 0 of the buffer is the top row, as in the window's pixels.
  api_->pixelStore(Api::kYUp, 0);
  currentSurface_ = surface;
  currentContext_ = context;
  return true;
}

bool HeadlessGL::MakeCurrent(uint64_t surface, uint64_t context) {
  if (!api_) return false;
  if (!surface && !context) {
    if (currentContext_) api_->makeCurrent(nullptr, nullptr, 0, 0, 0);
    currentSurface_ = currentContext_ = 0;
    return true;
  }
  return Bind(surface, context);
}

void HeadlessGL::Swap(uint64_t surface) {
  if (surfaces_.count(surface)) ++swaps_;
}

void* HeadlessGL::ProcAddress(const char* name) {
  if (!api_ || !name) return nullptr;
  return reinterpret_cast<void*>(api_->getProcAddress(name));
}

bool HeadlessGL::ReadSurface(uint64_t surface, int width, int height, uint32_t* pixels) {
  auto it = surfaces_.find(surface);
  if (it == surfaces_.end() || !pixels || width <= 0 || height <= 0) return false;
  // What the current context has queued lands in the buffer first.
  if (currentSurface_ == surface) api_->finish();
  const Surface& s = it->second;
  for (int y = 0; y < height; ++y) {
    uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
    if (y >= s.height) {
      std::fill(row, row + width, 0u);
      continue;
    }
    const int copy = std::min(width, s.width);
    std::memcpy(row, s.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(s.width),
                sizeof(uint32_t) * static_cast<size_t>(copy));
    std::fill(row + copy, row + width, 0u);
  }
  return true;
}

}  // namespace zar::headless
