// Real synthetic input through the X server (XTest) and the messages core delivers for it: clicks
// routed to the right window with client coordinates, keys as virtual keys with their characters
// after TranslateMessage, text from the input method, the wheel, activation and focus, capture as
// a pointer grab, ClipCursor, warping and cursor shapes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "X11Fixture.h"

// Key symbols are plain numbers in the X protocol; the ones used here, so the test needs no X
// header.
namespace keysym {
constexpr unsigned long BackSpace = 0xFF08, Tab = 0xFF09, Return = 0xFF0D, Escape = 0xFF1B,
                        Home = 0xFF50, Left = 0xFF51, Prior = 0xFF55, Insert = 0xFF63,
                        Delete = 0xFFFF, NumLock = 0xFF7F, KP_Enter = 0xFF8D, KP_Add = 0xFFAB,
                        KP_7 = 0xFFB7, F1 = 0xFFBE, F5 = 0xFFC2, F12 = 0xFFC9, ShiftL = 0xFFE1,
                        ControlL = 0xFFE3, AltL = 0xFFE9, Space = 0x20, Minus = 0x2D,
                        Apostrophe = 0x27, Digit7 = 0x37, A = 0x61, E = 0x65, Z = 0x7A,
                        Multi = 0xFF20, Eacute = 0xE9, CyrillicEf = 0x6C6;
constexpr unsigned long Unicode(unsigned long code) { return 0x01000000 | code; }
}  // namespace keysym

