// The pointer cursor of the library, chosen by number: 0 none, 1 to 13 the platform's system
// cursors (arrow, text beam, wait, cross, up arrow, size, icon, the two diagonal, horizontal and
// vertical resize arrows, move, forbidden), 14 a fully transparent 32 x 32 cursor, and 15 and
// above a cursor built from the picture of that number.
//
// The library keeps the current number and one cursor it built itself (the blank or a picture
// cursor), which it destroys when it builds or selects another. This state is process-wide and,
// like every cursor call, belongs to the user-interface thread.
#pragma once

#include <vector>

#include "foundation/ZARPoint.h"

// Selects the cursor and returns the previous current number. 14 leaves the current number as
// it was (it hides the pointer without forgetting which cursor to show again). A picture that
// cannot become a cursor (narrower than 8 or wider than 256 pixels, a mask picture, one that did
// not load) changes nothing.
int ZARSetCursor(int id);
// True: the current cursor again; false: the blank cursor.
void ZARShowCursor(bool show);
// The pointer position in screen coordinates; false on failure.
bool ZARGetCursorPos(ZARPoint* point);

class ZARPicture;

namespace zar::cursor {

// The two planes of a cursor built from a picture, top row first, most significant bit first.
// Each row holds the picture's width / 8 bytes (pixels past a multiple of 8 are dropped), padded
// to a whole number of 16-bit words with transparent bits (AND 1, XOR 0) as the platform's
// CreateCursor reads them. A transparent pixel (first byte 0x80) has AND bit 1, a white one
// (second byte not 0) XOR bit 1, a black one neither. The hotspot is the last pixel in storage
// order whose third byte is 0x80, else (0, 0).
struct CursorPlanes {
  int width = 0;  // pixels: a multiple of 8
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  int bytesPerRow = 0;  // even
  std::vector<unsigned char> andPlane;
  std::vector<unsigned char> xorPlane;
};

// False for a picture narrower than 8 or wider than 256 pixels, a mask picture, or one that did
// not load.
bool PlanesFromPicture(const ZARPicture& picture, CursorPlanes* planes);

}  // namespace zar::cursor
