// Scroll bars, sliders and picture sliders on a dialog read from zr/scroll (the default skin's
// pictures), driven through the bench as a user would: geometry, the records, the mouse
// (arrows, page areas, thumb drag, repetition under the virtual clock), the wheel and keys with
// the notifications and positions they give, the pointer confinement of a drag, buddies, and
// the looks against goldens.
#include <cmath>
#include <limits>

#include "controls/ZARScrollBarCtrl.h"
#include "controls/ZARSliderCtrl.h"
#include "platform/headless/testkit/Png.h"
#include "tests/window/DialogTestSupport.h"

namespace zar::dlgtest {
namespace {

// These must agree with where dialog 1 opens. With no frame, the window's origin is also the
// client area's, so a client point (30, 15) is screen point (70, 45).
constexpr int kDialogX = 40, kDialogY = 30;  // dialog 1's window, which has no frame

// Every test gets a fresh dialog 1 and works in its client coordinates. The helpers add the
// dialog's origin before handing a point to the bench, so a call made straight on bench_ has to
// add it itself.
class ScrollTest : public DialogTest {
 public:
  const char* Resource() const override { return "zr/scroll"; }
  void SetUp() override {
    DialogTest::SetUp();
    dialog = Open(1);
    ASSERT_TRUE(dialog);
    // The cast gives null when the id is absent or names a control of another type, and the
    // assertion below then stops the test before its body uses the pointer.
    hbar = dynamic_cast<ZARHScrollBarCtrl*>(dialog->GetControlFromID(1));
    vbar = dynamic_cast<ZARVScrollBarCtrl*>(dialog->GetControlFromID(2));
    slider = dynamic_cast<ZARSliderCtrl*>(dialog->GetControlFromID(3));
    dial = dynamic_cast<ZARPictureSliderCtrl*>(dialog->GetControlFromID(4));
    flat = dynamic_cast<ZARHScrollBarCtrl*>(dialog->GetControlFromID(5));
    ASSERT_TRUE(hbar && vbar && slider && dial && flat);
    // Opening the dialog may already have logged messages. Clearing them lets the first Notes()
    // report only what the test itself caused.
    dialog->log.clear();
  }
  void TearDown() override {
    ::ClipCursor(nullptr);
    // The dialog goes before the base class tears down the bench it lives on. The pointer was
    // freed just before, so a test that stopped in the middle of a drag does not leave it confined
    // for the next one.
    dialog.reset();
    DialogTest::TearDown();
  }
  // The pointer to a point of the dialog's client area.
  void MoveTo(ZARPoint p) { bench_.MoveTo(kDialogX + p.x, kDialogY + p.y); }
  // The left button goes down at the point and up again, through the dialog's input routing.
  void PressOn(ZARPoint p) {
    MoveTo(p);
    bench_.Press();
  }
  void ReleaseOn(ZARPoint p) {
    MoveTo(p);
    bench_.Release();
  }
  // The notifications the dialog passed on, as "code id".
  std::string Notes() {
    // Reading also empties the log, so each call covers only the time since the previous one.
    // Tests call this and drop the result to discard notifications they do not want to compare.
    // Two notifications read as "7:1 4:1".
    std::string all;
    for (const std::string& line : dialog->log) {
      if (line.rfind("Message ", 0) != 0) continue;
      std::istringstream in(line.substr(8));
      int code = 0, id = 0;
      in >> code >> id;
      if (code == 9) continue;  // hover
      all += (all.empty() ? "" : " ") + std::to_string(code) + ":" + std::to_string(id);
    }
    dialog->log.clear();
    return all;
  }
  // An unconfined pointer has the whole desktop as its clip rectangle, so any difference from the
  // desktop window's rectangle counts as confinement. The rectangle is handed back through clip in
  // either case.
  bool Clipped(RECT* clip) {
    RECT screen{};
    ::GetClipCursor(clip);
    ::GetWindowRect(::GetDesktopWindow(), &screen);
    return !(clip->left == screen.left && clip->top == screen.top && clip->right == screen.right &&
             clip->bottom == screen.bottom);
  }
  core::Image Crop(const ZARRect& r) {
    ZARRect client = r;
    // The screen is fetched once, before the loops, so all pixels come from the same picture. They
    // are appended row by row from the top, left to right within a row.
    const core::Image screen = bench_.Screen();
    core::Image out;
    out.width = client.Width();
    out.height = client.Height();
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        out.pixels.push_back(screen.At(kDialogX + client.left + x, kDialogY + client.top + y));
    return out;
  }

