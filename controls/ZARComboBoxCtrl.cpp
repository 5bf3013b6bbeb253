/*
 * Joins an edit field with a list that opens in its own popup window. The combo box owns the list
 * for its whole life and creates the TDialogList on the first opening; that window hosts the list,
 * passes it the pointer input and is hidden, not destroyed, on closing. A choice runs from
 * TDialogList::OnOK to CommitSelection, which takes the text into the field, closes the list and
 * notifies the parent dialog. Two flags of the drop-down, m_bKeepOpen and m_bIgnoreRelease, keep
 * the click that opens the list from closing it again. The list must be taken out of the drop-down
 * before either is deleted.
 */
#include "controls/ZARComboBoxCtrl.h"

#include <algorithm>

#include "controls/ZARControlFactory.h"
#include "controls/ZARCursor.h"
#include "foundation/CLR.h"
#include "platform/win/window.h"
#include "platform/afx/WndMessageMap.h"
#include "render/ZARFont.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"

namespace {

constexpr unsigned kMenu = 0x12, kF10 = 0x79, kEscape = 0x1B, kPageUp = 0x21, kHome = 0x24, kUp = 0x26, kDown = 0x28;
constexpr int kCursorArrow = 1;
// SetWindowPos: show the window, do not activate it.
constexpr int kShowNoActivate = 0x50;

const CLR kItemText(90, 95, 125);
const CLR kOverText(45, 47, 62);
const CLR kOverBackground(212, 215, 230);
const CLR kFocusedBackground(250, 250, 255);
const CLR kPlainBackground(242, 243, 250);
const CLR kDropDownBackground(240, 240, 250);

}  // namespace

ZAR_CONTROL_FAMILY(ComboBox) {
  factory.Register(ZARComboBoxCtrl::kTypeCode, &ZARComboBoxCtrl::CreateFromResource);
}

// --- the list ---------------------------------------------------------------------------------

ZARComboListBoxCtrl::ZARComboListBoxCtrl(ZARComboBoxCtrl* combo, int id, const ZARRect& rect,
                                         int fontIndex, int textAlign, int flags)
    : ZARListBoxCtrl(nullptr, id, rect, fontIndex, textAlign, flags), m_pComboBox(combo) {}

// The list starts without a parent dialog. ShowListBox gives it the drop-down as parent and
// DeleteDropDown takes that away again.
ZARComboListBoxCtrl::ZARComboListBoxCtrl(ZARComboBoxCtrl* combo, FILE* file, int textAlign)
    : ZARListBoxCtrl(nullptr, file, textAlign), m_pComboBox(combo) {}

ZARComboListBoxCtrl::~ZARComboListBoxCtrl() = default;

// The highlight follows m_nOverItem, not the selection, and comes before the focus: the item under
// the pointer looks the same with or without it.
void ZARComboListBoxCtrl::SetColors(int item, CLR& text, CLR& background) {
  const bool over = item == m_nOverItem;
  text = over ? kOverText : kItemText;
  background = over ? kOverBackground : HasFocus() ? kFocusedBackground : kPlainBackground;
}

// A point outside the list is moved to the nearest place within it, so dragging past an edge still
// finds an item. With the list's top at 0 and 5 items of 16 pixels, a y of 200 becomes 79, the
// last row of the fifth item. An empty list has no such row and gives -1.
int ZARComboListBoxCtrl::ItemFromPoint(ZARPoint point) {
  if (GetCount() <= 0) return -1;
  ZARRect list;
  GetListRect(&list);
  point.x = std::max(list.left, std::min(point.x, list.right - 1));
  const int lastRow = list.top + GetCount() * GetItemHeight() - 1;
  point.y = std::max(list.top, std::min(point.y, lastRow));
  return ZARListBoxCtrl::ItemFromPoint(point);
}

// Opens with the highlight on the selected item instead of where the pointer last was. The row
// colours depend on m_nOverItem, so what was cached for painting is dropped.
void ZARComboListBoxCtrl::PrepareToOpen() {
  m_nOverItem = GetCurSel();
  m_nCurrentItem = m_nOverItem;
  InvalidatePaintCache();
}

// --- the drop-down window ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TDialogList, ZARDialog)
  ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

TDialogList::TDialogList(ZARComboBoxCtrl* combo)
    : ZARDialog(combo ? combo->GetParentDialog() : nullptr, -1, -1), m_pComboBox(combo) {
  // No tooltip opens over the list before a button has been released.
  m_bButtonDown = true;
}

