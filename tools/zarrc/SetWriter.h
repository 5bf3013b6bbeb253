// Turns a ResourceSet into the bytes of its six files, and writes them beside each other as
// BASE.zrf … BASE.zrs.
//
// Layout of every file: a 256-byte header whose first 32-bit word is the language word (the
// rest is zero), then, except for the accelerator file, a table of 32-bit offsets indexed by
// resource number, from 0 up to the highest number used (-1 for numbers without a record),
// then the records in ascending number order. The accelerator file holds a record count at
// byte 256 and the records behind it. All integers are little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/zarrc/ResourceModel.h"

namespace zar::rc {

// The contents of the six files, indexed by FileKind.
struct SetImage {
  std::array<std::vector<uint8_t>, kFileKindCount> files;
};

// False (with the reason) only when the set does not fit 32-bit file offsets.
bool BuildSetImage(const ResourceSet& set, SetImage* image, std::string* error);

// Writes BASE + each extension, creating missing folders. The six files are written under
// temporary names and renamed into place only when all six are written, so a failure leaves the
// older set whole. False with "path: reason".
bool WriteSetImage(const SetImage& image, const std::string& base, std::string* error);

}  // namespace zar::rc
