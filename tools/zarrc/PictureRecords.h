// Pictures in zarrc: PNG files in and out, the records of the picture file (.zrb), and the
// PICTURE statements of a dumped script.
//
// A PNG becomes a picture so (and a dump writes it back so, byte for byte):
//  - 32-bit pictures: blue, green and red from the PNG's channels, the fourth byte 255 - alpha
//    (an opaque PNG pixel has transparency 0). For an ADDITIVE picture each colour byte is the
//    channel minus 128, a signed amount: mid-grey adds nothing, white adds 127, black takes 128.
//  - MASK pictures: one byte per pixel, 255 - alpha when the PNG has an alpha channel (opaque is
//    fully coloured, clear is untouched), else the grey value (black is fully coloured), which
//    needs a grey PNG or a colour one whose pixels are all grey. Row padding is zero.
//  - PARTS n: the PNG holds the n parts stacked from top to bottom, all of one height.
// Palette, grey and low-bit-depth PNGs are expanded; 16-bit samples are reduced to 8 bits.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/zarrc/PathText.h"
#include "tools/zarrc/PictureModel.h"

namespace zar::rc {

class FileBatch;

// Bytes per line of a picture of that kind and width; 0 when the width is not positive or a
// line would not fit 31 bits.
int32_t PictureLineBytes(int32_t flags, int32_t width);

// Reads the PNG at `path` into a picture of the given flags and part count. False with the
// reason (which names the file) when the PNG cannot be read or does not fit.
bool PictureFromPng(const std::string& path, int32_t flags, int32_t parts, Picture* out,
                    std::string* error);
// A window icon from a 32 x 32 PNG: 32 rows of 32 packed 3-byte pixels (blue, green, red),
// stored as a plain picture 24 pixels wide (96 bytes a line); pixels with alpha below 128 take
// the icons' transparent colour (red 58, green 110, blue 165).
bool IconPictureFromPng(const std::string& path, Picture* out, std::string* error);
// Encodes the picture's parts as one PNG (grey for a mask, RGB when every pixel is opaque, RGBA
// otherwise). False with the reason.
bool PictureToPng(const Picture& picture, std::vector<uint8_t>* png, std::string* error);

// Appends the offset table (numbers 0 up to the highest) and the records, in ascending number
// order, to the picture file's header. False when the file would pass 2 GiB, which its signed
// 32-bit offsets cannot address.
bool AppendPictureRecords(const std::map<int32_t, Picture>& pictures, std::vector<uint8_t>* file,
                          std::string* error);
// Reads the records behind the header of a picture file. Every offset and size is checked
// against the file; each record that cannot be read, or that a script could not give back,
// is reported in *problems ("picture N: ...") and what could be read is kept.
void DecodePictureRecords(const std::vector<uint8_t>& file, std::map<int32_t, Picture>* pictures,
                          std::vector<std::string>* problems);

// The PICTURE statements for the pictures, one line each, naming each one's source.
std::string PrintPictureStatements(const std::map<int32_t, Picture>& pictures);
// Gives each picture that has no source yet its PNG, NAME.picture<n>.png in the place `place`
// says, added to `batch`, and makes it the picture's source. False with the reason at the first
// that cannot be written.
bool WritePictureFiles(std::map<int32_t, Picture>* pictures, const DumpSideFiles& place,
                       FileBatch* batch, std::string* error);

}  // namespace zar::rc
