// ZARDialog: the paint cycle. Controls only mark themselves and invalidate their rectangles; on
// the paint message the dialog paints the marked controls into its window-sized buffer and copies
// the union of the invalid rectangles to its window, once. PaintDialog rebuilds the whole buffer:
// the diagonal gradation of the background, the controls, then the caption bar, the frame and
// the dialog bar over them.
#include "controls/TControlLinks.h"
#include "controls/ZARControl.h"
#include "foundation/CLR.h"
#include "render/ZARDC.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

#include "app/ZARApplication.h"
#include "platform/afx/CWinApp.h"

namespace {

// A signed offset per channel for the relative line operations.
struct Offset {
  int red, green, blue;
  CLR Colour() const {
    return CLR(static_cast<unsigned char>(red & 0xFF), static_cast<unsigned char>(green & 0xFF),
               static_cast<unsigned char>(blue & 0xFF));
  }
};

// The caption's top bevel: rows 0 to 5 over the whole width.
const Offset kBevelRows[6] = {{23, 22, 13}, {22, 20, 12}, {19, 18, 11},
                              {16, 15, 9},  {10, 10, 6},  {4, 4, 2}};
// Columns W - 1 down to W - 6.
const Offset kRightColumns[6] = {{-38, -36, -25}, {-33, -29, -21}, {-25, -24, -16},
                                 {-18, -17, -12}, {-10, -10, -7},  {-3, -3, -1}};
// Columns 0 to 5.
const Offset kLeftColumns[6] = {{10, 9, 5}, {10, 9, 20}, {9, 9, 5}, {8, 8, 4}, {6, 5, 3}, {2, 2, 1}};
// The bottom rows H - 1 up to H - 6.
const Offset kBottomRows[6] = {{-45, -42, -29}, {-45, -42, -29}, {-40, -36, -25},
                               {-29, -27, -20}, {-17, -17, -10}, {-4, -4, -3}};
const Offset kOuterLeft = {-30, -27, -13};

const CLR kCaptionActive(192, 197, 217);
const CLR kCaptionInactive(230, 231, 241);
const CLR kTitleActive(82, 90, 134);
const CLR kTitleInactive(171, 173, 190);
const CLR kGradationFrom(247, 248, 252);
const CLR kGradationTo(212, 214, 229);

constexpr int kCaptionFont = 2;
constexpr int kCloseButtonPicture = 55;

// The dialog-bar flags with their buttons, in the order PaintDialog removes them.
const int kBarButtons[6][2] = {{ZARDialog::FlagBarLoad, ZARDialog::IdLoad},
                               {ZARDialog::FlagBarNew, ZARDialog::IdNew},
                               {ZARDialog::FlagBarSave, ZARDialog::IdSave},
                               {ZARDialog::FlagBarOK, ZARDialog::IdOK},
                               {ZARDialog::FlagBarCancel, ZARDialog::IdCancel},
                               {ZARDialog::FlagBarHelp, ZARDialog::IdHelp}};

void TopBevel(ZARTrueColorDC* dc, int left, int width, int firstRow) {
  for (int row = firstRow; row < 6; ++row)
    dc->DrawHorizontalLineRelative(ZARPoint(left, row), width, kBevelRows[row].Colour());
}

// The caption's side columns over rows 0 to 19.
void CaptionColumns(ZARTrueColorDC* dc, int width) {
  for (int k = 0; k < 6; ++k)
    dc->DrawVerticalLineRelative(ZARPoint(width - 1 - k, 0), ZARDialog::kCaptionRows,
                                 kRightColumns[k].Colour());
}

}  // namespace

ZARTrueColorDC::ZARTrueColorDC(ZARDialog* dialog)
    : ZARTrueColorDC(dialog ? dialog->GetPixelBuffer() : nullptr,
                     dialog ? dialog->GetBufferWidth() : 0, dialog ? dialog->GetBufferHeight() : 0) {}

ZARRect ZARDialog::WindowArea() const {
  ZARRect window;
  GetWindowRect(&window);
  return ZARRect(0, 0, window.Width(), window.Height());
}

void ZARDialog::GetClientRect(ZARRect* rect) {
  if (!rect) return;
  ZARWnd::GetClientRect(rect);
  if (m_nFlags & FlagFrame) rect->DeflateRect(kFrameWidth, kFrameWidth);
  if (m_nFlags & FlagCaption) rect->top += kCaptionHeight;
}

