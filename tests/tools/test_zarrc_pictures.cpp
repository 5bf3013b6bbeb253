// The resource compiler's pictures: PNGs of every kind into the records of the picture file,
// parts, dumping back to PNGs that compile to the same bytes, and the messages for bad
// PICTURE statements and damaged picture files.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/zarrc/ByteOrder.h"
#include "tools/zarrc/FileBatch.h"
#include "tools/zarrc/PictureRecords.h"
#include "tools/zarrc/ScriptParser.h"
#include "tools/zarrc/ScriptPrinter.h"
#include "tools/zarrc/SetReader.h"
#include "tools/zarrc/SetWriter.h"

namespace {

using namespace zar::rc;

// Writes small PNGs with libpng into a temporary folder, compiles scripts that name them, and
// checks the picture bytes of the resulting image. The fixture makes a new folder for each test
// and removes it afterwards; Parse resolves PNG names against it, and Compile goes on from the
// parsed set to an image in memory. Dumps run the other way: DecodeSetImage recovers the pictures,
// WritePictureFiles turns them into PNGs, and PrintScript writes the script that names them. One
// test does this through the real executable, and the remaining ones give damaged or dishonest
// input and compare the messages.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives one line for each finding and an empty string when there are none, so comparing the result
// with "" checks that nothing was reported.
std::string Joined(const std::vector<Diagnostic>& problems) {
  std::string all;
  for (const Diagnostic& d : problems) all += d.ToString() + "\n";
  return all;
}

// PNGs written by libpng itself, in the formats a picture may come from.
void WritePng(const std::string& path, int width, int height, png_uint_32 format,
              const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& colormap = {}) {
  // libpng's simplified interface needs a zeroed structure with the version set before any other
  // use; its opaque pointer has to be null at the start.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  // Counts four bytes for each palette entry, so a colormap passed here must be in a format with
  // four channels, such as PNG_FORMAT_RGBA_COLORMAP.
  if (!colormap.empty()) image.colormap_entries = static_cast<png_uint_32>(colormap.size() / 4);
  // A row stride of 0 lets libpng derive it from the width and format, so the bytes must be
  // tightly packed with the top row first. A failed ASSERT leaves only this helper; the calling
  // test goes on.
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0,
                                      colormap.empty() ? nullptr : colormap.data()))
      << image.message;
}

class ZarrcPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string base = ::testing::TempDir();
    if (base.empty() || base.back() != '/') base += '/';
    std::string pattern = base + "zarrc_pictures_XXXXXX";
    // mkdtemp replaces the six X characters in place, which is why it gets the string's own
    // writable buffer and why the folder's name is read from the same string afterwards.
    ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Parses the script as if it were dir_/set.zrc, so that its PNG names are taken from dir_.
  bool Parse(const std::string& script, ResourceSet* set, Diagnostic* error) const {
    return ParseScript(script, Path("set.zrc"), set, error);
  }
  // Uses EXPECT because ASSERT needs a function that returns void. After a failure the image is
  // still returned, so a test may report further mismatches that only follow from the first one.
  SetImage Compile(const std::string& script) const {
    ResourceSet set;
    Diagnostic error;
    EXPECT_TRUE(Parse(script, &set, &error)) << error.ToString();
    SetImage image;
    std::string message;
    EXPECT_TRUE(BuildSetImage(set, &image, &message)) << message;
    return image;
  }
  // Runs the real program through the shell. Callers put single quotes around their own paths in
  // args, and each run overwrites out.txt and err.txt, so err holds the messages of the latest run
  // only.
  int Zarrc(const std::string& args, std::string* err) const {
    const std::string command = std::string("'") + ZARRC_EXECUTABLE + "' " + args + " >'" +
                                Path("out.txt") + "' 2>'" + Path("err.txt") + "'";
    const int raw = std::system(command.c_str());
    *err = ReadFile(Path("err.txt"));
    // The raw value from system is a wait status, not an exit code. Anything but a normal exit
    // becomes -1, which cannot be mistaken for the 0 that the tests expect.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  std::string dir_;
};

// Returns a reference into the image, so the image must outlive it; callers keep it in a named
// variable.
const std::vector<uint8_t>& Zrb(const SetImage& image) {
  return image.files[static_cast<int>(FileKind::Pictures)];
}

