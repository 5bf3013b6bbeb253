// XDND (version 5) between our windows and other programs'. Target side: a top-level window that
// takes drops carries XdndAware; another program's enter, position, leave and drop reach core,
// whose answers go back as XdndStatus and XdndFinished, and the drop's data are converted from
// XdndSelection. Source side: while a drag of ours is over another program's XdndAware window,
// that window hears enter, position, leave and drop, and our XdndSelection (the same selection
// code as the clipboard's) answers its requests for the data.
#include <algorithm>
#include <chrono>

#include "platform/core/InputSink.h"
#include "platform/x11/X11Clipboard.h"
#include "platform/x11/X11Driver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#undef CursorShape
#undef InputFocus

namespace zar::x11 {

namespace {

constexpr long kVersion = 5;
constexpr long kOldestVersion = 3;  // the first version whose messages read as ours do
// How long a drop may wait for the other program's last answer and for its XdndFinished.
constexpr int kStatusWaitMs = 1000;
constexpr int kFinishedWaitMs = 5000;
// Windows nested deeper than this under a top-level window are not searched for XdndAware.
constexpr int kDeepestSearch = 8;

struct Pending {
  XId selectionWindow;
  XId status, finished;
};

// What a drop's waits take out of the queue: the answers to our drag and the requests for its
// data (pieces of large ones included); everything else stays for the event loop.
Bool DropWaitEvents(Display*, XEvent* event, XPointer arg) {
  const auto* p = reinterpret_cast<const Pending*>(arg);
  switch (event->type) {
    case SelectionRequest:
    case SelectionClear:
    case PropertyNotify:
      return True;
    case ClientMessage:
      return event->xclient.window == p->selectionWindow &&
             (event->xclient.message_type == p->status ||
              event->xclient.message_type == p->finished);
    default:
      return False;
  }
}

}  // namespace

void X11Driver::initDnd() {
  if (dnd_.aware) return;
  const char* names[] = {"XdndAware",      "XdndEnter",      "XdndPosition",   "XdndStatus",
                         "XdndLeave",      "XdndDrop",       "XdndFinished",   "XdndTypeList",
                         "XdndActionCopy", "XdndActionMove", "XdndActionLink"};
  constexpr int kCount = sizeof names / sizeof names[0];
  Atom atoms[kCount];
  XInternAtoms(display_, const_cast<char**>(names), kCount, False, atoms);
  XId* slots[] = {&dnd_.aware,      &dnd_.enter,      &dnd_.position,   &dnd_.status,
                  &dnd_.leave,      &dnd_.drop,       &dnd_.finished,   &dnd_.typeList,
                  &dnd_.actionCopy, &dnd_.actionMove, &dnd_.actionLink};
  static_assert(sizeof slots / sizeof slots[0] == kCount, "one slot per atom name");
  for (int i = 0; i < kCount; ++i) *slots[i] = atoms[i];
}

X11Clipboard& X11Driver::dragSelection() {
  if (!dragSelection_)
    dragSelection_ = std::make_unique<X11Clipboard>(display_, root_, "XdndSelection", true);
  return *dragSelection_;
}

XId X11Driver::actionAtom(uint32_t action) const {
  switch (action) {
    case platform::DropCopy: return dnd_.actionCopy;
    case platform::DropMove: return dnd_.actionMove;
    case platform::DropLink: return dnd_.actionLink;
    default: return None;
  }
}

uint32_t X11Driver::actionOf(XId atom) const {
  if (atom == dnd_.actionCopy) return platform::DropCopy;
  if (atom == dnd_.actionMove) return platform::DropMove;
  if (atom == dnd_.actionLink) return platform::DropLink;
  return platform::DropNone;  // private or ask: read by core as a proposal of copy
}

void X11Driver::sendDnd(XId to, XId type, long l0, long l1, long l2, long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = display_;
  event.xclient.window = to;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = l0;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  // The other program may be gone meanwhile: its window's errors are not ours to report.
  TrapErrors();
  XSendEvent(display_, to, False, NoEventMask, &event);
  XFlush(display_);
  UntrapErrors();
}

// ---- Target side -----------------------------------------------------------------------------

void X11Driver::setDropAware(platform::NativeWindowId id, bool on) {
  if (!usable()) return;
  WindowState* w = find(id);
  if (!w) return;
  initDnd();
  if (on) {
    long version = kVersion;
    XChangeProperty(display_, w->xwin, dnd_.aware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&version), 1);
  } else {
    XDeleteProperty(display_, w->xwin, dnd_.aware);
  }
}

