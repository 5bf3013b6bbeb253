#include "controls/ZARFrameCtrl.h"

#include "controls/PaintPieces.h"
#include "controls/ZARControlFactory.h"
#include "render/PictureDraw.h"
#include "render/ZARFont.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

using zar::paint::Piece;

ZAR_CONTROL_FAMILY(Frame) {
  factory.Register(3, &ZARFrameCtrl::CreateFromResource);
  factory.Register(4, &ZARBumpFrameCtrl::CreateFromResource);
  factory.Register(5, &ZARVSeparatorCtrl::CreateFromResource);
  factory.Register(6, &ZARHSeparatorCtrl::CreateFromResource);
}

namespace {

// A title's width, kept far inside the int range however long the text.
constexpr int kMaxTitleWidth = 1 << 24;

void Erase(ZARDialog* dialog, ZARTrueColorDC* dc, int left, int top, int right, int bottom) {
  const ZARRect r(left, top, right, bottom);
  dialog->EraseBackground(dc, &r);
}

// The title of a frame or a separator in its top rows: its width and where it starts (5 pixels
// in from the left, centred, or 5 in from the right; 4 in from the left without a text).
struct Title {
  bool present = false;
  int width = 0;
  int x = 0;
};

Title PlaceTitle(const ZARControl& control, const ZARFont* font, const ZARString& text,
                 const ZARRect& r) {
  Title title;
  title.present = !text.IsEmpty();
  if (!title.present) {
    title.x = r.left + 4;
    return title;
  }
  const int width = font ? font->GetStringWidth(text) : 0;
  title.width = width < kMaxTitleWidth ? width : kMaxTitleWidth;
  switch (control.GetTextAlign()) {
    case 1: title.x = r.left + (r.Width() - title.width) / 2; break;
    case 2: title.x = r.right - title.width - 5; break;
    default: title.x = r.left + 5; break;
  }
  return title;
}

const CLR kTitleColour(0, 0, 0);

}  // namespace

// ---------------------------------------------------------------------------------------------
// The titled frame.

ZARFrameCtrl::ZARFrameCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex,
                           int textAlign)
    : ZARControl(dialog, id, rect, fontIndex, textAlign, 0) {}

ZARFrameCtrl::ZARFrameCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARControl(dialog, file, defaultAlign) {}

ZARFrameCtrl::~ZARFrameCtrl() = default;

ZARControl* ZARFrameCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARFrameCtrl(dialog, file, 0));
}

void ZARFrameCtrl::PaintControl(ZARTrueColorDC* dc) {
  ZARControl::PaintControl(dc);
  DrawFrameCtrl(dc);
}

void ZARFrameCtrl::DrawFrameCtrl(ZARTrueColorDC* dc) {
  if (!dc || !m_pParentDialog || !zar::paint::IsPaintable(m_rect)) return;
  const ZARRect& r = m_rect;
  const Piece tl(114), tr(115), bl(116), br(117), left(118), right(119), top(120), bottom(121),
      gap(122);
  const int fontHeight = m_pFont ? m_pFont->GetFontHeight() : 0;
  const Title title = PlaceTitle(*this, m_pFont, m_strText, r);
  const int y0 = title.present ? r.top + fontHeight / 2 : r.top;

  // The frame's own strips; the inside is left alone.
  Erase(m_pParentDialog, dc, r.left, r.top, r.right, r.top + tl.h());
  Erase(m_pParentDialog, dc, r.left, r.top + tl.h(), r.left + tl.w(), r.bottom - bl.h());
  Erase(m_pParentDialog, dc, r.right - tr.w(), r.top + tr.h(), r.right, r.bottom - br.h());
  Erase(m_pParentDialog, dc, r.left, r.bottom - br.h(), r.right, r.bottom);
  if (title.present) {
    const ZARRect band(title.x, r.top, r.right, r.top + fontHeight);
    m_pParentDialog->EraseBackground(dc, &band);
    dc->TextOutA(m_pFont, &band, m_strText, 0, kTitleColour, 0.0f);
  }
  tl.At(dc, r.left, y0);
  if (!title.present) {
    top.Across(dc, ZARRect(title.x, r.top, r.right - tr.w(), r.top + top.h()));
  } else {
    gap.At(dc, title.x + title.width, y0);
    const int after = title.x + title.width + gap.w();
    const int x1 = after < r.right - gap.w() ? after : r.right - gap.w();
    top.Across(dc, ZARRect(x1, y0, r.right - tr.w(), y0 + top.h()));
  }
  tr.At(dc, r.right - tr.w(), y0);
  right.Down(dc, ZARRect(r.right - right.w(), y0 + tr.h(), r.right, r.bottom - br.h()));
  br.At(dc, r.right - br.w(), r.bottom - br.h());
  bottom.Across(dc, ZARRect(r.left + bl.w(), r.bottom - bottom.h(), r.right - br.w(), r.bottom));
  bl.At(dc, r.left, r.bottom - bl.h());
  left.Down(dc, ZARRect(r.left, y0 + tl.h(), r.left + left.w(), r.bottom - bl.h()));
}

