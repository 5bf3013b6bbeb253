// Integer types, handles and records of the window system's programming interface.
// DWORD, UINT and LONG are 32-bit on every build; WPARAM, LPARAM and LRESULT are pointer-sized.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Sets the integer widths, handle types, packing macros and records that the rest of the interface
// is written in. Message parameters travel as pointer-sized integers, and the macros pack two
// 16-bit halves into them and take them out again. The records are plain data without
// constructors, so their fields hold nothing definite until someone fills them.
typedef uint32_t DWORD;
typedef uint32_t ULONG;
typedef uint32_t UINT;
typedef int32_t LONG;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef int BOOL;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
// Signed on purpose: failure codes have the top bit set and so are negative, which a simple sign
// test can tell from success.
typedef int32_t HRESULT;
typedef uint16_t ATOM;
// A type distinct from char16_t, so text held in a std::u16string has to be converted unit by unit
// or cast.
typedef unsigned short WCHAR;   // 16-bit text: UTF-16 code units
typedef uint32_t COLORREF;
typedef int64_t LONGLONG;

typedef char* LPSTR;
typedef const char* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Opaque handles: incomplete tags with the platform's names; their values are table keys, never
// addresses, so a stale or forged handle is refused instead of dereferenced.
struct HWND__;
struct HINSTANCE__;
struct HMENU__;
struct HDC__;
struct HGLRC__;
struct HCURSOR__;
struct HICON__;
struct HBITMAP__;
struct HIMC__;
struct HDROP__;
struct HKEY__;
// Each tag is a separate type, so passing an HMENU where an HWND is expected does not compile.
typedef HWND__* HWND;
typedef HINSTANCE__* HINSTANCE;
// The same type as HINSTANCE, so the application instance can be returned as a module without a
// cast.
typedef HINSTANCE HMODULE;
typedef HMENU__* HMENU;
typedef HDC__* HDC;
typedef HGLRC__* HGLRC;
typedef HCURSOR__* HCURSOR;
typedef HICON__* HICON;
typedef HBITMAP__* HBITMAP;
typedef void* HGDIOBJ;  // any graphics object converts to it, as on the platform
typedef HIMC__* HIMC;
typedef HDROP__* HDROP;
typedef HKEY__* HKEY;
// The typed handles convert to this implicitly, but getting one back takes a cast, and the
// compiler no longer catches a mix-up.
typedef void* HANDLE;
typedef void* HGLOBAL;
typedef void* HLOCAL;
typedef HANDLE HBRUSH;

// All bits set, so it differs from null; a test for null does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
// 0x00030005 gives 3 here and 5 from LOWORD. Bits above the low 32 are ignored.
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))
// Each half is cut to 16 bits first, so a negative low half cannot spill into the high one:
// MAKELONG(-1, 2) is 0x0002FFFF. The shift is done unsigned and only the result becomes signed.
#define MAKELONG(a, b) (static_cast<LONG>(static_cast<DWORD>(static_cast<WORD>(a)) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
// The step through DWORD stops sign extension on 64-bit builds: with a high half of 0x8000 the
// result is 0x80000000, not 0xFFFFFFFF80000000.
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELRESULT(l, h) (static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(l, h))))
// Packed points: each half is a signed 16-bit number; only the low 32 bits count.
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
// The cast to short restores the sign: a high half of 0xFFF6 gives -10, as happens left of or
// above the origin. Plain HIWORD would give 65526.
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))
// Signed as well: 0xFF88 gives -120.
#define GET_WHEEL_DELTA_WPARAM(wp) (static_cast<short>(HIWORD(wp)))
#define GET_KEYSTATE_WPARAM(wp) (LOWORD(wp))
// Carries a 16-bit number in a pointer argument. The result must not be dereferenced;
// IS_INTRESOURCE tells it from real text.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
// True when nothing is set above the low 16 bits, as for MAKEINTRESOURCEA(101), and for null too.
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)

struct tagPOINT {
  LONG x;
  LONG y;
};
struct tagSIZE {
  LONG cx;
  LONG cy;
};
// Right and bottom edges are exclusive.
struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
typedef tagPOINT POINT;
typedef tagPOINT* LPPOINT;
typedef tagSIZE SIZE;
typedef tagRECT RECT;
typedef tagRECT* LPRECT;
typedef const tagRECT* LPCRECT;

// Same fields as tagPOINT but an unrelated type, so a POINTL must be copied to a POINT field by
// field.
struct tagPOINTL {
  LONG x;
  LONG y;
};
typedef tagPOINTL POINTL;

struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
typedef tagMSG MSG;
typedef tagMSG* LPMSG;

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
// A dialog procedure: TRUE when it handled the message (for WM_INITDIALOG: the answer).
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

struct tagCREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  // Height comes before width, and y before x, so a positional initialiser must follow this order.
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};
typedef tagCREATESTRUCTA CREATESTRUCTA;
typedef tagCREATESTRUCTA CREATESTRUCT;
typedef tagCREATESTRUCTA* LPCREATESTRUCT;

struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};
typedef tagWNDCLASSA WNDCLASSA;
typedef tagWNDCLASSA WNDCLASS;

struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
typedef tagPAINTSTRUCT PAINTSTRUCT;
typedef tagPAINTSTRUCT* LPPAINTSTRUCT;

struct tagWINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};
typedef tagWINDOWPLACEMENT WINDOWPLACEMENT;

struct tagMINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};
typedef tagMINMAXINFO MINMAXINFO;

struct tagMEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
};
typedef tagMEASUREITEMSTRUCT MEASUREITEMSTRUCT;
typedef tagMEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;

struct tagDRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};
typedef tagDRAWITEMSTRUCT DRAWITEMSTRUCT;
typedef tagDRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

struct tagWINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};
typedef tagWINDOWPOS WINDOWPOS;

struct tagCOMPOSITIONFORM {
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
};
typedef tagCOMPOSITIONFORM COMPOSITIONFORM;

// One 64-bit value in two halves: (high << 32) | low, with high widened before the shift. High 1
// and low 2 make 4294967298.
struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
typedef _FILETIME FILETIME;

// Device-independent bitmaps.
struct tagBITMAPINFOHEADER {
  // The size of this header in bytes, 40 for the fields here.
  DWORD biSize;
  LONG biWidth;
  // Positive means the rows run bottom-up, negative top-down; take the absolute value for the row
  // count.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
typedef tagBITMAPINFOHEADER BITMAPINFOHEADER;
// Blue comes first in memory, the reverse of a COLORREF, whose lowest byte is red.
struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
typedef tagRGBQUAD RGBQUAD;
struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // Stands for a table of as many entries as the bitmap needs, so sizeof covers just one. A
  // 256-colour bitmap needs 40 + 256 * 4 = 1064 bytes before its pixels.
  RGBQUAD bmiColors[1];
};
typedef tagBITMAPINFO BITMAPINFO;
typedef tagBITMAPINFO* LPBITMAPINFO;

// The C runtime's stream record; the platform's headers call it _iobuf.
typedef FILE* ZARFilePtr;
