// Progress bars and user displays: the bar's width snapping and its segments advancing only
// forward (a table of positions), a bar too narrow for one slot, the range of 0; the display's
// area and surface, its copy looks, the surface replaced on resizing and kept on moving, a
// double click's notification; and both controls in their looks as a golden.
#include <memory>
#include <string>

#include "controls/ZARProgressBarCtrl.h"
#include "controls/ZARUserDisplayCtrl.h"
#include "platform/headless/testkit/Png.h"
#include "tests/controls/PassiveTestSupport.h"

namespace zar::dlgtest {
namespace {

class ProgressTest : public PassiveTest {
 protected:
  const char* Resource() const override { return "zr/progress"; }
  void SetUp() override {
    PassiveTest::SetUp();
    dialog = Open(1);
    Paint(*dialog);
  }
  std::unique_ptr<TestDialog> dialog;
};

TEST_F(ProgressTest, TheRecordsMakeBothKindsAndTheBarsWidthSnapsToItsSlots) {
  auto* bar = Get<ZARProgressBarCtrl>(*dialog, 1);
  ASSERT_NE(bar, nullptr);
  ZARRect r;
  bar->GetControlRect(&r);
  // (200 - 7 - 7 - 10) / 7 = 25 slots; 25 x 7 + 7 + 7 + 10 = 199.
  EXPECT_EQ(bar->GetSegmentCount(), 25);
  EXPECT_EQ(r.Width(), 199);
  auto* narrow = Get<ZARProgressBarCtrl>(*dialog, 2);
  ASSERT_NE(narrow, nullptr);
  narrow->GetControlRect(&r);
  EXPECT_EQ(narrow->GetSegmentCount(), 0);
  EXPECT_EQ(r.Width(), 24) << "the frame's fixed parts alone";
  auto* display = Get<ZARUserDisplayCtrl>(*dialog, 3);
  ASSERT_NE(display, nullptr);
  EXPECT_TRUE(display->HighlightsOnHover());
  EXPECT_FALSE(Get<ZARUserDisplayCtrl>(*dialog, 4)->HighlightsOnHover());
  EXPECT_TRUE(display->HandlesFocus());
  EXPECT_FALSE(Get<ZARUserDisplayCtrl>(*dialog, 5)->HandlesFocus()) << "disabled";
}

TEST_F(ProgressTest, PositionsAdvanceTheBarSegmentBySegmentAndOnlyForward) {
  // A fresh bar, never painted: its threshold of -1 accepts any first position.
  auto bar = std::make_unique<ZARProgressBarCtrl>(dialog.get(), 40, ZARRect(10, 110, 210, 200),
                                                  0, 0, 0);
  ZARRect r;
  bar->GetControlRect(&r);
  EXPECT_EQ(r, ZARRect(10, 110, 209, 128)) << "the frame's height, the width snapped";
  ASSERT_EQ(bar->GetSegmentCount(), 25);
  EXPECT_FLOAT_EQ(bar->GetNextThreshold(), -1.0f);
  struct Step {
    float position;
    float stored;
    int filled;
    float threshold;
  } steps[] = {
      {3.9f, 3.9f, 0, 4.0f},     // accepted, fills nothing
      {3.95f, 3.9f, 0, 4.0f},    // below the threshold: ignored
      {4.0f, 4.0f, 1, 8.0f},     // the first segment
      {2.0f, 4.0f, 1, 8.0f},     // backwards: ignored
      {100.0f, 100.0f, 25, 104.0f},  // the other 24 in one paint
      {150.0f, 150.0f, 25, 1e10f},   // past the range with all filled: nothing more accepted
      {1e9f, 150.0f, 25, 1e10f},
  };
  for (const Step& s : steps) {
    bar->SetPosition(s.position);
    EXPECT_FLOAT_EQ(bar->GetPosition(), s.stored) << s.position;
    EXPECT_EQ(bar->GetFilledSegments(), s.filled) << s.position;
    EXPECT_FLOAT_EQ(bar->GetNextThreshold(), s.threshold) << s.position;
  }
  // A full repaint empties the segments and lowers the threshold again.
  {
    ZARTrueColorDC dc(dialog.get());
    bar->PaintFullControl(&dc);
  }
  EXPECT_EQ(bar->GetFilledSegments(), 0);
  EXPECT_FLOAT_EQ(bar->GetNextThreshold(), 4.0f);
}

TEST_F(ProgressTest, AFilledSegmentIsDrawnOnScreenAtOnce) {
  auto* bar = Get<ZARProgressBarCtrl>(*dialog, 1);
  ZARRect r;
  bar->GetControlRect(&r);
  const unsigned empty = Pixel(*dialog, r.left + 14, r.top + 9);
  bar->SetPosition(4.0f);
  EXPECT_NE(Pixel(*dialog, r.left + 14, r.top + 9), empty) << "the first segment";
  EXPECT_FALSE(dialog->blits.empty()) << "put on screen without waiting for a paint message";
}

TEST_F(ProgressTest, RangesOfZeroAndBarsWithoutSlotsAreHarmless) {
  auto* bar = Get<ZARProgressBarCtrl>(*dialog, 1);
  bar->SetRange(0.0f);
  EXPECT_FLOAT_EQ(bar->GetRange(), 1.0f);
  bar->SetPosition(0.5f);
  EXPECT_EQ(bar->GetFilledSegments(), 12);  // trunc(25 x 0.5 + 0.01)
  bar->SetRange(200.0f);
  // The segment after the one position 0.5 lies in: (trunc(25 x 0.5 / 200) + 1) x 200 / 25.
  EXPECT_FLOAT_EQ(bar->GetNextThreshold(), 8.0f);

  auto* narrow = Get<ZARProgressBarCtrl>(*dialog, 2);
  narrow->SetRange(0.0f);
  narrow->SetPosition(5.0f);
  narrow->MarkForFullRedraw();
  Paint(*dialog);
  EXPECT_EQ(narrow->GetFilledSegments(), 0);
  EXPECT_FLOAT_EQ(narrow->GetPosition(), 0.0f) << "positions are ignored";
}

TEST_F(ProgressTest, TheDisplaysSurfaceFollowsItsSizeAndIsCopiedInItsLook) {
  auto* display = Get<ZARUserDisplayCtrl>(*dialog, 3);
  ZARRect area;
  display->GetUserDisplayRect(&area);
  EXPECT_EQ(area, ZARRect(12, 62, 72, 102));
  ZARTrueColorDC* surface = display->GetUserDisplayDC();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetWidth(), 60);
  EXPECT_EQ(surface->GetHeight(), 40);

