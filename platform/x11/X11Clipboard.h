// A selection another client can convert: the CLIPBOARD selection, the X11 driver's side of the
// clipboard, and XdndSelection, which carries a drag's data (X11Dnd.cpp). Core keeps the data and the
// rules; this offers what core hands over to other clients (and keeps its own copy, so the data
// stay available while the program runs) and fetches what another client holds, both ways in
// pieces (INCR) when the data are large. Text goes out as UTF8_STRING, STRING and TEXT and comes
// in from UTF8_STRING (or STRING); the bitmap is image/bmp; a registered format is the atom of
// its name. Names no X type (see X11Driver.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/driver.h"

struct _XDisplay;
union _XEvent;

namespace zar::x11 {

using XId = unsigned long;

// Takes the first queued event that `match` picks (Xlib's predicate: Bool, XPointer), reading
// from the connection until it comes or the time-out passes; every other event stays queued.
bool WaitForEvent(_XDisplay* display, int (*match)(_XDisplay*, _XEvent*, char*), void* arg,
                  _XEvent* out, int timeoutMs);

class X11Clipboard {
 public:
  // A drag's selection (`forDrags`) also names text by its MIME types, and losing it tells core
  // nothing.
  X11Clipboard(_XDisplay* display, XId root, const char* selection = "CLIPBOARD",
               bool forDrags = false);
  ~X11Clipboard();
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  void offer(const std::vector<platform::ClipboardItem>& items);
  bool foreignHas(const platform::ClipboardFormat& format);
  bool fetch(const platform::ClipboardFormat& format, std::vector<uint8_t>* bytes);
  // The owner's data of a target named by its atom's name, converted at a server time (0: now)
  // and read whole; false when there is none or it is larger than `limit` bytes.
  bool fetchTarget(const std::string& target, unsigned long time, size_t limit,
                   std::vector<uint8_t>* bytes);
  // The targets offered, in order, and the server time the selection was taken at.
  std::vector<XId> offeredTargets() const;
  unsigned long ownedSince() const { return ownedSince_; }
  // Gives the selection up (if held) and forgets what was offered.
  void release();
  // Selection requests and clears, and the property changes of transfers; true when the event
  // was one of them (nothing else then needs to see it).
  bool handleEvent(_XEvent& event);

  XId window() const { return window_; }
  bool owned() const { return owned_; }
  // Transfers in pieces: still going on, and done so far each way; for tests.
  size_t transfersInProgress() const { return transfers_.size(); }
  int piecewiseSent() const { return piecewiseSent_; }
  int piecewiseReceived() const { return piecewiseReceived_; }
  // The largest property written at once; larger data go in pieces of this size.
  size_t chunkSize() const { return chunk_; }

 private:
  using Bytes = std::vector<uint8_t>;
  struct Offered {
    XId target = 0;
    XId type = 0;
    std::shared_ptr<const Bytes> bytes;
  };
  struct Transfer {
    XId requestor = 0;
    XId property = 0;
    XId type = 0;
    std::shared_ptr<const Bytes> bytes;
    size_t offset = 0;
    std::chrono::steady_clock::time_point lastActivity;
  };

  XId intern(const char* name, bool onlyIfExists = false);
  // A server timestamp, from a property change on our window.
  unsigned long serverTime();
  XId foreignOwner();
  // The owner's conversion of the selection to a target, read whole (pieces included).
  bool convert(XId target, unsigned long time, size_t limit, XId* type, Bytes* bytes);
  bool readProperty(XId* type, int* format, Bytes* bytes);
  std::vector<XId> foreignTargets();
  void answer(const _XEvent& request);
  bool convertInto(XId requestor, XId property, XId target, bool allowPieces);
  void continueTransfer(size_t index);
  void dropStaleTransfers();

  _XDisplay* display_;
  XId root_;
  XId window_ = 0;
  size_t chunk_ = 0;
  bool forDrags_ = false;
  bool owned_ = false;
  unsigned long ownedSince_ = 0;
  std::vector<Offered> offered_;
  std::vector<Transfer> transfers_;
  int piecewiseSent_ = 0;
  int piecewiseReceived_ = 0;
  struct {
    XId clipboard, targets, multiple, timestamp, incr, utf8String, text, imageBmp, atomPair,
        incoming, timeProbe, textPlainUtf8, textPlain;
  } atoms_{};
};

}  // namespace zar::x11
