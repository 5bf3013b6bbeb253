// ZARUpDownEditCtrl: an edit field that shows a floating-point position through a printf-style
// format, reads the position back from what the user types, and may carry the arrow button of
// picture 31 at its right end (clicks and drags on it step the position as the up-down button
// does, controls/ZARUpDownButtonCtrl.h). With variable increment the step follows the value's
// magnitude: 1, 2 and 5 per decade. Up, Down, Page Up, Page Down and the wheel step too; every
// new position reaches up to two buddy controls with a position.
//
// The position and the text follow each other: a new position is formatted into the text
// (UpdatePosition), and text the user types becomes the position at once (OnTextModified),
// without a range check until the next step.
//
// The format comes from the dialog resource: only literal text, "%%" and exactly one floating
// conversion ("%[flags][width][.precision][l](e|E|f|F|g|G|a|A)", width and precision of at
// most zar::updown::kMaxFormatDigits digits) are used as given; any other format shows the
// position with "%g". A formatted text is cut to kMaxDisplayUnits units, a typed text is read
// from its first kMaxParsedUnits units.
#pragma once

#include <cstdio>

#include "controls/ZAREditCtrl.h"
#include "controls/ZARKbdUpDownHelper.h"
#include "foundation/ZARString.h"

class ZARUpDownEditCtrl : public ZAREditCtrl, public ZARKbdUpDownHelper {
 public:
  static constexpr int kTypeCode = 21;
  // Style flags of the record.
  enum { StyleVariableIncrement = 0x8, StyleShowButton = 0x10 };
  enum { kNoBuddy = -1 };
  // The room the edit field leaves for the arrow button at its right end.
  static constexpr int kButtonRoom = 9;
  static constexpr int kMaxDisplayUnits = 499;
  static constexpr int kMaxParsedUnits = 99;
  // Typed values are cut to +-this.
  static constexpr float kParseBound = 1e20f;

  // Dialog, control ID, rectangle, format, show-button flag, variable increment, font index,
  // text alignment; minimum increment 1.0.
  ZARUpDownEditCtrl(ZARDialog* dialog, int id, const ZARRect& rect, const unsigned short* format,
                    bool showButton, bool variableIncrement, int fontIndex, int textAlign);
  // The edit field's record, then the fields of type 21; the flags from the style bits.
  ZARUpDownEditCtrl(ZARDialog* dialog, FILE* file, int textAlign);
  ZARUpDownEditCtrl(const ZARUpDownEditCtrl&) = default;
  ZARUpDownEditCtrl& operator=(const ZARUpDownEditCtrl&) = default;
  ~ZARUpDownEditCtrl() override;

  // Record type 21 (alignment 1); null for a broken record.
  static ZARControl* CreateFromResource(ZARDialog* dialog, FILE* file);

  // Slots of the control base and the edit field.
  bool OnLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnLButtonUp(unsigned flags, ZARPoint point) override;
  bool OnLButtonDblClk(unsigned flags, ZARPoint point) override;
  bool OnMouseMove(unsigned flags, ZARPoint point) override;
  bool OnMouseWheel(unsigned flags, short delta, ZARPoint point) override;
  bool OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  void PaintFullControl(ZARTrueColorDC* dc) override;
  using ZARControl::PaintControl;
  void PaintControl(ZARTrueColorDC* dc) override;
  // A text that is not empty becomes the position, the buddies follow; then code 4.
  void OnTextModified() override;
  // Of the cursor helper: the pointer has left the field, and with it the arrow button.
  void OnMouseLeave(ZARPoint point) override;

  // The field's own slots, in order.
  // Stored as given and marked for redraw; the text shows it at the next position update.
  virtual void SetFormatSpecifier(const unsigned short* format);
  // At most size - 1 units and a terminator at index size - 1; a size of 0 or less writes
  // nothing.
  virtual void GetFormatSpecifier(unsigned short* buffer, int size);
  virtual ZARString GetFormatSpecifier();
  virtual void SetVariableIncrement(bool variable);
  virtual bool IsVariableIncrement();
  // The variable step for a value: a tenth, a fifth or a half of its decade, at least the
  // minimum increment; the line step for 0.
  virtual float GetBaseIncrement(float value, bool upward);
  virtual void SetBuddyPosition(float value, bool clamp);
  virtual void GetEditRect(ZARRect* rect);
  virtual void GetButtonRect(ZARRect* rect);
  virtual bool IsPointInUpDownButton(ZARPoint point);

  // Of the position mix-in.
  // The range handling, then the position formatted into the text (also when unchanged).
  bool UpdatePosition(float value, bool clamp) override;
  bool SetPosition(float value, bool clamp) override;
  void NotifyPositionChange() override;
  void IncrementLine() override;
  void DecrementLine() override;
  void IncrementPage() override;
  void DecrementPage() override;
  void OverShoot() override;  // nothing

  void SetBuddyControlID1(int id) { m_nBuddy1 = id; }
  void SetBuddyControlID2(int id) { m_nBuddy2 = id; }
  int GetBuddyControlID1() const { return m_nBuddy1; }
  int GetBuddyControlID2() const { return m_nBuddy2; }
  float GetMinimumIncrement() const { return m_fMinimumIncrement; }
  void SetMinimumIncrement(float increment) { m_fMinimumIncrement = increment; }
  bool IsButtonShown() const { return m_bShowButton; }
  bool IsOverButton() const { return m_bOverButton; }
  bool IsButtonPressed() const { return m_bButtonPressed; }
  bool IsDragging() const { return m_bDragging; }

 private:
  int m_nBuddy1 = kNoBuddy;
  int m_nBuddy2 = kNoBuddy;
  ZARString m_strFormat;
  bool m_bVariableIncrement = false;
  float m_fMinimumIncrement = 1.0f;
  bool m_bShowButton = false;
  bool m_bOverButton = false;
  bool m_bButtonPressed = false;
  bool m_bDragging = false;
  int m_nLastKey = 0;
  ZARPoint m_pressPoint{0, 0};
};

namespace zar::updown {

// Width and precision of a format's conversion have at most this many digits.
constexpr int kMaxFormatDigits = 3;

// Whether the format is literal text, "%%" and exactly one floating conversion.
bool IsSafeFormat(const ZARString& format);
// The value through the format (through "%g" when the format is not safe), cut to `maxUnits`.
ZARString FormatValue(const ZARString& format, double value, int maxUnits);
// A typed text as a value: its first kMaxParsedUnits units, an exponent cut to +-19, the number
// at its start (0 without one, and for a text that is not a number at all), cut to +-1e20.
float ParseValue(const ZARString& text);

}  // namespace zar::updown
