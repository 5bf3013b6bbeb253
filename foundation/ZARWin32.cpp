/*
 * Passes file, module and window calls straight to the platform's wide functions, arguments and
 * results unchanged. Three places add logic of their own: the cursor loader filters its ids, the
 * dialog path query clamps its size, and the two file dialogs share one routine. That routine
 * fills the platform's dialog structure, runs the open or save dialog on the caller's buffer and,
 * after a confirmed save, may extend the name in place. The only state kept between calls is the
 * cached answer of IsNT.
 */
#include "foundation/ZARWin32.h"

#include "platform/win/commdlg.h"
#include "platform/win/messages.h"
#include "platform/win/shellapi.h"
#include "platform/win/window.h"

bool IsNT() {
  // The top bit alone decides: a version word of 0x80000004 gives false, 0x00000004 gives true.
  static const bool wide = (GetVersion() & 0x80000000u) == 0;
  return wide;
}

// Failure comes back as INVALID_HANDLE_VALUE, not null, so a null test does not catch it.
HANDLE ZARCreateFile(const unsigned short* name, DWORD access, DWORD shareMode,
                     LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flagsAndAttributes,
                     HANDLE templateFile) {
  return CreateFileW(name, access, shareMode, security, disposition, flagsAndAttributes,
                     templateFile);
}

// The length counts 16-bit units, not bytes: a 520-byte buffer is passed as 260.
DWORD ZARGetCurrentDirectory(DWORD bufferLength, unsigned short* buffer) {
  return GetCurrentDirectoryW(bufferLength, buffer);
}

BOOL ZARSetCurrentDirectory(const unsigned short* path) { return SetCurrentDirectoryW(path); }

BOOL ZARDeleteFile(const unsigned short* name) { return DeleteFileW(name); }

BOOL ZARRemoveDirectory(const unsigned short* path) { return RemoveDirectoryW(path); }

BOOL ZARMoveFile(const unsigned short* existing, const unsigned short* newName) {
  return MoveFileW(existing, newName);
}

BOOL ZARCopyFile(const unsigned short* existing, const unsigned short* newName, BOOL failIfExists) {
  return CopyFileW(existing, newName, failIfExists);
}

BOOL ZARGetDiskFreeSpace(const unsigned short* rootPath, DWORD* sectorsPerCluster,
                         DWORD* bytesPerSector, DWORD* freeClusters, DWORD* totalClusters) {
  return GetDiskFreeSpaceW(rootPath, sectorsPerCluster, bytesPerSector, freeClusters,
                           totalClusters);
}

DWORD ZARGetModuleFileName(HINSTANCE__* module, unsigned short* buffer, DWORD size) {
  return GetModuleFileNameW(module, buffer, size);
}

HINSTANCE__* ZARGetModuleHandle(const unsigned short* name) { return GetModuleHandleW(name); }

HINSTANCE__* ZARLoadLibrary(const unsigned short* name) { return LoadLibraryW(name); }

HINSTANCE__* ZARLoadLibraryEx(const unsigned short* name, HANDLE reserved, DWORD flags) {
  return LoadLibraryExW(name, reserved, flags);
}

DWORD ZARGetShortPathName(const unsigned short* longPath, unsigned short* shortPath,
                          DWORD bufferLength) {
  return GetShortPathNameW(longPath, shortPath, bufferLength);
}

UINT ZARDragQueryFile(HDROP__* drop, UINT index, unsigned short* buffer, UINT size) {
  return DragQueryFileW(drop, index, buffer, size);
}

BOOL ZARWinHelp(HWND__* owner, const unsigned short* helpFile, UINT command, ULONG_PTR data) {
  return WinHelpW(owner, helpFile, command, data);
}

BOOL ZARSetWindowText(HWND__* window, const unsigned short* text) {
  return SetWindowTextW(window, text);
}

int ZARGetWindowText(HWND__* window, unsigned short* buffer, int maxCount) {
  return GetWindowTextW(window, buffer, maxCount);
}

HCURSOR__* ZARLoadCursor(HINSTANCE__* instance, const char* name) {
  // A text name is a real pointer and is turned away before the cast below, which therefore only
  // sees values that fit 16 bits. Null passes here as id 0 and fails the range test.
  if (!IS_INTRESOURCE(name)) return nullptr;
  const auto id = static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name));
  const bool predefined =
      (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32646) || id == 32648;
  return predefined ? LoadCursorA(instance, name) : nullptr;
}

