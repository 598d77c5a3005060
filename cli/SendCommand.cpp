// lumodesk-cli send FILE.BLK [--song N | --pattern N] [--to M]: Send LUMO Data, all of a bulk
// file or one song or user style of it into a chosen slot.

#include <memory>
#include <string>

#include "BulkItemSendDlg.h"
#include "CliContext.h"
#include "DeviceSession.h"
#include "HelpTexts.h"
#include "MessageTexts.h"
#include "NumberArgument.h"
#include "ReadBackReport.h"
#include "ShownNumber.h"

namespace {

struct CSendRequest {
  std::string path;
  int song = 0;     // 1-20, 0 when not given
  int pattern = 0;  // 1-64, 0 when not given
  CTypedNumber to;  // not given: the same number; its range is that of the kind sent
  bool verify = false;
  bool noConfirm = false;
};

void SendOne(CBulkItemSendDlg& dialog, int from, int64_t to) {
  dialog.Paint();
  dialog.SelectSource(IndexOfShownNumber(from));
  dialog.SelectDestination(IndexOfShownNumber(static_cast<int>(to ? to : from)));
  dialog.Send();
}

int RunSend(const CSendRequest& request, CCliContext& context) {
  CDeviceSession session(context);
  if (!session.Open()) return kExitFailed;
  session.link.Link().SetConfirmSends(!request.noConfirm);
  session.frontEnd.files[FilePurpose::BulkFileToSend] = request.path;
  if (request.song) {
    session.frontEnd.sendChoice = SendChoice::OneSong;
    session.frontEnd.songSend = [&](CSongSendDlg& dialog) {
      // A fresh process knows no user styles yet; without them the free memory would look larger
      // than it is and a song could be sent into memory the device does not have.
      if (session.link.RequestPatternList(session.state.DevicePatternList))
        SendOne(dialog, request.song, request.to.value);
    };
  } else if (request.pattern) {
    session.frontEnd.sendChoice = SendChoice::OnePattern;
    session.frontEnd.patternSend = [&](CPatternSendDlg& dialog) {
      if (session.link.RequestSongList(session.state.DeviceSongList)) SendOne(dialog, request.pattern, request.to.value);
    };
  } else {
    session.frontEnd.sendChoice = SendChoice::AllData;
    session.frontEnd.progressInBulkRecords = true;
  }
  session.commands.OnSendLumoData();
  const int sent = session.ExitCode();
  if (!request.verify || sent != kExitOk) return sent;
  if (request.song) {
    const int to = IndexOfShownNumber(static_cast<int>(request.to.Given() ? request.to.value : request.song));
    return VerifySongOnDevice(session, to,
                              CReadBackCheck::SentBulkFileSong(request.path, IndexOfShownNumber(request.song), to));
  }
  return VerifyMemoryOnDevice(session, request.path);
}

}  // namespace

void AddSendCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "send", Tr(kHelpSend));
  auto request = std::make_shared<CSendRequest>();
  command->add_option("FILE.BLK", request->path, Tr(kHelpSendFileBlk))->required();
  auto* song = AddNumberOption(*command, "--song", request->song, kSongNumbers, Tr(kHelpSendSong));
  auto* pattern =
      AddNumberOption(*command, "--pattern", request->pattern, kStyleNumbers, Tr(kHelpSendPattern));
  song->excludes(pattern);
  // The range depends on the kind, so the help says both and the callback checks it.
  AddTypedNumberOption(*command, "--to", request->to,
                       Tr(kHelpSendTo));
  command->add_flag("--verify", request->verify,
                    Tr(kHelpSendVerify));
  command->add_flag("--no-confirm", request->noConfirm,
                    Tr(kHelpSendNoConfirm));
  command->callback([&context, request] {
    if (request->verify && request->pattern) {
      std::fprintf(stderr, "lumodesk-cli: %s\n", Tr(kMessageVerifyNoStyle));
      context.exitCode = kExitUsage;
      return;
    }
    if (request->to.Given() && !request->song && !request->pattern) {
      std::fprintf(stderr, "lumodesk-cli: %s\n", Tr(kMessageToNeedsItem));
      context.exitCode = kExitUsage;
      return;
    }
    if (request->to.Given())
      request->to.value = NumberOfKind("--to", request->to.typed, request->song ? kSongNumbers : kStyleNumbers);
    if (!context.IsNoMidiFile(request->path)) return;
    context.exitCode = RunSend(*request, context);
  });
}
