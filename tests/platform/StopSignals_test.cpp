/*
 * Checks that stop signals are recorded instead of ending the program, and that going over the
 * file size limit doesn't end it either. Code that installs handlers or raises signals runs in a
 * forked child, whose exit code carries the result back.
 */
#include "StopSignals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a child of its own: the handlers stay with the process that installed them.
int ExitCodeOfChild(int (*body)()) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by signal 15 gives 143, so a signal that got through doesn't look like a normal
  // exit.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(StopSignals, TheFirstStopSignalIsKeptAndTheProgramGoesOn) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // Static, because a lambda that becomes a plain function pointer can't capture the loop
    // variable.
    static int sent;
    sent = signal;
    EXPECT_EQ(ExitCodeOfChild([] {
                CStopSignals& stop = CStopSignals::Install();
                if (stop.StopSignal() != 0 || CStopSignals::Caught() != 0) return 1;
                raise(sent);
                // The later signal must not replace the first: after SIGTERM the answer stays
                // SIGTERM.
                raise(SIGINT);
                char byte = 0;
                if (read(stop.NotifyFd(), &byte, 1) != 1) return 2;
                if (CStopSignals::Caught() != stop.StopSignal()) return 3;
                return stop.StopSignal();
              }),
              signal);
  }
}

TEST(StopSignals, AWriteOverTheFileSizeLimitDoesNotEndTheProgram) {
  EXPECT_EQ(ExitCodeOfChild([] {
              IgnoreFileSizeLimitSignal();
              raise(SIGXFSZ);
              return 7;
            }),
            7);
}

TEST(StopSignals, WithoutThemNothingAsksToStop) {
  EXPECT_EQ(NeverStopRequest().StopSignal(), 0);
  EXPECT_EQ(ExitCodeOfChild([] { return CStopSignals::Caught(); }), 0);
}

}  // namespace
