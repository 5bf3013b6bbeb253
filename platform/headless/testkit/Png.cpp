/*
 * Saves and loads images through libpng and compares a capture with a stored reference. In memory
 * a pixel is a 32-bit value with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the
 * save and load functions convert between that and PNG byte order. The comparison uses both: it
 * either rewrites the reference or loads it, counts differing pixels, and leaves pictures behind
 * for a failed test.
 */
#include "platform/headless/testkit/Png.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace zar::test {

namespace {

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Tries every prefix that ends at a slash, then the whole path: "out/img" tries "out/" and
// "out/img". Results are ignored because a directory that already exists also makes mkdir fail.
void MakeDirs(const std::string& dir) {
  std::string path;
  for (size_t i = 0; i < dir.size(); ++i) {
    path.push_back(dir[i]);
    if (dir[i] == '/' || i + 1 == dir.size()) mkdir(path.c_str(), 0755);
  }
}

}  // namespace

bool SavePng(const core::Image& image, const std::string& path) {
  // The loops below index by width and height, so the pixel count must match them exactly. The
  // cast makes the product a size_t, so it does not overflow int.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height)
    return false;
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Allocated before setjmp, so a jump back from a libpng error does not bypass the vector's
  // destructor.
  std::vector<png_byte> row(static_cast<size_t>(image.width) * 3);
  // setjmp returns 0 at first; an error in a later libpng call jumps back here with a nonzero
  // value, making this the error exit for everything below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      uint32_t p = image.At(x, y);
      // 0x112233 is written as the bytes 11, 22, 33; the top byte is dropped.
      row[static_cast<size_t>(x) * 3 + 0] = static_cast<png_byte>((p >> 16) & 0xFF);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>((p >> 8) & 0xFF);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(p & 0xFF);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool LoadPng(const std::string& path, core::Image* image) {
  if (!image) return false;
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  std::vector<png_byte> data;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // These transforms bring palette, grey, 16-bit and RGB input to four 8-bit channels, which the
  // buffer size below relies on. They must be set before png_read_update_info, which applies them
  // to info.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  png_uint_32 width = png_get_image_width(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  // The limit keeps the buffer to at most 16384 x 16384 x 4 bytes, which is 1 GiB.
  if (width == 0 || height == 0 || width > 16384 || height > 16384) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  data.resize(static_cast<size_t>(width) * height * 4);
  rows.resize(height);
  // The row pointers point into data, so it must not be resized after this.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = &data[static_cast<size_t>(y) * width * 4];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  // The caller's image is touched only after the whole file has decoded, so a failed load leaves
  // it as it was.
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  image->pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < image->pixels.size(); ++i) {
    const png_byte* p = &data[i * 4];
    image->pixels[i] = static_cast<uint32_t>(p[2]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[0]) << 16);
  }
  return true;
}

std::string CompareWithGolden(const core::Image& actual, const std::string& goldenDir,
                              const std::string& outputDir, const std::string& name) {
  std::string goldenPath = goldenDir + "/" + name + ".png";
  const char* update = std::getenv("ZAR_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    // A CI run compares with the references it was given; rewriting them would pass any image.
    const char* ci = std::getenv("CI");
    if (ci && *ci)
      return "refusing to refresh the golden " + goldenPath +
             " while CI is set (ZAR_UPDATE_GOLDEN=1 is for refreshing on purpose, locally)";
    MakeDirs(goldenDir);
    return SavePng(actual, goldenPath) ? std::string() : "cannot write golden " + goldenPath;
  }
  MakeDirs(outputDir);
  std::string actualPath = outputDir + "/" + name + ".actual.png";
  core::Image golden;
  if (!LoadPng(goldenPath, &golden)) {
    SavePng(actual, actualPath);
    return "golden image " + goldenPath + " is missing; the actual image is " + actualPath;
  }
  // Sizes must match first, because the loop below uses one index for both pixel arrays.
  if (golden.width != actual.width || golden.height != actual.height) {
    SavePng(actual, actualPath);
    return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
           " differs from the golden " + std::to_string(golden.width) + "x" +
           std::to_string(golden.height) + "; see " + actualPath;
  }
  core::Image diff = actual;
  size_t differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < actual.height; ++y)
    for (int x = 0; x < actual.width; ++x) {
      size_t i = static_cast<size_t>(y) * actual.width + x;
      bool same = (actual.pixels[i] & 0xFFFFFF) == (golden.pixels[i] & 0xFFFFFF);
      // Equal pixels are dimmed to a quarter so that the magenta ones stand out. The mask removes
      // bits shifted in from the neighbouring channel: 0xFF8040 becomes 0x3F2010.
      diff.pixels[i] = same ? ((actual.pixels[i] >> 2) & 0x3F3F3F) : 0x00FF00FF;
      // The increment runs for each differing pixel, but its old value is 0 just once, so the
      // position kept is the first in row order.
      if (!same && differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  if (!differing) return std::string();
  SavePng(actual, actualPath);
  SavePng(diff, outputDir + "/" + name + ".diff.png");
  return std::to_string(differing) + " pixels differ from " + goldenPath + ", the first at (" +
         std::to_string(firstX) + ", " + std::to_string(firstY) + "); see " + actualPath;
}

}  // namespace zar::test