void ZARDialog::GetGradationRect(ZARRect* rect) {
  if (!rect) return;
  ZARWnd::GetClientRect(rect);
  if (m_nFlags & FlagCaption) rect->top += kCaptionHeight;
}

void ZARDialog::InvalidateRect(ZARRect* rect) {
  if (rect) {
    if (m_invalidRect.IsRectNull()) m_invalidRect = *rect;
    m_invalidRect = m_invalidRect | *rect;
  } else {
    GetWindowRect(&m_invalidRect);
    ScreenToClient(&m_invalidRect);
  }
  ZARRect platform = m_invalidRect;
  ZARWnd::InvalidateRect(&platform);
}

void ZARDialog::UpdateWindow() {
  if (!m_hWnd) return;
  if (!m_pPixels) {
    // Nothing to copy, but the paint cycle must run: an update region that is never validated
    // brings paint messages without end.
    ZARWnd::UpdateWindow();
    return;
  }
  {
    ZARTrueColorDC dc(this);
    PaintControls(&dc);
  }
  ZARPaintDC paint(this);
  ZARRect paintRect;
  paint.GetUpdateRect(&paintRect);
  m_invalidRect.UnionRect(&m_invalidRect, &paintRect);
  const ZARRect area = WindowArea();
  m_invalidRect.IntersectRect(&m_invalidRect, &area);
  if (!m_invalidRect.IsRectEmpty()) {
    DoBlit(&paint, &m_invalidRect);
    m_invalidRect.SetRectEmpty();
  }
}

void ZARDialog::DoBlit(ZARDC* dc, ZARRect* rect) {
  if (!dc || !dc->GetDC()) return;
  ZARTrueColorDC surface(this);
  surface.SetToDevice(dc->GetDC(), rect, 0, 0);
}

void ZARDialog::PaintControls(ZARTrueColorDC* dc) {
  // Erasures first, so that no control painted in this cycle is erased again.
  for (int i = 0; i < m_controls.GetSize(); ++i)
    if (m_controls[i]->ShouldRedraw() == ZARControl::RedrawErase) m_controls[i]->EraseControl(dc);
  for (int i = 0; i < m_controls.GetSize(); ++i) {
    ZARControl* control = m_controls[i];
    switch (control->ShouldRedraw()) {
      case ZARControl::RedrawContents: control->PaintControl(dc); break;
      case ZARControl::RedrawFull:
      case ZARControl::RedrawNever: control->PaintFullControl(dc); break;
      default: break;
    }
  }
}

void ZARDialog::PaintDialog() {
  if (!m_pPixels) return;
  for (const auto& button : kBarButtons)
    if (m_nFlags & button[0]) DeleteControlWithID(button[1]);
  const ZARRect area = WindowArea();
  if (m_nFlags & FlagCloseButton) {
    DeleteControlWithID(IdClose);
    ZARPicture picture(kCloseButtonPicture, 0);
    const int right = area.right - kFrameWidth;
    zar::links::NewCloseButton(
        this, ZARRect(right - picture.GetWidth(), 4, right, 4 + picture.GetHeight()));
  }
  ZARTrueColorDC dc(this);
  EraseBackground(&dc, nullptr);
  m_bFullRepaint = true;
  PaintControls(&dc);
  if (m_nFlags & FlagCaption) DrawCaption(&dc);
  if (m_nFlags & FlagFrame) DrawFrame(&dc);
  if (m_nFlags & FlagDialogBar) DrawDialogBar(&dc);
  m_bFullRepaint = false;
}

void ZARDialog::EraseBackground(ZARTrueColorDC* dc, const ZARRect* rect) {
  if (m_bFullRepaint || !dc) return;
  if (rect && rect->IsRectEmpty()) return;
  if ((m_nFlags & FlagCaption) && rect && rect->bottom < kCaptionRows + 2) {
    // Over the caption bar its own background comes back, not the gradation.
    const ZARRect bar(rect->left, 0, rect->right, rect->bottom);
    dc->FillRect(&bar, IsActive() ? kCaptionActive : kCaptionInactive);
    // The bevel belongs to the frame's top edge: a frameless caption bar has none.
    if (m_nFlags & FlagFrame) TopBevel(dc, rect->left, rect->Width(), 0);
    return;
  }
  const ZARRect whole = WindowArea();
  const ZARRect target = rect ? *rect : whole;
  DoEraseBackground(dc, &target);
  for (int i = 0; i < m_backgroundControls.GetSize(); ++i) {
    ZARControl* control = m_backgroundControls[i];
    if (!control->IsVisible()) continue;
    ZARRect bounds, overlap;
    control->GetControlRect(&bounds);
    if (overlap.IntersectRect(&bounds, &target) && !overlap.IsRectEmpty())
      control->PaintControl(dc, overlap);
  }
}

