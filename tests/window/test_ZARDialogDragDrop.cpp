// Drags between controls as a user makes them: pressed on a control that starts a drag, moved
// over the controls of the same dialog or of another one, dropped, cancelled with Escape or
// refused. The dialog passes each event to the control under the pointer that takes the format,
// the topmost first, and answers the effect the control gives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "dragdrop/ZARClipboardFormat.h"
#include "dragdrop/ZARDragDropHelper.h"
#include "dragdrop/ZARIDataObject.h"
#include "platform/win/kernel.h"
#include "tests/platform/MenuTestSupport.h"
#include "tests/window/DialogTestSupport.h"
#include "tests/window/OneFormatData.h"

namespace zar::dlgtest {
namespace {

using Lines = std::vector<std::string>;

std::string Pt(ZARPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

const ZARClipboardFormat& Names() {
  static ZARClipboardFormat format(ZARString("ZarGui test names"));
  return format;
}
const ZARClipboardFormat& Numbers() {
  static ZARClipboardFormat format(ZARString("ZarGui test numbers"));
  return format;
}

// A block that takes drops of one format: it logs the events and reads what is dropped, within
// the block's size.
class DropBlock : public TestBlock, public ZARDragDropHelper {
 public:
  DropBlock(ZARDialog* dialog, int id, const ZARRect& rect, Lines* log,
            const ZARClipboardFormat& format = Names())
      : TestBlock(dialog, id, rect), ZARDragDropHelper(format), log_(log) {}
  bool OnDragEnter(ZARPoint p) override { return Note("enter", p, wants); }
  bool OnDragOver(ZARPoint p) override { return Note("over", p, wants); }
  void OnDragLeave(ZARPoint p) override { Note("leave", p, true); }
  void OnDrop(ZARPoint p) override { Note("drop", p, true); }
  void OnDragReserved(ZARPoint) override { ADD_FAILURE() << "never called"; }
  bool OnDropData(void* handle) override {
    const SIZE_T size = GlobalSize(handle);
    const char* bytes = static_cast<const char*>(GlobalLock(handle));
    log_->push_back(std::to_string(GetControlID()) + " data " + std::string(bytes, size));
    GlobalUnlock(handle);
    return takes;
  }
  bool wants = true;  // answers enter and over
  bool takes = true;  // answers the data

 private:
  bool Note(const char* what, ZARPoint p, bool answer) {
    log_->push_back(std::to_string(GetControlID()) + " " + what + " " + Pt(p));
    return answer;
  }
  Lines* log_;
};

// A block that starts a drag of a text in the names format when pressed.
class DragSourceBlock : public TestBlock {
 public:
  DragSourceBlock(ZARDialog* dialog, int id, const ZARRect& rect, Lines* log)
      : TestBlock(dialog, id, rect), log_(log) {}
  bool OnLButtonDown(unsigned, ZARPoint point) override {
    if (!IsPointInControl(point)) return true;
    if (start) {
      start();
      return false;
    }
    HGLOBAL block = GlobalAlloc(0, 5);
    std::memcpy(GlobalLock(block), "Ada L", 5);
    GlobalUnlock(block);
    dragged = block;
    GetParentDialog()->DragThisHandleThenFree(block, Names().GetWindowsCipboardFormat());
    log_->push_back("drag ended");
    return false;
  }
  HGLOBAL dragged = nullptr;
  std::function<void()> start;  // a drag of the test's own in place of the window's

 private:
  Lines* log_;
};

class DialogDragDropTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    first = Open(1);
    second = Open(1);
    ASSERT_TRUE(second->SetWindowPos(nullptr, 400, 30, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE));
    source = new DragSourceBlock(first.get(), 10, ZARRect(10, 10, 40, 40), &log);
    a = new DropBlock(first.get(), 11, ZARRect(100, 10, 150, 40), &log);
    b = new DropBlock(first.get(), 12, ZARRect(100, 50, 150, 80), &log);
    other = new DropBlock(second.get(), 21, ZARRect(10, 10, 60, 60), &log);
    numbers = new DropBlock(second.get(), 22, ZARRect(100, 10, 150, 60), &log, Numbers());
    first->AddControl(source);
    first->AddControl(a);
    first->AddControl(b);
    second->AddControl(other);
    second->AddControl(numbers);
    a->RegisterDragDrop(a);
    other->RegisterDragDrop(other);
    bench_.Pump();
  }
  void TearDown() override {
    first.reset();
    second.reset();
    DialogTest::TearDown();
  }
  // A client point of a dialog on the screen.
  static ZARPoint On(ZARDialog& dialog, int x, int y) {
    ZARPoint p(x, y);
    dialog.ClientToScreen(&p);
    return p;
  }
  coretest::Script& MoveTo(ZARDialog& dialog, int x, int y) {
    const ZARPoint p = On(dialog, x, y);
    return script.Move(p.x, p.y);
  }
  // Presses on the source block; the script's input arrives while the drag runs.
  void Drag() {
    const ZARPoint p = On(*first, 20, 20);
    bench_.MoveTo(p.x, p.y);
    bench_.Press();
    EXPECT_TRUE(script.done()) << "the drag ended before its input";
    EXPECT_EQ(GlobalSize(source->dragged), 0u) << "the source frees its block";
    EXPECT_FALSE(ZARWnd::IsDragInProgress());
    EXPECT_EQ(ZARWnd::pCurrentDragData, nullptr);
  }
  static void Release() { core::InputPointerButton(core::MouseButton::Left, false); }

