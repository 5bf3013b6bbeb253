// What drivers and the test bench may ask of the clipboard beyond the platform's calls. The
// clipboard is one process-wide store of global memory blocks, one per format.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/driver.h"
#include "platform/win/types.h"

namespace zar::core {

// Drivers: another program took the system clipboard; the data this program set are dropped,
// and the clipboard's formats are from now on the other program's.
void ClipboardTakenByOtherProgram();

// Another program's whole transaction, as the test bench plays it: the clipboard is emptied and
// then holds a block of exactly these bytes per format (no terminator added). False while the
// clipboard is open.
bool ClipboardPutAsOtherProgram(const std::vector<std::pair<UINT, std::string>>& items);
// Another program holds the clipboard open (OpenClipboard fails meanwhile) or lets it go.
void ClipboardHoldAsOtherProgram(bool held);
// The whole block the clipboard holds for a format, whether open or not; false without one.
bool ClipboardBlockBytes(UINT format, std::string* bytes);
// A movable global block holding a copy of the bytes (a fixed empty one for none); null when
// memory is short.
HGLOBAL NewGlobalBlock(const void* bytes, size_t size);
// A global block of a format in the form other programs use (as the clipboard offers it to
// them); false for a format that stays inside the program or a block that is not one of it.
bool ClipboardItemFor(UINT format, HGLOBAL block, platform::ClipboardItem* item);
// The format registered under a name (UTF-8), 0 when this program has registered none; a lookup
// that registers nothing.
UINT RegisteredClipboardFormat(const std::string& name);
// Closed, empty, no other holder; registered names stay (the atom table keeps them too).
void ResetClipboardForTests();

}  // namespace zar::core