TEST_F(ZarrcPictures, EveryKindBecomesItsRecord) {
  // 2 x 2, top row first: RGBA (R, G, B, A).
  WritePng(Path("rgba.png"), 2, 2, PNG_FORMAT_RGBA,
           {10, 20, 30, 255, 40, 50, 60, 0,  //
            70, 80, 90, 128, 200, 0, 128, 1});
  WritePng(Path("rgb.png"), 2, 1, PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6});
  // Grey 5 x 1: black is fully coloured, white untouched; and the same from alpha.
  WritePng(Path("grey.png"), 5, 1, PNG_FORMAT_GRAY, {0, 64, 128, 200, 255});
  WritePng(Path("ga.png"), 5, 1, PNG_FORMAT_GA, {9, 255, 9, 191, 9, 127, 9, 55, 9, 0});
  // Two parts of 1 x 2 stacked: part 0 is the top half.
  WritePng(Path("parts.png"), 1, 4, PNG_FORMAT_RGB, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4});
  // Number 4 is left out on purpose, to show that a gap still takes a table entry. The same
  // rgba.png is used for pictures 1 and 2, so their bytes differ only through the option.
  const SetImage image = Compile(
      "LANGUAGE 1\n"
      "PICTURE 0 \"rgb.png\"\n"
      "PICTURE 1 TRANSPARENT \"rgba.png\"\n"
      "PICTURE 2 ADDITIVE \"rgba.png\"\n"
      "PICTURE 3 MASK \"grey.png\"\n"
      "PICTURE 5 MASK \"ga.png\"\n"
      "PICTURE 6 PARTS 2 \"parts.png\"\n");
  const std::vector<uint8_t>& zrb = Zrb(image);
  EXPECT_EQ(GetI32(zrb, 0), 1);
  // Seven table entries (0 to 6), number 4 absent, the records in order behind them.
  EXPECT_EQ(GetI32(zrb, 256 + 16), -1);
  // The offset table starts at byte 256 with four bytes for each number from 0 to the highest one
  // used. Seven entries put the first record at 256 + 28 = 284.
  uint32_t at = 256 + 7 * 4;
  // Checks one record at the running offset and then moves past it, so the calls must follow the
  // order of the records in the file. The pixels argument includes any padding, because its size
  // sets the step: picture 0 takes 16 + 8 bytes, which puts picture 1 at 308.
  const auto record = [&](int id, int32_t parts, int32_t flags, int32_t width, int32_t height,
                          std::vector<uint8_t> pixels) {
    SCOPED_TRACE("picture " + std::to_string(id));
    // A failure here leaves only the lambda, before the offset moves on, so the records checked
    // after it will fail as well.
    ASSERT_EQ(GetU32(zrb, 256 + 4 * static_cast<size_t>(id)), at);
    EXPECT_EQ(GetI32(zrb, at), parts);
    EXPECT_EQ(GetI32(zrb, at + 4), flags);
    EXPECT_EQ(GetI32(zrb, at + 8), width);
    EXPECT_EQ(GetI32(zrb, at + 12), height);
    ASSERT_GE(zrb.size(), at + 16 + pixels.size());
    EXPECT_EQ(std::vector<uint8_t>(zrb.begin() + at + 16, zrb.begin() + at + 16 + pixels.size()),
              pixels);
    at += 16 + static_cast<uint32_t>(pixels.size());
  };
  // Three-channel pixels are stored as four bytes, blue first. With no alpha in the PNG the fourth
  // byte is 0, just as for an alpha of 255.
  record(0, 1, 0, 2, 1, {3, 2, 1, 0, 6, 5, 4, 0});
  // Blue, green, red, 255 - alpha; the bottom row first.
  record(1, 1, 1, 2, 2, {90, 80, 70, 127, 128, 0, 200, 254, 30, 20, 10, 0, 60, 50, 40, 255});
  // Additive amounts are the channels less 128.
  record(2, 1, 2, 2, 2,
         {218, 208, 198, 127, 0, 128, 72, 254, 158, 148, 138, 0, 188, 178, 168, 255});
  record(3, 1, 4, 5, 1, {0, 64, 128, 200, 255, 0, 0, 0});  // padded to 8 bytes with zeros
  // The mask comes from 255 less the alpha, so 255, 191, 127, 55 and 0 give the same row as the
  // grey PNG. The grey value 9 in each pixel must leave no trace.
  record(5, 1, 4, 5, 1, {0, 64, 128, 200, 255, 0, 0, 0});
  // Rows are turned over within each part, not across the whole PNG: the top half, rows 1 and 2,
  // is stored as 2, 1, and then the lower half as 4, 3. The recorded height is that of one part.
  record(6, 2, 0, 1, 2, {2, 2, 2, 0, 1, 1, 1, 0, 4, 4, 4, 0, 3, 3, 3, 0});
  EXPECT_EQ(zrb.size(), at);
}

