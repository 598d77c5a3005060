// lumodesk-cli send-smf IN.MID N: Send SMF into device song N.

#include <memory>
#include <string>

#include "HelpTexts.h"
#include "CliContext.h"
#include "NumberArgument.h"
#include "DeviceSession.h"
#include "ImportReportText.h"
#include "ReadBackReport.h"
#include "ShownNumber.h"
#include "SmfSendDlg.h"

namespace {

// The parser fills this before the callback runs; `song` keeps the number as typed, and each use
// converts it to an index.
struct CSendSmfRequest {
  std::string path;
  int song = 0;  // 1-20
  bool report = false;
  bool verify = false;
};

}  // namespace

void AddSendSmfCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "send-smf", Tr(kHelpSendSmf));
  auto request = std::make_shared<CSendSmfRequest>();
  // ExistingFile is checked during the parse, so a wrong path ends the run before a device session
  // is opened.
  command->add_option("IN.MID", request->path, Tr(kHelpSendSmfInMid))->required()->check(CLI::ExistingFile);
  AddNumberOption(*command, "N", request->song, kSongNumbers, Tr(kHelpSendSmfN))->required();
  command->add_flag("--report", request->report,
                    Tr(kHelpSendSmfReport));
  command->add_flag("--verify", request->verify,
                    Tr(kHelpSendSmfVerify));
  command->callback([&context, request] {
    CDeviceSession session(context);
    if (!session.Open()) {
      context.exitCode = kExitFailed;
      return;
    }
    // The file and the dialog handler stand in for a user's answers, so both must be set before
    // OnSendSmf runs.
    session.frontEnd.files[FilePurpose::SmfToSend] = request->path;
    session.frontEnd.smfSend = [&](CSmfSendDlg& dialog) {
      dialog.SelectSong(IndexOfShownNumber(request->song));
      dialog.SendSmfSong();
    };
    session.commands.OnSendSmf();
    context.exitCode = session.ExitCode();
    // Verifying makes sense only after a successful send; its result then replaces the exit code.
    // The expected blocks are made from the same file for the same song index as the send.
    if (request->verify && context.exitCode == kExitOk) {
      const int song = IndexOfShownNumber(request->song);
      context.exitCode = VerifySongOnDevice(session, song, CReadBackCheck(session.link).SentSmfSong(request->path, song));
    }
    CSmfImportReport report;
    // The report is worked out from the file, not from the transfer, so it is printed after a
    // failed send or verify too, and it leaves the exit code alone.
    if (request->report && CountImportLosses(request->path, report)) PrintImportReport(report);
  });
}
