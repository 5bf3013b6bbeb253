// The dialog file's records: written from the model, and read back for a dump.
//
// A dialog record: the header length L (the bytes from x through the control count), x, y,
// width, height, minimum width and height, flags, the caption's unit count N (terminator
// included; 0 without a caption), the caption, the control count, then the control records:
// a type code, the body's length, the body. The body begins with the common control record: id,
// left, top, right, bottom, flags, alignment, font, the text's unit count and units, the
// tooltip's unit count and units; the family's fields and any further bytes follow.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/zarrc/DialogModel.h"

namespace zar::rc {

std::vector<uint8_t> EncodeDialog(const DialogRecord& dialog);
std::vector<uint8_t> EncodeControlBody(const ControlRecord& control);

// The offset table and the records, in number order, appended to the file's header. False
// (with the reason) when the file would not fit 32-bit offsets.
bool AppendDialogRecords(const std::map<int32_t, DialogRecord>& dialogs,
                         std::vector<uint8_t>* file, std::string* error);

// Reads the records of a dialog file (header included). A record that the script's structured
// form would not write back byte for byte is kept raw; findings that the dump cannot reproduce
// (records out of order, offsets outside the file) go to *problems.
void DecodeDialogRecords(const std::vector<uint8_t>& file,
                         std::map<int32_t, DialogRecord>* dialogs,
                         std::vector<std::string>* problems);

}  // namespace zar::rc
