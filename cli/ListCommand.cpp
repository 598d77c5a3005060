// lumodesk-cli list FILE.BLK: the songs and patterns a bulk file holds, as the program lists them.

#include <cstdio>
#include <string>

#include "CliContext.h"
#include "ListEntry.h"
#include "ReadBulkFileLists.h"

void AddListCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "list", "Print the 20 songs and 64 patterns of a bulk file with their sizes, then the free memory they leave");
  auto file = std::make_shared<std::string>();
  command->add_option("FILE.BLK", *file, "A bulk file saved from the LUMO8")->required();
  command->callback([&context, file] {
    CSongListArea songs{};
    CPatternListArea patterns{};
    if (!ReadBulkFileLists(context.frontEnd, *file, songs, patterns)) {
      context.exitCode = kExitFailed;
      return;
    }
    for (int i = 0; i < kSongCount; ++i) {
      std::printf("%s\n", FormatListLine("song", i + 1, ListEntry::At(songs.data(), i)).c_str());
    }
    for (int i = 0; i < kPatternCount; ++i) {
      std::printf("%s\n", FormatListLine("ptrn", i + 1, ListEntry::At(patterns.data(), i)).c_str());
    }
    std::printf("LUMO8 Free Memory %.1f%%\n", FreeBlocksLeftBy(songs.data(), patterns.data()) * 0.1);
  });
}
