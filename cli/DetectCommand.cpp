// lumodesk-cli detect: finds the ports a LUMO8 answers on and, with --yes, stores them.

#include <cstdio>

#include "CliContext.h"
#include "DetectLumo8.h"
#include "DeviceSession.h"
#include "HelpTexts.h"
#include "MessageTexts.h"
#include "TerminalText.h"

namespace {

int RunDetect(CCliContext& context) {
  CDeviceSession session(context);
  // The search locks each pair it tries; a port another program holds is passed over.
  if (!session.Open(false)) return kExitFailed;
  std::optional<CDetectedPorts> found = DetectLumo8(session.link.Link(), session.ports);
  if (!found) {
    session.frontEnd.ShowMessage(Tr(kMessageNoLumo8Answered));
    return kExitFailed;
  }
  CPortSelection detected{session.ports.InName(found->inIndex).value_or(""), found->inIndex,
                          session.ports.OutName(found->outIndex).value_or(""), found->outIndex};
  if (!context.options.quiet)
    std::printf("%s: %s\n%s: %s\n", Tr(kCaptionMidiInPort), PrintableText(detected.inName).c_str(), Tr(kCaptionMidiOutPort),
                PrintableText(detected.outName).c_str());
  if (!context.options.yes) return kExitOk;
  WritePortNames(session.settings, detected);
  if (!session.settings.Save()) return context.Fail(Format(kMessageCannotWriteSettings, {{"file", session.settings.Path()}}));
  if (!context.options.quiet) std::printf("%s\n", Format(kNoticePortsStored, {{"file", session.settings.Path()}}).c_str());
  return kExitOk;
}

}  // namespace

void AddDetectCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "detect", Tr(kHelpDetect));
  command->callback([&context] { context.exitCode = RunDetect(context); });
}
