// lumodesk-cli ports: the MIDI IN and OUT ports by number and product name, the stored choice
// marked.

#include <cstdio>
#include <string>

#include "CliContext.h"
#include "JsonText.h"
#include "HelpTexts.h"
#include "MessageTexts.h"
#include "PortList.h"
#include "SettingsFile.h"
#include "SystemPortList.h"
#include "TerminalText.h"

namespace {

// The `name` function picks the IN or OUT side, so one loop serves both. A `chosen` outside
// 0..count-1 matches no line and leaves every port unmarked; with `chosen` 1, the second port
// prints as "*  1  " and its name.
void PrintText(const char* heading, int32_t count, int32_t chosen, std::optional<std::string> (*name)(const IPortList&, int32_t),
               const IPortList& ports) {
  std::printf("%s\n", heading);
  if (count == 0) std::printf("  %s\n", Tr(kShownNoName));
  for (int32_t d = 0; d < count; ++d)
    std::printf("%c %2d  %s\n", d == chosen ? '*' : ' ', static_cast<int>(d),
                PrintableText(name(ports, d).value_or("")).c_str());
}

// Numbers the ports from 0 like the text output, so a number means the same port in both. A port
// without a name gets an empty string, and no ports at all give "[]".
std::string JsonList(int32_t count, int32_t chosen, std::optional<std::string> (*name)(const IPortList&, int32_t),
                     const IPortList& ports) {
  std::string out = "[";
  for (int32_t d = 0; d < count; ++d) {
    if (d) out += ",";
    out += "{\"number\":" + std::to_string(d) + ",\"name\":" + JsonString(name(ports, d).value_or("")) +
           ",\"chosen\":" + (d == chosen ? "true" : "false") + "}";
  }
  return out + "]";
}

// Free functions, because the `name` parameter is a plain function pointer and cannot hold a
// member function of IPortList.
std::optional<std::string> InName(const IPortList& ports, int32_t d) { return ports.InName(d); }
std::optional<std::string> OutName(const IPortList& ports, int32_t d) { return ports.OutName(d); }

// The settings keep the ports by name, so the order matters: load the file, read the names, then
// resolve them against the ports present now. Only after that are inIndex and outIndex compared
// with list positions. The same `ports` object serves resolving and printing, so the mark and the
// list rest on one enumeration.
int RunPorts(CCliContext& context) {
  CSettingsFile settings;
  if (!settings.Load()) return context.Fail(Format(kMessageCannotReadSettings, {{"file", settings.Path()}}));
  CPortSelection stored;
  ReadPortNames(settings, stored);
  CSystemPortList ports;
  ResolvePortNames(stored, ports);
  if (context.options.json) {
    std::printf("{\"in\":%s,\"out\":%s}\n", JsonList(ports.InCount(), stored.inIndex, InName, ports).c_str(),
                JsonList(ports.OutCount(), stored.outIndex, OutName, ports).c_str());
  } else {
    PrintText(Tr(kCaptionMidiInPort), ports.InCount(), stored.inIndex, InName, ports);
    PrintText(Tr(kCaptionMidiOutPort), ports.OutCount(), stored.outIndex, OutName, ports);
  }
  return kExitOk;
}

}  // namespace

void AddPortsCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "ports", Tr(kHelpPorts));
  command->callback([&context] { context.exitCode = RunPorts(context); });
}
