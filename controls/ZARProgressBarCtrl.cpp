/*
 * Shows progress as a row of segments and paints only those newly due. SnapWidth fixes the number
 * of slots, and SetPosition lets a value through once it reaches m_fNextThreshold, then has
 * PaintControl add segments and set the next threshold. PaintFullControl draws the frame and empty
 * row and resets m_nFilled, so a PaintControl must follow it to bring the segments back.
 */
#include "controls/ZARProgressBarCtrl.h"

#include <cmath>

#include "controls/PaintPieces.h"
#include "controls/ZARControlFactory.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

ZAR_CONTROL_FAMILY(ProgressBar) {
  factory.Register(33, &ZARProgressBarCtrl::CreateFromResource);
}

namespace {

enum Pictures {
  kLeftEnd = 128,
  kMiddle = 129,
  kRightEnd = 130,
  kRowStart = 131,
  kSlot = 132,
  kRowEnd = 133,
  kSegment = 134,
  kLeadingEdge = 135,
};

}  // namespace

ZARProgressBarCtrl::ZARProgressBarCtrl(ZARDialog* dialog, int id, const ZARRect& rect,
                                       int fontIndex, int textAlign, int flags)
    : ZARControl(dialog, id, rect, fontIndex, textAlign, flags) {
  // Only this constructor takes the height from the picture; a bar read from a record keeps the
  // recorded one.
  if (zar::paint::IsPaintable(m_rect)) m_rect.bottom = m_rect.top + zar::paint::Piece(kMiddle).h();
  SnapWidth();
}

ZARProgressBarCtrl::ZARProgressBarCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARControl(dialog, file, defaultAlign) {
  if (!IsRecordBroken()) SnapWidth();
}

ZARProgressBarCtrl::ZARProgressBarCtrl(ZARControl* old) : ZARControl(old) { SnapWidth(); }

ZARProgressBarCtrl::~ZARProgressBarCtrl() = default;

ZARControl* ZARProgressBarCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARProgressBarCtrl(dialog, file, 0));
}

void ZARProgressBarCtrl::SnapWidth() {
  // A rectangle beyond every buffer keeps its width and gets no slots.
  m_nSegments = 0;
  if (!zar::paint::IsPaintable(m_rect)) return;
  const int start = zar::paint::Piece(kRowStart).w(), slot = zar::paint::Piece(kSlot).w(),
            end = zar::paint::Piece(kRowEnd).w();
  // With end pieces 4 wide each and slots of 10, a width of 125 leaves 107, so 10 slots, and the
  // bar shrinks to 118.
  const int n = slot > 0 ? (m_rect.Width() - end - start - 10) / slot : 0;
  // Too narrow for one slot: the frame alone, as wide as its fixed parts.
  m_nSegments = n > 0 ? n : 0;
  m_rect.right = m_rect.left + m_nSegments * slot + start + end + 10;
}

void ZARProgressBarCtrl::SetRange(float range) {
  if (range == 0.0f) range = 1.0f;
  m_fScale = 1.0f / range;
  if (m_nSegments < 1) return;
  const float n = static_cast<float>(m_nSegments);
  // With 10 segments, a range of 200 and position 50, 2.5 truncates to 2 and the next threshold is
  // 3 * 200 / 10 = 60.
  m_fNextThreshold = (std::trunc(n * m_fPosition / range) + 1.0f) * range / n;
}

void ZARProgressBarCtrl::SetPosition(float position) {
  // Written as a negated comparison so that a NaN is refused too. The initial threshold of -1 lets
  // a first position of 0 through.
  if (m_nSegments < 1 || !(position >= m_fNextThreshold)) return;
  m_fPosition = position;
  // A hidden or disabled bar still keeps the position; its threshold stays put, and the next paint
  // catches up.
  if (!m_bVisible || !m_bEnabled || !m_pParentDialog) return;
  {
    // The block ends the drawing context's life before the window is told to update.
    ZARTrueColorDC dc(m_pParentDialog);
    PaintControl(&dc);
  }
  // On screen at once: the caller is usually busy and pumps no messages.
  ZARRect rect = m_rect;
  m_pParentDialog->InvalidateRect(&rect);
  m_pParentDialog->UpdateWindow();
}

