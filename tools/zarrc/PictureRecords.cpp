/*
 * Converts pictures between PNG files, the binary records of a picture file and script text. On
 * the way in, PictureFromPng turns a PNG into a Picture, and AppendPictureRecords writes the
 * collected pictures behind a header already in the buffer. On the way out, DecodePictureRecords
 * rebuilds the map, WritePictureFiles encodes pictures through PictureToPng, and
 * PrintPictureStatements names them in script lines. PictureLineBytes and RowOffset fix the row
 * layout for both directions, so a change to either alters reading as well as writing.
 */
#include "tools/zarrc/PictureRecords.h"

#include <png.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "tools/zarrc/ByteOrder.h"
#include "tools/zarrc/FileBatch.h"
#include "tools/zarrc/PathText.h"
#include "tools/zarrc/ResourceModel.h"
#include "tools/zarrc/ScriptPrinter.h"

namespace zar::rc {

namespace {

// AppendPictureRecords and DecodeRecord must agree on this order of four 4-byte numbers.
constexpr size_t kRecordHead = 16;  // parts, flags, width, height
// The picture file's offsets are signed 32-bit numbers.
constexpr uint64_t kMaxFileSize = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());

// Where row y (0 at the top) of part p lies in the stored bytes.
size_t RowOffset(const Picture& picture, int32_t part, int32_t y) {
  // Parts follow each other from the top, but the rows inside a part run upwards. With 2 parts of
  // 2 rows and 8 bytes a line, a part takes 16 bytes: part 1, y 0 lies at 16 + 1 x 8 = 24, and y 1
  // at 16.
  const auto line = static_cast<size_t>(PictureLineBytes(picture.flags, picture.width));
  const size_t partBytes = line * static_cast<size_t>(picture.height);
  return static_cast<size_t>(part) * partBytes +
         static_cast<size_t>(picture.height - 1 - y) * line;
}

// Deflate, which holds a PNG's pixels, expands at most 1032 to 1.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Whether the PNG file is large enough to hold width x height pixels of the bit depth and
// colour type its header gives (bytes 24 and 25, which libpng has already checked).
bool PngCanHoldPixels(const std::string& path, uint64_t width, uint64_t height,
                      std::string* problem) {
  std::error_code ec;
  const uint64_t fileSize = std::filesystem::file_size(path, ec);
  uint8_t header[26] = {};
  std::FILE* file = ec ? nullptr : std::fopen(path.c_str(), "rb");
  const bool read = file && std::fread(header, 1, sizeof header, file) == sizeof header;
  if (file) std::fclose(file);
  if (!read) {
    *problem = "and its header cannot be read again";
    return false;
  }
  const uint64_t depth = header[24];
  const uint8_t colourType = header[25];
  // Colour type 2 is RGB, 4 grey with alpha, 6 RGBA; grey (0) and palette (3) store one sample a
  // pixel. Only those two allow depths below 8 bits, where rounding rowBytes up matters.
  const uint64_t channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
  // Rows of whole bytes, each behind its filter byte (an interlaced image stores more).
  const uint64_t rowBytes = (width * channels * depth + 7) / 8;
  // A 1000 x 1000 RGB image of 8 bits needs 1000 x (3000 + 1) = 3001000 bytes. Divided by 1032
  // that is 2907, so a file of 2906 bytes is refused and one of 2907 passes. Passing proves
  // nothing more: the decoder can still fail.
  const uint64_t least = height * (rowBytes + 1);
  if (least / kMaxDeflateRatio > fileSize) {
    *problem = "more than its " + std::to_string(fileSize) + " bytes can hold";
    return false;
  }
  return true;
}

std::string Hex(uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%X", value);
  return buffer;
}

// A record whose head, shape or size is impossible is reported and dropped. An unusable number,
// unknown flag bits or non-zero padding is reported too, but the picture is kept. Its source stays
// empty, which later makes WritePictureFiles create a PNG for it.
void DecodeRecord(const std::vector<uint8_t>& file, int64_t number, uint32_t offset,
                  std::map<int32_t, Picture>* pictures, std::vector<std::string>* problems) {
  const std::string name = "picture " + std::to_string(number);
  // The caller has checked that offset lies inside the file, so the subtraction cannot wrap.
  if (file.size() - offset < kRecordHead) {
    problems->push_back(name + ": the record at " + std::to_string(offset) +
                        " is cut short by the end of the file");
    return;
  }
  Picture picture;
  picture.parts = GetI32(file, offset);
  picture.flags = GetI32(file, offset + 4);
  picture.width = GetI32(file, offset + 8);
  picture.height = GetI32(file, offset + 12);
  const std::string shape = std::to_string(picture.parts) + " parts of " +
                            std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                            " pixels";
  if (picture.parts <= 0 || picture.width <= 0 || picture.height <= 0) {
    problems->push_back(name + ": " + shape + " is no picture");
    return;
  }
  const int32_t line = PictureLineBytes(picture.flags, picture.width);
  // Widths of 0 or less have already left, so 0 here means a line too long for 31 bits. Leaving
  // now also keeps 0 out of the divisions below.
  if (line == 0) {
    problems->push_back(name + ": " + shape + " are too wide for a line of pixels");
    return;
  }
  // Each factor against what remains, so the product cannot wrap around.
  const uint64_t remaining = file.size() - offset - kRecordHead;
  const auto lineBytes = static_cast<uint64_t>(line);
  const auto height = static_cast<uint64_t>(picture.height);
  // With 100 bytes left, 8 bytes a line and 4 rows, one part takes 32 bytes and 100 / 32 allows 3
  // parts; a fourth is refused. The order matters: once the height test has passed, lineBytes x
  // height is known to be no more than remaining.
  if (lineBytes > remaining || height > remaining / lineBytes ||
      static_cast<uint64_t>(picture.parts) > remaining / (lineBytes * height)) {
    problems->push_back(name + ": " + shape + " run past the end of the file");
    return;
  }
  const uint64_t bytes = static_cast<uint64_t>(picture.parts) * height * lineBytes;
  if (number > kMaxResourceNumber)
    problems->push_back(name + ": the number is above " + std::to_string(kMaxResourceNumber) +
                        ", which scripts cannot use");
  if (picture.flags & ~kPictureKnownFlags)
    problems->push_back(name + ": flags " + Hex(static_cast<uint32_t>(picture.flags)) +
                        " hold bits that a script cannot give");
  const auto first = file.begin() + static_cast<ptrdiff_t>(offset + kRecordHead);
  picture.pixels.assign(first, first + static_cast<ptrdiff_t>(bytes));
  if (picture.flags & kPictureMask) {
    // A PNG has no room for the padding: it must be what zarrc writes.
    bool clean = true;
    // For a mask 5 pixels wide a line is 8 bytes, so x runs over 5, 6 and 7; a width that is a
    // multiple of 4 has no padding to check.
    for (int32_t p = 0; p < picture.parts && clean; ++p)
      for (int32_t y = 0; y < picture.height && clean; ++y)
        for (int32_t x = picture.width; x < line; ++x)
          clean &= picture.pixels[RowOffset(picture, p, y) + static_cast<size_t>(x)] == 0;
    if (!clean)
      problems->push_back(name + ": the padding of its mask rows is not zero (zarrc writes zeros there)");
  }
  (*pictures)[static_cast<int32_t>(number)] = std::move(picture);
}

}  // namespace

