// A small host of an installed ZarGui: an application with its own resource set, a window that
// paints a gradient and a line of text and counts its clicks, a dialog loaded by number whose OK
// button is clicked, and a frame window with a menu bar, a status bar and a dialog of a few
// controls as its view, whose menu command is clicked; all driven through the installed
// headless test bench. Exits 0 when
// what the bench reads back is right, 1 (with the reason on standard error) otherwise.
#ifdef ZAR_CONSUMER_IN_TREE
// Built with ZarGui as a subproject, the headers are found from the source tree.
#include "platform/headless/testkit/Bench.h"
#include "platform/headless/testkit/Png.h"
#include "zargui.h"
#else
#include <zargui/platform/headless/testkit/Bench.h>
#include <zargui/platform/headless/testkit/Png.h>
#include <zargui/zargui.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

static_assert(ZARGUI_VERSION_MAJOR == 0 && ZARGUI_VERSION >= 100, "ZarGui 0.1 or later");

namespace {

constexpr int kStringClicks = 100;
constexpr int kStringGreeting = 101;
const CLR kLeft(200, 0, 0);
const CLR kRight(0, 0, 200);
const CLR kText(255, 255, 255);

// The frame's resources: menu 1, dialog 2 (the view), dialog 3 (the status bar), its commands
// and the string command 200 shows.
constexpr int kMainMenu = 1, kViewDialog = 2, kStatusBarDialog = 3;
constexpr int kCommandHello = 200, kCommandExit = 201;
constexpr int kStringHello = 102;

std::u16string Text(const ZARString& s);

// The main window: a menu bar from the set, a status bar along its bottom and a dialog of a few
// controls filling what the bars leave. The frame is made with new; destroying its window ends
// it, and with it the bars (it owns them) and the view (this class owns that).
class ConsumerFrame : public ZARFrameWnd {
 public:
  ConsumerFrame() : ZARFrameWnd(ZARSize(320, 200)) {}

  // Called by SetFrameWnd once the window exists.
  void FillFrame() override {
    SetMenu(kMainMenu);
    m_status = new ZARStatusBar(this, kStatusBarDialog);
    AddControlBar(m_status);
    m_view = std::make_unique<ZARDialog>(this, kViewDialog);
    m_view->Create(static_cast<int>(WS_CHILD | WS_VISIBLE));
    SetChild(m_view.get());
  }

  static bool IsFrameCommand(int id) { return id == kCommandHello || id == kCommandExit; }

  // The menu's commands, handed over by the application.
  void RunCommand(int id) {
    if (id == kCommandExit) {
      ::PostQuitMessage(0);
      return;
    }
    ++hellos;
    const std::u16string hello = Text(static_cast<ZARApplication*>(AfxGetApp())->GetString(kStringHello));
    m_status->SetPaneText(0, reinterpret_cast<const unsigned short*>(hello.c_str()));
  }

  int hellos = 0;

 private:
  ZARStatusBar* m_status = nullptr;
  std::unique_ptr<ZARDialog> m_view;
};

class ConsumerApp : public ZARApplication {
 public:
  // Without ZAR_CONSUMER_RESOURCE the set beside the program under its own name.
#ifdef ZAR_CONSUMER_RESOURCE
  ConsumerApp() : ZARApplication(ZARString("Consumer"), ZAR_CONSUMER_RESOURCE) {}
#else
  ConsumerApp() : ZARApplication(ZARString("Consumer"), nullptr) {}
#endif
  void LoadFile(const unsigned short*) override {}
  bool CanCloseApplication() override { return true; }

  // A command goes from the frame to the application: the frame's commands go back to it. The
  // probe says they are handled, which keeps their menu items enabled.
  bool OnZARCommand(int code, int id, void* data) override {
    auto* frame = dynamic_cast<ConsumerFrame*>(GetFrameWnd());
    if (frame && code == kCommand && ConsumerFrame::IsFrameCommand(id)) {
      frame->RunCommand(id);
      return true;
    }
    return ZARApplication::OnZARCommand(code, id, data);
  }
  bool OnZARCommandProbe(int code, int id) override {
    return (code == kCommand && ConsumerFrame::IsFrameCommand(id)) ||
           ZARApplication::OnZARCommandProbe(code, id);
  }
};

std::u16string Text(const ZARString& s) {
  const unsigned short* units = s;
  std::u16string text;
  for (; units && *units; ++units) text.push_back(static_cast<char16_t>(*units));
  return text;
}

class ClickCounterWnd : public ZARWnd {
 public:
  int clicks = 0;

