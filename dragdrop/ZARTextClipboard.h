// The text clipboard: 8-bit text in the system code page, with its terminating zero, under the
// platform's text format.
#pragma once

#include "dragdrop/ZARClipboard.h"
#include "dragdrop/ZARClipboardFormat.h"
#include "foundation/ZARString.h"

#include <string>

class ZARTextClipboard : public ZARClipboard {
 public:
  static ZARTextClipboardFormat cfText;

  ZARTextClipboard();

  // Characters the code page cannot hold become '?'. False when the clipboard is not held, the
  // text is null or not every byte could be written.
  bool SetText(const unsigned short* text);
  // The clipboard's text into a buffer of `size` characters, always terminated (a longer text
  // arrives cut). The text ends at its first zero byte or at the end of its block. False without
  // text, or for a buffer of no room.
  bool GetText(unsigned short* buffer, int size);
  // The clipboard's text; empty without one.
  ZARString GetText();

 private:
  // The 8-bit text of the clipboard's block, without its terminator; false without a block.
  bool ReadText(std::string* text);
};
