// The up-down helper: position updates against the range, snapped line and page steps, keys and
// the wheel, and steps that cannot divide the position.
#include "controls/ZARKbdUpDownHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Exercises the up-down helper by filling in its three hooks: positions go through the base
// class's UpdatePosition, while change and overshoot calls are just counted. A test builds a
// Helper, calls a step, key or wheel method and reads back the position and the counters. The
// constructor writes the position straight into the field, so that even NaN can be a starting
// value.
class Helper : public ZARKbdUpDownHelper {
 public:
  Helper(float min, float max, float position, float line = 1.0f, float page = 10.0f) {
    SetRange(min, max);
    m_fPosition = position;
    SetLineMagnitude(line);
    SetPageMagnitude(page);
  }
  // Passes on UpdatePosition's result, which is true when the value lay outside the range, clamped
  // or not.
  bool SetPosition(float value, bool clamp) override { return UpdatePosition(value, clamp); }
  void NotifyPositionChange() override { ++notified; }
  void OverShoot() override { ++overshoots; }
  int notified = 0;
  int overshoots = 0;
};

TEST(KbdUpDownHelper, UpdatePositionAgainstTheRange) {
  struct Case {
    float value;
    bool clamp;
    // The expected return value: 150 gives true with and without clamping, while the limits 0 and
    // 100 count as inside.
    bool outside;
    float position;
  } cases[] = {{50, true, false, 50},   {150, true, true, 100}, {150, false, true, 150},
               {-5, true, true, 0},     {100, true, false, 100}, {0, false, false, 0}};
  for (const Case& c : cases) {
    Helper h(0, 100, 10);
    EXPECT_EQ(h.UpdatePosition(c.value, c.clamp), c.outside) << c.value;
    EXPECT_FLOAT_EQ(h.GetPosition(), c.position) << c.value;
  }
  Helper same(0, 100, 10);
  EXPECT_FALSE(same.UpdatePosition(10, true));
}

TEST(KbdUpDownHelper, StepsSnapToTheGrid) {
  struct Case {
    const char* what;
    float from;
    void (ZARKbdUpDownHelper::*step)();
    // The results fit a step that first cuts the position to the grid toward zero and then moves
    // one unit: 3.5 down is 3 - 1 = 2, -3.5 down is -3 - 1 = -4, and a page down from 25 is 20 -
    // 10 = 10.
    float to;
  } cases[] = {
      {"line up from 4", 4, &ZARKbdUpDownHelper::IncrementLine, 5},
      {"line down from 4", 4, &ZARKbdUpDownHelper::DecrementLine, 3},
      {"line up from 3.5", 3.5f, &ZARKbdUpDownHelper::IncrementLine, 4},
      {"line down from 3.5", 3.5f, &ZARKbdUpDownHelper::DecrementLine, 2},
      {"line down from -3.5", -3.5f, &ZARKbdUpDownHelper::DecrementLine, -4},
      {"line up from -4", -4, &ZARKbdUpDownHelper::IncrementLine, -3},
      {"page up from 20", 20, &ZARKbdUpDownHelper::IncrementPage, 30},
      {"page down from 25", 25, &ZARKbdUpDownHelper::DecrementPage, 10},
  };
  for (const Case& c : cases) {
    Helper h(-100, 100, c.from);
    (h.*c.step)();
    EXPECT_FLOAT_EQ(h.GetPosition(), c.to) << c.what;
    EXPECT_EQ(h.notified, 1) << c.what;
  }
}

TEST(KbdUpDownHelper, OvershootAtTheEnds) {
  Helper line(0, 5, 5);
  line.IncrementLine();
  EXPECT_EQ(line.overshoots, 1);
  EXPECT_FLOAT_EQ(line.GetPosition(), 5);
  // A page step overshoots only when it started at the end.
  Helper page(0, 25, 20);
  // 20 + 10 = 30 is cut to 25 without counting as an overshoot; the second step starts at 25 and
  // does count.
  page.IncrementPage();
  EXPECT_EQ(page.overshoots, 0);
  EXPECT_FLOAT_EQ(page.GetPosition(), 25);
  page.IncrementPage();
  EXPECT_EQ(page.overshoots, 1);
}

TEST(KbdUpDownHelper, StepsThatCannotDivideThePositionDoNothing) {
  const float steps[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
  for (float step : steps) {
    // The bad value serves as both line and page size, so all four steps below meet it.
    Helper h(0, 100, 4, step, step);
    h.IncrementLine();
    h.DecrementLine();
    h.IncrementPage();
    h.DecrementPage();
    EXPECT_FLOAT_EQ(h.GetPosition(), 4) << step;
    EXPECT_EQ(h.notified, 0) << step;
  }
  Helper nan(0, 100, std::numeric_limits<float>::quiet_NaN());
  nan.IncrementLine();
  // Only the counter can be checked, since NaN compares unequal even to itself.
  EXPECT_EQ(nan.notified, 0);
}

TEST(KbdUpDownHelper, KeysAndWheel) {
  struct Case {
    // Windows virtual key codes: 0x21 and 0x22 are Page Up and Page Down, 0x23 End, 0x24 Home, and
    // 0x25 to 0x28 Left, Up, Right and Down.
    unsigned key;
    bool handled;
    float to;
  } cases[] = {{0x21, true, 20}, {0x22, true, 0},  {0x23, true, 100}, {0x24, true, 0},
               {0x25, true, 9},  {0x28, true, 9},  {0x26, true, 11},  {0x27, true, 11},
               {0x41, false, 10}};
  for (const Case& c : cases) {
    Helper h(0, 100, 10);
    // The helper returns false for a key it has handled, hence the negation.
    EXPECT_EQ(h.OnHelperKeyDown(c.key, 1, 0), !c.handled) << c.key;
    EXPECT_FLOAT_EQ(h.GetPosition(), c.to) << c.key;
  }
  Helper home(0, 100, 0);
  home.OnHelperKeyDown(0x24, 1, 0);
  EXPECT_EQ(home.overshoots, 1) << "Home at the minimum";
  struct Wheel {
    short delta;
    // Whole notches of 120 count and the rest is dropped toward zero: 360 gives +3, -240 gives -2,
    // and 100 and -119 give nothing.
    float to;
  } wheels[] = {{100, 10}, {120, 11}, {-240, 8}, {360, 13}, {-119, 10}};
  for (const Wheel& w : wheels) {
    Helper h(0, 100, 10);
    EXPECT_FALSE(h.OnHelperMouseWheel(0, w.delta, ZARPoint(0, 0)));
    EXPECT_FLOAT_EQ(h.GetPosition(), w.to) << w.delta;
  }
}

}  // namespace
