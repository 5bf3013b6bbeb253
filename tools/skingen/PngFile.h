// PNG files of the skin, through libpng: 8-bit RGB, RGBA or grey, and 8-bit pixels read back
// for comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zar::skingen {

struct PngImage {
  enum class Kind { Grey, Rgb, Rgba };
  Kind kind = Kind::Rgba;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;  // rows top to bottom, 1, 3 or 4 bytes a pixel

  int Channels() const { return kind == Kind::Grey ? 1 : kind == Kind::Rgb ? 3 : 4; }
};

// False, with *problem set, when the file cannot be written.
bool WritePng(const std::string& path, const PngImage& image, std::string* problem);
// Reads any PNG as 8-bit RGBA (grey becomes grey RGB, no alpha becomes opaque).
bool ReadPngRgba(const std::string& path, PngImage* image, std::string* problem);

}  // namespace zar::skingen
