// Typing one character into an edit field on the headless bench, from the key to the pixels:
// the character message through the application's loop, the field's insertion and undo
// bookkeeping, its repaint into the dialog's surface and the copy to the window. The field
// holds 10,000 characters (the caret at the end, the text scrolled there, or at the start) and,
// as the baseline measured in the same run, 10. Reported as time per character; the text is
// set back to its length every 100 characters, outside the timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/ZARApplication.h"
#include "controls/ZAREditCtrl.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "window/ZARDialog.h"

namespace {

class EditBenchApp : public ZARApplication {
 public:
  EditBenchApp() : ZARApplication(ZARString("bench"), "bench_edit_set/set") {}
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

std::u16string Text(int64_t length) {
  std::u16string text;
  for (int64_t i = 0; i < length; ++i)
    text += (i % 7 == 6) ? u' ' : static_cast<char16_t>(u'a' + i % 26);
  return text;
}

// range(0): the text's length; range(1): 1 with the caret at the start, 0 at the end.
void BM_TypeOneCharacter(benchmark::State& state) {
  zar::test::Bench bench(1280, 800);
  auto app = std::make_unique<EditBenchApp>();
  if (app->GetApplicationLanguage() != 1) {
    state.SkipWithError("the set bench_edit_set/set beside the program is missing");
    return;
  }
  auto dialog = std::make_unique<ZARDialog>(nullptr, 1);
  if (!dialog->Create(WS_POPUP)) {
    state.SkipWithError("the dialog did not open");
    return;
  }
  bench.Pump();
  auto* field = dynamic_cast<ZAREditCtrl*>(dialog->GetControlFromID(5));
  if (!field) {
    state.SkipWithError("the dialog has no edit field");
    return;
  }
  const std::u16string text = Text(state.range(0));
  const bool atStart = state.range(1) != 0;
  auto reset = [&] {
    field->SetText(reinterpret_cast<const unsigned short*>(text.c_str()));
    field->SetFocus();
    bench.Key(atStart ? VK_HOME : VK_END);
  };
  reset();
  int typed = 0;
  for (auto _ : state) {
    bench.Type(u"x");
    if (++typed % 100 == 0) {
      state.PauseTiming();
      reset();
      state.ResumeTiming();
    }
  }
  state.counters["length"] = static_cast<double>(field->GetTextLength());
  dialog->DestroyWindow();
}

BENCHMARK(BM_TypeOneCharacter)
    ->ArgNames({"length", "at_start"})
    ->Args({10, 0})
    ->Args({10000, 0})
    ->Args({10, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
