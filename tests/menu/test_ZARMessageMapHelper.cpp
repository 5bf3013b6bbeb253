// ZARMessageMapHelper and ZARCmdUI: dispatch of the message codes, exceptions from handlers, the
// update protocol, and probes that never run the command they ask about.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "menu/ZARCmdUI.h"
#include "menu/ZARMessageMapHelper.h"
#include "platform/afx/CException.h"

namespace {

// Records what reached each handler.
class RecordingMap : public ZARMessageMapHelper {
 public:
  // Entries are kept in call order, so a test can check both which handler ran and which ran
  // first.
  std::vector<std::string> log;
  bool commandResult = false;
  bool hoverResult = false;
  // Zero means no probe is answered, because the probes in these tests carry codes from 1 up.
  int probeAnswersAt = 0;  // a probe with this code (and any id) is answered "handled"

  bool OnZARCommand(int code, int id, void* data) override {
    // The pointer is logged as present or absent, not by address, so the expected strings can be
    // fixed text.
    log.push_back("command " + std::to_string(code) + " " + std::to_string(id) +
                  (data ? " data" : " null"));
    return commandResult;
  }
  bool OnZARHover(int id, bool entered) override {
    log.push_back("hover " + std::to_string(id) + (entered ? " in" : " out"));
    return hoverResult;
  }
  bool OnZARCommandProbe(int code, int id) override {
    log.push_back("probe " + std::to_string(code) + " " + std::to_string(id));
    return code == probeAnswersAt;
  }
};

// Records what the update protocol did to the object.
class RecordingCmdUI : public ZARCmdUI {
 public:
  explicit RecordingCmdUI(int id) : ZARCmdUI(id, nullptr) {}
  std::vector<std::string> calls;
  void Enable(bool enable) override { calls.push_back(enable ? "enable" : "disable"); }
};

// The last argument of ProcessZARMessage picks the route: true runs the handler, false asks
// OnZARCommandProbe instead. Code 9 goes to OnZARHover, the other codes here to OnZARCommand.
TEST(ZARMessageMapHelper, DispatchesEachCodeToItsHandler) {
  int marker = 0;
  struct Case {
    int code;
    void* data;
    bool flag;
    const char* logged;
  };
  // For code 9 the data pointer becomes the entered flag: &marker gives "hover 5 in" and null
  // gives "hover 5 out". With the flag false, the same code 9 ends in "probe 9 5".
  const Case cases[] = {
      {2, nullptr, true, "command 2 5 null"},
      {1, &marker, true, "command 1 5 data"},
      {8, &marker, true, "command 8 5 data"},
      {20, &marker, true, "command 20 5 data"},
      {9, &marker, true, "hover 5 in"},
      {9, nullptr, true, "hover 5 out"},
      {2, nullptr, false, "probe 2 5"},  // a probe never reaches OnZARCommand
      {9, &marker, false, "probe 9 5"},
      {20, &marker, false, "probe 20 5"},
  };
  for (const Case& c : cases) {
    // A fresh map for each row keeps the log to one entry, so the comparison also fails if a
    // second handler is called.
    RecordingMap map;
    map.commandResult = true;
    map.hoverResult = true;
    map.probeAnswersAt = c.code;
    EXPECT_TRUE(map.ProcessZARMessage(c.code, 5, c.data, c.flag));
    EXPECT_EQ(map.log, std::vector<std::string>{c.logged});
  }
  // The result fields stay false here, so a false return shows that the handler's own answer is
  // passed back and not a constant true.
  RecordingMap unhandled;
  EXPECT_FALSE(unhandled.ProcessZARMessage(2, 5, nullptr, true));
  EXPECT_FALSE(unhandled.ProcessZARMessage(9, 5, nullptr, true));

  // The base class can be used as it is: its default handlers and its default probe decline.
  // Copying from a const object only has to compile and run.
  ZARMessageMapHelper plain;
  const ZARMessageMapHelper copied(plain);
  EXPECT_FALSE(plain.ProcessZARMessage(2, 1, nullptr, true));
  EXPECT_FALSE(plain.ProcessZARMessage(9, 1, &marker, true));
  EXPECT_FALSE(plain.ProcessZARMessage(2, 1, nullptr, false));
  EXPECT_FALSE(plain.ZARMessageMap(2, 1, nullptr, true));
}

// A true result means handled, so a throwing handler counts as having taken the message and
// nothing reaches the caller.
TEST(ZARMessageMapHelper, AnExceptionFromAHandlerEndsThereAsHandled) {
  struct ThrowingMap : ZARMessageMapHelper {
    int kind = 0;
    bool OnZARCommand(int, int, void*) override {
      // The three kinds cover a standard exception, a library exception thrown by pointer and a
      // plain int, which neither of the other catch types would match.
      if (kind == 0) throw std::runtime_error("handler failed");
      if (kind == 1) AfxThrowMemoryException();
      throw 42;
    }
    bool OnZARHover(int, bool) override { throw std::logic_error("hover failed"); }
    bool OnZARCommandProbe(int, int) override { AfxThrowInvalidArgException(); }
  };
  for (int kind : {0, 1, 2}) {
    ThrowingMap map;
    map.kind = kind;
    // Starts false, so the true expected below must come from the call itself.
    bool result = false;
    EXPECT_NO_THROW(result = map.ProcessZARMessage(2, 7, nullptr, true)) << kind;
    EXPECT_TRUE(result);
  }
  ThrowingMap map;
  // The hover route and then the probe route: both contain exceptions just as the command route
  // does.
  EXPECT_TRUE(map.ProcessZARMessage(9, 7, nullptr, true));
  EXPECT_TRUE(map.ProcessZARMessage(2, 7, nullptr, false));
}

TEST(ZARCmdUI, DoUpdateFollowsTheUpdateProtocol) {
  struct Case {
    bool updateHandled;  // the map handles code 20
    int probeAnswersAt;  // 0: no command handler
    bool disableIfNoHandler;
    bool result;
    std::vector<std::string> calls;
  };
  // Row three: code 20 is declined, the probe for code 2 says yes, so the result is true and
  // Enable is not called. Row four: nothing answers, so the object is disabled and the result is
  // false. Row two has the same silent map, but without disableIfNoHandler it yields true.
  const Case cases[] = {
      {true, 0, true, true, {}},
      {false, 0, false, true, {}},  // left as it was
      {false, 2, true, true, {}},
      {false, 0, true, false, {"disable"}},
  };
  for (const Case& c : cases) {
    RecordingMap map;
    map.commandResult = c.updateHandled;
    map.probeAnswersAt = c.probeAnswersAt;
    RecordingCmdUI ui(33);
    EXPECT_EQ(ui.DoUpdate(&map, c.disableIfNoHandler), c.result);
    EXPECT_EQ(ui.calls, c.calls);
    // Must be an ASSERT, since front() on an empty vector is undefined.
    ASSERT_FALSE(map.log.empty());
    EXPECT_EQ(map.log.front(), "command 20 33 data");  // the update request comes first
  }
  // A null map behaves like one without handlers. The calls are checked before the second
  // DoUpdate, so the single "disable" belongs to the first.
  RecordingCmdUI ui(33);
  EXPECT_FALSE(ui.DoUpdate(nullptr, true));
  EXPECT_EQ(ui.calls, std::vector<std::string>{"disable"});
  EXPECT_TRUE(ui.DoUpdate(nullptr, false));
}

TEST(ZARCmdUI, FindCommandHandlerProbesCodesOneToEightInOrder) {
  RecordingMap map;
  map.probeAnswersAt = 4;
  ZARCmdUI ui(12, nullptr);
  EXPECT_TRUE(ui.FindCommandHandler(&map));
  // The search stops at the first yes: with the answer at 4, codes 5 to 8 are not asked.
  EXPECT_EQ(map.log, (std::vector<std::string>{"probe 1 12", "probe 2 12", "probe 3 12",
                                               "probe 4 12"}));
  RecordingMap none;
  EXPECT_FALSE(ui.FindCommandHandler(&none));
  // With no yes at all the search runs through code 8 and gives up, leaving eight entries.
  EXPECT_EQ(none.log.size(), 8u);
  EXPECT_EQ(none.log.back(), "probe 8 12");
  EXPECT_FALSE(ui.FindCommandHandler(nullptr));
}

// A map as a host writes it: commands in OnZARCommand, no update handler. Asking whether the
// command may be offered must not run it, whatever the map answers.
TEST(ZARCmdUI, AskingAboutACommandNeverRunsIt) {
  struct DeleteAllMap : ZARMessageMapHelper {
    bool deleted = false;
    bool declares = false;  // whether the map answers probes for its command
    bool OnZARCommand(int code, int id, void* data) override {
      // An update request arrives here too, but with code 20 and non-null data, so it falls
      // through to false.
      if (code == kCommand && id == 50 && !data) {
        deleted = true;  // the real command
        return true;
      }
      return false;
    }
    bool OnZARCommandProbe(int code, int id) override {
      return declares && code == kCommand && id == 50;
    }
  };
  for (bool declares : {false, true}) {
    DeleteAllMap map;
    map.declares = declares;
    RecordingCmdUI ui(50);
    EXPECT_EQ(ui.DoUpdate(&map, true), declares);
    EXPECT_FALSE(map.deleted) << "the update ran the command";
    const std::vector<std::string> disabled{"disable"};
    EXPECT_EQ(ui.calls, declares ? std::vector<std::string>{} : disabled);
    // Proves the earlier EXPECT_FALSE means something: the same handler does set the flag when the
    // command is really sent.
    EXPECT_TRUE(map.ProcessZARMessage(ZARMessageMapHelper::kCommand, 50, nullptr, true));
    EXPECT_TRUE(map.deleted);  // the command itself still runs
  }
}

TEST(ZARCmdUI, CopiesKeepTheFields) {
  // A made-up address, compared but not dereferenced in this test.
  ZARWnd* window = reinterpret_cast<ZARWnd*>(0x1000);
  ZARCmdUI ui(77, window);
  ZARCmdUI copy(ui);
  EXPECT_EQ(copy.GetID(), 77);
  EXPECT_EQ(copy.GetWnd(), window);
  // Starts with a different id and a null window, so the assignment has to replace both fields.
  ZARCmdUI other(1, nullptr);
  other = ui;
  EXPECT_EQ(other.GetID(), 77);
  EXPECT_EQ(other.GetWnd(), window);
}

}  // namespace
