#include "platform/x11/X11Clipboard.h"

#include <poll.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Clipboard.h"
#include "platform/x11/X11Driver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#undef CursorShape
#undef InputFocus

namespace zar::x11 {

namespace {

// How long a conversion may take before the other client counts as gone.
constexpr int kReplyTimeoutMs = 2000;
// A piecewise transfer that has not moved for this long is dropped.
constexpr auto kTransferIdle = std::chrono::seconds(10);
// Another client's data beyond this size are refused rather than held in memory.
constexpr size_t kLargestForeignData = size_t{256} << 20;

struct EventMatch {
  int type;
  Window window;
  Atom atom;  // the property (PropertyNotify, state NewValue) or the selection (SelectionNotify)
};

Bool MatchEvent(Display*, XEvent* event, XPointer arg) {
  const auto* m = reinterpret_cast<const EventMatch*>(arg);
  if (event->type != m->type) return False;
  if (m->type == PropertyNotify)
    return event->xproperty.window == m->window && event->xproperty.atom == m->atom &&
           event->xproperty.state == PropertyNewValue;
  if (m->type == SelectionNotify)
    return event->xselection.requestor == m->window && event->xselection.selection == m->atom;
  return False;
}

// UTF-8 as ISO Latin-1 (the STRING type), characters outside it as '?', and back.
std::vector<uint8_t> Utf8ToLatin1(const std::vector<uint8_t>& utf8) {
  std::u16string wide = Utf16(reinterpret_cast<const char*>(utf8.data()), utf8.size());
  std::vector<uint8_t> out;
  out.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    char16_t ch = wide[i];
    if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF)
      ++i;  // one character, one '?'
    out.push_back(ch <= 0xFF && !(ch >= 0xD800 && ch <= 0xDFFF) ? static_cast<uint8_t>(ch) : '?');
  }
  return out;
}

std::vector<uint8_t> Latin1ToUtf8(const std::vector<uint8_t>& latin1) {
  std::u16string wide(latin1.begin(), latin1.end());
  std::string utf8 = Utf8(wide);
  return std::vector<uint8_t>(utf8.begin(), utf8.end());
}

}  // namespace

X11Clipboard::X11Clipboard(Display* display, XId root, const char* selection, bool forDrags)
    : display_(display), root_(root), forDrags_(forDrags) {
  const char* names[] = {selection, "TARGETS",   "MULTIPLE",  "TIMESTAMP",
                         "INCR",      "UTF8_STRING", "TEXT",    "image/bmp",
                         "ATOM_PAIR", "_ZAR_CLIPBOARD_IN", "_ZAR_CLIPBOARD_TIME",
                         "text/plain;charset=utf-8", "text/plain"};
  constexpr int kCount = sizeof names / sizeof names[0];
  Atom atoms[kCount];
  XInternAtoms(display_, const_cast<char**>(names), kCount, False, atoms);
  XId* slots[] = {&atoms_.clipboard, &atoms_.targets,    &atoms_.multiple, &atoms_.timestamp,
                  &atoms_.incr,      &atoms_.utf8String, &atoms_.text,     &atoms_.imageBmp,
                  &atoms_.atomPair,  &atoms_.incoming,   &atoms_.timeProbe,
                  &atoms_.textPlainUtf8, &atoms_.textPlain};
  static_assert(sizeof slots / sizeof slots[0] == kCount, "one slot per atom name");
  for (int i = 0; i < kCount; ++i) *slots[i] = atoms[i];

  // An unmapped window owns the selection and receives what other clients send; it lives as
  // long as the connection, whatever windows the program opens and closes.
  window_ = XCreateSimpleWindow(display_, root_, -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(display_, window_, PropertyChangeMask);
  // A property change is one request: its data must fit, with the request's own header.
  long maxRequest = XExtendedMaxRequestSize(display_);
  if (maxRequest <= 0) maxRequest = XMaxRequestSize(display_);
  const size_t limit = static_cast<size_t>(maxRequest) * 4 - 64;
  chunk_ = std::max<size_t>(4096, std::min<size_t>(limit, size_t{256} << 10));
}

X11Clipboard::~X11Clipboard() {
  for (const Transfer& t : transfers_) {
    TrapErrors();
    XSelectInput(display_, t.requestor, NoEventMask);
    UntrapErrors();
  }
  if (window_) XDestroyWindow(display_, window_);
}

XId X11Clipboard::intern(const char* name, bool onlyIfExists) {
  return XInternAtom(display_, name, onlyIfExists ? True : False);
}

bool WaitForEvent(Display* display, Bool (*match)(Display*, XEvent*, XPointer), void* arg,
                  XEvent* out, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Only the awaited event is taken; every other one stays queued for the event loop.
    if (XCheckIfEvent(display, out, match, static_cast<XPointer>(arg))) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(std::min<long long>(left, 50)));
    XEventsQueued(display, QueuedAfterReading);
  }
}

