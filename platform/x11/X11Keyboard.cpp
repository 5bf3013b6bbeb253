// Keys into core: X key symbols to the platform's virtual-key codes, and the characters of a key
// press (or of an input-method commit) through an X input method as UTF-16 text.
#include <cstdio>
#include <string>

#include "platform/core/InputSink.h"
#include "platform/win/messages.h"
#include "platform/x11/X11Driver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace zar::x11 {

namespace {

struct KeyEntry {
  KeySym sym;
  int vk;
  bool extended;
};

// Keys outside the letter and digit ranges. The extended flag marks the keys the platform's
// keyboard reports with the extended prefix (the cursor block, the right-hand modifiers, the
// keypad's Enter and divide).
constexpr KeyEntry kKeys[] = {
    {XK_BackSpace, VK_BACK, false},    {XK_Tab, VK_TAB, false},
    {XK_ISO_Left_Tab, VK_TAB, false},  {XK_Return, VK_RETURN, false},
    {XK_Escape, VK_ESCAPE, false},     {XK_space, VK_SPACE, false},
    {XK_Pause, VK_PAUSE, false},       {XK_Scroll_Lock, VK_SCROLL, false},
    {XK_Print, VK_SNAPSHOT, true},     {XK_Caps_Lock, VK_CAPITAL, false},
    {XK_Num_Lock, VK_NUMLOCK, true},   {XK_Menu, VK_APPS, true},
    {XK_Left, VK_LEFT, true},          {XK_Up, VK_UP, true},
    {XK_Right, VK_RIGHT, true},        {XK_Down, VK_DOWN, true},
    {XK_Home, VK_HOME, true},          {XK_End, VK_END, true},
    {XK_Prior, VK_PRIOR, true},        {XK_Next, VK_NEXT, true},
    {XK_Insert, VK_INSERT, true},      {XK_Delete, VK_DELETE, true},
    {XK_Shift_L, VK_SHIFT, false},     {XK_Shift_R, VK_SHIFT, false},
    {XK_Control_L, VK_CONTROL, false}, {XK_Control_R, VK_CONTROL, true},
    {XK_Alt_L, VK_MENU, false},        {XK_Alt_R, VK_MENU, true},
    {XK_Meta_L, VK_MENU, false},       {XK_Meta_R, VK_MENU, true},
    {XK_ISO_Level3_Shift, VK_MENU, true},
    {XK_Super_L, VK_LWIN, true},       {XK_Super_R, VK_RWIN, true},
    // The keypad: digits with Num Lock on, the cursor block with it off.
    {XK_KP_Enter, VK_RETURN, true},    {XK_KP_Divide, VK_DIVIDE, true},
    {XK_KP_Multiply, VK_MULTIPLY, false}, {XK_KP_Subtract, VK_SUBTRACT, false},
    {XK_KP_Add, VK_ADD, false},        {XK_KP_Decimal, VK_DECIMAL, false},
    {XK_KP_Separator, VK_SEPARATOR, false},
    {XK_KP_Home, VK_HOME, false},      {XK_KP_End, VK_END, false},
    {XK_KP_Prior, VK_PRIOR, false},    {XK_KP_Next, VK_NEXT, false},
    {XK_KP_Left, VK_LEFT, false},      {XK_KP_Up, VK_UP, false},
    {XK_KP_Right, VK_RIGHT, false},    {XK_KP_Down, VK_DOWN, false},
    {XK_KP_Begin, VK_CLEAR, false},    {XK_KP_Insert, VK_INSERT, false},
    {XK_KP_Delete, VK_DELETE, false},
    // Punctuation by its place on a US keyboard, shifted or not.
    {XK_semicolon, VK_OEM_1, false},   {XK_colon, VK_OEM_1, false},
    {XK_equal, VK_OEM_PLUS, false},    {XK_plus, VK_OEM_PLUS, false},
    {XK_comma, VK_OEM_COMMA, false},   {XK_less, VK_OEM_COMMA, false},
    {XK_minus, VK_OEM_MINUS, false},   {XK_underscore, VK_OEM_MINUS, false},
    {XK_period, VK_OEM_PERIOD, false}, {XK_greater, VK_OEM_PERIOD, false},
    {XK_slash, VK_OEM_2, false},       {XK_question, VK_OEM_2, false},
    {XK_grave, VK_OEM_3, false},       {XK_asciitilde, VK_OEM_3, false},
    {XK_bracketleft, VK_OEM_4, false}, {XK_braceleft, VK_OEM_4, false},
    {XK_backslash, VK_OEM_5, false},   {XK_bar, VK_OEM_5, false},
    {XK_bracketright, VK_OEM_6, false}, {XK_braceright, VK_OEM_6, false},
    {XK_apostrophe, VK_OEM_7, false},  {XK_quotedbl, VK_OEM_7, false},
};

int VirtualKeyFromSymbol(KeySym sym, bool* extended) {
  *extended = false;
  if (sym >= XK_a && sym <= XK_z) return static_cast<int>('A' + (sym - XK_a));
  if (sym >= XK_A && sym <= XK_Z) return static_cast<int>('A' + (sym - XK_A));
  if (sym >= XK_0 && sym <= XK_9) return static_cast<int>('0' + (sym - XK_0));
  if (sym >= XK_KP_0 && sym <= XK_KP_9) return static_cast<int>(VK_NUMPAD0 + (sym - XK_KP_0));
  if (sym >= XK_F1 && sym <= XK_F24) return static_cast<int>(VK_F1 + (sym - XK_F1));
  for (const KeyEntry& entry : kKeys)
    if (entry.sym == sym) {
      *extended = entry.extended;
      return entry.vk;
    }
  return 0;
}

// The virtual key of a key event. Keys are named by their unshifted symbol (Shift+1 is still the
// key '1'), except on the keypad, where Num Lock decides between digits and the cursor block. A
// key whose symbols are all outside the table (a Cyrillic letter in a second layout, say) is
// tried by its symbol in the first layout.
int VirtualKeyOf(XKeyEvent& key, KeySym looked, bool* extended) {
  if (IsKeypadKey(looked)) return VirtualKeyFromSymbol(looked, extended);
  KeySym base = XLookupKeysym(&key, 0);
  if (int vk = VirtualKeyFromSymbol(base, extended)) return vk;
  return VirtualKeyFromSymbol(looked, extended);
}

// Characters the platform's keyboard would produce on its own for this key: control characters
// (Ctrl+letter, Backspace, Enter, Escape, Tab, and X's Delete as 0x7F) are left to
// TranslateMessage, which knows the platform's rules for them.
bool HasPrintable(const std::u16string& text) {
  for (char16_t c : text)
    if (c >= 0x20 && c != 0x7F) return true;
  return false;
}

// Text of a key symbol without an input method: Latin-1 and Unicode symbols.
std::u16string TextOfSymbol(KeySym sym) {
  uint32_t code = 0;
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF))
    code = static_cast<uint32_t>(sym);
  else if ((sym & 0xFF000000u) == 0x01000000u)
    code = static_cast<uint32_t>(sym & 0x00FFFFFFu);
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  if (code < 0x10000) return std::u16string(1, static_cast<char16_t>(code));
  code -= 0x10000;
  return std::u16string{static_cast<char16_t>(0xD800 + (code >> 10)),
                        static_cast<char16_t>(0xDC00 + (code & 0x3FF))};
}

}  // namespace