int32_t PictureLineBytes(int32_t flags, int32_t width) {
  if (width <= 0) return 0;
  // The limit is tested before the 3 is added, since signed overflow is undefined. Clearing the
  // low two bits then rounds up: 5 gives 8, and 8 stays 8.
  if (flags & kPictureMask) return width > INT32_MAX - 3 ? 0 : (width + 3) & ~3;
  return width > INT32_MAX / 4 ? 0 : 4 * width;
}

// Judges the PNG by its header before decoding any pixels, and writes *out only on success. parts
// must be at least 1, as it is used as a divisor. Until png_image_finish_read has run, an early
// return has to call png_image_free, or libpng's state and its open file leak.
bool PictureFromPng(const std::string& path, int32_t flags, int32_t parts, Picture* out,
                    std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    *error = "cannot read " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  // Taken before image.format is overwritten: the RGBA buffer has an alpha byte for every pixel,
  // so a mask could no longer tell a grey PNG from one with alpha.
  const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  const uint64_t width = image.width, fullHeight = image.height;
  const std::string size = std::to_string(width) + " x " + std::to_string(fullHeight);
  // Four bytes a pixel (the decoding buffer's, and at most a record's), within the picture
  // file's 2 GiB; each factor alone first, so the product cannot wrap.
  if (width > kMaxFileSize / 4 || fullHeight > kMaxFileSize / 4 / width) {
    *error = path + " is " + size + " pixels, too large for a picture file";
    png_image_free(&image);
    return false;
  }
  // The header's size is only a claim: a file too small to hold that many pixels is refused
  // before any buffer is made for them.
  std::string problem;
  if (!PngCanHoldPixels(path, width, fullHeight, &problem)) {
    *error = path + " is " + size + " pixels, " + problem;
    png_image_free(&image);
    return false;
  }
  // A PNG 96 rows high with 3 parts gives 32 rows each. More parts than rows are refused too, as
  // the remainder is then the full height; so picture.height, a divisor in the loop below, is
  // never 0.
  if (fullHeight % static_cast<uint64_t>(parts) != 0) {
    *error = path + " is " + size + " pixels, whose height does not divide into " +
             std::to_string(parts) + " parts";
    png_image_free(&image);
    return false;
  }
  // PNG_IMAGE_SIZE depends on the format, so this must come before the buffer is sized.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    *error = "cannot read " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }

  Picture picture;
  picture.flags = flags;
  picture.width = static_cast<int32_t>(width);
  picture.height = static_cast<int32_t>(fullHeight / static_cast<uint64_t>(parts));
  picture.parts = parts;
  const size_t line = static_cast<size_t>(PictureLineBytes(flags, picture.width));
  // The loop does not touch the padding of mask rows, so the zeros set here are what DecodeRecord
  // later expects to find.
  picture.pixels.assign(line * static_cast<size_t>(fullHeight), 0);
  const bool mask = (flags & kPictureMask) != 0;
  // Flipping the top bit subtracts 128 modulo 256: 128 becomes 0, 255 becomes 127, and 0 becomes
  // 0x80, which is -128 as a signed byte. Flipping it again restores the channel, so PictureToPng
  // uses the same bias.
  const uint8_t colourBias = (flags & kPictureAdditive) ? 0x80 : 0;
  for (uint64_t row = 0; row < fullHeight; ++row) {
    const auto part = static_cast<int32_t>(row / static_cast<uint64_t>(picture.height));
    const auto y = static_cast<int32_t>(row % static_cast<uint64_t>(picture.height));
    uint8_t* to = &picture.pixels[RowOffset(picture, part, y)];
    const uint8_t* from = &rgba[row * width * 4];
    for (uint64_t x = 0; x < width; ++x, from += 4) {
      if (mask) {
        if (hasAlpha) {
          to[x] = static_cast<uint8_t>(255 - from[3]);
        } else if (from[0] == from[1] && from[1] == from[2]) {
          to[x] = from[0];
        } else {
          *error = "a MASK picture needs a grey PNG or one with an alpha channel; " + path +
                   " has colour at (" + std::to_string(x) + ", " + std::to_string(row) + ")";
          // No png_image_free here: png_image_finish_read has already released libpng's state.
          return false;
        }
        continue;
      }
      uint8_t* p = to + 4 * x;
      p[0] = from[2] ^ colourBias;
      p[1] = from[1] ^ colourBias;
      p[2] = from[0] ^ colourBias;
      p[3] = static_cast<uint8_t>(255 - from[3]);
    }
  }
  *out = std::move(picture);
  return true;
}

