// Drops from another program through XDND, played by a child process with raw Xlib calls: our
// window with a drop target says it is XdndAware, text arrives as the platform's text formats, a
// registered format's bytes under the atom of its name, a file list as dropped files on a window
// that accepts them, and refusals come back as such.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "X11Fixture.h"
#include "XdndSupport.h"
#include "platform/win/clipboard.h"
#include "platform/win/shellapi.h"
#include "platform/x11/testkit/X11ForeignDragSource.h"

namespace zar::x11test {
namespace {

using Data = std::vector<std::pair<std::string, std::string>>;

std::string Show(const ForeignDragSource::Answer& a) {
  return std::string(a.answered ? "answered" : "silent") + (a.accepted ? " accepted " : " refused ") +
         a.action;
}

// Another program drags `data` into `window` at (x, y), proposing `action`, and drops (or
// leaves). Its report: the answer to the position, the answer to the drop, the types asked for.
std::string ForeignDrag(XId window, const Data& data, int x, int y, const std::string& action,
                        bool drop, const std::function<void()>& pump) {
  const std::string display = XServer::Shared().name();
  return RunInChild(
      [=] {
        ForeignDragSource source(display, nullptr);
        if (!source.ok()) return std::string("no display");
        source.Offer(data);
        source.Enter(window);
        std::string report = Show(source.Position(window, x, y, action));
        if (!drop) {
          source.Leave(window);
          return report;
        }
        report += " | " + Show(source.Drop(window)) + " |";
        for (const std::string& t : source.requested()) report += " " + t;
        return report;
      },
      pump);
}

class XdndTargetTest : public X11Test {
 protected:
  std::function<void()> Pump() {
    return [this] {
      driver_->wait(2);
      PumpHeadless();
    };
  }
};

TEST_F(XdndTargetTest, TextFromAnotherProgramDropsOnARegisteredTarget) {
  HWND hwnd = CreateTestWindow(100, 100, 200, 150, 1);
  RecordingDropTarget target(CF_UNICODETEXT);
  ASSERT_EQ(RegisterDragDrop(hwnd, &target), S_OK);
  Settle();
  EXPECT_EQ(user_->Property32(XWin(hwnd), "XdndAware"), std::vector<long>{5});

  // Four types: the list comes through XdndTypeList; the best text type is the one read.
  const Data data = {{"text/uri-list", "file:///tmp/x\r\n"},
                     {"UTF8_STRING", "not this one"},
                     {"text/plain;charset=utf-8", "h\xC3\xA9llo \xE2\x82\xAC"},
                     {"application/x-nobody", "?"}};
  const std::string report =
      ForeignDrag(XWin(hwnd), data, 150, 160, "XdndActionMove", true, Pump());
  // A proposed move may be answered with a copy, which is all the target takes.
  EXPECT_EQ(report,
            "answered accepted XdndActionCopy | answered accepted XdndActionCopy | "
            "text/plain;charset=utf-8");
  EXPECT_EQ(target.events, (std::vector<std::string>{"enter", "drop"}));
  EXPECT_EQ(target.allowed, static_cast<DWORD>(DROPEFFECT_MOVE | DROPEFFECT_COPY));
  EXPECT_EQ(target.dropPoint.x, 150);
  EXPECT_EQ(target.dropPoint.y, 160);
  const std::u16string expected = u"h\u00e9llo \u20ac";
  ASSERT_EQ(target.bytes.size(), (expected.size() + 1) * 2);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(target.bytes.data())), expected);

  ASSERT_EQ(RevokeDragDrop(hwnd), S_OK);
  Settle();
  EXPECT_TRUE(user_->Property32(XWin(hwnd), "XdndAware").empty());
  DestroyWindow(hwnd);
}

