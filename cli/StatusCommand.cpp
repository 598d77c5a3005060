// lumodesk-cli status: LUMO Control's view of the device: free memory, songs and user styles.

#include <cstdio>
#include <string>

#include "HelpTexts.h"
#include "CliContext.h"
#include "ControlPanelDlg.h"
#include "DeviceSession.h"
#include "DialogTexts.h"
#include "JsonText.h"
#include "ShownNumber.h"
#include "TerminalText.h"

namespace {

// Builds a JSON array by hand, one object per table slot. Sizes are held in tenths, so whole part
// and decimal are split with integer division: 123 prints as 12.3, always with a point and no
// rounding.
std::string JsonEntries(const uint8_t* table, int32_t count) {
  std::string out = "[";
  for (int32_t i = 0; i < count; ++i) {
    const int32_t size = EntrySize(table, i);
    char number[32];
    std::snprintf(number, sizeof number, "%d.%d", static_cast<int>(size / 10), static_cast<int>(size % 10));
    if (i) out += ",";
    out += "{\"number\":" + std::to_string(ShownNumber(i)) + ",\"name\":" + JsonString(EntryName(table, i)) +
           ",\"size\":" + number + "}";
  }
  return out + "]";
}

// The JSON branch reads both tables straight from the state. The text branch can only print the
// list the panel is showing, so it prints that one, calls SwitchMode and prints the other;
// swapping these steps would change the order of the output.
void PrintPanel(CControlPanelDlg& panel, const CAppState& state, bool json) {
  if (json) {
    const int32_t free = panel.FreeMemory();
    std::printf("{\"freeMemory\":%d.%d,\"songs\":%s,\"styles\":%s}\n", static_cast<int>(free / 10),
                static_cast<int>(free % 10), JsonEntries(state.DeviceSongList.data(), kSongCount).c_str(),
                JsonEntries(state.DevicePatternList.data(), kPatternCount).c_str());
    return;
  }
  std::printf("%s\n", FreeMemoryText(panel.FreeMemory()).c_str());
  for (const std::string& line : panel.List().Lines()) std::printf("%s\n", PrintableText(line).c_str());
  panel.SwitchMode();
  for (const std::string& line : panel.List().Lines()) std::printf("%s\n", PrintableText(line).c_str());
}

int RunStatus(CCliContext& context) {
  CDeviceSession session(context);
  if (!session.Open()) return kExitFailed;
  // Has to be set before OnLumoControl runs, since this callback does all the printing. It
  // captures the session by reference and is stored inside that same session.
  session.frontEnd.controlPanel = [&](CControlPanelDlg& panel) { PrintPanel(panel, session.state, context.options.json); };
  session.commands.OnLumoControl();
  return session.ExitCode();
}

}  // namespace

void AddStatusCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "status", Tr(kHelpStatus));
  command->callback([&context] { context.exitCode = RunStatus(context); });
}
