// The delayed-notification queue and the idle step of the application's message pump.
#include <gtest/gtest.h>

#include <memory>

#include "tests/window/WndTestSupport.h"

namespace zar::wndtest {
namespace {

// Drives the application's queue of delayed notifications and its idle step. A record holds a
// window, a code, an id and a data pointer; it is posted through the application or the window,
// and leaves by ProcessWindowMessage, by an idle step, by a flush or with the end of its window.
// Delivered records appear as "Notify code id data" in the log of the receiving ProbeWnd, and the
// tests compare these logs. Looping on ProcessWindowMessage(nullptr) until it answers false drains
// the queue.
void* Data(uintptr_t v) { return reinterpret_cast<void*>(v); }

// Gives each test two top-level windows that do not overlap, so a point such as (220, 20) lies in
// b alone.
class PumpTest : public WndTest {
 protected:
  void SetUp() override {
    WndTest::SetUp();
    ASSERT_TRUE(a.CreateTop(ZARRect(0, 0, 100, 100), "a"));
    ASSERT_TRUE(b.CreateTop(ZARRect(200, 0, 300, 100), "b"));
    // Messages caused by creating the windows are worked off before the logs are cleared, so the
    // logs hold only what the test itself brings about.
    bench_.Pump();
    a.log.clear();
    b.log.clear();
  }
  // What each window was notified of, in order.
  std::string NotifiedA() const { return a.Only({"Notify"}); }
  std::string NotifiedB() const { return b.Only({"Notify"}); }

