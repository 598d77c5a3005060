// lumodesk-cli: the program's commands without a window, for scripts, remote shells and tests.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "CliContext.h"
#include "Console.h"
#include "LumoVersion.h"
#include "MessageTexts.h"
#include "StopSignals.h"

namespace {

// The command whose own subcommand is missing or unknown: the deepest one that was given.
const CLI::App* DeepestParsed(const CLI::App* app) {
  for (const CLI::App* sub : app->get_subcommands())
    if (sub->parsed()) return DeepestParsed(sub);
  return app;
}

std::string CommandNames(const CLI::App* app) {
  std::string names;
  for (const CLI::App* sub : app->get_subcommands({})) names += (names.empty() ? "" : ", ") + sub->get_name();
  return names;
}

// Usage errors read like every other message of the program: "lumodesk-cli: <message>".
std::string UsageError(const CLI::App* app, const CLI::Error& error) {
  const CLI::App* command = DeepestParsed(app);
  std::string path;
  for (const CLI::App* at = command; at != app; at = at->get_parent()) path = " " + at->get_name() + path;
  path = "lumodesk-cli" + path;
  std::string text = error.what();
  if (text == "A subcommand is required") {
    // Words left over are what was typed in place of a command; global options fall through to the top.
    std::vector<std::string> rest = command->remaining();
    if (rest.empty()) rest = app->remaining();
    text = rest.empty() ? kMessageCommandRequired + CommandNames(command)
                        : kMessageUnknownCommand + rest.front() + kMessageUnknownCommandEnd + CommandNames(command);
  }
  return "lumodesk-cli: " + text + "\nlumodesk-cli: " + kMessageSeeHelp + path + kMessageSeeHelpEnd + "\n";
}

}  // namespace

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
  app.failure_message(UsageError);
  // Options are --name on every system: on Windows CLI11 would take /NAME too, and with it any
  // argument that is a path starting with a slash.
  app.allow_windows_style_options(false);

  IgnoreFileSizeLimitSignal();
  PrepareConsole();
  CCliContext context;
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
  AddLibraryCommand(app, context);
#ifdef LUMO_WITH_PREVIEW
  AddPreviewCommand(app, context);
#endif

  try {
    // In UTF-8 on every system: Windows hands argv over in its code page.
    std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    app.parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::ParseError& error) {
    int code = app.exit(error);
    return code == 0 ? kExitOk : kExitUsage;
  }
  // A command the user stopped ends as the signal would have ended it, after cleaning up.
  if (const int signal = CStopSignals::Caught()) return 128 + signal;
  // Output that never arrived (a full disk, a closed pipe) is a failure, not a listing.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "lumodesk-cli: %s\n", kMessageCannotWriteOutput);
    return kExitFailed;
  }
  return context.exitCode;
}