  Lines log;
  std::unique_ptr<TestDialog> first, second;
  DragSourceBlock* source = nullptr;
  DropBlock *a = nullptr, *b = nullptr, *other = nullptr, *numbers = nullptr;
  coretest::Script script{bench_};
};

TEST_F(DialogDragDropTest, WithinADialogFromOneControlToAnother) {
  MoveTo(*first, 110, 20);
  MoveTo(*first, 120, 25);
  MoveTo(*first, 110, 60).Then(Release);
  Drag();
  EXPECT_EQ(DialogTest::Joined(log),
            "11 enter 110,20; 11 over 120,25; 11 leave 110,60; 12 enter 110,60; 12 drop 110,60; "
            "12 data Ada L; drag ended");
}

TEST_F(DialogDragDropTest, ToAnotherDialog) {
  MoveTo(*first, 110, 20);
  MoveTo(*second, 20, 20).Then(Release);
  Drag();
  EXPECT_EQ(DialogTest::Joined(log),
            "11 enter 110,20; 11 leave 110,20; 21 enter 20,20; 21 drop 20,20; 21 data Ada L; "
            "drag ended");
}

TEST_F(DialogDragDropTest, EscapeCancels) {
  MoveTo(*second, 20, 20).Then([] { core::InputKey(VK_ESCAPE, true); });
  Drag();
  core::InputKey(VK_ESCAPE, false);
  EXPECT_EQ(DialogTest::Joined(log), "21 enter 20,20; 21 leave 20,20; drag ended");
}

// A control of another format, the dialog's bare client area and a disabled control are no
// targets: the forbidden sign shows there, and a release drops nothing.
TEST_F(DialogDragDropTest, WhereNothingTakesTheFormatTheForbiddenSignShows) {
  b->Enable(false);
  MoveTo(*second, 120, 20).Then([&] {
    EXPECT_EQ(bench_.driver().cursor(), platform::CursorShape::No);
  });
  MoveTo(*first, 110, 60).Then([&] {
    EXPECT_EQ(bench_.driver().cursor(), platform::CursorShape::No);
  });
  MoveTo(*first, 110, 20).Then([&] {
    EXPECT_EQ(bench_.driver().cursor(), platform::CursorShape::Arrow);
  });
  MoveTo(*first, 170, 20).Then(Release);
  Drag();
  EXPECT_EQ(DialogTest::Joined(log), "11 enter 110,20; 11 leave 170,20; drag ended");
}

TEST_F(DialogDragDropTest, RefusedDrops) {
  // A control that refuses in enter and over gets no drop.
  a->wants = false;
  MoveTo(*first, 110, 20).Then(Release);
  Drag();
  EXPECT_EQ(DialogTest::Joined(log), "11 enter 110,20; 11 leave 110,20; drag ended");
  // One that refuses the data still saw it; the source frees its block all the same.
  log.clear();
  bench_.Advance(600);  // the next press is no double click
  a->wants = true;
  a->takes = false;
  MoveTo(*first, 110, 20).Then(Release);
  Drag();
  EXPECT_EQ(DialogTest::Joined(log),
            "11 enter 110,20; 11 drop 110,20; 11 data Ada L; drag ended");
}

// A drag source that records the effect shown at each step (the library's rules otherwise).
class FeedbackSource : public IDropSource {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD effect) override {
    effects += std::string(effects.empty() ? "" : " ") + (effect == DROPEFFECT_COPY ? "copy"
                                                          : effect == DROPEFFECT_NONE ? "none"
                                                                                      : "other");
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
  int refs = 0;
  std::string effects;
};

// The effect each place answers, seen by the source, and the drop's final effect: copy over a
// control that takes the format, none over one of another format, a disabled one and the bare
// client area (and over the source block, where every drag starts); every reference the loop
// took is given back.
TEST_F(DialogDragDropTest, EachPlaceAnswersItsEffect) {
  b->Enable(false);
  struct Case {
    const char* what;
    bool takes;
    std::vector<std::pair<ZARDialog*, ZARPoint>> path;  // the last point is the drop's
    const char* effects;
    DWORD result;
    const char* heard;
  } cases[] = {
      {"dropped on a control of the format", true,
       {{first.get(), {110, 20}}, {second.get(), {20, 20}}}, "none copy copy",
       DROPEFFECT_COPY,
       "11 enter 110,20; 11 leave 110,20; 21 enter 20,20; 21 drop 20,20; 21 data Ada L"},
      {"over another format, bare and disabled", true,
       {{second.get(), {120, 20}}, {first.get(), {170, 20}}, {first.get(), {110, 60}}},
       "none none none none", DROPEFFECT_NONE, ""},
      {"refused with the data", false, {{first.get(), {110, 20}}}, "none copy", DROPEFFECT_NONE,
       "11 enter 110,20; 11 drop 110,20; 11 data Ada L"},
  };
  for (const Case& c : cases) {
    log.clear();
    a->takes = c.takes;
    HGLOBAL block = GlobalAlloc(0, 5);
    std::memcpy(GlobalLock(block), "Ada L", 5);
    GlobalUnlock(block);
    ZARIDataObject data(block, Names().GetWindowsCipboardFormat());
    FeedbackSource feedback;
    const ULONG firstRefs = first->ZARIDropTarget::AddRef() - 1;
    first->ZARIDropTarget::Release();
    for (const auto& step : c.path) MoveTo(*step.first, step.second.x, step.second.y);
    script.Then(Release);
    DWORD effect = 0xFF;
    HRESULT result = E_FAIL;
    source->start = [&] { result = DoDragDrop(&data, &feedback, DROPEFFECT_COPY, &effect); };
    const ZARPoint p = On(*first, 20, 20);
    bench_.MoveTo(p.x, p.y);
    bench_.Press();
    EXPECT_EQ(result, DRAGDROP_S_DROP) << c.what;
    EXPECT_TRUE(script.done()) << c.what;
    EXPECT_EQ(feedback.effects, c.effects) << c.what;
    EXPECT_EQ(effect, c.result) << c.what;
    EXPECT_EQ(DialogTest::Joined(log), c.heard) << c.what;
    EXPECT_EQ(data.GetRefCount(), 0u) << c.what;
    EXPECT_EQ(feedback.refs, 0) << c.what;
    EXPECT_EQ(first->ZARIDropTarget::AddRef() - 1, firstRefs) << c.what;
    first->ZARIDropTarget::Release();
    EXPECT_EQ(ZARWnd::pCurrentDragData, nullptr) << c.what;
    // The block is the source's: still there, freed by it once.
    EXPECT_EQ(GlobalSize(block), 5u) << c.what;
    GlobalFree(block);
    bench_.Advance(600);
  }
}

// Where controls overlap, the topmost one that takes the format gets the drop: one of another
// format above passes it to the one below.
TEST_F(DialogDragDropTest, OverlappingControlsGiveTheDropToTheTopmostThatTakesIt) {
  auto* above = new DropBlock(first.get(), 13, ZARRect(90, 50, 160, 90), &log);
  auto* numbersAbove = new DropBlock(first.get(), 14, ZARRect(100, 10, 130, 40), &log, Numbers());
  first->AddControl(above);
  first->AddControl(numbersAbove);
  MoveTo(*first, 110, 60);
  MoveTo(*first, 120, 20).Then(Release);
  Drag();
  EXPECT_EQ(DialogTest::Joined(log),
            "13 enter 110,60; 13 leave 120,20; 11 enter 120,20; 11 drop 120,20; 11 data Ada L; "
            "drag ended");
}

// Another program's data object: a fresh block of the receiver's own per GetData (no release
// object), as the platform's data transfer hands it over.
class ForeignData : public dragtest::OneFormatData {
 public:
  ForeignData(CLIPFORMAT format, SIZE_T size, bool null = false)
      : OneFormatData(format), size_(size), null_(null) {}
  HGLOBAL given = nullptr;

