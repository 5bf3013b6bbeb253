/*
 * Keeps a list of named tabs, computes their widths, paints the strip and shows the attached
 * controls of the selected tab while hiding those of the others. ArrangeTabs stores a width in
 * each visible tab and GetTabRect adds these widths up; hit testing and painting both go through
 * GetTabRect, so a change of tabs, names or mode has to be followed by ArrangeTabs. SelectTab runs
 * DisplayTab on the old tab, which records the visibility of its controls as wishes, and then on
 * the new one, which honours them. m_bChangingShowState is up during such a switch, so that these
 * Show calls can be told from those of the program. A control read from a record may also create a
 * second, empty strip in the parent window's dialog, and DestroyControl takes it away again.
 */
#include "controls/ZARTabCtrl.h"

#include <cmath>

#include "controls/InlineControlRecords.h"
#include "controls/PaintPieces.h"
#include "controls/TControlLinks.h"
#include "controls/ZARControlFactory.h"
#include "render/ZARFont.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

ZAR_CONTROL_FAMILY(Tab) { factory.Register(ZARTabCtrl::kTypeCode, &ZARTabCtrl::CreateFromResource); }

namespace {

// The lower and upper triples are the left, middle and right pictures PaintBand takes for the
// selected tab. The strip and rail pictures close the ends of the control and are painted only
// with the full background.
enum Pictures {
  kLowerLeft = 16,
  kLowerMiddle = 17,
  kLowerRight = 18,
  kUpperLeft = 20,
  kUpperMiddle = 21,
  kUpperRight = 22,
  kSeparator = 23,
  kStripLeft = 24,
  kStripRight = 25,
  kRailLeft = 26,
  kRailRight = 27,
  kRailLeftEdge = 28,
  kRailRightEdge = 29,
};

// These are the Windows virtual-key codes that OnKeyDown compares its key with.
enum Keys { kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28 };

// Parent chains are walked at most this far (a program may tie them into a loop).
constexpr int kMaxWalk = 256;

// The name as stored: at most kMaxNameUnits - 1 units.
ZARString BoundedName(const unsigned short* name) {
  if (!name) return ZARString();
  // The limit is tested before the unit is read, so a name without a terminator is read no further
  // than kMaxNameUnits - 1 units.
  int length = 0;
  while (length < ZARTabCtrl::kMaxNameUnits - 1 && name[length]) ++length;
  return ZARString(name, length);
}

void CopyPiece(ZARTrueColorDC* dc, int number, const ZARRect& r) {
  const zar::paint::Piece piece(number);
  zar::render::CopyPicture(*dc, piece.get(), &r, ZARTrueColorDC::CopyNormal);
}

// One band of the selected tab: the left picture at its left, the middle extruded between, the
// right picture at its right.
void PaintBand(ZARTrueColorDC* dc, int left, int middle, int right, const ZARRect& band) {
  const zar::paint::Piece l(left), m(middle), r(right);
  l.At(dc, band.left, band.top);
  // The middle gets what the two ends leave: a band from 0 to 100 with ends 4 and 6 wide is filled
  // from 4 to 94. A band narrower than both ends has no middle, and the right picture, drawn last,
  // covers part of the left one. The height comes from the middle picture, not from the band's
  // bottom.
  const ZARRect between(band.left + l.w(), band.top, band.right - r.w(), band.top + m.h());
  if (between.right > between.left) m.Across(dc, between);
  r.At(dc, band.right - r.w(), band.top);
}

}  // namespace

ZARTabCtrl::STab::STab() { controls.SetSize(0, 1); }
ZARTabCtrl::STab::STab(const STab& other) = default;
ZARTabCtrl::STab& ZARTabCtrl::STab::operator=(const STab& other) = default;

int ZARTabCtrl::STab::FindControl(const ZARControl* control) const {
  for (int i = controls.GetSize() - 1; i >= 0; --i)
    if (controls[i].control == control) return i;
  return -1;
}

ZARTabCtrl::ZARTabCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex,
                       int textAlign)
    : ZARControl(dialog, id, rect, fontIndex, textAlign, 0) {}

ZARTabCtrl::ZARTabCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARControl(dialog, file, defaultAlign) {
  if (IsRecordBroken()) return;
  // A tab control nested deeper than the bound is refused with its tabs unread.
  if (!zar::records::CanNestInline()) {
    MarkRecordBroken();
    return;
  }
  int mode = 0, fixedWidth = 0;
  if (!ReadInt(file, &mode) || !ReadInt(file, &fixedWidth)) return;
  // The number is taken as it stands: one outside the four modes reaches the default case of
  // ArrangeTabs, which leaves the widths alone.
  m_eAlignmentMode = static_cast<ETabAlignmentMode>(mode);
  m_nFixedTabWidth = fixedWidth;
  if (!ReadTabs(file)) return;
  ArrangeTabs();
  // Only a control read from a record gets an extension strip. The strip itself is built by the
  // other constructor, so it never creates a further one.
  CreateExtensionStrip();
}

