// A list box holding many items on the headless bench: the cost of one repaint after scrolling
// by a line (the wheel, then the dialog's repaint and copy to its window), which must not grow
// with the item count (1,000 items is the baseline measured in the same run); the insertion of
// all items into a sorted list, in ascending order and shuffled (10,000 items is the baseline of
// the growth); moving the selection by a key, repaint included; and a tree list box of 1,000 and
// 100,000 nodes: expanding a node of 1,000 children, and one repaint after scrolling.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/ZARApplication.h"
#include "controls/ZARListBoxCtrl.h"
#include "controls/ZARTreeListBox.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "window/ZARDialog.h"

namespace {

class ListBenchApp : public ZARApplication {
 public:
  ListBenchApp() : ZARApplication(ZARString("bench"), "bench_listbox_set/set") {}
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }
};

// Item texts "item 0000042", in ascending order.
std::vector<std::u16string> Texts(int64_t count) {
  std::vector<std::u16string> texts;
  texts.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    std::string digits = std::to_string(i);
    digits.insert(0, 7 - digits.size(), '0');
    texts.push_back(u"item " + std::u16string(digits.begin(), digits.end()));
  }
  return texts;
}

// The same texts in a fixed shuffled order.
std::vector<std::u16string> Shuffled(int64_t count) {
  std::vector<std::u16string> texts = Texts(count);
  uint64_t seed = 12345;
  for (size_t i = texts.size(); i > 1; --i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    std::swap(texts[i - 1], texts[(seed >> 33) % i]);
  }
  return texts;
}

const unsigned short* U(const std::u16string& s) {
  return reinterpret_cast<const unsigned short*>(s.c_str());
}