TEST_F(ZarrcPictures, AnIconBecomesThirtyTwoRowsOfPackedPixels) {
  // 32 x 32 RGBA: pixel (x, y) is (x, y, 7); the top-left pixel transparent.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7,
                               static_cast<uint8_t>(x == 0 && y == 0 ? 0 : 255)});
  WritePng(Path("icon.png"), 32, 32, PNG_FORMAT_RGBA, rgba);
  const SetImage image = Compile("LANGUAGE 1\nPICTURE 0 ICON \"icon.png\"\n");
  const std::vector<uint8_t>& zrb = Zrb(image);
  const uint32_t at = 256 + 4;
  ASSERT_EQ(GetU32(zrb, 256), at);
  EXPECT_EQ(GetI32(zrb, at), 1);
  EXPECT_EQ(GetI32(zrb, at + 4), 0) << "a plain picture";
  // The record gives its width in units of four bytes, while an icon's row packs 32 pixels of
  // three bytes. Both come to 96 bytes, hence 24 and not 32.
  EXPECT_EQ(GetI32(zrb, at + 8), 24) << "96 bytes a line";
  EXPECT_EQ(GetI32(zrb, at + 12), 32);
  // Must hold before the lambda below reads pixels by offset, as it does no range check of its
  // own.
  ASSERT_EQ(zrb.size(), at + 16 + 32 * 96);
  // Blue, green, red; the bottom row first.
  const auto pixel = [&](int x, int storedRow) {
    const size_t p = at + 16 + static_cast<size_t>(storedRow) * 96 + static_cast<size_t>(x) * 3;
    return std::vector<uint8_t>(zrb.begin() + static_cast<long>(p), zrb.begin() + static_cast<long>(p) + 3);
  };
  // Stored row 0 is the PNG's last row, y = 31, so the source pixel (5, 31, 7) appears reversed as
  // 7, 31, 5.
  EXPECT_EQ(pixel(5, 0), (std::vector<uint8_t>{7, 31, 5}));
  EXPECT_EQ(pixel(31, 31), (std::vector<uint8_t>{7, 0, 31}));
  // Three bytes leave no room for alpha, so a fully transparent pixel gets a fixed colour instead.
  // Its own colour would have been stored as 7, 0, 0.
  EXPECT_EQ(pixel(0, 31), (std::vector<uint8_t>{165, 110, 58})) << "transparent";
}

TEST_F(ZarrcPictures, PalettePngsAreExpanded) {
  // Two entries, the second half clear (a tRNS chunk in the file).
  WritePng(Path("palette.png"), 3, 1, PNG_FORMAT_RGBA_COLORMAP, {0, 1, 1},
           {255, 0, 0, 255, 0, 0, 255, 127});
  const SetImage image = Compile("LANGUAGE 1 PICTURE 0 TRANSPARENT \"palette.png\"");
  const std::vector<uint8_t>& zrb = Zrb(image);
  // One table entry ends at 260, the record's header at 276, and three pixels of four bytes
  // follow. The size must be right before the bytes from 276 on are compared.
  ASSERT_EQ(zrb.size(), 260u + 16 + 12);
  EXPECT_EQ(std::vector<uint8_t>(zrb.begin() + 276, zrb.end()),
            (std::vector<uint8_t>{0, 0, 255, 0, 255, 0, 0, 128, 255, 0, 0, 128}));
}

