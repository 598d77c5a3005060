// lumodesk-cli blk2smf FILE.BLK N OUT.MID [--kq-header]: one song of a bulk file as a Standard
// MIDI File, without the device.

#include <memory>
#include <string>
#include <vector>

#include "BulkRecordReader.h"
#include "CheckBulkFile.h"
#include "CliContext.h"
#include "ConvertSongToSmf.h"
#include "ListEntry.h"
#include "PlatformFile.h"
#include "ReadBulkFileLists.h"
#include "SongData.h"

namespace {

struct CBlk2SmfArguments {
  std::string bulkFile;
  int songNumber = 0;  // 1-20 as the lists number them
  std::string midiFile;
  bool kqHeader = false;
};

int RunBlk2Smf(const CBlk2SmfArguments& arguments, CCliContext& context) {
  IFrontEnd& frontEnd = context.frontEnd;
  if (!CheckBulkFile(frontEnd, arguments.bulkFile)) return kExitFailed;
  if (!context.MayWriteOutput(arguments.midiFile, {arguments.bulkFile})) return kExitFailed;
  CSongListArea songs{};
  CPatternListArea patterns{};
  if (!ReadBulkFileLists(frontEnd, arguments.bulkFile, songs, patterns)) return kExitFailed;

  const int song = arguments.songNumber - 1;
  CBulkRecordReader reader;
  if (!reader.Open(arguments.bulkFile)) return context.Fail("Can't open the file.");
  CSongData image;
  int32_t blocks = 0;
  while (reader.Next() > 0) {
    if (!IsSongBlockRecord(reader.Record(), song)) continue;
    image.AddBlock(reader.Record().data(), reader.Record().size());
    ++blocks;
  }
  if (blocks == 0) return context.Fail("No data to be converted.");
  if (blocks < ListEntry::At(songs.data(), song).Size()) return context.Fail("An error found in the bulk file.");

  std::vector<uint8_t> smf;
  if (!ConvertSongToSmf(image, arguments.kqHeader ? 1 : 0, smf)) return kExitFailed;  // it said why

  // Written beside the target and renamed over it, so a failure never damages an existing file.
  CAtomicFileWriter writer(arguments.midiFile);
  if (!writer.Open()) return context.Fail("Can't open the file.");
  if (!writer.Write(smf.data(), smf.size()) || !writer.Commit()) {
    writer.Abandon();
    return context.Fail("Can't write the file.");
  }
  frontEnd.ShowCompletion(CompletionNotice::SmfCreated);
  return kExitOk;
}

}  // namespace

void AddBlk2SmfCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand("blk2smf", "Convert one song of a bulk file into a Standard MIDI File (format 0, 480 ticks a quarter)");
  auto arguments = std::make_shared<CBlk2SmfArguments>();
  command->add_option("FILE.BLK", arguments->bulkFile, "A bulk file saved from the LUMO8")->required();
  command->add_option("N", arguments->songNumber, "The song number, 1-20, as the lists number them")
      ->required()
      ->check(CLI::Range(1, 20));
  command->add_option("OUT.MID", arguments->midiFile, "The MIDI file to write; an existing one is replaced only with --yes, and only on success")
      ->required();
  command->add_flag("--kq-header", arguments->kqHeader,
                    "Begin the file with the KQ voice data header that sets up the tone generator");
  command->callback([&context, arguments] { context.exitCode = RunBlk2Smf(*arguments, context); });
}
