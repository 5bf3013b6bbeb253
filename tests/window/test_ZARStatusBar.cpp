// The status bar: panes laid out for the bar's width, pane texts and hints and their return to
// the first-pane text, hints from hovering a bar's button, the stack of progress bars with its
// steps, and a status bar without panes or with pane indices outside them doing nothing.
#include <fstream>
#include <string>

#include "controls/ZARProgressBarCtrl.h"
#include "render/ZARFont.h"
#include "stream/ZARStream.h"
#include "tests/window/FrameTestSupport.h"

namespace zar::frametest {
namespace {

class StatusBarTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    MakeFrame();
    app_->m_pMainWnd = frame_;  // the application's frame: hints and progress reach its bar
    status = AddStatusBar();
    frame_->PlaceElements();
    bench_.Pump();
  }
  std::string PaneRect(int pane) {
    ZARRect r;
    status->GetGadget(pane)->GetControlRect(&r);
    return Rect(r);
  }
  ZARStatusBar* status = nullptr;
};

TEST_F(StatusBarTest, LabelsAfterPaneZeroBecomeSunkenPanesOfThePicturesHeight) {
  ASSERT_EQ(status->GetPaneCount(), 3);
  EXPECT_EQ(dynamic_cast<ZARStatusBarLabelCtrl*>(status->GetGadget(0)), nullptr);
  for (int pane : {1, 2}) {
    auto* label = dynamic_cast<ZARStatusBarLabelCtrl*>(status->GetGadget(pane));
    ASSERT_NE(label, nullptr) << pane;
    ZARRect r;
    label->GetControlRect(&r);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 21) << "picture 126's height less one";
    EXPECT_EQ(label->GetColor(), ZARLabelCtrl::GetDefaultColor());
  }
  EXPECT_EQ(Pane(status, 1), S(u"Line 1")) << "the text taken over";
  // Points on the pane's inset edge are outside it.
  ZARControl* pane = status->GetGadget(1);
  ZARRect r;
  pane->GetControlRect(&r);
  EXPECT_FALSE(pane->IsPointInControl(ZARPoint(r.left + 1, 10)));
  EXPECT_TRUE(pane->IsPointInControl(ZARPoint(r.left + 2, 4)));
  EXPECT_FALSE(pane->IsPointInControl(ZARPoint(r.left + 2, 3)));
  EXPECT_FALSE(pane->IsPointInControl(ZARPoint(r.right - 2, 10)));
}

TEST_F(StatusBarTest, PaneZeroTakesTheWidthTheOtherPanesLeave) {
  struct Case {
    int width;
    const char* pane0;
    const char* pane1;
    const char* pane2;
  } cases[] = {
      {400, "(3,5,273,20)", "(275,0,335,21)", "(337,0,397,21)"},
      {800, "(3,5,673,20)", "(675,0,735,21)", "(737,0,797,21)"},
      // Panes 1 and 2 wider than the bar: pane 0 keeps 20 pixels.
      {100, "(3,5,23,20)", "(25,0,85,21)", "(87,0,147,21)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    status->SetWindowPos(nullptr, 0, 0, c.width, 22, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(PaneRect(0), c.pane0);
    EXPECT_EQ(PaneRect(1), c.pane1);
    EXPECT_EQ(PaneRect(2), c.pane2);
  }
}

TEST_F(StatusBarTest, AClearedHintShowsThePaneTextAgain) {
  status->SetPaneText(0, wndtest::W(u"Ready to go"));
  EXPECT_EQ(Pane(status, 0), S(u"Ready to go"));
  status->SetHintText(wndtest::W(u"Opens a document"));
  EXPECT_EQ(Pane(status, 0), S(u"Opens a document"));
  status->SetHintText(nullptr);
  EXPECT_EQ(Pane(status, 0), S(u"Ready to go"));
  status->SetPaneText(2, wndtest::W(u"CAPS"));
  EXPECT_EQ(Pane(status, 2), S(u"CAPS"));
  status->SetHintText(nullptr);
  EXPECT_EQ(Pane(status, 0), S(u"Ready to go")) << "only pane 0 sets the first-pane text";
  // A hint longer than the buffer is cut to 1,999 characters.
  const std::u16string longHint(2500, u'x');
  status->SetHintText(wndtest::W(longHint.c_str()));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(status->GetHintText())).size(), 1999u);
}

TEST_F(StatusBarTest, PaneIndicesOutsideThePanesAreIgnored) {
  for (int pane : {-1, 3, 1000, -2147483647 - 1}) {
    SCOPED_TRACE(pane);
    status->SetPaneText(pane, wndtest::W(u"nowhere"));
    unsigned short text[8] = {'?', '?', 0};
    status->GetPaneText(pane, text, 8);
    EXPECT_EQ(text[0], 0) << "an empty text";
  }
  EXPECT_EQ(Pane(status, 0), S(u"Ready"));
  EXPECT_EQ(Pane(status, 1), S(u"Line 1"));
  EXPECT_EQ(Pane(status, 2), S(u"NUM"));
}