// ---------------------------------------------------------------------------------------------
// The bump frame.

ZARBumpFrameCtrl::ZARBumpFrameCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex,
                                   int textAlign)
    : ZARControl(dialog, id, rect, fontIndex, textAlign, 0) {}

ZARBumpFrameCtrl::ZARBumpFrameCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARControl(dialog, file, defaultAlign) {
  if (!IsRecordBroken() && m_pParentDialog) m_pParentDialog->AddControlToBackground(this);
}

ZARBumpFrameCtrl::~ZARBumpFrameCtrl() = default;

ZARControl* ZARBumpFrameCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARBumpFrameCtrl(dialog, file, 0));
}

void ZARBumpFrameCtrl::PaintControl(ZARTrueColorDC* dc, const ZARRect& clip) {
  if (!dc || !m_pParentDialog || !zar::paint::IsPaintable(m_rect) ||
      !zar::paint::IsPaintable(clip))
    return;
  ZARRect client, visible;
  m_pParentDialog->GetClientRect(&client);
  if (!visible.IntersectRect(&clip, &client) || visible.IsRectEmpty()) return;
  const ZARRect& r = m_rect;
  const Piece top(83), tl(84), tr(85), bl(79), br(80), left(81), bottom(78), right(82);
  enum Way { Copy, Across, Down };
  // Each piece only where it meets the visible area, anchored at its own top-left.
  auto draw = [&](const Piece& piece, const ZARRect& q, Way way) {
    ZARRect x;
    if (!x.IntersectRect(&q, &visible) || x.IsRectEmpty()) return;
    const ZARRect anchored(q.left, q.top, x.right, x.bottom);
    const ZARPoint offset(x.left - q.left, x.top - q.top);
    const ZARTrueColorDC::ECopyPictureType type = ZARTrueColorDC::CopyNormal;
    switch (way) {
      case Copy: zar::render::CopyPicture(*dc, piece.get(), &anchored, type, &offset); break;
      case Across: zar::render::ExtrudePictureHorizontally(*dc, piece.get(), &anchored, type, &offset); break;
      case Down: zar::render::ExtrudePictureVertically(*dc, piece.get(), &anchored, type, &offset); break;
    }
  };
  draw(tl, ZARRect(r.left, r.top, r.left + tl.w(), r.top + tl.h()), Copy);
  draw(tr, ZARRect(r.right - tr.w(), r.top, r.right, r.top + tr.h()), Copy);
  draw(bl, ZARRect(r.left, r.bottom - bl.h(), r.left + bl.w(), r.bottom), Copy);
  draw(br, ZARRect(r.right - br.w(), r.bottom - br.h(), r.right, r.bottom), Copy);
  draw(top, ZARRect(r.left + tl.w(), r.top, r.right - tr.w(), r.top + top.h()), Across);
  draw(left, ZARRect(r.left, r.top + tl.h(), r.left + left.w(), r.bottom - bl.h()), Down);
  draw(bottom, ZARRect(r.left + bl.w(), r.bottom - bottom.h(), r.right - br.w(), r.bottom), Across);
  draw(right, ZARRect(r.right - right.w(), r.top + tr.h(), r.right, r.bottom - br.h()), Down);
}