  std::unique_ptr<TestDialog> dialog;
  ZARHScrollBarCtrl* hbar = nullptr;
  ZARVScrollBarCtrl* vbar = nullptr;
  ZARSliderCtrl* slider = nullptr;
  ZARPictureSliderCtrl* dial = nullptr;
  ZARHScrollBarCtrl* flat = nullptr;
};

ZARRect Rect(ZARControl* c) {
  ZARRect r;
  c->GetControlRect(&r);
  return r;
}

TEST_F(ScrollTest, RecordsGiveRangeStepsAndForcedThickness) {
  EXPECT_EQ(Rect(hbar), ZARRect(10, 10, 174, 24)) << "height forced to 14";
  EXPECT_EQ(Rect(vbar), ZARRect(200, 10, 214, 130)) << "width forced to 14";
  // SetRange behaves differently: it adds the line step to the maximum it is given, as
  // SetRangeAddsTheLineStepAndLineMagnitudeMovesIt shows.
  EXPECT_EQ(hbar->GetRangeMax(), 100.0f) << "a record's maximum is stored as read";
  EXPECT_EQ(hbar->GetPosition(), 100.0f);
  EXPECT_EQ(vbar->GetPageMagnitude(), 10.0f);
  EXPECT_EQ(slider->GetBuddyControlID1(), 1);
  // No control has the id 99. The slider's drag test relies on this to show that a missing buddy
  // does no harm to the other one.
  EXPECT_EQ(slider->GetBuddyControlID2(), 99);
  EXPECT_EQ(dial->GetNumberOfParts(), 11);
  EXPECT_TRUE(hbar->HandlesFocus());
  EXPECT_TRUE(hbar->IsCommandControl());
}

TEST_F(ScrollTest, ThumbLengthFollowsThePageWithAMinimumOf20) {
  // A bar of 132 pixels (164 - 2 x 16), range 0..100.
  ZARRect bar;
  hbar->GetBarRect(&bar);
  EXPECT_EQ(bar, ZARRect(26, 10, 158, 24));
  EXPECT_EQ(hbar->GetGrabLength(), 26);
  hbar->SetPageMagnitude(1);
  EXPECT_EQ(hbar->GetGrabLength(), 20);
  hbar->SetPageMagnitude(25);
  // The thumb of 26 leaves 132 - 26 = 106 pixels of travel. Position 50 puts its left edge at 26 +
  // 53 = 79, and 100 puts it at 26 + 106 = 132. Position -40 lies below the range and must give
  // the same thumb as 0.
  struct Case { float position; ZARRect grab; } cases[] = {
      {0, ZARRect(26, 14, 52, 21)}, {50, ZARRect(79, 14, 105, 21)},
      {100, ZARRect(132, 14, 158, 21)}, {-40, ZARRect(26, 14, 52, 21)},
  };
  for (const Case& c : cases) {
    hbar->UpdatePosition(c.position, false);
    ZARRect grab;
    hbar->GetGrabRect(&grab);
    EXPECT_EQ(grab, c.grab) << c.position;
  }
  vbar->UpdatePosition(0, true);
  ZARRect grab;
  vbar->GetGrabRect(&grab);
  // Across its thickness the thumb is inset by 4 pixels on one side and 3 on the other, here 200 +
  // 4 and 214 - 3. Along the bar it starts after the 16 pixel arrow, at 10 + 16.
  EXPECT_EQ(grab.left, 204);
  EXPECT_EQ(grab.right, 211);
  EXPECT_EQ(grab.top, 26);
}

TEST_F(ScrollTest, DegenerateRangesPutTheThumbAtTheStartAndPointsAtTheMinimum) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The cases are an empty range, a reversed one, NaN in either limit or in the position, and
  // limits whose difference of 6e38 is too large for a float. None may push the thumb out of the
  // bar.
  struct Case { float min, max, position; } cases[] = {
      {3, 3, 3}, {10, 0, 5}, {0, nan, 1}, {nan, nan, nan}, {0, 100, nan},
      {-3e38f, 3e38f, 0},
  };
  for (const Case& c : cases) {
    flat->SetRange(c.min, c.max);
    flat->UpdatePosition(c.position, false);
    ZARRect grab, bar;
    flat->GetGrabRect(&grab);
    flat->GetBarRect(&bar);
    EXPECT_GE(grab.left, bar.left) << c.min << " " << c.max;
    EXPECT_LE(grab.right, bar.right) << c.min << " " << c.max;
    // The test is written as a negation because comparisons with NaN are false, which brings the
    // NaN ranges in here along with {10, 0}. {3, 3} does not enter, since 3 + 1 > 3.
    if (!(c.max + 1 > c.min)) {
      EXPECT_EQ(grab.left, bar.left) << c.min << " " << c.max;
    }
  }
  // A bar of 18 pixels is shorter than the least thumb: the thumb fills it.
  flat->SetRange(3, 3);
  ZARRect grab;
  flat->GetGrabRect(&grab);
  EXPECT_EQ(grab.left, 26);
  EXPECT_EQ(grab.right, 44);
  // A thumb that fills the bar leaves 18 - 18 = 0 pixels of travel, so a point cannot be turned
  // into a proportion and the minimum is the answer.
  EXPECT_EQ(flat->GetPositionFromPoint(ZARPoint(30, 12)), flat->GetRangeMin());
  slider->SetRange(4, 4);
  EXPECT_EQ(slider->GetPositionFromPoint(ZARPoint(60, 60)), 4.0f);
  // Painting a degenerate slider, bar and dial draws without a fault.
  dial->SetRange(1, 1);
  // There is no expectation on the picture. The paint only has to run to its end with the ranges
  // set above.
  dialog->UpdateWindow();
  bench_.Pump();
}

TEST_F(ScrollTest, SetRangeAddsTheLineStepAndLineMagnitudeMovesIt) {
  // The requested height of 40 is cut to 14, hence the bottom of 150 + 14 = 164 below. The dialog
  // holds the bar once it is added; tests that delete a bar themselves call RemoveControl first.
  auto* bar = new ZARHScrollBarCtrl(dialog.get(), 50, ZARRect(10, 150, 110, 190), nullptr, 0);
  dialog->AddControl(bar);
  EXPECT_EQ(Rect(bar).bottom, 164);
  bar->SetRange(0, 100);
  EXPECT_EQ(bar->GetRangeMax(), 105.0f);
  bar->UpdatePosition(105, true);
  EXPECT_EQ(bar->GetPosition(), 105.0f);
  bar->SetLineMagnitude(8);
  // The new step replaces the old one in the maximum instead of adding to it: 105 - 5 + 8 = 108.
  EXPECT_EQ(bar->GetRangeMax(), 108.0f);
  // The bar always clamps, and the callback sees the value as asked.
  static std::vector<std::pair<int, float>> calls;
  // The callback is a lambda without captures and can only reach static storage. That storage
  // outlives the test, so it is emptied in case the test runs more than once in a process.
  calls.clear();
  bar->SetPositionCallback([](int id, float p) { calls.emplace_back(id, p); });
  EXPECT_TRUE(bar->SetPosition(500, false));
  EXPECT_EQ(bar->GetPosition(), 108.0f);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::make_pair(50, 500.0f));
}