// TakeState runs while the arguments are evaluated, before the delegated constructor hands the old
// control to the base, which deletes it. A null old control gives the default state.
ZARTabCtrl::ZARTabCtrl(ZARTabCtrl* old) : ZARTabCtrl(old, old ? TakeState(old) : State()) {}

ZARTabCtrl::ZARTabCtrl(ZARTabCtrl* old, State state) : ZARControl(old) {
  m_pExtensionStrip = state.strip;
  m_bChangingShowState = state.changing;
  m_eAlignmentMode = state.mode;
  m_nFixedTabWidth = state.fixedWidth;
  m_nSelectedTab = state.selected;
  m_nHoveredTab = state.hovered;
  m_tabs = state.tabs;
  // Only the bottom moves: a control whose top is 40 ends at 63, whatever height the old one had.
  m_rect.bottom = m_rect.top + kStripHeight;
  ArrangeTabs();
}

ZARTabCtrl::State ZARTabCtrl::TakeState(ZARTabCtrl* old) {
  State state;
  state.strip = old->m_pExtensionStrip;
  // The strip moves to the new control, so the old one's DestroyControl leaves it alone.
  old->m_pExtensionStrip = nullptr;
  state.changing = old->m_bChangingShowState;
  state.mode = old->m_eAlignmentMode;
  state.fixedWidth = old->m_nFixedTabWidth;
  state.selected = old->m_nSelectedTab;
  state.hovered = old->m_nHoveredTab;
  state.tabs = old->m_tabs;
  return state;
}

ZARTabCtrl::~ZARTabCtrl() = default;

ZARControl* ZARTabCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARTabCtrl(dialog, file, 0));
}

// False means that a tab's own fields could not be read, and the constructor stops there. True is
// also returned when an attached control could not be read, so the tabs gathered so far still get
// their widths.
bool ZARTabCtrl::ReadTabs(FILE* file) {
  int count = 0;
  if (!ReadInt(file, &count)) return false;
  if (count < 0) {
    MarkRecordBroken();
    return false;
  }
  // Every tab's entry and its controls lie inside the record: a count larger than what follows
  // ends at the record's end with the record broken.
  for (int i = 0; i < count; ++i) {
    STab tab;
    int controls = 0;
    if (!ReadText(file, &tab.name) || !ReadInt(file, &controls)) return false;
    if (controls < 0) {
      MarkRecordBroken();
      return false;
    }
    // The tab has to be in the list before its controls are read, because AddControlToTab refuses
    // an index that is not there yet. Tab 0 is selected by default, so the controls of the other
    // tabs are hidden as they arrive.
    m_tabs.Add(tab);
    const int index = m_tabs.GetSize() - 1;
    // The first control that does not fit in the record ends the tabs (those before stay).
    if (!zar::records::ReadInlineControls(m_pParentDialog, file, controls,
                                          [this, index](ZARControl* control) {
                                            AddControlToTab(index, control);
                                          }))
      return true;
  }
  return true;
}

int ZARTabCtrl::DialogWidth() const {
  if (!m_pParentDialog) return 0;
  ZARRect window;
  m_pParentDialog->GetWindowRect(&window);
  return window.Width();
}

// When the strip overhangs a child dialog and the parent's dialog is wider, an empty tab control
// in the parent continues it over the parent's width. For instance, a strip ending at 320 in a
// dialog 300 wide, inside a parent 500 wide, gets an extension from 1 to 499.
void ZARTabCtrl::CreateExtensionStrip() {
  if (!m_pParentDialog || !zar::paint::IsPaintable(m_rect)) return;
  const int w = DialogWidth();
  if (m_rect.left >= 0 && m_rect.right <= w) return;
  if (!m_pParentDialog->IsChildWindow()) return;
  auto* parent = dynamic_cast<ZARDialog*>(m_pParentDialog->GetParent());
  if (!parent) return;
  ZARRect parentWindow;
  parent->GetWindowRect(&parentWindow);
  if (parentWindow.Width() <= w) return;
  ZARRect r = m_rect;
  // Going through screen coordinates puts the extension on the same rows as this strip; the
  // horizontal edges it yields are replaced just below.
  m_pParentDialog->ClientToScreen(&r);
  parent->ScreenToClient(&r);
  r.left = 1;
  r.right = parentWindow.Width() - 1;
  m_pExtensionStrip = new ZARTabCtrl(parent, -1, r, 0, 0);
  parent->AddControl(m_pExtensionStrip);
}

