// The drop-source interface every window embeds: Escape cancels a drag, a released left button
// drops it, and no effect shows the library's forbidden sign. The reference count is counted and
// never frees the object, which lives with its window.
#pragma once

#include "platform/win/ole.h"

class ZARIDropSource : public IDropSource {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  // Any effect: the platform's default cursors; none: cursor 13 of the library, the forbidden sign.
  HRESULT GiveFeedback(DWORD effect) override;

 private:
  ULONG m_nSourceRefs = 0;
};
