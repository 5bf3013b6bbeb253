// The modal drag loop: the source asked on every mouse and key change, the registered target
// under the pointer told enter, over, leave and drop with the key state and the effects, Escape
// cancelling, the pointer captured meanwhile, and every interface reference given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/kernel.h"
#include "platform/win/ole.h"
#include "tests/platform/MenuTestSupport.h"

namespace zar::coretest {
namespace {

using Log = std::vector<std::string>;
using core::MouseButton;

void ReleaseLeft() { core::InputPointerButton(MouseButton::Left, false); }

std::string Join(const Log& log) {
  std::string all;
  for (const std::string& line : log) all += (all.empty() ? "" : "; ") + line;
  return all;
}

std::string At(POINTL p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Counts its references; every other operation is unused by the loop.
class CountedData : public IDataObject {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT GetData(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
  HRESULT QueryGetData(FORMATETC*) override { return DV_E_FORMATETC; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return S_OK; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  int refs = 0;
};

// The library's rules: Escape cancels, a released left button drops; the effects it was shown
// are logged, and the default cursors are asked for.
class LoggingSource : public IDropSource {
 public:
  explicit LoggingSource(Log* log) : log_(log) {}
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override {
    captureDuring = GetCapture();
    if (escape) return DRAGDROP_S_CANCEL;
    return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD effect) override {
    feedback.push_back(effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
  int refs = 0;
  HWND captureDuring = nullptr;
  std::vector<DWORD> feedback;

 private:
  Log* log_;
};

// A target that logs what it is told and answers a fixed effect (none: it refuses).
class LoggingTarget : public IDropTarget {
 public:
  LoggingTarget(const char* name, Log* log, DWORD answer = DROPEFFECT_COPY | DROPEFFECT_MOVE)
      : name_(name), log_(log), answer_(answer) {}
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT DragEnter(IDataObject* data, DWORD keys, POINTL p, DWORD* effect) override {
    seenData = data;
    return Answer("enter", keys, p, effect);
  }
  HRESULT DragOver(DWORD keys, POINTL p, DWORD* effect) override {
    return Answer("over", keys, p, effect);
  }
  HRESULT DragLeave() override {
    log_->push_back(name_ + " leave");
    return S_OK;
  }
  HRESULT Drop(IDataObject*, DWORD keys, POINTL p, DWORD* effect) override {
    return Answer("drop", keys, p, effect);
  }
  int refs = 0;
  IDataObject* seenData = nullptr;
  std::function<void()> onEnter;

 private:
  HRESULT Answer(const char* what, DWORD keys, POINTL p, DWORD* effect) {
    log_->push_back(name_ + " " + what + " " + At(p) + ((keys & MK_SHIFT) ? " shift" : "") +
                    ((keys & MK_LBUTTON) ? "" : " up"));
    *effect = answer_;
    if (onEnter && std::string(what) == "enter") onEnter();
    return S_OK;
  }
  std::string name_;
  Log* log_;
  DWORD answer_;
};

class DragLoopTest : public CoreTest {
 protected:
  void SetUp() override {
    a = MakeTop("A", {100, 100, 300, 300});
    b = MakeTop("B", {400, 100, 600, 300});
    child = MakeChild("C", b, {50, 50, 150, 150});  // (450, 150) to (550, 250) on the screen
    ASSERT_EQ(RegisterDragDrop(a, &targetA), S_OK);
    ASSERT_EQ(RegisterDragDrop(b, &targetB), S_OK);
    bench.MoveTo(150, 150);
    bench.Press();
  }
  void TearDown() override {
    RevokeDragDrop(a);
    RevokeDragDrop(b);
    CoreTest::TearDown();
  }
  // Runs the loop with the script's input, from the press at (150, 150) on A.
  HRESULT Drag(DWORD allowed = DROPEFFECT_COPY) {
    result = DoDragDrop(&data, &source, allowed, &effect);
    EXPECT_TRUE(script.done()) << "the loop ended before its input";
    return result;
  }

  Log log;
  HWND a = nullptr, b = nullptr, child = nullptr;
  LoggingTarget targetA{"A", &log};
  LoggingTarget targetB{"B", &log};
  CountedData data;
  LoggingSource source{&log};
  Script script{bench};
  DWORD effect = 0xFF;
  HRESULT result = E_FAIL;
};

TEST_F(DragLoopTest, ADropOnAnotherWindowGoesThroughEnterOverAndDrop) {
  script.Move(420, 120).Move(430, 130).Then(ReleaseLeft);
  EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
  EXPECT_EQ(Join(log), "A enter 150,150; A leave; B enter 420,120; B over 430,130; "
                       "B drop 430,130 up");
  // The target's answer is cut to what the source allows.
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(targetB.seenData, &data);
  EXPECT_NE(source.captureDuring, nullptr);
  EXPECT_NE(source.captureDuring, a);  // the loop's own window holds the pointer
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(data.refs, 0);
  EXPECT_EQ(source.refs, 0);
  EXPECT_EQ(targetB.refs, 1);  // the registration's own reference only
  EXPECT_EQ(targetA.refs, 1);
}

TEST_F(DragLoopTest, EscapeCancelsAndTheTargetHearsLeave) {
  script.Move(420, 120).Then([] { core::InputKey(VK_ESCAPE, true); });
  EXPECT_EQ(Drag(), DRAGDROP_S_CANCEL);
  core::InputKey(VK_ESCAPE, false);
  EXPECT_EQ(Join(log), "A enter 150,150; A leave; B enter 420,120; B leave");
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(targetB.refs, 1);
  EXPECT_EQ(data.refs, 0);
}

TEST_F(DragLoopTest, ARefusingTargetGetsNoDropAndTheForbiddenCursorShows) {
  RevokeDragDrop(b);
  LoggingTarget refusing("B", &log, DROPEFFECT_NONE);
  ASSERT_EQ(RegisterDragDrop(b, &refusing), S_OK);
  script.Move(420, 120);
  script.Then([&] {
    EXPECT_EQ(bench.driver().cursor(), platform::CursorShape::No);
    ReleaseLeft();
  });
  EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
  EXPECT_EQ(Join(log), "A enter 150,150; A leave; B enter 420,120; B leave");
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(source.feedback, (std::vector<DWORD>{DROPEFFECT_COPY, DROPEFFECT_NONE}));
  RevokeDragDrop(b);
  EXPECT_EQ(refusing.refs, 0);
}

TEST_F(DragLoopTest, AChildWindowPassesTheDragToItsRegisteredAncestor) {
  script.Move(460, 160).Then(ReleaseLeft);
  EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
  EXPECT_EQ(Join(log), "A enter 150,150; A leave; B enter 460,160; B drop 460,160 up");
}

TEST_F(DragLoopTest, KeysReachTheTargetAndOutsideEveryWindowNothingIsTold) {
  script.Then([] { core::InputKey(VK_SHIFT, true); })
      .Move(160, 160)
      .Move(350, 150)  // between the windows
      .Then(ReleaseLeft);
  EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
  EXPECT_EQ(Join(log), "A enter 150,150; A over 150,150 shift; A over 160,160 shift; A leave");
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  core::InputKey(VK_SHIFT, false);
}

TEST_F(DragLoopTest, NoMoreInputEndsTheDragAsACancel) {
  script.Move(420, 120);
  EXPECT_EQ(Drag(), DRAGDROP_S_CANCEL);
  EXPECT_EQ(Join(log), "A enter 150,150; A leave; B enter 420,120; B leave");
}

TEST_F(DragLoopTest, AQuitEndsTheDragAndIsHandedOn) {
  script.Then([] { PostQuitMessage(7); });
  EXPECT_EQ(Drag(), DRAGDROP_S_CANCEL);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m.wParam, 7u);
}

// A target whose window goes while the drag is over it is never called again, and its
// reference is given back once.
TEST_F(DragLoopTest, ATargetWhoseWindowGoesIsForgotten) {
  targetB.onEnter = [&] { RevokeDragDrop(b); };
  script.Move(420, 120).Move(430, 130).Then(ReleaseLeft);
  EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
  EXPECT_EQ(Join(log), "A enter 150,150; A leave; B enter 420,120");
  EXPECT_EQ(targetB.refs, 0);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
}

TEST_F(DragLoopTest, BadArgumentsAndASecondDragAreRefused) {
  EXPECT_EQ(DoDragDrop(nullptr, &source, DROPEFFECT_COPY, &effect), E_INVALIDARG);
  EXPECT_EQ(DoDragDrop(&data, nullptr, DROPEFFECT_COPY, &effect), E_INVALIDARG);
  EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY, nullptr), E_INVALIDARG);
  HRESULT inner = S_OK;
  targetA.onEnter = [&] { inner = DoDragDrop(&data, &source, DROPEFFECT_COPY, &effect); };
  script.Then(ReleaseLeft);
  Drag();
  EXPECT_EQ(inner, E_UNEXPECTED);
  EXPECT_EQ(data.refs, 0);
}

TEST(ReleaseStgMedium, AReleaseObjectKeepsTheBlockAndAPlainBlockIsFreed) {
  CountedData owner;
  owner.refs = 1;
  HGLOBAL kept = GlobalAlloc(0, 8), given = GlobalAlloc(0, 8);
  STGMEDIUM withOwner{TYMED_HGLOBAL, kept, &owner};
  EXPECT_EQ(ReleaseStgMedium(&withOwner), S_OK);
  EXPECT_EQ(owner.refs, 0);
  EXPECT_EQ(GlobalSize(kept), 8u);
  STGMEDIUM plain{TYMED_HGLOBAL, given, nullptr};
  EXPECT_EQ(ReleaseStgMedium(&plain), S_OK);
  EXPECT_EQ(GlobalSize(given), 0u);
  EXPECT_EQ(plain.hGlobal, nullptr);
  EXPECT_EQ(ReleaseStgMedium(nullptr), E_INVALIDARG);
  GlobalFree(kept);
}

}  // namespace
}  // namespace zar::coretest
