// The numbers the demo's code and its resource script (demo.zrc) share: dialogs, controls and
// strings. A number changed here is changed in demo.zrc too.
#pragma once

namespace zar::demo {

// Dialogs.
enum {
  kMainDialog = 1,
  kModalDialog = 2,
  kResizableDialog = 3,
  kListsDialog = 4,
  kViewDialog = 5,     // the frame's view
  kToolBarDialog = 6,  // the tool bar docked at the top
  kStatusBarDialog = 7,
  kTabsDialog = 8,
  kDragDropDialog = 9,
  kOpenGLDialog = 10,  // the spinning cube
};

// The frame's own commands beside those of its menus (below): the Tools menu, the tool bar and
// the accelerators Ctrl+D and Ctrl+P. The string of the same number is the command's hint.
enum {
  kCommandControls = 500,    // shows the controls dialog
  kCommandProgress = 520,    // a progress run on the status bar
  kCommandViewColour = 540,  // the view's context menu: its text colour
  kCommandOpenGL = 560,      // opens the OpenGL window
};

// Controls of the view and the status bar.
enum {
  kViewLabel = 401,
  kStatusPaneHint = 601,
  kStatusPaneRun = 602,
};

// The frame's picture: its icon (32 rows of packed pixels).
enum { kFrameIconPicture = 400 };

// Controls of the main dialog.
enum {
  kOpenModalButton = 101,
  kOpenResizableButton = 102,
  kRepeatButton = 103,
  kRepeatLabel = 104,
  kIconButton = 105,
  kDoubleIconButton = 106,
  kToggleButton = 108,
  kDoubleIconSecondAction = 109,
  kTwoStateCheckBox = 110,
  kThreeStateCheckBox = 111,
  kGroupCheckBox = 112,
  kRadioSmall = 120,
  kRadioMedium = 121,
  kRadioLarge = 122,
  kGroup = 140,
  kGroupLabel = 141,
  kStatusLabel = 150,
  kEdit = 160,
  kSlider = 161,
  kScrollBar = 162,
  kOpenListsButton = 114,
  kOpenTabsButton = 170,
};

// Controls of the list dialog.
enum {
  kListsSorted = 401,
  kListsMultiple = 402,
  kListsChoice = 403,
  kListsCloseButton = 404,
  kListsTree = 407,
};

// Controls of the drag-and-drop dialog, and the commands of its expandable button's tools.
enum {
  kDragDropSource = 501,
  kDragDropTarget = 502,
  kDragDropMenuButton = 503,
  kDragDropToolButton = 504,
  kDragDropStatus = 505,
  kToolPen = 511,
  kToolBrush = 512,
  kToolRubber = 513,
};

// Controls of the modal dialog.
enum {
  kModalCheckBox = 211,
};

// Controls of the OpenGL window: the note shown where there is no renderer.
enum {
  kOpenGLNote = 1001,
};

// Controls of the resizable dialog.
enum {
  kResizableCloseButton = 301,
  kResizableFrame = 303,
};

// The frame's menus (menu 1 the bar, menu 2 the context menu) and their commands; each
// command's hint is the string of its number.
enum {
  kMainMenu = 1,
  kContextMenu = 2,
  kCommandNew = 1001,
  kCommandOpen = 1002,
  kCommandSave = 1003,
  kCommandSaveAs = 1004,
  kCommandExit = 1005,
  kCommandUndo = 1011,
  kCommandCut = 1012,
  kCommandCopy = 1013,
  kCommandPaste = 1014,
  kCommandStatusBar = 1021,
  kCommandToolBar = 1022,
  kCommandAbout = 1031,
  kCommandMessageBoxes = 1032,
};

// Controls of the tabbed dialog: the tab control, then each page's controls.
enum {
  kTabs = 801,
  // Page "Numbers".
  kTabsNumberField = 811,
  kTabsNumberButton = 812,
  kTabsNumberSlider = 813,
  kTabsValueLabel = 814,
  // Page "Text".
  kTabsNotes = 831,
  kTabsColour = 832,
  // Page "Tree".
  kTabsTree = 841,
};

// The demo's own strings.
enum {
  kStringAppName = 100,
  kStringReady = 101,
  kStringModalOK = 102,
  kStringModalCancel = 103,
  kStringRepeated = 104,
  kStringTwoStates = 105,
  kStringThreeStates = 106,
  kStringSize = 107,
  kStringToggle = 108,
  kStringIconButton = 109,
  kStringDoubleFirst = 110,
  kStringDoubleSecond = 111,
  kStringResizableOpen = 112,
  kStringTabsOpen = 113,
  kStringValue = 128,  // "Value: %s"
  kStringOff = 120,   // 121 on, 122 undecided: by check state
  kStringSmall = 123,  // 124 medium, 125 large: by radio button
  kStringUp = 126,     // 127 down
  kStringChosen = 130,
  kStringFruitsSelected = 131,
  kStringFruits = 132,
  kStringColours = 133,
  kStringProgressCaption = 541,
  kStringProgressDone = 542,
  kStringAboutText = 543,
  kStringColourText = 544,
  kStringRuns = 545,
  kStringBoxInformation = 546,  // 547 question, 548 warning, 549 error
  kStringBoxQuestion = 547,
  kStringBoxWarning = 548,
  kStringBoxError = 549,
  kStringBoxAnsweredYes = 550,
  kStringBoxAnsweredNo = 551,
};

}  // namespace zar::demo
