// The formatter of resource texts: string conversions filled from the texts given, every other
// conversion copied, and the output kept within its buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ResourceTextFormat.h"

namespace {

// Runs the resource text formatter over a table of formats, texts and buffer sizes, then over null
// texts and unusable buffers. The table test goes through Format, which builds the pointer array,
// calls the formatter and watches the unit behind the buffer. Texts are held as char16_t strings
// and only viewed as unsigned short, so the strings must outlive the call.
const unsigned short* W(const std::u16string& s) {
  return reinterpret_cast<const unsigned short*>(s.c_str());
}
const unsigned short* W(const char16_t* s) { return reinterpret_cast<const unsigned short*>(s); }

struct FormatCase {
  std::u16string format;
  std::vector<std::u16string> args;
  int units;  // buffer size, terminator included
  std::u16string expected;
};

std::u16string Format(const FormatCase& c, int* written) {
  std::vector<const unsigned short*> args;
  for (const std::u16string& a : c.args) args.push_back(W(a));
  // One unit more than the formatter is told about, filled with a marker that must survive the
  // call.
  std::vector<unsigned short> out(static_cast<size_t>(c.units) + 1, 0xA5A5);
  *written = zar::FormatResourceText(out.data(), c.units, W(c.format), args.data(),
                                     static_cast<int>(args.size()));
  EXPECT_EQ(out[static_cast<size_t>(c.units)], 0xA5A5) << "wrote past the buffer";
  // The returned count excludes the terminator, so it serves directly as the length.
  return std::u16string(out.begin(), out.begin() + *written);
}

TEST(ResourceTextFormat, FillsStringsAndCopiesEverythingElse) {
  const std::u16string sss = u"%s%s%s";
  // Precision cuts before width pads: %5.1s turns "ij" into "i" and then into four spaces and "i".
  // The clef is two units, so "ab" with it needs five units including the terminator; with four,
  // the whole pair is dropped.
  const FormatCase cases[] = {
      {u"plain", {}, 50, u"plain"},
      {u"%s and %ls and %ws", {u"a", u"b", u"c"}, 50, u"a and b and c"},
      {u"%s %s %s", {u"one"}, 50, u"one %s %s"},
      {u"100%% %s", {u"done"}, 50, u"100% done"},
      {u"%d %i %u %x %c %p %f %e %g %n %o", {u"unused"}, 60, u"%d %i %u %x %c %p %f %e %g %n %o"},
      {u"%d then %s", {u"text"}, 50, u"%d then text"},
      {u"%S %hs %hhs %lls %I64s %s", {u"w"}, 50, u"%S %hs %hhs %lls %I64s w"},
      {u"%*s %.*s %s", {u"w"}, 50, u"%*s %.*s w"},
      {u"[%5s|%-5s|%.2s|%5.1s|%05s]", {u"ab", u"cd", u"efgh", u"ij", u"k"}, 50,
       u"[   ab|cd   |ef|    i|0000k]"},
      {u"[%+ #s]", {u"x"}, 50, u"[x]"},
      {u"trailing %", {u"x"}, 50, u"trailing %"},
      {u"trailing %-5.", {u"x"}, 50, u"trailing %-5."},
      {u"trailing %l", {u"x"}, 50, u"trailing %l"},
      {u"%s", {u""}, 50, u""},
      // Cut to the buffer, never in the middle of a surrogate pair.
      {u"%s", {u"abcdef"}, 4, u"abc"},
      {u"ab𝄞", {}, 4, u"ab"},
      {u"ab𝄞", {}, 5, u"ab𝄞"},
      {u"%999999999s|", {u"x"}, 8, u"       "},
      {sss, {u"12345", u"67890", u"abc"}, 9, u"12345678"},
      {u"x", {}, 1, u""},
  };
  for (const FormatCase& c : cases) {
    int written = -1;
    std::u16string result = Format(c, &written);
    EXPECT_EQ(result, c.expected) << std::string(c.format.begin(), c.format.end());
    EXPECT_EQ(written, static_cast<int>(c.expected.size()));
  }
}

TEST(ResourceTextFormat, NullTextsAndEmptyBuffers) {
  unsigned short out[16];
  const std::u16string format = u"<%s|%s>";
  const unsigned short* args[] = {nullptr, W(u"b")};
  // The null text becomes the six units of "(null)", which with the brackets, bar and "b" makes
  // 10.
  ASSERT_EQ(zar::FormatResourceText(out, 16, W(format), args, 2), 10);
  EXPECT_EQ(std::u16string(out, out + 10), u"<(null)|b>");
  // A null format still leaves a terminated empty text in a usable buffer.
  EXPECT_EQ(zar::FormatResourceText(out, 16, nullptr, args, 2), 0);
  EXPECT_EQ(out[0], 0);
  // The marker shows that a size of zero or less writes nothing, not even a terminator.
  out[0] = 0xA5A5;
  EXPECT_EQ(zar::FormatResourceText(out, 0, W(format), args, 2), 0);
  EXPECT_EQ(zar::FormatResourceText(out, -3, W(format), args, 2), 0);
  EXPECT_EQ(out[0], 0xA5A5);
  EXPECT_EQ(zar::FormatResourceText(nullptr, 16, W(format), args, 2), 0);
}

}  // namespace