std::u16string Number(int64_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

// The bench, the application and the dialog with its list box, or a reason they are missing.
struct Fixture {
  zar::test::Bench bench{1280, 800};
  std::unique_ptr<ListBenchApp> app = std::make_unique<ListBenchApp>();
  std::unique_ptr<ZARDialog> dialog;
  ZARListBoxCtrl* list = nullptr;

  const char* Open() {
    if (app->GetApplicationLanguage() != 1)
      return "the set bench_listbox_set/set beside the program is missing";
    dialog = std::make_unique<ZARDialog>(nullptr, 1);
    if (!dialog->Create(WS_POPUP)) return "the dialog did not open";
    bench.Pump();
    list = dynamic_cast<ZARListBoxCtrl*>(dialog->GetControlFromID(5));
    return list ? nullptr : "the dialog has no list box";
  }
  ~Fixture() {
    if (dialog) dialog->DestroyWindow();
  }
};

// The timed loop of the repaint benchmarks: one wheel step, down and up by turns, and the
// dialog's repaint.
void ScrollAndRepaint(benchmark::State& state, Fixture& f) {
  f.bench.MoveTo(100, 100);
  int step = -120;
  for (auto _ : state) {
    f.bench.Wheel(step);
    f.dialog->UpdateWindow();
    step = -step;
  }
}

// range(0): the item count. One wheel step (down, or up at the end) and the repaint.
void BM_RepaintAfterScroll(benchmark::State& state) {
  Fixture f;
  if (const char* error = f.Open()) {
    state.SkipWithError(error);
    return;
  }
  for (const std::u16string& text : Texts(state.range(0))) f.list->AddItem(U(text));
  f.list->SetFocus();
  f.dialog->UpdateWindow();
  f.list->SetTopIndex(static_cast<int>(state.range(0) / 2));
  f.dialog->UpdateWindow();
  ScrollAndRepaint(state, f);
  state.counters["top"] = f.list->GetTopIndex();
}
BENCHMARK(BM_RepaintAfterScroll)->ArgName("items")->Arg(1000)->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// range(0): the item count; range(1): 1 shuffled, 0 ascending. One iteration fills the list.
void BM_InsertSorted(benchmark::State& state) {
  Fixture f;
  if (const char* error = f.Open()) {
    state.SkipWithError(error);
    return;
  }
  const std::vector<std::u16string> texts =
      state.range(1) ? Shuffled(state.range(0)) : Texts(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    f.list->ResetContent();
    state.ResumeTiming();
    for (const std::u16string& text : texts) f.list->AddItem(U(text));
  }
  state.counters["items"] = f.list->GetCount();
}
BENCHMARK(BM_InsertSorted)->ArgNames({"items", "shuffled"})
    ->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// range(0): the item count. Down or Up (back and forth in the middle) and the repaint.
void BM_SelectByKey(benchmark::State& state) {
  Fixture f;
  if (const char* error = f.Open()) {
    state.SkipWithError(error);
    return;
  }
  for (const std::u16string& text : Texts(state.range(0))) f.list->AddItem(U(text));
  f.list->SetFocus();
  f.list->SetTopIndex(static_cast<int>(state.range(0) / 2));
  f.list->SetCurSel(static_cast<int>(state.range(0) / 2));
  f.dialog->UpdateWindow();
  bool down = true;
  for (auto _ : state) {
    f.bench.Key(down ? VK_DOWN : VK_UP);
    f.dialog->UpdateWindow();
    down = !down;
  }
}
BENCHMARK(BM_SelectByKey)->ArgName("items")->Arg(1000)->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// A tree of about range(0) nodes: roots of 1,000 leaf children each, all expanded but the one
// measured. A tree list box made by the program, beside the dialog's list.
struct TreeFixture : Fixture {
  ZARTreeListBox* tree = nullptr;
  ZARTreeListBoxNode* measured = nullptr;

  const char* Fill(int64_t nodes) {
    if (const char* error = Open()) return error;
    list->Show(false);
    tree = new ZARTreeListBox(dialog.get(), 7, ZARRect(10, 10, 290, 330), 0, 0, 0);
    dialog->AddControl(tree);
    const int64_t roots = std::max<int64_t>(1, nodes / 1001);
    for (int64_t r = 0; r < roots; ++r) {
      auto* node = new ZARTreeListBoxNode(U(u"group " + Number(r)));
      for (int c = 0; c < 1000; ++c) node->AddItem(U(u"leaf " + Number(c)), false);
      if (r != 0) node->ToggleExpanded();
      tree->AddItem(node);
      if (r == 0) measured = node;
    }
    tree->Redraw();
    tree->SetFocus();
    dialog->UpdateWindow();
    return nullptr;
  }
};

// range(0): the node count. Expanding the node of 1,000 children: the rows rebuilt and the
// repaint; it is collapsed again outside the timing.
void BM_TreeExpandNode(benchmark::State& state) {
  TreeFixture f;
  if (const char* error = f.Fill(state.range(0))) {
    state.SkipWithError(error);
    return;
  }
  for (auto _ : state) {
    f.measured->ToggleExpanded();
    f.tree->Redraw();
    f.tree->DrawAllItems();
    f.dialog->UpdateWindow();
    state.PauseTiming();
    f.measured->ToggleExpanded();
    f.tree->Redraw();
    state.ResumeTiming();
  }
  state.counters["rows"] = f.tree->GetCount();
}
BENCHMARK(BM_TreeExpandNode)->ArgName("nodes")->Arg(1000)->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// range(0): the node count. One wheel step in the middle of the rows and the repaint.
void BM_TreeRepaintAfterScroll(benchmark::State& state) {
  TreeFixture f;
  if (const char* error = f.Fill(state.range(0))) {
    state.SkipWithError(error);
    return;
  }
  f.measured->ToggleExpanded();
  f.tree->Redraw();
  f.tree->SetTopIndex(f.tree->GetCount() / 2);
  f.dialog->UpdateWindow();
  ScrollAndRepaint(state, f);
  state.counters["rows"] = f.tree->GetCount();
}
BENCHMARK(BM_TreeRepaintAfterScroll)->ArgName("nodes")->Arg(1000)->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
