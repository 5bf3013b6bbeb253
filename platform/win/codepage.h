// Code-page conversions and 8-bit character classes with the platform's names and conventions.
//
// The system code page (CP_ACP) is Windows-1252: bytes 0x80–0x9F are the Windows-1252 characters
// (the euro sign, typographic quotes, Š, Œ, Ž, š, œ, ž, Ÿ ...); its five undefined bytes 0x81, 0x8D,
// 0x8F, 0x90 and 0x9D map to U+0081, U+008D, U+008F, U+0090 and U+009D and back, as the platform's
// table does. Converting to CP_ACP maps every other character outside the code page to the default
// character ('?' unless one is given) and sets the used-default flag; there is no "best fit"
// (Ł does not become L), as if WC_NO_BEST_FIT_CHARS were always given. A surrogate pair is one
// character and gives one default character.
//
// CP_UTF8: lone surrogates become U+FFFD; invalid UTF-8 becomes U+FFFD for each maximal invalid
// subsequence (the Unicode recommendation). With WC_ERR_INVALID_CHARS / MB_ERR_INVALID_CHARS such
// input fails with ERROR_NO_UNICODE_TRANSLATION instead.
//
// Length conventions, exactly the platform's: an input length of −1 means "zero-terminated, and
// the terminator is converted and counted"; a positive length converts exactly that many units
// (no terminator is added); 0 is invalid. An output size of 0 asks for the size needed. An output
// buffer that is too small gives 0 with ERROR_INSUFFICIENT_BUFFER (the characters that fitted are
// written). Any failure returns 0 and sets the last error (ERROR_INVALID_PARAMETER,
// ERROR_INVALID_FLAGS, ...).
//
// Character classes of 8-bit characters (IsCharAlphaA ...) read the byte as a Windows-1252
// character and classify that character as the platform's character-type table does. Letters:
// A–Z, a–z, 0x83 ƒ, 0x88 ˆ (a modifier letter, without case), 0x8A Š, 0x8C Œ, 0x8E Ž, 0x9A š, 0x9C œ,
// 0x9E ž, 0x9F Ÿ, 0xAA ª, 0xB5 µ, 0xBA º, 0xC0–0xD6, 0xD8–0xF6, 0xF8–0xFF. Digits: 0–9 and the
// superscripts 0xB2 ², 0xB3 ³, 0xB9 ¹ (the platform's table marks them as digits, so
// IsCharAlphaNumericA is true for them). Upper case: A–Z, Š Œ Ž Ÿ, 0xC0–0xD6, 0xD8–0xDE. Lower case:
// a–z, ƒ š œ ž ª µ º, 0xDF–0xF6, 0xF8–0xFF. CharUpperA/CharLowerA change only pairs that both exist in
// the code page (ß, ÿ ↔ Ÿ yes; µ, ƒ, ª, º have no upper case here and stay).
#pragma once

#include <cstddef>
#include <string>

#include "platform/win/types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

// MultiByteToWideChar flags.
#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002       // not supported: ERROR_INVALID_FLAGS
#define MB_USEGLYPHCHARS 0x00000004   // accepted and ignored
#define MB_ERR_INVALID_CHARS 0x00000008
// WideCharToMultiByte flags.
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400

// Supported code pages: CP_ACP, CP_THREAD_ACP and 1252 (Windows-1252), CP_UTF8. Others:
// ERROR_INVALID_PARAMETER. For CP_UTF8 the default character and the used-default flag must be
// null, and flags only WC_ERR_INVALID_CHARS. For Windows-1252 the flags may be
// WC_NO_BEST_FIT_CHARS, WC_COMPOSITECHECK, WC_DISCARDNS, WC_SEPCHARS and WC_DEFAULTCHAR (no
// composition is done: the input is taken as precomposed).
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multi,
                        int multiSize, LPCSTR defaultChar, BOOL* usedDefaultChar);
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multi, int multiLength, LPWSTR wide,
                        int wideSize);
UINT GetACP();  // 1252

BOOL IsDBCSLeadByte(BYTE testChar);  // FALSE: Windows-1252 has no lead bytes
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar);
BOOL IsCharAlphaA(char ch);
BOOL IsCharAlphaNumericA(char ch);
BOOL IsCharUpperA(char ch);
BOOL IsCharLowerA(char ch);
// With a pointer whose high bits are 0 (IS_INTRESOURCE), the low byte is one character and the
// converted character comes back in the low byte; otherwise the zero-terminated text is converted
// in place and the pointer returned.
LPSTR CharUpperA(LPSTR text);
LPSTR CharLowerA(LPSTR text);
DWORD CharUpperBuffA(LPSTR text, DWORD length);
DWORD CharLowerBuffA(LPSTR text, DWORD length);

namespace zar::win {

// Lossy conversions for display and OS paths: lone surrogates and invalid UTF-8 become U+FFFD; a
// null pointer gives an empty string.
std::string Utf16ToUtf8(const WCHAR* s);
std::string Utf16ToUtf8(const std::u16string& s);
std::string Utf16ToUtf8(const WCHAR* s, size_t length);
std::u16string Utf8ToUtf16(const char* s);
std::u16string Utf8ToUtf16(const std::string& s);
std::u16string Utf8ToUtf16(const char* s, size_t length);
// Exact conversions: false when the input holds a lone surrogate or invalid UTF-8 (the output is
// then unspecified).
bool Utf16ToUtf8Strict(const WCHAR* s, size_t length, std::string* out);
bool Utf8ToUtf16Strict(const char* s, size_t length, std::u16string* out);

// Length in units of a zero-terminated UTF-16 text; 0 for null.
size_t Wcslen16(const WCHAR* s);

// One Windows-1252 byte as a UTF-16 unit, and back (false when the character is not in the page).
WCHAR Cp1252ToUnicode(unsigned char byte);
bool UnicodeToCp1252(char32_t ch, unsigned char* byte);

}  // namespace zar::win
