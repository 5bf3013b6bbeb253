// The numbers the demo's code and its resource script (demo.zrc) share: dialogs, controls and
// strings. A number changed here is changed in demo.zrc too.
#pragma once

namespace zar::demo {

// Dialogs.
enum {
  kMainDialog = 1,
  kModalDialog = 2,
  kResizableDialog = 3,
};

// Controls of the main dialog.
enum {
  kOpenModalButton = 101,
  kOpenResizableButton = 102,
  kStatusLabel = 150,
};

// Controls of the resizable dialog.
enum {
  kResizableCloseButton = 301,
};

// The demo's own strings.
enum {
  kStringAppName = 100,
  kStringReady = 101,
  kStringModalOK = 102,
  kStringModalCancel = 103,
};

}  // namespace zar::demo
