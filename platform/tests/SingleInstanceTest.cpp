// One running copy per user: a later start's message reaches the first copy, and the claim
// passes on once the first gives it up.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <future>
#include <string>

#include "platform/tests/FileTestFolder.h"
#include "platform/win32/SingleInstance.h"

namespace {

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("LAYVANE_HOME", home_.path().c_str(), 1); }
  void TearDown() override { ReleaseSingleInstance(); }
  TempFolder home_;
};

TEST_F(SingleInstanceTest, ALaterStartsMessagesReachTheFirstInOrder) {
  ASSERT_EQ(ClaimSingleInstance("layvane-test", ""), InstanceClaim::kFirst);
  std::string message;
  EXPECT_FALSE(TakeInstanceMessage(&message));
  // Later starts run on other threads here; the claim is held by this descriptor alone.
  for (const char* path : {"/courses/Hole One.lyc", ""}) {
    auto sent = std::async(std::launch::async, [path] { return SendToRunningInstance("layvane-test", path); });
    EXPECT_TRUE(sent.get()) << path;
  }
  ASSERT_TRUE(TakeInstanceMessage(&message));
  EXPECT_EQ(message, "/courses/Hole One.lyc");
  ASSERT_TRUE(TakeInstanceMessage(&message));
  EXPECT_EQ(message, "");
  EXPECT_FALSE(TakeInstanceMessage(&message));
}

TEST_F(SingleInstanceTest, AnOverlongMessageIsRefusedAndNothingIsQueued) {
  ASSERT_EQ(ClaimSingleInstance("layvane-test", ""), InstanceClaim::kFirst);
  const std::string huge(70 * 1024, 'x');
  EXPECT_FALSE(std::async(std::launch::async, [&] { return SendToRunningInstance("layvane-test", huge); }).get());
  std::string message;
  EXPECT_FALSE(TakeInstanceMessage(&message));
}

TEST_F(SingleInstanceTest, TheClaimPassesOnOnceGivenUp) {
  ASSERT_EQ(ClaimSingleInstance("layvane-test", ""), InstanceClaim::kFirst);
  ReleaseSingleInstance();
  EXPECT_EQ(ClaimSingleInstance("layvane-test", ""), InstanceClaim::kFirst);
  // The folder holding the socket is the user's alone.
  const std::string folder = SingleInstanceFolder("layvane-test");
  EXPECT_EQ(folder, home_.path() + "/run");
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
