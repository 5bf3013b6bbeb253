// Typed values and strings of ZARStream: each a 16-bit type tag (through WriteSwap), then the
// value; see ZARStream.h for the stored format.
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/win/wchar16.h"
#include "stream/ZARStream.h"

bool ZARStream::WriteTag(unsigned short tag) { return WriteSwapOK(&tag, 2); }

bool ZARStream::ReadTag(unsigned short expected) {
  unsigned short tag = 0;
  return ReadSwapOK(&tag, 2) && tag == expected;
}

bool ZARStream::ReadBool(bool& value) {
  unsigned char byte = 0;
  if (!ReadTag(TagBool) || !ReadOK(&byte, 1)) return false;
  value = byte != 0;  // any stored byte is a valid answer; only 0 is false
  return true;
}

bool ZARStream::ReadShort(short& value) {
  short v = 0;
  if (!ReadTag(TagShort) || !ReadSwapOK(&v, 2)) return false;
  value = v;
  return true;
}

bool ZARStream::ReadInt(int& value) {
  int v = 0;
  if (!ReadTag(TagInt) || !ReadSwapOK(&v, 4)) return false;
  value = v;
  return true;
}

bool ZARStream::ReadFloat(float& value) {
  float v = 0;
  if (!ReadTag(TagFloat) || !ReadSwapOK(&v, 4)) return false;
  value = v;
  return true;
}

bool ZARStream::ReadDouble(double& value) {
  double v = 0;
  if (!ReadTag(TagDouble) || !ReadSwapOK(&v, 8)) return false;
  value = v;
  return true;
}

bool ZARStream::ReadPoint(ZARPoint& value) {
  int x = 0, y = 0;
  if (!ReadTag(TagPoint) || !ReadSwapOK(&x, 4) || !ReadSwapOK(&y, 4)) return false;
  value = ZARPoint(x, y);
  return true;
}

bool ZARStream::ReadSize(ZARSize& value) {
  int cx = 0, cy = 0;
  if (!ReadTag(TagSize) || !ReadSwapOK(&cx, 4) || !ReadSwapOK(&cy, 4)) return false;
  value = ZARSize(cx, cy);
  return true;
}

bool ZARStream::ReadRect(ZARRect& value) {
  int l = 0, t = 0, r = 0, b = 0;
  if (!ReadTag(TagRect) || !ReadSwapOK(&l, 4) || !ReadSwapOK(&t, 4) || !ReadSwapOK(&r, 4) ||
      !ReadSwapOK(&b, 4))
    return false;
  value = ZARRect(l, t, r, b);
  return true;
}

bool ZARStream::ReadColor(CLR& value) {
  unsigned char rgb[3] = {};
  if (!ReadTag(TagColor) || !ReadOK(rgb, 3)) return false;
  value = CLR(rgb[0], rgb[1], rgb[2]);
  return true;
}

bool ZARStream::WriteBool(const bool& value) {
  const unsigned char byte = value ? 1 : 0;
  return WriteTag(TagBool) && WriteOK(&byte, 1);
}

bool ZARStream::WriteShort(const short& value) {
  return WriteTag(TagShort) && WriteSwapOK(&value, 2);
}

bool ZARStream::WriteInt(const int& value) { return WriteTag(TagInt) && WriteSwapOK(&value, 4); }

bool ZARStream::WriteFloat(const float& value) {
  return WriteTag(TagFloat) && WriteSwapOK(&value, 4);
}

bool ZARStream::WriteDouble(const double& value) {
  return WriteTag(TagDouble) && WriteSwapOK(&value, 8);
}

bool ZARStream::WritePoint(const ZARPoint& value) {
  return WriteTag(TagPoint) && WriteSwapOK(&value.x, 4) && WriteSwapOK(&value.y, 4);
}

bool ZARStream::WriteSize(const ZARSize& value) {
  return WriteTag(TagSize) && WriteSwapOK(&value.cx, 4) && WriteSwapOK(&value.cy, 4);
}

bool ZARStream::WriteRect(const ZARRect& value) {
  return WriteTag(TagRect) && WriteSwapOK(&value.left, 4) && WriteSwapOK(&value.top, 4) &&
         WriteSwapOK(&value.right, 4) && WriteSwapOK(&value.bottom, 4);
}

bool ZARStream::WriteColor(const CLR& value) {
  const unsigned char rgb[3] = {value.red, value.green, value.blue};
  return WriteTag(TagColor) && WriteOK(rgb, 3);
}

// Strings.

bool ZARStream::ReadStoredCount(int* count) {
  int c = 0;
  if (!ReadTag(TagString) || !ReadSwapOK(&c, 4) || c < 0) return false;
  *count = c;
  return true;
}

bool ZARStream::ReadString(unsigned short* buffer, int units) {
  int count = 0;
  if (!ReadStoredCount(&count)) return false;
  const long long start = Tell();
  const long long end = start + 2LL * count;
  const int dataEnd = DataEnd();
  if (end > dataEnd) {
    Seek(dataEnd, 0);
    return false;
  }
  const int n = buffer && units > 0 ? std::min(units, count) : 0;
  const bool read = n == 0 || ReadOK(buffer, 2 * n);
  Seek(static_cast<int>(end), 0);
  return read;
}

bool ZARStream::ReadSBCSString(char* buffer, int bytes) {
  int count = 0;
  if (!ReadStoredCount(&count)) return false;
  const long long start = Tell();
  const long long end = start + count;
  const int dataEnd = DataEnd();
  if (end > dataEnd) {
    Seek(dataEnd, 0);
    return false;
  }
  const int n = buffer && bytes > 0 ? std::min(bytes, count) : 0;
  const bool read = n == 0 || ReadOK(buffer, n);
  Seek(static_cast<int>(end), 0);
  return read;
}

bool ZARStream::WriteString(const unsigned short* text) {
  static const unsigned short kEmpty = 0;
  if (!text) text = &kEmpty;
  const size_t length = zar::wcs::len(text);
  if (length >= static_cast<size_t>(INT_MAX / 2)) return false;
  const int count = static_cast<int>(length) + 1;
  return WriteTag(TagString) && WriteSwapOK(&count, 4) && WriteOK(text, 2 * count);
}

bool ZARStream::WriteSBCSString(const char* text) {
  if (!text) text = "";
  const size_t length = std::strlen(text);
  if (length >= static_cast<size_t>(INT_MAX)) return false;
  const int count = static_cast<int>(length) + 1;
  return WriteTag(TagString) && WriteSwapOK(&count, 4) && WriteOK(text, count);
}
