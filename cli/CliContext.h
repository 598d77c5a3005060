#pragma once
// What every command of lumodesk-cli shares: the global options, the exit code and the front end
// that turns the program's messages into terminal output.

#include <CLI/CLI.hpp>

#include <initializer_list>
#include <string>

#include "ConsoleFrontEnd.h"
#include "MessageTexts.h"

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

  // --yes, or "yes" typed on a terminal after the question; says nothing when refused.
  bool Confirmed(const std::string& question);
  // The checks of a file a command is about to write, before anything is read or converted:
  // never one of its inputs, never a device, FIFO or socket, and an existing file is replaced only
  // when confirmed. Shows why not and sets exit code 1 when the command must not go on.
  bool MayWriteOutput(const std::string& output, std::initializer_list<std::string> inputs = {});
  // False after saying so when a command that reads bulk files was given a MIDI file, naming the
  // commands that take one.
  bool IsNoMidiFile(const std::string& bulkFile);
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
// The song and style library, and the songs' pictures:
void AddLibraryCommand(CLI::App& app, CCliContext& context);
void AddPreviewCommand(CLI::App& app, CCliContext& context);
