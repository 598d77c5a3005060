// lumodesk-cli convert N OUT.MID [--kq-header]: Convert to SMF of device song N.

#include <memory>
#include <string>

#include "CliContext.h"
#include "NumberArgument.h"
#include "ConvertSelectDlg.h"
#include "DeviceSession.h"
#include "ShownNumber.h"

namespace {

struct CConvertRequest {
  int song = 0;  // 1-20
  std::string path;
  bool kqHeader = false;
};

}  // namespace

void AddConvertCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "convert", "Convert to SMF: receive song N (1-20) from the LUMO8 and write it as a Standard MIDI File");
  auto request = std::make_shared<CConvertRequest>();
  AddNumberOption(*command, "N", request->song, kSongNumbers, "The song number, 1-20")->required();
  command->add_option("OUT.MID", request->path, "The MIDI file to write; an existing one is replaced only with --yes")
      ->required();
  command->add_flag("--kq-header", request->kqHeader,
                    "Add the KQ voice data header that sets up the tone generator to the file");
  command->callback([&context, request] {
    CDeviceSession session(context);
    if (!session.Open()) {
      context.exitCode = kExitFailed;
      return;
    }
    session.frontEnd.convertSelect = [&](CConvertSelectDlg& dialog) {
      dialog.SelectEntry(IndexOfShownNumber(request->song));
      return dialog.Convert();
    };
    session.frontEnd.kqHeader = request->kqHeader ? KqHeaderChoice::AddToSmf : KqHeaderChoice::DontAdd;
    session.frontEnd.files[FilePurpose::SmfToWrite] = request->path;
    session.commands.OnConvertToSmf();
    context.exitCode = session.ExitCode();
  });
}
