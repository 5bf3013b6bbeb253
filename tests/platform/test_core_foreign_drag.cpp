// Another program's drag over our windows as core hears it from the driver: which top-level
// windows say they take drops, the registered target under the pointer told enter, over, leave
// and drop with the allowed effects, the data fetched through the driver only during the drop
// and once per type, a target revoked meanwhile never called again, and every reference given
// back (the leak check watches the data object).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/InputSink.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "platform/win/ole.h"
#include "platform/win/shellapi.h"
#include "tests/platform/CoreTestSupport.h"

namespace zar::coretest {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Logs what it hears; asks for its format's data on enter (there are none yet) and on drop.
class TextTarget : public IDropTarget {
 public:
  TextTarget(const char* name, std::vector<std::string>* log) : name_(name), log_(log) {}
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT DragEnter(IDataObject* data, DWORD, POINTL p, DWORD* effect) override {
    STGMEDIUM medium{TYMED_NULL, nullptr, nullptr};
    FORMATETC f = Text();
    const HRESULT early = data->GetData(&f, &medium);
    log_->push_back(std::string(name_) + " enter " + std::to_string(p.x) + " allowed " +
                    std::to_string(*effect) + (early == E_UNEXPECTED ? " no data yet" : " data?"));
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL p, DWORD* effect) override {
    log_->push_back(std::string(name_) + " over " + std::to_string(p.x));
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragLeave() override {
    log_->push_back(std::string(name_) + " leave");
    return S_OK;
  }
  HRESULT Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    std::string text;
    for (int i = 0; i < 2; ++i) {  // the second read comes from what the first fetched
      FORMATETC f = Text();
      STGMEDIUM medium{TYMED_NULL, nullptr, nullptr};
      if (data->GetData(&f, &medium) != S_OK) continue;
      const auto* p = static_cast<const char16_t*>(GlobalLock(medium.hGlobal));
      text = win::Utf16ToUtf8(std::u16string(p, p + GlobalSize(medium.hGlobal) / 2 - 1));
      GlobalUnlock(medium.hGlobal);
      ReleaseStgMedium(&medium);
    }
    log_->push_back(std::string(name_) + " drop " + text);
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
  ULONG refs = 0;

 private:
  static FORMATETC Text() {
    return FORMATETC{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  }
  const char* name_;
  std::vector<std::string>* log_;
};

class ForeignDragTest : public CoreTest {
 protected:
  platform::NativeWindowId Id(HWND top) { return reinterpret_cast<uintptr_t>(top); }
};

TEST_F(ForeignDragTest, TopLevelWindowsSayWhetherTheyTakeDrops) {
  HWND top = MakeTop("top", RECT{0, 0, 200, 100});
  HWND child = MakeChild("child", top, RECT{0, 0, 50, 50});
  std::vector<std::string> log;
  TextTarget target("t", &log);
  EXPECT_FALSE(bench.driver().dropAware(Id(top)));
  ASSERT_EQ(RegisterDragDrop(child, &target), S_OK);
  EXPECT_TRUE(bench.driver().dropAware(Id(top)));
  DragAcceptFiles(top, TRUE);
  ASSERT_EQ(RevokeDragDrop(child), S_OK);
  EXPECT_TRUE(bench.driver().dropAware(Id(top))) << "it still accepts dropped files";
  DragAcceptFiles(top, FALSE);
  EXPECT_FALSE(bench.driver().dropAware(Id(top)));
  // A window made with the style says so from the start.
  HWND files = MakeTop("files", RECT{300, 0, 400, 100}, TopOptions{WS_POPUP | WS_VISIBLE, WS_EX_ACCEPTFILES});
  EXPECT_TRUE(bench.driver().dropAware(Id(files)));
}

TEST_F(ForeignDragTest, TheTargetUnderThePointerHearsTheDragAndReadsTheDataOnlyAtTheDrop) {
  HWND top = MakeTop("top", RECT{100, 100, 300, 200});
  HWND left = MakeChild("left", top, RECT{0, 0, 100, 100});
  HWND right = MakeChild("right", top, RECT{100, 0, 200, 100});
  std::vector<std::string> log;
  TextTarget a("a", &log), b("b", &log);
  ASSERT_EQ(RegisterDragDrop(left, &a), S_OK);
  ASSERT_EQ(RegisterDragDrop(right, &b), S_OK);
  bench.driver().SetForeignDropData({{"UTF8_STRING", Bytes("h\xC3\xA9")}, {"text/plain", Bytes("no")}});

  core::InputForeignDragEnter(Id(top), {"text/plain", "UTF8_STRING"});
  EXPECT_EQ(core::InputForeignDragPosition(Id(top), 120, 150, platform::DropMove), platform::DropCopy);
  EXPECT_EQ(core::InputForeignDragPosition(Id(top), 130, 150, platform::DropMove), platform::DropCopy);
  EXPECT_EQ(core::InputForeignDragPosition(Id(top), 250, 150, platform::DropCopy), platform::DropCopy);
  // A drop reported for another window is not this drag's.
  EXPECT_EQ(core::InputForeignDrop(Id(top) + 1), platform::DropNone);
  EXPECT_EQ(core::InputForeignDrop(Id(top)), platform::DropCopy);
  EXPECT_EQ(log, (std::vector<std::string>{"a enter 120 allowed 3 no data yet", "a over 130", "a leave",
                                           "b enter 250 allowed 1 no data yet", "b drop h\xC3\xA9"}));
  EXPECT_EQ(bench.driver().dropFetches(), std::vector<std::string>{"UTF8_STRING"});
  EXPECT_EQ(a.refs, 1u);
  EXPECT_EQ(b.refs, 1u);
  RevokeDragDrop(left);
  RevokeDragDrop(right);
}

TEST_F(ForeignDragTest, ATargetRevokedOrLeftIsNeverCalledAgain) {
  HWND top = MakeTop("top", RECT{0, 0, 200, 100});
  std::vector<std::string> log;
  TextTarget a("a", &log);
  ASSERT_EQ(RegisterDragDrop(top, &a), S_OK);
  bench.driver().SetForeignDropData({{"UTF8_STRING", Bytes("x")}});

  core::InputForeignDragEnter(Id(top), {"UTF8_STRING"});
  core::InputForeignDragPosition(Id(top), 10, 10, platform::DropCopy);
  ASSERT_EQ(RevokeDragDrop(top), S_OK);
  EXPECT_EQ(core::InputForeignDrop(Id(top)), platform::DropNone);

  ASSERT_EQ(RegisterDragDrop(top, &a), S_OK);
  core::InputForeignDragEnter(Id(top), {"UTF8_STRING"});
  core::InputForeignDragPosition(Id(top), 20, 10, platform::DropCopy);
  core::InputForeignDragLeave(Id(top));
  // Positions after the leave belong to no drag.
  EXPECT_EQ(core::InputForeignDragPosition(Id(top), 30, 10, platform::DropCopy), platform::DropNone);
  EXPECT_EQ(log, (std::vector<std::string>{"a enter 10 allowed 1 no data yet",
                                           "a enter 20 allowed 1 no data yet", "a leave"}));
  EXPECT_TRUE(bench.driver().dropFetches().empty());
  EXPECT_EQ(a.refs, 1u);
  RevokeDragDrop(top);
}

}  // namespace
}  // namespace zar::coretest
