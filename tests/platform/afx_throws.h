// Test helper: whether a call throws the class library's exception E by pointer.
#pragma once

#include "platform/afx/CException.h"

// Runs f; true when it threw an E*. Any CException* caught is Delete()d, as a catch site must.
template <typename E, typename F>
bool ThrowsAfx(F&& f) {
  try {
    f();
  } catch (E* e) {
    e->Delete();
    return true;
  } catch (CException* e) {
    e->Delete();
  }
  return false;
}
