#pragma once
// What every command of lumodesk-cli shares: the global options, the exit code and the front end
// that turns the program's messages into terminal output.

#include <CLI/CLI.hpp>

#include <string>

#include "ConsoleFrontEnd.h"

// Exit codes: 0 success, 1 the command ended in one of the program's messages, 2 a usage error.
enum CliExit { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

struct CCliOptions {
  std::string port;  // IN and OUT by product name
  std::string in;
  std::string out;
  bool yes = false;
  bool json = false;
  bool quiet = false;
};

struct CCliContext {
  CCliOptions options;
  CConsoleFrontEnd frontEnd{options.quiet};
  int exitCode = kExitOk;

  // Shows one of the program's messages and ends the command with exit code 1.
  int Fail(const std::string& message) {
    frontEnd.ShowMessage(message);
    exitCode = kExitFailed;
    return exitCode;
  }
};

// Each command lives in its own file and registers itself here.
// void AddXxxCommand(CLI::App& app, CCliContext& context);
// The device commands:
void AddPortsCommand(CLI::App& app, CCliContext& context);
void AddSetupCommand(CLI::App& app, CCliContext& context);
void AddDetectCommand(CLI::App& app, CCliContext& context);
void AddStatusCommand(CLI::App& app, CCliContext& context);
void AddClearCommand(CLI::App& app, CCliContext& context);
void AddSaveCommand(CLI::App& app, CCliContext& context);
void AddSendCommand(CLI::App& app, CCliContext& context);
void AddConvertCommand(CLI::App& app, CCliContext& context);
void AddSendSmfCommand(CLI::App& app, CCliContext& context);
void AddListCommand(CLI::App& app, CCliContext& context);
void AddBlk2SmfCommand(CLI::App& app, CCliContext& context);
void AddSmfToBlkCommand(CLI::App& app, CCliContext& context);
// Checks and comparisons of backups:
void AddVerifyCommand(CLI::App& app, CCliContext& context);
void AddDiffCommand(CLI::App& app, CCliContext& context);
