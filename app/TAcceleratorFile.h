// TAcceleratorFile: the application's reading of the accelerator file (.zra) — the 256-byte
// header, the record count at 256 and the records at 260 + 12 × n (key, modifier flags,
// command) — and the running of an accelerator's command on the frame window.
//
// The file is outside input: a count that is negative or larger than the records the file
// holds ends the search at the last whole record, reported as a failure (false).
#pragma once

#include <cstdio>

class ZARWnd;

namespace TAcceleratorFile {

// The modifier bits of a record.
enum EModifiers { kShift = 0x04, kCtrl = 0x08, kAlt = 0x10 };

// The first record, in file order, whose key is `key` and whose Ctrl, Shift and Alt bits are
// set exactly when those keys are down (`modifiers` gives which are); false with none, or when
// the file cannot be read up to it.
bool FindKey(FILE* file, int key, int modifiers, int* command);
// The first record for the command: its key and modifier flags.
bool FindCommand(FILE* file, int command, int* key, int* modifiers);
// The modifiers down now, from the asynchronous key state.
int ModifiersDown();
// Offers the command's update request to the window's map, disables it when nothing handles
// the request and the map has no handler for the command, and sends it when still enabled.
// Whether the command was sent.
bool RunCommand(ZARWnd* frame, int command);

}  // namespace TAcceleratorFile
