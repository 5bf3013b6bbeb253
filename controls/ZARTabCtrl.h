// ZARTabCtrl: a horizontal strip of named tabs, about 23 pixels high, drawn from the fixed
// pictures 16 to 29. Other controls of the same dialog are attached to tabs: only the controls
// of the selected tab are shown. Switching tabs records which controls of the old tab were
// visible and hides them, then shows those of the new tab that were visible when it was left.
// A control shown or hidden by the program while its tab is not selected only has that wish
// recorded (ShowControl, reached through the control's own Show).
//
// The tab control draws only the strip; the attached controls are ordinary controls of the
// dialog, which owns them. In the dialog record (type 29) they follow the tab that holds them,
// inside the tab control's own record.
//
// Tab indices below 0 or at or beyond the tab count are refused everywhere (false, -1 or
// nothing). A tab name holds at most kMaxNameUnits units with its terminator.
#pragma once

#include <cstdio>

#include "controls/ZARControl.h"
#include "controls/ZARMouseHoverHelper.h"
#include "foundation/TArray.h"
#include "foundation/ZARString.h"

// How the tab widths are computed (ArrangeTabs).
enum ETabAlignmentMode : int {
  TabAlignShared = 0,     // the strip shared out evenly
  TabAlignText = 1,       // the name's width + 40
  TabAlignFixed = 2,      // the fixed tab width
  TabAlignTextFill = 3,   // the name's width + 20, then all grown alike to fill the strip
};

class ZARTabCtrl : public ZARControl, public ZARMouseHoverHelper {
 public:
  static constexpr int kTypeCode = 29;
  // The strip's height, which a replacing tab control takes.
  static constexpr int kStripHeight = 23;
  // A tab name's capacity, its terminator included (the record's limit).
  static constexpr int kMaxNameUnits = ZARControl::kMaxTextUnits;
  // Notification code to the dialog: a tab was selected.
  enum { NotifyTabSelected = 1 };

  struct STab {
    struct STabControlInfo {
      ZARControl* control;  // not owned: the dialog owns its controls
      bool visible;         // the visibility it gets when its tab is selected
    };
    STab();
    STab(const STab& other);
    STab& operator=(const STab& other);
    // The control's index in the list, searched from the end; -1 when absent.
    int FindControl(const ZARControl* control) const;

    int width = 0;
    bool visible = true;  // a hidden tab takes no room and cannot be selected
    ZARString name;
    TArray<STabControlInfo> controls;
  };