void ZARTabCtrl::DestroyControl() {
  ZARControl::DestroyControl();
  ZARTabCtrl* strip = m_pExtensionStrip;
  // The member is cleared before the strip is removed and deleted, so nothing reached from there
  // finds it still set.
  m_pExtensionStrip = nullptr;
  if (!strip || !m_pParentDialog) return;
  // The strip lives in the dialog of the parent window, which deletes it with itself: when that
  // dialog no longer holds it (it is going, or it let the strip go), it is left alone.
  auto* parent = dynamic_cast<ZARDialog*>(m_pParentDialog->GetParent());
  if (!parent) return;
  // Only addresses are compared until the parent's dialog proves to hold the strip, since a strip
  // that is already deleted must not be touched.
  for (int i = 0; i < parent->GetControlCount(); ++i)
    if (parent->GetControlAt(i) == strip) {
      parent->RemoveControl(strip);
      delete strip;
      return;
    }
}

const ZARTabCtrl::STab* ZARTabCtrl::GetTab(int tab) const {
  return IsValidTab(tab) ? &m_tabs[tab] : nullptr;
}

int ZARTabCtrl::TextWidth(const ZARString& text) const {
  // Without a font each name counts as 0 wide, and the text modes give a tab only its margin of 40
  // or 20.
  if (!m_pFont) return 0;
  int width = 0;
  for (int i = 0; i < text.GetLength(); ++i) width += m_pFont->GetCharWidthA(text[i]);
  return width;
}

// Worked example in a dialog 400 wide: a strip from 0 to 400 stays whole without a frame; with the
// frame flag it becomes 10 to 380 and then 17 to 373. A strip from 50 to 300 becomes 57 to 293.
void ZARTabCtrl::GetActiveControlArea(ZARRect* rect) const {
  if (!rect) return;
  *rect = m_rect;
  const int w = DialogWidth();
  if (rect->left >= 0 && rect->right <= w) {
    const bool framed = m_pParentDialog && (m_pParentDialog->GetDialogFlags() & ZARDialog::FlagFrame);
    if ((rect->left == 0 || rect->right == w) && framed) {
      rect->left += 10;
      rect->right -= 20;
    }
    // An end more than 6 pixels inside the dialog gives up 7 pixels, the same width
    // PaintTabControlBackground uses for the pictures at the ends.
    if (rect->left > 6) rect->left += 7;
    if (rect->right < w - 6) rect->right -= 7;
  } else {
    // An overhanging strip is only cut to the dialog: -5 to 420 becomes 0 to 400, without the
    // margins of the other branch.
    if (rect->left < 0) rect->left = 0;
    if (rect->right > w) rect->right = w;
  }
}

void ZARTabCtrl::ArrangeTabs() {
  ZARRect area;
  GetActiveControlArea(&area);
  const int W = area.Width();
  const int n = GetVisibleTabCount();
  // With no visible tab there is nothing to share out.
  if (n > 0) {
    switch (m_eAlignmentMode) {
      case TabAlignShared: {
        // Each width is the difference of two truncated running edges, which spreads the odd
        // pixels: 10 pixels for 4 tabs give the edges 0, 2, 5, 7 and 10 and so the widths 2, 3, 2
        // and 3.
        const double p = static_cast<double>(W) / n;
        double s = 0.0;
        for (int i = 0; i < m_tabs.GetSize(); ++i) {
          // A hidden tab keeps its former width; it takes no room because GetTabRect leaves it out
          // when it adds up the tabs before another.
          if (!m_tabs[i].visible) continue;
          m_tabs[i].width = static_cast<int>(std::trunc(s + p)) - static_cast<int>(std::trunc(s));
          s += p;
        }
        break;
      }
      case TabAlignText:
        for (int i = 0; i < m_tabs.GetSize(); ++i)
          if (m_tabs[i].visible) m_tabs[i].width = TextWidth(m_tabs[i].name) + 40;
        break;
      case TabAlignFixed:
        for (int i = 0; i < m_tabs.GetSize(); ++i)
          if (m_tabs[i].visible) m_tabs[i].width = m_nFixedTabWidth;
        break;
      case TabAlignTextFill: {
        // The sum is kept in 64 bits so that many wide tabs cannot overflow it.
        long long sum = 0;
        for (int i = 0; i < m_tabs.GetSize(); ++i)
          if (m_tabs[i].visible) sum += m_tabs[i].width = TextWidth(m_tabs[i].name) + 20;
        // With 300 pixels and tabs of 70, 100 and 80, the 50 left over give each tab 16 more, and
        // the last 2 pixels stay bare. When the names need more than the strip has, the value is
        // negative and the tabs shrink.
        const int grow = static_cast<int>((static_cast<long long>(W) - sum) / n);
        for (int i = 0; i < m_tabs.GetSize(); ++i)
          if (m_tabs[i].visible) m_tabs[i].width += grow;
        break;
      }
      default:
        break;
    }
  }
  MarkForRedraw();
}

