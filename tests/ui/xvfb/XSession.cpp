#include "XSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "ChildProcess.h"

namespace {

// Runs `argv` with `display` set and its output thrown away; `keepFd` stays open in the child.
pid_t Spawn(std::vector<std::string> argv, const std::string& display, int keepFd = -1) {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // A test that crashes or is killed at its time limit never reaches the destructor; the server
  // and the window manager must not outlive it all the same.
#if defined(__linux__)
  prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
  if (getppid() != parent) _exit(1);
  const int null = open("/dev/null", O_RDWR);
  dup2(null, STDIN_FILENO);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keepFd) close(fd);
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

void End(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

}  // namespace

std::string CXSession::Start() {
  // -displayfd: the server takes the first display number free on this machine and writes it
  // once it accepts clients, so tests running side by side never meet on one display.
  int ready[2];
  if (pipe(ready) != 0) return "cannot make a pipe";
  server_ = Spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   "-noreset"},
                  "", ready[1]);
  close(ready[1]);
  std::string number;
  pollfd p{ready[0], POLLIN, 0};
  char c = 0;
  while (poll(&p, 1, 15000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (number.empty()) return "Xvfb did not start (is the package xvfb installed?)";
  display_ = ":" + number;

  // The system's own configuration, never the user's: it binds Alt+F4 to Close and puts the close
  // button at the right end of the title bar.
  windowManager_ = Spawn({"openbox", "--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml"}, display_);
  // The window manager announces itself on the root window once it manages the screen.
  for (int i = 0; i < 100; ++i) {
    const CProcessResult check =
        RunProcess(LUMO_XPROP, {"-root", "_NET_SUPPORTING_WM_CHECK"}, {{"DISPLAY", display_}}, 5000);
    if (check.out.find("window id") != std::string::npos) return {};
    if (waitpid(windowManager_, nullptr, WNOHANG) == windowManager_) {
      windowManager_ = -1;
      return "openbox ended at once (is the package openbox installed?)";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return "openbox did not take the screen within 5 s";
}

CXSession::~CXSession() {
  End(windowManager_);
  End(server_);
}