unsigned long X11Clipboard::serverTime() {
  // Appending nothing to a property changes nothing but reports the server's time.
  XChangeProperty(display_, window_, atoms_.timeProbe, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
  EventMatch match{PropertyNotify, window_, atoms_.timeProbe};
  XEvent event;
  if (!WaitForEvent(display_, MatchEvent, &match, &event, kReplyTimeoutMs)) return CurrentTime;
  return event.xproperty.time;
}

void X11Clipboard::offer(const std::vector<platform::ClipboardItem>& items) {
  offered_.clear();
  for (const platform::ClipboardItem& item : items) {
    auto bytes = std::make_shared<const Bytes>(item.bytes);
    switch (item.format.kind) {
      case platform::ClipboardFormat::Text:
        // Drops name text by its MIME types, the best first.
        if (forDrags_) offered_.push_back({atoms_.textPlainUtf8, atoms_.textPlainUtf8, bytes});
        offered_.push_back({atoms_.utf8String, atoms_.utf8String, bytes});
        if (forDrags_) offered_.push_back({atoms_.textPlain, atoms_.textPlain, bytes});
        offered_.push_back({atoms_.text, atoms_.utf8String, bytes});
        offered_.push_back(
            {XA_STRING, XA_STRING, std::make_shared<const Bytes>(Utf8ToLatin1(item.bytes))});
        break;
      case platform::ClipboardFormat::Bitmap:
        offered_.push_back({atoms_.imageBmp, atoms_.imageBmp, bytes});
        break;
      case platform::ClipboardFormat::Named: {
        if (item.format.name.empty()) break;
        XId atom = intern(item.format.name.c_str());
        offered_.push_back({atom, atom, bytes});
        break;
      }
    }
  }
  ownedSince_ = serverTime();
  XSetSelectionOwner(display_, atoms_.clipboard, window_, ownedSince_);
  owned_ = XGetSelectionOwner(display_, atoms_.clipboard) == window_;
  if (!owned_) offered_.clear();
}

std::vector<XId> X11Clipboard::offeredTargets() const {
  std::vector<XId> targets;
  for (const Offered& o : offered_) targets.push_back(o.target);
  return targets;
}

void X11Clipboard::release() {
  if (owned_ && XGetSelectionOwner(display_, atoms_.clipboard) == window_)
    XSetSelectionOwner(display_, atoms_.clipboard, None, CurrentTime);
  owned_ = false;
  offered_.clear();
}

bool X11Clipboard::fetchTarget(const std::string& target, unsigned long time, size_t limit,
                               std::vector<uint8_t>* bytes) {
  if (!bytes || target.empty() || !foreignOwner()) return false;
  const XId atom = intern(target.c_str(), true);
  XId type = 0;
  return atom && convert(atom, time ? time : CurrentTime, limit, &type, bytes);
}

XId X11Clipboard::foreignOwner() {
  Window owner = XGetSelectionOwner(display_, atoms_.clipboard);
  return owner == window_ ? 0 : owner;
}

bool X11Clipboard::readProperty(XId* type, int* format, Bytes* bytes) {
  Atom actualType = None;
  int actualFormat = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // All of it at once, deleted once read (which also asks for the next piece of a transfer).
  if (XGetWindowProperty(display_, window_, atoms_.incoming, 0, 0x1FFFFFFF, True,
                         AnyPropertyType, &actualType, &actualFormat, &count, &after,
                         &data) != Success)
    return false;
  bytes->clear();
  // No property at all (None) is an answer too: the caller tells what it means.
  bool ok = after == 0;
  if (ok && data) {
    if (actualFormat == 8) {
      bytes->assign(data, data + count);
    } else if (actualFormat == 16) {
      const auto* units = reinterpret_cast<const short*>(data);
      for (unsigned long i = 0; i < count; ++i) {
        auto v = static_cast<uint16_t>(units[i]);
        bytes->push_back(static_cast<uint8_t>(v));
        bytes->push_back(static_cast<uint8_t>(v >> 8));
      }
    } else if (actualFormat == 32) {
      // Format-32 data come as longs; each holds one 32-bit value.
      const auto* values = reinterpret_cast<const long*>(data);
      for (unsigned long i = 0; i < count; ++i) {
        auto v = static_cast<uint32_t>(values[i]);
        for (int b = 0; b < 4; ++b) bytes->push_back(static_cast<uint8_t>(v >> (8 * b)));
      }
    } else {
      ok = false;
    }
  }
  if (data) XFree(data);
  *type = actualType;
  *format = actualFormat;
  return ok;
}

bool X11Clipboard::convert(XId target, unsigned long time, size_t limit, XId* type,
                           Bytes* bytes) {
  XDeleteProperty(display_, window_, atoms_.incoming);
  XConvertSelection(display_, atoms_.clipboard, target, atoms_.incoming, window_, time);
  XFlush(display_);
  EventMatch selection{SelectionNotify, window_, atoms_.clipboard};
  XEvent event;
  for (;;) {
    if (!WaitForEvent(display_, MatchEvent, &selection, &event, kReplyTimeoutMs)) return false;
    if (event.xselection.target == target) break;  // a late answer to an earlier request
  }
  if (event.xselection.property == None) return false;
  int format = 0;
  if (!readProperty(type, &format, bytes) || *type == None) return false;
  if (*type != atoms_.incr) return bytes->size() <= limit;

  // In pieces: each deletion of the property asks for the next; an empty piece ends it.
  Bytes whole;
  EventMatch piece{PropertyNotify, window_, atoms_.incoming};
  for (;;) {
    if (!WaitForEvent(display_, MatchEvent, &piece, &event, kReplyTimeoutMs)) return false;
    Bytes part;
    if (!readProperty(type, &format, &part)) return false;
    // The change that announced INCR itself, seen after the property was deleted.
    if (*type == None) continue;
    if (part.empty()) break;
    if (whole.size() + part.size() > limit) {
      // Still read to the end, so the sender is not left waiting; nothing is kept.
      whole.clear();
      whole.shrink_to_fit();
      for (;;) {
        if (!WaitForEvent(display_, MatchEvent, &piece, &event, kReplyTimeoutMs)) break;
        if (!readProperty(type, &format, &part)) break;
        if (*type != None && part.empty()) break;
      }
      return false;
    }
    whole.insert(whole.end(), part.begin(), part.end());
  }
  *bytes = std::move(whole);
  ++piecewiseReceived_;
  return true;
}

std::vector<XId> X11Clipboard::foreignTargets() {
  std::vector<XId> targets;
  XId type = 0;
  Bytes bytes;
  if (!foreignOwner() || !convert(atoms_.targets, CurrentTime, kLargestForeignData, &type, &bytes)) return targets;
  if (type != XA_ATOM && type != atoms_.targets) return targets;
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    targets.push_back(static_cast<XId>(bytes[i]) | static_cast<XId>(bytes[i + 1]) << 8 |
                      static_cast<XId>(bytes[i + 2]) << 16 | static_cast<XId>(bytes[i + 3]) << 24);
  return targets;
}

bool X11Clipboard::foreignHas(const platform::ClipboardFormat& format) {
  if (!foreignOwner()) return false;
  std::vector<XId> targets = foreignTargets();
  auto has = [&](XId atom) {
    return atom && std::find(targets.begin(), targets.end(), atom) != targets.end();
  };
  switch (format.kind) {
    case platform::ClipboardFormat::Text: return has(atoms_.utf8String) || has(XA_STRING);
    case platform::ClipboardFormat::Bitmap: return has(atoms_.imageBmp);
    case platform::ClipboardFormat::Named:
      return !format.name.empty() && has(intern(format.name.c_str(), true));
  }
  return false;
}

bool X11Clipboard::fetch(const platform::ClipboardFormat& format, std::vector<uint8_t>* bytes) {
  if (!foreignOwner() || !bytes) return false;
  XId type = 0;
  switch (format.kind) {
    case platform::ClipboardFormat::Text:
      if (convert(atoms_.utf8String, CurrentTime, kLargestForeignData, &type, bytes) && type == atoms_.utf8String) return true;
      if (convert(XA_STRING, CurrentTime, kLargestForeignData, &type, bytes) && type == XA_STRING) {
        *bytes = Latin1ToUtf8(*bytes);
        return true;
      }
      return false;
    case platform::ClipboardFormat::Bitmap:
      return convert(atoms_.imageBmp, CurrentTime, kLargestForeignData, &type, bytes);
    case platform::ClipboardFormat::Named: {
      XId atom = format.name.empty() ? 0 : intern(format.name.c_str(), true);
      return atom && convert(atom, CurrentTime, kLargestForeignData, &type, bytes);
    }
  }
  return false;
}

bool X11Clipboard::convertInto(XId requestor, XId property, XId target, bool allowPieces) {
  std::vector<long> values;
  if (target == atoms_.targets) {
    values = {static_cast<long>(atoms_.targets), static_cast<long>(atoms_.multiple),
              static_cast<long>(atoms_.timestamp)};
    for (const Offered& o : offered_) values.push_back(static_cast<long>(o.target));
    XChangeProperty(display_, requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
    return true;
  }
  if (target == atoms_.timestamp) {
    values = {static_cast<long>(ownedSince_)};
    XChangeProperty(display_, requestor, property, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(values.data()), 1);
    return true;
  }
  auto it = std::find_if(offered_.begin(), offered_.end(),
                         [&](const Offered& o) { return o.target == target; });
  if (it == offered_.end()) return false;
  const Bytes& bytes = *it->bytes;
  if (bytes.size() > chunk_) {
    if (!allowPieces) return false;
    // Too large for one request: the requestor gets the size as INCR, then the pieces, each
    // after it deleted the one before.
    XSelectInput(display_, requestor, PropertyChangeMask);
    values = {static_cast<long>(std::min<size_t>(bytes.size(), 0x7FFFFFFF))};
    XChangeProperty(display_, requestor, property, atoms_.incr, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(values.data()), 1);
    transfers_.push_back(
        {requestor, property, it->type, it->bytes, 0, std::chrono::steady_clock::now()});
    return true;
  }
  XChangeProperty(display_, requestor, property, it->type, 8, PropModeReplace, bytes.data(),
                  static_cast<int>(bytes.size()));
  return true;
}

void X11Clipboard::answer(const XEvent& event) {
  const XSelectionRequestEvent& request = event.xselectionrequest;
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = display_;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = None;
  // Obsolete clients name no property: the target's name serves.
  const Atom property = request.property == None ? request.target : request.property;
  const bool ours = owned_ && request.selection == atoms_.clipboard &&
                    (request.time == CurrentTime || request.time >= ownedSince_);
  TrapErrors();
  if (ours && request.target == atoms_.multiple && request.property != None) {
    // Pairs of (target, property): each converted in place; a failed one's property becomes None.
    int format = 0;
    Atom actualType = None;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, request.requestor, request.property, 0, 0x10000, False,
                           atoms_.atomPair, &actualType, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
      auto* pairs = reinterpret_cast<long*>(data);
      for (unsigned long i = 0; i + 1 < count; i += 2)
        if (!pairs[i + 1] || !convertInto(request.requestor, static_cast<XId>(pairs[i + 1]),
                                          static_cast<XId>(pairs[i]), false))
          pairs[i + 1] = None;
      XChangeProperty(display_, request.requestor, request.property, atoms_.atomPair, 32,
                      PropModeReplace, data, static_cast<int>(count));
      reply.xselection.property = property;
    }
    if (data) XFree(data);
  } else if (ours && convertInto(request.requestor, property, request.target, true)) {
    reply.xselection.property = property;
  }
  XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
  XFlush(display_);
  if (UntrapErrors()) {
    // The requestor went away meanwhile: a transfer to it can never go on.
    transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(),
                                    [&](const Transfer& t) {
                                      return t.requestor == request.requestor &&
                                             t.property == property && t.offset == 0;
                                    }),
                     transfers_.end());
  }
}