// The window is destroyed while this object is still a TDialogList. In the base destructor,
// virtual calls would no longer reach the overrides of this class.
TDialogList::~TDialogList() { DestroyWindow(); }

// The cast relies on CreateList and CopyList, which both make m_pList a ZARComboListBoxCtrl. The
// callers handle the null given when there is no combo box or list.
ZARComboListBoxCtrl* TDialogList::List() const {
  return m_pComboBox ? static_cast<ZARComboListBoxCtrl*>(m_pComboBox->GetListBoxCtrl()) : nullptr;
}

bool TDialogList::OnZARLButtonDown(unsigned flags, ZARPoint point) {
  ZARComboListBoxCtrl* list = List();
  if (!list) return false;
  ZARRect client;
  GetClientRect(&client);
  if (client.PtInRect(point)) {
    list->OnLButtonDown(flags, point);
    // The focus goes back to the combo box, whose key handlers serve the open list too.
    m_pComboBox->SetFocus();
  } else {
    // With the flag still set, OnCancel would just clear it and leave the list open.
    m_bKeepOpen = false;
    OnCancel();
  }
  return false;
}

bool TDialogList::OnZARMouseMove(unsigned flags, ZARPoint point) {
  ZARComboListBoxCtrl* list = List();
  if (!list) return false;
  ZARRect rect;
  list->GetControlRect(&rect);
  if (!rect.PtInRect(point)) return false;
  // Once the pointer has moved over the list, the next release counts. This allows one gesture:
  // press on the button, drag into the list, let go on an item.
  m_bIgnoreRelease = false;
  list->OnMouseMove(flags, point);
  return false;
}

bool TDialogList::OnZARLButtonUp(unsigned flags, ZARPoint point) {
  ZARComboListBoxCtrl* list = List();
  // ShowListBox sets m_bIgnoreRelease, so the release of the opening click neither commits nor
  // cancels.
  if (!list || m_bIgnoreRelease) return false;
  list->OnLButtonUp(flags, point);
  // A release on the drop button belongs to the button's own click.
  ZARRect button;
  m_pComboBox->GetButtonRect(&button);
  // The button's rectangle is in the owner's client coordinates and the point in this window's, so
  // the rectangle is converted by way of the screen.
  if (ZARDialog* owner = m_pComboBox->GetParentDialog()) owner->ClientToScreen(&button);
  ScreenToClient(&button);
  if (button.PtInRect(point)) return false;
  ZARRect client, items;
  GetClientRect(&client);
  if (client.PtInRect(point)) {
    list->GetListRect(&items);
    // The scroll bars may lie over the item area, and a release on one ends scrolling, not
    // choosing. A release inside the window but off the items leaves the list open.
    const bool onBar = (list->GetVScroll() && list->GetVScroll()->IsPointerInside()) ||
                       (list->GetHScroll() && list->GetHScroll()->IsPointerInside());
    if (items.PtInRect(point) && !onBar) OnOK();
  } else {
    // Right after a click on a read-only field m_bKeepOpen is set, and this call then uses up the
    // flag without closing.
    OnCancel();
  }
  return false;
}

void TDialogList::OnZARKeyDown(unsigned key, unsigned repeatCount, unsigned flags) {
  ZARDialog::OnZARKeyDown(key, repeatCount, flags);
}

void TDialogList::OnZARChar(unsigned character, unsigned repeatCount, unsigned flags) {
  ZARDialog::OnZARChar(character, repeatCount, flags);
}

// Resets the field that names the capturing control, where -1 means none, and reports whether
// there was one.
bool TDialogList::ReleaseCapture() {
  const bool had = m_nCaptureControl != -1;
  m_nCaptureControl = -1;
  return had;
}

void TDialogList::DoEraseBackground(ZARTrueColorDC* dc, const ZARRect* rect) {
  if (!dc) return;
  // A null rectangle stands for the whole window.
  const ZARRect whole = WindowArea();
  dc->FillRect(rect ? rect : &whole, kDropDownBackground);
}

void TDialogList::InitDone() {
  ZARRect window;
  GetWindowRect(&window);
  AllocatePixelBuffer(window.Width(), window.Height());
}

// The dialog itself is not ended: CommitSelection hides the window, and the same object serves the
// next opening.
void TDialogList::OnOK() {
  if (m_pComboBox) m_pComboBox->CommitSelection();
}

