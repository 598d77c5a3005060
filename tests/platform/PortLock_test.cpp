/*
 * Checks that one port name can be locked once at a time, whether the second attempt comes from
 * the same process or another one. Each test points XDG_RUNTIME_DIR at a folder of its own, and
 * the locks go into lumodesk-locks below it, so tests share no locks. A lock ends with its object
 * or with the process that holds it.
 */
#include "PortLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace {

// A run-time folder of the test's own.
class PortLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.Made());
    folder_ = temp_.Path();
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  }
  CTempFolder temp_{"lumo-lock"};
  std::string folder_;
};

TEST_F(PortLockTest, ASecondLockOfOnePortIsRefusedUntilTheFirstIsGone) {
  std::unique_ptr<CPortLock> first, second, other;
  ASSERT_EQ(CPortLock::Acquire("socket:/a/LUMO8.sock", first), PortLockResult::Locked);
  EXPECT_EQ(CPortLock::Acquire("socket:/a/LUMO8.sock", second), PortLockResult::InUse);
  EXPECT_EQ(second, nullptr);
  // Same file name in another folder: the lock goes by the whole port name.
  EXPECT_EQ(CPortLock::Acquire("socket:/b/LUMO8.sock", other), PortLockResult::Locked);
  first.reset();
  EXPECT_EQ(CPortLock::Acquire("socket:/a/LUMO8.sock", second), PortLockResult::Locked);
  EXPECT_EQ(PortLockFolder(), folder_ + "/lumodesk-locks");
}

TEST_F(PortLockTest, AProcessThatDiesHoldingALockLeavesThePortFree) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    std::unique_ptr<CPortLock> lock;
    const char held = CPortLock::Acquire("system:LUMO8", lock) == PortLockResult::Locked ? 1 : 0;
    [[maybe_unused]] ssize_t n = write(ready[1], &held, 1);
    pause();  // killed, never leaves by itself
    _exit(0);
  }
  char held = 0;
  // Blocks until the child has tried its lock, so the attempt below can't come first.
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 1);
  std::unique_ptr<CPortLock> lock;
  EXPECT_EQ(CPortLock::Acquire("system:LUMO8", lock), PortLockResult::InUse);
  kill(child, SIGKILL);
  // kill only sends the signal; the lock is sure to be gone once the child has ended.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(CPortLock::Acquire("system:LUMO8", lock), PortLockResult::Locked);
  close(ready[0]);
  close(ready[1]);
}

TEST_F(PortLockTest, ALockFolderOthersCouldWriteToIsNotUsed) {
  const std::string locks = folder_ + "/lumodesk-locks";
  ASSERT_EQ(mkdir(locks.c_str(), 0777), 0);
  // The umask cuts the mode given to mkdir, so it is set again.
  ASSERT_EQ(chmod(locks.c_str(), 0777), 0);
  std::unique_ptr<CPortLock> lock;
  EXPECT_EQ(CPortLock::Acquire("system:LUMO8", lock), PortLockResult::Unavailable);
  EXPECT_EQ(lock, nullptr);
}

}  // namespace
