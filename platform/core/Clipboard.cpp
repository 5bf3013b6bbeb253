// The clipboard: one holder at a time, one global memory block per format, formats registered
// by name in the atom table that window messages use. The blocks this program sets stay here
// (and with the driver, for other programs) until the clipboard is emptied or another program
// takes it; another program's data are fetched through the driver once per transaction.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/core/Clipboard.h"
#include "platform/core/ClipboardConvert.h"
#include "platform/core/CoreState.h"
#include "platform/win/clipboard.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

template <typename R>
R Fail(DWORD error, R result) {
  SetLastError(error);
  return result;
}

struct ClipboardState {
  std::recursive_mutex mutex;
  bool open = false;
  HWND opener = nullptr;
  bool heldByOther = false;
  bool changed = false;  // this transaction set or emptied: other programs hear of it at close
  std::map<UINT, HGLOBAL> blocks;   // the clipboard's own data
  std::map<UINT, HGLOBAL> fetched;  // another program's data, copied in this transaction
  std::map<UINT, std::u16string> names;  // registered formats, as first spelt
};

ClipboardState& Clip() {
  static auto* state = new ClipboardState;
  return *state;
}

void FreeAll(std::map<UINT, HGLOBAL>* blocks) {
  for (auto& entry : *blocks) GlobalFree(entry.second);
  blocks->clear();
}

bool BlockBytes(HGLOBAL block, std::vector<uint8_t>* out) {
  const SIZE_T size = GlobalSize(block);
  out->clear();
  if (size == 0) return GlobalFlags(block) != GMEM_INVALID_HANDLE;
  const void* p = GlobalLock(block);
  if (!p) return false;
  const auto* bytes = static_cast<const uint8_t*>(p);
  out->assign(bytes, bytes + size);
  GlobalUnlock(block);
  return true;
}

// How a format is known to other programs; false for formats that stay in this process.
bool SystemFormatOf(const ClipboardState& clip, UINT format, zar::platform::ClipboardFormat* out) {
  if (format == CF_TEXT) {
    out->kind = zar::platform::ClipboardFormat::Text;
    return true;
  }
  if (format == CF_DIB) {
    out->kind = zar::platform::ClipboardFormat::Bitmap;
    return true;
  }
  auto it = clip.names.find(format);
  if (it == clip.names.end()) return false;
  out->kind = zar::platform::ClipboardFormat::Named;
  out->name = zar::win::Utf16ToUtf8(it->second);
  return true;
}

// A block in the form the clipboard keeps, from what another program sent; null when it is not
// data of the format.
HGLOBAL BlockFromSystem(UINT format, const std::vector<uint8_t>& bytes) {
  if (format == CF_TEXT) {
    std::vector<uint8_t> text = Utf8ToClipboardText(bytes.data(), bytes.size());
    return zar::core::NewGlobalBlock(text.data(), text.size());
  }
  if (format == CF_DIB) {
    std::vector<uint8_t> dib;
    if (!BmpFileToPackedBitmap(bytes.data(), bytes.size(), &dib)) return nullptr;
    return zar::core::NewGlobalBlock(dib.data(), dib.size());
  }
  return zar::core::NewGlobalBlock(bytes.data(), bytes.size());
}

// A block of a format in the form other programs use; false for formats that stay here.
bool ItemFor(const ClipboardState& clip, UINT format, std::vector<uint8_t> bytes,
             zar::platform::ClipboardItem* item) {
  if (!SystemFormatOf(clip, format, &item->format)) return false;
  if (format == CF_TEXT) {
    item->bytes = ClipboardTextToUtf8(bytes.data(), bytes.size());
  } else if (format == CF_DIB) {
    if (!PackedBitmapToBmpFile(bytes.data(), bytes.size(), &item->bytes)) return false;
  } else {
    item->bytes = std::move(bytes);
  }
  return true;
}

// What other programs are offered of the clipboard's own data.
std::vector<zar::platform::ClipboardItem> OfferedItems(const ClipboardState& clip) {
  std::vector<zar::platform::ClipboardItem> items;
  for (const auto& [format, block] : clip.blocks) {
    zar::platform::ClipboardItem item;
    std::vector<uint8_t> bytes;
    if (!BlockBytes(block, &bytes) || !ItemFor(clip, format, std::move(bytes), &item)) continue;
    items.push_back(std::move(item));
  }
  return items;
}

