/*
 * Draws one bitmap picture in a dialog. The one-argument PaintControl restores the dialog's
 * background and, when StyleBackground is off, passes the whole rectangle to the two-argument
 * PaintControl, which does the copying. Both work from m_nPictureID, so ChangePicture only has to
 * swap the number and ask for a redraw.
 */
#include "controls/ZARPictureCtrl.h"

#include "controls/PaintPieces.h"
#include "controls/ZARControlFactory.h"
#include "render/PictureDraw.h"
#include "render/ZARPicture.h"
#include "window/ZARDialog.h"

ZAR_CONTROL_FAMILY(Picture) { factory.Register(7, &ZARPictureCtrl::CreateFromResource); }

ZARPictureCtrl::ZARPictureCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int pictureID)
    : ZARControl(dialog, id, rect, 0, 0, 0), m_nPictureID(pictureID) {}

ZARPictureCtrl::ZARPictureCtrl(ZARDialog* dialog, FILE* file) : ZARControl(dialog, file, 0) {
  // A broken record or a failed read returns before the control joins the background, so a
  // half-read control is not handed to the dialog here.
  if (IsRecordBroken() || !ReadInt(file, &m_nPictureID)) return;
  if (m_pParentDialog) m_pParentDialog->AddControlToBackground(this);
}

ZARPictureCtrl::~ZARPictureCtrl() = default;

ZARControl* ZARPictureCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARPictureCtrl(dialog, file));
}

bool ZARPictureCtrl::OnLButtonDown(unsigned flags, ZARPoint point) {
  Notify(1, nullptr);
  return ZARControl::OnLButtonDown(flags, point);
}

void ZARPictureCtrl::PaintControl(ZARTrueColorDC* dc, const ZARRect& clip) {
  // A negative number names no picture of the file.
  if (!dc || m_nPictureID < 0 || !zar::paint::IsPaintable(m_rect) ||
      !zar::paint::IsPaintable(clip))
    return;
  const ZARPicture picture(static_cast<unsigned>(m_nPictureID), 0);
  const ZARRect anchored(m_rect.left, m_rect.top, clip.right, clip.bottom);
  // Where the clip starts within the control: a control at (100, 50) and a clip starting at (120,
  // 60) give (20, 10).
  const ZARPoint visible(clip.left - m_rect.left, clip.top - m_rect.top);
  zar::render::CopyPicture(*dc, &picture, &anchored, ZARTrueColorDC::CopyNormal, &visible);
}

void ZARPictureCtrl::PaintControl(ZARTrueColorDC* dc) {
  ZARControl::PaintControl(dc);
  if (!dc || !m_bVisible) return;
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &m_rect);
  if (!(m_nFlags & StyleBackground)) PaintControl(dc, m_rect);
}

void ZARPictureCtrl::ChangePicture(int pictureID) {
  m_nPictureID = pictureID;
  MarkForRedraw();
}
