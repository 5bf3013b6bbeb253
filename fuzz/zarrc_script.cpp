// The resource compiler's script parser. A script that parses is compiled, dumped (with its
// glyph dumps and PNGs) and compiled again, and both compilations must give the same bytes;
// the dump of a set zarrc built itself must have no findings.
//
// The scripts name files: a private folder holds a glyph dump and two PNGs for them ("f.glyphs",
// "rgba.png", "grey.png"), and a script whose strings hold a '/' is skipped, so that a fuzzed
// name never reaches a file outside that folder (a device could block or never end).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/ZarrcRoundTrip.h"
#include "tools/zarrc/ScriptLexer.h"

namespace {

void Save(const zarfuzz::PrivateFolder& folder, const std::string& name,
          const std::vector<uint8_t>& bytes) {
  zar::rc::FileBatch batch;
  std::string why;
  if (!batch.Add(folder.File(name), bytes, &why) || !batch.Commit(&why))
    zarfuzz::Broken("the script's files cannot be written");
}

// The files a script may name, made once.
struct ScriptFiles {
  zarfuzz::PrivateFolder in{"zarrc-script-fuzz"};
  zarfuzz::PrivateFolder dump{"zarrc-script-dump"};

  ScriptFiles() {
    // A font of height 2 with a few glyphs of widths 0 to 3, two of them alike.
    zar::rc::FontGlyphs font;
    font.height = 2;
    for (int c = 'A'; c <= 'D'; ++c) {
      font.basic[c].width = c - 'A';
      font.basic[c].bits.assign(static_cast<size_t>(2 * (c - 'A')), static_cast<uint8_t>(c));
    }
    font.basic['a'] = font.basic['B'];
    std::vector<uint8_t> record;
    std::string why;
    if (!zar::rc::BuildFontRecord(font, &record, &why)) zarfuzz::Broken("no font record");
    Save(in, "f.glyphs", record);

    zar::rc::Picture rgba;
    rgba.flags = zar::rc::kPictureTransparent;
    rgba.width = 3;
    rgba.height = 2;
    for (int i = 0; i < 24; ++i) rgba.pixels.push_back(static_cast<uint8_t>(i * 37));
    zar::rc::Picture grey;
    grey.flags = zar::rc::kPictureMask;
    grey.width = 5;
    grey.height = 4;
    grey.pixels.assign(4 * 8, 0);
    for (size_t i = 0; i < grey.pixels.size(); ++i)
      if (i % 8 < 5) grey.pixels[i] = static_cast<uint8_t>(i * 29);
    std::vector<uint8_t> png;
    if (!zar::rc::PictureToPng(rgba, &png, &why)) zarfuzz::Broken("no RGBA PNG");
    Save(in, "rgba.png", png);
    if (!zar::rc::PictureToPng(grey, &png, &why)) zarfuzz::Broken("no grey PNG");
    Save(in, "grey.png", png);
  }
};

// Whether a string of the script holds a '/' (after its escapes are decoded).
bool NamesAPath(const std::string& text) {
  zar::rc::ScriptLexer lexer(text, "fuzz.zrc");
  for (zar::rc::Token token = lexer.Next();
       token.kind != zar::rc::TokenKind::End && token.kind != zar::rc::TokenKind::Error;
       token = lexer.Next())
    if (token.kind == zar::rc::TokenKind::String && token.string.find(u'/') != std::u16string::npos)
      return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScriptFiles files;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (NamesAPath(text)) return 0;
  zar::rc::ResourceSet set;
  zar::rc::Diagnostic error;
  if (!zar::rc::ParseScript(text, files.in.File("fuzz.zrc"), &set, &error)) return 0;
  zar::rc::SetImage image;
  std::string why;
  if (!zar::rc::BuildSetImage(set, &image, &why)) return 0;
  if (!zarfuzz::DumpCompilesBack(image, files.dump)) zarfuzz::Broken("zarrc's own set has findings");
  return 0;
}