  bool OnZARLButtonDown(unsigned flags, ZARPoint point) override {
    ++clicks;
    ZARWnd::InvalidateRect(nullptr);
    return ZARWnd::OnZARLButtonDown(flags, point);
  }

  void UpdateWindow() override {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (!dc) return;
    ZARRect client;
    GetClientRect(&client);
    ZARTrueColorDC surface(&client);
    surface.FillRectHorizontalGradation(&client, &client, kLeft, kRight);
    std::u16string line = Text(AfxZARApp().GetString(kStringClicks));
    for (char c : std::to_string(clicks)) line.push_back(static_cast<char16_t>(c));
    ZARRect textRect(8, 8, client.right, client.bottom);
    surface.TextOutA(AfxZARApp().GetFont(0), &textRect,
                     reinterpret_cast<const unsigned short*>(line.c_str()), 0, kText, 1.0f);
    surface.SetToDevice(dc, nullptr, 0, 0);
    ::EndPaint(m_hWnd, &paint);
  }

 private:
  static ConsumerApp& AfxZARApp() { return *static_cast<ConsumerApp*>(AfxGetApp()); }
};

// Dialog 1 of the consumer's set; OK hides it.
class ConsumerDialog : public ZARDialog {
 public:
  ConsumerDialog() : ZARDialog(nullptr, 1) {}
  ~ConsumerDialog() override { DestroyWindow(); }
  void OnOK() override {
    okRan = true;
    ShowWindow(SW_HIDE);
  }
  bool okRan = false;
};

int failures = 0;
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "zarconsumer: %s\n", what);
    ++failures;
  }
}

uint32_t Rgb(const CLR& c) {
  return static_cast<uint32_t>(c.red) << 16 | static_cast<uint32_t>(c.green) << 8 | c.blue;
}

}  // namespace

