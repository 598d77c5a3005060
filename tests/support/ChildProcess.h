#pragma once
// Runs the project's programs as child processes with their own environment, for end-to-end tests.

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

struct CProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

using Environment = std::map<std::string, std::string>;

// Runs `program` with `args` until it ends (killed after timeoutMs), stdin from /dev/null.
CProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args, const Environment& extra,
                          int timeoutMs = 120000);

// Where a background program's standard error goes: away, or into this process's own (which it then
// holds open for as long as it runs).
enum class ErrorOutput { Discarded, Shown };

// A program left running in the background; stopped with SIGTERM when destroyed.
class CBackgroundProcess {
 public:
  CBackgroundProcess() = default;
  ~CBackgroundProcess() { Stop(); }
  CBackgroundProcess(const CBackgroundProcess&) = delete;
  CBackgroundProcess& operator=(const CBackgroundProcess&) = delete;

  // Starts it and waits (up to timeoutMs) for a line on its stdout that begins with `readyLine`
  // (with an empty readyLine it does not wait).
  bool Start(const std::string& program, const std::vector<std::string>& args, const Environment& extra,
             const std::string& readyLine, int timeoutMs = 10000, ErrorOutput errors = ErrorOutput::Discarded);
  // SIGTERM, then waits for it to end; the exit code, -1 when it was not running or killed.
  int Stop();
  // The same with another signal.
  int Signal(int signal);
  // True while it runs (it has not ended on its own).
  bool Alive();
  // The whole line Start waited for.
  const std::string& ReadyLine() const { return readyLine_; }
  pid_t Pid() const { return pid_; }

 private:
  std::string readyLine_;
  pid_t pid_ = -1;
  int out_ = -1;
};

// A program the test starts, signals and waits for, with its output captured.
class CSignalledProcess {
 public:
  CSignalledProcess() = default;
  ~CSignalledProcess();  // SIGKILL when still running
  CSignalledProcess(const CSignalledProcess&) = delete;
  CSignalledProcess& operator=(const CSignalledProcess&) = delete;

  bool Start(const std::string& program, const std::vector<std::string>& args, const Environment& extra);
  void Signal(int signal);
  // Waits for its end (SIGKILL after timeoutMs). The exit code is 128 + the signal's number when a
  // signal ended it, as a shell reports it.
  CProcessResult Wait(int timeoutMs = 120000);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
};

