// The small services on X11: the beep rings the server's bell, the system message box and help
// requests go to stderr (the box answers OK), and the input-method spot reaches the window's
// input context.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "X11Fixture.h"

namespace zar::x11test {
namespace {

using ::testing::HasSubstr;

using ServicesTest = X11Test;

TEST_F(ServicesTest, MessageBeepRingsTheBell) {
  user_->Bells();
  ASSERT_TRUE(MessageBeep(0));
  Settle();
  EXPECT_EQ(user_->Bells(), 1);
}

TEST_F(ServicesTest, TheSystemMessageBoxAndHelpAreWrittenToStderr) {
  struct Row {
    const char* what;
    std::function<int()> call;
    int result;
    const char* said;
  };
  const Row rows[] = {
      {"the fatal box",
       [] {
         return MessageBoxA(nullptr,
                            "A vital file is damaged or destroyed. Please re-install the "
                            "application.",
                            "Fatal", MB_ICONERROR);
       },
       IDOK, "Fatal: A vital file is damaged or destroyed. Please re-install the application.\n"},
      {"wide text as UTF-8",
       [] {
         return MessageBoxW(nullptr, reinterpret_cast<const WCHAR*>(u"Zu wenig Speicher – ü"),
                            reinterpret_cast<const WCHAR*>(u"Fehler"), MB_ICONERROR);
       },
       IDOK, "Fehler: Zu wenig Speicher \xE2\x80\x93 \xC3\xBC\n"},
      {"help at a context",
       [] { return WinHelpA(nullptr, "app.hlp", HELP_CONTEXT, 42); }, TRUE,
       "help requested: file \"app.hlp\", command 1, data 42"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ::testing::internal::CaptureStderr();
    int result = row.call();
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, row.result);
    EXPECT_THAT(said, HasSubstr(row.said));
  }
}

TEST_F(ServicesTest, TheCompositionWindowPositionBecomesTheInputContextSpot) {
  ASSERT_TRUE(driver_->hasInputMethod());
  HWND hwnd = CreateTestWindow(100, 120, 300, 200, 0);
  Settle();
  HIMC context = ImmGetContext(hwnd);
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_FORCE_POSITION;
  form.ptCurrentPos = POINT{15, 25};
  ASSERT_TRUE(ImmSetCompositionWindow(context, &form));
  ImmReleaseContext(hwnd, context);
  Settle();
  int x = -1, y = -1;
  ASSERT_TRUE(driver_->inputContextSpot(reinterpret_cast<uintptr_t>(hwnd), &x, &y));
  EXPECT_EQ(x, 15);
  EXPECT_EQ(y, 25);
}

}  // namespace
}  // namespace zar::x11test

namespace zar::x11test {
namespace {

using DisplayCaptureTest = X11Test;

// The display's own pixels: the root window's colour where no window is (not core's desktop
// colour), and the window where it is, exactly as the test kit reads the root.
TEST_F(DisplayCaptureTest, CaptureDisplayReadsWhatTheServerShows) {
  constexpr uint32_t kRoot = 0x204060;
  user_->SetRootColour(kRoot);
  CreateTestWindow(40, 30, 120, 80, 1);
  Settle();
  const core::Image shown = core::CaptureDisplay();
  const core::Image root = user_->CaptureRoot();
  ASSERT_EQ(shown.width, root.width);
  ASSERT_EQ(shown.height, root.height);
  EXPECT_EQ(shown.At(5, 5), kRoot);
  EXPECT_NE(shown.At(5, 5), core::kDesktopColour);
  EXPECT_TRUE(shown.pixels == root.pixels);
  EXPECT_NE(shown.At(60, 50), kRoot);
}

}  // namespace
}  // namespace zar::x11test
