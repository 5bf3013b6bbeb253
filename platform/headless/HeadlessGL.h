// OpenGL on the test bench: Mesa's off-screen renderer, loaded on first use (libOSMesa.so.8).
// Each surface is a buffer of 32-bit B,G,R,A pixels, top row first, the size of its window's
// client area, which core reads back and composes into the window's pixels. Without the
// renderer every pixel format is refused, as on a machine without OpenGL.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/driver.h"

namespace zar::headless {

class HeadlessGL {
 public:
  using GLFormat = platform::Driver::GLFormat;

  HeadlessGL() = default;
  ~HeadlessGL();
  HeadlessGL(const HeadlessGL&) = delete;
  HeadlessGL& operator=(const HeadlessGL&) = delete;

  // Whether the renderer could be loaded.
  bool Available();
  // 8-bit channels and a depth buffer of at most 32 bits; anything more is refused.
  bool Supports(const GLFormat& format);
  bool CreateSurface(uint64_t surface, const GLFormat& format);
  void PlaceSurface(uint64_t surface, int width, int height);
  void DestroySurface(uint64_t surface);
  uint64_t CreateContext(uint64_t surface);
  void DeleteContext(uint64_t context);
  bool MakeCurrent(uint64_t surface, uint64_t context);
  void Swap(uint64_t surface);
  void* ProcAddress(const char* name);
  bool ReadSurface(uint64_t surface, int width, int height, uint32_t* pixels);

  // Records for tests.
  int swaps() const { return swaps_; }
  int contextsAlive() const { return static_cast<int>(contexts_.size()); }

 private:
  struct Surface {
    GLFormat format;
    int width = 1, height = 1;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(1, 0);
  };
  struct Context {
    void* handle = nullptr;  // the renderer's context
    uint64_t surface = 0;
  };
  bool Bind(uint64_t surface, uint64_t context);

  struct Api;
  Api* api_ = nullptr;
  bool loadTried_ = false;
  std::map<uint64_t, Surface> surfaces_;
  std::map<uint64_t, Context> contexts_;
  uint64_t nextContext_ = 1;
  uint64_t currentSurface_ = 0, currentContext_ = 0;
  int swaps_ = 0;
};

}  // namespace zar::headless
