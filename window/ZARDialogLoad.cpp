// ZARDialog: reading the dialog's record from the dialog resource file and creating its controls
// through the factory table.
//
// The file is outside input. Every number read from it is checked before it is used: the record
// offset and every length must stay inside the file, the header length must cover exactly the
// fields that precede the control records, texts hold at most 10,000 units, window sides lie in
// 1 to kMaxWindowSide (minimum sides in 0 to kMaxWindowSide, or -1), and the control count
// cannot exceed what the rest of the file could hold.
// Each control reads its record from a stream of that record's body alone, so no class can read
// past its record, whatever it believes its fields to be.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "app/ZARApplication.h"
#include "controls/ZARControl.h"
#include "controls/ZARControlFactory.h"
#include "foundation/LittleEndian_internal.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"
#include "window/ZARDialog.h"

namespace {

using zar::ReadInt32;

constexpr long long kTableStart = 256;
constexpr int kHeaderFields = 8;  // x, y, width, height, minimum width and height, flags, N
constexpr int kFramingBytes = 8;  // a control record's type code and body length

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

long long FileSize(FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(file);
  return size < 0 ? -1 : size;
}

bool SeekTo(FILE* file, long long position) {
  return position >= 0 && position <= std::numeric_limits<long>::max() &&
         std::fseek(file, static_cast<long>(position), SEEK_SET) == 0;
}

int ClampToInt(long long value) {
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

// A control's body as a stream of its own.
struct BodyStream {
  std::vector<unsigned char> bytes;
  File stream;
};

bool OpenBody(FILE* file, int length, BodyStream* body) {
  // A stream over no bytes cannot be opened on every C library: one byte that is read away.
  body->bytes.assign(length > 0 ? static_cast<size_t>(length) : 1u, 0);
  if (length > 0 && std::fread(body->bytes.data(), 1, body->bytes.size(), file) != body->bytes.size())
    return false;
  body->stream.reset(fmemopen(body->bytes.data(), body->bytes.size(), "rb"));
  if (!body->stream) return false;
  if (length == 0) std::fgetc(body->stream.get());
  return true;
}

}  // namespace

void ZARDialog::PlaceFromResource(int* x, int* y, int width, int height) {
  if ((m_nFlags & FlagParentRelative) && !GetParent()) {
    m_nFlags = (m_nFlags & ~FlagParentRelative) | FlagCentre;
  }
  if (m_nFlags & FlagParentRelative) {
    ZARPoint screen(*x, *y);
    GetParent()->ClientToScreen(&screen);
    RECT work{0, 0, 0, 0};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    long long nx = screen.x, ny = screen.y;
    if (nx + width > work.right) nx = nx - width - 2LL * *x;
    if (ny + height > work.bottom) ny = ny - height - 2LL * *y;
    if (nx < work.left) nx = work.left + ((static_cast<long long>(work.right - work.left) - width) >> 1);
    if (ny < work.top) ny = work.top + ((static_cast<long long>(work.bottom - work.top) - height) >> 1);
    *x = ClampToInt(nx);
    *y = ClampToInt(ny);
  }
  if (m_nFlags & FlagCentre) {
    *x = (::GetSystemMetrics(SM_CXFULLSCREEN) - width) / 2;
    *y = (::GetSystemMetrics(SM_CYFULLSCREEN) - height) / 2;
  }
}

bool ZARDialog::LoadDialogResources() {
  ZARApplication* app = dynamic_cast<ZARApplication*>(AfxGetApp());
  if (!app || m_nDialogNumber < 0) return false;
  File file(app->GetDialogResources());
  if (!file) return false;
  FILE* f = file.get();
  const long long size = FileSize(f);
  const long long slot = kTableStart + 4LL * m_nDialogNumber;
  int offset = -1;
  if (size < 0 || slot + 4 > size || !SeekTo(f, slot) || !ReadInt32(f, &offset)) return false;
  if (offset < 0 || !SeekTo(f, offset)) return false;

  int headerLength = 0;
  if (!ReadInt32(f, &headerLength)) return false;
  const long long p = static_cast<long long>(offset) + 4;
  int fields[kHeaderFields];
  for (int& field : fields)
    if (!ReadInt32(f, &field)) return false;
  int x = fields[0], y = fields[1];
  const int width = fields[2], height = fields[3];
  int minWidth = fields[4], minHeight = fields[5];
  m_nFlags = fields[6];
  const int captionLength = fields[7];
  if (captionLength < 0 || captionLength > ZARControl::kMaxTextUnits) return false;
  if (captionLength > 0) {
    std::vector<unsigned short> caption(static_cast<size_t>(captionLength) + 1, 0);
    for (int i = 0; i < captionLength; ++i) {
      unsigned char b[2];
      if (std::fread(b, 1, 2, f) != 2) return false;
      caption[static_cast<size_t>(i)] = static_cast<unsigned short>(b[0] | b[1] << 8);
    }
    SetWindowTextA(caption.data());
  }
  if (width < 1 || height < 1 || width > kMaxWindowSide || height > kMaxWindowSide) return false;
  // A minimum is a window side too (the window grows to it at once), or -1 for the default.
  for (int side : {minWidth, minHeight})
    if (side < -1 || side > kMaxWindowSide) return false;

  if (minWidth == -1) minWidth = (m_nFlags & FlagFrame) ? 12 : 0;
  if (minHeight == -1)
    minHeight = ((m_nFlags & FlagCaption) ? kCaptionHeight : 0) + ((m_nFlags & FlagFrame) ? 6 : 0);
  SetMinWindowSize(ZARSize(minWidth, minHeight));
  PlaceFromResource(&x, &y, width, height);
  SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (!m_pPixels) {
    ZARRect window;
    GetWindowRect(&window);
    if (!AllocatePixelBuffer(window.Width(), window.Height())) return false;
  }

  int count = 0;
  if (!ReadInt32(f, &count)) return false;
  // The header must end exactly where its length says: a shorter length would send the reader
  // back into the header, and a longer one ends the load as it always has.
  const long position = std::ftell(f);
  if (position != p + headerLength) return false;
  if (count < 0 || count > (size - position) / kFramingBytes) return false;

  const ZARControlFactory& factory = ZARControlFactory::Get();
  for (int i = 0; i < count; ++i) {
    int type = 0, bodyLength = 0;
    if (!ReadInt32(f, &type) || !ReadInt32(f, &bodyLength)) return false;
    const long b = std::ftell(f);
    if (bodyLength < 0 || b < 0 || static_cast<long long>(b) + bodyLength > size) return false;
    if (factory.Find(type)) {
      BodyStream body;
      if (!OpenBody(f, bodyLength, &body)) return false;
      factory.Create(type, this, body.stream.get());
    }
    if (!SeekTo(f, static_cast<long long>(b) + bodyLength)) return false;
  }
  if (!(m_nFlags & FlagNoShow)) ShowWindow(SW_SHOWNORMAL);
  return true;
}

bool ZARDialog::AllocatePixelBuffer(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxWindowSide || height > kMaxWindowSide) return false;
  const size_t bytes = static_cast<size_t>(height) * 4u * static_cast<size_t>(width);
  m_pPixels.reset(new (std::nothrow) unsigned char[bytes]());
  if (!m_pPixels) return false;
  m_bufferWidth = width;
  m_bufferHeight = height;
  return true;
}

void ZARDialog::ReleasePixelBuffer() {
  m_pPixels.reset();
  m_bufferWidth = m_bufferHeight = 0;
}
