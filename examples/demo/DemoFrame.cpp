#include "examples/demo/DemoFrame.h"

#include <string>

#include "controls/ZARLabelCtrl.h"
#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoIds.h"
#include "examples/demo/DemoOpenGL.h"
#include "platform/win/constants.h"
#include "window/ZARControlBar.h"
#include "window/ZARStatusBar.h"

namespace zar::demo {

namespace {

std::u16string ToText(const ZARString& s) {
  std::u16string text;
  for (const unsigned short* p = s; p && *p; ++p) text.push_back(static_cast<char16_t>(*p));
  return text;
}

const unsigned short* Units(const std::u16string& text) {
  return reinterpret_cast<const unsigned short*>(text.c_str());
}

}  // namespace

TDemoView::TDemoView(ZARFrameWnd* frame, TDemoApplication* app)
    : ZARDialog(frame, kViewDialog), m_app(app) {}

TDemoView::~TDemoView() { DestroyWindow(); }

// The view's commands are the frame's: its context menu's choices and their update requests go
// the frame's way, to the application.
bool TDemoView::ProcessZARMessage(int code, int id, void* data, bool flag) {
  if (ZARDialog::ProcessZARMessage(code, id, data, flag)) return true;
  ZARFrameWnd* frame = dynamic_cast<ZARFrameWnd*>(GetParent());
  return frame && frame->ProcessZARMessage(code, id, data, flag);
}

void TDemoView::ToggleColour() {
  m_blue = !m_blue;
  if (auto* label = dynamic_cast<ZARLabelCtrl*>(GetControlFromID(kViewLabel))) {
    label->SetColor(m_blue ? CLR(47, 102, 214) : ZARLabelCtrl::GetDefaultColor());
    label->MarkForRedraw();
    UpdateWindow();
  }
}

TDemoFrame::TDemoFrame(TDemoApplication* app) : ZARFrameWnd(ZARSize(480, 320)), m_app(app) {}

TDemoFrame::~TDemoFrame() {
  delete m_view;
  m_view = nullptr;
  if (m_app) m_app->FrameGone(this);
}

void TDemoFrame::FillFrame() {
  SetMenu(kMainMenu);
  m_status = new ZARStatusBar(this, kStatusBarDialog);
  AddControlBar(m_status);
  m_toolBar = new ZARControlBar(this, kToolBarDialog, ZARControlBar::PlacementTop);
  AddControlBar(m_toolBar);
  m_view = new TDemoView(this, m_app);
  m_view->Create(static_cast<int>(WS_CHILD | WS_VISIBLE));
  m_view->SetMenu(kContextMenu);
  SetChild(m_view);
  ZARSetIcon(kFrameIconPicture, 1);
  ZARSetIcon(kFrameIconPicture, 0);
  m_status->SetPaneText(0, Units(ToText(m_app->GetString(kStringColourText))));
}

bool TDemoFrame::IsFrameCommand(int id) {
  switch (id) {
    case kCommandControls: case kCommandExit: case kCommandToolBar: case kCommandStatusBar:
    case kCommandProgress: case kCommandAbout: case kCommandViewColour: case kCommandNew:
    case kCommandMessageBoxes: case kCommandOpenGL:
    case kCommandOpen: case kCommandSave: case kCommandSaveAs:
      return true;
    default:
      return false;
  }
}

bool TDemoFrame::IsCommandEnabled(int id) const {
  return id != kCommandProgress || !IsProgressRunning();
}

bool TDemoFrame::RunCommand(int id) {
  if (!IsFrameCommand(id)) return false;
  if (!IsCommandEnabled(id)) return true;
  switch (id) {
    case kCommandControls:
      m_app->Record("controls dialog");
      m_app->ShowMainDialog();
      break;
    case kCommandExit:
      m_app->Record("exit");
      ::PostQuitMessage(0);
      break;
    case kCommandToolBar:
      ToggleBar(m_toolBar, id);
      break;
    case kCommandStatusBar:
      ToggleBar(m_status, id);
      break;
    case kCommandProgress:
      StartProgress();
      break;
    case kCommandAbout:
      m_app->Record("about");
      Message(kStringAboutText, static_cast<int>(MB_OK | MB_ICONINFORMATION));
      break;
    case kCommandMessageBoxes:
      ShowMessageBoxes();
      break;
    case kCommandOpenGL:
      m_app->OpenOpenGLDialog();
      break;
    case kCommandViewColour:
      m_app->Record("view colour");
      if (m_view) m_view->ToggleColour();
      break;
    default:
      // The document commands: a demo has no document, the status bar says what they would do.
      m_app->Record("document " + std::to_string(id));
      m_status->SetPaneText(0, Units(ToText(m_app->GetString(id))));
      break;
  }
  return true;
}

void TDemoFrame::ToggleBar(ZARControlBar* bar, int command) {
  if (!bar) return;
  const bool shown = !bar->IsBarDisplayed();
  m_app->Record(std::string(shown ? "show " : "hide ") + std::to_string(command));
  bar->DisplayBar(shown);
}

// One box of each icon, each with another button set; the answer to the question goes to the
// status bar.
void TDemoFrame::ShowMessageBoxes() {
  m_app->Record("message boxes");
  Message(kStringBoxInformation, static_cast<int>(MB_OK | MB_ICONINFORMATION));
  const int answer = Message(kStringBoxQuestion, static_cast<int>(MB_YESNO | MB_ICONQUESTION));
  m_app->Record("question " + std::to_string(answer));
  Message(kStringBoxWarning, static_cast<int>(MB_ABORTRETRYIGNORE | MB_ICONWARNING));
  Message(kStringBoxError, static_cast<int>(MB_OKCANCEL | MB_ICONERROR));
  m_status->SetPaneText(
      0, Units(ToText(m_app->GetString(answer == IDYES ? kStringBoxAnsweredYes : kStringBoxAnsweredNo))));
}

int TDemoFrame::GetCommandCheck(int id) const {
  const ZARControlBar* bar = id == kCommandToolBar     ? m_toolBar
                             : id == kCommandStatusBar ? static_cast<ZARControlBar*>(m_status)
                                                       : nullptr;
  return bar && bar->IsBarDisplayed() ? 1 : 0;
}

void TDemoFrame::StartProgress() {
  m_app->Record("progress");
  m_progress = 0;
  m_status->InitProgressBar(static_cast<float>(kProgressRange), kStringProgressCaption);
  SetTimer(kProgressTimer, kProgressPeriod);
  UpdateControlBars();  // the run's button is disabled while it runs
}

void TDemoFrame::OnZARTimer(unsigned id) {
  if (id != kProgressTimer) {
    ZARFrameWnd::OnZARTimer(id);
    return;
  }
  if (m_progress < 0) return;
  m_progress += kProgressStep;
  m_status->UpdateProgressBar(static_cast<float>(m_progress));
  if (m_progress < kProgressRange) return;
  KillTimer(kProgressTimer);
  m_progress = -1;
  ++m_runs;
  m_status->EndProgressBar();
  const std::u16string runs = u"Runs: " + ToText(ZARString(std::to_string(m_runs).c_str()));
  m_status->SetPaneText(1, Units(runs));
  m_status->SetPaneText(0, Units(ToText(m_app->GetString(kStringProgressDone))));
  m_app->Record("progress done");
  UpdateControlBars();
}

std::u16string TDemoFrame::GetStatusText() {
  if (!m_status) return std::u16string();
  unsigned short text[ZARStatusBar::kPaneTextUnits] = {0};
  m_status->GetPaneText(0, text, ZARStatusBar::kPaneTextUnits);
  return ToText(ZARString(text));
}

}  // namespace zar::demo
