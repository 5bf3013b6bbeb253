// Files dropped on a window from the desktop or another program: the drop handle that
// WM_DROPFILES carries, and its queries.
#pragma once

#include "platform/win/types.h"

// Marks a window as accepting dropped files (the extended style WS_EX_ACCEPTFILES).
void DragAcceptFiles(HWND hwnd, BOOL accept);
// With index 0xFFFFFFFF: the number of files. With a null buffer: the length of file `index`
// without its terminator. Otherwise copies as much of the name as fits `size` units with a
// terminator and returns the units copied. 0 for a bad handle or index. The 8-bit form gives
// the OS's bytes (UTF-8).
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size);
// The drop point in the client coordinates of the window it was dropped on; TRUE when it lies
// in the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
// Releases the handle; later queries fail.
void DragFinish(HDROP drop);
