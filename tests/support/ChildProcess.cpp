/*
 * Starts programs with fork and execv and talks to them through pipes and signals. Spawn does the
 * child's side for three users: RunProcess, which waits for the end, CBackgroundProcess, which
 * waits at most for a ready line, and CSignalledProcess, which leaves signalling and waiting to
 * the caller. Collect drains both output pipes under a deadline and leaves reaping to its caller.
 * In the two classes a pid_ of -1 means that no program is held, and it is set back once waitpid
 * has run.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

// In the parent this returns the child's pid, or -1 when fork fails; the child never returns from
// it.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const Environment& extra, int outFd,
            int errFd) {
  pid_t pid = fork();
  if (pid != 0) return pid;
#if defined(__linux__)
  // A test that dies leaves nothing running (a private jackd would hold one of the machine's
  // eight JACK server places).
  prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
  int devNull = open("/dev/null", O_RDONLY);
  dup2(devNull, STDIN_FILENO);
  dup2(outFd, STDOUT_FILENO);
  dup2(errFd, STDERR_FILENO);
  // Set after the fork, so the additions and overrides reach the child but not the test process.
  for (const auto& [name, value] : extra) setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from the
  // parent, which would otherwise run or be written twice; 127 is also the shell's code for a
  // command not found.
  _exit(127);
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Both outputs into the strings until both pipes close; the child is killed at the deadline.
void Collect(pid_t pid, int outFd, int errFd, CProcessResult& result, int timeoutMs);

// The steady clock keeps deadlines right when the system time is changed.
long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

CProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args, const Environment& extra,
                          int timeoutMs) {
  CProcessResult result;
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return result;
  pid_t pid = Spawn(program, args, extra, out[1], err[1]);
  // While the parent holds a write end, the pipes never report end of file, and Collect would run
  // on to its deadline.
  close(out[1]);
  close(err[1]);
  // Draining comes before waitpid, because a child blocked on a full pipe would never end.
  Collect(pid, out[0], err[0], result, timeoutMs);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = ExitCodeOf(status);
  return result;
}

namespace {

void Collect(pid_t pid, int outFd, int errFd, CProcessResult& result, int timeoutMs) {
  const long long deadline = NowMs() + timeoutMs;
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    long long left = deadline - NowMs();
    if (left <= 0) {
      // The child has not been waited for yet, so its pid cannot have passed to another process
      // even if it has already ended. Output read so far is kept.
      kill(pid, SIGKILL);
      break;
    }
    // A timeout or an interrupted poll goes back to the deadline check.
    if (poll(fds, 2, static_cast<int>(left)) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A hangup can arrive with data still in the pipe, so it leads to a read as well; only a
      // read without data closes that side. poll ignores entries whose fd is -1.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& fd : fds)
    if (fd.fd >= 0) close(fd.fd);
}

}  // namespace

bool CBackgroundProcess::Start(const std::string& program, const std::vector<std::string>& args,
                               const Environment& extra, const std::string& readyLine, int timeoutMs,
                               ErrorOutput errors) {
  Stop();  // one program per object, so none is left running unseen
  int out[2];
  if (pipe(out) != 0) return false;
  const int errFd = errors == ErrorOutput::Shown ? STDERR_FILENO : open("/dev/null", O_WRONLY);
  pid_ = Spawn(program, args, extra, out[1], errFd);
  close(out[1]);
  if (errFd != STDERR_FILENO) close(errFd);
  out_ = out[0];
  readyLine_.clear();
  if (readyLine.empty()) return pid_ > 0;
  const long long deadline = NowMs() + timeoutMs;
  std::string seen;
  while (NowMs() < deadline) {
    pollfd fd{out_, POLLIN, 0};
    // Short waits let the loop look at its deadline again.
    if (poll(&fd, 1, 100) <= 0) continue;
    char buffer[512];
    ssize_t n = read(out_, buffer, sizeof buffer);
    // Output ended before the ready line came. pid_ stays set here, as after a timeout, so Stop or
    // the destructor still ends and reaps the program.
    if (n <= 0) return false;
    seen.append(buffer, static_cast<size_t>(n));
    size_t line = 0;
    // A read may stop in the middle of a line, so only lines with their newline are compared, and
    // the rest waits for more data.
    while (line < seen.size()) {
      size_t next = seen.find('\n', line);
      if (next == std::string::npos) break;
      if (seen.compare(line, readyLine.size(), readyLine) == 0) {
        readyLine_ = seen.substr(line, next - line);
        return true;
      }
      line = next + 1;
    }
  }
  return false;
}

int CBackgroundProcess::Stop() { return Signal(SIGTERM); }

// Finding the program ended also reaps it and drops its exit status, so a later Stop returns -1.
bool CBackgroundProcess::Alive() {
  if (pid_ < 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  pid_ = -1;
  if (out_ >= 0) close(out_);
  out_ = -1;
  return false;
}

int CBackgroundProcess::Signal(int signal) {
  if (pid_ < 0) return -1;
  kill(pid_, signal);
  int status = 0;
  // Waits without a time limit, so the signal has to be one that ends the program. The pipe is
  // closed only afterwards, which lets the program still write while shutting down.
  waitpid(pid_, &status, 0);
  pid_ = -1;
  if (out_ >= 0) close(out_);
  out_ = -1;
  return ExitCodeOf(status);
}

CSignalledProcess::~CSignalledProcess() {
  if (pid_ < 0) return;
  kill(pid_, SIGKILL);
  // A timeout of 0 makes Collect give up at once and close the pipes; waitpid then reaps the
  // killed child.
  Wait(0);
}

bool CSignalledProcess::Start(const std::string& program, const std::vector<std::string>& args,
                              const Environment& extra) {
  int out[2], err[2];
  // The pid_ test comes first, so a refused second Start opens no pipe.
  if (pid_ >= 0 || pipe(out) != 0) return false;
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return false;
  }
  pid_ = Spawn(program, args, extra, out[1], err[1]);
  close(out[1]);
  close(err[1]);
  out_ = out[0];
  err_ = err[0];
  return pid_ > 0;
}

void CSignalledProcess::Signal(int signal) {
  // The guard matters because kill with a pid of -1 would signal every process this user may
  // signal.
  if (pid_ > 0) kill(pid_, signal);
}

CProcessResult CSignalledProcess::Wait(int timeoutMs) {
  CProcessResult result;
  if (pid_ < 0) return result;
  Collect(pid_, out_, err_, result, timeoutMs);
  int status = 0;
  waitpid(pid_, &status, 0);
  // A program ended by SIGTERM, signal 15, gives 128 + 15 = 143.
  result.exitCode = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : ExitCodeOf(status);
  pid_ = -1;
  // Collect has already closed both descriptors, so they are only forgotten here.
  out_ = err_ = -1;
  return result;
}
