// Writes the seed corpus of every fuzz target: well-formed data made with the library's own
// writers, and a few of the damaged shapes the tests know. Run by make_corpus.sh:
//   fuzz_make_seeds CORPUS_DIR SET_BASE...
// where each SET_BASE is a resource set zarrc built (BASE.zrf … BASE.zrs).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dragdrop/ZARBitmapClipboard.h"
#include "dragdrop/ZARTextClipboard.h"
#include "platform/core/Clipboard.h"
#include "platform/core/ClipboardConvert.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/win/clipboard.h"
#include "stream/ZARChunk.h"
#include "stream/ZARStream.h"

namespace {

using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

// The added zero ends the text for writers that get only the pointer from data(). A temporary made
// in a call's argument lives until that full statement ends, so the pointer must not be kept
// longer.
std::vector<unsigned short> Wide(const std::u16string& s) {
  std::vector<unsigned short> units(s.begin(), s.end());
  units.push_back(0);
  return units;
}

// Truncates, so a second run replaces a seed of the same name instead of appending to it.
void Save(const fs::path& dir, const std::string& name, const Bytes& bytes) {
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that does not open gives an empty vector, not an error; Framed then records length 0 for
// it.
Bytes Load(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Turns a memory stream from writing to reading and copies out what it holds. Call it once the
// writing is finished and the chunk objects on the stream are gone.
Bytes Written(ZARStream& s) {
  const int size = s.MakeMemoryRead();
  Bytes bytes(static_cast<size_t>(size));
  if (size > 0) s.Read(bytes.data(), size);
  return bytes;
}

// Puts one value through each typed writer. The wide string includes a character beyond 16 bits,
// which takes two units.
void WriteValues(ZARStream& s) {
  s.WriteBool(true);
  s.WriteShort(-2);
  s.WriteInt(123456);
  s.WriteFloat(1.5f);
  s.WriteDouble(-0.25);
  s.WritePoint(ZARPoint(10, -20));
  s.WriteSize(ZARSize(640, 480));
  s.WriteRect(ZARRect(1, 2, 3, 4));
  s.WriteColor(CLR(0x11, 0x22, 0x33));
  s.WriteString(Wide(u"Gr\u00FC\u00DFe \U0001D11E").data());
  s.WriteSBCSString("eight-bit");
}

// The braces decide when each chunk object is destroyed: 102 and 103 end before the 101 around
// them, and the first 101 ends before the second begins. Moving a write across a brace changes
// which chunk it belongs to.
void WriteNested(ZARStream& s) {
  ZARWriteChunk document(&s, 100);
  s.WriteInt(2);
  {
    ZARWriteChunk page(&s, 101);
    WriteValues(s);
    {
      ZARWriteChunk note(&s, 102);
      s.WriteString(Wide(u"a note").data());
    }
    { ZARWriteChunk empty(&s, 103); }
  }
  {
    ZARWriteChunk page(&s, 101);
    s.WriteRect(ZARRect(-1, -1, 1, 1));
  }
}

// Returns pairs of seed name and raw stream bytes, without selector or marker; main adds those for
// the file target. Each well-formed seed gets a stream of its own.
std::vector<std::pair<std::string, Bytes>> StreamSeeds() {
  std::vector<std::pair<std::string, Bytes>> seeds;
  {
    ZARStream s(StreamMemoryWrite, nullptr);
    WriteValues(s);
    seeds.emplace_back("values", Written(s));
  }
  {
    ZARStream s(StreamMemoryWrite, nullptr);
    WriteNested(s);
    seeds.emplace_back("nested", Written(s));
  }
  {
    ZARStream s(StreamMemoryWrite, nullptr);
    // Strings of 0, 7, 14, 21 and 28 characters under numbers 200 to 204, so the empty string is
    // covered too.
    for (int i = 0; i < 5; ++i) {
      ZARWriteChunk chunk(&s, static_cast<unsigned short>(200 + i));
      s.WriteString(Wide(std::u16string(static_cast<size_t>(i * 7), u'x')).data());
    }
    seeds.emplace_back("strings", Written(s));
  }
  // Spelled out by hand, because these lengths must disagree with the bytes that follow them.
  seeds.emplace_back("malformed-chunks",
                     Bytes{100, 0, 0, 0, 0, 0,             // length 0
                           101, 0, 0xF0, 0xFF, 0xFF, 0xFF,  // negative
                           102, 0, 20, 0, 0, 0,             // parent of a longer child
                           103, 0, 90, 0, 0, 0, 2, 0, 1, 0, 0, 0, 0, 0,
                           104, 0, 0xFF, 0xFF, 0xFF, 0x7F});  // past the end
  seeds.emplace_back("malformed-strings",
                     Bytes{9, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0,  // negative count
                           9, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'b', 0});  // huge count
  return seeds;
}

// A file in the other byte order: the first byte is not the marker and every number is
// reversed, as an update stream on such a file writes them.
Bytes ForeignFile(const fs::path& scratch) {
  const fs::path path = scratch / "foreign.bin";
  // The single 0 must be on disk before the stream opens, since the first byte is what marks the
  // file as foreign.
  Save(scratch, "foreign.bin", Bytes{0});
  const std::vector<unsigned short> name = Wide(path.u16string());
  {
    ZARStream s(StreamFileUpdate, name.data());
    // Moves to the end, so that the chunks follow the 0 instead of overwriting it. The surrounding
    // scope destroys the stream before Load reads the file back.
    s.Seek(0, 2);
    WriteNested(s);
  }
  Bytes bytes = Load(path);
  fs::remove(path);
  return bytes;
}

// Joins the six files of a set in this fixed order, each behind its length.
Bytes Framed(const std::string& base) {
  Bytes framed;
  for (const char* ext : {".zrf", ".zrb", ".zrd", ".zrm", ".zra", ".zrs"}) {
    const Bytes file = Load(base + ext);
    const uint32_t n = static_cast<uint32_t>(file.size());
    // Lowest byte first: a file of 300 bytes gets 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i) framed.push_back(static_cast<unsigned char>(n >> (8 * i)));
    framed.insert(framed.end(), file.begin(), file.end());
  }
  return framed;
}

// Two parameter bytes, then each unit low byte first, with no closing zero: 'C' becomes 0x43, 0.
Bytes Utf16Format(unsigned char outUnits, unsigned char args, const std::u16string& format) {
  Bytes bytes{outUnits, args};
  for (char16_t c : format) {
    bytes.push_back(static_cast<unsigned char>(c & 0xFF));
    bytes.push_back(static_cast<unsigned char>(c >> 8));
  }
  return bytes;
}

// For the mru seeds the first byte sets the list's maximum, which that target takes modulo 22.
Bytes Text(unsigned char first, const std::string& text) {
  Bytes bytes{first};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// Clipboard blocks as the library writes them and as other programs leave them, behind the
// clipboard target's selector and two parameter bytes.
void SaveClipboardSeeds(const fs::path& dir) {
  // Must come before the first clipboard call, as in the clipboard target's own initializer.
  zar::headless::UseHeadless(true);
  // Reads what the clipboard holds at that moment, so each use has to follow the matching SetText
  // or SetGrayScaleData.
  auto block = [](UINT format) {
    std::string bytes;
    zar::core::ClipboardBlockBytes(format, &bytes);
    return Bytes(bytes.begin(), bytes.end());
  };
  auto framed = [](unsigned char mode, unsigned char p1, unsigned char p2, const Bytes& bytes) {
    Bytes out{mode, p1, p2};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
  };
  auto bytesOf = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
  ZARTextClipboard().SetText(Wide(u"Gr\u00FC\u00DFe, \u20AC 5").data());
  Save(dir, "text", framed(0, 16, 0, block(CF_TEXT)));
  // The text has 10 characters: the 16 units above hold it with its zero, while 4 units leave room
  // for three characters and the zero.
  Save(dir, "text-cut", framed(0, 4, 0, block(CF_TEXT)));
  // These 17 bytes hold no zero, so only the block's size ends the text; the 40 units are more
  // than enough.
  Save(dir, "text-without-terminator", framed(0, 40, 0, bytesOf("no terminator, \x80\xFF")));
  unsigned char pixels[5 * 2] = {0, 40, 80, 120, 160, 200, 240, 20, 60, 100};
  ZARBitmapClipboard().SetGrayScaleData(5, 2, pixels, 8);
  const Bytes dib = block(CF_DIB);
  Save(dir, "grey-5x2", framed(1, 4, 1, dib));  // width (4 & 31) + 1, height (1 & 31) + 1, 8 bits
  // A DIB row is padded to a multiple of four bytes. At 8 bits, five pixels take 8 bytes, so the
  // three bytes cut are the last row's padding.
  Save(dir, "grey-5x2-truncated", framed(1, 4, 1, Bytes(dib.begin(), dib.end() - 3)));
  std::vector<uint8_t> file;
  zar::core::PackedBitmapToBmpFile(dib.data(), dib.size(), &file);
  Save(dir, "bmp-file", framed(2, 0, 0, Bytes(file.begin(), file.end())));
  // Sequences of two, three and four bytes, then a byte that is never valid in UTF-8. Modes 2 and
  // 3 ignore both parameters.
  Save(dir, "utf8", framed(3, 0, 0, bytesOf("na\xC3\xAFve \xE2\x82\xAC \xF0\x9F\x98\x80 \xFF")));
}

}  // namespace

// Set bases are optional; without them the zarrc_set and zrs folders get no seeds from this run.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR [SET_BASE...]\n", argv[0]);
    return 2;
  }
  const fs::path corpus = argv[1];
  const fs::path scratch = fs::temp_directory_path() / "zar-make-seeds";
  fs::create_directories(scratch);

  for (const auto& [name, bytes] : StreamSeeds()) {
    Save(corpus / "stream_memory", name, bytes);
    Bytes marked{0, 255};  // type selector 0: a marked reader
    marked.insert(marked.end(), bytes.begin(), bytes.end());
    Save(corpus / "stream_file", name + "-marked", marked);
    Bytes updated{2, 255};  // type selector 2: an update stream
    updated.insert(updated.end(), bytes.begin(), bytes.end());
    Save(corpus / "stream_file", name + "-update", updated);
  }
  // Selector 0 again, but the file behind it begins with the 0 from ForeignFile where the marked
  // seeds have 255.
  Bytes foreign{0};
  const Bytes file = ForeignFile(scratch);
  foreign.insert(foreign.end(), file.begin(), file.end());
  Save(corpus / "stream_file", "nested-foreign", foreign);

  Save(corpus / "mru", "five", Text(5, "/home/user/report.txt\n/home/user/Notes/plan.md\n\n"
                                       "C:\\Program Files\\Company\\Product\\readme.txt\n"
                                       "/tmp/\xC3\xA9t\xC3\xA9.txt\n\n"));
  // Mixes line endings, an overlong line and invalid UTF-8, and leaves the last line without a
  // line break.
  Save(corpus / "mru", "crlf-and-bad-lines",
       Text(20, "/a\r\n" + std::string(300, 'x') + "\n/\xFF\xFE\n/b\n/c"));
  // Only the first byte remains, so the target writes an empty list file.
  Save(corpus / "mru", "empty", Text(5, ""));

  Save(corpus / "resource_text", "one-argument", Utf16Format(64, 1, u"Cannot open %s."));
  Save(corpus / "resource_text", "two-arguments", Utf16Format(40, 2, u"Copy %s to %s?"));
  // Asks for more conversions than the two arguments announced.
  Save(corpus / "resource_text", "other-conversions",
       Utf16Format(63, 2, u"%d%% of %s, %n%x %s %S %*s %s"));
  Save(corpus / "resource_text", "widths", Utf16Format(20, 2, u"[%-6s|%6s|%.2s|%06s]"));

  SaveClipboardSeeds(corpus / "clipboard");

  for (int i = 2; i < argc; ++i) {
    const std::string base = argv[i];
    // The last path component names the seed, so bases need distinct ones to keep separate seeds.
    const std::string leaf = fs::path(base).filename().string();
    Save(corpus / "zarrc_set", leaf, Framed(base));
    Save(corpus / "zrs", leaf, Load(base + ".zrs"));
  }
  fs::remove_all(scratch);
  return 0;
}