TEST_F(ScrollTest, ArrowsAndPageAreasStepAndRepeatWhileHeld) {
  hbar->UpdatePosition(50, true);  // thumb 79..105
  struct Case {
    ZARPoint at;
    float once, afterFirstRepeat;
  } cases[] = {
      {ZARPoint(15, 15), 45, 40},   // left arrow: a line
      {ZARPoint(170, 15), 55, 60},  // right arrow
      {ZARPoint(40, 15), 25, 0},    // trough left of the thumb: a page
      {ZARPoint(140, 15), 75, 100}, // trough right of it
  };
  for (const Case& c : cases) {
    hbar->UpdatePosition(50, true);
    PressOn(c.at);
    EXPECT_EQ(hbar->GetPosition(), c.once) << c.at.x;
    EXPECT_EQ(Notes(), "7:1") << "a click sends 7 only";
    // 499 ms and then 1 ms more pin the first repeat to exactly 500 ms after the press.
    bench_.Advance(499);
    EXPECT_EQ(hbar->GetPosition(), c.once) << c.at.x << ": no repeat before 500 ms";
    bench_.Advance(1);
    EXPECT_EQ(hbar->GetPosition(), c.afterFirstRepeat) << c.at.x;
    ReleaseOn(c.at);
    // This wait spans several of the 40 ms periods measured in the next test. The arrow cases are
    // the telling ones, because the trough cases already stand at 0 or 100.
    bench_.Advance(200);
    EXPECT_EQ(hbar->GetPosition(), c.afterFirstRepeat) << c.at.x << ": release stops it";
    // The notifications of the release are thrown away, or the next case would find them in front
    // of its own "7:1".
    Notes();
  }
}

