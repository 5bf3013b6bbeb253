// skingen: makes the default skin's pictures.
//
//   skingen write DIR    writes every PNG, the picture script pictures.zrc and the contact sheet
//                        contact_sheet.png into DIR
//   skingen check DIR    exits 1 when a PNG or pictures.zrc in DIR differs from what write makes
//   skingen sheet FILE   writes a contact sheet of every picture and of controls built from them
//   skingen table        prints the README's table of pictures
//   skingen zoom IN X Y W H SCALE OUT   enlarges a part of a PNG, to look at its pixels
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/skingen/PngFile.h"
#include "tools/skingen/Sheet.h"
#include "tools/skingen/Skin.h"

namespace zar::skingen {
namespace {

// The contact sheet beside the pictures, for the README.
const char* const kSheetFile = "contact_sheet.png";

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)); }

// Masks become grey PNGs (black is fully coloured), pictures with transparency RGBA, the rest
// RGB; a fully clear pixel is stored as clear black so the files do not depend on rounding.
PngImage ToPng(const Canvas& image, bool mask, bool transparent) {
  PngImage png;
  png.kind = mask ? PngImage::Kind::Grey : transparent ? PngImage::Kind::Rgba : PngImage::Kind::Rgb;
  png.width = image.width();
  png.height = image.height();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Rgba& p = image.at(x, y);
      const uint8_t a = Byte(p.a);
      if (mask) {
        png.bytes.push_back(static_cast<uint8_t>(255 - a));
        continue;
      }
      const bool clear = transparent && a == 0;
      png.bytes.push_back(clear ? 0 : Byte(p.r));
      png.bytes.push_back(clear ? 0 : Byte(p.g));
      png.bytes.push_back(clear ? 0 : Byte(p.b));
      if (transparent) png.bytes.push_back(a);
    }
  return png;
}

// The same pixels as 8-bit RGBA, as a reader of the PNG sees them.
std::vector<uint8_t> AsRgba(const PngImage& png) {
  std::vector<uint8_t> out;
  const int n = png.Channels();
  for (size_t i = 0; i < png.bytes.size(); i += n) {
    if (n == 1) {
      out.insert(out.end(), {png.bytes[i], png.bytes[i], png.bytes[i], 255});
    } else {
      out.insert(out.end(), {png.bytes[i], png.bytes[i + 1], png.bytes[i + 2],
                             n == 4 ? png.bytes[i + 3] : static_cast<uint8_t>(255)});
    }
  }
  return out;
}

std::string PictureScript(const std::vector<SkinPicture>& pictures) {
  std::ostringstream s;
  s << "// The default skin's pictures: every fixed picture number that the library draws.\n"
       "// Written by tools/skingen (`skingen write skins/default`); change tools/skingen/Skin.cpp\n"
       "// and write again rather than editing this file or the PNGs.\n";
  for (const SkinPicture& p : pictures) {
    s << "\n// " << p.use << "; " << p.image.width() << " x " << p.PartHeight() << "\n";
    s << "PICTURE " << p.number;
    if (p.Transparent()) s << " TRANSPARENT";
    if (p.mask) s << " MASK";
    if (p.parts > 1) s << " PARTS " << p.parts;
    s << " \"" << p.file << "\"\n";
  }
  return s.str();
}