namespace zar::x11test {
namespace {

using ::testing::ElementsAre;

using InputTest = X11Test;

POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

TEST_F(InputTest, AClickReachesTheWindowUnderItWithClientCoordinates) {
  HWND back = CreateTestWindow(100, 100, 300, 200, 0);
  HWND front = CreateTestWindow(250, 150, 300, 200, 3);
  Settle();
  struct Row {
    const char* what;
    int x, y, button;
    HWND expected;
    UINT down;
    POINT client;
  };
  const Row rows[] = {
      {"the back window's free part", 150, 160, 1, back, WM_LBUTTONDOWN, {50, 60}},
      {"the front window", 500, 300, 1, front, WM_LBUTTONDOWN, {250, 150}},
      {"where they overlap: the front one", 260, 170, 1, front, WM_LBUTTONDOWN, {10, 20}},
      {"the right button", 300, 320, 3, front, WM_RBUTTONDOWN, {50, 170}},
      {"the middle button", 120, 280, 2, back, WM_MBUTTONDOWN, {20, 180}},
      {"the desktop: nobody", 40, 40, 1, nullptr, WM_LBUTTONDOWN, {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Clicks activate and raise; every row starts from the same stacking.
    SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Settle();
    Log().clear();
    user_->Click(row.x, row.y, row.button);
    Settle();
    auto downs = LogOf(row.down);
    auto ups = LogOf(row.down + 1);
    if (!row.expected) {
      EXPECT_TRUE(downs.empty());
      continue;
    }
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, row.expected);
    EXPECT_EQ(ups[0].hwnd, row.expected);
    POINT p = PointOf(downs[0].lParam);
    EXPECT_EQ(p.x, row.client.x);
    EXPECT_EQ(p.y, row.client.y);
    POINT screen;
    GetCursorPos(&screen);
    EXPECT_EQ(screen.x, row.x);
    EXPECT_EQ(screen.y, row.y);
  }
}

TEST_F(InputTest, PointerMotionArrivesAsMouseMoveInClientCoordinates) {
  HWND hwnd = CreateTestWindow(200, 200, 200, 200, 0);
  Settle();
  Log().clear();
  user_->MoveTo(230, 245);
  Settle();
  auto moves = LogOf(WM_MOUSEMOVE);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().hwnd, hwnd);
  POINT p = PointOf(moves.back().lParam);
  EXPECT_EQ(p.x, 30);
  EXPECT_EQ(p.y, 45);
}

struct KeyRow {
  const char* what;
  std::vector<unsigned long> held;  // modifiers pressed around the key
  unsigned long sym;
  UINT message;
  int vk;
  bool extended;
  std::u16string chars;  // WM_CHAR / WM_SYSCHAR after TranslateMessage
};

TEST_F(InputTest, KeysArriveAsVirtualKeysWithTheirCharacters) {
  HWND hwnd = CreateTestWindow(100, 100, 200, 100, 0);
  SetFocus(hwnd);
  Settle();
  ASSERT_EQ(user_->FocusWindow(), XWin(hwnd)) << "activation gives our window the X focus";
  const KeyRow rows[] = {
      {"a letter", {}, keysym::A, WM_KEYDOWN, 'A', false, u"a"},
      {"a shifted letter", {keysym::ShiftL}, keysym::A, WM_KEYDOWN, 'A', false, u"A"},
      {"the last letter", {}, keysym::Z, WM_KEYDOWN, 'Z', false, u"z"},
      {"a digit", {}, keysym::Digit7, WM_KEYDOWN, '7', false, u"7"},
      {"a shifted digit", {keysym::ShiftL}, keysym::Digit7, WM_KEYDOWN, '7', false, u"&"},
      {"Ctrl+A", {keysym::ControlL}, keysym::A, WM_KEYDOWN, 'A', false, u"\x01"},
      {"punctuation", {}, keysym::Minus, WM_KEYDOWN, VK_OEM_MINUS, false, u"-"},
      {"space", {}, keysym::Space, WM_KEYDOWN, VK_SPACE, false, u" "},
      {"Enter", {}, keysym::Return, WM_KEYDOWN, VK_RETURN, false, u"\r"},
      {"Tab", {}, keysym::Tab, WM_KEYDOWN, VK_TAB, false, u"\t"},
      {"Escape", {}, keysym::Escape, WM_KEYDOWN, VK_ESCAPE, false, u"\x1b"},
      {"Backspace", {}, keysym::BackSpace, WM_KEYDOWN, VK_BACK, false, u"\b"},
      {"Delete types nothing", {}, keysym::Delete, WM_KEYDOWN, VK_DELETE, true, u""},
      {"Insert", {}, keysym::Insert, WM_KEYDOWN, VK_INSERT, true, u""},
      {"Home", {}, keysym::Home, WM_KEYDOWN, VK_HOME, true, u""},
      {"Page Up", {}, keysym::Prior, WM_KEYDOWN, VK_PRIOR, true, u""},
      {"an arrow", {}, keysym::Left, WM_KEYDOWN, VK_LEFT, true, u""},
      {"F1", {}, keysym::F1, WM_KEYDOWN, VK_F1, false, u""},
      {"F5", {}, keysym::F5, WM_KEYDOWN, VK_F5, false, u""},
      {"F12", {}, keysym::F12, WM_KEYDOWN, VK_F12, false, u""},
      {"keypad plus", {}, keysym::KP_Add, WM_KEYDOWN, VK_ADD, false, u"+"},
      {"keypad Enter", {}, keysym::KP_Enter, WM_KEYDOWN, VK_RETURN, true, u"\r"},
      {"keypad 7 without Num Lock", {}, keysym::KP_7, WM_KEYDOWN, VK_HOME, false, u""},
      {"Shift", {}, keysym::ShiftL, WM_KEYDOWN, VK_SHIFT, false, u""},
      {"Control", {}, keysym::ControlL, WM_KEYDOWN, VK_CONTROL, false, u""},
      {"Alt alone is a system key", {}, keysym::AltL, WM_SYSKEYDOWN, VK_MENU, false, u""},
  };
  for (const KeyRow& row : rows) {
    SCOPED_TRACE(row.what);
    Log().clear();
    for (unsigned long mod : row.held) user_->Key(mod, true);
    user_->Tap(row.sym);
    for (auto it = row.held.rbegin(); it != row.held.rend(); ++it) user_->Key(*it, false);
    Settle();
    // The key's own down message, then the characters TranslateMessage made of it.
    const auto& log = Log();
    size_t at = log.size();
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].message == row.message && static_cast<int>(log[i].wParam) == row.vk) {
        at = i;
        break;
      }
    ASSERT_LT(at, log.size()) << "no key-down for the key";
    EXPECT_EQ(log[at].hwnd, hwnd);
    bool extended = (static_cast<DWORD>(log[at].lParam) >> 24) & 1;
    EXPECT_EQ(extended, row.extended);
    std::u16string chars;
    for (size_t i = at + 1; i < log.size(); ++i) {
      if (log[i].message == WM_CHAR || log[i].message == WM_SYSCHAR)
        chars.push_back(static_cast<char16_t>(log[i].wParam));
      if (log[i].message == WM_KEYDOWN || log[i].message == WM_KEYUP ||
          log[i].message == WM_SYSKEYDOWN || log[i].message == WM_SYSKEYUP)
        if (static_cast<int>(log[i].wParam) == row.vk) break;
    }
    EXPECT_EQ(chars, row.chars);
    UINT up = row.message == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP;
    bool released = false;
    for (const Logged& m : LogOf(up))
      if (static_cast<int>(m.wParam) == row.vk) released = true;
    EXPECT_TRUE(released) << "the release arrives too";
  }
}

