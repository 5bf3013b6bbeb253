// The demo's scripted run: what a user does with the main dialog, the modal dialog and the
// resizable dialog, step by step, with what each step must have done.
#pragma once

#include <vector>

#include "examples/demo/DemoPlayer.h"

namespace zar::demo {

std::vector<TDemoStep> DemoScript();

}  // namespace zar::demo