void ZARProgressBarCtrl::PaintFullControl(ZARTrueColorDC* dc) {
  // The base's paint, not this class's own, which would count segments as filled before the frame
  // is drawn.
  ZARControl::PaintControl(dc);
  if (!dc || !zar::paint::IsPaintable(m_rect)) return;
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &m_rect);
  const zar::paint::Piece left(kLeftEnd), middle(kMiddle), right(kRightEnd);
  const zar::render::ECopyPictureType plain = ZARTrueColorDC::CopyNormal;
  const ZARRect leftRect(m_rect.left, m_rect.top, m_rect.left + left.w(), m_rect.bottom);
  zar::render::CopyPicture(*dc, left.get(), &leftRect, plain);
  middle.Across(dc, ZARRect(m_rect.left + left.w(), m_rect.top, m_rect.right - right.w(),
                            m_rect.bottom));
  const ZARRect rightRect(m_rect.right - right.w(), m_rect.top, m_rect.right, m_rect.bottom);
  zar::render::CopyPicture(*dc, right.get(), &rightRect, plain);

  const zar::paint::Piece start(kRowStart), slot(kSlot), end(kRowEnd);
  const int y = m_rect.top + 5;
  int x = m_rect.left + 5;
  const auto cell = [&](const zar::paint::Piece& piece, int width) {
    const ZARRect r(x, y, x + width, y + slot.h());
    zar::render::CopyPicture(*dc, piece.get(), &r, plain);
    x += width;
  };
  cell(start, slot.w());
  for (int i = 0; i < m_nSegments; ++i) cell(slot, slot.w());
  cell(end, end.w());

  // m_fPosition is kept, so the next PaintControl refills from the first slot up to it. The
  // threshold drops back to one segment's worth, range / segments.
  m_nFilled = 0;
  if (m_nSegments >= 1) m_fNextThreshold = 1.0f / (static_cast<float>(m_nSegments) * m_fScale);
}

void ZARProgressBarCtrl::PaintControl(ZARTrueColorDC* dc) {
  ZARControl::PaintControl(dc);
  if (m_nSegments < 1) return;
  const int n = m_nSegments;
  // In double and bounded before the conversion: a position far past the range (or not a
  // number) must not overflow the count.
  const double due = static_cast<double>(n) * m_fPosition * m_fScale + 0.01;
  int e = due >= 0.0 ? (due > n ? n + 1 : static_cast<int>(due)) : 0;
  if (e > n) {
    // n + 1 marks a position at or past the end. The first time, the remaining segments are
    // filled; once the row is full, the threshold moves far out of reach so that later positions
    // cost nothing.
    if (m_nFilled == n) {
      m_fNextThreshold = 1e8f / m_fScale;
      return;
    }
    e = n;
  }
  if (dc && zar::paint::IsPaintable(m_rect)) {
    const zar::paint::Piece segment(kSegment), edge(kLeadingEdge);
    const zar::render::ECopyPictureType plain = ZARTrueColorDC::CopyNormal;
    // Each segment covers the leading edge drawn after the one before it, so only the last edge
    // stays visible.
    for (int i = m_nFilled; i < e; ++i) {
      const int x = m_rect.left + 12 + i * segment.w();
      const ZARRect filled(x, m_rect.top + 7, m_rect.right, m_rect.bottom);
      zar::render::CopyPicture(*dc, segment.get(), &filled, plain);
      const ZARRect lead(x + segment.w(), m_rect.top + 7, m_rect.right, m_rect.bottom);
      zar::render::CopyPicture(*dc, edge.get(), &lead, plain);
    }
  }
  m_nFilled = e;
  m_fNextThreshold = static_cast<float>(e + 1) / (static_cast<float>(n) * m_fScale);
}