TEST_F(InputTest, NumLockTurnsTheKeypadIntoDigits) {
  HWND hwnd = CreateTestWindow(100, 100, 200, 100, 0);
  SetFocus(hwnd);
  Settle();
  user_->Tap(keysym::NumLock);
  Settle();
  Log().clear();
  user_->Tap(keysym::KP_7);
  Settle();
  user_->Tap(keysym::NumLock);  // back as it was
  auto downs = LogOf(WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_NUMPAD0 + 7));
  auto chars = LogOf(WM_CHAR);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('7'));
}

TEST_F(InputTest, TheInputMethodDeliversComposedAndNonLatinTextAsUtf16) {
  ASSERT_TRUE(driver_->hasInputMethod()) << "Xlib's own input method is always there";
  HWND hwnd = CreateTestWindow(100, 100, 200, 100, 0);
  SetFocus(hwnd);
  Settle();
  struct Row {
    const char* what;
    std::vector<unsigned long> spare;  // symbols bound to unused key codes and typed in order
    std::vector<unsigned long> mapped; // then symbols of the default key map
    std::u16string chars;
  };
  const Row rows[] = {
      {"a Latin-1 letter of its own", {keysym::Eacute}, {}, u"é"},
      {"composed: Compose e '", {keysym::Multi}, {keysym::E, keysym::Apostrophe}, u"é"},
      {"Cyrillic", {keysym::CyrillicEf}, {}, u"ф"},
      {"a CJK character", {keysym::Unicode(0x65E5)}, {}, u"日"},
      {"beyond the basic plane: a surrogate pair", {keysym::Unicode(0x1F600)}, {}, u"\U0001F600"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<int> codes;
    for (unsigned long sym : row.spare) {
      int code = user_->BindSpareKey(sym);
      ASSERT_NE(code, 0) << "no free key code";
      codes.push_back(code);
    }
    Settle();  // the driver learns the new key map
    Log().clear();
    for (int code : codes) user_->TapKeycode(code);
    for (unsigned long sym : row.mapped) user_->Tap(sym);
    Settle();
    std::u16string chars;
    for (const Logged& m : LogOf(WM_CHAR)) {
      EXPECT_EQ(m.hwnd, hwnd);
      chars.push_back(static_cast<char16_t>(m.wParam));
    }
    EXPECT_EQ(chars, row.chars);
  }
}

TEST_F(InputTest, TheWheelGoesToTheFocusWindowAsNotchesOf120) {
  HWND target = CreateTestWindow(100, 100, 200, 100, 0);
  HWND other = CreateTestWindow(400, 100, 200, 100, 1);
  SetFocus(target);
  Settle();
  struct Row {
    int button;
    short delta;
  };
  for (Row row : {Row{4, 120}, Row{5, -120}}) {
    SCOPED_TRACE(row.button);
    Log().clear();
    // Over the other window: the wheel still goes to the focus, with the pointer on the screen.
    user_->MoveTo(450, 150);
    user_->Button(row.button, true);
    user_->Button(row.button, false);
    Settle();
    auto wheels = LogOf(WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 1u) << "one message per notch, none for the release";
    EXPECT_EQ(wheels[0].hwnd, target);
    EXPECT_EQ(static_cast<short>(HIWORD(wheels[0].wParam)), row.delta);
    POINT p = PointOf(wheels[0].lParam);
    EXPECT_EQ(p.x, 450);
    EXPECT_EQ(p.y, 150);
  }
  EXPECT_EQ(CountOf(WM_MOUSEWHEEL, other), 0);
}

TEST_F(InputTest, ClickingActivatesAndGivesTheXFocus) {
  HWND a = CreateTestWindow(100, 100, 200, 100, 0);
  HWND b = CreateTestWindow(400, 100, 200, 100, 1);
  SetActiveWindow(a);
  Settle();
  ASSERT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(user_->FocusWindow(), XWin(a));
  Log().clear();
  user_->Click(450, 150);
  Settle();
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(user_->FocusWindow(), XWin(b));
  std::vector<std::pair<HWND, WPARAM>> activations;
  for (const Logged& m : LogOf(WM_ACTIVATE)) activations.emplace_back(m.hwnd, LOWORD(m.wParam));
  EXPECT_THAT(activations, ElementsAre(std::make_pair(a, static_cast<WPARAM>(WA_INACTIVE)),
                                       std::make_pair(b, static_cast<WPARAM>(WA_CLICKACTIVE))));
  EXPECT_EQ(CountOf(WM_ACTIVATEAPP), 0) << "activation moved inside the application";
}

TEST_F(InputTest, FocusGivenOrTakenByTheWindowSystemActivatesOrDeactivates) {
  HWND a = CreateTestWindow(100, 100, 200, 100, 0);
  HWND b = CreateTestWindow(400, 100, 200, 100, 1);
  SetActiveWindow(b);
  Settle();
  Log().clear();
  user_->Focus(XWin(a));  // as a window manager would on Alt+Tab
  Settle();
  EXPECT_EQ(GetActiveWindow(), a);
  auto activates = LogOf(WM_ACTIVATE);
  ASSERT_EQ(activates.size(), 2u);
  EXPECT_EQ(activates[1].hwnd, a);
  EXPECT_EQ(LOWORD(activates[1].wParam), WA_ACTIVE);
  EXPECT_EQ(CountOf(WM_ACTIVATEAPP), 0);

  Log().clear();
  user_->Focus(0);  // to another application
  Settle();
  EXPECT_EQ(GetActiveWindow(), nullptr);
  auto apps = LogOf(WM_ACTIVATEAPP);
  ASSERT_FALSE(apps.empty());
  EXPECT_EQ(apps[0].wParam, static_cast<WPARAM>(FALSE));
}

TEST_F(InputTest, APopUpThatNeverActivatesTakesClicksButNotTheFocus) {
  HWND owner = CreateTestWindow(100, 100, 300, 200, 0);
  SetActiveWindow(owner);
  Settle();
  HWND popup = CreateTestWindow(150, 150, 100, 60, 4, 0, WS_EX_NOACTIVATE | WS_EX_TOPMOST);
  Settle();
  Log().clear();
  user_->Click(170, 170);
  Settle();
  ASSERT_EQ(CountOf(WM_LBUTTONDOWN, popup), 1);
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(user_->FocusWindow(), XWin(owner));
  EXPECT_EQ(CountOf(WM_ACTIVATE), 0);
}

TEST_F(InputTest, CaptureIsAnActivePointerGrab) {
  HWND hwnd = CreateTestWindow(100, 100, 200, 100, 0);
  Settle();
  ASSERT_TRUE(user_->CanGrabPointer());
  SetCapture(hwnd);
  Settle();
  EXPECT_FALSE(user_->CanGrabPointer()) << "we hold the pointer";
  Log().clear();
  user_->MoveTo(700, 500);  // far outside the window
  Settle();
  auto moves = LogOf(WM_MOUSEMOVE);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().hwnd, hwnd);
  POINT p = PointOf(moves.back().lParam);
  EXPECT_EQ(p.x, 600);
  EXPECT_EQ(p.y, 400);
  ReleaseCapture();
  Settle();
  EXPECT_TRUE(user_->CanGrabPointer());
}

