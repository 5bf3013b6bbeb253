/*
 * Wraps one hold on the platform clipboard, from opening it in the constructor to closing it in
 * the destructor or after a successful SetData. The closed flag records whether this object has
 * the hold, and the other operations test it before they touch the platform.
 */
#include "dragdrop/ZARClipboard.h"

#include "platform/win/clipboard.h"
#include "platform/win/kernel.h"

ZARClipboard::ZARClipboard(const ZARClipboardFormat& format) : m_pFormat(&format), m_bClosed(true) {
  if (format.IsRegistered()) m_bClosed = !::OpenClipboard(nullptr);
}

ZARClipboard::~ZARClipboard() { CloseClipboard(); }

ZARClipboard::ZARClipboard(const ZARClipboard& other)
    : m_pFormat(other.m_pFormat), m_bClosed(true) {}

ZARClipboard& ZARClipboard::operator=(const ZARClipboard& other) {
  if (this != &other) {
    CloseClipboard();
    m_pFormat = other.m_pFormat;
  }
  return *this;
}

bool ZARClipboard::CloseClipboard() {
  // The flag makes a second call harmless: the destructor still runs after SetData has closed the
  // clipboard, and must not close it again.
  if (m_bClosed) return false;
  ::CloseClipboard();
  m_bClosed = true;
  return true;
}

bool ZARClipboard::IsClipboardAvailable() const { return !m_bClosed; }

bool ZARClipboard::IsDataAvailable() const {
  return !m_bClosed && ::IsClipboardFormatAvailable(m_pFormat->GetWindowsCipboardFormat());
}

bool ZARClipboard::SetData(ZARStream& stream) {
  if (m_bClosed || stream.GetStreamType() != StreamMemoryWrite) return false;
  void** handle = stream.GetWriteMemoryHandlePtr();
  if (!*handle || *handle == INVALID_HANDLE_VALUE) return false;
  // Other programs get the block's whole size: it ends where the data do. A block that cannot
  // shrink stays as it is (the bytes behind the data are zero).
  const int written = stream.GetMemoryWrittenSize();
  if (written > 0 && static_cast<SIZE_T>(written) < GlobalSize(*handle))
    GlobalReAlloc(*handle, static_cast<SIZE_T>(written), 0);
  // On refusal the handle stays in the stream, which remains responsible for the block; clearing
  // it after success keeps the stream from touching memory the platform now owns.
  if (!::SetClipboardData(m_pFormat->GetWindowsCipboardFormat(), *handle)) return false;
  *handle = nullptr;
  CloseClipboard();
  return true;
}

ZARStream ZARClipboard::GetData() {
  HANDLE block = nullptr;
  // The platform keeps ownership of this block and guarantees it only while the clipboard is open,
  // so read the stream before this object closes.
  if (!m_bClosed) block = ::GetClipboardData(m_pFormat->GetWindowsCipboardFormat());
  return ZARStream(StreamMemoryRead, block);
}
