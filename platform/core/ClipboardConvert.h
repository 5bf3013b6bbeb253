// The clipboard's predefined formats and the forms other programs use for them: text in the
// system code page with a terminating zero <-> UTF-8, and a packed device-independent bitmap
// (header, colour table, pixels) <-> a BMP file. Every input is outside data: it is read only
// within its size, and a terminator is never assumed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zar::core {

// The text of a text block: its bytes up to the first zero, or all of them when it has none.
size_t ClipboardTextLength(const uint8_t* block, size_t size);
// A text block as UTF-8 (no terminator).
std::vector<uint8_t> ClipboardTextToUtf8(const uint8_t* block, size_t size);
// UTF-8 as a text block: each character the system code page cannot hold becomes '?', invalid
// UTF-8 too; a terminating zero follows.
std::vector<uint8_t> Utf8ToClipboardText(const uint8_t* utf8, size_t size);

// The bytes a packed bitmap occupies (header, colour masks, colour table and pixel rows) as its
// header states them; 0 when the header is not a bitmap header that can be believed, or the block
// is too short for what it states.
size_t PackedBitmapSize(const uint8_t* block, size_t size);
// A packed bitmap as a BMP file (14-byte file header first); false when it is not one.
bool PackedBitmapToBmpFile(const uint8_t* block, size_t size, std::vector<uint8_t>* file);
// A BMP file as a packed bitmap: header and colour table, then the pixels from where the file
// header says they are; false when it is not one.
bool BmpFileToPackedBitmap(const uint8_t* file, size_t size, std::vector<uint8_t>* block);

}  // namespace zar::core