TEST_F(ScrollTest, HeldTroughRepeatsEvery40msUntilTheThumbReachesThePointer) {
  hbar->UpdatePosition(0, true);  // thumb 26..52
  // At position 75 the thumb still ends left of x = 150, so the paging goes on. At 100 it spans
  // 132..158 and has the pointer under it.
  PressOn(ZARPoint(150, 15));
  EXPECT_EQ(hbar->GetPosition(), 25.0f);
  bench_.Advance(500);
  EXPECT_EQ(hbar->GetPosition(), 50.0f);
  bench_.Advance(40);
  EXPECT_EQ(hbar->GetPosition(), 75.0f);
  bench_.Advance(40);
  EXPECT_EQ(hbar->GetPosition(), 100.0f);
  bench_.Advance(400);
  EXPECT_EQ(hbar->GetPosition(), 100.0f) << "the thumb covers the pointer";
  ReleaseOn(ZARPoint(150, 15));
}

TEST_F(ScrollTest, ThumbDragFollowsThePointerAndReturnsBeyondTheZone) {
  hbar->UpdatePosition(0, true);  // thumb 26..52
  PressOn(ZARPoint(30, 15));
  EXPECT_TRUE(hbar->IsDragging());
  RECT clip{};
  ASSERT_TRUE(Clipped(&clip));
  // Bar 26..158, grab offset 4, thumb 26: x in [30, 137), y down to the bar's bottom + 40.
  EXPECT_EQ(clip.left, kDialogX + 30);
  // The thumb's left edge can go no further than 158 - 26 = 132, which puts the pointer at 132 + 4
  // = 136. A RECT's right edge is exclusive, so the limit is 137.
  EXPECT_EQ(clip.right, kDialogX + 137);
  EXPECT_EQ(clip.bottom, kDialogY + 64);
  MoveTo(ZARPoint(80, 16));
  const float moved = hbar->GetPosition();
  // (80 - 4 - 26) x 100 / (132 - 5 - 26)
  EXPECT_NEAR(moved, 50.0f * 100 / 101, 1e-4);
  EXPECT_EQ(Notes(), "7:1");
  // The confinement reaches 40 pixels below the bar, to y = 64, so the pointer can get to this
  // point. Leaving the zone restores the starting position but does not end the drag.
  MoveTo(ZARPoint(80, 45));  // 21 below the bar
  EXPECT_EQ(hbar->GetPosition(), 0.0f) << "beyond the zone: where the drag began";
  MoveTo(ZARPoint(80, 20));
  // Exact equality is right here: the pointer has the same x as before, and the position follows
  // from where the pointer is, not from the sum of its moves.
  EXPECT_EQ(hbar->GetPosition(), moved) << "back in the zone, the drag continues";
  Notes();
  ReleaseOn(ZARPoint(80, 20));
  EXPECT_FALSE(hbar->IsDragging());
  EXPECT_FALSE(Clipped(&clip)) << "released";
  EXPECT_EQ(Notes(), "4:1");
}

TEST_F(ScrollTest, VerticalThumbDragHasItsZoneToTheLeft) {
  vbar->UpdatePosition(0, true);
  ZARRect grab;
  vbar->GetGrabRect(&grab);
  // x = 206 lies within the thumb's 204..211. The grab is 2 pixels below its top, so the move to
  // top + 32 drags it by 30.
  PressOn(ZARPoint(206, grab.top + 2));
  ASSERT_TRUE(vbar->IsDragging());
  MoveTo(ZARPoint(206, grab.top + 32));
  const float moved = vbar->GetPosition();
  EXPECT_GT(moved, 0.0f);
  MoveTo(ZARPoint(179, grab.top + 32));  // 21 to the left
  EXPECT_EQ(vbar->GetPosition(), 0.0f);
  // This is 10 pixels left of the bar, still inside the zone, and the same height gives the same
  // position back.
  MoveTo(ZARPoint(190, grab.top + 32));
  EXPECT_EQ(vbar->GetPosition(), moved);
  ReleaseOn(ZARPoint(190, grab.top + 32));
}