void X11Clipboard::continueTransfer(size_t index) {
  Transfer& t = transfers_[index];
  const size_t left = t.bytes->size() - t.offset;
  const size_t n = std::min(left, chunk_);
  TrapErrors();
  XChangeProperty(display_, t.requestor, t.property, t.type, 8, PropModeReplace,
                  t.bytes->data() + t.offset, static_cast<int>(n));
  XFlush(display_);
  const bool failed = UntrapErrors() != 0;
  t.offset += n;
  t.lastActivity = std::chrono::steady_clock::now();
  // The empty piece that ends the transfer has been written.
  if (n == 0 || failed) {
    if (!failed) ++piecewiseSent_;
    XId requestor = t.requestor;
    transfers_.erase(transfers_.begin() + static_cast<long>(index));
    const bool more = std::any_of(transfers_.begin(), transfers_.end(),
                                  [&](const Transfer& other) { return other.requestor == requestor; });
    if (!more) {
      TrapErrors();
      XSelectInput(display_, requestor, NoEventMask);
      UntrapErrors();
    }
  }
}

void X11Clipboard::dropStaleTransfers() {
  const auto now = std::chrono::steady_clock::now();
  transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(),
                                  [&](const Transfer& t) { return now - t.lastActivity > kTransferIdle; }),
                   transfers_.end());
}