void ZARTabCtrl::SetTabAlignmentMode(ETabAlignmentMode mode) {
  m_eAlignmentMode = mode;
  ArrangeTabs();
}

ETabAlignmentMode ZARTabCtrl::GetTabAlignmentMode() { return m_eAlignmentMode; }

// The left edge is the start of the active area plus the widths of the visible tabs before this
// one: from 17 with widths 40 and 50, tab 1 spans 57 to 107. A hidden tab also gets a rectangle
// and true, so GetTabFromPoint and PaintControl skip hidden tabs first.
bool ZARTabCtrl::GetTabRect(int tab, ZARRect* rect) const {
  if (!IsValidTab(tab) || !rect) return false;
  GetActiveControlArea(rect);
  long long left = rect->left;
  for (int i = 0; i < tab; ++i)
    if (m_tabs[i].visible) left += m_tabs[i].width;
  // Widths from a record or a program may be anything: the rectangle stays within int.
  const long long right = left + m_tabs[tab].width;
  auto clampInt = [](long long v) {
    return static_cast<int>(v < -zar::paint::kMaxCoordinate ? -zar::paint::kMaxCoordinate
                            : v > zar::paint::kMaxCoordinate ? zar::paint::kMaxCoordinate
                                                             : v);
  };
  rect->left = clampInt(left);
  rect->right = clampInt(right);
  return true;
}

int ZARTabCtrl::GetTabFromPoint(ZARPoint point) const {
  // Tabs of text or fixed width may run past the control, and the part outside it must not be hit.
  if (!m_rect.PtInRect(point)) return -1;
  for (int i = 0; i < m_tabs.GetSize(); ++i) {
    if (!m_tabs[i].visible) continue;
    ZARRect r;
    if (GetTabRect(i, &r) && r.PtInRect(point)) return i;
  }
  return -1;
}

bool ZARTabCtrl::IsPointInControl(const ZARPoint& point) const {
  // Refusing an empty strip here also keeps the index of the last tab below from becoming -1.
  if (!m_bVisible || m_tabs.GetSize() == 0 || !m_rect.PtInRect(point)) return false;
  ZARRect last;
  GetTabRect(m_tabs.GetSize() - 1, &last);
  return point.x < last.right;
}

int ZARTabCtrl::GetTabCount() const { return m_tabs.GetSize(); }

int ZARTabCtrl::GetVisibleTabCount() const {
  int n = 0;
  for (int i = 0; i < m_tabs.GetSize(); ++i)
    if (m_tabs[i].visible) ++n;
  return n;
}

int ZARTabCtrl::GetSelectedTab() { return m_nSelectedTab; }

void ZARTabCtrl::SelectTab(int tab) {
  if (!IsValidTab(tab) || tab == m_nSelectedTab || !m_tabs[tab].visible) return;
  // A hidden tab control only moves its selection: the controls stay hidden, and Show
  // displays the selected tab's when the tab control comes back.
  if (m_bVisible) {
    // While the flag is up, IsChangingShowState returns true, which marks the Show calls below as
    // the tab control's own switching and not as wishes of the program.
    m_bChangingShowState = true;
    DisplayTab(m_nSelectedTab, false);
    // The selection moves between the two calls, so each tab is the selected one while its own
    // controls are switched.
    m_nSelectedTab = tab;
    DisplayTab(tab, true);
    m_bChangingShowState = false;
  } else {
    m_nSelectedTab = tab;
  }
  MarkForRedraw();
  // Last: the dialog's handler may show and hide controls (routed through the finished state)
  // or even remove this control.
  Notify(NotifyTabSelected, nullptr);
}

bool ZARTabCtrl::DisplayTab(int tab, bool show) {
  if (!IsValidTab(tab) || !m_tabs[tab].visible) return false;
  // The list is read by index each time: a control's Show may reach back into this tab control.
  for (int i = 0; i < m_tabs[tab].controls.GetSize(); ++i) {
    // The reference is not used after Show, which may change the list and move its entries.
    STab::STabControlInfo& entry = m_tabs[tab].controls[i];
    ZARControl* control = entry.control;
    if (show) {
      if (entry.visible) control->Show(true);
    } else {
      // The visibility has to be read before Show(false) changes it; it is the wish that a later
      // DisplayTab(tab, true) honours.
      entry.visible = control->IsVisible();
      control->Show(false);
    }
    // Show may have led to the removal of tabs, and the loop condition would then index a tab that
    // is gone.
    if (!IsValidTab(tab)) break;
  }
  return true;
}

