// The drop-target interface every window embeds; the drag operations themselves are the
// window's. The reference count is counted and never frees the object, which lives with its
// window.
#pragma once

#include "platform/win/ole.h"

class ZARIDropTarget : public IDropTarget {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

 private:
  ULONG m_nTargetRefs = 0;
};
