// Dropped data as a dialog's target side reads them: a block another program sends (any bytes,
// any size, none at all), offered or not in the format the control takes, as global memory or
// another medium, dropped anywhere on the dialog. The control under the point gets the block
// only when the drop is one it takes, reads it within its size, and the receiver's copy is
// freed once (the sanitizers watch).
#include <cstdint>
#include <cstring>

#include "controls/ZARControl.h"
#include "dragdrop/ZARClipboardFormat.h"
#include "dragdrop/ZARDragDropHelper.h"
#include "dragdrop/ZARIDataObject.h"
#include "fuzz/FuzzResourceSet.h"
#include "platform/win/kernel.h"
#include "platform/win/window.h"
#include "window/ZARDialog.h"

namespace {

using zar::fuzz::Broken;

const ZARClipboardFormat& Format() {
  static const ZARClipboardFormat format(ZARString("ZarGui fuzz drop"));
  return format;
}

// Another program's data object: each GetData hands out a new block of the input's bytes with
// no release object, as the platform's data transfer gives them to a receiver.
class ForeignData : public IDataObject {
 public:
  ForeignData(const uint8_t* bytes, size_t size, bool offered, DWORD tymed, bool noBlock)
      : bytes_(bytes), size_(size), offered_(offered), tymed_(tymed), noBlock_(noBlock) {}
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT QueryGetData(FORMATETC* format) override {
    return offered_ && format && format->cfFormat == Format().GetWindowsCipboardFormat()
               ? S_OK
               : DV_E_FORMATETC;
  }
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    HGLOBAL block = nullptr;
    // Another medium carries no global block (its handle is something else altogether).
    if (!noBlock_ && tymed_ == TYMED_HGLOBAL) {
      block = GlobalAlloc(GMEM_MOVEABLE, size_);
      if (!block) return E_OUTOFMEMORY;
      if (size_) {
        std::memcpy(GlobalLock(block), bytes_, size_);
        GlobalUnlock(block);
      }
      ++handedOut;
    }
    *medium = STGMEDIUM{tymed_, block, nullptr};
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return S_OK; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
  int handedOut = 0;

 private:
  const uint8_t* bytes_;
  size_t size_;
  bool offered_;
  DWORD tymed_;
  bool noBlock_;
};

// A control that takes the fuzz format and reads a dropped block as a host does: as 16-bit
// units up to the first 0, never past the block's size.
class Reader : public ZARControl, public ZARDragDropHelper {
 public:
  Reader(ZARDialog* dialog, int id, const ZARRect& rect)
      : ZARControl(dialog, id, rect, 0, 0, 0), ZARDragDropHelper(Format()) {}
  void OnDragReserved(ZARPoint) override {}
  bool OnDropData(void* handle) override {
    ++received;
    const SIZE_T size = GlobalSize(handle);
    if (!handle || size == 0) Broken("a control got an empty block");
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(handle));
    if (!bytes) Broken("a dropped block does not lock");
    units = 0;
    for (SIZE_T i = 0; i + 1 < size; i += 2, ++units)
      if ((bytes[i] | bytes[i + 1]) == 0) break;
    GlobalUnlock(handle);
    return (units & 1) == 0;
  }
  int received = 0;
  size_t units = 0;
};

ZARDialog* g_dialog = nullptr;
Reader* g_reader = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zar::fuzz::OpenPrivateSet("dropdata_set", ".zrd");
  g_dialog = new ZARDialog(nullptr, 1);
  if (!g_dialog->Create(WS_POPUP)) Broken("the dialog does not open");
  g_reader = new Reader(g_dialog, 700, ZARRect(20, 20, 120, 80));
  g_dialog->AddControl(g_reader);
  g_reader->RegisterDragDrop(g_reader);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // The first byte chooses the drop: offered or not, the medium, a block or none; the next two
  // where on the dialog it lands.
  const uint8_t how = data[0];
  const bool offered = (how & 1) != 0;
  const DWORD tymed = (how & 2) ? TYMED_HGLOBAL : static_cast<DWORD>((how >> 4) & 7);
  const bool noBlock = (how & 4) != 0;
  ZARRect window;
  g_dialog->GetWindowRect(&window);
  const POINTL at{window.left + data[1] % 200, window.top + data[2] % 100};
  ForeignData foreign(data + 3, size - 3, offered, tymed, noBlock);
  const int before = g_reader->received;
  DWORD effect = 0xFF;
  if (g_dialog->DragEnter(&foreign, MK_LBUTTON, at, &effect) != S_OK) Broken("enter failed");
  if (effect != DROPEFFECT_NONE && effect != DROPEFFECT_COPY) Broken("an effect beyond copy");
  if (g_dialog->Drop(&foreign, 0, at, &effect) != S_OK) Broken("drop failed");
  const bool got = g_reader->received != before;
  if (got && !(offered && tymed == TYMED_HGLOBAL && !noBlock && size > 3))
    Broken("a drop reached the control that it does not take");
  if (effect == DROPEFFECT_COPY && !got) Broken("a drop succeeded without the control");
  if (ZARWnd::pCurrentDragData) Broken("the dragged data object outlives the drop");
  // The receiver's copies were freed by the dialog (a leak would show at exit).
  return 0;
}
