// The common file dialogs: GetOpenFileNameW/A and GetSaveFileNameW/A with the platform's
// OPENFILENAME record and CommDlgExtendedError.
//
// Headless form: no dialog is shown. Each call records the request it was given and takes the
// user's answer from a queue that a test fills (zar::commdlg below); an empty queue answers as
// if the user cancelled. A confirmed answer is the path the user typed or picked; the dialog
// then does what the platform's does with it: it appends "." and lpstrDefExt when the file name
// has no extension, and stores the result in lpstrFile with nFileOffset and nFileExtension set.
// A result that does not fit nMaxFile units with its terminator fails with FNERR_BUFFERTOOSMALL
// and the size needed (terminator included) in the first unit of lpstrFile, as on the platform.
//
// The A forms take 8-bit texts as the OS's bytes (UTF-8), like the kernel's A calls.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct tagOFNW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter;        // pairs of 0-terminated texts (name, pattern), ended by an empty one
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPWSTR lpstrFile;           // in: the initial name (may be empty); out: the chosen path
  DWORD nMaxFile;             // units of lpstrFile, terminator included
  LPWSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCWSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
};
typedef tagOFNW OPENFILENAMEW;
typedef tagOFNW* LPOPENFILENAMEW;

struct tagOFNA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
typedef tagOFNA OPENFILENAMEA;
typedef tagOFNA* LPOPENFILENAMEA;

// The record size of the platform version without the Windows 2000 extras, as 32-bit callers
// give it. Accepted besides sizeof(the record); anything else fails with CDERR_STRUCTSIZE.
#define OPENFILENAME_SIZE_VERSION_400W 76
#define OPENFILENAME_SIZE_VERSION_400A 76

// Flags (recorded; the headless form validates nothing against the file system).
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_EXPLORER 0x00080000

// CommDlgExtendedError codes.
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

// Non-zero when the user confirmed; 0 on cancel or failure (see CommDlgExtendedError).
BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn);
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn);
BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn);
BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn);
// The error of the calling thread's last dialog call: 0 after a confirmation or a cancel.
DWORD CommDlgExtendedError();

namespace zar::commdlg {

// What the user does with the next dialog.
struct FileDialogAnswer {
  bool confirmed = false;
  std::u16string path;  // what the user typed or picked (confirmed only)
};

// What a dialog call was asked to show, as UTF-16 texts (the A forms' texts converted).
struct FileDialogRequest {
  bool save = false;  // GetSaveFileName rather than GetOpenFileName
  bool wide = true;   // the W form
  DWORD structSize = 0;
  HWND owner = nullptr;
  HINSTANCE instance = nullptr;
  std::vector<std::u16string> filter;  // the filter texts in order: name, pattern, name, ...
  DWORD filterIndex = 0;
  bool customFilter = false;
  std::u16string initialFile;  // lpstrFile's text on entry
  DWORD maxFile = 0;
  bool fileTitle = false;
  std::u16string initialDir;
  std::u16string title;
  DWORD flags = 0;
  bool hasDefExt = false;
  std::u16string defExt;
  bool hook = false;
  bool hasTemplateName = false;
  std::u16string templateName;  // empty for a numeric template name
};

// The queue is process-wide and safe to use from any thread.
void PushFileDialogAnswer(const FileDialogAnswer& answer);
void ClearFileDialogAnswers();
size_t PendingFileDialogAnswers();
// The request of the last dialog call (false before the first one, and after ForgetRequests).
bool LastFileDialogRequest(FileDialogRequest* request);
void ForgetFileDialogRequests();

}  // namespace zar::commdlg