TEST_F(ScrollTest, TheConfinedPointerIsReleasedWhenADragEndsOtherwise) {
  // Each entry ends the drag without a button release. In every case the control itself has to
  // give up the confinement, or the user's pointer would stay trapped.
  struct Case {
    const char* what;
    void (*end)(ZARBaseScrollCtrl*);
  } cases[] = {
      {"kill focus", [](ZARBaseScrollCtrl* c) { c->OnKillFocus(); }},
      {"hide", [](ZARBaseScrollCtrl* c) { c->Show(false); }},
      {"disable", [](ZARBaseScrollCtrl* c) { c->Enable(false); }},
      {"destroy", [](ZARBaseScrollCtrl* c) { c->DestroyControl(); }},
  };
  for (const Case& c : cases) {
    // Each case gets its own bar, because hiding, disabling or destroying leaves the bar unfit for
    // the next one.
    auto* bar = new ZARHScrollBarCtrl(dialog.get(), 60, ZARRect(10, 150, 110, 164), nullptr, 0);
    dialog->AddControl(bar);
    ZARRect grab;
    bar->GetGrabRect(&grab);
    PressOn(ZARPoint(grab.left + 2, 155));
    RECT clip{};
    ASSERT_TRUE(Clipped(&clip)) << c.what;
    c.end(bar);
    EXPECT_FALSE(Clipped(&clip)) << c.what;
    EXPECT_FALSE(bar->IsDragging()) << c.what;
    // The drag is over but the bench's button is still down. It has to come up before the next
    // case can press again.
    bench_.Release();
    dialog->RemoveControl(bar);
    delete bar;
  }
  // A control deleted in the middle of a drag lets the pointer go too.
  auto* bar = new ZARHScrollBarCtrl(dialog.get(), 61, ZARRect(10, 150, 110, 164), nullptr, 0);
  dialog->AddControl(bar);
  ZARRect grab;
  bar->GetGrabRect(&grab);
  PressOn(ZARPoint(grab.left + 2, 155));
  dialog->RemoveControl(bar);
  delete bar;
  RECT clip{};
  EXPECT_FALSE(Clipped(&clip));
  bench_.Release();
}

TEST_F(ScrollTest, WheelAndKeysStepAndNotifySettled) {
  dialog->SetFocusControlID(1);
  hbar->UpdatePosition(50, true);
  // The pointer is off the bar, so the wheel reaches it through the focus set above.
  MoveTo(ZARPoint(60, 100));
  bench_.Wheel(120);
  EXPECT_EQ(hbar->GetPosition(), 45.0f) << "wheel forward: a line towards the minimum";
  // This is two notches of 120, so the bar takes two steps of 5, from 45 to 55, and sends one
  // notification for each. With the first notch that makes the three below.
  bench_.Wheel(-240);
  EXPECT_EQ(hbar->GetPosition(), 55.0f);
  EXPECT_EQ(Notes(), "4:1 4:1 4:1");
  // The horizontal bar keeps the helper's table, the vertical bar its own.
  struct Case {
    ZARBaseScrollCtrl* control;
    int id;
    int key;
    float from, to;
  } cases[] = {
      {hbar, 1, 0x21, 50, 75}, {hbar, 1, 0x22, 50, 25}, {hbar, 1, 0x26, 50, 55},
      {hbar, 1, 0x28, 50, 45}, {hbar, 1, 0x23, 50, 100}, {hbar, 1, 0x24, 50, 0},
      {vbar, 2, 0x21, 30, 20}, {vbar, 2, 0x22, 30, 40}, {vbar, 2, 0x26, 30, 29},
      {vbar, 2, 0x28, 30, 31}, {vbar, 2, 0x25, 30, 29}, {vbar, 2, 0x27, 30, 31},
      {vbar, 2, 0x23, 30, 50}, {vbar, 2, 0x24, 30, 0},
      {slider, 3, 0x26, 5, 6}, {slider, 3, 0x24, 5, 0},
  };
  for (const Case& c : cases) {
    dialog->SetFocusControlID(c.id);
    c.control->UpdatePosition(c.from, true);
    Notes();
    bench_.Key(c.key);
    EXPECT_EQ(c.control->GetPosition(), c.to) << c.id << " key " << c.key;
    // Only the first notification is compared, and three characters are enough because the ids
    // have one digit.
    EXPECT_EQ(Notes().substr(0, 3), "4:" + std::to_string(c.id)) << c.id << " key " << c.key;
  }
  // True means the control did not use the key and false means it did.
  EXPECT_TRUE(vbar->OnKeyDown('A', 1, 0)) << "other keys pass on";
  EXPECT_FALSE(vbar->OnKeyUp(0x26, 1, 0));
}

