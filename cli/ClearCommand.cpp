// lumodesk-cli clear song N | style N | all-songs | all-styles: LUMO Control's clear buttons.

#include <cstdio>
#include <memory>
#include <string>

#include "HelpTexts.h"
#include "CliContext.h"
#include "NumberArgument.h"
#include "ControlPanelDlg.h"
#include "DeviceSession.h"
#include "ShownNumber.h"

namespace {

struct CClearRequest {
  EntryKind kind = EntryKind::Songs;
  bool all = false;
  int number = 0;  // 1-based, as the lists show it
};

// Scripts the control panel instead of showing it: the lambda is stored first and runs while
// OnLumoControl has the panel open. It captures by reference, so it must finish before this
// function returns.
int RunClear(const CClearRequest& request, CCliContext& context) {
  CDeviceSession session(context);
  if (!session.Open()) return kExitFailed;
  session.frontEnd.controlPanel = [&](CControlPanelDlg& panel) {
    // SwitchMode takes no target mode, so songs rely on the mode the panel opens in and only
    // patterns call it.
    if (request.kind == EntryKind::Patterns) panel.SwitchMode();
    if (!request.all) {
      // ClearOne takes no number and works on the selection, so the entry has to be selected
      // first.
      panel.SelectEntry(IndexOfShownNumber(request.number));
      panel.ClearOne();
      return;
    }
    // The panel itself asks nothing before clearing everything; a command line should, unless
    // there is nothing to clear, which the panel says itself.
    const bool empty = TableSizeSum(DeviceTable(session.state, request.kind), EntryCount(request.kind)) == 0;
    const char* question = request.kind == EntryKind::Songs ? Tr(kQuestionClearAllSongs) : Tr(kQuestionClearAllStyles);
    // An empty table skips the question and goes straight to ClearAll. A refusal leaves the panel
    // without clearing anything.
    if (empty || session.frontEnd.Confirm(question)) panel.ClearAll();
  };
  session.commands.OnLumoControl();
  const int exitCode = session.ExitCode();
  // The success line goes to standard output, and only after the session reports no failure.
  if (exitCode == kExitOk && !context.options.quiet) {
    const bool songs = request.kind == EntryKind::Songs;
    if (request.all)
      std::printf("%s\n", songs ? Tr(kNoticeAllSongsCleared) : Tr(kNoticeAllStylesCleared));
    else
      std::printf("%s\n", Format(songs ? kNoticeSongCleared : kNoticeStyleCleared, {{"number", request.number}}).c_str());
  }
  return exitCode;
}

}  // namespace

void AddClearCommand(CLI::App& app, CCliContext& context) {
  auto* clear = app.add_subcommand("clear", Tr(kHelpClear));
  // Exactly one subcommand may run, which lets all four share a single request: no callback sees
  // fields another one set.
  clear->require_subcommand(1);
  auto request = std::make_shared<CClearRequest>();

  auto* song = clear->add_subcommand("song", Tr(kHelpClearSong));
  AddNumberOption(*song, "N", request->number, kSongNumbers, Tr(kHelpClearSongN))->required();
  song->callback([&context, request] {
    request->kind = EntryKind::Songs;
    context.exitCode = RunClear(*request, context);
  });

  auto* style = clear->add_subcommand("style", Tr(kHelpClearStyle));
  AddNumberOption(*style, "N", request->number, kStyleNumbers, Tr(kHelpClearStyleN))->required();
  style->callback([&context, request] {
    request->kind = EntryKind::Patterns;
    context.exitCode = RunClear(*request, context);
  });

  auto* allSongs = clear->add_subcommand("all-songs", Tr(kHelpClearAllSongs));
  allSongs->callback([&context, request] {
    request->kind = EntryKind::Songs;
    // With all set, RunClear never reads number, which stays 0 here.
    request->all = true;
    context.exitCode = RunClear(*request, context);
  });

  auto* allStyles = clear->add_subcommand("all-styles", Tr(kHelpClearAllStyles));
  allStyles->callback([&context, request] {
    request->kind = EntryKind::Patterns;
    request->all = true;
    context.exitCode = RunClear(*request, context);
  });
}