// m_bKeepOpen absorbs one cancel: the first call clears it and the second closes the list. Code
// that must close the list at once clears the flag before calling.
void TDialogList::OnCancel() {
  if (m_bKeepOpen) {
    m_bKeepOpen = false;
    return;
  }
  if (m_pComboBox) m_pComboBox->HideListBox();
}

void TDialogList::OnActivateApp(BOOL active, DWORD) {
  Default();
  // The drop-down outlives its closing, so this message can also arrive while the list is hidden.
  // HideListBox would then take focus and capture for no reason.
  if (active || !m_pComboBox || !m_pComboBox->IsListShown()) return;
  m_bKeepOpen = false;
  OnCancel();
}

// --- the combo box ----------------------------------------------------------------------------

ZARComboBoxCtrl::ZARComboBoxCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex,
                                 int textAlign)
    : ZAREditCtrl(dialog, id, rect, fontIndex, textAlign) {
  CreateList(50);
}

ZARComboBoxCtrl::ZARComboBoxCtrl(ZARDialog* dialog, FILE* file, int textAlign)
    : ZAREditCtrl(dialog, file, textAlign) {
  CreateList(100);
}

ZARComboBoxCtrl::ZARComboBoxCtrl(ZARControl* old) : ZAREditCtrl(old) { CreateList(100); }

ZARComboBoxCtrl::ZARComboBoxCtrl(const ZARComboBoxCtrl& other)
    : ZAREditCtrl(other), m_bOverButton(other.m_bOverButton) {
  CopyList(other);
}

// Without the test for self-assignment the list would be deleted before CopyList reads it. The
// drop-down goes first, since it still holds the list as one of its controls. The base is assigned
// before CopyList, which uses the id, alignment and rectangle copied there.
ZARComboBoxCtrl& ZARComboBoxCtrl::operator=(const ZARComboBoxCtrl& other) {
  if (this == &other) return *this;
  DeleteDropDown();
  delete m_pList;
  m_pList = nullptr;
  ZAREditCtrl::operator=(other);
  m_bOverButton = other.m_bOverButton;
  CopyList(other);
  return *this;
}

// The list is created hidden, which IsListShown reads as closed. The height given by the
// constructors lasts until ShowListBox fits the list to the drop-down. The font index 0 is
// replaced by the combo box's own font when there is one.
void ZARComboBoxCtrl::CreateList(int height) {
  const int fontIndex = 0;
  m_pList = new ZARComboListBoxCtrl(this, m_nID, ZARRect(0, 0, m_rect.Width(), height), fontIndex,
                                    m_nTextAlign, StyleHidden);
  if (m_pFont) m_pList->SetFont(static_cast<int>(m_pFont->GetFontID()));
}

// Builds a separate list that points back to this combo box; a shared pointer would be deleted by
// both destructors. Size, flags, font, item texts and selection are taken over, and from each item
// the text alone.
void ZARComboBoxCtrl::CopyList(const ZARComboBoxCtrl& other) {
  ZARRect rect(0, 0, m_rect.Width(), 100);
  if (other.m_pList) other.m_pList->GetControlRect(&rect);
  m_pList = new ZARComboListBoxCtrl(this, m_nID, ZARRect(0, 0, rect.Width(), rect.Height()), 0,
                                    m_nTextAlign, other.m_pList ? other.m_pList->GetFlags() : StyleHidden);
  if (other.m_pList && other.m_pList->GetFont())
    m_pList->SetFont(static_cast<int>(other.m_pList->GetFont()->GetFontID()));
  // The copied flags may come from a list that is open at the moment, while this one has no
  // drop-down to be shown in.
  m_pList->Show(false);
  if (!other.m_pList) return;
  for (int i = 0; i < other.m_pList->GetCount(); ++i) {
    ZARString text;
    other.m_pList->GetItem(i, &text);
    m_pList->AddItem(text);
  }
  // The selection is set in a second pass, when all items exist, and with no dialog passed along.
  for (int i = 0; i < other.m_pList->GetCount(); ++i)
    if (other.m_pList->IsSelected(i)) m_pList->SetSel(i, true, nullptr);
}


ZARControl* ZARComboBoxCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARComboBoxCtrl(dialog, file, GetDefaultTextAlign()));
}

int ZARComboBoxCtrl::VirtualGetDefaultTextAlign() const { return GetDefaultTextAlign(); }