TEST_F(ScrollTest, SliderDragsFromAnywhereAndMovesItsBuddies) {
  // Slider 10..110: positions 0..10 over x = 19..109.
  slider->UpdatePosition(0, true);
  PressOn(ZARPoint(19, 60));
  ASSERT_TRUE(slider->IsDragging());
  EXPECT_NEAR(slider->GetPosition(), 0.0f, 1e-6);
  MoveTo(ZARPoint(64, 62));
  // (64 - 19) x 10 / 90 = 5. The buddy receives this number itself, not the same proportion of its
  // own range of 0..100.
  EXPECT_NEAR(slider->GetPosition(), 5.0f, 1e-5);
  EXPECT_NEAR(hbar->GetPosition(), 5.0f, 1e-5) << "buddy 1 follows; buddy 2 names no control";
  EXPECT_EQ(Notes(), "7:3") << "the buddy does not notify";
  MoveTo(ZARPoint(200, 62));
  EXPECT_EQ(slider->GetPosition(), 10.0f) << "clamped";
  // y = 96 is outside the slider's zone, so it goes back to 0, where the drag began, even though x
  // = 64 alone would give 5.
  MoveTo(ZARPoint(64, 96));
  EXPECT_EQ(slider->GetPosition(), 0.0f) << "beyond the zone";
  Notes();
  ReleaseOn(ZARPoint(64, 96));
  EXPECT_EQ(Notes(), "4:3");
  // Without clamping the buddies take the value as it is.
  slider->SetPosition(-7, false);
  EXPECT_EQ(slider->GetPosition(), -7.0f);
  EXPECT_EQ(hbar->GetPosition(), -7.0f);
  // Wheel forward: a line down.
  dialog->SetFocusControlID(3);
  slider->UpdatePosition(5, true);
  MoveTo(ZARPoint(60, 100));
  bench_.Wheel(120);
  EXPECT_EQ(slider->GetPosition(), 4.0f);
}

TEST_F(ScrollTest, PictureSliderDragIsRelativeAndBlendsParts) {
  // 16 pixels wide: moving the pointer by 16 sweeps 0..100.
  dial->UpdatePosition(50, true);
  PressOn(ZARPoint(135, 58));
  MoveTo(ZARPoint(139, 58));
  // Four pixels are worth 4 x 100 / 16 = 25, added to the 50 held at the press. The next move is
  // measured from the press at x = 135 too: 8 pixels left take off 50.
  EXPECT_NEAR(dial->GetPosition(), 75.0f, 1e-4);
  MoveTo(ZARPoint(127, 58));
  EXPECT_NEAR(dial->GetPosition(), 0.0f, 1e-4) << "clamped at the minimum";
  ReleaseOn(ZARPoint(127, 58));
  // Position 55 of 0..100 with 11 parts: part 5 blended half-way into part 6.
  dial->UpdatePosition(55, true);
  // The pointer leaves the dial first, so that the pixel read below does not show the hover look.
  MoveTo(ZARPoint(60, 150));
  dialog->UpdateWindow();
  bench_.Pump();
  const uint32_t pixel = bench_.ScreenPixel(kDialogX + 138, kDialogY + 58);
  const int red = static_cast<int>(pixel >> 16 & 0xFF), green = static_cast<int>(pixel >> 8 & 0xFF);
  // The 11 parts are numbered 0..10, so position 55 falls at 5.5. Half-way between 125 and 150 is
  // 137.5, and the tolerance of 2 allows for rounding.
  EXPECT_NEAR(red, 137, 2) << "between 125 and 150";
  EXPECT_NEAR(green, 117, 2) << "between 130 and 105";
}