// Every byte a record can hold, through PNGs and back: dumping and compiling the dump gives the
// same file.
TEST_F(ZarrcPictures, DumpWritesPngsThatCompileToTheSameBytes) {
  ResourceSet set;
  set.language.fill(2);
  uint32_t seed = 1;
  // A linear congruential generator with a fixed seed, so each run gets the same bytes and a
  // failure can be repeated. It takes bits 16 to 23 because the low bits of such a generator
  // repeat after short periods.
  const auto noise = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  // The flags are bits: 1 is TRANSPARENT, 2 ADDITIVE and 4 MASK, so 7 asks for all three. The
  // numbers skip from 4 to 9 and from 9 to 12 to bring absent table entries into the round trip.
  const struct {
    int32_t number, flags, width, height, parts;
  } shapes[] = {{0, 0, 7, 5, 1},  {1, 1, 3, 3, 4}, {2, 2, 5, 2, 1},
                {3, 3, 1, 1, 1},  {4, 4, 6, 3, 2}, {9, 5, 3, 4, 1}, {12, 7, 2, 2, 3}};
  for (const auto& s : shapes) {
    Picture p;
    p.flags = s.flags;
    p.width = s.width;
    p.height = s.height;
    p.parts = s.parts;
    // A mask takes one byte a pixel with its rows padded to a multiple of four, so the 6-wide mask
    // has lines of 8 bytes. Other pictures take four bytes a pixel, so a width of 7 gives 28.
    const int32_t line = PictureLineBytes(s.flags, s.width);
    p.pixels.resize(static_cast<size_t>(line) * s.height * s.parts);
    for (int32_t row = 0; row < s.height * s.parts; ++row)
      for (int32_t x = 0; x < line; ++x) {
        // A mask's padding is zero, as zarrc writes it; everything else is any byte.
        const bool padding = (s.flags & kPictureMask) && x >= s.width;
        p.pixels[static_cast<size_t>(row) * line + x] = padding ? 0 : noise();
      }
    // The fourth byte of a stored pixel is 255 less its alpha, so clearing it makes each pixel
    // opaque.
    if (s.number == 0)  // one opaque picture, which dumps as RGB
      for (size_t i = 3; i < p.pixels.size(); i += 4) p.pixels[i] = 0;
    set.pictures[s.number] = std::move(p);
  }
  SetImage first;
  std::string message;
  ASSERT_TRUE(BuildSetImage(set, &first, &message)) << message;

  ResourceSet decoded;
  std::vector<Diagnostic> problems;
  DecodeSetImage(first, Path("set"), &decoded, &problems);
  ASSERT_TRUE(problems.empty()) << Joined(problems);
  {
    // Has to come before PrintScript: the image was decoded under the name "set", and it is this
    // step, given the map by pointer, that ties the pictures to the dump.picture names the script
    // then prints. The commit must also succeed before the PNGs are looked for or parsed.
    FileBatch batch;
    ASSERT_TRUE(WritePictureFiles(&decoded.pictures, DumpSideFiles(Path("set"), Path("dump.zrc")),
                                  &batch, &message))
        << message;
    ASSERT_TRUE(batch.Commit(&message)) << message;
  }
  EXPECT_TRUE(std::filesystem::exists(Path("dump.picture12.png")));
  const std::string script = PrintScript(decoded);
  EXPECT_NE(script.find("PICTURE 12 TRANSPARENT ADDITIVE MASK PARTS 3 \"dump.picture12.png\""),
            std::string::npos)
      << script;
  ResourceSet reparsed;
  Diagnostic error;
  ASSERT_TRUE(ParseScript(script, Path("dump.zrc"), &reparsed, &error)) << error.ToString();
  // Compares with the set built in memory at the start, not with the decoded one, so a loss
  // anywhere between the first build and the second parse shows up.
  EXPECT_EQ(reparsed.pictures, set.pictures);
  SetImage second;
  ASSERT_TRUE(BuildSetImage(reparsed, &second, &message)) << message;
  EXPECT_EQ(Zrb(second), Zrb(first));
}

TEST_F(ZarrcPictures, CommandLineDumpPutsThePngsBesideTheScript) {
  WritePng(Path("glass.png"), 2, 2, PNG_FORMAT_RGBA,
           {10, 20, 30, 255, 40, 50, 60, 0, 70, 80, 90, 128, 200, 0, 128, 1});
  std::ofstream(Path("set.zrc")) << "LANGUAGE 1\nPICTURE 3 TRANSPARENT PARTS 2 \"glass.png\"\n";
  std::string err;
  ASSERT_EQ(Zarrc("'" + Path("set.zrc") + "' -o '" + Path("one") + "'", &err), 0) << err;
  // The dump goes to a different folder from the original script, so its PNG can only be found
  // again if names are resolved against the script that holds them.
  std::filesystem::create_directories(Path("out"));
  ASSERT_EQ(Zarrc("--dump '" + Path("one") + "' -o '" + Path("out/again.zrc") + "'", &err), 0) << err;
  EXPECT_TRUE(std::filesystem::exists(Path("out/again.picture3.png")));
  // The script names the PNG without a folder, so the pair can be moved together.
  EXPECT_NE(ReadFile(Path("out/again.zrc")).find("PICTURE 3 TRANSPARENT PARTS 2 \"again.picture3.png\""),
            std::string::npos);
  ASSERT_EQ(Zarrc("'" + Path("out/again.zrc") + "' -o '" + Path("two") + "'", &err), 0) << err;
  for (const char* ext : {".zrf", ".zrb", ".zrd", ".zrm", ".zra", ".zrs"})
    EXPECT_EQ(ReadFile(Path(std::string("one") + ext)), ReadFile(Path(std::string("two") + ext))) << ext;
}