TEST_F(InputTest, ClipCursorConfinesThePointer) {
  CreateTestWindow(100, 100, 200, 100, 0);
  Settle();
  RECT clip{100, 120, 300, 260};
  ASSERT_TRUE(ClipCursor(&clip));
  Settle();
  struct Row {
    int x, y, ex, ey;
  };
  for (Row row : {Row{700, 600, 299, 259}, Row{5, 5, 100, 120}, Row{200, 200, 200, 200}}) {
    SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
    user_->MoveTo(row.x, row.y);
    Settle();
    int x = 0, y = 0;
    user_->PointerAt(&x, &y);
    EXPECT_EQ(x, row.ex);
    EXPECT_EQ(y, row.ey);
  }
  ClipCursor(nullptr);
  Settle();
  user_->MoveTo(700, 600);
  int x = 0, y = 0;
  user_->PointerAt(&x, &y);
  EXPECT_EQ(x, 700);
  EXPECT_EQ(y, 600);
}

TEST_F(InputTest, SetCursorPosWarpsThePointer) {
  ASSERT_TRUE(SetCursorPos(123, 234));
  Settle();
  int x = 0, y = 0;
  user_->PointerAt(&x, &y);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 234);
}

TEST_F(InputTest, CursorShapesAreShownAndHiddenIsInvisible) {
  CreateTestWindow(100, 100, 200, 100, 0);
  Settle();
  user_->MoveTo(150, 150);
  SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));  // IDC_ARROW
  Settle();
  CursorPicture arrow = user_->CurrentCursor();
  ASSERT_GT(arrow.width, 0) << "the server reports the cursor";
  EXPECT_FALSE(arrow.Invisible());
  SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32513)));  // IDC_IBEAM
  Settle();
  CursorPicture beam = user_->CurrentCursor();
  EXPECT_FALSE(beam.Invisible());
  EXPECT_FALSE(beam == arrow);
  ShowCursor(FALSE);
  Settle();
  EXPECT_TRUE(user_->CurrentCursor().Invisible());
  ShowCursor(TRUE);
  Settle();
  EXPECT_TRUE(user_->CurrentCursor() == beam);
}

}  // namespace
}  // namespace zar::x11test

