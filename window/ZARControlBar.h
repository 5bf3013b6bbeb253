// ZARControlBar: a dialog that lives as a child window of the frame window, docked to one of its
// edges: a tool bar of buttons, a panel of controls, or (ZARStatusBar) the status bar. Its
// controls come from its dialog resource like those of any dialog; the bar adds what docking
// needs (a placement, a displayed flag, the strip it wants from the frame's free area), routes its
// controls' commands to the frame and their hover to the status bar's hint, keeps its command
// controls enabled or disabled through update requests, shares one background gradation with
// the other bars across the frame, and answers tooltips from the frame's menu.
//
// The frame is the bar's library parent and owns it: AddControlBar creates the bar's window and
// the frame's destructor deletes the bar. Enter and Escape in a bar do nothing.
#pragma once

#include "menu/ZARCmdUI.h"
#include "window/ZARDialog.h"

class ZARControl;
class ZARFrameWnd;

class ZARControlBar : public ZARDialog {
 public:
  // The frame edge the bar is docked to.
  enum EControlBarPlacement { PlacementTop = 0, PlacementBottom = 1, PlacementLeft = 2, PlacementRight = 3 };

  // The update object of one command control: Enable reaches the control when its enabled state
  // differs. Text and check keep the base behaviour (nothing).
  class ZARControlBarUI : public ZARCmdUI {
   public:
    ZARControlBarUI(ZARControlBar* bar, ZARControl* control);
    void Enable(bool enable) override;

   private:
    ZARControl* m_pControl;
  };

  // Frame, dialog number, placement; displayed. The frame's AddControlBar creates the window.
  ZARControlBar(ZARFrameWnd* frame, int dialogNumber, EControlBarPlacement placement);
  ~ZARControlBar() override;

  // A bar without a frame has nobody to ask for its commands' states.
  void SetupWindow() override;
  // The gradation runs across the frame's whole client area, so that all bars share one.
  void DoEraseBackground(ZARTrueColorDC* dc, const ZARRect* rect) override;
  // The control under the point from the topmost down: its own tooltip, else its command's
  // menu label.
  bool GetTooltipFromPoint(ZARPoint point, int* position, unsigned short* buffer,
                           int size) override;
  void OnOK() override;      // nothing
  void OnCancel() override;  // nothing
  // Code and identifier go to the frame's routing with null data.
  bool OnZARCommand(int code, int id, void* data) override;
  bool OnZARCommandProbe(int code, int id) override;
  // Entering shows the application string of the identifier as the status bar's hint, leaving
  // clears it. False.
  bool OnZARHover(int id, bool entered) override;

  // The bar's own slots, in order.
  // For every command control: an update request to the map (code 20); without a handler and
  // with the flag, a command probe; with none either, the control is disabled.
  virtual void OnZARUpdateCmdUI(ZARMessageMapHelper* map, bool disableIfNoHandler);
  // The strip the bar wants from the free area: its own thickness along its edge; empty when not
  // displayed or for an unknown placement.
  virtual ZARRect GetDesiredRect(const ZARRect& freeArea);

  // A change of the displayed flag lays the frame out again.
  void DisplayBar(bool display);
  bool IsBarDisplayed() const { return m_bDisplayed; }
  EControlBarPlacement GetPlacement() const { return m_ePlacement; }
  int GetGadgetCount() const { return GetControlCount(); }
  // Null outside 0 .. count - 1.
  ZARControl* GetGadget(int index) const;
  // The label (without '&') of the frame menu's command item with that identifier, copied as a
  // control's tooltip is (at most min(size, length + 1) units, a terminator at size - 1). False
  // without a frame menu, without such a command, or for a size of 0 or less.
  bool GetMenuTooltip(int id, unsigned short* buffer, int size);

  ZARFrameWnd* GetFrame() const;

 private:
  bool m_bDisplayed = true;
  EControlBarPlacement m_ePlacement;
};