// Goes through the ordinary 32-bit conversion first, which already puts the rows bottom first and
// the bytes in blue, green, red order, and then drops the fourth byte.
bool IconPictureFromPng(const std::string& path, Picture* out, std::string* error) {
  constexpr int32_t kSide = 32;
  Picture rgba;
  if (!PictureFromPng(path, 0, 1, &rgba, error)) return false;
  if (rgba.width != kSide || rgba.height != kSide) {
    *error = "an ICON picture needs a 32 x 32 PNG; " + path + " is " + std::to_string(rgba.width) +
             " x " + std::to_string(rgba.height);
    return false;
  }
  Picture icon;
  // 24 pixels of 4 bytes take the same 96 bytes as 32 pixels of 3, so the record code handles the
  // icon like any 32-bit picture.
  icon.width = kSide * 3 / 4;
  icon.height = kSide;
  icon.pixels.assign(static_cast<size_t>(kSide) * kSide * 3, 0);
  // Both are stored bottom row first, so stored row r of one is stored row r of the other.
  for (int32_t r = 0; r < kSide; ++r)
    for (int32_t x = 0; x < kSide; ++x) {
      const uint8_t* from = &rgba.pixels[static_cast<size_t>(r * kSide + x) * 4];
      uint8_t* to = &icon.pixels[static_cast<size_t>(r * kSide + x) * 3];
      // Alpha 127 is stored as 128 and counts as transparent; alpha 128 is stored as 127 and does
      // not.
      const bool transparent = from[3] > 127;  // the stored fourth byte is 255 - alpha
      to[0] = transparent ? 165 : from[0];
      to[1] = transparent ? 110 : from[1];
      to[2] = transparent ? 58 : from[2];
    }
  *out = std::move(icon);
  return true;
}

