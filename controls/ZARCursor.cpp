#include "controls/ZARCursor.h"

#include "foundation/ZARWin32.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"
#include "render/ZARPicture.h"

namespace {

constexpr int kNoCursor = 0;
constexpr int kLastSystemCursor = 13;
constexpr int kBlankCursor = 14;
constexpr int kBlankSize = 32;
constexpr int kMinPictureWidth = 8;
constexpr int kMaxPictureWidth = 256;

// The system cursors of numbers 1 to 13.
const char* const kSystemCursors[kLastSystemCursor] = {
    IDC_ARROW,  IDC_IBEAM,  IDC_WAIT,   IDC_CROSS,  IDC_UPARROW, IDC_SIZE,    IDC_ICON,
    IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO,
};

int g_currentId = 0;
HCURSOR g_cached = nullptr;  // the one cursor the library built itself
int g_cachedId = -1;         // the number it was built for

void ForgetCached() {
  if (g_cached) ::DestroyCursor(g_cached);
  g_cached = nullptr;
  g_cachedId = -1;
}

// Shows the new cursor, then destroys the one built before it (never the one on screen first).
void ShowBuilt(HCURSOR cursor, int id) {
  ::SetCursor(cursor);
  ForgetCached();
  g_cached = cursor;
  g_cachedId = id;
}

HCURSOR BuildBlank() {
  const int bytes = kBlankSize / 8 * kBlankSize;
  std::vector<unsigned char> andPlane(bytes, 0xFF), xorPlane(bytes, 0x00);
  return ::CreateCursor(AfxGetInstanceHandle(), 0, 0, kBlankSize, kBlankSize, andPlane.data(),
                        xorPlane.data());
}

HCURSOR BuildFromPicture(int id) {
  ZARPicture picture(static_cast<unsigned>(id), 0);
  zar::cursor::CursorPlanes planes;
  if (!zar::cursor::PlanesFromPicture(picture, &planes)) return nullptr;
  return ::CreateCursor(AfxGetInstanceHandle(), planes.hotX, planes.hotY, planes.width,
                        planes.height, planes.andPlane.data(), planes.xorPlane.data());
}

}  // namespace

namespace zar::cursor {

bool PlanesFromPicture(const ZARPicture& picture, CursorPlanes* planes) {
  const int width = picture.GetWidth(), height = picture.GetHeight();
  if (!picture.IsLoaded() || (picture.GetFlags() & ZARPicture::PictureMask) || !picture.GetBits())
    return false;
  if (width < kMinPictureWidth || width > kMaxPictureWidth || height <= 0) return false;
  const int usedBytes = width / 8;
  const int rowBytes = (usedBytes + 1) / 2 * 2;
  planes->width = usedBytes * 8;
  planes->height = height;
  planes->bytesPerRow = rowBytes;
  planes->hotX = planes->hotY = 0;
  // Padding bits are transparent: AND 1, XOR 0; the used bits start all zero.
  planes->andPlane.assign(static_cast<size_t>(rowBytes) * height, 0);
  planes->xorPlane.assign(static_cast<size_t>(rowBytes) * height, 0);
  for (int row = 0; row < height; ++row)
    for (int b = usedBytes; b < rowBytes; ++b)
      planes->andPlane[static_cast<size_t>(row) * rowBytes + b] = 0xFF;
  const unsigned char* bits = picture.GetBits();
  const int stride = picture.GetLargeurLigne();
  for (int stored = 0; stored < height; ++stored) {
    // The first stored row is the picture's bottom row, and the cursor's.
    const int cursorRow = height - 1 - stored;
    const unsigned char* src = bits + static_cast<size_t>(stored) * stride;
    unsigned char* andRow = &planes->andPlane[static_cast<size_t>(cursorRow) * rowBytes];
    unsigned char* xorRow = &planes->xorPlane[static_cast<size_t>(cursorRow) * rowBytes];
    for (int x = 0; x < planes->width; ++x) {
      const unsigned char* pixel = src + 4 * x;
      const unsigned char bit = static_cast<unsigned char>(0x80u >> (x % 8));
      if (pixel[0] == 0x80)
        andRow[x / 8] |= bit;
      else if (pixel[1] != 0)
        xorRow[x / 8] |= bit;
      if (pixel[2] == 0x80) {
        planes->hotX = x;
        planes->hotY = cursorRow;
      }
    }
  }
  return true;
}

}  // namespace zar::cursor

int ZARSetCursor(int id) {
  const int previous = g_currentId;
  if (id == kNoCursor) {
    ::SetCursor(nullptr);
    ForgetCached();
  } else if (id >= 1 && id <= kLastSystemCursor) {
    ::SetCursor(ZARLoadCursor(nullptr, kSystemCursors[id - 1]));
    ForgetCached();
  } else if (id < 0) {
    ForgetCached();
  } else if (id == g_currentId && id == g_cachedId) {
    // The picture cursor of this number is already built. (After the blank cursor the cache
    // holds the blank one, which must not stand in for the picture.)
    ::SetCursor(g_cached);
  } else if (id == kBlankCursor) {
    if (HCURSOR blank = BuildBlank()) ShowBuilt(blank, kBlankCursor);
    return previous;  // the blank cursor hides the pointer; the current number stays
  } else {
    HCURSOR built = BuildFromPicture(id);
    if (!built) return previous;
    ShowBuilt(built, id);
  }
  g_currentId = id;
  return previous;
}

void ZARShowCursor(bool show) { ZARSetCursor(show ? g_currentId : kBlankCursor); }

bool ZARGetCursorPos(ZARPoint* point) {
  POINT p{};
  if (!point || !::GetCursorPos(&p)) return false;
  point->x = p.x;
  point->y = p.y;
  return true;
}