struct BadPicture {
  const char* script;
  int line;
  const char* message;  // with "DIR/" standing for the test's folder
};

TEST_F(ZarrcPictures, BadPictureStatementsGiveTheirLineAndReason) {
  WritePng(Path("ok.png"), 3, 3, PNG_FORMAT_RGB, std::vector<uint8_t>(27, 7));
  // The first pixel is grey (5, 5, 5) and the second is not (5, 6, 5), so the message must name
  // (1, 0) as the place where colour was found.
  WritePng(Path("colour.png"), 2, 1, PNG_FORMAT_RGB, {5, 5, 5, 5, 6, 5});
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before any script reads it.
  std::ofstream(Path("not.png")) << "this is no PNG";
  const BadPicture cases[] = {
      {"LANGUAGE 1\nPICTURE", 2, "PICTURE needs a picture number, found end of file"},
      {"LANGUAGE 1\nPICTURE 70000 \"ok.png\"", 2, "picture number 70000 is out of range (0 to 65535)"},
      {"LANGUAGE 1\nPICTURE 1 \"ok.png\"\n\nPICTURE 1 \"ok.png\"", 4,
       "picture 1 is already defined at line 2"},
      {"LANGUAGE 1\nPICTURE 1 GLOSSY \"ok.png\"", 2,
       "unknown option 'GLOSSY' for picture 1 (TRANSPARENT, ADDITIVE, MASK or PARTS)"},
      {"LANGUAGE 1\nPICTURE 1 MASK MASK \"ok.png\"", 2, "MASK is given twice for picture 1"},
      {"LANGUAGE 1\nPICTURE 1 PARTS 3 PARTS 3 \"ok.png\"", 2, "PARTS is given twice for picture 1"},
      {"LANGUAGE 1\nPICTURE 1 PARTS \"ok.png\"", 2, "PARTS needs a count, found string"},
      {"LANGUAGE 1\nPICTURE 1 PARTS 0 \"ok.png\"", 2, "part count 0 is out of range (1 to 2147483647)"},
      {"LANGUAGE 1\nPICTURE 1 PARTS 2147483648 \"ok.png\"", 2,
       "part count 2147483648 is out of range (1 to 2147483647)"},
      {"LANGUAGE 1\nPICTURE 1 PARTS 2147483647 \"ok.png\"", 2,
       "picture 1: DIR/ok.png is 3 x 3 pixels, whose height does not divide into 2147483647 parts"},
      {"LANGUAGE 1\nPICTURE 1 TRANSPARENT", 2, "picture 1 needs a PNG file name, found end of file"},
      {"LANGUAGE 1\nPICTURE 1 PARTS 2 \"ok.png\"", 2,
       "picture 1: DIR/ok.png is 3 x 3 pixels, whose height does not divide into 2 parts"},
      {"LANGUAGE 1\nPICTURE 1 MASK \"colour.png\"", 2,
       "picture 1: a MASK picture needs a grey PNG or one with an alpha channel; DIR/colour.png "
       "has colour at (1, 0)"},
      {"LANGUAGE 1\nPICTURE 1 \"missing.png\"", 2, "picture 1: cannot read DIR/missing.png: "},
      {"LANGUAGE 1\nPICTURE 1 \"not.png\"", 2, "picture 1: cannot read DIR/not.png: "},
      {"LANGUAGE 1\nPICTURE 1 ICON \"ok.png\"", 2,
       "picture 1: an ICON picture needs a 32 x 32 PNG; DIR/ok.png is 3 x 3"},
      {"LANGUAGE 1\nPICTURE 1 ICON MASK \"ok.png\"", 2, "picture 1 needs a PNG file name, found 'MASK'"},
  };
  for (const BadPicture& c : cases) {
    ResourceSet set;
    Diagnostic error;
    // PNGs are read during parsing, so a missing or unsuitable file fails here too, with the line
    // of its statement.
    EXPECT_FALSE(Parse(c.script, &set, &error)) << c.script;
    EXPECT_EQ(error.line, c.line) << c.script;
    std::string expected = c.message;
    const size_t dir = expected.find("DIR/");
    // Replaces just the three letters and keeps the slash, since dir_ has none at its end.
    if (dir != std::string::npos) expected.replace(dir, 3, dir_);
    // libpng's own reason follows a "cannot read" message.
    EXPECT_EQ(error.message.substr(0, expected.size()), expected) << c.script;
  }
}

