#pragma once
// Runs lumodesk-cli with arguments and collects what it printed and its exit code.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct CCliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// `prefix` goes before the program, e.g. "timeout 10 " for a command that might never end.
inline CCliRun RunCli(const std::vector<std::string>& arguments, const std::string& scratchFolder,
                      const std::string& prefix = {}) {
  std::string command = prefix + ShellQuoted(std::string(LUMO_BIN_DIR) + "/lumodesk-cli");
  for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
  const std::string errPath = scratchFolder + "/.stderr";
  command += " 2>" + ShellQuoted(errPath);
  CCliRun run;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errPath);
  std::stringstream text;
  text << err.rdbuf();
  run.err = text.str();
  std::remove(errPath.c_str());
  return run;
}