void ZARDialog::DoEraseBackground(ZARTrueColorDC* dc, const ZARRect* rect) {
  if (!dc) return;
  ZARRect span;
  GetGradationRect(&span);
  if (IsChildWindow()) {
    if (auto* parent = dynamic_cast<ZARDialog*>(GetParent()); parent && parent->IsWindow()) {
      // A child continues its parent's background: the parent's span in this window's
      // coordinates.
      parent->GetGradationRect(&span);
      parent->ClientToScreen(&span);
      ScreenToClient(&span);
    }
  }
  const ZARRect whole = WindowArea();
  ZARRect fill;
  if (!fill.IntersectRect(&span, rect ? rect : &whole) || fill.IsRectEmpty()) return;
  dc->FillRectTopLeftToBottomRightGradation(&span, &fill, kGradationFrom, kGradationTo);
}

void ZARDialog::DrawCaption(ZARTrueColorDC* dc) {
  if (!dc) return;
  const ZARRect area = WindowArea();
  const int width = area.right;
  const bool active = IsActive();
  const ZARRect bar(0, 0, width, kCaptionRows);
  dc->FillRect(&bar, active ? kCaptionActive : kCaptionInactive);
  ZARApplication* app = dynamic_cast<ZARApplication*>(AfxGetApp());
  if (const ZARFont* font = app ? app->GetFont(kCaptionFont) : nullptr) {
    const ZARRect title(kFrameWidth, 0, width, 18);
    dc->TextOutA(font, &title, GetWindowTextA(), 0, active ? kTitleActive : kTitleInactive, 1.0f);
  }
  if (m_nFlags & FlagFrame) {
    TopBevel(dc, 0, width, 0);
    CaptionColumns(dc, width);
    for (int k = 0; k < 6; ++k)
      dc->DrawVerticalLineRelative(ZARPoint(k, 0), kCaptionRows, kLeftColumns[k].Colour());
  }
  if (ZARControl* close = GetControlFromID(IdClose)) close->PaintFullControl(dc);
  ZARRect invalid = bar;
  InvalidateRect(&invalid);
}

void ZARDialog::DrawFrame(ZARTrueColorDC* dc) {
  if (!dc) return;
  const ZARRect area = WindowArea();
  const int w = area.right, h = area.bottom;
  for (int k = 0; k < 6; ++k)
    dc->DrawVerticalLineRelative(ZARPoint(w - 1 - k, kCaptionRows), h - 21 - k,
                                 kRightColumns[k].Colour());
  // Each bottom row is one pixel shorter than the one below it: the corner's diagonal.
  for (int k = 0; k < 6; ++k)
    dc->DrawHorizontalLineRelative(ZARPoint(0, h - 1 - k), k == 0 ? w : w - k,
                                   kBottomRows[k].Colour());
  dc->DrawVerticalLineRelative(ZARPoint(0, kCaptionRows), h - kCaptionRows, kOuterLeft.Colour());
  for (int k = 1; k < 6; ++k)
    dc->DrawVerticalLineRelative(ZARPoint(k, kCaptionRows), h - kCaptionRows,
                                 kLeftColumns[k].Colour());
  if (m_nFlags & FlagCaption) return;
  // Without a caption bar the frame draws its own top.
  dc->DrawHorizontalLineRelative(ZARPoint(1, 0), w - 1, kOuterLeft.Colour());
  TopBevel(dc, 0, w, 1);
  CaptionColumns(dc, w);
  dc->DrawVerticalLineRelative(ZARPoint(0, 1), 19, kOuterLeft.Colour());
  for (int k = 1; k < 6; ++k)
    dc->DrawVerticalLineRelative(ZARPoint(k, 0), kCaptionRows, kLeftColumns[k].Colour());
}

void ZARDialog::DrawDialogBar(ZARTrueColorDC* dc) {
  // While a dialog bar exists, its identifiers belong to it.
  for (const auto& button : kBarButtons) DeleteControlWithID(button[1]);
  zar::links::BuildDialogBar(this, dc);
}

void ZARDialog::RedrawOverlappingControls(const ZARRect* rect) {
  for (int i = 0; i < m_controls.GetSize(); ++i)
    if (!rect || m_controls[i]->Overlapps(rect)) m_controls[i]->MarkForFullRedraw();
}