ZARComboBoxCtrl::~ZARComboBoxCtrl() {
  DeleteDropDown();
  delete m_pList;
}

// Must run before m_pList is deleted. The member is cleared first, so a call that comes back to
// the combo box during the teardown finds no drop-down.
void ZARComboBoxCtrl::DeleteDropDown() {
  if (!m_pDropDown) return;
  TDialogList* dropDown = m_pDropDown;
  m_pDropDown = nullptr;
  // The list is the combo box's: out of the drop-down before that deletes its controls.
  if (m_pList) {
    dropDown->RemoveControl(m_pList);
    m_pList->SetParentDialog(nullptr);
  }
  dropDown->Forget();
  delete dropDown;
}

// The list stays until the destructor, so items and selection can still be read afterwards.
void ZARComboBoxCtrl::DestroyControl() {
  DeleteDropDown();
  ZAREditCtrl::DestroyControl();
}

void ZARComboBoxCtrl::SetText(const unsigned short* text) { ZAREditCtrl::SetText(text); }

// --- the list's operations --------------------------------------------------------------------

int ZARComboBoxCtrl::GetCount() const { return m_pList ? m_pList->GetCount() : 0; }
ZARListBoxCtrl* ZARComboBoxCtrl::GetListBoxCtrl() { return m_pList; }
int ZARComboBoxCtrl::AddItem(const unsigned short* text) { return m_pList ? m_pList->AddItem(text) : -1; }
int ZARComboBoxCtrl::AddItem(const ZARListBoxLine* line) { return m_pList ? m_pList->AddItem(line) : -1; }
void ZARComboBoxCtrl::AddItemToList(int index, ZARListBoxLine* line) {
  if (m_pList) m_pList->AddItemToList(index, line);
}
int ZARComboBoxCtrl::AddItemListFromResource(int stringId) {
  return m_pList ? m_pList->AddItemListFromResource(stringId) : 0;
}
int ZARComboBoxCtrl::DeleteItem(int index) { return m_pList ? m_pList->DeleteItem(index) : -1; }
void ZARComboBoxCtrl::ResetContent() {
  if (m_pList) m_pList->ResetContent();
}
void ZARComboBoxCtrl::GetSelItems(ZARString* texts) {
  if (m_pList && texts) m_pList->GetSelItems(texts);
}
int ZARComboBoxCtrl::GetCurSel() { return m_pList ? m_pList->GetCurSel() : -1; }
void ZARComboBoxCtrl::GetItem(int index, ZARString* text) {
  if (m_pList) m_pList->GetItem(index, text);
}

// Gives an empty string when nothing is selected, which then empties the field in the callers that
// pass it to SetText.
ZARString ZARComboBoxCtrl::SelectedTexts() {
  ZARString texts;
  if (m_pList && m_pList->GetSelCount() > 0) m_pList->GetSelItems(&texts);
  return texts;
}

// An index outside the list is ignored, -1 included, so this does not clear a selection. The text
// is read back from the list after the change.
void ZARComboBoxCtrl::SetSel(int index) {
  if (!m_pList || index < 0 || index >= GetCount()) return;
  m_pList->SetSel(index, true, m_pParentDialog);
  SetText(SelectedTexts());
}

void ZARComboBoxCtrl::SetUserSelection(int index) {
  if (!m_pList || index < 0 || index >= GetCount()) return;
  m_pList->SetUserSelection(index, true, m_pParentDialog);
  SetText(SelectedTexts());
}

// The notification comes last, so a handler finds the new text in the field and the list closed.
void ZARComboBoxCtrl::CommitSelection() {
  SetText(SelectedTexts());
  MarkForRedraw();
  HideListBox();
  if (m_pParentDialog) m_pParentDialog->Notify(NotifySelectionChanged, m_nID, nullptr);
}

// --- geometry ---------------------------------------------------------------------------------

void ZARComboBoxCtrl::GetTextRect(ZARRect* rect) const {
  if (!rect) return;
  *rect = m_rect;
  rect->right -= 7;
}

// The size comes from the picture: for a control with its top at 50 and its right edge at 200, a
// picture of 16 by 15 gives 184 to 200 across and 53 to 68 down.
void ZARComboBoxCtrl::GetButtonRect(ZARRect* rect) const {
  if (!rect) return;
  ZARPicture picture(kButtonPicture, 0);
  *rect = ZARRect(m_rect.right - picture.GetWidth(), m_rect.top + 3, m_rect.right,
                  m_rect.top + 3 + picture.GetHeight());
}

