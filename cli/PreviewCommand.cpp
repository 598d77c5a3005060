// lumodesk-cli preview FILE.BLK N OUT.PNG: the piano roll of one song of a bulk file.

#include <memory>
#include <string>

#include "BulkFileService.h"
#include "CliContext.h"
#include "NumberArgument.h"
#include "HelpTexts.h"
#include "MessageTexts.h"
#include "PianoRollPicture.h"
#include "ShownNumber.h"
#include "WriteFileSafely.h"

// Writes the song's piano roll as a PNG file, beside the target and renamed over it.
int WriteSongPicture(CCliContext& context, const CSongNotes& notes, const std::string& path) {
  // Not named again, but it has to stay: it is built before the picture is drawn and lives until
  // the function returns.
  COffscreenGui gui;
  const std::vector<uint8_t> png = PianoRollPng(notes);
  // An empty result means there is no picture, and the command fails here before the target is
  // touched.
  if (png.empty()) return context.Fail(Tr(kMessageCannotWriteFile));
  // The failure object tests true when something went wrong, so this branch is the error path.
  if (const CFileWriteFailure failure = WriteFileSafely(path, png)) {
    ShowWriteFailure(context.frontEnd, path, failure);
    context.exitCode = kExitFailed;
    return context.exitCode;
  }
  return kExitOk;
}


void AddPreviewCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand("preview", Tr(kHelpPreview));
  struct CArguments {
    std::string bulkFile;
    int song = 0;
    std::string out;
  };
  // The parser writes into these fields after this function has returned; the callback's copy of
  // the pointer keeps them alive until then.
  auto arguments = std::make_shared<CArguments>();
  command->add_option("FILE.BLK", arguments->bulkFile, Tr(kHelpPreviewFileBlk))->required();
  AddNumberOption(*command, "N", arguments->song, kSongNumbers, Tr(kHelpPreviewN))->required();
  command->add_option("OUT.PNG", arguments->out, Tr(kHelpPreviewOutPng))
      ->required();
  command->callback([&context, arguments] {
    // The input is looked at first, and the output question is not reached when it is refused.
    // MayWriteOutput is also given the input's path.
    if (!context.IsNoMidiFile(arguments->bulkFile) || !context.MayWriteOutput(arguments->out, {arguments->bulkFile}))
      return;
    CBulkFileService files(context.frontEnd);
    CSongNotes notes;
    // Check runs before SongNotes, and a failure of either ends the command before anything is
    // drawn or written.
    if (!files.Check(arguments->bulkFile) ||
        !files.SongNotes(arguments->bulkFile, IndexOfShownNumber(arguments->song), notes)) {
      context.exitCode = kExitFailed;
      return;
    }
    context.exitCode = WriteSongPicture(context, notes, arguments->out);
  });
}
