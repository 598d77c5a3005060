// lumodesk-cli smf2blk IN.MID N OUT.BLK: a Standard MIDI File made into one device song and written
// as a bulk file that the program's "One Song" send can play to the device, without the device.

#include <memory>
#include <string>
#include <vector>

#include "HelpTexts.h"
#include "CliContext.h"
#include "NumberArgument.h"
#include "ImportReportText.h"
#include "ShownNumber.h"
#include "SmfToBulkFile.h"

namespace {

struct CSmfToBlkArguments {
  std::string midiFile;
  int songNumber = 0;  // 1-20 as the lists number them
  std::string bulkFile;
  bool report = false;
};

// The order matters: an unreadable MIDI file fails before the question about replacing the target,
// and the target is written only after the conversion has succeeded. Each step that fails ends the
// command with kExitFailed.
int RunSmfToBlk(const CSmfToBlkArguments& arguments, CCliContext& context) {
  CSmfToBulkFile conversion(context.frontEnd);
  if (!conversion.CheckReadable(arguments.midiFile)) return kExitFailed;
  if (!context.MayWriteOutput(arguments.bulkFile, {arguments.midiFile})) return kExitFailed;
  CSmfImportReport report;
  // A null pointer tells Encode that no report is wanted.
  if (!conversion.Encode(arguments.midiFile, arguments.report ? &report : nullptr)) return kExitFailed;
  // Printed before the bulk file is written, so the counts are shown even if writing then fails.
  if (arguments.report) PrintImportReport(report);
  // Takes no song data as an argument: it writes what Encode left in the conversion object, so
  // both calls must be made on the same one. Song 1 goes in as index 0 and song 20 as index 19.
  return conversion.WriteBulkFile(IndexOfShownNumber(arguments.songNumber), arguments.bulkFile) ? kExitOk : kExitFailed;
}

}  // namespace

void AddSmfToBlkCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "smf2blk",
      Tr(kHelpSmf2blk));
  auto arguments = std::make_shared<CSmfToBlkArguments>();
  command->add_option("IN.MID", arguments->midiFile, Tr(kHelpSmf2blkInMid))->required();
  AddNumberOption(*command, "N", arguments->songNumber, kSongNumbers, Tr(kHelpSmf2blkN))
      ->required();
  command->add_option("OUT.BLK", arguments->bulkFile, Tr(kHelpSmf2blkOutBlk))
      ->required();
  command->add_flag("--report", arguments->report,
                    Tr(kHelpSmf2blkReport));
  command->footer(
      Tr(kHelpSmf2blkFooter));
  command->callback([&context, arguments] { context.exitCode = RunSmfToBlk(*arguments, context); });
}