  // Drawn in by the host and shown, normal and then highlighted while hovered.
  const ZARRect all(0, 0, 60, 40);
  surface->FillRect(&all, CLR(40, 120, 200));
  display->MarkForRedraw();
  Paint(*dialog);
  const unsigned plain = Pixel(*dialog, 30, 80);
  EXPECT_EQ(plain, 0x2878C8u);
  display->OnMouseMove(0, ZARPoint(30, 80));
  ASSERT_TRUE(display->IsHovering());
  Paint(*dialog);
  EXPECT_NE(Pixel(*dialog, 30, 80), plain) << "highlighted";
  display->OnKillFocus();
  EXPECT_FALSE(display->IsHovering());
  Paint(*dialog);
  EXPECT_EQ(Pixel(*dialog, 30, 80), plain) << "the highlight goes with the focus";
  display->Enable(false);
  Paint(*dialog);
  EXPECT_NE(Pixel(*dialog, 30, 80), plain) << "dimmed";
  display->Enable(true);

  // Moving keeps the drawing; resizing replaces the surface.
  display->SetControlPos(14, 64, 0, 0, ZARControl::PosKeepSize);
  ASSERT_EQ(display->GetUserDisplayDC(), surface);
  EXPECT_EQ(surface->GetDisplayBytes(5, 5)[0], 200);
  const ZARRect wanted(0, 0, 100, 50);
  display->SetUserDisplayRect(&wanted);
  ZARRect r;
  display->GetControlRect(&r);
  EXPECT_EQ(r, ZARRect(14, 64, 117, 117));
  display->GetUserDisplayRect(&area);
  EXPECT_EQ(area.Width(), 100);
  EXPECT_EQ(area.Height(), 50);
  ASSERT_NE(display->GetUserDisplayDC(), nullptr);
  EXPECT_EQ(display->GetUserDisplayDC()->GetWidth(), 100);
  EXPECT_EQ(display->GetUserDisplayDC()->GetDisplayBytes(5, 5)[0], 0) << "the drawing is lost";
}

TEST_F(ProgressTest, ADisplayWithoutRoomForASurfacePaintsOnlyItsFrame) {
  // Too small for a display area: no surface, and painting copies nothing.
  auto* tiny = new ZARUserDisplayCtrl(dialog.get(), 40, ZARRect(200, 120, 202, 122), true, 0, 0);
  dialog->AddControl(tiny);
  EXPECT_EQ(tiny->GetUserDisplayDC(), nullptr);
  tiny->MarkForFullRedraw();
  Paint(*dialog);
  EXPECT_EQ(tiny->ShouldRedraw(), 0);
}

TEST_F(ProgressTest, ADoubleClickOnADisplaySendsNotificationThree) {
  auto* display = Get<ZARUserDisplayCtrl>(*dialog, 3);
  dialog->log.clear();
  display->OnLButtonDblClk(0, ZARPoint(30, 80));
  std::string all = Joined(dialog->log);
  EXPECT_NE(all.find("Message 3 3 "), std::string::npos) << all;
}

TEST_F(ProgressTest, BothControlsLookAsTheGolden) {
  auto* bar = Get<ZARProgressBarCtrl>(*dialog, 1);
  bar->SetPosition(40.0f);
  // Each display shows a gradation of the host's, the first one hovered.
  for (int id : {3, 4, 5}) {
    ZARTrueColorDC* surface = Get<ZARUserDisplayCtrl>(*dialog, id)->GetUserDisplayDC();
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < surface->GetHeight(); ++y)
      for (int x = 0; x < surface->GetWidth(); ++x)
        surface->DrawPixel(ZARPoint(x, y), CLR(static_cast<unsigned char>(60 + x * 3),
                                               static_cast<unsigned char>(80 + y * 3), 170));
    Get<ZARUserDisplayCtrl>(*dialog, id)->MarkForRedraw();
  }
  Get<ZARUserDisplayCtrl>(*dialog, 3)->OnMouseMove(0, ZARPoint(30, 80));
  Paint(*dialog);
  bench_.Pump();
  const core::Image image = bench_.Window(dialog->GetSafeHwnd());
  EXPECT_EQ(test::CompareWithGolden(image, ZAR_TEST_GOLDEN_DIR, ZAR_TEST_OUTPUT_DIR,
                                    "progress_and_user_display"),
            "");
}

}  // namespace
}  // namespace zar::dlgtest