  ProbeWnd a, b;
};

TEST_F(PumpTest, AnIdenticalRecordIsQueuedOnce) {
  // The data value is a plain number dressed as a pointer; the log prints it back as 9.
  EXPECT_TRUE(app().PostDelayedNotification(&a, 1, 5, Data(9)));
  EXPECT_FALSE(app().PostDelayedNotification(&a, 1, 5, Data(9)));
  // A difference in any one field makes another record.
  EXPECT_TRUE(app().PostDelayedNotification(&b, 1, 5, Data(9)));
  EXPECT_TRUE(app().PostDelayedNotification(&a, 3, 5, Data(9)));
  EXPECT_TRUE(app().PostDelayedNotification(&a, 1, 6, Data(9)));
  EXPECT_TRUE(app().PostDelayedNotification(&a, 1, 5, Data(10)));
  while (app().ProcessWindowMessage(nullptr)) {
  }
  // Four of a's five posts were accepted, and they arrive in the order they were posted.
  EXPECT_EQ(NotifiedA(), "Notify 1 5 9; Notify 3 5 9; Notify 1 6 9; Notify 1 5 10");
  EXPECT_EQ(NotifiedB(), "Notify 1 5 9");
}

// The queue's index of records must follow every way a record leaves the queue.
TEST_F(PumpTest, ARecordMayBeQueuedAgainOnceItHasLeftTheQueue) {
  EXPECT_TRUE(app().PostDelayedNotification(&a, 1, 5, Data(9)));
  EXPECT_TRUE(app().PostDelayedNotification(&b, 1, 5, Data(9)));
  // The queue goes a,b to a here. It then runs a,b after the repost, b once the front is taken,
  // and b,a after the next post.
  EXPECT_TRUE(app().ProcessWindowMessage(&b));  // taken from behind another record
  EXPECT_TRUE(app().PostDelayedNotification(&b, 1, 5, Data(9)));
  EXPECT_TRUE(app().ProcessWindowMessage(nullptr));  // taken from the front
  EXPECT_TRUE(app().PostDelayedNotification(&a, 1, 5, Data(9)));
  EXPECT_FALSE(app().PostDelayedNotification(&b, 1, 5, Data(9)));  // still queued
  // An id of -1 matches any id, so a's queued record goes undelivered and leaves b alone in the
  // queue. This is why a is notified twice although three of its posts were accepted.
  app().FlushWindowMessages(&a, 1, -1);
  EXPECT_TRUE(app().PostDelayedNotification(&a, 1, 5, Data(9)));
  while (app().ProcessWindowMessage(nullptr)) {
  }
  EXPECT_EQ(NotifiedA(), "Notify 1 5 9; Notify 1 5 9");
  EXPECT_EQ(NotifiedB(), "Notify 1 5 9; Notify 1 5 9");
}

TEST_F(PumpTest, ARecordWithoutAWindowIsRefused) {
  EXPECT_FALSE(app().PostDelayedNotification(nullptr, 1, 1, nullptr));
  // The refused post must not have left a record behind either.
  EXPECT_FALSE(app().ProcessWindowMessage(nullptr));
}

TEST_F(PumpTest, DeliveryForAWindowTakesItsFirstRecord) {
  a.PostDelayedNotification(1, 1, nullptr);
  b.PostDelayedNotification(1, 2, nullptr);
  b.PostDelayedNotification(1, 3, nullptr);
  EXPECT_TRUE(app().ProcessWindowMessage(&b));
  EXPECT_EQ(NotifiedB(), "Notify 1 2 0");
  EXPECT_EQ(NotifiedA(), "");
  EXPECT_TRUE(app().ProcessWindowMessage(nullptr));  // a's record is still at the front
  EXPECT_EQ(NotifiedA(), "Notify 1 1 0");
  // This window is never created and has no record; asking on its behalf must leave b's remaining
  // record in place.
  ProbeWnd idle;
  EXPECT_FALSE(app().ProcessWindowMessage(&idle));  // none of its own: nothing changes
  EXPECT_TRUE(app().ProcessWindowMessage(nullptr));
  EXPECT_EQ(NotifiedB(), "Notify 1 2 0; Notify 1 3 0");
  EXPECT_FALSE(app().ProcessWindowMessage(nullptr));
}

// One row of the flush table: the code and id to flush, where -1 matches any value, and the log a
// must show once the rest is delivered.
struct FlushCase {
  const char* name;
  int code;
  int id;
  const char* leftForA;
};

class PumpFlush : public PumpTest, public ::testing::WithParamInterface<FlushCase> {};

TEST_P(PumpFlush, RemovesOnlyTheMatchingRecordsOfTheWindow) {
  const FlushCase& c = GetParam();
  a.PostDelayedNotification(1, 5, nullptr);
  // The same code and id as a's first record, so only the window tells them apart; it must survive
  // in each row, even when both filters are -1.
  b.PostDelayedNotification(1, 5, nullptr);
  a.PostDelayedNotification(4, 5, nullptr);
  a.PostDelayedNotification(1, 6, nullptr);
  app().FlushWindowMessages(&a, c.code, c.id);
  while (app().ProcessWindowMessage(nullptr)) {
  }
  EXPECT_EQ(NotifiedA(), c.leftForA);
  EXPECT_EQ(NotifiedB(), "Notify 1 5 0");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PumpFlush,
    ::testing::Values(FlushCase{"AnyCodeId5", -1, 5, "Notify 1 6 0"},
                      FlushCase{"Code1AnyId", 1, -1, "Notify 4 5 0"},
                      FlushCase{"Code1Id5", 1, 5, "Notify 4 5 0; Notify 1 6 0"},
                      FlushCase{"Everything", -1, -1, ""},
                      FlushCase{"NoMatch", 7, 5, "Notify 1 5 0; Notify 4 5 0; Notify 1 6 0"}),
    [](const ::testing::TestParamInfo<FlushCase>& info) { return std::string(info.param.name); });

// However a window goes, what was queued for it is never delivered.
TEST_F(PumpTest, ADestroyedWindowReceivesNothing) {
  a.PostDelayedNotification(1, 1, nullptr);
  b.PostDelayedNotification(1, 2, nullptr);
  a.DestroyWindow();
  // a's record was posted first, yet this call delivers b's, so the destruction has already
  // emptied a's place in the queue.
  EXPECT_TRUE(app().ProcessWindowMessage(nullptr));
  EXPECT_FALSE(app().ProcessWindowMessage(nullptr));  // a's record went with it
  EXPECT_EQ(NotifiedA(), "");
  EXPECT_EQ(NotifiedB(), "Notify 1 2 0");
}

TEST_F(PumpTest, AWindowClosedByThePlatformReceivesNothing) {
  // The default of WM_CLOSE destroys the platform window directly.
  a.PostDelayedNotification(1, 1, nullptr);
  SendMessageA(a.GetSafeHwnd(), WM_CLOSE, 0, 0);
  // The handle must be gone, or the missing notification would prove nothing.
  ASSERT_FALSE(a.IsWindow());
  EXPECT_FALSE(app().ProcessWindowMessage(nullptr));
  EXPECT_EQ(NotifiedA(), "");
}

TEST_F(PumpTest, AChildDestroyedWithItsParentReceivesNothing) {
  ProbeWnd child;
  ASSERT_TRUE(child.CreateChild(&a, ZARRect(10, 10, 50, 50)));
  child.PostDelayedNotification(1, 1, nullptr);
  // Only the parent is destroyed explicitly; the child's record has to go because the platform
  // takes the child down too.
  a.DestroyWindow();
  ASSERT_FALSE(child.IsWindow());
  EXPECT_FALSE(app().ProcessWindowMessage(nullptr));
  EXPECT_EQ(child.Only({"Notify"}), "");
}

TEST_F(PumpTest, AWindowDeletedInsideItsHandlerReceivesNoMore) {
  // Allocated with new because the handler deletes it. Nothing after the first delivery may touch
  // it, including this test.
  auto* doomed = new ProbeWnd;
  ASSERT_TRUE(doomed->CreateTop(ZARRect(400, 0, 500, 100)));
  int delivered = 0;
  doomed->onNotify = [&](int, int, void*) {
    // Counted before the delete, since the handler is stored in the window it destroys.
    ++delivered;
    delete doomed;  // a window may end itself in a notification handler
  };
  doomed->PostDelayedNotification(1, 1, nullptr);
  doomed->PostDelayedNotification(1, 2, nullptr);
  b.PostDelayedNotification(1, 3, nullptr);
  while (app().ProcessWindowMessage(nullptr)) {
  }
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(NotifiedB(), "Notify 1 3 0");
}

TEST_F(PumpTest, AHandlerMayDestroyAnotherWindowWithRecordsQueued) {
  // The handler runs for both of a's records, so the second run calls DestroyWindow on a window
  // that is already gone.
  a.onNotify = [&](int, int, void*) { b.DestroyWindow(); };
  a.PostDelayedNotification(1, 1, nullptr);
  b.PostDelayedNotification(1, 2, nullptr);
  a.PostDelayedNotification(1, 3, nullptr);
  while (app().ProcessWindowMessage(nullptr)) {
  }
  EXPECT_EQ(NotifiedA(), "Notify 1 1 0; Notify 1 3 0");
  EXPECT_EQ(NotifiedB(), "");
}

TEST_F(PumpTest, ARecordForAWindowThatNeverHadOneIsDropped) {
  ProbeWnd never;
  // Posting refuses a null window but does not ask whether the window was ever created; that shows
  // only at delivery.
  EXPECT_TRUE(app().PostDelayedNotification(&never, 1, 1, nullptr));
  EXPECT_TRUE(app().ProcessWindowMessage(nullptr));  // taken and dropped
  EXPECT_EQ(never.Only({"Notify"}), "");
  EXPECT_FALSE(app().ProcessWindowMessage(nullptr));
}

TEST_F(PumpTest, IdleStepsAnswerMoreWorkOnlyOnTheFirstStep) {
  // No frame window (a dialog-only host): the first step still answers 1.
  ASSERT_FALSE(app().HasFrameWnd());
  EXPECT_EQ(app().OnIdle(0), TRUE);
  EXPECT_EQ(app().OnIdle(1), FALSE);
  EXPECT_EQ(app().OnIdle(2), FALSE);
  // The idle step is also what delivers: no ProcessWindowMessage call is made before the log is
  // checked.
  a.PostDelayedNotification(1, 1, nullptr);
  EXPECT_EQ(app().OnIdle(0), TRUE);
  EXPECT_EQ(NotifiedA(), "Notify 1 1 0");
}

// Builds the log expected after count deliveries with ids from 0 up. Notified(2) gives "Notify 1 0
// 0; Notify 1 1 0", and a count of 0 gives an empty text.
std::string Notified(int count, int code = 1) {
  std::string all;
  for (int id = 0; id < count; ++id)
    all += (id ? "; " : "") + std::string("Notify ") + std::to_string(code) + " " +
           std::to_string(id) + " 0";
  return all;
}

TEST_F(PumpTest, OneRecordPerIdleStepInOrder) {
  constexpr int kCount = 5;
  for (int i = 0; i < kCount; ++i) a.PostDelayedNotification(1, i, nullptr);
  for (int step = 0; step < kCount; ++step) {
    app().OnIdle(step);
    // The whole log is compared after each step, so both a step that delivers nothing and one that
    // delivers two records fail at once.
    EXPECT_EQ(NotifiedA(), Notified(step + 1)) << "after idle step " << step;
  }
  EXPECT_FALSE(app().ProcessWindowMessage(nullptr));
}

TEST_F(PumpTest, ARecordPostedByAHandlerArrivesOneIdleStepLater) {
  a.onNotify = [&](int, int id, void*) {
    // Ids 0, 1 and 2 each post a successor and id 3 posts none, which makes four deliveries for
    // the four steps below.
    if (id < 3) a.PostDelayedNotification(1, id + 1, nullptr);
  };
  a.PostDelayedNotification(1, 0, nullptr);
  for (int step = 0; step < 4; ++step) {
    app().OnIdle(step);
    EXPECT_EQ(NotifiedA(), Notified(step + 1)) << "after idle step " << step;
  }
  EXPECT_FALSE(app().ProcessWindowMessage(nullptr));
}

// Through the loop itself: a click posts the records, and every one of them is delivered, one
// per idle step and in order, without any further input.
TEST_F(PumpTest, TheLoopDeliversABacklogWithoutFurtherInput) {
  constexpr int kCount = 7;
  a.onNotify = [&](int, int id, void*) {
    // a's records form a chain, each posted only when the one before it is delivered, ending at id
    // 6. b's two records wait in the queue along with the chain.
    if (id + 1 < kCount) a.PostDelayedNotification(1, id + 1, nullptr);
  };
  b.onLButtonDown = [&] {
    a.PostDelayedNotification(1, 0, nullptr);
    b.PostDelayedNotification(1, 100, nullptr);
    b.PostDelayedNotification(1, 101, nullptr);
  };
  bench_.MoveTo(220, 20);
  // This one press has to bring out nine records, seven for a and two for b, before it returns.
  bench_.Press();
  EXPECT_EQ(NotifiedA(), Notified(kCount));
  EXPECT_EQ(NotifiedB(), "Notify 1 100 0; Notify 1 101 0");
}

TEST_F(PumpTest, DeactivationHidesTheTooltipAndForgetsItsClosing) {
  ZARTooltip* tooltip = app().GetTooltip();
  b.tooltipText = W(u"tip");  // b is the active window
  bench_.MoveTo(220, 20);
  bench_.Advance(ZARWnd::kHoverDelay);
  // Without a tooltip on show, the checks after deactivation would pass for no reason.
  ASSERT_TRUE(tooltip->IsTooltipDisplayed());
  app().ActivateApp(false);
  EXPECT_FALSE(app().IsActive());
  EXPECT_FALSE(tooltip->IsTooltipDisplayed());
  // The tooltip was closed by the deactivation just now, but it must not report that as a recent
  // closing.
  EXPECT_FALSE(tooltip->JustClosed());
  app().ActivateApp(true);
  EXPECT_TRUE(app().IsActive());
}

}  // namespace
}  // namespace zar::wndtest
