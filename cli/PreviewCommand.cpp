// lumodesk-cli preview FILE.BLK N OUT.PNG: the piano roll of one song of a bulk file.

#include <memory>
#include <string>

#include "CheckBulkFile.h"
#include "CliContext.h"
#include "DiffBulkFiles.h"
#include "PianoRollPicture.h"
#include "PlatformFile.h"
#include "SongNotes.h"

// Writes the song's piano roll as a PNG file, beside the target and renamed over it.
int WriteSongPicture(CCliContext& context, const CSongNotes& notes, const std::string& path) {
  COffscreenGui gui;
  const std::vector<uint8_t> png = PianoRollPng(notes);
  if (png.empty()) return context.Fail("Can't write the file.");
  CAtomicFileWriter writer(path);
  if (!writer.Open()) return context.Fail("Can't open the file.");
  if (!writer.Write(png.data(), png.size()) || !writer.Commit()) {
    writer.Abandon();
    return context.Fail("Can't write the file.");
  }
  return kExitOk;
}


void AddPreviewCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand("preview", "Draw one song of a bulk file as a piano roll into a PNG picture");
  struct CArguments {
    std::string bulkFile;
    int song = 0;
    std::string out;
  };
  auto arguments = std::make_shared<CArguments>();
  command->add_option("FILE.BLK", arguments->bulkFile, "A bulk file saved from the LUMO8")->required();
  command->add_option("N", arguments->song, "The song number, 1-20")->required()->check(CLI::Range(1, 20));
  command->add_option("OUT.PNG", arguments->out, "The picture to write; an existing one is replaced only with --yes, and only on success")
      ->required();
  command->callback([&context, arguments] {
    if (!context.MayWriteOutput(arguments->out, {arguments->bulkFile})) return;
    if (!CheckBulkFile(context.frontEnd, arguments->bulkFile)) {
      context.exitCode = kExitFailed;
      return;
    }
    std::vector<uint8_t> bytes;
    CBulkFileContents contents;
    if (!ReadWholeFile(arguments->bulkFile, bytes) || !ReadBulkFileContents(bytes, contents)) {
      context.Fail("Can't open the file.");
      return;
    }
    const auto& song = contents.songs[static_cast<size_t>(arguments->song - 1)];
    if (song.blocks.empty()) {
      context.Fail("No data to be converted.");
      return;
    }
    CSongNotes notes;
    if (!DecodeSongNotes(song.blocks, notes)) {
      context.exitCode = kExitFailed;  // the decoder said why
      return;
    }
    context.exitCode = WriteSongPicture(context, notes, arguments->out);
  });
}
