// The watch lumo8-sim keeps on the program that started it, on both systems: it sees a process
// it watches end, and refuses an id no process has.

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cstdint>

#include "ProcessWatch.h"

namespace {

// A process that does nothing until it is ended: on Windows this test program started suspended,
// elsewhere a child that pauses.
class CIdleProcess {
 public:
  CIdleProcess() {
#ifdef _WIN32
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (::CreateProcessW(self, nullptr, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup, &info_)) {
      ::CloseHandle(info_.hThread);
      id_ = info_.dwProcessId;
    }
#else
    pid_ = fork();
    if (pid_ == 0) {
      for (;;) pause();
    }
    id_ = pid_;
#endif
  }
  ~CIdleProcess() { End(); }
  std::int64_t Id() const { return id_; }
  // Ended and gone: waited for, so no zombie keeps its id.
  void End() {
#ifdef _WIN32
    if (!info_.hProcess) return;
    ::TerminateProcess(info_.hProcess, 1);
    ::WaitForSingleObject(info_.hProcess, INFINITE);
    ::CloseHandle(info_.hProcess);
    info_.hProcess = nullptr;
#else
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
#endif
  }

 private:
  std::int64_t id_ = 0;
#ifdef _WIN32
  PROCESS_INFORMATION info_{};
#else
  pid_t pid_ = -1;
#endif
};

TEST(ProcessWatch, SeesAWatchedProcessEnd) {
  CIdleProcess idle;
  ASSERT_GT(idle.Id(), 0);
  CProcessWatch watch;
  ASSERT_TRUE(watch.Watch(idle.Id()));
  EXPECT_FALSE(watch.Ended());
  idle.End();
  EXPECT_TRUE(watch.Ended());
  EXPECT_TRUE(watch.Ended());
}

TEST(ProcessWatch, RefusesAnIdNoProcessHas) {
  // Beyond Linux's largest process id; on Windows an id no process of a test machine reaches.
  for (const long long pid : {0ll, -1ll, 1ll << 30, 1ll << 40}) {
    CProcessWatch none;
    EXPECT_FALSE(none.Watch(pid)) << pid;
    EXPECT_FALSE(none.Ended()) << pid;
  }
}

}  // namespace
