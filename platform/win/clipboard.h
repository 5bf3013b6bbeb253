// The clipboard calls: one process-wide clipboard that one holder at a time opens, whose data
// are global memory blocks, one per format. A block handed to SetClipboardData belongs to the
// clipboard from then on (it frees the block when the format is replaced or the clipboard
// emptied); a block from GetClipboardData stays the clipboard's and is read in place.
//
// SetClipboardData replaces only its own format: the clipboard is not emptied first. The data
// of other programs (the X11 CLIPBOARD selection) appear under the predefined text and bitmap
// formats and under formats registered with the same name; what this program sets is offered to
// them when the clipboard is closed.
#pragma once

#include "platform/win/ole.h"
#include "platform/win/types.h"

#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif

// Fails while the clipboard is open, whoever opened it (this process or another program).
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// The opener's window (null when opened without one or not open).
HWND GetOpenClipboardWindow();
// Frees every block; the clipboard must be open.
BOOL EmptyClipboard();
// The clipboard must be open; the block becomes the clipboard's. Null (no delayed rendering), an
// invalid block or format 0 fail. Returns the block.
HANDLE SetClipboardData(UINT format, HANDLE block);
// The clipboard must be open. Null when the format is not there, or another program offered it
// and the data could not be had.
HANDLE GetClipboardData(UINT format);
// Needs no open clipboard.
BOOL IsClipboardFormatAvailable(UINT format);
// A name gives a number in the registered range 0xC000-0xFFFF shared with
// RegisterWindowMessage; the same name (any case) gives the same number; 0 on failure.
UINT RegisterClipboardFormatW(LPCWSTR name);
// The name converted from the system code page.
UINT RegisterClipboardFormatA(LPCSTR name);
// The name a registered format was first registered with, cut to size − 1 characters and
// terminated; the count copied, 0 for a predefined or unknown format.
int GetClipboardFormatNameW(UINT format, LPWSTR buffer, int size);
int GetClipboardFormatNameA(UINT format, LPSTR buffer, int size);
