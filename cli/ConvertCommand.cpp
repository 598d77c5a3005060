// lumodesk-cli convert N OUT.MID [--kq-header]: Convert to SMF of device song N.

#include <memory>
#include <string>

#include "HelpTexts.h"
#include "CliContext.h"
#include "NumberArgument.h"
#include "ConvertSelectDlg.h"
#include "DeviceSession.h"
#include "ShownNumber.h"

namespace {

// Adds a subcommand that turns one song held on the device into a MIDI file. The parser fills a
// shared request, and the callback opens a session, puts the answers the command handler will need
// into the session's front end, and only then starts the handler. The exit code comes from the
// session, which counts the messages shown on the way.
struct CConvertRequest {
  int song = 0;  // 1-20
  std::string path;
  bool kqHeader = false;
};

}  // namespace

void AddConvertCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "convert", Tr(kHelpConvert));
  auto request = std::make_shared<CConvertRequest>();
  AddNumberOption(*command, "N", request->song, kSongNumbers, Tr(kHelpConvertN))->required();
  command->add_option("OUT.MID", request->path, Tr(kHelpConvertOutMid))
      ->required();
  command->add_flag("--kq-header", request->kqHeader,
                    Tr(kHelpConvertKqHeader));
  // Parsing happens after this function has returned, so the callback holds its own share of the
  // request.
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
