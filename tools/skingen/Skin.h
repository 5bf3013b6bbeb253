// The default skin: every fixed picture that the library's controls and frames draw, made by
// code so that the look can be changed in one place and the PNGs made again.
#pragma once

#include <string>
#include <vector>

#include "tools/skingen/Canvas.h"

namespace zar::skingen {

struct SkinPicture {
  int number = 0;
  std::string file;  // PNG file name in the skin folder
  std::string use;   // what draws it, for the script's comments and the README
  int parts = 1;
  bool mask = false;  // one coverage byte a pixel (written as a grey PNG)
  Canvas image;       // the parts stacked from top to bottom
  int PartHeight() const { return image.height() / parts; }
  // A picture with a pixel that is not opaque carries the transparency flag.
  bool Transparent() const { return !mask && image.HasTransparency(); }
};

// The pictures in ascending number order. Fails loudly (throws std::logic_error) when a
// picture's parts disagree in size, which is a mistake in the generator itself.
std::vector<SkinPicture> BuildSkin();

}  // namespace zar::skingen
