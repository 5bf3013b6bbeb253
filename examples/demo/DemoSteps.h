// The pieces the demo's scripted runs are written with: the pointer to a control of a dialog,
// presses and releases, clicks, keys, waits, screenshots, and the checks they share.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoDialogs.h"
#include "examples/demo/DemoPlayer.h"
#include "platform/win/constants.h"
#include "window/ZARDialog.h"

namespace zar::demo::steps {

using DialogOf = ZARDialog* (*)(TDemoApplication&);
using Check = std::function<std::string(TDemoApplication&)>;

inline ZARDialog* Main(TDemoApplication& app) { return app.GetMainDialog(); }

inline std::string Expect(bool ok, const std::string& otherwise) { return ok ? "" : otherwise; }

// A point of a control on the screen: (dx, dy) from its top-left corner, its centre for -1.
struct Target {
  DialogOf dialog;
  int id;
  int dx = -1, dy = -1;
};

inline bool Locate(TDemoApplication& app, const Target& target, POINT* point) {
  ZARDialog* dialog = target.dialog(app);
  if (!dialog || !dialog->GetControlFromID(target.id)) return false;
  ZARRect window;
  dialog->GetWindowRect(&window);
  const ZARRect c = dialog->GetDlgItemRect(target.id);
  point->x = window.left + (target.dx < 0 ? (c.left + c.right) / 2 : c.left + target.dx);
  point->y = window.top + (target.dy < 0 ? (c.top + c.bottom) / 2 : c.top + target.dy);
  return true;
}

inline void Append(std::vector<TDemoStep>* steps, std::vector<TDemoStep> more) {
  for (TDemoStep& step : more) steps->push_back(std::move(step));
}

// The pointer goes to the target; a control that is not there fails the step.
inline TDemoStep MoveTo(const std::string& what, Target target, Check check = nullptr) {
  auto missing = std::make_shared<bool>(false);
  return {"move to " + what,
          [target, missing](TDemoPlayer& p) {
            POINT point{};
            *missing = !Locate(p.app(), target, &point);
            if (!*missing) p.MoveTo(point);
          },
          [what, missing, check](TDemoApplication& app) {
            if (*missing) return "there is no " + what;
            return check ? check(app) : std::string();
          }};
}

inline TDemoStep MoveBy(const std::string& what, int dx, int dy) {
  return {what, [dx, dy](TDemoPlayer& p) { p.MoveBy(dx, dy); }, nullptr};
}

inline TDemoStep Press(Check check = nullptr) {
  return {"press", [](TDemoPlayer& p) { p.Button(true); }, check};
}

inline TDemoStep Release(const std::string& what, Check check = nullptr) {
  return {"release on " + what, [](TDemoPlayer& p) { p.Button(false); }, check};
}

// Move, press, release, and the check once a moment has passed: a modal dialog's loop delivers
// the button's notification from its own idle timer.
inline std::vector<TDemoStep> Click(const std::string& what, Target target, Check check) {
  return {MoveTo(what, target), Press(), Release(what),
          {"a moment after the click on " + what, [](TDemoPlayer& p) { p.Wait(20); },
           std::move(check)}};
}

inline TDemoStep Key(const std::string& what, int vk, Check check = nullptr) {
  return {"key " + what,
          [vk](TDemoPlayer& p) {
            p.Key(vk, true);
            p.Key(vk, false);
          },
          check};
}

// Alt with a letter: the menu bar's title of that mnemonic opens.
inline TDemoStep AltKey(char letter) {
  return {std::string("Alt+") + letter,
          [letter](TDemoPlayer& p) {
            p.Key(VK_MENU, true);
            p.Key(letter, true);
            p.Key(letter, false);
            p.Key(VK_MENU, false);
          },
          nullptr};
}

inline TDemoStep Shot(const std::string& name) {
  return {"screenshot " + name, [name](TDemoPlayer& p) { p.Shot(name); }, nullptr};
}

inline TDemoStep Wait(uint64_t ms, Check check = nullptr) {
  return {"wait " + std::to_string(ms) + " ms", [ms](TDemoPlayer& p) { p.Wait(ms); }, check};
}

inline Check Checked(DialogOf dialog, int id, unsigned state) {
  return [dialog, id, state](TDemoApplication& app) {
    ZARDialog* d = dialog(app);
    if (!d) return std::string("the dialog is gone");
    const unsigned now = d->IsDlgButtonChecked(id);
    return Expect(now == state, "control " + std::to_string(id) + " is in state " +
                                    std::to_string(now) + ", not " + std::to_string(state));
  };
}

inline Check LastEvent(const std::string& event) {
  return [event](TDemoApplication& app) {
    const auto& events = app.GetEvents();
    return Expect(!events.empty() && events.back() == event,
                  "the last event is \"" + (events.empty() ? "" : events.back()) + "\", not \"" +
                      event + "\"");
  };
}

}  // namespace zar::demo::steps
