/*
 * Sorts each incoming message into probe, hover or command, and supplies defaults that decline, so
 * a class overrides only the handlers it needs.
 */
#include "menu/ZARMessageMapHelper.h"

#include "platform/afx/CException.h"

bool ZARMessageMapHelper::ProcessZARMessage(int code, int id, void* data, bool flag) {
  try {
    // The flag is tested before the code, so a probe with code 9 ends here too.
    if (!flag) return OnZARCommandProbe(code, id);
    if (code == kHover) return OnZARHover(id, data != nullptr);
    return OnZARCommand(code, id, data);
  } catch (CException* e) {
    e->Delete();  // the platform's exceptions are thrown by pointer and end where caught
    return true;
  } catch (...) {
    return true;
  }
}

bool ZARMessageMapHelper::OnZARCommand(int, int, void*) { return false; }

bool ZARMessageMapHelper::OnZARHover(int, bool) { return false; }

bool ZARMessageMapHelper::OnZARCommandProbe(int, int) { return false; }

bool ZARMessageMapHelper::ZARMessageMap(int, int, void*, bool) { return false; }
