// Shared pieces of the resource compiler's dialog tests: a script compiled to a set image, and
// the dump that must compile back to the same dialog file.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/zarrc/ByteOrder.h"
#include "tools/zarrc/ScriptParser.h"
#include "tools/zarrc/ScriptPrinter.h"
#include "tools/zarrc/SetReader.h"
#include "tools/zarrc/SetWriter.h"

namespace zar::rctest {

using namespace zar::rc;

constexpr int kDialogs = static_cast<int>(FileKind::Dialogs);

// The common record of a control without text or tooltip: 10 int32.
constexpr size_t kCommon = 40;

// The control records of dialog 0 of a compiled dialog file, from its first control's type code.
inline size_t FirstControl(const std::vector<uint8_t>& f) {
  const size_t record = GetU32(f, 256);
  return record + 4 + static_cast<size_t>(GetI32(f, record));
}

inline SetImage Compile(const std::string& script) {
  ResourceSet set;
  Diagnostic error;
  EXPECT_TRUE(ParseScript(script, "test.zrc", &set, &error)) << error.ToString();
  SetImage image;
  std::string message;
  EXPECT_TRUE(BuildSetImage(set, &image, &message)) << message;
  return image;
}

// Dump, reparse, rebuild: the dialog file's bytes must come back identical, without findings.
inline void ExpectRoundTrip(const SetImage& image, const std::string& what) {
  ResourceSet decoded;
  std::vector<Diagnostic> problems;
  DecodeSetImage(image, "set", &decoded, &problems);
  std::string all;
  for (const Diagnostic& d : problems) all += d.ToString() + "\n";
  EXPECT_TRUE(problems.empty()) << what << ":\n" << all;
  const std::string script = PrintScript(decoded);
  ResourceSet reparsed;
  Diagnostic error;
  ASSERT_TRUE(ParseScript(script, "dump.zrc", &reparsed, &error))
      << what << ": " << error.ToString() << "\n" << script;
  SetImage again;
  std::string message;
  ASSERT_TRUE(BuildSetImage(reparsed, &again, &message)) << message;
  EXPECT_EQ(again.files[kDialogs], image.files[kDialogs]) << what << "\n" << script;
}

// The script is refused on that line with that message.
inline void ExpectRefused(const std::string& script, int line, const std::string& message) {
  ResourceSet set;
  Diagnostic error;
  EXPECT_FALSE(ParseScript(script, "bad.zrc", &set, &error)) << script;
  EXPECT_EQ(error.line, line) << script;
  EXPECT_EQ(error.message, message) << script;
}

}  // namespace zar::rctest
