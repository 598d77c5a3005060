// The watch lumo8-sim keeps on the program that started it, on both systems (a process that ends
// is watched end to end in the simulator's own tests).

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "ProcessWatch.h"

namespace {

TEST(ProcessWatch, ARunningProcessIsWatchedAndAnIdNoProcessHasIsRefused) {
  CProcessWatch running;
  ASSERT_TRUE(running.Watch(getpid()));
  EXPECT_FALSE(running.Ended());
  EXPECT_FALSE(running.Ended());

  // Beyond Linux's largest process id; on Windows an id no process of a test machine reaches.
  for (const long long pid : {0ll, -1ll, 1ll << 30, 1ll << 40}) {
    CProcessWatch none;
    EXPECT_FALSE(none.Watch(pid)) << pid;
    EXPECT_FALSE(none.Ended()) << pid;
  }
}

}  // namespace
