// Clipboard formats: a name registered with the platform, or one of the two predefined formats
// the library's clipboard classes carry (8-bit text and the device-independent bitmap).
#pragma once

#include "foundation/ZARString.h"

class ZARClipboardFormat {
 public:
  // An empty name leaves the format unregistered; otherwise the name is registered with the
  // platform and the format is registered when the platform gave a number.
  explicit ZARClipboardFormat(const ZARString& name);

  bool IsRegistered() const { return m_bRegistered; }
  unsigned short GetWindowsCipboardFormat() const { return m_nPlatformFormat; }

 protected:
  // The predefined formats: registered with the platform's fixed number.
  void SetPredefined(unsigned short platformFormat);

 private:
  bool m_bRegistered = false;
  unsigned short m_nPlatformFormat = 0;
};

// The platform's text format (1): 8-bit text in the system code page.
class ZARTextClipboardFormat : public ZARClipboardFormat {
 public:
  ZARTextClipboardFormat();
};

// The platform's device-independent bitmap format (8).
class ZARBitmapClipboardFormat : public ZARClipboardFormat {
 public:
  ZARBitmapClipboardFormat();
};
