// lumodesk-cli setup --in NAME --out NAME (or --port NAME): Device Setup, stored for every later
// run and for the desktop program.

#include <cstdio>
#include <string>

#include "CliContext.h"
#include "DeviceSession.h"
#include "HelpTexts.h"
#include "MessageTexts.h"
#include "PortSetupDlg.h"
#include "TerminalText.h"

namespace {

// Compares the whole name, case included, and returns the first match when two ports share a name;
// -1 means there is none.
int FindLine(const std::vector<std::string>& lines, const std::string& name) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == name) return static_cast<int>(i);
  return -1;
}

int RunSetup(CCliContext& context) {
  const CCliOptions& options = context.options;
  // --in and --out win over --port, which fills whichever side is left open: `--port A --out B`
  // gives IN "A" and OUT "B". One side alone is enough; only when both stay empty is it a usage
  // error.
  const std::string inName = !options.in.empty() ? options.in : options.port;
  const std::string outName = !options.out.empty() ? options.out : options.port;
  if (inName.empty() && outName.empty()) {
    std::fprintf(stderr, "lumodesk-cli: %s\n", Tr(kMessageSetupNeedsPorts));
    return kExitUsage;
  }
  // A line break would end the entry in the settings file and start another one there.
  for (const std::string& name : {inName, outName}) {
    if (name.find_first_of("\r\n") == std::string::npos) continue;
    std::fprintf(stderr, "lumodesk-cli: %s\n", Format(kMessagePortNameLineBreak, {{"name", PrintableText(name)}}).c_str());
    return kExitUsage;
  }
  // Device Setup talks to no device, so the port library stays unbound.
  CDeviceSession session(context);
  if (!session.settings.Load()) return context.Fail(Format(kMessageCannotReadSettings, {{"file", session.settings.Path()}}));
  // The stored choice is loaded into the state before the dialog runs, because the handler below
  // selects nothing for a side that was not named.
  ReadPortNames(session.settings, session.state.PortSelection);
  ResolvePortNames(session.state.PortSelection, session.ports);

  // Shared with the handler by reference, so that the code after OnDeviceSetup can tell an unknown
  // name from a finished setup.
  bool known = true;
  session.frontEnd.portSetup = [&](CPortSetupDlg& dialog) {
    if (!inName.empty()) {
      int line = FindLine(dialog.InLines(), inName);
      if (line < 0) {
        // There is no early return here: the OUT name is still looked up, so one run reports both
        // names when both are wrong.
        session.frontEnd.ShowMessage(Format(kMessageNoInPortNamed, {{"name", PrintableText(inName)}}));
        known = false;
      }
      dialog.SelectIn(line);
    }
    if (!outName.empty()) {
      int line = FindLine(dialog.OutLines(), outName);
      if (line < 0) {
        session.frontEnd.ShowMessage(Format(kMessageNoOutPortNamed, {{"name", PrintableText(outName)}}));
        known = false;
      }
      dialog.SelectOut(line);
    }
    // With an unknown name the dialog ends without Ok, and the check after OnDeviceSetup returns
    // before the settings are written.
    if (!known) return false;
    dialog.Ok();
    return true;
  };
  // Calls the handler set above, so it has to come after that assignment.
  session.commands.OnDeviceSetup();
  if (!known) return kExitFailed;

  // Puts the selection into the loaded settings, and Save then writes them out; without Save the
  // choice would be lost with this process.
  WritePortNames(session.settings, session.state.PortSelection);
  if (!session.settings.Save()) return context.Fail(Format(kMessageCannotWriteSettings, {{"file", session.settings.Path()}}));
  // Prints the names from the resulting selection rather than the typed ones, so a side that was
  // not named is shown as well.
  if (!options.quiet)
    std::printf("%s: %s\n%s: %s\n", Tr(kCaptionMidiInPort), PrintableText(session.state.PortSelection.inName).c_str(),
                Tr(kCaptionMidiOutPort), PrintableText(session.state.PortSelection.outName).c_str());
  return kExitOk;
}

}  // namespace

void AddSetupCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "setup", Tr(kHelpSetup));
  command->callback([&context] { context.exitCode = RunSetup(context); });
}