// A PNG's header only claims a size: one whose file cannot hold that many pixels is refused
// before a buffer is made for them, while a large image that compresses well is read.
TEST_F(ZarrcPictures, PngThatClaimsMorePixelsThanItHoldsIsRefusedBeforeDecoding) {
  WritePng(Path("small.png"), 8, 8, PNG_FORMAT_GRAY, std::vector<uint8_t>(64, 9));
  std::string bytes = ReadFile(Path("small.png"));
  // The IHDR chunk: width and height at 16 and 20, its CRC (over type and data) at 29.
  auto put32 = [&](size_t at, uint32_t v) {
    // PNG stores its integers with the high byte first, unlike the little-endian words of the
    // picture file.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  put32(16, 8000);
  put32(20, 8000);
  // The checksum covers 17 bytes from offset 12, the chunk's type (4) and data (13), so it must be
  // computed after both sizes are in place. With a stale checksum libpng would have its own reason
  // to reject the file, and the size check would not be what is tested.
  put32(29, static_cast<uint32_t>(
                ::crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17)));
  std::ofstream(Path("claims.png"), std::ios::binary) << bytes;
  WritePng(Path("plain.png"), 1000, 1000, PNG_FORMAT_GRAY, std::vector<uint8_t>(1000000, 0));
  // Guards the premise of the second half: a million pixels in fewer than 8000 bytes is over 125
  // pixels a byte, so a limit set too tight would wrongly refuse this file.
  ASSERT_LT(std::filesystem::file_size(Path("plain.png")), 8000u);  // compressed 1000:1 or so

  ResourceSet set;
  Diagnostic error;
  EXPECT_FALSE(Parse("LANGUAGE 1\nPICTURE 1 \"claims.png\"", &set, &error));
  EXPECT_EQ(error.ToString(), Path("set.zrc") + ":2: picture 1: " + Path("claims.png") +
                                  " is 8000 x 8000 pixels, more than its " +
                                  std::to_string(bytes.size()) + " bytes can hold");
  ASSERT_TRUE(Parse("LANGUAGE 1\nPICTURE 1 MASK \"plain.png\"", &set, &error)) << error.ToString();
  EXPECT_EQ(set.pictures.at(1).width, 1000);
  EXPECT_EQ(set.pictures.at(1).height, 1000);
}

// Damaged picture files: each finding is reported by the dump, nothing is read outside the file.
struct DamagedPictures {
  const char* what;
  std::function<void(std::vector<uint8_t>*)> damage;
  const char* problem;  // "": a sound file, read whole
};