bool X11Clipboard::handleEvent(XEvent& event) {
  switch (event.type) {
    case SelectionRequest:
      if (event.xselectionrequest.owner != window_) return false;
      dropStaleTransfers();
      answer(event);
      return true;
    case SelectionClear:
      if (event.xselectionclear.window != window_) return false;
      if (event.xselectionclear.selection == atoms_.clipboard) {
        // Another client took the selection: what we offered is no longer the selection's.
        owned_ = false;
        offered_.clear();
        if (!forDrags_) core::ClipboardTakenByOtherProgram();
      }
      return true;
    case SelectionNotify:
      return event.xselection.requestor == window_;  // an answer that came too late
    case PropertyNotify: {
      if (event.xproperty.window == window_) return true;
      bool any = false;
      for (size_t i = 0; i < transfers_.size(); ++i) {
        Transfer& t = transfers_[i];
        if (t.requestor != event.xproperty.window) continue;
        any = true;
        if (t.property == event.xproperty.atom && event.xproperty.state == PropertyDelete) {
          continueTransfer(i);
          break;
        }
      }
      return any;
    }
    default:
      return false;
  }
}

// ---- The driver's clipboard calls ------------------------------------------------------------

X11Clipboard& X11Driver::clipboard() {
  if (!clipboard_) clipboard_ = std::make_unique<X11Clipboard>(display_, root_);
  return *clipboard_;
}

void X11Driver::offerClipboard(const std::vector<platform::ClipboardItem>& items) {
  if (usable()) clipboard().offer(items);
}

bool X11Driver::foreignClipboardHas(const platform::ClipboardFormat& format) {
  return usable() && clipboard().foreignHas(format);
}

bool X11Driver::fetchForeignClipboard(const platform::ClipboardFormat& format,
                                      std::vector<uint8_t>* bytes) {
  return usable() && clipboard().fetch(format, bytes);
}

}  // namespace zar::x11
