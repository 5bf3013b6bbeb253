// TextOutA in glyphs per second on a 1920 x 1080 surface: lines of ordinary text drawn in each
// blending mode, with the fonts the tests rasterise from TrueType (the release build's
// tests/zr/text_fonts.zrf, or the file named by ZAR_BENCH_FONTS) and, always, with a synthetic
// font of the same proportions. The Latin 13 px and CJK 14 px lines run at every level beside
// their yardstick: pixman compositing the same coverage, as a8 glyphs from its glyph cache, in
// the same colour onto the same surface (OVER of a solid source through each glyph). The run ends
// with a table of ratios (the yardstick's time over ours: above 1 is faster).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "platform/win/kernel.h"
#include "render/TextOutput.h"
#include "render/ZARFont.h"
#include "render/ZARTrueColorDC.h"

#if defined(ZAR_HAVE_PIXMAN)
#include <pixman.h>
#endif

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

class BenchFont : public ZARFont {
 public:
  BenchFont(unsigned id, const std::vector<unsigned char>& file, bool extras)
      : ZARFont(id, file.data(), file.size(), extras) {}
};

void Put32(std::vector<unsigned char>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Characters 0-255 of 17 rows, 4 to 11 pixels wide, with about half of each cell blank, a
// quarter full ink and the rest partial coverage, like hinted text at 13 pixels.
std::vector<unsigned char> SyntheticFonts() {
  constexpr int kHeightRows = 17;
  std::vector<unsigned char> record;
  Put32(&record, kHeightRows);
  std::vector<int> widths(256);
  for (int c = 0; c < 256; ++c) widths[c] = c < 32 ? 0 : 4 + (c * 7) % 8;
  for (int w : widths) Put32(&record, static_cast<uint32_t>(w));
  std::vector<unsigned char> block;
  std::vector<uint32_t> offsets;
  uint32_t seed = 12345;
  for (int c = 0; c < 256; ++c) {
    offsets.push_back(static_cast<uint32_t>(block.size()));
    for (int i = 0; i < widths[c] * kHeightRows; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const unsigned r = seed >> 24;
      block.push_back(r < 128 ? 0 : r < 192 ? 255 : static_cast<unsigned char>(r));
    }
  }
  Put32(&record, static_cast<uint32_t>(block.size()));
  for (uint32_t o : offsets) Put32(&record, o);
  record.insert(record.end(), block.begin(), block.end());
  record.push_back(0);
  std::vector<unsigned char> file(256, 0);
  Put32(&file, 260);
  file.insert(file.end(), record.begin(), record.end());
  return file;
}

std::string ExecutableDir() {
  char exe[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
  const std::string path(exe, n);
  return path.substr(0, path.rfind('/'));
}

std::vector<unsigned char> RealFonts() {
  const char* named = std::getenv("ZAR_BENCH_FONTS");
  const std::string path = named ? named : ExecutableDir() + "/../tests/zr/text_fonts.zrf";
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<unsigned char> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

struct Fixture {
  std::vector<unsigned char> synthetic = SyntheticFonts();
  std::vector<unsigned char> real = RealFonts();
  BenchFont syntheticFont{0, synthetic, false};
  BenchFont sans{0, real, true};
  BenchFont cjk{3, real, true};
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t{kWidth} * kHeight, 0x00F0EEE8);
  ZARTrueColorDC dc{reinterpret_cast<unsigned char*>(pixels.data()), kWidth, kHeight};
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

const std::u16string kLatin =
    u"The quick brown fox jumps over the lazy dog; Sphinx of black quartz, judge my vow.";
const std::u16string kCjk = u"中文字体的渲染速度测试：日本語のひらがなとカタカナ、ＡＢＣ。";

// The font's height; 0, with the run skipped, when the fonts could not be read.
int HeightOrSkip(benchmark::State& state, const ZARFont& font) {
  const int h = font.GetFontHeight();
  if (h <= 0)
    state.SkipWithError(
        "no fonts: build the tests (tests/zr/text_fonts.zrf) or set ZAR_BENCH_FONTS");
  return h > 0 ? h : 0;
}

// One line per call, each a font's height below the last (from the top again at the bottom),
// in a rectangle wide enough that every character of the text is drawn and counted.
void DrawLines(benchmark::State& state, const ZARFont& font, const std::u16string& text, int flags,
               float intensity) {
  Fixture& f = Shared();
  const int h = HeightOrSkip(state, font);
  if (!h) return;
  const auto* chars = reinterpret_cast<const unsigned short*>(text.c_str());
  const int width = font.GetStringWidth(chars);
  const CLR colour(40, 44, 60);
  const ZARRect first(8, 0, 8 + width + 8, h);
  if (zar::render::TextOut(f.dc, &font, &first, chars, flags, colour, intensity) != width) {
    state.SkipWithError("the line is not drawn whole");
    return;
  }
  int64_t glyphs = 0;
  int y = 0;
  for (auto _ : state) {
    const ZARRect r(8, y, 8 + width + 8, y + h);
    benchmark::DoNotOptimize(
        zar::render::TextOut(f.dc, &font, &r, chars, flags, colour, intensity));
    glyphs += static_cast<int64_t>(text.size());
    y = y + h < kHeight - h ? y + h : 0;
  }
  benchmark::ClobberMemory();
  state.SetItemsProcessed(glyphs);  // items per second: glyphs per second
}

void BM_TextOutA_Synthetic13(benchmark::State& state) {
  DrawLines(state, Shared().syntheticFont, kLatin, static_cast<int>(state.range(0)), 0);
}
BENCHMARK(BM_TextOutA_Synthetic13)->Arg(0)->Arg(1)->Arg(8);

void BM_TextOutA_Sans13(benchmark::State& state) {
  DrawLines(state, Shared().sans, kLatin, static_cast<int>(state.range(0)), 0);
}
// Plain, centred, inverted, modulated, italic.
BENCHMARK(BM_TextOutA_Sans13)->Arg(0)->Arg(1)->Arg(4)->Arg(8)->Arg(16);

void BM_TextOutA_Sans13Faded(benchmark::State& state) {
  DrawLines(state, Shared().sans, kLatin, 0, 0.5f);
}
BENCHMARK(BM_TextOutA_Sans13Faded);

void BM_TextOutA_Cjk14(benchmark::State& state) { DrawLines(state, Shared().cjk, kCjk, 0, 0); }
BENCHMARK(BM_TextOutA_Cjk14);

// --- At every level, beside pixman ---------------------------------------------------------

void TextLatin13(benchmark::State& state) {
  zar::bench::LevelScope level(state);
  DrawLines(state, Shared().sans, kLatin, 0, 0);
}
void TextCjk14(benchmark::State& state) {
  zar::bench::LevelScope level(state);
  DrawLines(state, Shared().cjk, kCjk, 0, 0);
}
BENCHMARK(TextLatin13)->Apply(zar::bench::LevelsOnly)->Apply(zar::bench::Repeated);
BENCHMARK(TextCjk14)->Apply(zar::bench::LevelsOnly)->Apply(zar::bench::Repeated);

#if defined(ZAR_HAVE_PIXMAN)
// The font's glyphs as pixman a8 images (top row first), in a glyph cache.
class PixmanGlyphs {
 public:
  PixmanGlyphs(const ZARFont& font, const std::u16string& text) : cache_(pixman_glyph_cache_create()) {
    const int h = font.GetFontHeight();
    pixman_glyph_cache_freeze(cache_);
    for (char16_t c : text) {
      auto* key = reinterpret_cast<void*>(static_cast<uintptr_t>(c) + 1);
      if (pixman_glyph_cache_lookup(cache_, this, key)) continue;
      const int w = font.GetCharWidthA(c);
      const unsigned char* bits = font.GetCharBits(c);
      if (!bits || w <= 0 || h <= 0) continue;
      const int stride = (w + 3) & ~3;
      pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, stride);
      auto* rows = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
      for (int y = 0; y < h; ++y)  // our rows run bottom-up
        std::memcpy(rows + static_cast<size_t>(y) * stride, bits + static_cast<size_t>(h - 1 - y) * w,
                    static_cast<size_t>(w));
      pixman_glyph_cache_insert(cache_, this, key, 0, 0, image);
      pixman_image_unref(image);
    }
    pixman_glyph_cache_thaw(cache_);
    // One line of glyphs at the pens TextOutA uses, from x = 8.
    int pen = 8;
    for (char16_t c : text) {
      auto* key = reinterpret_cast<void*>(static_cast<uintptr_t>(c) + 1);
      if (const void* glyph = pixman_glyph_cache_lookup(cache_, this, key))
        line_.push_back(pixman_glyph_t{pen, 0, glyph});
      pen += font.GetCharWidthA(c);
    }
  }
  ~PixmanGlyphs() { pixman_glyph_cache_destroy(cache_); }
  PixmanGlyphs(const PixmanGlyphs&) = delete;
  PixmanGlyphs& operator=(const PixmanGlyphs&) = delete;
  pixman_glyph_cache_t* cache() const { return cache_; }
  const std::vector<pixman_glyph_t>& line() const { return line_; }

 private:
  pixman_glyph_cache_t* cache_;
  std::vector<pixman_glyph_t> line_;
};

// The same lines as DrawLines: one per call, each a font's height below the last.
void PixmanLines(benchmark::State& state, const ZARFont& font, const std::u16string& text) {
  Fixture& f = Shared();
  const int h = HeightOrSkip(state, font);
  if (!h) return;
  PixmanGlyphs glyphs(font, text);
  pixman_image_t* dest = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight,
                                                  f.pixels.data(), kWidth * 4);
  const pixman_color_t colour{60 * 257, 44 * 257, 40 * 257, 0xFFFF};  // CLR(40, 44, 60)
  pixman_image_t* src = pixman_image_create_solid_fill(&colour);
  int64_t drawn = 0;
  int y = 0;
  for (auto _ : state) {
    pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, src, dest, 0, 0, 0, y, glyphs.cache(),
                                    static_cast<int>(glyphs.line().size()), glyphs.line().data());
    drawn += static_cast<int64_t>(text.size());
    y = y + h < kHeight - h ? y + h : 0;
  }
  benchmark::ClobberMemory();
  pixman_image_unref(src);
  pixman_image_unref(dest);
  state.SetItemsProcessed(drawn);
}
void PixmanGlyphsLatin13(benchmark::State& state) { PixmanLines(state, Shared().sans, kLatin); }
void PixmanGlyphsCjk14(benchmark::State& state) { PixmanLines(state, Shared().cjk, kCjk); }
BENCHMARK(PixmanGlyphsLatin13)->Apply(zar::bench::Repeated);
BENCHMARK(PixmanGlyphsCjk14)->Apply(zar::bench::Repeated);
#endif

}  // namespace

int main(int argc, char** argv) {
  return zar::bench::RunAndPrintRatios(
      argc, argv,
      std::vector<zar::bench::RatioCase>{{"TextOutA Latin 13 px vs pixman glyphs", "TextLatin13", "PixmanGlyphsLatin13"},
       {"TextOutA CJK 14 px vs pixman glyphs", "TextCjk14", "PixmanGlyphsCjk14"}},
      false);
}
