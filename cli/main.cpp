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

  // Commands are added here as they are built.
  AddListCommand(app, context);
  AddBlk2SmfCommand(app, context);
  AddSmfToBlkCommand(app, context);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    int code = app.exit(error);
    return code == 0 ? kExitOk : kExitUsage;
  }
  return context.exitCode;
}
