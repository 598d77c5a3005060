// lumodesk-cli clear song N | style N | all-songs | all-styles: LUMO Control's clear buttons.

#include <cstdio>
#include <memory>
#include <string>

#include "CliContext.h"
#include "NumberArgument.h"
#include "ControlPanelDlg.h"
#include "DeviceSession.h"
#include "ShownNumber.h"

namespace {

struct CClearRequest {
  EItemKind kind = EItemKind::Song;
  bool all = false;
  int number = 0;  // 1-based, as the lists show it
};

int RunClear(const CClearRequest& request, CCliContext& context) {
  CDeviceSession session(context);
  if (!session.Open()) return kExitFailed;
  session.frontEnd.controlPanel = [&](CControlPanelDlg& panel) {
    if (request.kind == EItemKind::Style) panel.SwitchMode();
    if (!request.all) {
      panel.SelectEntry(IndexOfShownNumber(request.number));
      panel.ClearOne();
      return;
    }
    // The panel itself asks nothing before clearing everything; a command line should, unless
    // there is nothing to clear, which the panel says itself.
    const bool empty = TableSizeSum(DeviceTable(session.state, request.kind), EntryCount(request.kind)) == 0;
    const char* question = request.kind == EItemKind::Song ? kQuestionClearAllSongs : kQuestionClearAllStyles;
    if (empty || session.frontEnd.Confirm(question)) panel.ClearAll();
  };
  session.commands.OnLumoControl();
  const int exitCode = session.ExitCode();
  if (exitCode == kExitOk && !context.options.quiet) {
    const bool songs = request.kind == EItemKind::Song;
    if (request.all)
      std::printf("%s\n", songs ? kNoticeAllSongsCleared : kNoticeAllStylesCleared);
    else
      std::printf("%s%d%s\n", songs ? kNoticeSongCleared : kNoticeStyleCleared, request.number, kNoticeClearedEnd);
  }
  return exitCode;
}

}  // namespace

void AddClearCommand(CLI::App& app, CCliContext& context) {
  auto* clear = app.add_subcommand("clear", "LUMO Control: clear one or all songs or user styles of the LUMO8");
  clear->require_subcommand(1);
  auto request = std::make_shared<CClearRequest>();

  auto* song = clear->add_subcommand("song", "SONG CLEAR: clear song N (1-20)");
  AddNumberOption(*song, "N", request->number, kSongNumbers, "The song number, 1-20")->required();
  song->callback([&context, request] {
    request->kind = EItemKind::Song;
    context.exitCode = RunClear(*request, context);
  });

  auto* style = clear->add_subcommand("style", "USER STYLE CLEAR: clear user style N (1-64)");
  AddNumberOption(*style, "N", request->number, kStyleNumbers, "The user style number, 1-64")->required();
  style->callback([&context, request] {
    request->kind = EItemKind::Style;
    context.exitCode = RunClear(*request, context);
  });

  auto* allSongs = clear->add_subcommand("all-songs", "ALL SONG CLEAR: clear every song (asks unless --yes)");
  allSongs->callback([&context, request] {
    request->kind = EItemKind::Song;
    request->all = true;
    context.exitCode = RunClear(*request, context);
  });

  auto* allStyles = clear->add_subcommand("all-styles", "ALL USER STYLE CLEAR: clear every user style (asks unless --yes)");
  allStyles->callback([&context, request] {
    request->kind = EItemKind::Style;
    request->all = true;
    context.exitCode = RunClear(*request, context);
  });
}