  // Dialog, control ID, rectangle, font index, text alignment: no tabs, style 0.
  ZARTabCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign);
  // The common record, then the mode, the fixed width and the tabs with their controls.
  ZARTabCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  // Takes the old tab control's place in its dialog with its tabs and their controls, 23 pixels
  // high, then deletes it.
  explicit ZARTabCtrl(ZARTabCtrl* old);
  ZARTabCtrl(const ZARTabCtrl&) = delete;
  ZARTabCtrl& operator=(const ZARTabCtrl&) = delete;

  // Record type 29 (default alignment 0); null for a broken record.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  // Slots of the control base.
  ~ZARTabCtrl() override;
  // Removes the extension strip from the dialog of the parent window and deletes it.
  void DestroyControl() override;
  bool IsPointInControl(const ZARPoint& point) const override;
  void Show(bool show) override;
  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnLButtonUp(unsigned flags, ZARPoint point) override;
  bool OnMouseMove(unsigned flags, ZARPoint point) override;
  bool OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  bool OnKeyUp(unsigned key, unsigned repeatCount, unsigned flags) override;
  void PaintFullControl(ZARTrueColorDC* dc) override;
  using ZARControl::PaintControl;
  void PaintControl(ZARTrueColorDC* dc) override;
  bool HandlesFocus() const override;
  bool IsCommandControl() const override;
  // Of the hover helper: no tab is hovered.
  void OnMouseLeave(ZARPoint point) override;

  // The tab control's own slots, in order.
  virtual bool GetTabRect(int tab, ZARRect* rect) const;
  // The first visible tab under the point; -1 outside the control or over no tab.
  virtual int GetTabFromPoint(ZARPoint point) const;
  virtual void ArrangeTabs();
  virtual void SetTabAlignmentMode(ETabAlignmentMode mode);
  virtual ETabAlignmentMode GetTabAlignmentMode();
  // Nothing for the selected tab, a hidden one or an index out of range.
  virtual void SelectTab(int tab);
  virtual int GetSelectedTab();
  virtual int GetTabCount() const;
  virtual int GetVisibleTabCount() const;
  // Index -1 (or any beyond the count) appends; other negative indices insert nothing. The
  // name is cut to kMaxNameUnits - 1 units.
  virtual void InsertTab(const unsigned short* name, int index);
  virtual bool DeleteTab(int tab);
  // Shows the tab's controls that wish to be visible, or records each one's visibility as its
  // wish and hides it.
  virtual bool DisplayTab(int tab, bool show);
  // A tab's own visibility; the last visible tab cannot be hidden.
  virtual bool ShowTab(int tab, bool visible);
  // Records the wish of an attached control that is not on the visible tab.
  virtual void ShowControl(const ZARControl* control, bool show);
  virtual bool SetTabName(int tab, const unsigned short* name);
  // The name with its terminator into a buffer of at least kMaxNameUnits units.
  virtual bool GetTabName(int tab, unsigned short* buffer) const;
  virtual bool SetTabWidth(int tab, int width);
  virtual int GetTabWidth(int tab);
  // False for a null control, this one, or one that holds this tab control.
  virtual bool AddControlToTab(int tab, ZARControl* control);
  virtual bool RemoveControlFromTab(int tab, ZARControl* control);

  // The name into a buffer of `size` units, cut to size - 1 units and terminated; false for a
  // tab out of range or a size of 0 or less (nothing written).
  bool GetTabName(int tab, unsigned short* buffer, int size) const;
  // The part of the control the tabs lie in.
  void GetActiveControlArea(ZARRect* rect) const;
  void PaintTabControlBackground(ZARTrueColorDC* dc, bool full);
  // True while this tab control, or a group or tab control holding it, switches its controls.
  bool IsChangingShowState() const;
  bool IsChangingOwnShowState() const { return m_bChangingShowState; }
  int GetOwnerTabIndex(const ZARControl* control) const;
  bool IsControlInVisibleTab(const ZARControl* control) const;
  // The dialog's removal and replacement of controls, here and in every group and tab control
  // attached to a tab.
  void RemoveControlIfExists(const ZARControl* control);
  void ReplaceControlIfExists(ZARControl* newControl, ZARControl* oldControl);

  int GetHoveredTab() const { return m_nHoveredTab; }
  int GetFixedTabWidth() const { return m_nFixedTabWidth; }
  ZARTabCtrl* GetExtensionStrip() const { return m_pExtensionStrip; }
  // The tab's entry; null for an index out of range.
  const STab* GetTab(int tab) const;

 protected:
  bool IsValidTab(int tab) const { return tab >= 0 && tab < m_tabs.GetSize(); }
  // The width of the dialog's window rectangle (0 without a dialog).
  int DialogWidth() const;
  int TextWidth(const ZARString& text) const;
  // The nearest visible tab from `from` in the direction (+1 or -1); -1 when none.
  int NextVisibleTab(int from, int direction) const;

  ZARTabCtrl* m_pExtensionStrip = nullptr;
  bool m_bChangingShowState = false;
  ETabAlignmentMode m_eAlignmentMode = TabAlignShared;
  int m_nFixedTabWidth = 100;
  int m_nSelectedTab = 0;
  int m_nHoveredTab = -1;
  TArray<STab> m_tabs;

 private:
  // What a replacing tab control takes from the one it replaces, before that one is deleted.
  struct State {
    ZARTabCtrl* strip = nullptr;
    bool changing = false;
    ETabAlignmentMode mode = TabAlignShared;
    int fixedWidth = 100;
    int selected = 0;
    int hovered = -1;
    TArray<STab> tabs;
  };
  static State TakeState(ZARTabCtrl* old);
  ZARTabCtrl(ZARTabCtrl* old, State state);

  bool ReadTabs(FILE* file);
  void CreateExtensionStrip();
  // Whether the control holds this tab control, directly or through other holders.
  bool IsAncestor(const ZARControl* control) const;
};
