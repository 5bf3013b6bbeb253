// The player of the demo's scripted run on the headless driver: the application's own loop runs,
// and each time it would wait for input the next step is fed in (pointer, keys, the passing of
// virtual time, a screenshot), as a user would give it; modal loops are fed the same way. After
// each step the script checks what the step should have done, so a run that goes wrong says
// which step and why.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/CoreInspect.h"
#include "platform/win/types.h"

namespace zar::headless {
class HeadlessDriver;
}

namespace zar::demo {

class TDemoApplication;
class TDemoPlayer;

// One step: its description, what it does, and what must hold once the loop has handled it
// ("" when right, else what is wrong).
struct TDemoStep {
  std::string what;
  std::function<void(TDemoPlayer&)> act;
  std::function<std::string(TDemoApplication&)> check;
};

struct TDemoRunResult {
  int exitCode = -1;
  // Empty when every step did what it should; else the step and what went wrong.
  std::string failure;
  // The screen at each screenshot step, by name, in order.
  std::vector<std::pair<std::string, core::Image>> shots;
  // The main dialog's own pixels at the screenshot named "main".
  core::Image mainDialog;
  uint64_t virtualMs = 0;
};

// Starts the application (its InitInstance opens the main dialog) and runs its loop until the
// script has ended it. The run lasts at least minimumMs of virtual time: the demo stays open
// that long after its last step.
TDemoRunResult PlayDemoScript(TDemoApplication& app, headless::HeadlessDriver& driver,
                              const std::vector<TDemoStep>& steps, uint64_t minimumMs = 0);

// What a step may do; the player feeds it to the window manager.
class TDemoPlayer {
 public:
  TDemoPlayer(TDemoApplication& app, headless::HeadlessDriver& driver, TDemoRunResult* result)
      : m_app(app), m_driver(driver), m_result(result) {}

  TDemoApplication& app() { return m_app; }
  void MoveTo(POINT screen);
  void MoveBy(int dx, int dy);
  void Button(bool down);
  void RightButton(bool down);
  void Key(int vk, bool down);
  // One turn of the wheel (120 a notch; positive away from the user).
  void Wheel(int delta);
  // Committed text, as an input method sends it.
  void Type(const std::u16string& text);
  // Lets that much virtual time pass (timers fire on the way).
  void Wait(uint64_t ms);
  void Shot(const std::string& name);
  // Ends the loop (the quit message); the player adds no more steps.
  void Quit();

  // The idle hook's work: true when it did something.
  bool Idle(const std::vector<TDemoStep>& steps, uint64_t minimumMs);
  // Once the loop has ended: the check of a last step that ended it (the dialogs are closed by
  // then), and a script that was cut short.
  void Finish(const std::vector<TDemoStep>& steps);

 private:
  // The check of the step played last; false (with the failure noted) when it went wrong.
  bool CheckLastStep(const std::vector<TDemoStep>& steps);

  TDemoApplication& m_app;
  headless::HeadlessDriver& m_driver;
  TDemoRunResult* m_result;
  size_t m_next = 0;        // the next step to play
  bool m_checkDue = false;  // the step before m_next is still to be checked
  uint64_t m_waitUntil = 0;
  bool m_quitPosted = false;
  POINT m_pointer{0, 0};
};

}  // namespace zar::demo