bool ZARTabCtrl::ShowTab(int tab, bool visible) {
  if (!IsValidTab(tab)) return false;
  if (m_tabs[tab].visible == visible) return true;
  const bool wasSelected = tab == m_nSelectedTab;
  if (!visible) {
    // Refusing to hide the last visible tab also guarantees that the search below finds another
    // one to select.
    if (GetVisibleTabCount() <= 1) return false;
    if (wasSelected) {
      m_bChangingShowState = true;
      DisplayTab(tab, false);
      m_bChangingShowState = false;
    }
  }
  // The tab is marked hidden before SelectTab runs, so the DisplayTab call there returns at once
  // for it. A second hiding pass would find the controls already hidden and record false as the
  // wish of each.
  m_tabs[tab].visible = visible;
  if (!visible && wasSelected) {
    const int count = m_tabs.GetSize();
    for (int k = 1; k < count; ++k) {
      // The search goes to the right and wraps round: with four tabs, hiding tab 2 tries 3, then
      // 0, then 1.
      const int next = (tab + k) % count;
      if (m_tabs[next].visible) {
        SelectTab(next);
        break;
      }
    }
  }
  ArrangeTabs();
  return true;
}

void ZARTabCtrl::ShowControl(const ZARControl* control, bool show) {
  if (!IsValidTab(m_nSelectedTab) || !m_tabs[m_nSelectedTab].visible) return;
  // While the tab control is hidden, a control of the selected tab has its wish recorded there
  // too (it is shown with the tab control).
  if (!m_bVisible) {
    const int at = m_tabs[m_nSelectedTab].FindControl(control);
    if (at >= 0) {
      m_tabs[m_nSelectedTab].controls[at].visible = show;
      return;
    }
  }
  for (int i = 0; i < m_tabs.GetSize(); ++i) {
    // Controls of the selected tab are passed over: with the strip visible they are really shown
    // or hidden, and DisplayTab reads their state when the tab is left.
    if (i == m_nSelectedTab) continue;
    const int at = m_tabs[i].FindControl(control);
    if (at >= 0) {
      m_tabs[i].controls[at].visible = show;
      return;
    }
  }
}

void ZARTabCtrl::InsertTab(const unsigned short* name, int index) {
  if (index < -1) return;
  STab tab;
  tab.name = BoundedName(name);
  const int count = m_tabs.GetSize();
  // An index past the end is brought down to the count: 7 in a strip of three tabs makes the new
  // tab number 3.
  m_tabs.InsertAt(index == -1 || index > count ? count : index, tab);
  ArrangeTabs();
}

bool ZARTabCtrl::DeleteTab(int tab) {
  if (!IsValidTab(tab)) return false;
  // The copy keeps the list of controls for the loop below. The tab itself goes first, so that
  // GetOwnerTabIndex finds only the tabs that remain.
  const STab removed = m_tabs[tab];
  m_tabs.RemoveAt(tab);
  // A control no tab holds any more is this tab control's no longer: its own Show and Hide
  // would otherwise be recorded here for ever.
  for (int i = 0; i < removed.controls.GetSize(); ++i) {
    ZARControl* control = removed.controls[i].control;
    // The parent is cleared only when it is still this control; a control that another holder has
    // taken over since keeps that holder.
    if (GetOwnerTabIndex(control) < 0 && control->GetParentControl() == this)
      control->SetParentControl(nullptr);
  }
  ArrangeTabs();
  return true;
}

bool ZARTabCtrl::SetTabName(int tab, const unsigned short* name) {
  if (!IsValidTab(tab)) return false;
  m_tabs[tab].name = BoundedName(name);
  // Two of the modes derive the widths from the names.
  ArrangeTabs();
  return true;
}

bool ZARTabCtrl::GetTabName(int tab, unsigned short* buffer) const {
  return GetTabName(tab, buffer, kMaxNameUnits);
}

bool ZARTabCtrl::GetTabName(int tab, unsigned short* buffer, int size) const {
  if (!IsValidTab(tab) || !buffer || size <= 0) return false;
  const ZARString& name = m_tabs[tab].name;
  int n = name.GetLength();
  // One unit is kept for the terminator: a buffer of 4 units receives "Set" from "Settings".
  if (n > size - 1) n = size - 1;
  for (int i = 0; i < n; ++i) buffer[i] = name[i];
  buffer[n] = 0;
  return true;
}

bool ZARTabCtrl::SetTabWidth(int tab, int width) {
  if (!IsValidTab(tab)) return false;
  switch (m_eAlignmentMode) {
    case TabAlignFixed:
      // The width applies to every visible tab; the tab index is only checked for validity.
      m_nFixedTabWidth = width;
      ArrangeTabs();
      return true;
    case TabAlignShared:
    case TabAlignText:
    case TabAlignTextFill:
      // In these modes ArrangeTabs computes the widths and would overwrite one set by hand.
      return false;
    default:
      ArrangeTabs();
      return true;
  }
}