// A slightly larger area than the button, used for the hover look and the cursor. In the example
// of GetButtonRect it spans 184 to 201 and 50 to 70. Clicks are tested against the button itself.
bool ZARComboBoxCtrl::InButtonHotArea(ZARPoint point) const {
  ZARRect b;
  GetButtonRect(&b);
  const ZARRect hot(b.left, b.top - 3, b.right + 1, b.bottom + 2);
  return hot.PtInRect(point) != FALSE;
}

// Chooses the place of the list: below the field if it fits, else above, else the side with less
// overflow, cut to size. Returns true for below and false for above. The room is measured in
// screen coordinates, but the result is in the dialog's client coordinates, which ShowListBox
// converts.
bool ZARComboBoxCtrl::GetListBoxRect(ZARRect* rect) {
  if (!rect) return false;
  const ZARRect& R = m_rect;
  *rect = ZARRect(R.left, R.bottom, R.right, R.bottom);
  const int itemHeight = m_pList ? m_pList->GetItemHeight() : 0;
  // Five items of 16 pixels give 86, or 102 with the horizontal bar added below.
  int H = GetCount() * itemHeight + 6;
  // Room for the horizontal bar when an item is as wide as the field.
  if (m_pList && m_pList->GetMaxItemWidth() >= R.Width()) H += itemHeight;
  if (H == 0) H = 2;
  RECT work{0, 0, 0, 0};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  ZARPoint below(R.left, R.bottom);
  if (m_pParentDialog) m_pParentDialog->ClientToScreen(&below);
  const int y = below.y;
  // Ten pixels stay free at the bottom of the work area. If that ends at 1040 and the field's
  // lower edge is at 900, a list of 86 ends at 986 and fits; from 1000 it would end at 1086 and
  // does not.
  if (y + H < work.bottom - 10) {
    rect->bottom = rect->top + H;
    return true;
  }
  // The screen row where a list opened upwards would begin: for a field 20 high ending at 1000 and
  // a list of 86, row 894.
  const int above = y - R.Height() - H;
  if (above > 10) {
    *rect = ZARRect(R.left, R.top - H, R.right, R.top);
    return false;
  }
  // Both sides are too small, so the overflows are compared. With the field ending at 300, 20
  // high, a list of 900 and a work area down to 1040, 620 pixels are missing above and 170 below.
  // The list opens below, cut to 730.
  if (-above > y + H + 10 - work.bottom) {
    rect->bottom = rect->top + (work.bottom - 10 - y);
    return true;
  }
  // Opened upwards, the list is cut at screen row 10, converted here to the dialog's coordinates.
  ZARPoint top(0, 10);
  if (m_pParentDialog) m_pParentDialog->ScreenToClient(&top);
  *rect = ZARRect(R.left, top.y, R.right, R.top);
  return false;
}

// --- opening and closing ----------------------------------------------------------------------

bool ZARComboBoxCtrl::IsListShown() const { return m_pList && m_pList->IsVisible(); }

// Creates the drop-down on the first call and from then on just places and shows it. If the window
// can't be created the list stays hidden, and m_pDropDown stays null, so the next call tries
// again.
void ZARComboBoxCtrl::ShowListBox() {
  if (!m_pList || !m_pParentDialog) return;
  if (!m_pDropDown) {
    auto* dropDown = new TDialogList(this);
    dropDown->SetKeepOpen(false);
    if (!dropDown->Create(static_cast<int>(WS_POPUP))) {
      dropDown->Forget();
      delete dropDown;
      return;
    }
    // A list floats above its dialog and never takes the activation from it.
    dropDown->ModifyStyleEx(0, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE);
    m_pDropDown = dropDown;
    m_pList->SetParentDialog(m_pDropDown);
    m_pDropDown->AddControl(m_pList);
    SetFocus();
  }
  ZARRect r;
  GetListBoxRect(&r);
  m_pParentDialog->ClientToScreen(&r);
  m_pDropDown->SetWindowPos(ZARWnd::wndTopMost, r.left, r.top, r.Width(), r.Height(),
                            kShowNoActivate);
  // The button that opened the list is usually still down, and its release will arrive at the
  // drop-down.
  m_pDropDown->SetIgnoreRelease(true);
  m_pList->SetListRect(ZARRect(0, 0, r.Width(), r.Height()), true);
  // From here on IsListShown is true, and the key handlers send their input to the list.
  m_pList->Show(true);
  m_pList->PrepareToOpen();
  m_pDropDown->SetCapture(m_pList->GetControlID());
  m_pList->MarkForRedraw();
  m_pList->SetStartToDrag(false);
}