void X11Driver::openInputMethod() {
  // The user's input method ($XMODIFIERS) first; when it is not running, Xlib's own, which still
  // composes (Compose key, dead keys) and turns any key symbol into text.
  if (!XSupportsLocale()) return;
  XSetLocaleModifiers("");
  im_ = XOpenIM(display_, nullptr, nullptr, nullptr);
  if (!im_) {
    XSetLocaleModifiers("@im=none");
    im_ = XOpenIM(display_, nullptr, nullptr, nullptr);
  }
  if (!im_) {
    std::fprintf(stderr, "zargui: no X input method; text comes from the key map alone\n");
    return;
  }
  XIMStyles* styles = nullptr;
  if (XGetIMValues(im_, XNQueryInputStyle, &styles, nullptr) || !styles) {
    closeInputMethod();
    return;
  }
  // Composition is shown by the input method itself (root-window style); the library only tells
  // it where the caret is.
  const unsigned long preferred[] = {XIMPreeditNothing | XIMStatusNothing,
                                     XIMPreeditNone | XIMStatusNone,
                                     XIMPreeditNothing | XIMStatusNone,
                                     XIMPreeditNone | XIMStatusNothing};
  imStyle_ = 0;
  for (unsigned long want : preferred) {
    for (int i = 0; i < styles->count_styles && !imStyle_; ++i)
      if (styles->supported_styles[i] == want) imStyle_ = want;
    if (imStyle_) break;
  }
  XFree(styles);
  if (!imStyle_) closeInputMethod();
}