std::vector<std::string> X11Driver::offeredTypes(const XEvent& event) {
  const XClientMessageEvent& enter = event.xclient;
  std::vector<Atom> atoms;
  if (enter.data.l[1] & 1) {
    // More than three: the source's XdndTypeList, of which no more than we read at all.
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    TrapErrors();
    if (XGetWindowProperty(display_, static_cast<Window>(enter.data.l[0]), dnd_.typeList, 0,
                           static_cast<long>(platform::kMostDragTypes), False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data && type == XA_ATOM && format == 32) {
      const auto* values = reinterpret_cast<const long*>(data);
      for (unsigned long i = 0; i < count && i < platform::kMostDragTypes; ++i)
        atoms.push_back(static_cast<Atom>(values[i]));
    }
    if (data) XFree(data);
    UntrapErrors();
  } else {
    for (int i = 2; i < 5; ++i)
      if (enter.data.l[i]) atoms.push_back(static_cast<Atom>(enter.data.l[i]));
  }
  std::vector<std::string> names;
  for (Atom atom : atoms) {
    if (atom == None) continue;
    TrapErrors();
    char* name = XGetAtomName(display_, atom);
    const bool failed = UntrapErrors() != 0;
    if (name && !failed) names.emplace_back(name);
    if (name) XFree(name);
  }
  return names;
}

void X11Driver::handleDropMessage(WindowState& w, const XEvent& event) {
  const XClientMessageEvent& m = event.xclient;
  const auto source = static_cast<XId>(m.data.l[0]);
  if (m.message_type == dnd_.enter) {
    const long version = (m.data.l[1] >> 24) & 0xFF;
    if (version < kOldestVersion) return;
    dropIn_ = DropIn{source, static_cast<int>(std::min(version, kVersion)), w.id, w.xwin, 0};
    core::InputForeignDragEnter(w.id, offeredTypes(event));
    return;
  }
  // Messages of a drag we have not heard enter are another program's mistake.
  if (!source || source != dropIn_.source || dropIn_.top != w.id) return;
  if (m.message_type == dnd_.position) {
    const int x = static_cast<int>((m.data.l[2] >> 16) & 0xFFFF);
    const int y = static_cast<int>(m.data.l[2] & 0xFFFF);
    const uint32_t proposed =
        dropIn_.version >= 2 ? actionOf(static_cast<XId>(m.data.l[4])) : platform::DropCopy;
    const uint32_t action = core::InputForeignDragPosition(w.id, x, y, proposed);
    // Positions keep coming (bit 1): what takes the drop may change anywhere in the window.
    sendDnd(source, dnd_.status, static_cast<long>(w.xwin), (action ? 1 : 0) | 2, 0, 0,
            static_cast<long>(actionAtom(action)));
  } else if (m.message_type == dnd_.leave) {
    core::InputForeignDragLeave(w.id);
    dropIn_ = DropIn{};
  } else if (m.message_type == dnd_.drop) {
    dropIn_.time = static_cast<unsigned long>(m.data.l[2]);
    dropIn_.dropping = true;
    const uint32_t action = core::InputForeignDrop(w.id);
    const DropIn done = dropIn_;
    dropIn_ = DropIn{};
    sendDnd(source, dnd_.finished, static_cast<long>(done.topX), action ? 1 : 0,
            done.version >= 5 ? static_cast<long>(actionAtom(action)) : 0, 0, 0);
  }
}

bool X11Driver::fetchDropData(const std::string& type, size_t limit,
                              std::vector<uint8_t>* bytes) {
  if (!usable() || !dropIn_.dropping || !bytes) return false;
  return dragSelection().fetchTarget(type, dropIn_.time, limit, bytes);
}

// ---- Source side -----------------------------------------------------------------------------

void X11Driver::dragBegin(const std::vector<platform::ClipboardItem>& items) {
  if (!usable() || items.empty()) return;
  initDnd();
  X11Clipboard& selection = dragSelection();
  selection.offer(items);
  if (!selection.owned()) return;
  dragOut_ = DragOut{};
  dragOut_.active = true;
  dragOut_.types = selection.offeredTargets();
  std::vector<long> values(dragOut_.types.begin(), dragOut_.types.end());
  XChangeProperty(display_, selection.window(), dnd_.typeList, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(values.data()),
                  static_cast<int>(values.size()));
}

XId X11Driver::dropWindowAt(int x, int y, bool* ours, int* version) {
  *ours = false;
  *version = 0;
  Window child = None;
  int cx = 0, cy = 0;
  XTranslateCoordinates(display_, root_, root_, x, y, &cx, &cy, &child);
  // Inside the top-level window there (or the manager's frame around it), the first window with
  // XdndAware from the outside in.
  Window w = child;
  for (int depth = 0; w != None && depth < kDeepestSearch; ++depth) {
    if (findX(w)) {
      *ours = true;
      return 0;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    TrapErrors();
    const bool read = XGetWindowProperty(display_, w, dnd_.aware, 0, 1, False, XA_ATOM, &type,
                                         &format, &count, &after, &data) == Success;
    Window next = None;
    if (!UntrapErrors() && read && data && type == XA_ATOM && format == 32 && count == 1) {
      *version = static_cast<int>(*reinterpret_cast<const long*>(data));
      XFree(data);
      return w;
    }
    if (data) XFree(data);
    TrapErrors();
    XTranslateCoordinates(display_, root_, w, x, y, &cx, &cy, &next);
    if (UntrapErrors()) break;
    w = next;
  }
  return child;  // another program's window (or none) that takes no drops
}

void X11Driver::sendPosition() {
  DragOut& d = dragOut_;
  d.waitingStatus = true;
  d.queued = false;
  d.sentX = d.x;
  d.sentY = d.y;
  d.sentAction = d.action;
  sendDnd(d.target, dnd_.position, static_cast<long>(dragSelection().window()), 0,
          (static_cast<long>(d.x & 0xFFFF) << 16) | (d.y & 0xFFFF),
          static_cast<long>(dragSelection().ownedSince()), static_cast<long>(actionAtom(d.action)));
}

void X11Driver::leaveTarget() {
  DragOut& d = dragOut_;
  if (d.target) sendDnd(d.target, dnd_.leave, static_cast<long>(dragSelection().window()), 0, 0, 0, 0);
  d.target = 0;
  d.version = 0;
  d.waitingStatus = d.queued = false;
  d.status = platform::Driver::DragStatus{};
}

platform::Driver::DragStatus X11Driver::dragMove(int x, int y, uint32_t action) {
  DragOut& d = dragOut_;
  if (!usable() || !d.active) return {};
  bool ours = false;
  int version = 0;
  const XId window = dropWindowAt(x, y, &ours, &version);
  if (ours || window == 0) {
    leaveTarget();
    return {};
  }
  if (version < kOldestVersion) {
    // Another program's window that takes no drops: nothing of ours is there either.
    leaveTarget();
    DragStatus none;
    none.foreign = true;
    return none;
  }
  d.x = x;
  d.y = y;
  d.action = action;
  if (window != d.target) {
    leaveTarget();
    d.target = window;
    d.version = static_cast<int>(std::min<long>(version, kVersion));
    d.status.foreign = true;
    const size_t n = d.types.size();
    sendDnd(window, dnd_.enter, static_cast<long>(dragSelection().window()),
            (static_cast<long>(d.version) << 24) | (n > 3 ? 1 : 0),
            n > 0 ? static_cast<long>(d.types[0]) : 0, n > 1 ? static_cast<long>(d.types[1]) : 0,
            n > 2 ? static_cast<long>(d.types[2]) : 0);
    sendPosition();
  } else if (x != d.sentX || y != d.sentY || action != d.sentAction) {
    // One position at a time: the next waits for the answer to the last.
    if (d.waitingStatus)
      d.queued = true;
    else
      sendPosition();
  }
  return d.status;
}

platform::Driver::DragStatus X11Driver::dragStatus() { return dragOut_.status; }

void X11Driver::handleDragAnswer(const XEvent& event) {
  const XClientMessageEvent& m = event.xclient;
  DragOut& d = dragOut_;
  if (!d.active || !d.target || static_cast<XId>(m.data.l[0]) != d.target) return;
  if (m.message_type == dnd_.status) {
    d.status.foreign = true;
    d.status.accepted = (m.data.l[1] & 1) != 0;
    uint32_t action = d.version >= 2 ? actionOf(static_cast<XId>(m.data.l[4])) : d.action;
    if (d.status.accepted && !action) action = platform::DropCopy;
    d.status.action = d.status.accepted ? action : platform::DropNone;
    d.waitingStatus = false;
    if (d.queued) sendPosition();
  } else if (m.message_type == dnd_.finished) {
    d.finished = true;
    const bool accepted = d.version >= 5 ? (m.data.l[1] & 1) != 0 : true;
    const uint32_t action =
        d.version >= 5 ? actionOf(static_cast<XId>(m.data.l[2])) : d.status.action;
    d.finishedAction = accepted ? action : platform::DropNone;
  }
}

bool X11Driver::waitForDrag(bool (*done)(const DragOut&), int timeoutMs) {
  Pending pending{dragSelection().window(), dnd_.status, dnd_.finished};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (usable() && !done(dragOut_)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    XEvent event;
    if (left <= 0 ||
        !WaitForEvent(display_, DropWaitEvents, &pending, &event, static_cast<int>(left)))
      return false;
    handleEvent(event);
  }
  return done(dragOut_);
}

uint32_t X11Driver::dragEnd(bool drop) {
  DragOut& d = dragOut_;
  if (!d.active) return platform::DropNone;
  uint32_t performed = platform::DropNone;
  if (usable()) {
    // The answer to the last position decides whether the other program takes the drop.
    if (drop && d.target && d.waitingStatus)
      waitForDrag([](const DragOut& o) { return !o.waitingStatus; }, kStatusWaitMs);
    if (drop && d.target && d.status.accepted && !d.waitingStatus) {
      sendDnd(d.target, dnd_.drop, static_cast<long>(dragSelection().window()), 0,
              static_cast<long>(dragSelection().ownedSince()), 0, 0);
      if (waitForDrag([](const DragOut& o) { return o.finished; }, kFinishedWaitMs))
        performed = d.finishedAction;
      d.target = 0;
    } else {
      leaveTarget();
    }
    XDeleteProperty(display_, dragSelection().window(), dnd_.typeList);
    dragSelection().release();
    XFlush(display_);
  }
  dragOut_ = DragOut{};
  return performed;
}

bool X11Driver::handleDnd(XEvent& event) {
  if (event.type != ClientMessage || event.xclient.format != 32 || !dnd_.aware) return false;
  const XClientMessageEvent& m = event.xclient;
  if (m.message_type == dnd_.status || m.message_type == dnd_.finished) {
    handleDragAnswer(event);
    return true;
  }
  if (m.message_type != dnd_.enter && m.message_type != dnd_.position &&
      m.message_type != dnd_.leave && m.message_type != dnd_.drop)
    return false;
  if (WindowState* w = findX(m.window)) handleDropMessage(*w, event);
  return true;
}

}  // namespace zar::x11
