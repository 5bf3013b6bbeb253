// ZARMessageBox: the library's own message box, a modal dialog built in code and drawn in the
// library's look: an optional icon, the message word-wrapped beside it and a row of text buttons
// at the bottom right. It takes the platform message box's type bits and answers with the
// platform's button codes, so callers use it as they would the platform's:
//
//   type & 0xF0   0x10 error (picture 89), 0x20 question (88), 0x30 warning (86),
//                 0x40 information (87), anything else no icon
//   type & 0x0F   the button set (ButtonSet below)
//
// The buttons' texts are strings of the application's string file: OK 0, Cancel 1, Abort 6,
// Retry 7, Ignore 8, Yes 9, No 11, Yes to All 10, No to All 12. The button with identifier i
// answers i - 101 (IDOK 1 ... IDNO 7, 10 and 11 for the two "to All" buttons).
//
// Keys: Space is the default answer (as Enter is), Escape the cancel answer; a letter answers
// with the button it names when the box has that button: A Abort, else Yes to All, else No to
// All; C Cancel; I Ignore; N No, else No to All; O OK; R Retry; Y Yes, else Yes to All.
#pragma once

#include <initializer_list>

#include "foundation/ZARString.h"
#include "window/ZARDialog.h"

// Shows the message box modally over the parent (null: the application's main window) and
// returns its answer: 0 when a box of sets 12 to 15 is closed without a button. The pointer
// shows the arrow meanwhile and its previous cursor afterwards.
int ZARMessageBox(ZARWnd* parent, const unsigned short* text, const unsigned short* caption,
                  unsigned type);

class ZARMessageBoxDlg : public ZARDialog {
 public:
  // The button identifiers; each answers identifier - 101.
  enum {
    IdIcon = 100,
    IdText = 101,
    IdOKButton = 102,
    IdCancelButton = 103,
    IdAbortButton = 104,
    IdRetryButton = 105,
    IdIgnoreButton = 106,
    IdYesButton = 107,
    IdNoButton = 108,
    IdYesToAllButton = 111,
    IdNoToAllButton = 112,
  };
  // Layout, in the window's own coordinates.
  enum {
    kButtonWidth = 60,
    kButtonHeight = 19,
    kButtonPitch = 72,   // 12 pixels between buttons
    kButtonMargin = 8,   // from the last button to the right edge and the row to the bottom
    kTop = 42,           // of the icon and the text
    kIconLeft = 16,
    kTextLeft = 20,
    kIconGap = 8,        // between the icon and the text
    kMinWidth = 116,
    kMinHeight = 120,
    kBaseHeight = 79,    // caption, margins and the button row around the text's lines
  };

  // Parent, message, caption, type bits, where the answer goes (the caller sets it to 0). Null
  // texts are empty; a null result keeps the answer inside the dialog (GetResult).
  ZARMessageBoxDlg(ZARWnd* parent, const unsigned short* text, const unsigned short* caption,
                   unsigned type, int* result);

  // Places and sizes the window, sets the caption and creates the controls.
  void SetupWindow() override;
  // A click of one of the buttons stores its answer and ends the box as OnOK does. Not handled
  // (false), as the platform's command routing expects of a dialog.
  bool OnZARCommand(int code, int id, void* data) override;
  // True for the clicks OnZARCommand acts on; nothing happens.
  bool OnZARCommandProbe(int code, int id) override;
  void OnZARKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  // Stores the set's default answer unless a button gave one, and ends the dialog with 1.
  void OnOK() override;
  // Stores the set's cancel answer in place of any other, and ends the dialog with 2.
  void OnCancel() override;

  // The box's own slots, in order.
  // The window's screen position and size for its text, icon and button set.
  virtual void ComputePositionAndSize(int& x, int& y, int& width, int& height);
  // The icon, the text and the buttons, in a window of the current size.
  virtual void CreateControls();

  // The buttons of a set (type & 0x0F), left to right; 0 ends the list.
  static const int* ButtonSet(unsigned set);
  // The answer OnOK stores when no button gave one (0: none) and the one OnCancel stores.
  static int DefaultResult(unsigned set);
  static int CancelResult(unsigned set);
  // The icon picture of the type bits; -1: none.
  static int IconPicture(unsigned type);
  // The string number of a button's text; -1 for an identifier that is no button.
  static int ButtonTextString(int id);
  // The narrowest window that holds the set's button row.
  static int ButtonRowWidth(unsigned set);

  const ZARString& GetMessageText() const { return m_strText; }
  const ZARString& GetCaption() const { return m_strCaption; }
  unsigned GetType() const { return m_nType; }
  int GetIconPicture() const { return m_nIcon; }
  int GetResult() const { return *m_pResult; }

 protected:
  // The width of the icon picture (0 without an icon or when it does not load).
  int IconWidth() const;
  // Posts the click of the first of the buttons the box has; false when it has none of them.
  bool ClickFirstOf(std::initializer_list<int> ids);

  ZARString m_strText;
  ZARString m_strCaption;
  unsigned m_nType;
  int* m_pResult;
  int m_nIcon;

 private:
  int m_ownResult = 0;
};
