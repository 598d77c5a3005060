// lumodesk-cli blk2smf FILE.BLK N OUT.MID [--kq-header]: one song of a bulk file as a Standard
// MIDI File, without the device.

#include <memory>
#include <string>

#include "HelpTexts.h"
#include "BulkFileService.h"
#include "CliContext.h"
#include "NumberArgument.h"
#include "ShownNumber.h"

namespace {

// Defaults that the parser overwrites; N, the bulk file and the output path are required options,
// so songNumber is still 0 only before parsing.
struct CBlk2SmfArguments {
  std::string bulkFile;
  int songNumber = 0;  // 1-20 as the lists number them
  std::string midiFile;
  bool kqHeader = false;
};

// The input is checked before the output, so the overwrite question comes up only for a bulk file
// that passed. The first check that fails ends the command with nothing written.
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
  auto* command = app.add_subcommand("blk2smf", Tr(kHelpBlk2smf));
  // The options bind to these fields by reference and are filled during parsing, after this
  // function has returned. The copy of the pointer held by the callback keeps them alive until
  // then.
  auto arguments = std::make_shared<CBlk2SmfArguments>();
  command->add_option("FILE.BLK", arguments->bulkFile, Tr(kHelpBlk2smfFileBlk))->required();
  AddNumberOption(*command, "N", arguments->songNumber, kSongNumbers, Tr(kHelpBlk2smfN))
      ->required();
  command->add_option("OUT.MID", arguments->midiFile, Tr(kHelpBlk2smfOutMid))
      ->required();
  command->add_flag("--kq-header", arguments->kqHeader,
                    Tr(kHelpBlk2smfKqHeader));
  command->callback([&context, arguments] { context.exitCode = RunBlk2Smf(*arguments, context); });
}
