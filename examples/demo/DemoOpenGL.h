// The demo's OpenGL window: a lit cube that a timer turns, drawn with the platform layer's
// fixed-function GL calls, filling the client area of a resizable dialog opened from Tools >
// OpenGL window. Where no OpenGL renderer is to be had (the headless driver without Mesa's
// off-screen renderer, an X server without GLX) the dialog shows a note in its place, the demo
// says so on its error output, and everything else goes on as before.
#pragma once

#include <memory>
#include <vector>

#include "examples/demo/DemoPlayer.h"
#include "render/ZAROpenGLWnd.h"
#include "window/ZARDialog.h"

namespace zar::demo {

class TDemoApplication;

// The cube: six coloured faces, each lit by how much it faces a fixed light, turned about two
// axes by one angle. It keeps its proportions whatever the window's.
class TDemoCubeWnd : public ZAROpenGLWnd {
 public:
  explicit TDemoCubeWnd(ZARWnd* parent);
  ~TDemoCubeWnd() override;
  void RenderGL() override;

  void SetAngle(float degrees) { m_angle = degrees; }
  float GetAngle() const { return m_angle; }
  int GetFrames() const { return m_frames; }

 private:
  float m_angle = 0.0f;
  int m_frames = 0;
};

// Modeless; Escape and its close button hide it, which stops the turning.
class TDemoOpenGLDialog : public ZARDialog {
 public:
  enum { kSpinTimer = 8, kSpinPeriod = 40 };  // a step of the cube every 40 ms
  static constexpr float kDegreesPerStep = 3.0f;

  explicit TDemoOpenGLDialog(TDemoApplication* app);
  ~TDemoOpenGLDialog() override;

  // The cube's window over the client area and the timer, or the note without a renderer.
  void SetupWindow() override;
  // The cube's window follows the client area.
  void Resized(const ZARRect* previousWindowRect) override;
  void OnZARTimer(unsigned id) override;
  void OnClose() override;
  void OnCancel() override;
  // Shows it again (and turns the cube on).
  void Reopen();

  // The cube's window; null where there is no renderer.
  TDemoCubeWnd* GetCubeWnd() { return m_cube.get(); }

 private:
  void Hide();

  TDemoApplication* m_app;
  std::unique_ptr<TDemoCubeWnd> m_cube;
};

// Whether a window's device context can have the cube's pixel format (double-buffered RGBA with
// a depth buffer); asked before the cube's window is made, so that a machine without OpenGL
// gets the demo's note rather than the library's failure box.
bool OpenGLAvailable(HWND hwnd);

// The scripted run's steps with the OpenGL window: opened from the Tools menu, looked at at two
// angles, made larger by its corner, looked at again, closed by Escape.
std::vector<TDemoStep> OpenGLScript();

}  // namespace zar::demo