namespace zar::x11test {
namespace {

// Created cursors reach the server with their planes: an all-transparent one is invisible, a
// solid black square with a white centre shows both colours and nothing outside them.
TEST_F(InputTest, CreatedCursorsShowTheirPlanes) {
  CreateTestWindow(100, 100, 200, 100, 0);
  Settle();
  user_->MoveTo(150, 150);
  std::vector<BYTE> allOnes(32 * 4, 0xFF), zeros(32 * 4, 0);
  HCURSOR blank = CreateCursor(nullptr, 0, 0, 32, 32, allOnes.data(), zeros.data());
  ASSERT_NE(blank, nullptr);
  SetCursor(blank);
  Settle();
  EXPECT_TRUE(user_->CurrentCursor().Invisible());
  // 16 x 16: AND 0 everywhere (opaque); XOR 1 in the 8 x 8 centre (white), 0 around (black).
  std::vector<BYTE> opaque(2 * 16, 0), centre(2 * 16, 0);
  for (int y = 4; y < 12; ++y) {
    centre[y * 2 + 0] = 0x0F;
    centre[y * 2 + 1] = 0xF0;
  }
  HCURSOR square = CreateCursor(nullptr, 3, 5, 16, 16, opaque.data(), centre.data());
  SetCursor(square);
  Settle();
  CursorPicture picture = user_->CurrentCursor();
  ASSERT_EQ(picture.width, 16);
  ASSERT_EQ(picture.height, 16);
  EXPECT_EQ(picture.hotX, 3);
  EXPECT_EQ(picture.hotY, 5);
  EXPECT_EQ(picture.argb[0] & 0x00FFFFFFu, 0x000000u);        // a black corner
  EXPECT_EQ(picture.argb[0] >> 24, 0xFFu);                    // and opaque
  EXPECT_EQ(picture.argb[8 * 16 + 8] & 0x00FFFFFFu, 0xFFFFFFu);  // a white centre
  DestroyCursor(square);
  DestroyCursor(blank);
}

}  // namespace
}  // namespace zar::x11test
