// lumodesk-cli smf2blk IN.MID N OUT.BLK: a Standard MIDI File made into one device song and written
// as a bulk file that the program's "One Song" send can play to the device, without the device.

#include <memory>
#include <string>
#include <vector>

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

int RunSmfToBlk(const CSmfToBlkArguments& arguments, CCliContext& context) {
  CSmfToBulkFile conversion(context.frontEnd);
  if (!conversion.CheckReadable(arguments.midiFile)) return kExitFailed;
  if (!context.MayWriteOutput(arguments.bulkFile, {arguments.midiFile})) return kExitFailed;
  CSmfImportReport report;
  if (!conversion.Encode(arguments.midiFile, arguments.report ? &report : nullptr)) return kExitFailed;
  if (arguments.report) PrintImportReport(report);
  return conversion.WriteBulkFile(IndexOfShownNumber(arguments.songNumber), arguments.bulkFile) ? kExitOk : kExitFailed;
}

}  // namespace

void AddSmfToBlkCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "smf2blk",
      "Convert a Standard MIDI File (format 0 or 1) into a bulk file holding it as one song, ready for "
      "Send LUMO Data (One Song)");
  auto arguments = std::make_shared<CSmfToBlkArguments>();
  command->add_option("IN.MID", arguments->midiFile, "The MIDI file to convert")->required();
  AddNumberOption(*command, "N", arguments->songNumber, kSongNumbers, "The song number, 1-20, the bulk file lists it under")
      ->required();
  command->add_option("OUT.BLK", arguments->bulkFile, "The bulk file to write; an existing one is replaced only with --yes, and only on success")
      ->required();
  command->add_flag("--report", arguments->report,
                    "Also print what the song could not take over from the file, counted by kind");
  command->footer(
      "The song's size in blocks of 128 bytes must fit the LUMO8's memory of 1000 blocks.\n"
      "Exit codes: 0 the bulk file was written; 1 the program said why not (\"Can't open the file.\", "
      "\"No data to be converted.\", \"File size is too large.\"); 2 a usage error.");
  command->callback([&context, arguments] { context.exitCode = RunSmfToBlk(*arguments, context); });
}
