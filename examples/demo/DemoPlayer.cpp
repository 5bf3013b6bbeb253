#include "examples/demo/DemoPlayer.h"

#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoDialogs.h"
#include "platform/core/InputSink.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"

namespace zar::demo {

namespace {

// A script that never lets its loop block again (a step that keeps it busy) ends here.
constexpr uint64_t kMaxIdleCalls = 2000000;

}  // namespace

void TDemoPlayer::MoveTo(POINT screen) {
  m_pointer = screen;
  core::InputPointerMove(screen.x, screen.y);
}

void TDemoPlayer::MoveBy(int dx, int dy) { MoveTo(POINT{m_pointer.x + dx, m_pointer.y + dy}); }

void TDemoPlayer::Button(bool down) { core::InputPointerButton(core::MouseButton::Left, down); }

void TDemoPlayer::RightButton(bool down) {
  core::InputPointerButton(core::MouseButton::Right, down);
}

void TDemoPlayer::Key(int vk, bool down) { core::InputKey(vk, down); }

void TDemoPlayer::Wheel(int delta) { core::InputWheel(delta); }

void TDemoPlayer::Type(const std::u16string& text) { core::InputText(text); }

void TDemoPlayer::Wait(uint64_t ms) { m_waitUntil = m_driver.nowMs() + ms; }

void TDemoPlayer::Shot(const std::string& name) {
  m_result->shots.emplace_back(name, core::CaptureScreen());
  if (name == "main" && m_app.GetMainDialog())
    m_result->mainDialog = core::CaptureWindow(m_app.GetMainDialog()->GetSafeHwnd());
}

void TDemoPlayer::Quit() {
  if (m_quitPosted) return;
  m_quitPosted = true;
  ::PostQuitMessage(0);
}

bool TDemoPlayer::Idle(const std::vector<TDemoStep>& steps, uint64_t minimumMs) {
  if (m_quitPosted) return false;
  // A wait: the loop's own wait lets time pass up to the next due timer; past the last timer
  // before the end of the wait the clock jumps to it.
  const uint64_t now = m_driver.nowMs();
  if (now < m_waitUntil) {
    bool any = false;
    const uint64_t due = core::NextTimerDue(&any);
    if (any && due <= m_waitUntil) return false;
    m_driver.SetClock(m_waitUntil);
    return true;
  }
  if (m_checkDue && !CheckLastStep(steps)) {
    Quit();
    return true;
  }
  if (m_next < steps.size()) {
    const TDemoStep& step = steps[m_next++];
    m_checkDue = true;
    if (step.act) step.act(*this);
    return true;
  }
  if (now < minimumMs) {
    Wait(minimumMs - now);
    return true;
  }
  Quit();
  return true;
}

bool TDemoPlayer::CheckLastStep(const std::vector<TDemoStep>& steps) {
  m_checkDue = false;
  const TDemoStep& done = steps[m_next - 1];
  if (!done.check) return true;
  const std::string wrong = done.check(m_app);
  if (wrong.empty()) return true;
  m_result->failure = "step " + std::to_string(m_next) + " (" + done.what + "): " + wrong;
  return false;
}

void TDemoPlayer::Finish(const std::vector<TDemoStep>& steps) {
  if (!m_result->failure.empty()) return;
  if (m_checkDue && !CheckLastStep(steps)) return;
  if (m_next < steps.size())
    m_result->failure = "step " + std::to_string(m_next + 1) + " (" + steps[m_next].what +
                        "): the loop ended before it";
}

TDemoRunResult PlayDemoScript(TDemoApplication& app, headless::HeadlessDriver& driver,
                              const std::vector<TDemoStep>& steps, uint64_t minimumMs) {
  TDemoRunResult result;
  TDemoPlayer player(app, driver, &result);
  const uint64_t start = driver.nowMs();
  uint64_t calls = 0;
  driver.SetIdleHook([&] {
    if (++calls > kMaxIdleCalls) {
      if (result.failure.empty()) result.failure = "the run never came to an end";
      player.Quit();
      return false;
    }
    return player.Idle(steps, start + minimumMs);
  });
  result.exitCode = app.Start(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
  driver.SetIdleHook(nullptr);
  player.Finish(steps);
  result.virtualMs = driver.nowMs() - start;
  return result;
}

}  // namespace zar::demo
