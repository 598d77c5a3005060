// lumodesk-cli list FILE.BLK: the songs and patterns a bulk file holds, as the program lists them.

#include <cstdio>
#include <string>

#include "CheckBulkFile.h"
#include "CliContext.h"
#include "JsonText.h"
#include "ListEntry.h"
#include "ReadBulkFileLists.h"
#include "TerminalText.h"

namespace {

std::string Tenths(int32_t value) {
  return std::to_string(value / 10) + "." + std::to_string(value % 10);
}

// The same shape as the status command's, so scripts read a file and the device alike.
std::string JsonEntries(const uint8_t* list, int count) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) {
    const ListEntry entry = ListEntry::At(list, i);
    if (i) out += ",";
    out += "{\"number\":" + std::to_string(i + 1) + ",\"name\":" + JsonString(entry.Name()) +
           ",\"size\":" + Tenths(entry.Size()) + "}";
  }
  return out + "]";
}

}  // namespace

void AddListCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "list",
      "Print the 20 songs and 64 patterns of a bulk file with their sizes, then the free memory they leave "
      "(--json for scripts)");
  auto file = std::make_shared<std::string>();
  command->add_option("FILE.BLK", *file, "A bulk file saved from the LUMO8")->required();
  command->callback([&context, file] {
    CSongListArea songs{};
    CPatternListArea patterns{};
    // Any file has bytes where the lists would be; only a bulk file's are worth printing.
    if (!CheckBulkFile(context.frontEnd, *file) || !ReadBulkFileLists(context.frontEnd, *file, songs, patterns)) {
      context.exitCode = kExitFailed;
      return;
    }
    const int32_t free = FreeBlocksLeftBy(songs.data(), patterns.data());
    if (context.options.json) {
      std::printf("{\"freeMemory\":%s,\"songs\":%s,\"styles\":%s}\n", Tenths(free).c_str(),
                  JsonEntries(songs.data(), kSongCount).c_str(), JsonEntries(patterns.data(), kPatternCount).c_str());
      return;
    }
    for (int i = 0; i < kSongCount; ++i) {
      std::printf("%s\n", PrintableText(FormatListLine("song", i + 1, ListEntry::At(songs.data(), i))).c_str());
    }
    for (int i = 0; i < kPatternCount; ++i) {
      std::printf("%s\n", PrintableText(FormatListLine("ptrn", i + 1, ListEntry::At(patterns.data(), i))).c_str());
    }
    std::printf("LUMO8 Free Memory %.1f%%\n", free * 0.1);
  });
}
