// lumodesk-cli: the program's commands without a window, for scripts, remote shells and tests.

#include <CLI/CLI.hpp>

#include <cstdio>

#include "CliContext.h"

int main(int argc, char** argv) {
  CLI::App app{"LUMO DATA DESK on the command line: back up, restore and convert the songs and user "
               "styles of a LUMO8 sequencer."};
  app.add_flag_callback(
      "--version", [] {
        std::printf("lumodesk-cli %s\n", LUMO_VERSION);
        throw CLI::Success();
      },
      "Print the version and exit");
  app.require_subcommand(1);

  CCliContext context;
  SetCurrentFrontEnd(&context.frontEnd);
  app.add_flag("--quiet", context.options.quiet, "Print no completion notices or progress");
  app.add_option("--port", context.options.port, "The MIDI IN and OUT ports by product name, for this run");
  app.add_option("--in", context.options.in, "The MIDI IN port by product name, for this run");
  app.add_option("--out", context.options.out, "The MIDI OUT port by product name, for this run");
  app.add_flag("--yes", context.options.yes, "Confirm steps that replace or erase data without asking");
  app.add_flag("--json", context.options.json, "Machine-readable output of the listing commands");
  // Global options may follow the command's name as well.
  app.fallthrough();

  // Commands are added here as they are built.
  AddPortsCommand(app, context);
  AddSetupCommand(app, context);
  AddDetectCommand(app, context);
  AddStatusCommand(app, context);
  AddClearCommand(app, context);
  AddSaveCommand(app, context);
  AddSendCommand(app, context);
  AddConvertCommand(app, context);
  AddSendSmfCommand(app, context);
  AddListCommand(app, context);
  AddBlk2SmfCommand(app, context);
  AddSmfToBlkCommand(app, context);
  AddVerifyCommand(app, context);
  AddDiffCommand(app, context);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    int code = app.exit(error);
    return code == 0 ? kExitOk : kExitUsage;
  }
  return context.exitCode;
}