int ZARCommDlg_OpenSave_GetFilePath(HWND__* dialog, unsigned short* buffer, int size) {
  // WPARAM is unsigned, so a size of -1 would otherwise reach the dialog as a huge capacity.
  const WPARAM units = size > 0 ? static_cast<WPARAM>(size) : 0;
  return static_cast<int>(
      SendMessageW(dialog, CDM_GETFILEPATH, units, reinterpret_cast<LPARAM>(buffer)));
}

namespace {

// Serves both as the capacity told to the dialog and as the limit when an extension is appended;
// the two must agree with the caller's buffer.
constexpr DWORD kFileUnits = MAX_PATH;

// Null counts as empty, so a null default extension appends nothing.
size_t Length(const unsigned short* s) {
  size_t n = 0;
  if (s)
    while (s[n]) ++n;
  return n;
}

// "." and the extension after a file name without a dot, when the result and its terminator
// still fit the buffer: a cut-off name would name another file.
void AppendDefaultExtension(unsigned short* file, const unsigned short* defExt) {
  const size_t extLength = Length(defExt);
  if (extLength == 0) return;
  const size_t length = Length(file);
  // Start of the last path component, so that a dot in a folder name does not count: for "/a.b/c"
  // it is 5, and only "c" is searched.
  size_t name = 0;
  for (size_t i = 0; i < length; ++i)
    if (file[i] == '/' || file[i] == '\\') name = i + 1;
  // Any dot will do, a leading or trailing one too: ".profile" and "name." stay as they are.
  for (size_t i = name; i < length; ++i)
    if (file[i] == '.') return;
  // Name, dot, extension and terminator: with "txt", a name of 255 units needs exactly 260 and is
  // extended, while one of 256 needs 261 and is left alone.
  if (length + 1 + extLength + 1 > kFileUnits) return;
  file[length] = '.';
  for (size_t i = 0; i < extLength; ++i) file[length + 1 + i] = defExt[i];
  file[length + 1 + extLength] = 0;
}

int RunFileDialog(bool save, HWND__* owner, HINSTANCE__* instance, const unsigned short* filter,
                  unsigned short* file, const unsigned short* initialDir,
                  const unsigned short* title, DWORD flags, const unsigned short* defExt,
                  ZARFileDialogHook hook, const unsigned short* templateName) {
  OPENFILENAMEW ofn = {};
  // The structure's older, shorter size, without the members added at its end later.
  ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
  ofn.hwndOwner = owner;
  ofn.hInstance = instance;
  ofn.lpstrFilter = filter;
  ofn.lpstrCustomFilter = nullptr;
  ofn.nFilterIndex = 0;
  ofn.lpstrFile = file;
  ofn.nMaxFile = kFileUnits;
  ofn.lpstrFileTitle = nullptr;
  ofn.lpstrInitialDir = initialDir;
  ofn.lpstrTitle = title;
  ofn.Flags = flags;
  // Withheld when saving, so that the dialog does not append by its own rules before
  // AppendDefaultExtension applies its dot and length tests.
  ofn.lpstrDefExt = save ? nullptr : defExt;
  ofn.lpfnHook = hook;
  ofn.lpTemplateName = templateName;
  const BOOL result = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  // After a cancelled or failed dialog the buffer is not touched again. The result does not tell
  // whether an extension was added; the caller finds the final name in the buffer.
  if (result && save) AppendDefaultExtension(file, defExt);
  return result;
}

}  // namespace

int ZARGetOpenFileName(HWND__* owner, HINSTANCE__* instance, const unsigned short* filter,
                       unsigned short* file, const unsigned short* initialDir,
                       const unsigned short* title, DWORD flags, const unsigned short* defExt,
                       ZARFileDialogHook hook, const unsigned short* templateName) {
  return RunFileDialog(false, owner, instance, filter, file, initialDir, title, flags, defExt,
                       hook, templateName);
}

int ZARGetSaveFileName(HWND__* owner, HINSTANCE__* instance, const unsigned short* filter,
                       unsigned short* file, const unsigned short* initialDir,
                       const unsigned short* title, DWORD flags, const unsigned short* defExt,
                       ZARFileDialogHook hook, const unsigned short* templateName) {
  return RunFileDialog(true, owner, instance, filter, file, initialDir, title, flags, defExt,
                       hook, templateName);
}
