// The window base as a drop target and a drag source.
#include <gtest/gtest.h>

#include "platform/core/CoreState.h"
#include "platform/win/kernel.h"
#include "platform/win/ole.h"
#include "tests/window/OneFormatData.h"
#include "tests/window/WndTestSupport.h"

namespace zar::wndtest {
namespace {

constexpr CLIPFORMAT kFormat = 0xC123;

tagFORMATETC Format(CLIPFORMAT format) {
  return tagFORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// A data object that offers one format and hands out a fixed medium; one that keeps the block
// names itself as the medium's release object, as the library's own does.
class FakeData : public dragtest::OneFormatData {
 public:
  FakeData(CLIPFORMAT format, DWORD tymed, HGLOBAL handle, bool keepsBlock = true)
      : OneFormatData(format), tymed_(tymed), handle_(handle), keepsBlock_(keepsBlock) {}

 protected:
  STGMEDIUM Medium() override { return STGMEDIUM{tymed_, handle_, keepsBlock_ ? this : nullptr}; }

 private:
  DWORD tymed_;
  HGLOBAL handle_;
  bool keepsBlock_;
};

class DragDropTest : public WndTest {
 protected:
  void SetUp() override {
    WndTest::SetUp();
    ASSERT_TRUE(wnd.CreateTop(ZARRect(100, 100, 300, 200)));
    block = GlobalAlloc(0, 16);
  }
  void TearDown() override {
    GlobalFree(block);
    WndTest::TearDown();
  }
  DWORD Enter(IDataObject* data) {
    DWORD effect = 0xFF;
    EXPECT_EQ(wnd.DragEnter(data, MK_LBUTTON, POINTL{150, 150}, &effect), S_OK);
    return effect;
  }
  DWORD DropOn(IDataObject* data) {
    DWORD effect = 0xFF;
    EXPECT_EQ(wnd.Drop(data, 0, POINTL{150, 150}, &effect), S_OK);
    return effect;
  }

  ProbeWnd wnd;
  HGLOBAL block = nullptr;
  tagFORMATETC accepted = Format(kFormat);
};

TEST_F(DragDropTest, RegistrationIsOncePerWindowAndGoesWithIt) {
  const HWND hwnd = wnd.GetSafeHwnd();
  wnd.RegisterDragDrop();
  wnd.RegisterDragDrop();
  EXPECT_EQ(core::DropTargetOf(hwnd), static_cast<IDropTarget*>(&wnd));
  wnd.DestroyWindow();
  EXPECT_EQ(core::DropTargetOf(hwnd), nullptr);
}

// A window that refuses to be destroyed stays what it was, a drop target included.
TEST_F(DragDropTest, ARefusedDestructionKeepsTheRegistration) {
  wnd.RegisterDragDrop();
  wnd.allowDestroy = false;
  EXPECT_EQ(wnd.DestroyWindow(), FALSE);
  EXPECT_EQ(core::DropTargetOf(wnd.GetSafeHwnd()), static_cast<IDropTarget*>(&wnd));
  wnd.allowDestroy = true;
}

TEST_F(DragDropTest, DragEnterAnswersCopyOnlyForTheAcceptableFormat) {
  FakeData offered(kFormat, TYMED_HGLOBAL, block);
  FakeData other(kFormat + 1, TYMED_HGLOBAL, block);
  EXPECT_EQ(Enter(&offered), static_cast<DWORD>(DROPEFFECT_NONE));  // accepts no drop at all
  wnd.acceptableFormat = &accepted;
  EXPECT_EQ(Enter(&other), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(Enter(&offered), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(ZARWnd::pCurrentDragData, &offered);
}

TEST_F(DragDropTest, DragOverTestsTheRememberedData) {
  wnd.acceptableFormat = &accepted;
  FakeData offered(kFormat, TYMED_HGLOBAL, block);
  FakeData other(kFormat + 1, TYMED_HGLOBAL, block);
  DWORD effect = 0xFF;
  Enter(&offered);
  EXPECT_EQ(wnd.DragOver(MK_LBUTTON, POINTL{160, 160}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  Enter(&other);
  EXPECT_EQ(wnd.DragOver(MK_LBUTTON, POINTL{160, 160}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
}

TEST_F(DragDropTest, ADropHandsTheSourcesBlockOver) {
  wnd.acceptableFormat = &accepted;
  FakeData offered(kFormat, TYMED_HGLOBAL, block);
  EXPECT_EQ(DropOn(&offered), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(wnd.Only({"GetFromDragSource"}),
            "GetFromDragSource " + std::to_string(reinterpret_cast<uintptr_t>(block)));
  EXPECT_EQ(GlobalSize(block), 16u);  // still the source's
}

// Another program's data come as a block of the receiver's own, which it frees after the drop.
TEST_F(DragDropTest, AForeignBlockIsFreedByTheReceiver) {
  wnd.acceptableFormat = &accepted;
  HGLOBAL foreign = GlobalAlloc(0, 4);
  FakeData offered(kFormat, TYMED_HGLOBAL, foreign, false);
  EXPECT_EQ(DropOn(&offered), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(GlobalSize(foreign), 0u);
  EXPECT_EQ(ZARWnd::pCurrentDragData, nullptr);
}

// An empty block of another program never reaches the window and is freed all the same.
TEST_F(DragDropTest, AnEmptyBlockIsRefusedAndFreed) {
  wnd.acceptableFormat = &accepted;
  HGLOBAL empty = GlobalAlloc(0, 0);
  FakeData offered(kFormat, TYMED_HGLOBAL, empty, false);
  EXPECT_EQ(DropOn(&offered), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(wnd.Only({"GetFromDragSource"}), "");
}

TEST_F(DragDropTest, RefusedDrops) {
  FakeData offered(kFormat, TYMED_HGLOBAL, block);
  FakeData other(kFormat + 1, TYMED_HGLOBAL, block);
  FakeData stream(kFormat, 4 /* a stream medium */, block);
  EXPECT_EQ(DropOn(&offered), static_cast<DWORD>(DROPEFFECT_NONE));  // no acceptable format
  wnd.acceptableFormat = &accepted;
  EXPECT_EQ(DropOn(&other), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(DropOn(&stream), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(wnd.Only({"GetFromDragSource"}), "");
  wnd.takeDrop = false;
  EXPECT_EQ(DropOn(&offered), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_NE(wnd.Only({"GetFromDragSource"}), "");
}

TEST_F(DragDropTest, TheSourceGoesOnUntilEscapeOrRelease) {
  struct {
    BOOL escape;
    DWORD keys;
    HRESULT expected;
  } cases[] = {{TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
               {TRUE, 0, DRAGDROP_S_CANCEL},
               {FALSE, 0, DRAGDROP_S_DROP},
               {FALSE, MK_RBUTTON, DRAGDROP_S_DROP},
               {FALSE, MK_LBUTTON, S_OK},
               {FALSE, MK_LBUTTON | MK_SHIFT, S_OK}};
  for (const auto& c : cases)
    EXPECT_EQ(wnd.QueryContinueDrag(c.escape, c.keys), c.expected) << c.escape << " " << c.keys;
}

TEST_F(DragDropTest, NoEffectShowsTheForbiddenSign) {
  EXPECT_EQ(wnd.GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
  EXPECT_EQ(wnd.GiveFeedback(DROPEFFECT_NONE), S_OK);
  EXPECT_EQ(bench_.driver().cursor(), platform::CursorShape::No);
}

TEST_F(DragDropTest, InterfacesAnswerForThemselves) {
  void* object = nullptr;
  EXPECT_EQ(wnd.QueryInterface(IID_IDropTarget, &object), S_OK);
  EXPECT_EQ(object, static_cast<IDropTarget*>(&wnd));
  EXPECT_EQ(wnd.QueryInterface(IID_IDropSource, &object), S_OK);
  EXPECT_EQ(object, static_cast<IDropSource*>(&wnd));
  EXPECT_EQ(wnd.QueryInterface(IID_IDataObject, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
}

TEST_F(DragDropTest, TheDraggedBlockIsAlwaysFreed) {
  HGLOBAL dragged = GlobalAlloc(0, 8);
  ASSERT_NE(GlobalLock(dragged), nullptr);
  wnd.DragThisHandleThenFree(dragged, kFormat);
  EXPECT_EQ(GlobalSize(dragged), 0u);  // gone
  EXPECT_FALSE(ZARWnd::IsDragInProgress());
}

}  // namespace
}  // namespace zar::wndtest
