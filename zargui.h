// zargui.h: the whole public API of ZarGui in one include.
//
// Installed as <zargui/zargui.h>; in the source tree (add_subdirectory) it is "zargui.h". The
// headless test bench (ZarGui::testbench) is not part of it: include
// <zargui/platform/headless/testkit/Bench.h> for that.
//
// Every public header of the library is listed here; the umbrella_header test fails when one
// is missing.
#pragma once

#include "zargui_version.h"

// Foundation: geometry and colour, the wide string, arrays, platform call wrappers.
#include "foundation/CLR.h"
#include "foundation/TArray.h"
#include "foundation/ZARFindFile.h"
#include "foundation/ZARPoint.h"
#include "foundation/ZARRect.h"
#include "foundation/ZARSize.h"
#include "foundation/ZARString.h"
#include "foundation/ZARStringPool.h"
#include "foundation/ZARText.h"
#include "foundation/ZARWin32.h"

// Streams and chunk records.
#include "stream/ZARChunk.h"
#include "stream/ZARStream.h"

// The application object, its resource set, recent files and worker threads.
#include "app/TFontMapping.h"
#include "app/TNotificationQueue.h"
#include "app/ZARApplication.h"
#include "app/ZARMRUFiles.h"
#include "app/ZARThread.h"

// Rendering: the drawing surface, pictures, fonts and device contexts.
#include "render/ZARDC.h"
#include "render/ZARFont.h"
#include "render/ZAROpenGLWnd.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"

// Windows and dialogs.
#include "window/ZARBarButtonCtrl.h"
#include "window/ZARControlBar.h"
#include "window/ZARDialog.h"
#include "window/ZARFrameWnd.h"
#include "window/ZARMessageBox.h"
#include "window/ZARStatusBar.h"
#include "window/ZARTooltip.h"
#include "window/ZARWnd.h"

// Controls.
#include "controls/InlineControlRecords.h"
#include "controls/TDialogExpandedButton.h"
#include "controls/ZARAutoRepeatButtonCtrl.h"
#include "controls/ZARButtonCtrl.h"
#include "controls/ZARCheckBoxCtrl.h"
#include "controls/ZARControl.h"
#include "controls/ZARControlFactory.h"
#include "controls/ZARCursor.h"
#include "controls/ZAREditCtrl.h"
#include "controls/ZARExpandableIconButtonCtrl.h"
#include "controls/ZARMultiLineEditCtrl.h"
#include "controls/ZARComboBoxCtrl.h"
#include "controls/ZARFrameCtrl.h"
#include "controls/ZARGroupCtrl.h"
#include "controls/ZARIconButtonCtrl.h"
#include "controls/ZARKbdUpDownHelper.h"
#include "controls/ZARLabelCtrl.h"
#include "controls/ZARListBoxCtrl.h"
#include "controls/ZARMenuIconButtonCtrl.h"
#include "controls/ZARMouseHoverHelper.h"
#include "controls/ZARPictureCtrl.h"
#include "controls/ZARProgressBarCtrl.h"
#include "controls/ZARRadioButtonCtrl.h"
#include "controls/ZARScrollBarCtrl.h"
#include "controls/ZARSliderCtrl.h"
#include "controls/ZARTabCtrl.h"
#include "controls/ZARTextButtonCtrl.h"
#include "controls/ZARTreeListBox.h"
#include "controls/ZARUpDownButtonCtrl.h"
#include "controls/ZARUpDownEditCtrl.h"
#include "controls/ZARUserDisplayCtrl.h"

// Menus, accelerators and commands.
#include "menu/TMenuItem.h"
#include "menu/ZARCmdUI.h"
#include "menu/ZARMenu.h"
#include "menu/ZARMenuCmdUI.h"
#include "menu/ZARMessageMapHelper.h"

// Clipboard and drag and drop.
#include "dragdrop/ZARBitmapClipboard.h"
#include "dragdrop/ZARClipboard.h"
#include "dragdrop/ZARClipboardFormat.h"
#include "dragdrop/ZARDragDropHelper.h"
#include "dragdrop/ZARIDataObject.h"
#include "dragdrop/ZARIDropSource.h"
#include "dragdrop/ZARIDropTarget.h"
#include "dragdrop/ZARIEnumFORMATETC.h"
#include "dragdrop/ZARTextClipboard.h"

// The platform layer the library is written against: types, messages and calls, the class
// library subset, and what drivers and the headless driver offer.
#include "platform/afx/CArray.h"
#include "platform/afx/CCmdTarget.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CCriticalSection.h"
#include "platform/afx/CDialogTemplate.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFrameModalState.h"
#include "platform/afx/CHandleMap.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPoint.h"
#include "platform/afx/CPtrList.h"
#include "platform/afx/CString.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/MessageMap.h"
#include "platform/afx/WndMessageMap.h"
#include "platform/core/Clipboard.h"
#include "platform/core/ClipboardConvert.h"
#include "platform/core/CoreInspect.h"
#include "platform/core/InputSink.h"
#include "platform/driver.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessGL.h"
#include "platform/headless/PlainPixelStore.h"
#include "platform/win/clipboard.h"
#include "platform/win/codepage.h"
#include "platform/win/commdlg.h"
#include "platform/win/constants.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/gl.h"
#include "platform/win/kernel.h"
#include "platform/win/menu.h"
#include "platform/win/messages.h"
#include "platform/win/ole.h"
#include "platform/win/shellapi.h"
#include "platform/win/types.h"
#include "platform/win/wchar16.h"
#include "platform/win/window.h"
