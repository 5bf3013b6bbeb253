#include "examples/demo/DemoScript.h"

#include <memory>
#include <string>
#include <utility>

#include "controls/ZARControl.h"
#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoDialogs.h"
#include "examples/demo/DemoFrame.h"
#include "examples/demo/DemoIds.h"
#include "examples/demo/DemoDragDrop.h"
#include "examples/demo/DemoLists.h"
#include "examples/demo/DemoOpenGL.h"
#include "examples/demo/DemoSteps.h"
#include "examples/demo/DemoTabs.h"
#include "examples/demo/DemoText.h"
#include "platform/win/constants.h"
#include "window/ZARControlBar.h"
#include "window/ZARStatusBar.h"
#include "window/ZARTooltip.h"

namespace zar::demo {

namespace {

using namespace steps;

ZARDialog* Modal(TDemoApplication& app) {
  return app.GetMainDialog() ? app.GetMainDialog()->GetModalDialog() : nullptr;
}
ZARDialog* Resizable(TDemoApplication& app) { return app.GetResizableDialog(); }
ZARDialog* ToolBar(TDemoApplication& app) {
  return app.GetFrame() ? app.GetFrame()->GetToolBar() : nullptr;
}
ZARDialog* View(TDemoApplication& app) {
  return app.GetFrame() ? app.GetFrame()->GetView() : nullptr;
}

Check Status(const std::u16string& text) {
  return [text](TDemoApplication& app) {
    TDemoMainDialog* main = app.GetMainDialog();
    return Expect(main && main->GetStatusText() == text, "the status line is not right");
  };
}

Check StatusBar(const std::u16string& text) {
  return [text](TDemoApplication& app) {
    TDemoFrame* frame = app.GetFrame();
    if (!frame) return std::string("the frame is gone");
    const std::u16string shown = frame->GetStatusText();
    std::string utf8;
    for (char16_t c : shown) utf8 += c < 128 ? static_cast<char>(c) : '?';
    return Expect(shown == text, "the status bar shows \"" + utf8 + "\"");
  };
}

Check Progress(bool running, int runs) {
  return [running, runs](TDemoApplication& app) {
    TDemoFrame* frame = app.GetFrame();
    if (!frame) return std::string("the frame is gone");
    if (frame->IsProgressRunning() != running)
      return std::string(running ? "no progress run" : "the progress run goes on");
    if (running && !frame->GetDemoStatusBar()->GetProgressBar())
      return std::string("the status bar shows no progress bar");
    return Expect(frame->GetProgressRuns() == runs,
                  std::to_string(frame->GetProgressRuns()) + " runs, not " + std::to_string(runs));
  };
}

// Ctrl and a letter, pressed and released. Ctrl stays down while the letter's key is handled:
// the accelerators read the keyboard as it is then.
void AppendCtrlKey(std::vector<TDemoStep>* s, const std::string& what, int vk, Check check) {
  s->push_back({"Ctrl down", [](TDemoPlayer& p) { p.Key(VK_CONTROL, true); }, nullptr});
  s->push_back(Key(what, vk));
  s->push_back({"Ctrl up", [](TDemoPlayer& p) { p.Key(VK_CONTROL, false); }, std::move(check)});
}

// The frame: a tool bar button's hint and click, the accelerator, the menu bar walked by keys,
// the context menu of the view. Each progress run takes 400 ms.
void AppendFrameSteps(std::vector<TDemoStep>* s) {
  // The first move leaves the closed dialog's button (which held the pointer), the next one
  // enters the tool bar's.
  s->push_back(MoveTo("the tool bar's progress button", {ToolBar, kCommandProgress}));
  s->push_back({"on the progress button", [](TDemoPlayer& p) { p.MoveBy(1, 0); },
                StatusBar(u"Runs a progress bar on the status bar")});
  Append(s, Click("the tool bar's progress button", {ToolBar, kCommandProgress},
                  Progress(true, 0)));
  s->push_back({"look at the caption", nullptr, StatusBar(u"Working...")});
  s->push_back(Shot("progress"));
  s->push_back(Wait(450, Progress(false, 1)));
  s->push_back({"look at the status bar", nullptr, StatusBar(u"The progress run has ended.")});
  AppendCtrlKey(s, "P", 'P', Progress(true, 1));
  s->push_back(Wait(450, Progress(false, 2)));
  // The menu bar: a click on File opens it, the arrows walk it; Enter on View > Tool bar hides
  // the tool bar, and the view takes its place.
  s->push_back({"move to the menu bar's File", [](TDemoPlayer& p) {
                  ZARRect frame;
                  p.app().GetFrame()->GetWindowRect(&frame);
                  p.MoveTo(POINT{frame.left + 12, frame.top + 8});
                },
                nullptr});
  s->push_back(Press());
  s->push_back(Release("the menu bar's File"));
  s->push_back(Key("Down", VK_DOWN));
  s->push_back(Key("Down", VK_DOWN));
  s->push_back(Shot("menu"));
  // Right, Right opens View with its first item selected; Down moves to Tool bar.
  s->push_back(Key("Right", VK_RIGHT));
  s->push_back(Key("Right", VK_RIGHT));
  s->push_back(Key("Down", VK_DOWN));
  s->push_back(Key("Enter", VK_RETURN, [](TDemoApplication& app) {
    if (!app.GetFrame()) return std::string("the frame is gone");
    return Expect(!app.GetFrame()->GetToolBar()->IsBarDisplayed(), "the tool bar still shows");
  }));
  s->push_back(Wait(20, LastEvent("hide 1022")));
  // Tools > Run progress, chosen by its mnemonic in the open menu.
  s->push_back(AltKey('T'));
  s->push_back(Key("R", 'R', Progress(true, 2)));
  s->push_back(Wait(450, Progress(false, 3)));
  // The view's context menu: its first item colours the view's text.
  s->push_back(MoveTo("the view's empty space", {View, kViewLabel, 780, 560}));
  s->push_back(MoveBy("on in the view", 1, 0));
  s->push_back({"press the right button", [](TDemoPlayer& p) { p.RightButton(true); }, nullptr});
  s->push_back({"release the right button", [](TDemoPlayer& p) { p.RightButton(false); }, nullptr});
  s->push_back(Key("B", 'B'));
  s->push_back(Wait(20, LastEvent("view colour")));
  // The tool bar comes back through the menu bar, by keys alone.
  s->push_back(AltKey('V'));
  s->push_back(Key("T", 'T', [](TDemoApplication& app) {
    if (!app.GetFrame()) return std::string("the frame is gone");
    return Expect(app.GetFrame()->GetToolBar()->IsBarDisplayed(), "the tool bar is not back");
  }));
  s->push_back(Shot("frame"));
}

}  // namespace

std::vector<TDemoStep> DemoScript() {
  std::vector<TDemoStep> s;
  s.push_back({"start", nullptr, [](TDemoApplication& app) {
                 TDemoMainDialog* main = app.GetMainDialog();
                 if (!main || !main->IsWindowVisible()) return std::string("no main dialog");
                 return Expect(main->GetControlFromID(ZARDialog::IdOK) != nullptr,
                               "the main dialog has no OK button");
               }});
  s.push_back(Shot("start"));

  // The pointer rests on a button: its hover look, then its tooltip.
  s.push_back(MoveTo("the modal dialog's button", {Main, kOpenModalButton}));
  s.push_back(Wait(800, [](TDemoApplication& app) {
    return Expect(app.GetTooltip()->IsTooltipDisplayed(), "no tooltip after 800 ms");
  }));
  s.push_back(Shot("tooltip"));

  // Check boxes, the radio group and the toggle button.
  Append(&s, Click("the two-state check box", {Main, kTwoStateCheckBox, 6, 7},
                   Checked(Main, kTwoStateCheckBox, 1)));
  Append(&s, Click("the three-state check box", {Main, kThreeStateCheckBox, 6, 7},
                   Checked(Main, kThreeStateCheckBox, 1)));
  Append(&s, Click("the three-state check box", {Main, kThreeStateCheckBox, 6, 7},
                   Checked(Main, kThreeStateCheckBox, 2)));
  Append(&s, Click("the radio button Large", {Main, kRadioLarge, 6, 7},
                   Checked(Main, kRadioLarge, 1)));
  Append(&s, Click("the radio button Medium", {Main, kRadioMedium, 6, 7},
                   [](TDemoApplication& app) {
                     const std::string wrong = Checked(Main, kRadioMedium, 1)(app);
                     if (!wrong.empty()) return wrong;
                     return Checked(Main, kRadioLarge, 0)(app);
                   }));
  Append(&s, Click("the toggle button", {Main, kToggleButton}, Checked(Main, kToggleButton, 1)));
  // The framed check box shows its group.
  Append(&s, Click("the framed check box's title", {Main, kGroupCheckBox, 12, 6},
                   [](TDemoApplication& app) {
                     return Expect(app.GetMainDialog()->IsDlgItemVisible(kGroupLabel),
                                   "the group's label is not shown");
                   }));
  // The auto-repeat button held for half a second.
  s.push_back(MoveTo("the auto-repeat button", {Main, kRepeatButton}));
  s.push_back(Press());
  s.push_back(Wait(550));
  s.push_back(Release("the auto-repeat button", [](TDemoApplication& app) {
    const int count = app.GetMainDialog()->GetRepeatCount();
    return Expect(count >= 4, "the button repeated " + std::to_string(count) + " times");
  }));
  Append(&s, Click("the icon button", {Main, kIconButton}, LastEvent("icon button")));
  // Tab takes the focus on from the icon button the click gave it.
  s.push_back(Key("Tab", VK_TAB, [](TDemoApplication& app) {
    ZARControl* focus = app.GetMainDialog()->GetFocusControl();
    return Expect(focus && focus->GetControlID() == kDoubleIconButton,
                  "the focus is not on the double icon button");
  }));
  // The edit field takes the focus with a click and the typed text at its end; the scroll bar's
  // left arrow steps it back by its line step.
  Append(&s, Click("the edit field", {Main, kEdit}, nullptr));
  s.push_back(Key("End", VK_END));
  s.push_back({"type", [](TDemoPlayer& p) { p.Type(u", please"); },
               [](TDemoApplication& app) {
                 return Expect(app.GetMainDialog()->GetItemText(kEdit) == u"Type here, please",
                               "the edit field does not hold the typed text");
               }});
  auto before = std::make_shared<float>(0.0f);
  s.push_back({"read the scroll bar", [before](TDemoPlayer& p) {
                 *before = p.app().GetMainDialog()->GetDlgItemPosition(kScrollBar);
               },
               nullptr});
  Append(&s, Click("the scroll bar's left arrow", {Main, kScrollBar, 6, 7},
                   [before](TDemoApplication& app) {
                     const float at = app.GetMainDialog()->GetDlgItemPosition(kScrollBar);
                     return Expect(at == *before - 5.0f,
                                   "the scroll bar went from " + std::to_string(*before) +
                                       " to " + std::to_string(at));
                   }));
  s.push_back(MoveTo("the main dialog's empty space", {Main, kStatusLabel}));
  s.push_back(Shot("main"));

  // The modal dialog: the main dialog waits for it; its OK ends it with 1.
  Append(&s, Click("the modal dialog's button", {Main, kOpenModalButton},
                   [](TDemoApplication& app) {
                     ZARDialog* modal = Modal(app);
                     if (!modal || !modal->IsWindowVisible()) return std::string("no modal dialog");
                     return Expect(!app.GetMainDialog()->IsWindowEnabled(),
                                   "the main dialog still takes input");
                   }));
  Append(&s, Click("the modal dialog's check box", {Modal, kModalCheckBox, 6, 7},
                   Checked(Modal, kModalCheckBox, 1)));
  s.push_back(Shot("modal"));
  Append(&s, Click("the modal dialog's OK", {Modal, ZARDialog::IdOK}, [](TDemoApplication& app) {
    TDemoMainDialog* main = app.GetMainDialog();
    if (Modal(app)) return std::string("the modal dialog is still open");
    if (main->GetLastModalResult() != ZARDialog::IdOK)
      return "the modal dialog returned " + std::to_string(main->GetLastModalResult());
    return Expect(main->IsWindowEnabled(), "the main dialog takes no input again");
  }));
  s.push_back({"look at the status line", nullptr, Status(u"The modal dialog returned OK.")});

  // The resizable dialog, dragged by its bottom-right corner: its frame grows, its button keeps
  // to the corner.
  Append(&s, Click("the resizable dialog's button", {Main, kOpenResizableButton},
                   [](TDemoApplication& app) {
                     return Expect(Resizable(app) && Resizable(app)->IsWindowVisible(),
                                   "no resizable dialog");
                   }));
  s.push_back(MoveTo("the resizable dialog's corner", {Resizable, kResizableFrame, -1, -1}));
  s.push_back({"to the corner's frame", [](TDemoPlayer& p) {
                 ZARRect window;
                 p.app().GetResizableDialog()->GetWindowRect(&window);
                 p.MoveTo(POINT{window.right - 3, window.bottom - 3});
               },
               nullptr});
  s.push_back(Press());
  for (int i = 0; i < 4; ++i) s.push_back(MoveBy("drag", 30, 20));
  s.push_back(Release("the corner", [](TDemoApplication& app) {
    ZARRect window;
    Resizable(app)->GetWindowRect(&window);
    const int width = window.right - window.left, height = window.bottom - window.top;
    if (width != 440 || height != 300)
      return "the dialog is " + std::to_string(width) + " x " + std::to_string(height) +
             ", not 440 x 300";
    const ZARRect button = Resizable(app)->GetDlgItemRect(kResizableCloseButton);
    return Expect(button.right == 426 && button.bottom == 283,
                  "the close button did not keep to the corner");
  }));
  s.push_back(Shot("resized"));
  Append(&s, Click("the resizable dialog's close button", {Resizable, kResizableCloseButton},
                   [](TDemoApplication& app) {
                     return Expect(!Resizable(app)->IsWindowVisible(),
                                   "the resizable dialog is still shown");
                   }));
  // The list dialog: a sorted list of 300 names and a multiple-selection list.
  Append(&s, ListsScript());
  // The tabbed dialog: its up-down field and its pages.
  Append(&s, TabsScript());
  // The tabbed dialog again, its page of text fields: a multi-line field and a combo box.
  Append(&s, TextPageScript());
  // Drag and drop between lists, the menu icon button and the expandable button.
  Append(&s, DragDropScript());
  AppendFrameSteps(&s);
  // The OpenGL window from the Tools menu: its cube at two angles and after a resize.
  Append(&s, OpenGLScript());
  s.push_back(Shot("end"));

  // OK of the main dialog's bar ends the demo: the loop ends with the release.
  s.push_back(MoveTo("the main dialog's OK", {Main, ZARDialog::IdOK}));
  s.push_back(Press());
  s.push_back(Release("the main dialog's OK", LastEvent("OnOK main")));
  return s;
}

}  // namespace zar::demo