TEST_F(XdndTargetTest, ARegisteredFormatTravelsUnderItsNameAndWhatIsNotOfferedIsRefused) {
  const UINT format = RegisterClipboardFormatA("application/x-zar-xdnd-test");
  HWND hwnd = CreateTestWindow(100, 100, 200, 150, 2);
  RecordingDropTarget target(format);
  ASSERT_EQ(RegisterDragDrop(hwnd, &target), S_OK);
  Settle();

  // Text only: the target hears the drag but refuses it; the drop is refused and nothing read.
  EXPECT_EQ(ForeignDrag(XWin(hwnd), {{"text/plain", "x"}}, 120, 120, "XdndActionCopy", true,
                        Pump()),
            "answered refused  | answered refused  |");
  EXPECT_EQ(target.events, (std::vector<std::string>{"enter", "leave"}));
  EXPECT_TRUE(target.bytes.empty());

  // A drag that leaves again.
  target.events.clear();
  EXPECT_EQ(ForeignDrag(XWin(hwnd), {{"application/x-zar-xdnd-test", "ab"}}, 120, 120,
                        "XdndActionCopy", false, Pump()),
            "answered accepted XdndActionCopy");
  Settle();
  EXPECT_EQ(target.events, (std::vector<std::string>{"enter", "leave"}));

  // Bytes with zeros in them arrive whole.
  target.events.clear();
  const std::string bytes("\x01\x00\x02\x00\xff", 5);
  EXPECT_EQ(ForeignDrag(XWin(hwnd), {{"application/x-zar-xdnd-test", bytes}}, 120, 120,
                        "XdndActionCopy", true, Pump()),
            "answered accepted XdndActionCopy | answered accepted XdndActionCopy | "
            "application/x-zar-xdnd-test");
  EXPECT_EQ(target.events, (std::vector<std::string>{"enter", "drop"}));
  EXPECT_EQ(target.bytes, bytes);
  RevokeDragDrop(hwnd);
  DestroyWindow(hwnd);
}

TEST_F(XdndTargetTest, AFileListDropsAsDroppedFilesOnAWindowThatAcceptsThem) {
  HWND hwnd = CreateTestWindow(100, 100, 200, 150, 3, 0, WS_EX_ACCEPTFILES);
  Settle();
  EXPECT_EQ(user_->Property32(XWin(hwnd), "XdndAware"), std::vector<long>{5});
  const Data data = {{"text/plain", "not read"},
                     {"text/uri-list",
                      "file:///tmp/a%20b.txt\r\nhttp://example.org/x\r\n# note\r\n"
                      "file://localhost/etc/hosts\r\nfile://elsewhere/x\r\n"}};
  EXPECT_EQ(ForeignDrag(XWin(hwnd), data, 130, 140, "XdndActionCopy", true, Pump()),
            "answered accepted XdndActionCopy | answered accepted XdndActionCopy | "
            "text/uri-list");
  Settle();
  const std::vector<Logged> drops = LogOf(WM_DROPFILES);
  ASSERT_EQ(drops.size(), 1u);
  HDROP drop = reinterpret_cast<HDROP>(drops[0].wParam);
  ASSERT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 2u);
  char path[260];
  DragQueryFileA(drop, 0, path, sizeof path);
  EXPECT_STREQ(path, "/tmp/a b.txt");
  DragQueryFileA(drop, 1, path, sizeof path);
  EXPECT_STREQ(path, "/etc/hosts");
  POINT at{};
  EXPECT_TRUE(DragQueryPoint(drop, &at));
  EXPECT_EQ(at.x, 30);
  EXPECT_EQ(at.y, 40);
  DragFinish(drop);

  // Without a file list there is nothing such a window takes.
  EXPECT_EQ(ForeignDrag(XWin(hwnd), {{"text/plain", "x"}}, 130, 140, "XdndActionCopy", true,
                        Pump()),
            "answered refused  | answered refused  |");
  DragAcceptFiles(hwnd, FALSE);
  Settle();
  EXPECT_TRUE(user_->Property32(XWin(hwnd), "XdndAware").empty());
  DestroyWindow(hwnd);
}

}  // namespace
}  // namespace zar::x11test
