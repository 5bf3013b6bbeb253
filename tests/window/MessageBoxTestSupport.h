// Answering the library's message boxes in tests as a user would: while a box's modal loop
// waits, the bench's idle hook records the box once it shows (texts, type, controls, pixels) and
// plays the next scripted answer into it through injected input. A box that a script leaves
// open is ended with -99 after a while and reported, so that a test never hangs on one.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "controls/ZARControl.h"
#include "platform/core/CoreInspect.h"
#include "platform/core/InputSink.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"
#include "window/ZARMessageBox.h"

namespace zar::msgtest {

inline std::u16string U16(const unsigned short* s) {
  std::u16string text;
  if (s)
    while (*s) text.push_back(static_cast<char16_t>(*s++));
  return text;
}

// One box as it showed.
struct ShownBox {
  std::u16string text, caption;
  unsigned type = 0;
  int icon = -1;
  HWND owner = nullptr;
  ZARRect window;  // screen coordinates
  struct Control {
    int id = 0;
    ZARRect rect;  // the window's own coordinates
    std::u16string text;
  };
  std::vector<Control> controls;
  core::Image image;  // the window's pixels when it first showed
  const Control* Find(int id) const {
    for (const Control& c : controls)
      if (c.id == id) return &c;
    return nullptr;
  }
  std::string ButtonIds() const {
    std::string ids;
    for (const Control& c : controls)
      if (c.id >= ZARMessageBoxDlg::IdOKButton)
        ids += (ids.empty() ? "" : " ") + std::to_string(c.id);
    return ids;
  }
};

class BoxAnswerer {
 public:
  // One step of an answer, run at one wait of the box's loop; a null step lets time pass once.
  using Step = std::function<void(ZARMessageBoxDlg&)>;
  using Answer = std::vector<Step>;

  explicit BoxAnswerer(headless::HeadlessDriver& driver) : driver_(driver) {
    driver_.SetIdleHook([this] { return Idle(); });
  }
  ~BoxAnswerer() { driver_.SetIdleHook(nullptr); }
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  // The answers of the next boxes, in order. A box without one gets Enter.
  void Then(Answer answer) { answers_.push_back(std::move(answer)); }
  void ThenKey(int vk) { Then({Key(vk)}); }
  void ThenClick(int id) { Then(Click(id)); }

  static Step Key(int vk) {
    return [vk](ZARMessageBoxDlg&) {
      core::InputKey(vk, true);
      core::InputKey(vk, false);
    };
  }
  // The pointer onto the control's middle, the left button down and, after a wait, up.
  static Answer Click(int id) {
    auto to = [id](ZARMessageBoxDlg& box) {
      ZARRect window;
      box.GetWindowRect(&window);
      const ZARRect r = box.GetDlgItemRect(id);
      core::InputPointerMove(window.left + (r.left + r.right) / 2,
                             window.top + (r.top + r.bottom) / 2);
    };
    return {to, [](ZARMessageBoxDlg&) { core::InputPointerButton(core::MouseButton::Left, true); },
            nullptr,
            [](ZARMessageBoxDlg&) { core::InputPointerButton(core::MouseButton::Left, false); }};
  }

  std::vector<ShownBox> boxes;

 private:
  bool Idle() {
    auto* box = dynamic_cast<ZARMessageBoxDlg*>(CWnd::GetActiveWindow());
    if (!box || !box->IsWindowVisible()) return false;
    if (box->GetSafeHwnd() != current_) {
      current_ = box->GetSafeHwnd();
      waits_ = 0;
      Record(*box);
      if (answers_.empty()) {
        steps_ = {Key(13)};
      } else {
        steps_.assign(answers_.front().begin(), answers_.front().end());
        answers_.pop_front();
      }
    }
    if (!steps_.empty()) {
      Step step = steps_.front();
      steps_.pop_front();
      if (!step) return false;
      step(*box);
      return true;
    }
    if (++waits_ > 2000) {
      ADD_FAILURE() << "a message box stayed open after its answer";
      box->EndDialog(-99);
      return true;
    }
    return false;
  }

  void Record(ZARMessageBoxDlg& box) {
    ShownBox shown;
    shown.text = U16(box.GetMessageText());
    shown.caption = U16(box.GetCaption());
    shown.type = box.GetType();
    shown.icon = box.GetIconPicture();
    shown.owner = ::GetWindow(box.GetSafeHwnd(), GW_OWNER);
    box.GetWindowRect(&shown.window);
    for (int i = 0; i < box.GetControlCount(); ++i) {
      ZARControl* control = box.GetControlAt(i);
      ShownBox::Control c;
      c.id = control->GetControlID();
      control->GetControlRect(&c.rect);
      c.text = U16(control->GetText());
      shown.controls.push_back(c);
    }
    shown.image = core::CaptureWindow(box.GetSafeHwnd());
    boxes.push_back(std::move(shown));
  }

  headless::HeadlessDriver& driver_;
  std::deque<Answer> answers_;
  std::deque<Step> steps_;
  HWND current_ = nullptr;
  int waits_ = 0;
};

}  // namespace zar::msgtest
