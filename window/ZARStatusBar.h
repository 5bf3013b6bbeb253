// ZARStatusBar: the control bar at the bottom of the frame. Its controls are its panes, in list
// order: pane 0 shows the menu and tool hints and the progress captions and takes the width the
// other panes leave; the labels after it become sunken panes (ZARStatusBarLabelCtrl) that keep
// their widths and stand right after pane 0. It shows a stack of progress bars: a nested start
// pushes the bar on show aside, its end brings it back.
//
// A status bar whose resource holds no control has no pane 0: hints, pane texts and progress
// bars then do nothing, and pane indices outside the panes are ignored.
#pragma once

#include <memory>
#include <vector>

#include "controls/ZARLabelCtrl.h"
#include "foundation/TArray.h"
#include "stream/ZARStream.h"
#include "window/ZARControlBar.h"

class ZARProgressBarCtrl;

// A label painted as a sunken pane of the status bar (pictures 125 to 127).
class ZARStatusBarLabelCtrl : public ZARLabelCtrl {
 public:
  // Takes the old label's place: identifier, rectangle, font, alignment and text; the label's
  // default colour and opacity.
  explicit ZARStatusBarLabelCtrl(ZARControl* old);
  ~ZARStatusBarLabelCtrl() override;
  // Inside the rectangle inset by 2 left and right and by 4 at the top and bottom.
  bool IsPointInControl(const ZARPoint& point) const override;
  void PaintControl(ZARTrueColorDC* dc) override;
  using ZARLabelCtrl::PaintControl;
};

class ZARStatusBar : public ZARControlBar, public ZARProgressDisplay {
 public:
  enum { kHintUnits = 2000, kPaneTextUnits = 2000, kProgressBarID = 99, kProgressMaxWidth = 300 };

  // Frame and dialog number; docked at the bottom.
  ZARStatusBar(ZARFrameWnd* frame, int dialogNumber);
  ~ZARStatusBar() override;

  // The labels after pane 0 become panes; every control's rectangle is kept as its pane's.
  void InitDone() override;
  // The panes are laid out for the new width, then the bar is moved.
  bool SetWindowPos(const ZARWnd* insertAfter, int x, int y, int cx, int cy, int flags) override;

  // An empty text outside the panes.
  void GetPaneText(int pane, unsigned short* buffer, int size);
  // Sets the pane's text when it differs; pane 0's also becomes the first-pane text that a
  // cleared hint returns to. The bar is repainted at once.
  void SetPaneText(int pane, const unsigned short* text);
  // A text (cut to 1,999 characters) on pane 0; null: the first-pane text again.
  void SetHintText(const unsigned short* text);
  int SetSimple(int) { return 1; }

  // A progress bar over 0..range beside the caption on pane 0; one already on show waits on the
  // stack until this one ends.
  void InitProgressBar(float range, const unsigned short* caption);
  void InitProgressBar(float range, int captionId) override;
  void UpdateProgressBar(float position) override;
  void EndProgressBar() override;

  ZARProgressBarCtrl* GetProgressBar() const { return m_pProgressBar; }
  int GetProgressDepth() const;
  const unsigned short* GetHintText() const { return m_hint; }
  int GetPaneCount() const { return m_paneRects.GetSize(); }

 private:
  ZARControl* Pane(int index) const;

  unsigned short m_hint[kHintUnits] = {0};
  TArray<ZARRect> m_paneRects;
  ZARProgressBarCtrl* m_pProgressBar = nullptr;
  ZARString m_firstPaneText;
  ZARString m_savedCaption;
  std::vector<std::unique_ptr<ZARProgressBarCtrl>> m_progressStack;
};