// A double click on a slider puts the knob under the pointer; on a bar's arrow it is a second
// step.
TEST_F(ScrollTest, DoubleClicks) {
  slider->SetPosition(0, true);
  bench_.DoubleClick(kDialogX + 64, kDialogY + 62);
  EXPECT_NEAR(slider->GetPosition(), 5.0f, 1e-5);
  EXPECT_FALSE(slider->IsDragging());
  hbar->SetPosition(50, true);
  bench_.DoubleClick(kDialogX + 170, kDialogY + 15);
  EXPECT_EQ(hbar->GetPosition(), 60.0f);
  // Well past the 500 ms before a first repeat, so a timer left running by either click would
  // show.
  bench_.Advance(1000);
  EXPECT_EQ(hbar->GetPosition(), 60.0f) << "released: no repetition";
}

// Each control in its looks, painted by the dialog, against goldens.
TEST_F(ScrollTest, LooksMatchTheirGoldens) {
  // The pointer is parked below the 135 rows that are compared, which keeps hovering out of the
  // plain look.
  MoveTo(ZARPoint(60, 190));
  dial->SetPosition(40, true);
  slider->SetPosition(3, true);
  vbar->SetPosition(10, true);
  hbar->SetPosition(30, true);
  dialog->UpdateWindow();
  bench_.Pump();
  // The looks run in this order on one dialog. "disabled" has to stay last, since nothing enables
  // the controls again.
  struct Look {
    const char* name;
    void (*set)(ScrollTest*);
  } looks[] = {
      {"plain", [](ScrollTest*) {}},
      {"hover", [](ScrollTest* t) {
         // At position 30 the thumb starts near 26 + 106 x 0.3 = 57.8 and is 26 long, so x = 70
         // and 71 are both on it.
         t->MoveTo(ZARPoint(70, 16));  // the horizontal thumb
         t->MoveTo(ZARPoint(71, 16));
       }},
      {"hover_arrow", [](ScrollTest* t) {
         t->MoveTo(ZARPoint(166, 16));
         t->MoveTo(ZARPoint(167, 16));
       }},
      {"pressed", [](ScrollTest* t) {
         ZARRect g;
         t->hbar->GetGrabRect(&g);
         t->PressOn(ZARPoint(g.left + 3, 16));
       }},
      {"slider_hover", [](ScrollTest* t) {
         t->MoveTo(ZARPoint(50, 62));
         t->MoveTo(ZARPoint(51, 62));
       }},
      {"slider_pressed", [](ScrollTest* t) { t->PressOn(ZARPoint(40, 62)); }},
      {"dial_hover", [](ScrollTest* t) {
         t->MoveTo(ZARPoint(138, 58));
         t->MoveTo(ZARPoint(139, 58));
       }},
      {"vbar_pressed", [](ScrollTest* t) {
         ZARRect g;
         t->vbar->GetGrabRect(&g);
         t->PressOn(ZARPoint(206, g.top + 3));
       }},
      {"disabled", [](ScrollTest* t) {
         for (int id = 1; id <= 4; ++id) t->dialog->EnableDlgItem(id, false);
       }},
  };
  for (const Look& look : looks) {
    look.set(this);
    dialog->UpdateWindow();
    bench_.Pump();
    EXPECT_EQ(test::CompareWithGolden(Crop(ZARRect(0, 0, 220, 135)), ZAR_TEST_GOLDEN_DIR,
                                      ZAR_TEST_OUTPUT_DIR, std::string("scroll_") + look.name),
              "")
        << look.name;
    bench_.Release();  // where it was pressed, so that the position stays
    // Parking the pointer again and repainting clears the hover or pressed look before the next
    // one is set.
    MoveTo(ZARPoint(60, 190));
    dialog->UpdateWindow();
    bench_.Pump();
  }
}

}  // namespace
}  // namespace zar::dlgtest

namespace zar::dlgtest {
namespace {

class ScrollRecordTest : public DialogTest {
 protected:
  const char* Resource() const override { return "zr/scroll"; }
};

TEST_F(ScrollRecordTest, RecordsCutShortAreSkipped) {
  auto dialog = Open(2);
  // Records that end too early add no control, while the whole one for id 4 still loads. Here id 4
  // is a horizontal bar, unlike the picture slider with that id in dialog 1.
  EXPECT_EQ(Ids(*dialog), "4");
  auto* bar = dynamic_cast<ZARHScrollBarCtrl*>(dialog->GetControlFromID(4));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->GetRangeMax(), 7.0f);
  EXPECT_EQ(bar->GetPosition(), 7.0f);
}

}  // namespace
}  // namespace zar::dlgtest
