// The tabbed dialog's page of text fields: a multi-line edit field whose text wraps and scrolls
// with its own bar, and a combo box of colours whose list drops down in a window of its own.
// The page's controls are in the dialog's TAB "Text" block of demo.zrc.
#pragma once

#include <vector>

#include "examples/demo/DemoPlayer.h"

class ZARDialog;

namespace zar::demo {

// The combo box's colours, from the demo's string.
void FillTextPage(ZARDialog* tabs);

// The scripted run's steps with the page: the tabbed dialog opened and the page chosen by its
// tab, lines typed into the multi-line field until its bar scrolls them, Page Up, a colour
// chosen from the combo box's list, Down on the closed list, Escape closing the open list
// (and not the dialog), the dialog closed.
std::vector<TDemoStep> TextPageScript();

}  // namespace zar::demo
