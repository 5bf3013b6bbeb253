// The modal state of a main window: while a modal dialog runs, the other windows the main window
// owns are disabled too, except those that refuse by answering WM_DISABLEMODAL with a non-zero
// value; they come back when the outermost modal state ends. Nesting is counted.
#pragma once

#include <vector>

#include "platform/win/types.h"

class CFrameModalState {
 public:
  // The first call disables every enabled top-level window whose owner chain leads to `frame`
  // and that does not refuse, and remembers them; later calls only count.
  void Begin(HWND frame);
  // The call that ends the outermost state enables again those of them that still exist.
  void End();
  BOOL InModalState() const { return m_nCount != 0; }
  const std::vector<HWND>& DisabledWindows() const { return m_disabled; }

 private:
  int m_nCount = 0;
  std::vector<HWND> m_disabled;
};
