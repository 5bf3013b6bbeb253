// Loading pictures, the placeholder, and the accessors' companions.
#include "render/ZARPicture.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "app/ZARApplication.h"
#include "platform/afx/CWinApp.h"
#include "render/PictureFile.h"

CCriticalSection ZARPicture::ccResource;

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

ZARPicture::ZARPicture(unsigned id, unsigned part) {
  // Held to the end of the load, on every path.
  CSingleLock lock(&ccResource, TRUE);
  const auto* app = dynamic_cast<const ZARApplication*>(AfxGetApp());
  std::unique_ptr<std::FILE, FileCloser> file(app ? app->GetBitmapResources() : nullptr);
  zar::render::PictureRecord record;
  if (!file || !zar::render::ReadPictureRecord(file.get(), id, part, &record)) {
    MakePlaceholder();
    return;
  }
  m_flags = record.flags;
  m_width = record.width;
  m_height = record.height;
  m_parts = record.parts;
  m_bytesPerLine = record.bytesPerLine;
  m_bits = std::move(record.bits);
  m_loaded = true;
}

ZARPicture::ZARPicture(int flags, int width, int height) {
  if (!Allocate(flags, width, height)) MakePlaceholder();
}

ZARPicture::~ZARPicture() = default;

bool ZARPicture::Allocate(int flags, int width, int height) {
  const int bytesPerLine = zar::render::PictureBytesPerLine(flags, width);
  if (bytesPerLine == 0 || height <= 0 || static_cast<long long>(height) * bytesPerLine > INT_MAX)
    return false;
  const size_t size = static_cast<size_t>(height) * static_cast<size_t>(bytesPerLine);
  m_bits.reset(new (std::nothrow) unsigned char[size]());
  if (!m_bits) return false;
  m_flags = flags;
  m_width = width;
  m_height = height;
  m_parts = 1;
  m_bytesPerLine = bytesPerLine;
  m_loaded = true;
  return true;
}

void ZARPicture::MakePlaceholder() {
  m_flags = 0;
  m_width = m_height = m_parts = 1;
  m_bytesPerLine = 4;
  m_bits.reset(new unsigned char[4]());
  m_loaded = false;
}

void ZARPicture::ClipRectToPictureSize(ZARRect* rect, int which) const {
  if (!rect) return;
  // In 64 bits: a rectangle spanning more than 2^31 columns still clips to the picture.
  if (which & 1)
    rect->right = static_cast<int>(
        rect->left + std::min(static_cast<long long>(rect->right) - rect->left,
                              static_cast<long long>(m_width)));
  if (which & 2)
    rect->bottom = static_cast<int>(
        rect->top + std::min(static_cast<long long>(rect->bottom) - rect->top,
                             static_cast<long long>(m_height)));
}
