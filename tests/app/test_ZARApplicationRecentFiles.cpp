// The application's recent-file operations work on its own list and open entries through
// LoadFile; the worker-thread list is the application's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ZARApplication.h"
#include "menu/ZARCmdUI.h"
#include "platform/headless/testkit/Bench.h"
#include "tests/app/AppTestSupport.h"

namespace {

using namespace zar::apptest;

// Stands in for a host application: opened names and menu refreshes are recorded instead of acted
// on, so the paths in the tests need not exist.
class RecordingApp : public ZARApplication {
 public:
  using ZARApplication::ZARApplication;
  void LoadFile(const unsigned short* name) override { loaded.push_back(U16(name)); }
  bool CanCloseApplication() override { return true; }
  void UpdateMRUMenu() override { ++menuUpdates; }
  std::vector<std::u16string> loaded;
  int menuUpdates = 0;
};

class ApplicationRecentFiles : public ::testing::Test {
 protected:
  // Removes the list file before the test body constructs its application, so entries left by an
  // earlier run cannot shift the indexes. A file that does not exist is no error for remove.
  void SetUp() override {
    char path[MAX_PATH];
    ZARMRUFiles().GetMRUListFilename(path);
    listFile_ = path;
    std::filesystem::remove(listFile_);
  }
  // The application is local to the test body and already destroyed here, so a list file written
  // by its destructor goes too.
  void TearDown() override { std::filesystem::remove(listFile_); }
  zar::test::Bench bench_;
  std::string listFile_;
};

TEST_F(ApplicationRecentFiles, AddedFilesOpenFromTheirCommandsAndTheMenuFollows) {
  RecordingApp app(ZARString(W(u"App")), "zr/app_good");
  app.AddToMRUFiles(W(u"/tmp/first.txt"));
  app.AddToMRUFiles(W(u"/tmp/second.txt"));
  EXPECT_EQ(app.menuUpdates, 2);
  // The newest entry comes first: after two adds, command 80 means second.txt and 81 means
  // first.txt.
  EXPECT_TRUE(app.ProcessZARMessage(ZARMessageMapHelper::kCommand, 81, nullptr, true));
  EXPECT_TRUE(app.ProcessZARMessage(ZARMessageMapHelper::kCommand, 80, nullptr, true));
  EXPECT_EQ(app.loaded, (std::vector<std::u16string>{u"/tmp/first.txt", u"/tmp/second.txt"}));
  // An empty entry names no file: nothing is opened.
  EXPECT_TRUE(app.ProcessZARMessage(ZARMessageMapHelper::kCommand, 84, nullptr, true));
  EXPECT_EQ(app.loaded.size(), 2u);
  // Dropping index 0 moves first.txt up to it. This call and the new limit each refresh the menu,
  // taking the count from 2 to 4.
  app.RemoveFromMRUFiles(0);
  app.SetMaxMRUFileNumber(3);
  EXPECT_EQ(app.menuUpdates, 4);
  EXPECT_EQ(app.GetMRUFiles()->GetMaxMRUFileNumber(), 3);
  EXPECT_EQ(U16(app.GetMRUFiles()->GetMRUItemFilename(0)), u"/tmp/first.txt");
}

TEST_F(ApplicationRecentFiles, TheApplicationStartsWithNoWorkerThreads) {
  RecordingApp app(ZARString(W(u"App")), "zr/app_good");
  // Only the constructor has run at this point.
  EXPECT_FALSE(app.HasThreads());
  EXPECT_EQ(app.GetThreads().GetSize(), 0);
}

}  // namespace