int main() {
  zar::test::Bench bench(520, 320);
  ConsumerApp app;
  Check(app.GetApplicationLanguage() == 1, "the resource set beside the program did not open");
  Check(Text(app.GetString(kStringGreeting)) == u"Hello from an installed ZarGui",
        "string 101 of the set is not the script's");
  Check(app.InitInstance() != 0, "InitInstance failed");

  const ZARRect counterRect(20, 20, 260, 100);  // 240 x 80
  ClickCounterWnd wnd;
  Check(wnd.Create(nullptr, "counter", static_cast<int>(WS_POPUP), counterRect), "Create failed");
  wnd.ShowWindow(SW_SHOW);
  bench.Pump();

  // The gradient: the start colour in the first column, nearly the end colour in the last.
  Check(bench.ScreenPixel(20, 90) == Rgb(kLeft), "the window's left edge is not the start colour");
  const uint32_t right = bench.ScreenPixel(259, 90);
  Check((right & 0xFF) >= 190 && (right >> 16) <= 10, "the window's right edge is not blue");
  Check(bench.ScreenPixel(19, 90) != Rgb(kLeft), "the window is wider than it was made");

  const zar::core::Image before = bench.Window(wnd.m_hWnd);
  for (int i = 0; i < 3; ++i) bench.Click(100, 60);
  Check(wnd.clicks == 3, "three clicks did not reach the window");
  // "Clicks: 3" in white on the gradient, which has no green: green pixels are the text's.
  int inked = 0;
  for (int y = counterRect.top; y < counterRect.bottom; ++y)
    for (int x = counterRect.left; x < counterRect.right; ++x)
      if ((bench.ScreenPixel(x, y) >> 8 & 0xFF) > 150) ++inked;
  Check(inked > 40, "no text was drawn");
  Check(bench.Window(wnd.m_hWnd).pixels != before.pixels, "the count was not repainted");
  if (const char* shot = std::getenv("ZAR_CONSUMER_SCREENSHOT")) zar::test::SavePng(bench.Screen(), shot);

  wnd.DestroyWindow();
  bench.Pump();

  // The dialog from the set, and a click on the OK button of its dialog bar.
  ConsumerDialog dialog;
  Check(dialog.Create(static_cast<int>(WS_POPUP)), "the dialog was not created");
  bench.Pump();
  Check(dialog.IsWindowVisible(), "the dialog is not shown");
  ZARRect window;
  dialog.GetWindowRect(&window);
  Check(window.left == 300 && window.top == 20 && window.right - window.left == 200,
        "the dialog is not where its record puts it");
  const ZARRect ok = dialog.GetDlgItemRect(ZARDialog::IdOK);
  Check(ok.right > ok.left, "the dialog has no OK button");
  const int okX = window.left + (ok.left + ok.right) / 2, okY = window.top + (ok.top + ok.bottom) / 2;
  const uint32_t desktop = bench.ScreenPixel(10, 150);
  Check(bench.ScreenPixel(okX, okY) != desktop, "the OK button is not on the screen");
  // Under the pointer the button has its hover look; pressed, another one.
  bench.MoveTo(okX, okY);
  const zar::core::Image hover = bench.Screen();
  bench.Press();
  const zar::core::Image pressed = bench.Screen();
  int changed = 0;
  for (int y = window.top + ok.top; y < window.top + ok.bottom; ++y)
    for (int x = window.left + ok.left; x < window.left + ok.right; ++x)
      if (hover.At(x, y) != pressed.At(x, y)) ++changed;
  Check(changed > 0, "the pressed OK button looks as it did under the pointer");
  Check(!dialog.okRan, "OnOK ran before the button was released");
  bench.Release();
  Check(dialog.okRan, "OnOK did not run");
  Check(bench.ScreenPixel(okX, okY) == desktop, "the dialog still shows after OnOK hid it");

  // The frame: menu bar, status bar and view, then File > Say hello clicked.
  auto* frame = new ConsumerFrame;  // deleted with its window
  app.SetFrameWnd(frame);
  frame->SetWindowPos(nullptr, 0, 0, 480, 300, SWP_NOZORDER);
  frame->ShowWindow(SW_SHOW);
  Check(frame->IsWindow(), "the frame was not created");
  bench.Pump();
  Check(frame->GetChild() && frame->GetChild()->IsWindowVisible(), "the frame's view is not shown");
  ZARStatusBar* status = frame->GetStatusBar();
  auto pane = [status] {
    unsigned short text[ZARStatusBar::kPaneTextUnits] = {0};
    status->GetPaneText(0, text, ZARStatusBar::kPaneTextUnits);
    return Text(ZARString(text));
  };
  Check(status && pane() == u"Ready", "the status bar does not say Ready");
  Check(frame->GetMenu() && frame->GetMenu()->GetItemCount() == 1, "the frame has no menu bar");
  // A menu bar item is the font's height and 4 high; a popup's items start 1 below the bar.
  const int itemHeight = app.GetFont(0)->GetFontHeight() + 4;
  ZARSize title(0, 0);
  if (frame->GetMenu()) frame->GetMenu()->GetItem(0)->GetItemSize(&title);
  // An open popup runs a loop of its own, which waits for input: the driver's idle hook clicks
  // the popup's first item then, one step per wait.
  std::vector<std::function<void()>> steps = {
      [&] { zar::core::InputPointerMove(20, itemHeight + 1 + itemHeight / 2); },
      [] { zar::core::InputPointerButton(zar::core::MouseButton::Left, true); },
      [] { zar::core::InputPointerButton(zar::core::MouseButton::Left, false); }};
  size_t next = 0;
  bench.driver().SetIdleHook([&] {
    if (next == steps.size()) return false;
    steps[next++]();
    return true;
  });
  bench.Click(title.cx / 2, itemHeight / 2);
  bench.driver().SetIdleHook(nullptr);
  Check(frame->hellos == 1, "File > Say hello did not run its command");
  Check(pane() == u"Hello, World!", "the status bar does not show the command's text");
  const int hellos = frame->hellos;
  frame->DestroyWindow();
  bench.Pump();

  if (failures) return 1;
  std::printf("zarconsumer: ZarGui %s, %d clicks counted, text and gradient read back, the "
              "dialog's OK clicked, the frame's menu command run %d time(s)\n",
              ZARGUI_VERSION_STRING, wnd.clicks, hellos);
  return 0;
}
