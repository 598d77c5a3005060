// lumodesk-cli list FILE.BLK: the songs and patterns a bulk file holds, as the program lists them.

#include <cstdio>
#include <string>

#include "HelpTexts.h"
#include "BulkFileService.h"
#include "CliContext.h"
#include "DialogTexts.h"
#include "JsonText.h"
#include "ShownNumber.h"
#include "TerminalText.h"

namespace {

// Splits a count of tenths by integer division and remainder, so nothing is rounded: 123 gives
// "12.3" and 7 gives "0.7". The value has to be zero or more, as the remainder would carry a minus
// sign too.
std::string Tenths(int32_t value) {
  return std::to_string(value / 10) + "." + std::to_string(value % 10);
}

// The same shape as the status command's, so scripts read a file and the device alike.
std::string JsonEntries(const std::vector<CListedItem>& items) {
  // The comma goes before every entry but the first, so an empty list comes out as a valid "[]".
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ",";
    // The name goes through JsonString for quoting, while the size is left bare and reads as a
    // JSON number.
    out += "{\"number\":" + std::to_string(ShownNumber(static_cast<int32_t>(i))) + ",\"name\":" +
           JsonString(items[i].name) + ",\"size\":" + Tenths(items[i].size) + "}";
  }
  return out + "]";
}

}  // namespace

void AddListCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "list",
      Tr(kHelpList));
  auto file = std::make_shared<std::string>();
  command->add_option("FILE.BLK", *file, Tr(kHelpListFileBlk))->required();
  // The parser fills the string after this function has returned, so the callback shares its
  // ownership; the context is only referenced and must outlive the parse.
  command->callback([&context, file] {
    if (!context.IsNoMidiFile(*file)) return;
    CBulkFileLists lists;
    if (!CBulkFileService(context.frontEnd).ReadLists(*file, lists)) {
      context.exitCode = kExitFailed;
      return;
    }
    if (context.options.json) {
      std::printf("{\"freeMemory\":%s,\"songs\":%s,\"styles\":%s}\n", Tenths(lists.freeBlocks).c_str(),
                  JsonEntries(lists.songs).c_str(), JsonEntries(lists.styles).c_str());
      return;
    }
    // Names come from the file and may hold any byte, hence PrintableText before they reach the
    // terminal.
    for (const CListedItem& song : lists.songs) std::printf("%s\n", PrintableText(song.line).c_str());
    for (const CListedItem& style : lists.styles) std::printf("%s\n", PrintableText(style.line).c_str());
    std::printf("%s\n", FreeMemoryText(lists.freeBlocks).c_str());
  });
}
