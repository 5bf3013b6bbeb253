#include "tools/skingen/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zar::skingen {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool WritePng(const std::string& path, const PngImage& image, std::string* problem) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    *problem = path + ": cannot write: " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    *problem = path + ": out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    *problem = path + ": libpng failed to write";
    return false;
  }
  png_init_io(png, file.get());
  const int type = image.kind == PngImage::Kind::Grey  ? PNG_COLOR_TYPE_GRAY
                   : image.kind == PngImage::Kind::Rgb ? PNG_COLOR_TYPE_RGB
                                                       : PNG_COLOR_TYPE_RGBA;
  png_set_IHDR(png, info, image.width, image.height, 8, type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(image.width) * image.Channels();
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(image.bytes.data() + stride * y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
    *problem = path + ": cannot write: " + std::strerror(errno);
    return false;
  }
  return true;
}

bool ReadPngRgba(const std::string& path, PngImage* image, std::string* problem) {
  png_image reader;
  std::memset(&reader, 0, sizeof reader);
  reader.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&reader, path.c_str())) {
    *problem = path + ": " + reader.message;
    return false;
  }
  reader.format = PNG_FORMAT_RGBA;
  image->kind = PngImage::Kind::Rgba;
  image->width = static_cast<int>(reader.width);
  image->height = static_cast<int>(reader.height);
  image->bytes.assign(PNG_IMAGE_SIZE(reader), 0);
  if (!png_image_finish_read(&reader, nullptr, image->bytes.data(), 0, nullptr)) {
    *problem = path + ": " + reader.message;
    png_image_free(&reader);
    return false;
  }
  return true;
}

}  // namespace zar::skingen
