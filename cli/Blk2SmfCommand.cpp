// lumodesk-cli blk2smf FILE.BLK N OUT.MID [--kq-header]: one song of a bulk file as a Standard
// MIDI File, without the device.

#include <memory>
#include <string>

#include "BulkFileService.h"
#include "CliContext.h"
#include "NumberArgument.h"
#include "ShownNumber.h"

namespace {

struct CBlk2SmfArguments {
  std::string bulkFile;
  int songNumber = 0;  // 1-20 as the lists number them
  std::string midiFile;
  bool kqHeader = false;
};

int RunBlk2Smf(const CBlk2SmfArguments& arguments, CCliContext& context) {
  if (!context.IsNoMidiFile(arguments.bulkFile)) return kExitFailed;
  CBulkFileService files(context.frontEnd);
  if (!files.Check(arguments.bulkFile)) return kExitFailed;
  if (!context.MayWriteOutput(arguments.midiFile, {arguments.bulkFile})) return kExitFailed;
  const bool written = files.WriteSongSmf(arguments.bulkFile, IndexOfShownNumber(arguments.songNumber),
                                          arguments.kqHeader, arguments.midiFile);
  return written ? kExitOk : kExitFailed;
}

}  // namespace

void AddBlk2SmfCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand("blk2smf", "Convert one song of a bulk file into a Standard MIDI File (format 0, 480 ticks a quarter)");
  auto arguments = std::make_shared<CBlk2SmfArguments>();
  command->add_option("FILE.BLK", arguments->bulkFile, "A bulk file saved from the LUMO8")->required();
  AddNumberOption(*command, "N", arguments->songNumber, kSongNumbers, "The song number, 1-20, as the lists number them")
      ->required();
  command->add_option("OUT.MID", arguments->midiFile, "The MIDI file to write; an existing one is replaced only with --yes, and only on success")
      ->required();
  command->add_flag("--kq-header", arguments->kqHeader,
                    "Begin the file with the KQ voice data header that sets up the tone generator");
  command->callback([&context, arguments] { context.exitCode = RunBlk2Smf(*arguments, context); });
}