 protected:
  STGMEDIUM Medium() override {
    given = null_ ? nullptr : GlobalAlloc(0, size_);
    if (given && size_) {
      std::memset(GlobalLock(given), 'x', size_);
      GlobalUnlock(given);
    }
    return STGMEDIUM{TYMED_HGLOBAL, given, nullptr};
  }

 private:
  SIZE_T size_;
  bool null_;
};

// Another program's drop on a control: a block with bytes is read within its size and freed by
// the receiver; an empty block or none never reaches the control.
TEST_F(DialogDragDropTest, AnotherProgramsBlockIsReadWithinItsSizeAndFreed) {
  struct Case {
    const char* what;
    SIZE_T size;
    bool null;
    DWORD effect;
    const char* heard;
  } cases[] = {
      {"three bytes", 3, false, DROPEFFECT_COPY, "11 enter 110,20; 11 drop 110,20; 11 data xxx"},
      {"an empty block", 0, false, DROPEFFECT_NONE, "11 enter 110,20; 11 drop 110,20"},
      {"no block", 0, true, DROPEFFECT_NONE, "11 enter 110,20; 11 drop 110,20"},
  };
  const ZARPoint at = On(*first, 110, 20);
  for (const Case& c : cases) {
    log.clear();
    ForeignData data(Names().GetWindowsCipboardFormat(), c.size, c.null);
    DWORD effect = 0xFF;
    ASSERT_EQ(first->DragEnter(&data, MK_LBUTTON, POINTL{at.x, at.y}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY)) << c.what;
    ASSERT_EQ(first->Drop(&data, 0, POINTL{at.x, at.y}, &effect), S_OK);
    EXPECT_EQ(effect, c.effect) << c.what;
    EXPECT_EQ(DialogTest::Joined(log), c.heard) << c.what;
    if (data.given) {
      EXPECT_EQ(GlobalSize(data.given), 0u) << c.what << ": freed by the receiver";
    }
    EXPECT_EQ(ZARWnd::pCurrentDragData, nullptr) << c.what;
  }
}

}  // namespace
}  // namespace zar::dlgtest