TEST_F(ZarrcPictures, DamagedPictureFilesAreReportedNotTrusted) {
  WritePng(Path("a.png"), 2, 2, PNG_FORMAT_RGBA, std::vector<uint8_t>(16, 200));
  WritePng(Path("m.png"), 3, 1, PNG_FORMAT_GRAY, {1, 2, 3});
  // Picture 0 (2 x 2) at 264, picture 1 (a 3 x 1 mask) at 296.
  const SetImage good =
      Compile("LANGUAGE 1 PICTURE 0 TRANSPARENT \"a.png\" PICTURE 1 MASK \"m.png\"");
  // The cases below write to fixed offsets, so the layout is pinned first. Parts, flags, width and
  // height lie at 264, 268, 272 and 276 for picture 0, with its pixels at 280; for picture 1 they
  // lie at 296 to 308, with pixels at 312 and the end of the file at 316.
  ASSERT_EQ(GetU32(Zrb(good), 256), 264u);
  ASSERT_EQ(GetU32(Zrb(good), 260), 296u);
  const DamagedPictures cases[] = {
      {"offset past the end", [](auto* b) { PutU32(b, 260, 100000); },
       "set.zrb: picture 1: the record offset 100000 lies past the end of the file"},
      {"offset into the table", [](auto* b) { PutU32(b, 260, 256); },
       "set.zrb: picture 1: the record offset 256 points into the header or table"},
      {"negative offset", [](auto* b) { PutU32(b, 260, 0xFFFFFF00u); },
       "set.zrb: picture 1: the record offset -256 is negative (zarrc writes -1 for no picture)"},
      {"record cut short", [](auto* b) { b->resize(300); },
       "set.zrb: picture 1: the record at 296 is cut short by the end of the file"},
      {"no parts", [](auto* b) { PutU32(b, 264, 0); }, "set.zrb: picture 0: 0 parts of 2 x 2 pixels is no picture"},
      {"negative width", [](auto* b) { PutU32(b, 272, 0xFFFFFFFEu); },
       "set.zrb: picture 0: 1 parts of -2 x 2 pixels is no picture"},
      {"line too wide", [](auto* b) { PutU32(b, 272, 0x40000000u); },
       "set.zrb: picture 0: 1 parts of 1073741824 x 2 pixels are too wide for a line of pixels"},
      {"too many parts", [](auto* b) { PutU32(b, 264, 0x7FFFFFFF); },
       "set.zrb: picture 0: 2147483647 parts of 2 x 2 pixels run past the end of the file"},
      // parts x height x bytes per line is 2^64: a product taken in 64 bits wraps to 0.
      {"sizes whose product wraps", [](auto* b) {
         // 16 parts times a height of 2^30 times a line of 2^28 x 4 = 2^30 bytes makes 2^4 x 2^30
         // x 2^30 = 2^64.
         PutU32(b, 264, 16);
         PutU32(b, 272, 1u << 28);
         PutU32(b, 276, 1u << 30);
       }, "set.zrb: picture 0: 16 parts of 268435456 x 1073741824 pixels run past the end of the file"},
      {"mask sizes whose product wraps", [](auto* b) {
         PutU32(b, 296, 16);
         // A mask line of 2^30 - 1 bytes is padded up to 2^30, so this product reaches 2^64 only
         // once the padding is counted.
         PutU32(b, 304, (1u << 30) - 1);
         PutU32(b, 308, 1u << 30);
       }, "set.zrb: picture 1: 16 parts of 1073741823 x 1073741824 pixels run past the end of the file"},
      // Exactly as many pixel bytes as the file holds, and one more.
      {"pixels to the last byte", [](auto* b) { PutU32(b, 308, 5); b->resize(312 + 5 * 4); },
       ""},
      {"pixels one byte past the end", [](auto* b) { PutU32(b, 308, 5); b->resize(312 + 5 * 4 - 1); },
       "set.zrb: picture 1: 1 parts of 3 x 5 pixels run past the end of the file"},
      {"pixels cut short", [](auto* b) { b->resize(b->size() - 1); },
       "set.zrb: picture 1: 1 parts of 3 x 1 pixels run past the end of the file"},
      {"unknown flag", [](auto* b) { PutU32(b, 268, 0x11); },
       "set.zrb: picture 0: flags 0x11 hold bits that a script cannot give"},
      {"mask padding", [](auto* b) { (*b)[312 + 3] = 9; },
       "set.zrb: picture 1: the padding of its mask rows is not zero (zarrc writes zeros there)"},
      {"trailing bytes", [](auto* b) { b->push_back(0); },
       "set.zrb: differs from what zarrc writes for the dumped script, from byte 316 on"},
  };
  for (const DamagedPictures& c : cases) {
    // Each case starts from a new copy, so one damage never carries over into the next.
    SetImage image = good;
    c.damage(&image.files[static_cast<int>(FileKind::Pictures)]);
    ResourceSet set;
    std::vector<Diagnostic> problems;
    DecodeSetImage(image, "set", &set, &problems);
    const std::string all = Joined(problems);
    if (*c.problem == '\0') {
      EXPECT_EQ(all, "") << c.what;
      // Height 5 needs 5 x 4 = 20 pixel bytes from 312, and the file was resized to end exactly
      // there. The bytes that resize added are zero, so the padding rule for masks holds as well.
      EXPECT_EQ(set.pictures.at(1).height, 5) << c.what;
    } else {
      // Searches the joined text instead of comparing all of it, so other findings may stand
      // beside the expected one.
      EXPECT_NE(all.find(c.problem), std::string::npos) << c.what << ":\n" << all;
    }
  }
}

}  // namespace
