// Shared pieces of the passive controls' and the group's tests: the fixture set
// zr/passive_controls (the default skin's pictures and fonts with the tests' dialogs) and
// readings of what a control drew.
#pragma once

#include <memory>
#include <string>

#include "controls/ZARControl.h"
#include "render/ZARTrueColorDC.h"
#include "tests/window/DialogTestSupport.h"

namespace zar::dlgtest {

class PassiveTest : public DialogTest {
 protected:
  const char* Resource() const override { return "zr/passive_controls"; }

  template <class T>
  T* Get(ZARDialog& dialog, int id) {
    return dynamic_cast<T*>(dialog.GetControlFromID(id));
  }

  // The pixel of the dialog's buffer at client (x, y) as 0xRRGGBB.
  static unsigned Pixel(ZARDialog& dialog, int x, int y) {
    ZARTrueColorDC dc(&dialog);
    const unsigned char* p = dc.GetDisplayBytes(x, y);
    return static_cast<unsigned>(p[2]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[0];
  }
  // Rows of the rectangle (relative to its top) where some pixel is dark: text ink on the
  // light gradation.
  static std::string InkRows(ZARDialog& dialog, const ZARRect& r) {
    std::string rows;
    for (int y = r.top; y < r.bottom; ++y) {
      bool ink = false;
      for (int x = r.left; x < r.right && !ink; ++x) ink = (Pixel(dialog, x, y) >> 16) < 160;
      rows += ink ? '#' : '.';
    }
    return rows;
  }
  // The number of dark pixels in the rectangle.
  static int Ink(ZARDialog& dialog, const ZARRect& r) {
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) count += (Pixel(dialog, x, y) >> 16) < 160;
    return count;
  }
  // Paints what is marked, as the paint message does.
  static void Paint(ZARDialog& dialog) {
    ZARTrueColorDC dc(&dialog);
    dialog.PaintControls(&dc);
  }
};

}  // namespace zar::dlgtest