int ZARTabCtrl::GetTabWidth(int tab) { return IsValidTab(tab) ? m_tabs[tab].width : -1; }

bool ZARTabCtrl::IsAncestor(const ZARControl* control) const {
  const ZARControl* holder = GetParentControl();
  for (int step = 0; holder && step < kMaxWalk; ++step) {
    if (holder == control) return true;
    holder = holder->GetParentControl();
  }
  return false;
}

bool ZARTabCtrl::AddControlToTab(int tab, ZARControl* control) {
  // Attaching a control that holds this one would tie the parent chain into a loop.
  if (!IsValidTab(tab) || !control || control == this || IsAncestor(control)) return false;
  const bool selected = tab == m_nSelectedTab;
  // The visibility is read before Show changes it. A visible control added to an unselected tab is
  // hidden now but keeps the wish true, and appears once that tab is selected.
  STab::STabControlInfo entry{control, control->IsVisible()};
  // A control of the selected tab is shown, with the tab control when that is hidden now.
  if (selected && !m_bVisible) entry.visible = true;
  // Show comes before SetParentControl: once this tab control is the parent, the call could be
  // recorded as a wish instead of acting.
  control->Show(selected && m_bVisible);
  control->SetParentControl(this);
  m_tabs[tab].controls.Add(entry);
  return true;
}

bool ZARTabCtrl::RemoveControlFromTab(int tab, ZARControl* control) {
  if (!IsValidTab(tab)) return false;
  const int at = m_tabs[tab].FindControl(control);
  if (at < 0) return false;
  // The wish is copied first, since removing the entry discards it.
  const bool wish = m_tabs[tab].controls[at].visible;
  m_tabs[tab].controls.RemoveAt(at);
  const bool held = GetOwnerTabIndex(control) >= 0;
  // A control that another tab still holds keeps this tab control as its parent.
  if (!held && control->GetParentControl() == this) control->SetParentControl(nullptr);
  // The control gets its own wish back; it is no longer routed here, so the Show acts.
  if (tab != m_nSelectedTab) {
    // The flag is put back to its former value and not simply cleared, because the removal may
    // happen in the middle of a switch that still needs it.
    const bool saved = m_bChangingShowState;
    m_bChangingShowState = true;
    control->Show(wish);
    m_bChangingShowState = saved;
  }
  return true;
}

int ZARTabCtrl::GetOwnerTabIndex(const ZARControl* control) const {
  for (int i = 0; i < m_tabs.GetSize(); ++i)
    if (m_tabs[i].FindControl(control) >= 0) return i;
  return -1;
}

bool ZARTabCtrl::IsControlInVisibleTab(const ZARControl* control) const {
  if (!m_bVisible || !IsValidTab(m_nSelectedTab)) return false;
  return m_tabs[m_nSelectedTab].FindControl(control) >= 0;
}

bool ZARTabCtrl::IsChangingShowState() const {
  return m_bChangingShowState || zar::links::IsChangingShowState(GetParentControl());
}

void ZARTabCtrl::RemoveControlIfExists(const ZARControl* control) {
  if (control == m_pExtensionStrip) m_pExtensionStrip = nullptr;
  // Groups and tab controls attached here are told to forget the control in their own lists. This
  // tab control and the control being removed are not entered.
  for (int t = 0; t < m_tabs.GetSize(); ++t)
    for (int i = 0; i < m_tabs[t].controls.GetSize(); ++i)
      if (ZARControl* inner = m_tabs[t].controls[i].control;
          inner != this && inner != control && zar::links::IsContainer(inner))
        zar::links::ForgetInContainer(inner, const_cast<ZARControl*>(control));
  // Each list is walked from its end, so a removal does not shift entries still to be visited.
  for (int t = 0; t < m_tabs.GetSize(); ++t)
    for (int i = m_tabs[t].controls.GetSize() - 1; i >= 0; --i)
      if (m_tabs[t].controls[i].control == control) m_tabs[t].controls.RemoveAt(i);
}

void ZARTabCtrl::ReplaceControlIfExists(ZARControl* newControl, ZARControl* oldControl) {
  for (int t = 0; t < m_tabs.GetSize(); ++t)
    for (int i = 0; i < m_tabs[t].controls.GetSize(); ++i)
      if (ZARControl* inner = m_tabs[t].controls[i].control;
          inner != this && inner != oldControl && zar::links::IsContainer(inner))
        zar::links::ReplaceInContainer(inner, newControl, oldControl);
  // Only the pointer changes, so the new control inherits the place in the tab and the recorded
  // wish of the old one.
  for (int t = 0; t < m_tabs.GetSize(); ++t)
    for (int i = 0; i < m_tabs[t].controls.GetSize(); ++i)
      if (m_tabs[t].controls[i].control == oldControl) m_tabs[t].controls[i].control = newControl;
}

