// Reads the six files of a set back into a ResourceSet, for dumping. The files are outside
// input: every offset and count is checked against the file before it is used.
#pragma once

#include <string>
#include <vector>

#include "tools/zarrc/ResourceModel.h"
#include "tools/zarrc/SetWriter.h"

namespace zar::rc {

// Reads BASE + each extension. False, with "path: reason", when a file cannot be read.
bool ReadSetImage(const std::string& base, SetImage* image, Diagnostic* error);

// Rebuilds the set from the files. Everything the script language cannot express, or that
// zarrc would write differently (so that compiling the dump would not give these bytes back),
// is reported in *problems, one message per finding, naming the file; what could be read is
// still put into *set. `base` is used in messages only.
void DecodeSetImage(const SetImage& image, const std::string& base, ResourceSet* set,
                    std::vector<Diagnostic>* problems);

}  // namespace zar::rc
