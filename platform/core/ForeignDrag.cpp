// Another program's drag over our windows, as the driver reports it (X11: XDND): the registered
// drop target under the pointer hears enter, over, leave and drop with a data object whose
// formats come from the types the other program offers and whose data are fetched through the
// driver during the drop; a file list dropped where no target is registered goes to the window
// that accepts dropped files. Which top-level windows take drops is told to the driver.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Clipboard.h"
#include "platform/core/ClipboardConvert.h"
#include "platform/core/CoreState.h"
#include "platform/core/ForeignDropData.h"
#include "platform/core/InputSink.h"
#include "platform/win/codepage.h"
#include "platform/win/constants.h"
#include "platform/win/kernel.h"
#include "platform/win/messages.h"
#include "platform/win/ole.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

// QueryInterface of an object with one interface besides the base one.
template <typename Interface>
HRESULT QueryOne(Interface* self, REFIID riid, const IID& own, void** object) {
  if (!object) return E_POINTER;
  if (riid == own || riid == IID_IUnknown) {
    *object = self;
    self->AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

class FormatEnumerator : public IEnumFORMATETC {
 public:
  FormatEnumerator(std::vector<FORMATETC> formats, size_t at) : formats_(std::move(formats)), at_(at) {}
  HRESULT QueryInterface(REFIID riid, void** object) override {
    return QueryOne<IEnumFORMATETC>(this, riid, IID_IEnumFORMATETC, object);
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT Next(ULONG count, FORMATETC* out, ULONG* fetched) override {
    if (!out && count) return E_POINTER;
    ULONG n = 0;
    while (n < count && at_ < formats_.size()) out[n++] = formats_[at_++];
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    const size_t left = formats_.size() - at_;
    at_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    at_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumFORMATETC** clone) override {
    if (!clone) return E_POINTER;
    *clone = new FormatEnumerator(formats_, at_);
    return S_OK;
  }

 private:
  std::vector<FORMATETC> formats_;
  size_t at_;
  ULONG refs_ = 1;
};

// Another program's data: each GetData during the drop gives a new block that the receiver
// frees (no release object); outside the drop there are no data to give.
class ForeignDataObject : public IDataObject {
 public:
  explicit ForeignDataObject(std::vector<DropFormat> formats) : formats_(std::move(formats)) {}

  void setReadable(bool readable) {
    readable_ = readable;
    if (!readable) fetched_.clear();
  }

  HRESULT QueryInterface(REFIID riid, void** object) override {
    return QueryOne<IDataObject>(this, riid, IID_IDataObject, object);
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT QueryGetData(FORMATETC* format) override {
    if (!format) return E_INVALIDARG;
    return Find(*format) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_INVALIDARG;
    const DropFormat* f = Find(*format);
    if (!f) return DV_E_FORMATETC;
    if (!readable_) return E_UNEXPECTED;
    const std::vector<uint8_t>* bytes = Fetch(f->type);
    if (!bytes) return E_FAIL;
    HGLOBAL block = nullptr;
    if (f->format == CF_UNICODETEXT) {
      std::u16string text = DropTextToUtf16(bytes->data(), bytes->size());
      text.push_back(u'\0');
      block = NewGlobalBlock(text.data(), text.size() * sizeof(char16_t));
    } else if (f->format == CF_TEXT) {
      size_t n = 0;
      while (n < bytes->size() && (*bytes)[n]) ++n;
      const std::vector<uint8_t> text = Utf8ToClipboardText(bytes->data(), n);
      block = NewGlobalBlock(text.data(), text.size());
    } else {
      block = NewGlobalBlock(bytes->data(), bytes->size());
    }
    if (!block) return E_OUTOFMEMORY;
    *medium = STGMEDIUM{TYMED_HGLOBAL, block, nullptr};
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override {
    if (!enumerator) return E_POINTER;
    *enumerator = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> list;
    for (const DropFormat& f : formats_)
      list.push_back(FORMATETC{static_cast<CLIPFORMAT>(f.format), nullptr, DVASPECT_CONTENT, -1,
                               TYMED_HGLOBAL});
    *enumerator = new FormatEnumerator(std::move(list), 0);
    return S_OK;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  const DropFormat* Find(const FORMATETC& format) const {
    if (!(format.tymed & TYMED_HGLOBAL) || format.dwAspect != DVASPECT_CONTENT) return nullptr;
    for (const DropFormat& f : formats_)
      if (f.format == format.cfFormat) return &f;
    return nullptr;
  }
  // One fetch per type and drop: the text formats share theirs.
  const std::vector<uint8_t>* Fetch(const std::string& type) {
    for (auto& [t, bytes] : fetched_)
      if (t == type) return &bytes;
    std::vector<uint8_t> bytes;
    if (!Drv().fetchDropData(type, kLargestDropData, &bytes) || bytes.size() > kLargestDropData)
      return nullptr;
    fetched_.emplace_back(type, std::move(bytes));
    return &fetched_.back().second;
  }

  std::vector<DropFormat> formats_;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> fetched_;
  bool readable_ = false;
  ULONG refs_ = 1;
};

uint32_t RegisteredFormat(const std::string& name) { return RegisteredClipboardFormat(name); }

// The drag in progress over one of our top-level windows.
struct ForeignDrag {
  zar::platform::NativeWindowId top = 0;
  ForeignDataObject* data = nullptr;
  bool offersFiles = false;
  HWND targetWnd = nullptr;
  IDropTarget* target = nullptr;  // held while the pointer is over it
  HWND filesWnd = nullptr;        // a window that accepts dropped files, where no target is
  DWORD effect = DROPEFFECT_NONE;
  uint32_t proposed = 0;
  POINT at{0, 0};
};

ForeignDrag& Drag() {
  static auto* drag = new ForeignDrag;
  return *drag;
}

IDropTarget* LiveTarget(const ForeignDrag& d) {
  return d.target && DropTargetOf(d.targetWnd) == d.target ? d.target : nullptr;
}

void ForgetTarget(ForeignDrag& d, bool tellLeave) {
  if (tellLeave)
    if (IDropTarget* t = LiveTarget(d)) t->DragLeave();
  if (d.target) d.target->Release();
  d.target = nullptr;
  d.targetWnd = nullptr;
}

void EndDrag(ForeignDrag& d, bool tellLeave) {
  ForgetTarget(d, tellLeave);
  if (d.data) d.data->Release();
  d = ForeignDrag{};
}

std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return std::string();
  return name;
}

bool TakesDrops(HWND hwnd) {
  const Window* w = Find(hwnd);
  if (!w) return false;
  if (DropTargetOf(hwnd) || (w->exStyle & WS_EX_ACCEPTFILES)) return true;
  for (HWND child : w->children)
    if (TakesDrops(child)) return true;
  return false;
}

}  // namespace

namespace zar::core {

void UpdateDropAware(HWND hwnd) {
  const HWND top = TopOf(hwnd);
  const Window* w = Find(top);
  if (!w || !w->nativeCreated) return;
  Drv().setDropAware(NativeId(top), TakesDrops(top));
}

void InputForeignDragEnter(platform::NativeWindowId id, const std::vector<std::string>& types) {
  ForeignDrag& d = Drag();
  EndDrag(d, true);  // a drag that never left: its target hears leave
  if (!FromNativeId(id)) return;
  d.top = id;
  d.data = new ForeignDataObject(DropFormatsFor(types, RegisteredFormat));
  for (const std::string& t : types) d.offersFiles = d.offersFiles || t == kUriListType;
}

uint32_t InputForeignDragPosition(platform::NativeWindowId id, int screenX, int screenY,
                                  uint32_t proposedAction) {
  ForeignDrag& d = Drag();
  Window* top = FromNativeId(id);
  if (!d.data || d.top != id || !top) return DROPEFFECT_NONE;
  d.proposed = proposedAction;
  d.at = POINT{screenX, screenY};
  const DWORD allowed = EffectsAllowedFor(proposedAction);
  bool blocked = false;
  HWND hit = HitTestForInput(d.at, &blocked);
  if (blocked || TopOf(hit) != top->handle) hit = nullptr;
  const HWND targetWnd = RegisteredDropTargetAt(hit);
  IDropTarget* found = targetWnd ? DropTargetOf(targetWnd) : nullptr;
  const POINTL at{screenX, screenY};
  d.filesWnd = nullptr;
  if (found && found == LiveTarget(d) && targetWnd == d.targetWnd) {
    DWORD effect = allowed;
    if (found->DragOver(MK_LBUTTON, at, &effect) != S_OK) effect = DROPEFFECT_NONE;
    d.effect = effect & allowed;
  } else {
    ForgetTarget(d, true);
    d.effect = DROPEFFECT_NONE;
    if (found) {
      d.target = found;
      d.targetWnd = targetWnd;
      found->AddRef();
      DWORD effect = allowed;
      if (found->DragEnter(d.data, MK_LBUTTON, at, &effect) != S_OK) effect = DROPEFFECT_NONE;
      d.effect = effect & allowed;
    } else if (d.offersFiles) {
      HWND w = hit;
      while (w && !(Find(w)->exStyle & WS_EX_ACCEPTFILES)) w = Find(w)->parent;
      d.filesWnd = w;
      if (w) d.effect = DROPEFFECT_COPY;
    }
  }
  return ActionForEffect(d.effect, proposedAction);
}

void InputForeignDragLeave(platform::NativeWindowId id) {
  ForeignDrag& d = Drag();
  if (d.top == id) EndDrag(d, true);
}

uint32_t InputForeignDrop(platform::NativeWindowId id) {
  ForeignDrag& d = Drag();
  if (!d.data || d.top != id) return DROPEFFECT_NONE;
  uint32_t action = DROPEFFECT_NONE;
  IDropTarget* t = LiveTarget(d);
  if (t && d.effect != DROPEFFECT_NONE) {
    DWORD effect = d.effect;
    d.data->setReadable(true);
    if (t->Drop(d.data, 0, POINTL{d.at.x, d.at.y}, &effect) == S_OK)
      action = ActionForEffect(effect, d.proposed);
    d.data->setReadable(false);
    ForgetTarget(d, false);  // a drop ends the target's drag: no leave after it
  } else if (d.filesWnd && d.effect != DROPEFFECT_NONE && Find(d.filesWnd)) {
    std::vector<uint8_t> bytes;
    if (Drv().fetchDropData(kUriListType, kLargestDropData, &bytes) &&
        bytes.size() <= kLargestDropData) {
      std::vector<std::u16string> paths;
      for (const std::string& p : DecodeUriList(bytes.data(), bytes.size(), HostName()))
        paths.push_back(win::Utf8ToUtf16(p));
      if (!paths.empty() && InputDropFiles(id, d.at.x, d.at.y, paths)) action = DROPEFFECT_COPY;
    }
  }
  EndDrag(d, true);
  return action;
}

}  // namespace zar::core
