// The contact sheet: every picture of the skin with all its parts, enlarged and at 1x, and a
// row of controls put together from the pieces the way the library lays them out, to judge
// the look as a whole.
#pragma once

#include <vector>

#include "tools/skingen/Canvas.h"
#include "tools/skingen/Skin.h"

namespace zar::skingen {

Canvas ContactSheet(const std::vector<SkinPicture>& pictures);

}  // namespace zar::skingen