bool ReadText(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int Write(const std::string& dir) {
  const std::vector<SkinPicture> pictures = BuildSkin();
  std::string problem;
  for (const SkinPicture& p : pictures)
    if (!WritePng(dir + "/" + p.file, ToPng(p.image, p.mask, p.Transparent()), &problem)) {
      std::fprintf(stderr, "skingen: %s\n", problem.c_str());
      return 1;
    }
  if (!WritePng(dir + "/" + kSheetFile, ToPng(ContactSheet(pictures), false, false), &problem)) {
    std::fprintf(stderr, "skingen: %s\n", problem.c_str());
    return 1;
  }
  const std::string script = dir + "/pictures.zrc";
  std::ofstream out(script, std::ios::binary | std::ios::trunc);
  out << PictureScript(pictures);
  if (!out.flush()) {
    std::fprintf(stderr, "skingen: %s: cannot write\n", script.c_str());
    return 1;
  }
  std::printf("skingen: wrote %zu pictures, pictures.zrc and %s into %s\n", pictures.size(), kSheetFile,
              dir.c_str());
  return 0;
}

// False, with a message, when the PNG in the folder does not hold what `made` holds.
bool SamePng(const std::string& dir, const std::string& file, const PngImage& made) {
  PngImage stored;
  std::string problem;
  if (!ReadPngRgba(dir + "/" + file, &stored, &problem)) {
    std::fprintf(stderr, "skingen: %s\n", problem.c_str());
    return false;
  }
  if (stored.width != made.width || stored.height != made.height || stored.bytes != AsRgba(made)) {
    std::fprintf(stderr, "skingen: %s/%s differs from what the generator makes\n", dir.c_str(), file.c_str());
    return false;
  }
  return true;
}

int Check(const std::string& dir) {
  const std::vector<SkinPicture> pictures = BuildSkin();
  int differences = 0;
  for (const SkinPicture& p : pictures)
    if (!SamePng(dir, p.file, ToPng(p.image, p.mask, p.Transparent()))) ++differences;
  if (!SamePng(dir, kSheetFile, ToPng(ContactSheet(pictures), false, false))) ++differences;
  std::string script;
  if (!ReadText(dir + "/pictures.zrc", &script) || script != PictureScript(pictures)) {
    std::fprintf(stderr, "skingen: %s/pictures.zrc differs from what the generator makes\n", dir.c_str());
    ++differences;
  }
  if (differences) {
    std::fprintf(stderr, "skingen: run `skingen write %s` and commit the result\n", dir.c_str());
    return 1;
  }
  std::printf("skingen: %zu pictures and pictures.zrc in %s are up to date\n", pictures.size(), dir.c_str());
  return 0;
}

int SheetTo(const std::string& file) {
  const std::vector<SkinPicture> pictures = BuildSkin();
  const Canvas sheet = ContactSheet(pictures);
  std::string problem;
  if (!WritePng(file, ToPng(sheet, false, false), &problem)) {
    std::fprintf(stderr, "skingen: %s\n", problem.c_str());
    return 1;
  }
  return 0;
}

int Table() {
  std::printf("| Picture | File | Size (one part) | Parts | Kind | What draws it |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const SkinPicture& p : BuildSkin())
    std::printf("| %d | `%s` | %d x %d | %d | %s | %s |\n", p.number, p.file.c_str(), p.image.width(),
                p.PartHeight(), p.parts, p.mask ? "mask" : p.Transparent() ? "transparent" : "opaque",
                p.use.c_str());
  return 0;
}

// A part of a PNG enlarged without smoothing, to look at pixels.
int Zoom(const std::vector<std::string>& a) {
  PngImage in;
  std::string problem;
  if (!ReadPngRgba(a[1], &in, &problem)) {
    std::fprintf(stderr, "skingen: %s\n", problem.c_str());
    return 1;
  }
  const int x0 = std::stoi(a[2]), y0 = std::stoi(a[3]), w = std::stoi(a[4]), h = std::stoi(a[5]);
  const int scale = std::stoi(a[6]);
  if (w <= 0 || h <= 0 || scale <= 0 || scale > 16) return 2;
  PngImage out;
  out.kind = PngImage::Kind::Rgba;
  out.width = w * scale;
  out.height = h * scale;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const int sx = x0 + x / scale, sy = y0 + y / scale;
      const bool inside = sx >= 0 && sy >= 0 && sx < in.width && sy < in.height;
      for (int k = 0; k < 4; ++k)
        out.bytes.push_back(inside ? in.bytes[(static_cast<size_t>(sy) * in.width + sx) * 4 + k] : 0);
    }
  if (!WritePng(a[7], out, &problem)) {
    std::fprintf(stderr, "skingen: %s\n", problem.c_str());
    return 1;
  }
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: skingen write DIR | check DIR | sheet FILE | table | zoom ...\n"
               "  write DIR    write every PNG of the default skin, pictures.zrc and contact_sheet.png into DIR\n"
               "  check DIR    exit 1 when DIR's PNGs or pictures.zrc differ from what write makes\n"
               "  sheet FILE   write a contact sheet of the pictures as a PNG\n"
               "  table        print the README's table of pictures\n"
               "  zoom IN X Y W H SCALE OUT   enlarge a part of a PNG, to look at pixels\n");
  return 2;
}

}  // namespace
}  // namespace zar::skingen

int main(int argc, char** argv) {
  using namespace zar::skingen;
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 2 && args[0] == "write") return Write(args[1]);
    if (args.size() == 2 && args[0] == "check") return Check(args[1]);
    if (args.size() == 2 && args[0] == "sheet") return SheetTo(args[1]);
    if (args.size() == 1 && args[0] == "table") return Table();
    if (args.size() == 8 && args[0] == "zoom") return Zoom(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skingen: %s\n", e.what());
    return 1;
  }
  return Usage();
}