// The block for a format: the clipboard's own, or (while it holds none at all) another
// program's, fetched through the driver when `fetch` is set.
HGLOBAL Lookup(ClipboardState& clip, UINT format, bool fetch) {
  auto own = clip.blocks.find(format);
  if (own != clip.blocks.end()) return own->second;
  if (!clip.blocks.empty()) return nullptr;
  auto copied = clip.fetched.find(format);
  if (copied != clip.fetched.end()) return copied->second;
  zar::platform::ClipboardFormat system;
  if (!fetch || !SystemFormatOf(clip, format, &system)) return nullptr;
  std::vector<uint8_t> bytes;
  if (!Drv().fetchForeignClipboard(system, &bytes)) return nullptr;
  HGLOBAL block = BlockFromSystem(format, bytes);
  if (block) clip.fetched[format] = block;
  return block;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  ClipboardState& clip = Clip();
  std::lock_guard<std::recursive_mutex> lock(clip.mutex);
  if (owner && !Find(owner)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (clip.open || clip.heldByOther) return Fail(ERROR_ACCESS_DENIED, FALSE);
  clip.open = true;
  clip.opener = owner;
  clip.changed = false;
  // Another program's data are fetched afresh: it may have changed them since.
  FreeAll(&clip.fetched);
  return TRUE;
}

BOOL CloseClipboard() {
  ClipboardState& clip = Clip();
  std::lock_guard<std::recursive_mutex> lock(clip.mutex);
  if (!clip.open) return Fail(ERROR_CLIPBOARD_NOT_OPEN, FALSE);
  clip.open = false;
  clip.opener = nullptr;
  if (clip.changed) {
    clip.changed = false;
    Drv().offerClipboard(OfferedItems(clip));
  }
  return TRUE;
}

HWND GetOpenClipboardWindow() {
  ClipboardState& clip = Clip();
  std::lock_guard<std::recursive_mutex> lock(clip.mutex);
  return clip.open ? clip.opener : nullptr;
}

BOOL EmptyClipboard() {
  ClipboardState& clip = Clip();
  std::lock_guard<std::recursive_mutex> lock(clip.mutex);
  if (!clip.open) return Fail(ERROR_CLIPBOARD_NOT_OPEN, FALSE);
  FreeAll(&clip.blocks);
  FreeAll(&clip.fetched);
  clip.changed = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE block) {
  ClipboardState& clip = Clip();
  std::lock_guard<std::recursive_mutex> lock(clip.mutex);
  if (!clip.open)
    return Fail(ERROR_CLIPBOARD_NOT_OPEN, static_cast<HANDLE>(nullptr));
  if (format == 0 || !block || GlobalFlags(block) == GMEM_INVALID_HANDLE)
    return Fail(ERROR_INVALID_PARAMETER, static_cast<HANDLE>(nullptr));
  // This program's data now stand for the whole clipboard; what another program offered is no
  // longer read.
  FreeAll(&clip.fetched);
  auto it = clip.blocks.find(format);
  if (it != clip.blocks.end() && it->second != block) GlobalFree(it->second);
  clip.blocks[format] = block;
  clip.changed = true;
  return block;
}

HANDLE GetClipboardData(UINT format) {
  ClipboardState& clip = Clip();
  std::lock_guard<std::recursive_mutex> lock(clip.mutex);
  if (!clip.open)
    return Fail(ERROR_CLIPBOARD_NOT_OPEN, static_cast<HANDLE>(nullptr));
  return Lookup(clip, format, true);
}

BOOL IsClipboardFormatAvailable(UINT format) {
  ClipboardState& clip = Clip();
  std::lock_guard<std::recursive_mutex> lock(clip.mutex);
  if (Lookup(clip, format, false)) return TRUE;
  zar::platform::ClipboardFormat system;
  if (!clip.blocks.empty() || !SystemFormatOf(clip, format, &system)) return FALSE;
  return Drv().foreignClipboardHas(system) ? TRUE : FALSE;
}

UINT RegisterClipboardFormatW(LPCWSTR name) {
  UINT id = RegisterWindowMessageW(name);
  if (!id) return 0;
  ClipboardState& clip = Clip();
  std::lock_guard<std::recursive_mutex> lock(clip.mutex);
  clip.names.emplace(id, std::u16string(reinterpret_cast<const char16_t*>(name),
                                        zar::win::Wcslen16(name)));
  return id;
}

UINT RegisterClipboardFormatA(LPCSTR name) {
  if (!name || !*name) return 0;
  const int n = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
  if (n <= 0) return 0;
  std::u16string wide(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, name, -1, reinterpret_cast<LPWSTR>(&wide[0]), n);
  return RegisterClipboardFormatW(reinterpret_cast<LPCWSTR>(wide.c_str()));
}

namespace zar::core {
HGLOBAL NewGlobalBlock(const void* bytes, size_t size) {
  // A zero-byte movable block would have no memory to lock.
  HGLOBAL block = GlobalAlloc(size ? GMEM_MOVEABLE : GMEM_FIXED, size);
  if (!block || !size) return block;
  void* p = GlobalLock(block);
  if (!p) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(p, bytes, size);
  GlobalUnlock(block);
  return block;
}

bool ClipboardItemFor(UINT format, HGLOBAL block, platform::ClipboardItem* item) {
  std::vector<uint8_t> bytes;
  if (!item || !block || !BlockBytes(block, &bytes)) return false;
  ClipboardState& clip = Clip();
  std::lock_guard<std::recursive_mutex> lock(clip.mutex);
  return ItemFor(clip, format, std::move(bytes), item);
}

UINT RegisteredClipboardFormat(const std::string& name) {
  if (name.empty()) return 0;
  const std::u16string wide = zar::win::Utf8ToUtf16(name);
  ClipboardState& clip = Clip();
  std::lock_guard<std::recursive_mutex> lock(clip.mutex);
  for (const auto& [id, registered] : clip.names)
    if (registered == wide) return id;
  return 0;
}
}  // namespace zar::core

int GetClipboardFormatNameW(UINT format, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  ClipboardState& clip = Clip();
  std::lock_guard<std::recursive_mutex> lock(clip.mutex);
  auto it = clip.names.find(format);
  if (it == clip.names.end()) return 0;
  const size_t count = std::min(it->second.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, it->second.data(), count * sizeof(WCHAR));
  buffer[count] = 0;
  return static_cast<int>(count);
}

int GetClipboardFormatNameA(UINT format, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  WCHAR wide[256];
  const int n = GetClipboardFormatNameW(format, wide, 256);
  if (n <= 0) return 0;
  int count = 0;
  for (int i = 0; i < n && count < size - 1; ++i) {
    unsigned char byte = 0;
    buffer[count++] = zar::win::UnicodeToCp1252(wide[i], &byte) ? static_cast<char>(byte) : '?';
  }
  buffer[count] = 0;
  return count;
}

namespace zar::core {

void ClipboardTakenByOtherProgram() {
  ClipboardState& clip = Clip();
  std::lock_guard<std::recursive_mutex> lock(clip.mutex);
  FreeAll(&clip.blocks);
  FreeAll(&clip.fetched);
}

bool ClipboardPutAsOtherProgram(const std::vector<std::pair<UINT, std::string>>& items) {
  ClipboardState& clip = Clip();
  std::lock_guard<std::recursive_mutex> lock(clip.mutex);
  if (clip.open) return false;
  FreeAll(&clip.blocks);
  FreeAll(&clip.fetched);
  for (const auto& [format, bytes] : items) {
    if (format == 0) continue;
    HGLOBAL block = zar::core::NewGlobalBlock(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!block) return false;
    auto it = clip.blocks.find(format);
    if (it != clip.blocks.end()) GlobalFree(it->second);
    clip.blocks[format] = block;
  }
  return true;
}

void ClipboardHoldAsOtherProgram(bool held) {
  ClipboardState& clip = Clip();
  std::lock_guard<std::recursive_mutex> lock(clip.mutex);
  clip.heldByOther = held;
}

bool ClipboardBlockBytes(UINT format, std::string* bytes) {
  ClipboardState& clip = Clip();
  std::lock_guard<std::recursive_mutex> lock(clip.mutex);
  HGLOBAL block = Lookup(clip, format, true);
  std::vector<uint8_t> data;
  if (!block || !BlockBytes(block, &data)) return false;
  if (bytes) bytes->assign(data.begin(), data.end());
  return true;
}

void ResetClipboardForTests() {
  ClipboardState& clip = Clip();
  std::lock_guard<std::recursive_mutex> lock(clip.mutex);
  FreeAll(&clip.blocks);
  FreeAll(&clip.fetched);
  clip.open = false;
  clip.opener = nullptr;
  clip.heldByOther = false;
  clip.changed = false;
}

}  // namespace zar::core