// The inverse of PictureFromPng. Relies on the caller for positive width, height and parts, and
// for pixels of the matching length.
bool PictureToPng(const Picture& picture, std::vector<uint8_t>* png, std::string* error) {
  const bool mask = (picture.flags & kPictureMask) != 0;
  const uint8_t colourBias = (picture.flags & kPictureAdditive) ? 0x80 : 0;
  const auto width = static_cast<size_t>(picture.width);
  const size_t fullHeight = static_cast<size_t>(picture.height) * static_cast<size_t>(picture.parts);
  bool opaque = true;
  // 32-bit lines have no padding, so every fourth byte from index 3 is a transparency. The bytes
  // decide, not kPictureTransparent: non-zero values in a picture without that flag still go out
  // as RGBA and survive the round trip.
  if (!mask)
    for (size_t i = 3; i < picture.pixels.size(); i += 4) opaque &= picture.pixels[i] == 0;
  const size_t channels = mask ? 1 : opaque ? 3 : 4;
  std::vector<uint8_t> out(width * fullHeight * channels);
  for (size_t row = 0; row < fullHeight; ++row) {
    const auto part = static_cast<int32_t>(row / static_cast<size_t>(picture.height));
    const auto y = static_cast<int32_t>(row % static_cast<size_t>(picture.height));
    const uint8_t* from = &picture.pixels[RowOffset(picture, part, y)];
    uint8_t* to = &out[row * width * channels];
    for (size_t x = 0; x < width; ++x, to += channels) {
      if (mask) {
        // Written as grey without alpha, so PictureFromPng takes its grey branch and gets the same
        // byte back.
        to[0] = from[x];
        continue;
      }
      const uint8_t* p = from + 4 * x;
      to[0] = p[2] ^ colourBias;
      to[1] = p[1] ^ colourBias;
      to[2] = p[0] ^ colourBias;
      if (channels == 4) to[3] = static_cast<uint8_t>(255 - p[3]);
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(fullHeight);
  image.format = mask ? PNG_FORMAT_GRAY : opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // The first call only measures the encoded size; the second encodes into a buffer of that size.
  if (png_image_write_get_memory_size(image, size, 0, out.data(), 0, nullptr)) {
    png->resize(size);
    if (png_image_write_to_memory(&image, png->data(), &size, 0, out.data(), 0, nullptr)) {
      png->resize(size);
      return true;
    }
  }
  *error = std::string("cannot encode the PNG: ") + image.message;
  png_image_free(&image);
  return false;
}

bool AppendPictureRecords(const std::map<int32_t, Picture>& pictures, std::vector<uint8_t>* file,
                          std::string* error) {
  // Without pictures the file stays a bare header, in which DecodePictureRecords finds no entries.
  if (pictures.empty()) return true;
  const int32_t last = pictures.rbegin()->first;
  const size_t table = file->size();
  // The 0xFF bytes make numbers without a picture read as -1. Behind a 256-byte header, pictures 0
  // and 2 need a table of 3 x 4 = 12 bytes: the first record starts at 268 and entry 1 stays -1.
  file->resize(table + 4 * (static_cast<size_t>(last) + 1), 0xFF);
  for (const auto& [number, picture] : pictures) {
    if (file->size() + kRecordHead + picture.pixels.size() > kMaxFileSize) {
      *error = "the picture file would exceed 2 GiB";
      return false;
    }
    // Must come before the appends, while the end of the file is still where this record begins.
    PutU32(file, table + 4 * static_cast<size_t>(number), static_cast<uint32_t>(file->size()));
    AppendI32(file, picture.parts);
    AppendI32(file, picture.flags);
    AppendI32(file, picture.width);
    AppendI32(file, picture.height);
    file->insert(file->end(), picture.pixels.begin(), picture.pixels.end());
  }
  return true;
}

void DecodePictureRecords(const std::vector<uint8_t>& file, std::map<int32_t, Picture>* pictures,
                          std::vector<std::string>* problems) {
  // The table's length is not stored: it runs up to the first record (or the end of the file).
  size_t limit = file.size();
  // limit shrinks as offsets are read: if entry 0 holds 268, the loop stops after the entry at
  // 264. Records may lie in any order, because each gives its own size.
  for (size_t entry = kHeaderSize; entry + 4 <= limit; entry += 4) {
    const int32_t offset = GetI32(file, entry);
    const auto number = static_cast<int64_t>((entry - kHeaderSize) / 4);
    const std::string name = "picture " + std::to_string(number);
    if (offset == -1) continue;
    if (offset < 0) {
      problems->push_back(name + ": the record offset " + std::to_string(offset) +
                          " is negative (zarrc writes -1 for no picture)");
      continue;
    }
    const auto at = static_cast<uint32_t>(offset);
    if (at >= file.size()) {
      problems->push_back(name + ": the record offset " + std::to_string(at) +
                          " lies past the end of the file");
      continue;
    }
    // A record cannot start before the end of the entry that points to it. Such an offset must not
    // reach limit either, as it would end the table at once.
    if (at < entry + 4) {
      problems->push_back(name + ": the record offset " + std::to_string(at) +
                          " points into the header or table");
      continue;
    }
    if (at < limit) limit = at;
    DecodeRecord(file, number, at, pictures, problems);
  }
}

// Belongs after WritePictureFiles when PNGs are dumped: that call sets source to the name it used,
// while an empty source prints a fallback such as picture7.png.
std::string PrintPictureStatements(const std::map<int32_t, Picture>& pictures) {
  std::string out;
  for (const auto& [number, picture] : pictures) {
    std::string line = "PICTURE " + std::to_string(number);
    if (picture.flags & kPictureTransparent) line += " TRANSPARENT";
    if (picture.flags & kPictureAdditive) line += " ADDITIVE";
    if (picture.flags & kPictureMask) line += " MASK";
    if (picture.parts != 1) line += " PARTS " + std::to_string(picture.parts);
    const std::u16string source =
        picture.source.empty() ? Utf16FromUtf8("picture" + std::to_string(number) + ".png")
                               : picture.source;
    out += line + " " + QuoteString(source, "", SIZE_MAX) + "\n";
  }
  return out;
}

bool WritePictureFiles(std::map<int32_t, Picture>* pictures, const DumpSideFiles& place,
                       FileBatch* batch, std::string* error) {
  std::vector<uint8_t> png;
  for (auto& [number, picture] : *pictures) {
    if (!picture.source.empty()) continue;
    const std::string suffix = ".picture" + std::to_string(number) + ".png";
    if (!PictureToPng(picture, &png, error)) {
      *error = place.Path(suffix) + ": " + *error;
      return false;
    }
    if (!batch->Add(place.Path(suffix), png, error)) return false;
    // Set only once the batch has taken the PNG; from then on a further call skips this picture.
    picture.source = Utf16FromUtf8(place.Name(suffix));
  }
  return true;
}

}  // namespace zar::rc
