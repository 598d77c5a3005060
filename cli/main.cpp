// lumodesk-cli: the program's commands without a window, for scripts, remote shells and tests.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "CliContext.h"
#include "Console.h"
#include "LumoVersion.h"
#include "HelpTexts.h"
#include "MessageTexts.h"
#include "ShownHelp.h"
#include "StopSignals.h"
#include "TextFormat.h"
#include "UserLanguages.h"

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
  std::string text = UsageErrorText(error);
  if (std::string(error.what()) == "A subcommand is required") {
    // Words left over are what was typed in place of a command; global options fall through to the top.
    std::vector<std::string> rest = command->remaining();
    if (rest.empty()) rest = app->remaining();
    text = rest.empty() ? Format(kMessageCommandRequired, {{"commands", CommandNames(command)}})
                        : Format(kMessageUnknownCommand, {{"command", rest.front()}, {"commands", CommandNames(command)}});
  }
  return "lumodesk-cli: " + text + "\nlumodesk-cli: " + Format(kMessageSeeHelp, {{"command", path}}) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  ShowTextsIn(CatalogueForLanguages(UserLanguages()));
  CLI::App app{Tr(kHelpProgram)};
  app.add_flag_callback(
      "--version", [] {
        std::printf("lumodesk-cli %s\n", LUMO_VERSION);
        throw CLI::Success();
      },
      Tr(kHelpVersion));
  app.require_subcommand(1);
  app.failure_message(UsageError);
  // Options are --name on every system: on Windows CLI11 would take /NAME too, and with it any
  // argument that is a path starting with a slash.
  app.allow_windows_style_options(false);

  IgnoreFileSizeLimitSignal();
  PrepareConsole();
  CCliContext context;
  SetCurrentFrontEnd(&context.frontEnd);
  app.add_flag("--quiet", context.options.quiet, Tr(kHelpQuiet));
  app.add_option("--port", context.options.port, Tr(kHelpPort));
  app.add_option("--in", context.options.in, Tr(kHelpIn));
  app.add_option("--out", context.options.out, Tr(kHelpOut));
  app.add_flag("--yes", context.options.yes, Tr(kHelpYes));
  app.add_flag("--json", context.options.json, Tr(kHelpJson));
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
  TranslateHelp(app);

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
    std::fprintf(stderr, "lumodesk-cli: %s\n", Tr(kMessageCannotWriteOutput));
    return kExitFailed;
  }
  return context.exitCode;
}
