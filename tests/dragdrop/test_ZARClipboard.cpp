// The clipboard object's one transaction: opened when built, closed when destroyed or after a
// successful SetData, one holder at a time, copies that never hold the clipboard, and formats
// registered by name or predefined.
#include <gtest/gtest.h>

#include <string>

#include "dragdrop/ZARBitmapClipboard.h"
#include "dragdrop/ZARClipboard.h"
#include "dragdrop/ZARClipboardFormat.h"
#include "dragdrop/ZARTextClipboard.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/clipboard.h"

namespace {

// Whether nobody holds the clipboard: it can be opened (and is closed again at once).
bool ClipboardFree() {
  // The tests count on this failing even when the holder is a ZARClipboard in the same test.
  // Without the close that follows, the probe itself would block the next object.
  if (!OpenClipboard(nullptr)) return false;
  CloseClipboard();
  return true;
}

// Makes a stream in the writing memory mode, the kind SetData accepts. It is returned by value and
// handed to SetData as a named variable, since a test looks at it again afterwards.
ZARStream StreamOf(const std::string& bytes) {
  ZARStream stream(StreamMemoryWrite, nullptr);
  stream.Write(bytes.data(), static_cast<int>(bytes.size()));
  return stream;
}

class ClipboardObject : public ::testing::Test {
 protected:
  // Declared before the format, so the bench is already there when the format registers its name,
  // and outlives it.
  zar::test::Bench bench;
  ZARClipboardFormat custom{ZARString(reinterpret_cast<const unsigned short*>(u"Zar Test Data"))};
};

TEST_F(ClipboardObject, FormatsAreRegisteredByNameOrPredefined) {
  EXPECT_TRUE(custom.IsRegistered());
  // Windows compares format names without regard to case, so the lower-case spelling must give the
  // same number.
  EXPECT_EQ(custom.GetWindowsCipboardFormat(),
            RegisterClipboardFormatW(reinterpret_cast<LPCWSTR>(u"zar test data")));
  ZARClipboardFormat none{ZARString()};
  EXPECT_FALSE(none.IsRegistered());
  // 0 is no valid clipboard format, so it can stand for a failed registration.
  EXPECT_EQ(none.GetWindowsCipboardFormat(), 0);
  EXPECT_TRUE(ZARTextClipboard::cfText.IsRegistered());
  EXPECT_EQ(ZARTextClipboard::cfText.GetWindowsCipboardFormat(), 1);
  EXPECT_TRUE(ZARBitmapClipboard::cfBitmap.IsRegistered());
  // 8 is CF_DIB, the device-independent bitmap block, and not CF_BITMAP, which is a handle.
  EXPECT_EQ(ZARBitmapClipboard::cfBitmap.GetWindowsCipboardFormat(), 8);
}

TEST_F(ClipboardObject, HoldsTheClipboardForItsLifetime) {
  {
    ZARClipboard first(custom);
    EXPECT_TRUE(first.IsClipboardAvailable());
    EXPECT_FALSE(ClipboardFree());
    // Opening is tried in the constructor, so this object stays without the clipboard, and each
    // operation on it below must fail.
    ZARClipboard second(custom);
    EXPECT_FALSE(second.IsClipboardAvailable()) << "built while another holds the clipboard";
    EXPECT_FALSE(second.IsDataAvailable());
    ZARStream data = StreamOf("x");
    EXPECT_FALSE(second.SetData(data));
    EXPECT_FALSE(second.GetData().IsInitialized());
    EXPECT_FALSE(second.CloseClipboard()) << "it holds nothing to close";
    EXPECT_FALSE(ClipboardFree()) << "and its closing did not free the first one's hold";
  }
  EXPECT_TRUE(ClipboardFree());

  // Closing early ends the hold before the object's life does. A second close reports false, as
  // there is nothing left to let go.
  ZARClipboard early(custom);
  EXPECT_TRUE(early.CloseClipboard());
  EXPECT_FALSE(early.IsClipboardAvailable());
  EXPECT_FALSE(early.CloseClipboard());
  EXPECT_TRUE(ClipboardFree());
}

TEST_F(ClipboardObject, AnUnregisteredFormatOpensNothing) {
  ZARClipboardFormat none{ZARString()};
  // The clipboard is free here, so it is the format alone that keeps the constructor from opening
  // it.
  ZARClipboard clipboard(none);
  EXPECT_FALSE(clipboard.IsClipboardAvailable());
  EXPECT_TRUE(ClipboardFree());
  ZARStream data = StreamOf("x");
  EXPECT_FALSE(clipboard.SetData(data));
}

TEST_F(ClipboardObject, AnotherProgramHoldingTheClipboardClosesItFromTheStart) {
  // The hold must be in place before the object is built, because that is when it tries to open
  // the clipboard.
  bench.HoldClipboard(true);
  ZARTextClipboard text;
  EXPECT_FALSE(text.IsClipboardAvailable());
  EXPECT_FALSE(text.SetText(reinterpret_cast<const unsigned short*>(u"abc")));
  bench.HoldClipboard(false);
}

TEST_F(ClipboardObject, ASuccessfulSetDataGivesTheBlockAwayAndCloses) {
  ZARClipboard clipboard(custom);
  ZARStream data = StreamOf("payload");
  ASSERT_TRUE(clipboard.SetData(data));
  EXPECT_FALSE(clipboard.IsClipboardAvailable());
  EXPECT_TRUE(ClipboardFree());
  // After success the block belongs to the clipboard. A stream still holding it could change or
  // free memory it no longer owns.
  EXPECT_FALSE(data.IsInitialized()) << "the stream no longer holds the block";
  std::string block;
  ASSERT_TRUE(bench.ClipboardBlock(custom.GetWindowsCipboardFormat(), &block));
  EXPECT_EQ(block, "payload") << "the block ends where the data do";

  // This can open although the first object is still alive, because the successful SetData closed
  // the clipboard.
  ZARClipboard reader(custom);
  EXPECT_TRUE(reader.IsDataAvailable());
  ZARStream in = reader.GetData();
  // The zeroed array ends the text for the string comparison, as the block carries no terminator.
  // Read returns the 7 bytes present, not the 16 asked for.
  char bytes[16] = {};
  EXPECT_EQ(in.Read(bytes, sizeof bytes), 7);
  EXPECT_STREQ(bytes, "payload");
}

TEST_F(ClipboardObject, SetDataTakesOnlyAWritingMemoryStream) {
  ZARClipboard clipboard(custom);
  // Differs from the accepted streams in its mode. Since the refusal keeps the clipboard open, the
  // same object could still be given a proper stream.
  ZARStream reading(StreamMemoryRead, nullptr);
  EXPECT_FALSE(clipboard.SetData(reading));
  EXPECT_TRUE(clipboard.IsClipboardAvailable()) << "a refused block leaves the clipboard held";
}

TEST_F(ClipboardObject, ACopyNeverHoldsTheClipboard) {
  {
    ZARClipboard original(custom);
    {
      // The inner scope makes the copy die first. If its destructor closed the clipboard, the
      // original would lose its hold while still in use.
      ZARClipboard copy(original);
      EXPECT_FALSE(copy.IsClipboardAvailable());
      EXPECT_TRUE(original.IsClipboardAvailable());
    }
    EXPECT_FALSE(ClipboardFree()) << "the copy's end did not close the original's hold";
    EXPECT_TRUE(original.IsClipboardAvailable());
  }
  EXPECT_TRUE(ClipboardFree());

  // Assigning lets go of what the target held first.
  ZARClipboard target(custom);
  // An unregistered format gives a source that holds nothing, so the free clipboard at the end can
  // only come from the target closing its own hold during the assignment.
  ZARClipboardFormat none{ZARString()};
  ZARClipboard source(none);
  target = source;
  EXPECT_FALSE(target.IsClipboardAvailable());
  EXPECT_TRUE(ClipboardFree());
}

}  // namespace