void ZARTabCtrl::Show(bool show) {
  if (show == m_bVisible) return;
  if (show) {
    // The base goes first because it may only record the wish, as for a tab control on an
    // unselected tab of another. m_bVisible then stays false and the attached controls must stay
    // hidden too.
    ZARControl::Show(true);
    if (m_bVisible) DisplayTab(m_nSelectedTab, true);
  } else {
    // Hiding runs in the opposite order: with m_bVisible already false, a ShowControl call for one
    // of these controls would overwrite the wish DisplayTab has just recorded.
    DisplayTab(m_nSelectedTab, false);
    ZARControl::Show(false);
  }
}

// The starting index itself is not tested, so a caller can begin just outside the list: with four
// tabs, starting from 4 leftwards looks at tab 3 first.
int ZARTabCtrl::NextVisibleTab(int from, int direction) const {
  for (int i = from + direction; i >= 0 && i < m_tabs.GetSize(); i += direction)
    if (m_tabs[i].visible) return i;
  return -1;
}

bool ZARTabCtrl::OnKeyDown(unsigned key, unsigned, unsigned) {
  const int count = m_tabs.GetSize();
  int target = -1;
  switch (key) {
    case kEnd: target = NextVisibleTab(count, -1); break;
    case kHome: target = NextVisibleTab(-1, 1); break;
    case kLeft:
    case kDown: target = NextVisibleTab(m_nSelectedTab, -1); break;
    case kUp:
    case kRight: target = NextVisibleTab(m_nSelectedTab, 1); break;
    default: return true;
  }
  // There is no wrapping: Left on the first visible tab finds nothing and changes nothing, yet the
  // key still returns false like the others handled here.
  if (target >= 0) SelectTab(target);
  return false;
}

bool ZARTabCtrl::OnKeyUp(unsigned, unsigned, unsigned) { return true; }

bool ZARTabCtrl::OnLButtonDown(unsigned, ZARPoint point) {
  if (IsPointInControl(point)) {
    const int tab = GetTabFromPoint(point);
    if (tab != -1 && tab != m_nSelectedTab) SelectTab(tab);
    SetFocus();
  }
  return false;
}

bool ZARTabCtrl::OnLButtonUp(unsigned, ZARPoint) { return false; }

bool ZARTabCtrl::OnMouseMove(unsigned flags, ZARPoint point) {
  const int tab = GetTabFromPoint(point);
  // Moves within one tab cause no redraw. Over bare strip the last hovered tab stays set until
  // OnMouseLeave clears it.
  if (tab != -1 && tab != m_nHoveredTab) {
    m_nHoveredTab = tab;
    MarkForRedraw();
    if (m_pParentDialog) m_pParentDialog->CloseTooltip();
  }
  return TrackMouseHover(this, flags, point);
}

void ZARTabCtrl::OnMouseLeave(ZARPoint) { m_nHoveredTab = -1; }

bool ZARTabCtrl::HandlesFocus() const { return m_bVisible && m_bEnabled; }
bool ZARTabCtrl::IsCommandControl() const { return true; }

// With full set, the whole control is painted, its ends included; otherwise only the area the tabs
// lie in. The pictures need the dialog's background beneath them, so that is erased first.
void ZARTabCtrl::PaintTabControlBackground(ZARTrueColorDC* dc, bool full) {
  if (!dc || !m_pParentDialog || !zar::paint::IsPaintable(m_rect)) return;
  const int w = DialogWidth();
  ZARRect r;
  if (full) {
    r = m_rect;
    if (r.left < 1) r.left = 1;
    if (r.right > w - 1) r.right = w - 1;
    if (r.left > 6) {
      ZARRect end(r.left, r.top + 2, r.left + 7, r.bottom);
      m_pParentDialog->EraseBackground(dc, &end);
      CopyPiece(dc, kStripLeft, end);
      // The rail pictures start 16 rows below the control's top, 2 from the rectangle and 14 from
      // here.
      end.top += 14;
      CopyPiece(dc, kRailLeft, end);
      CopyPiece(dc, kRailLeftEdge, end);
      // The middle now starts where the end picture stops: an end at 50 is painted up to 57.
      r.left += 7;
    }
    if (r.right < w - 6) {
      ZARRect end(r.right - 7, r.top + 2, r.right, r.bottom);
      m_pParentDialog->EraseBackground(dc, &end);
      CopyPiece(dc, kStripRight, end);
      end.top += 14;
      CopyPiece(dc, kRailRight, end);
      CopyPiece(dc, kRailRightEdge, end);
      r.right -= 7;
    }
  } else {
    GetActiveControlArea(&r);
  }
  const ZARRect top(r.left, r.top, r.right, r.top + 2);
  m_pParentDialog->EraseBackground(dc, &top);
  const ZARRect band(r.left, r.top + 2, r.right, r.top + 17);
  dc->FillRectHorizontalGradation(&band, &band, CLR(235, 235, 244), CLR(179, 185, 208));
  const ZARRect bottom(r.left, r.bottom - 2, r.right, r.bottom);
  m_pParentDialog->DoEraseBackground(dc, &bottom);
  const int width = r.right - r.left;
  // These lines come after the fills because they overlap them: in a strip 23 high the gradient
  // ends at row 17 while the lines cover rows 15 to 22, and the last two rows lie on the
  // background just erased.
  dc->DrawHorizontalLineRelative(ZARPoint(r.left, r.bottom - 1), width, CLR(18, 16, 10));
  dc->DrawHorizontalLineRelative(ZARPoint(r.left, r.bottom - 2), width, CLR(25, 23, 14));
  dc->DrawHorizontalLineRelative(ZARPoint(r.left, r.bottom - 7), width, CLR(238, 239, 245));
  dc->DrawHorizontalLineRelative(ZARPoint(r.left, r.bottom - 8), width, CLR(242, 243, 247));
  dc->DrawHorizontalLine(ZARPoint(r.left, r.bottom - 3), width, CLR(182, 203, 217));
  dc->DrawHorizontalLine(ZARPoint(r.left, r.bottom - 4), width, CLR(183, 213, 239));
  dc->DrawHorizontalLine(ZARPoint(r.left, r.bottom - 5), width, CLR(138, 162, 208));
  dc->DrawHorizontalLine(ZARPoint(r.left, r.bottom - 6), width, CLR(242, 245, 250));
}