// Hiding the list comes first, so that IsListShown is already false when the field is painted
// below. Capture and focus then return from the drop-down to the combo box.
void ZARComboBoxCtrl::HideListBox() {
  if (m_pList) m_pList->Show(false);
  m_bHovering = false;
  if (m_pDropDown) m_pDropDown->ShowWindow(SW_HIDE);
  if (!m_pParentDialog) return;
  m_pParentDialog->SetCapture(m_nID);
  SetFocus();
  {
    // The block ends the drawing context before UpdateWindow is called, so the field shows its new
    // text without waiting for the next paint cycle.
    ZARTrueColorDC dc(m_pParentDialog);
    PaintControl(&dc);
  }
  m_pParentDialog->UpdateWindow();
}

// --- the pointer ------------------------------------------------------------------------------

bool ZARComboBoxCtrl::OnLButtonDown(unsigned flags, ZARPoint point) {
  const bool result = ZAREditCtrl::OnLButtonDown(flags, point);
  ZARRect button;
  GetButtonRect(&button);
  // A read-only field opens the list from anywhere in it, an editable one from the button alone.
  // m_bKeepOpen is set after ShowListBox, because the drop-down may not exist before and is
  // created with the flag off.
  if (IsReadOnly()) {
    ShowListBox();
    if (m_pDropDown) m_pDropDown->SetKeepOpen(true);
  } else if (button.PtInRect(point)) {
    // On an editable field a second click on the button closes the list. The flag is cleared
    // first, so a later cancel is not absorbed.
    if (IsListShown()) {
      if (m_pDropDown) m_pDropDown->SetKeepOpen(false);
      HideListBox();
      ZARSetCursor(kCursorArrow);
    } else {
      ShowListBox();
    }
  } else {
    return result;
  }
  // Consumed: the dialog's drag detection would take the capture from the drop-down and
  // swallow the release.
  return false;
}

bool ZARComboBoxCtrl::OnLButtonUp(unsigned flags, ZARPoint point) {
  const bool result = ZAREditCtrl::OnLButtonUp(flags, point);
  ZARRect button;
  GetButtonRect(&button);
  ZARSetCursor(button.PtInRect(point) ? kCursorArrow : m_nCursor);
  return result;
}

bool ZARComboBoxCtrl::OnMouseMove(unsigned flags, ZARPoint point) {
  // Cursor and redraw mark change just when the pointer crosses the border of the hot area, which
  // m_bOverButton remembers; further moves on the same side cause no repaint.
  if (InButtonHotArea(point)) {
    const bool result = TrackMouseHover(this, flags, point);
    if (!m_bOverButton) {
      ZARSetCursor(kCursorArrow);
      m_bOverButton = true;
      MarkForRedraw();
    }
    return result;
  }
  if (m_bOverButton) {
    m_bOverButton = false;
    ZARSetCursor(m_nCursor);
    MarkForRedraw();
  }
  return ZAREditCtrl::OnMouseMove(flags, point);
}

void ZARComboBoxCtrl::OnMouseEnter(ZARPoint point) {
  ZARSetCursor(InButtonHotArea(point) ? kCursorArrow : m_nCursor);
}

void ZARComboBoxCtrl::OnMouseLeave(ZARPoint) {
  m_bOverButton = false;
  MarkForRedraw();
}

// --- keys -------------------------------------------------------------------------------------

