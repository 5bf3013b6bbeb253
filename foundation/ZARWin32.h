// Wide-character wrappers of the platform's file, module and window calls. The library keeps its
// text in 16-bit units; each wrapper has the platform call's own arguments and result with wide
// texts in their place, and goes to the platform's wide (W) call, which converts UTF-16 to the
// OS's UTF-8 and back.
//
// IsNT() tells the platform families apart. This platform has the wide family only (its version
// word has the top bit clear), so the wrappers have no 8-bit branch.
//
// TestFileExists belongs here too; it opens the file as a stream and is defined with ZARStream
// (stream/ZARStream.cpp).
#pragma once

#include "platform/win/kernel.h"
#include "platform/win/types.h"

// True on the wide-character platform family; computed once, from GetVersion, on the first call.
bool IsNT();

HANDLE ZARCreateFile(const unsigned short* name, DWORD access, DWORD shareMode,
                     LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flagsAndAttributes,
                     HANDLE templateFile);
DWORD ZARGetCurrentDirectory(DWORD bufferLength, unsigned short* buffer);
BOOL ZARSetCurrentDirectory(const unsigned short* path);
BOOL ZARDeleteFile(const unsigned short* name);
BOOL ZARRemoveDirectory(const unsigned short* path);
BOOL ZARMoveFile(const unsigned short* existing, const unsigned short* newName);
BOOL ZARCopyFile(const unsigned short* existing, const unsigned short* newName, BOOL failIfExists);
BOOL ZARGetDiskFreeSpace(const unsigned short* rootPath, DWORD* sectorsPerCluster,
                         DWORD* bytesPerSector, DWORD* freeClusters, DWORD* totalClusters);
// The name of dropped file `index` (0xFFFFFFFF: the count) into the caller's buffer of `size`.
UINT ZARDragQueryFile(HDROP__* drop, UINT index, unsigned short* buffer, UINT size);
DWORD ZARGetModuleFileName(HINSTANCE__* module, unsigned short* buffer, DWORD size);
HINSTANCE__* ZARGetModuleHandle(const unsigned short* name);
HINSTANCE__* ZARLoadLibrary(const unsigned short* name);
HINSTANCE__* ZARLoadLibraryEx(const unsigned short* name, HANDLE reserved, DWORD flags);
DWORD ZARGetShortPathName(const unsigned short* longPath, unsigned short* shortPath,
                          DWORD bufferLength);
BOOL ZARWinHelp(HWND__* owner, const unsigned short* helpFile, UINT command, ULONG_PTR data);
BOOL ZARSetWindowText(HWND__* window, const unsigned short* text);
int ZARGetWindowText(HWND__* window, unsigned short* buffer, int maxCount);

// Only the platform's predefined cursors (32512 to 32516, 32640 to 32646 and 32648, given as
// integer resource names) are loaded; any other name, a text name included, gives null.
HCURSOR__* ZARLoadCursor(HINSTANCE__* instance, const char* name);

// Asks an open or save dialog (through one of its hook procedures) for its current path, the
// dialog's get-file-path request: the result is the platform's (the length needed, terminator
// included, or a negative value on failure).
int ZARCommDlg_OpenSave_GetFilePath(HWND__* dialog, unsigned short* buffer, int size);

// The file dialogs. The file buffer must hold 260 units (the platform's path limit); on entry it
// holds the initial name (may be empty), on success the chosen path. The open dialog passes the
// default extension to the platform's dialog, which appends it to a name without one; the save
// dialog passes none and appends "." and the extension itself when the chosen file name has no
// dot and the result still fits the 260 units. The result is the platform dialog's: non-zero
// when the user confirmed.
typedef UINT_PTR (*ZARFileDialogHook)(HWND, UINT, WPARAM, LPARAM);
int ZARGetOpenFileName(HWND__* owner, HINSTANCE__* instance, const unsigned short* filter,
                       unsigned short* file, const unsigned short* initialDir,
                       const unsigned short* title, DWORD flags, const unsigned short* defExt,
                       ZARFileDialogHook hook, const unsigned short* templateName);
int ZARGetSaveFileName(HWND__* owner, HINSTANCE__* instance, const unsigned short* filter,
                       unsigned short* file, const unsigned short* initialDir,
                       const unsigned short* title, DWORD flags, const unsigned short* defExt,
                       ZARFileDialogHook hook, const unsigned short* templateName);

// Whether the file can be opened for reading (a ZARStream of type StreamFileReadRaw).
bool TestFileExists(const unsigned short* path);
