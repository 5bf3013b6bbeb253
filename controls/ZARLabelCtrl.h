// ZARLabelCtrl: a passive control that shows its text in a colour, on one line or word-wrapped
// over several. A label never takes the focus. Its opacity is the intensity of the text output
// (0 draws the glyphs at full strength, a fraction fades them); a disabled label fades further.
//
// A label lower than two lines of its font draws its text on one line, on the bottom rows of its
// rectangle; a taller one breaks the text at line feeds and before words that would pass its
// width, and draws only the lines that end above its bottom.
#pragma once

#include <cstdio>

#include "controls/ZARControl.h"
#include "foundation/CLR.h"

class ZARLabelCtrl : public ZARControl {
 public:
  // Dialog, identifier, rectangle, font index, text alignment, opacity, colour; style flags 0.
  ZARLabelCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex, int textAlign,
               float opacity, CLR colour);
  // The common record, then the opacity (float32) and the colour as red, green and blue bytes.
  ZARLabelCtrl(ZARDialog* dialog, FILE* file, int defaultAlign);
  // Takes the old control's place; the default opacity and colour.
  explicit ZARLabelCtrl(ZARControl* old);
  ZARLabelCtrl(const ZARLabelCtrl&) = default;
  ZARLabelCtrl& operator=(const ZARLabelCtrl&) = default;
  ~ZARLabelCtrl() override;

  // Record type 2; null for a broken record.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);
  static float GetDefaultOpacity() { return 0.0f; }
  static CLR GetDefaultColor() { return CLR(45, 47, 62); }

  // Stores the text and marks the label for redraw.
  void SetText(const unsigned short* text) override;
  void PaintControl(ZARTrueColorDC* dc) override;
  using ZARControl::PaintControl;
  // Takes effect at the next paint; no redraw mark.
  virtual void SetColor(CLR colour);

  float GetOpacity() const { return m_fOpacity; }
  CLR GetColor() const { return m_colour; }
  // The intensity the text is drawn with: the opacity, or when disabled 0.4 times it (0.4 for
  // an opacity of 0).
  float GetIntensity() const;

 protected:
  float m_fOpacity = 0.0f;
  CLR m_colour{45, 47, 62};
};