TEST_F(StatusBarTest, AStatusBarWithoutPanesDoesNothing) {
  auto* empty = new ZARStatusBar(frame_, 6);
  frame_->AddControlBar(empty);
  EXPECT_EQ(empty->GetGadgetCount(), 0);
  empty->SetHintText(wndtest::W(u"hint"));
  empty->SetHintText(nullptr);
  empty->SetPaneText(0, wndtest::W(u"text"));
  EXPECT_EQ(Pane(empty, 0), ZARString());
  empty->InitProgressBar(100.0f, wndtest::W(u"Copying"));
  EXPECT_EQ(empty->GetProgressBar(), nullptr);
  empty->UpdateProgressBar(50.0f);
  empty->EndProgressBar();
  empty->SetWindowPos(nullptr, 0, 0, 300, 20, SWP_NOZORDER);
  EXPECT_EQ(empty->GetGadgetCount(), 0);
}

TEST_F(StatusBarTest, HoveringABarButtonShowsItsStringAsTheHint) {
  app_->enabled = {120};
  ZARControlBar* top = AddBar(1, ZARControlBar::PlacementTop);
  frame_->PlaceElements();
  status->SetPaneText(0, wndtest::W(u"Ready"));
  bench_.Pump();
  ZARRect r;
  top->GetWindowRect(&r);
  bench_.MoveTo(r.left + 15, r.top + 15);  // the icon button 120
  bench_.Pump();
  EXPECT_EQ(Pane(status, 0), S(u"Opens a document"));
  bench_.MoveTo(r.left + 300, r.top + 15);
  bench_.Pump();
  EXPECT_EQ(Pane(status, 0), S(u"Ready"));
}

TEST_F(StatusBarTest, ProgressBarsStackAndStepBesideTheirCaption) {
  status->SetPaneText(0, wndtest::W(u"Ready"));
  const ZARFont* font = status->GetGadget(0)->GetFont();
  ASSERT_NE(font, nullptr);
  const int caption = font->GetStringWidth(wndtest::W(u"Copying files"));
  status->InitProgressBar(100.0f, 130);
  ZARProgressBarCtrl* outer = status->GetProgressBar();
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->GetControlID(), 99);
  EXPECT_EQ(Pane(status, 0), S(u"Copying files"));
  ZARRect r;
  outer->GetControlRect(&r);
  EXPECT_EQ(r.left, 3 + caption + 8);
  EXPECT_EQ(r.top, 0);
  EXPECT_LE(r.right, 3 + caption + 8 + 300) << "at most 300 wide, snapped to its slots";
  EXPECT_GT(r.right, 3 + caption + 8 + 290);
  const int segments = outer->GetSegmentCount();
  ASSERT_GT(segments, 10);
  // Steps: each accepted position fills the segments due.
  struct Step {
    float position;
    int filled;
  } steps[] = {{0.0f, 0}, {50.0f, segments / 2}, {25.0f, segments / 2}, {100.0f, segments}};
  for (const Step& s : steps) {
    status->UpdateProgressBar(s.position);
    EXPECT_EQ(outer->GetFilledSegments(), s.filled) << s.position;
  }
  // A nested bar pushes the outer one aside, off the dialog's controls.
  status->InitProgressBar(10.0f, wndtest::W(u"Sorting"));
  ZARProgressBarCtrl* inner = status->GetProgressBar();
  ASSERT_NE(inner, outer);
  EXPECT_EQ(status->GetProgressDepth(), 2);
  EXPECT_EQ(status->GetControlFromID(99), inner);
  status->UpdateProgressBar(5.0f);
  EXPECT_EQ(inner->GetFilledSegments(), inner->GetSegmentCount() / 2);
  status->EndProgressBar();
  EXPECT_EQ(status->GetProgressBar(), outer);
  EXPECT_EQ(status->GetProgressDepth(), 1);
  EXPECT_EQ(Pane(status, 0), S(u"Copying files"));
  status->EndProgressBar();
  EXPECT_EQ(status->GetProgressBar(), nullptr);
  EXPECT_EQ(status->GetControlFromID(99), nullptr);
  // The saved caption is one value: the one pane 0 had when the innermost bar began.
  EXPECT_EQ(Pane(status, 0), S(u"Copying files"));
  // Without a bar on show, steps and ends do nothing.
  status->UpdateProgressBar(3.0f);
  status->EndProgressBar();
  EXPECT_EQ(status->GetProgressDepth(), 0);
}

TEST_F(StatusBarTest, ACaptionWiderThanPaneZeroPutsTheBarOverThePane) {
  status->SetWindowPos(nullptr, 0, 0, 200, 22, SWP_NOZORDER | SWP_NOMOVE);  // pane 0: 3 .. 23
  status->InitProgressBar(10.0f, wndtest::W(u"A caption far wider than the pane"));
  ZARRect r;
  status->GetProgressBar()->GetControlRect(&r);
  EXPECT_EQ(r.left, 3) << "no room beside the caption: pane 0's rectangle";
  status->EndProgressBar();
}

TEST_F(StatusBarTest, StreamsShowTheirProgressOnTheApplicationsStatusBar) {
  const std::string path = std::string(ZAR_TEST_OUTPUT_DIR) + "/status_bar_stream.bin";
  const std::u16string wide = zar::win::Utf8ToUtf16(path);
  std::ofstream(path, std::ios::binary) << std::string(4000, 'x');
  ZARStream in(StreamFileReadRaw, wndtest::W(wide.c_str()));
  in.SetProgressMonitor(true, -1.0f);
  ASSERT_NE(status->GetProgressBar(), nullptr);
  EXPECT_EQ(Pane(status, 0), S(u"Reading..."));
  in.SetProgressMonitor(false, -1.0f);
  EXPECT_EQ(status->GetProgressBar(), nullptr);
}

}  // namespace
}  // namespace zar::frametest
