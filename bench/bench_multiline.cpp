// A multi-line edit field holding a long text on the headless bench, from the key to the pixels:
// typing one character in the middle of the text (the character message through the
// application's loop, the insertion, the new wrap of the text, the repaint of the field and its
// bar and the copy to the window), and one Page Down (the caret's move, the scroll and the
// repaint). Texts of 1 KB (the baseline, measured in the same run), 100 KB and 1 MB: lines of
// words of six letters, a line feed every 12 words.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/ZARApplication.h"
#include "controls/ZARMultiLineEditCtrl.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "window/ZARDialog.h"

namespace {

class MultiLineBenchApp : public ZARApplication {
 public:
  MultiLineBenchApp() : ZARApplication(ZARString("bench"), "bench_multiline_set/set") {}
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

// About `bytes` bytes of UTF-16 text.
std::u16string Text(int64_t bytes) {
  std::u16string text;
  const int64_t units = bytes / 2;
  for (int64_t word = 0; static_cast<int64_t>(text.size()) < units; ++word) {
    for (int i = 0; i < 6; ++i) text += static_cast<char16_t>(u'a' + (word + i) % 26);
    text += word % 12 == 11 ? u'\n' : u' ';
  }
  text.resize(static_cast<size_t>(units));
  return text;
}

struct Fixture {
  zar::test::Bench bench{1280, 800};
  std::unique_ptr<MultiLineBenchApp> app = std::make_unique<MultiLineBenchApp>();
  std::unique_ptr<ZARDialog> dialog;
  ZARMultiLineEditCtrl* field = nullptr;

  bool Open(benchmark::State& state) {
    if (app->GetApplicationLanguage() != 1) {
      state.SkipWithError("the set bench_multiline_set/set beside the program is missing");
      return false;
    }
    dialog = std::make_unique<ZARDialog>(nullptr, 1);
    if (!dialog->Create(WS_POPUP)) {
      state.SkipWithError("the dialog did not open");
      return false;
    }
    bench.Pump();
    field = dynamic_cast<ZARMultiLineEditCtrl*>(dialog->GetControlFromID(5));
    if (!field) {
      state.SkipWithError("the dialog has no multi-line field");
      return false;
    }
    return true;
  }
  // The text in the field, focused, scrolled so that `line` is the first shown, the caret at the
  // start of that line's second word.
  void Place(const std::u16string& text, int line) {
    field->SetText(reinterpret_cast<const unsigned short*>(text.c_str()));
    field->SetFocus();
    bench.Pump();
    field->GetScrollBar()->SetPosition(static_cast<float>(line), true);
    const ZARRect t = field->GetTextRect();
    field->FindFirstMatchingLetter(ZARPoint(t.left + 50, t.top + 2));
    field->SetSel(field->GetCaret(), -1);
    field->MarkForRedraw();
    bench.Pump();
  }
  ~Fixture() {
    if (dialog) dialog->DestroyWindow();
  }
};

void BM_TypeOneCharacterInTheMiddle(benchmark::State& state) {
  Fixture f;
  if (!f.Open(state)) return;
  const std::u16string text = Text(state.range(0));
  f.Place(text, 0);
  const int middle = f.field->GetNbLines(-1) / 2;
  f.Place(text, middle);
  int typed = 0;
  for (auto _ : state) {
    f.bench.Type(u"x");
    if (++typed % 50 == 0) {
      state.PauseTiming();
      f.Place(text, middle);
      state.ResumeTiming();
    }
  }
  state.counters["lines"] = f.field->GetNbLines(-1);
}

void BM_PageDown(benchmark::State& state) {
  Fixture f;
  if (!f.Open(state)) return;
  const std::u16string text = Text(state.range(0));
  f.Place(text, 0);
  const int lines = f.field->GetNbLines(-1);
  const int page = f.field->GetNbDisplayedLines();
  int line = 0;
  for (auto _ : state) {
    f.bench.Key(VK_NEXT);
    line += page;
    if (line + 2 * page >= lines) {
      state.PauseTiming();
      f.Place(text, 0);
      line = 0;
      state.ResumeTiming();
    }
  }
  state.counters["lines"] = lines;
}

BENCHMARK(BM_TypeOneCharacterInTheMiddle)
    ->ArgName("bytes")
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDown)
    ->ArgName("bytes")
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