bool ZARComboBoxCtrl::OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) {
  // Read once, before any call that may close the list, so the whole key press is judged by the
  // state it met.
  const bool shown = IsListShown();
  // The window base hands system keys (Alt, F10, Alt with a key) to the focus control as key
  // downs: they are this control's system keys.
  if (shown && (key == kMenu || key == kF10 || (GetAsyncKeyState(VK_MENU) & 0x8000) != 0))
    return OnSysKeyDown(key, repeatCount, flags);
  if (shown && key == kEscape) {
    // Escape closes the open list, not the dialog.
    if (m_pDropDown) m_pDropDown->SetKeepOpen(false);
    if (m_pDropDown)
      m_pDropDown->OnCancel();
    else
      HideListBox();
    return false;
  }
  // An open list handles the key itself; the code below then brings the field's text into line
  // with it.
  const bool result = shown ? m_pList->OnKeyDown(key, repeatCount, flags)
                            : ZAREditCtrl::OnKeyDown(key, repeatCount, flags);
  if (key == kUp || key == kDown) {
    if (!m_pList) return false;
    if (!shown) {
      const int s = m_pList->GetCurSel();
      // The selection stops at both ends and does not wrap. With 5 items, Down at 4 does nothing;
      // from -1, Down goes to 0 and Up does nothing.
      const bool canMove = key == kUp ? s > 0 : s < GetCount() - 1;
      if (canMove) {
        // With the list closed every step is committed and notifies the dialog. With it open the
        // arrow keys change just the text, and the notification waits for the commit.
        m_pList->SetCurSel(key == kUp ? s - 1 : s + 1);
        // Without a drop-down yet (the list never shown) the commit is the combo box's own.
        if (m_pDropDown)
          m_pDropDown->OnOK();
        else
          CommitSelection();
      }
    } else {
      SetText(SelectedTexts());
      MarkForRedraw();
    }
    return false;
  }
  // The range 0x21 to 0x24 also takes in Page Down and End, which lie between the two named keys.
  if (key >= kPageUp && key <= kHome && shown) {
    SetText(SelectedTexts());
    MarkForRedraw();
  }
  return result;
}

bool ZARComboBoxCtrl::OnKeyUp(unsigned key, unsigned repeatCount, unsigned flags) {
  return IsListShown() ? m_pList->OnKeyUp(key, repeatCount, flags)
                       : ZAREditCtrl::OnKeyUp(key, repeatCount, flags);
}

bool ZARComboBoxCtrl::OnChar(unsigned character, unsigned repeatCount, unsigned flags) {
  return IsListShown() ? m_pList->OnChar(character, repeatCount, flags)
                       : ZAREditCtrl::OnChar(character, repeatCount, flags);
}

// Closes an open list and returns true, so the system key still goes on to the dialog.
bool ZARComboBoxCtrl::OnSysKeyDown(unsigned, unsigned, unsigned) {
  if (IsListShown() && m_pDropDown) {
    m_pDropDown->SetKeepOpen(false);
    m_pDropDown->OnCancel();
  }
  return true;
}

// --- painting ---------------------------------------------------------------------------------

void ZARComboBoxCtrl::PaintFullControl(ZARTrueColorDC* dc) {
  if (!IsVisible()) return;
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &m_rect);
  ZARRect text;
  GetTextRect(&text);
  DoPaintFullControl(dc, &text);
  PaintControl(dc);
}

// The base is named explicitly: an unqualified call would reach DoPaintControl of this class,
// which calls this method again without end.
void ZARComboBoxCtrl::DrawSelectedItem(ZARTrueColorDC* dc, ZARRect* rect) {
  ZAREditCtrl::DoPaintControl(dc, rect);
}

// The rectangle passed in is not used; button and text areas are worked out anew from m_rect.
void ZARComboBoxCtrl::DoPaintControl(ZARTrueColorDC* dc, const ZARRect*) {
  ZARRect button;
  GetButtonRect(&button);
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &button);
  // OnMouseMove, OnMouseEnter and OnLButtonUp set m_nCursor outside the button, so a read-only
  // field shows the arrow there too.
  if (IsReadOnly()) m_nCursor = kCursorArrow;
  ZARRect text;
  GetTextRect(&text);
  ZARRect inner(text.left + 2, text.top + 2, text.right - 1, text.bottom - 1);
  DrawSelectedItem(dc, &inner);
  int part = 0;
  // The picture's parts are 0 at rest, 1 under the pointer and 2 with the left button held as
  // well. The mouse button is asked for at the time of painting, so the pressed look needs no
  // state of its own.
  if (IsEnabled() && m_bOverButton)
    part = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0 ? 2 : 1;
  ZARPicture picture(kButtonPicture, static_cast<unsigned>(part));
  dc->CopyPicture(&picture, &button,
                  IsEnabled() ? ZARTrueColorDC::CopyNormal : ZARTrueColorDC::CopyDisabled);
  if (IsListShown()) m_pList->MarkForRedraw();
  if (m_pParentDialog) {
    ZARRect invalid = m_rect;
    m_pParentDialog->InvalidateRect(&invalid);
  }
}
