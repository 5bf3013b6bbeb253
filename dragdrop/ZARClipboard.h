// The clipboard object: one transaction on the platform clipboard for one format. It opens the
// clipboard when it is constructed and closes it when it is destroyed (a successful SetData
// closes it at once); while one object holds the clipboard, any other is closed from the start
// and all its operations fail. Data travel as global memory blocks written or read through
// memory streams.
//
// Data read from the clipboard may come from another program: readers take them as bounded by
// their block and never rely on a terminator or a stated size.
#pragma once

#include "dragdrop/ZARClipboardFormat.h"
#include "stream/ZARStream.h"

class ZARClipboard {
 public:
  // For a registered format the clipboard is opened (without an owner window); for an
  // unregistered one nothing is opened and every operation fails. The format is not owned and
  // must outlive the object.
  explicit ZARClipboard(const ZARClipboardFormat& format);
  ZARClipboard(const ZARClipboardFormat&& format) = delete;
  virtual ~ZARClipboard();

  // A copy names the same format but never holds the clipboard: only the object that opened it
  // closes it. Assigning first lets go of what this object held.
  ZARClipboard(const ZARClipboard& other);
  ZARClipboard& operator=(const ZARClipboard& other);

  // False when this object does not hold the clipboard; otherwise closes it.
  bool CloseClipboard();

  virtual bool IsClipboardAvailable() const;
  virtual bool IsDataAvailable() const;
  // The stream's block (a writing memory stream's) goes to the clipboard, cut to the bytes
  // written, without emptying the clipboard first. On success the clipboard owns the block (the
  // stream no longer holds it) and this object closes the clipboard.
  virtual bool SetData(ZARStream& stream);
  // A reading memory stream over the clipboard's block for the format; a stream without a
  // medium (every read comes back empty) when the clipboard is not held or has no such block.
  virtual ZARStream GetData();

 private:
  const ZARClipboardFormat* m_pFormat;
  bool m_bClosed;
};