void X11Driver::closeInputMethod() {
  if (im_) XCloseIM(im_);
  im_ = nullptr;
}

void X11Driver::createInputContext(WindowState& w) {
  if (!im_) return;
  w.xic = XCreateIC(im_, XNInputStyle, imStyle_, XNClientWindow, static_cast<Window>(w.xwin),
                    XNFocusWindow, static_cast<Window>(w.xwin), nullptr);
}

void X11Driver::destroyInputContext(WindowState& w) {
  if (w.xic) XDestroyIC(w.xic);
  w.xic = nullptr;
}

unsigned long X11Driver::inputMethodEventMask(const WindowState& w) const {
  unsigned long mask = 0;
  if (w.xic) XGetICValues(w.xic, XNFilterEvents, &mask, nullptr);
  return mask;
}

void X11Driver::setInputContextFocus(WindowState& w, bool focused) {
  if (!w.xic) return;
  if (focused)
    XSetICFocus(w.xic);
  else
    XUnsetICFocus(w.xic);
}

void X11Driver::setImeSpot(platform::NativeWindowId id, int x, int y) {
  WindowState* w = find(id);
  if (!w || !usable()) return;
  w->imeX = x - w->x;
  w->imeY = y - w->y;
  w->imeSpotSet = true;
  applyImeSpot(*w);
}

void X11Driver::applyImeSpot(WindowState& w) {
  if (!w.xic || !w.imeSpotSet) return;
  XPoint spot;
  spot.x = static_cast<short>(w.imeX);
  spot.y = static_cast<short>(w.imeY);
  XVaNestedList attributes = XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
  if (!attributes) return;
  // An input method that does not place its window by the caret refuses the value; that is fine.
  XSetICValues(w.xic, XNPreeditAttributes, attributes, nullptr);
  XFree(attributes);
}

bool X11Driver::inputContextSpot(platform::NativeWindowId id, int* x, int* y) const {
  const WindowState* w = find(id);
  if (!w || !w->xic || !usable()) return false;
  XPoint* spot = nullptr;
  XVaNestedList attributes = XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
  if (!attributes) return false;
  bool ok = !XGetICValues(w->xic, XNPreeditAttributes, attributes, nullptr) && spot;
  XFree(attributes);
  if (ok) {
    *x = spot->x;
    *y = spot->y;
  }
  if (spot) XFree(spot);
  return ok;
}

void X11Driver::handleKey(XEvent& event) {
  XKeyEvent& key = event.xkey;
  WindowState* w = findX(key.window);
  bool down = event.type == KeyPress;
  KeySym sym = NoSymbol;
  std::u16string text;
  if (down && w && w->xic) {
    char buffer[64];
    Status status = 0;
    int n = Xutf8LookupString(w->xic, &key, buffer, sizeof buffer, &sym, &status);
    std::string utf8;
    if (status == XBufferOverflow && n > 0) {
      utf8.resize(static_cast<size_t>(n));
      n = Xutf8LookupString(w->xic, &key, &utf8[0], n, &sym, &status);
      utf8.resize(n > 0 ? static_cast<size_t>(n) : 0);
    } else if (n > 0) {
      utf8.assign(buffer, static_cast<size_t>(n));
    }
    if (status == XLookupChars || status == XLookupBoth) text = Utf16(utf8.data(), utf8.size());
    if (status != XLookupKeySym && status != XLookupBoth) sym = NoSymbol;
  } else {
    XLookupString(&key, nullptr, 0, &sym, nullptr);
    if (down) text = TextOfSymbol(sym);
  }
  // An input method's commit comes as a press with no key of its own.
  if (key.keycode == 0) {
    if (down && !text.empty()) core::InputText(text);
    return;
  }
  bool extended = false;
  int vk = VirtualKeyOf(key, sym, &extended);
  if (!vk) {
    // A key the platform has no code for still types its characters.
    if (down && !text.empty()) core::InputText(text);
    return;
  }
  // With Ctrl held the platform makes control codes (or nothing) of keys; TranslateMessage does.
  bool control = (key.state & ControlMask) && !(key.state & Mod1Mask);
  if (control || !HasPrintable(text)) text.clear();
  int scanCode = static_cast<int>(key.keycode) - 8;  // evdev key codes are the PC scan codes
  core::InputKey(vk, down, scanCode > 0 ? scanCode & 0xFF : 0, extended, text);
}

}  // namespace zar::x11