void ZARBumpFrameCtrl::PaintControl(ZARTrueColorDC* dc) {
  ZARControl::PaintControl(dc);
  if (!dc || !m_pParentDialog) return;
  m_pParentDialog->EraseBackground(dc, &m_rect);
  if (!(m_nFlags & StyleBackground)) PaintControl(dc, m_rect);
}

// ---------------------------------------------------------------------------------------------
// The separators.

ZARVSeparatorCtrl::ZARVSeparatorCtrl(ZARDialog* dialog, int id, const ZARRect& rect,
                                     int fontIndex, int textAlign)
    : ZARControl(dialog, id, rect, fontIndex, textAlign, 0) {}

ZARVSeparatorCtrl::ZARVSeparatorCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARControl(dialog, file, defaultAlign) {}

ZARVSeparatorCtrl::~ZARVSeparatorCtrl() = default;

ZARControl* ZARVSeparatorCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARVSeparatorCtrl(dialog, file, 0));
}

void ZARVSeparatorCtrl::PaintControl(ZARTrueColorDC* dc) {
  ZARControl::PaintControl(dc);
  DrawVLineCtrl(dc);
}

void ZARVSeparatorCtrl::DrawVLineCtrl(ZARTrueColorDC* dc) {
  if (!dc || !m_pParentDialog || !zar::paint::IsPaintable(m_rect)) return;
  Erase(m_pParentDialog, dc, m_rect.left, m_rect.top + 6, m_rect.right, m_rect.bottom - 6);
  Piece(119).Down(dc, m_rect);
}

ZARHSeparatorCtrl::ZARHSeparatorCtrl(ZARDialog* dialog, int id, const ZARRect& rect,
                                     int fontIndex, int textAlign)
    : ZARControl(dialog, id, rect, fontIndex, textAlign, 0) {}

ZARHSeparatorCtrl::ZARHSeparatorCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARControl(dialog, file, defaultAlign) {}

ZARHSeparatorCtrl::~ZARHSeparatorCtrl() = default;

ZARControl* ZARHSeparatorCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARHSeparatorCtrl(dialog, file, 0));
}

void ZARHSeparatorCtrl::PaintControl(ZARTrueColorDC* dc) {
  DrawHLineCtrl(dc);
  ZARControl::PaintControl(dc);
}

void ZARHSeparatorCtrl::DrawHLineCtrl(ZARTrueColorDC* dc) {
  if (!dc || !m_pParentDialog || !zar::paint::IsPaintable(m_rect)) return;
  const ZARRect& r = m_rect;
  const Piece rule(120), gap(122);
  const int fontHeight = m_pFont ? m_pFont->GetFontHeight() : 0;
  const Title title = PlaceTitle(*this, m_pFont, m_strText, r);
  // The rule's rows: through the middle of the title's font height when there is a title.
  const ZARRect line(r.left, title.present ? r.top + fontHeight / 2 : r.top, r.right, r.bottom);

  if (title.present)
    Erase(m_pParentDialog, dc, r.left + 6, r.top, r.right - 6, r.bottom);
  else
    Erase(m_pParentDialog, dc, r.left, r.top, r.right, r.top + rule.h());
  if (title.present) {
    const ZARRect band(title.x, r.top, r.right, r.top + fontHeight);
    dc->TextOutA(m_pFont, &band, m_strText, 0, kTitleColour, 0.0f);
  }
  const ZARRect stub(line.left, line.top, line.left + 3, line.top + rule.h());
  m_pParentDialog->EraseBackground(dc, &stub);
  rule.Across(dc, stub);
  if (!title.present) {
    rule.Across(dc, ZARRect(title.x, line.top, line.right, line.top + rule.h()));
    return;
  }
  gap.At(dc, title.x + title.width, line.top);
  const int after = title.x + title.width + gap.w();
  const int x1 = after < r.right - gap.w() ? after : r.right - gap.w();
  Erase(m_pParentDialog, dc, r.right - 6, line.top, r.right, line.top + rule.h());
  rule.Across(dc, ZARRect(x1, line.top, line.right, line.top + rule.h()));
}