void ZARTabCtrl::PaintFullControl(ZARTrueColorDC* dc) {
  // The full pass is needed for the ends outside the active area, which PaintControl does not
  // repaint.
  PaintTabControlBackground(dc, true);
  PaintControl(dc);
}

void ZARTabCtrl::PaintControl(ZARTrueColorDC* dc) {
  ZARControl::PaintControl(dc);
  if (!dc || !zar::paint::IsPaintable(m_rect)) return;
  PaintTabControlBackground(dc, false);
  const zar::paint::Piece lower(kLowerMiddle), upper(kUpperMiddle), separator(kSeparator);
  for (int i = 0; i < m_tabs.GetSize(); ++i) {
    if (!m_tabs[i].visible) continue;
    ZARRect rect;
    GetTabRect(i, &rect);
    const bool selected = i == m_nSelectedTab;
    if (selected) {
      const bool first = NextVisibleTab(i, -1) < 0, last = NextVisibleTab(i, 1) < 0;
      // The upper band reaches 2 pixels over each neighbour: a selected tab from 57 to 107 has its
      // lower band there and its upper band from 55 to 109. On a side without a visible neighbour
      // the upper band stops at the tab's edge and the lower one is drawn in by 2.
      const ZARRect lowerBand(first ? rect.left + 2 : rect.left, rect.bottom - lower.h() - 2,
                              last ? rect.right - 2 : rect.right, rect.bottom - 2);
      PaintBand(dc, kLowerLeft, kLowerMiddle, kLowerRight, lowerBand);
      const ZARRect upperBand(first ? rect.left : rect.left - 2, rect.bottom - upper.h() - 8,
                              last ? rect.right : rect.right + 2, rect.bottom - 8);
      PaintBand(dc, kUpperLeft, kUpperMiddle, kUpperRight, upperBand);
    } else {
      const int j = NextVisibleTab(i, 1);
      ZARRect next;
      // A separator stands only between two unselected tabs, so the last visible tab and the one
      // before the selected tab get none.
      if (j >= 0 && j != m_nSelectedTab && GetTabRect(j, &next)) {
        // This is the point halfway between the centres of the two tabs, which for equal widths is
        // their common edge: 0 to 40 and 40 to 80 give 40, and a separator 2 wide starts at 39.
        // The sum is made in double so that large coordinates cannot overflow.
        const double centre =
            (static_cast<double>(rect.left) + rect.right + next.left + next.right) / 4.0;
        const int x = static_cast<int>(std::trunc(centre - separator.w() / 2.0));
        separator.At(dc, x, rect.bottom - 8 - separator.h());
      }
    }
    if (!m_pFont) continue;
    ZARRect text = rect;
    text.bottom -= selected ? 5 : 7;
    if (selected) text.left += 2;
    // Hovering is tested first, so the selected tab also takes the hover colour while the pointer
    // is over it.
    const CLR colour = i == m_nHoveredTab ? CLR(45, 47, 62)
                       : selected         ? CLR(0, 0, 0)
                                          : CLR(90, 95, 125);
    dc->TextOutA(m_pFont, &text, m_tabs[i].name, 1, colour, 1.0f);
  }
}
