// lumodesk-cli library ...: the song and style library, kept in $LUMODESK_LIBRARY (else the user's
// data folder), without the device except for `library send`.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BulkItemSendDlg.h"
#include "CliContext.h"
#include "DeviceSession.h"
#include "ImportReportText.h"
#include "JsonText.h"
#include "LibraryItemTexts.h"
#include "LibraryService.h"
#include "HelpTexts.h"
#include "MessageTexts.h"
#include "NumberArgument.h"
#include "PathText.h"
#include "PlatformFile.h"
#include "SystemServices.h"
#include "ShownNumber.h"
#include "TerminalText.h"

namespace {

// Runs the library's subcommands: adding files, listing, showing, exporting, building a bulk file,
// sending to the device, removing and checking. Each Add... function registers one subcommand,
// whose parsed arguments live in a shared object that its callback reads later. The callback opens
// the library through a CLibraryRun, calls the service, prints text or JSON where the command has
// a listing, and leaves its result in context.exitCode. Sending goes further: it writes the item
// to a temporary bulk file and drives a device session with it.
std::string SlotText(ELibraryKind kind, int slot) {
  if (slot == 0) return "";
  return std::string(" ") + LibraryKindName(kind) + " " + std::to_string(slot);
}

// Rounds to the nearest second before splitting, so 89.6 becomes 90 and prints as "1:30", and no
// "0:60" can appear.
std::string LengthText(double seconds) {
  const long total = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  return text;
}

std::string JsonSource(ELibraryKind kind, const CLibrarySource& source) {
  (void)kind;
  // Slot 0 is written out as 0 here, while SlotText leaves it out of the text output.
  return "{\"path\":" + JsonString(source.path) + ",\"slot\":" + std::to_string(source.slot) +
         ",\"fileTime\":" + std::to_string(source.fileTime) + ",\"added\":" + std::to_string(source.addedTime) + "}";
}

// The returned object is left open, without its closing brace, so that a caller can append keys:
// list adds "newest", show adds "sourceList", and check closes it at once. A new caller must add
// the brace itself.
std::string JsonItem(const CLibraryItem& item) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", item.figures.seconds);
  std::string out = "{\"id\":" + std::to_string(item.id) + ",\"kind\":\"" + LibraryKindName(item.kind) +
                    "\",\"name\":" + JsonString(item.name) + ",\"blocks\":" + std::to_string(item.blocks);
  if (item.kind == ELibraryKind::Song) {
    out += ",\"notes\":" + std::to_string(item.figures.notes) + ",\"bars\":" + std::to_string(item.figures.bars) +
           ",\"seconds\":" + seconds;
  }
  // The key is present only for a damaged item, so a reader of the JSON tests for the key itself.
  if (!item.damage.empty()) out += ",\"damaged\":" + JsonString(item.damage);
  return out + ",\"sources\":" + std::to_string(item.sourceCount);
}

// The service shows its messages on the console; the command ends with exit code 1 after one.
struct CLibraryRun {
  // Constructing does not open the library. Export, build and preview rely on this: they ask the
  // service for its path before they call Open.
  explicit CLibraryRun(CCliContext& context) : context(context), service(context.frontEnd) {}
  // On failure the exit code is already set, so callers simply return.
  bool Open() {
    if (service.Open()) return true;
    context.exitCode = kExitFailed;
    return false;
  }
  void Done(bool ok) { context.exitCode = ok ? kExitOk : kExitFailed; }
  CCliContext& context;
  CLibraryService service;
};

// One pass serves both forms. Text lines are printed as the items are met, while the JSON is
// gathered in a string and printed at the end, when the two totals are known. Nothing but that
// string may reach stdout when json is set.
void PrintAdded(const std::vector<CLibraryFileAdded>& files, bool printReport, bool json) {
  int fresh = 0, already = 0;
  std::string out = "{\"files\":[";
  for (size_t f = 0; f < files.size(); ++f) {
    const CLibraryFileAdded& file = files[f];
    if (f) out += ",";
    out += "{\"path\":" + JsonString(file.path) + ",\"items\":[";
    for (size_t i = 0; i < file.items.size(); ++i) {
      const CLibraryAddedItem& item = file.items[i];
      // Every item counts once, as new or as already there. An item already in the library may
      // still bring a new source, which only the JSON tells apart.
      item.outcome.newItem ? ++fresh : ++already;
      if (i) out += ",";
      out += "{\"id\":" + std::to_string(item.outcome.id) + ",\"kind\":\"" + LibraryKindName(item.kind) +
             "\",\"name\":" + JsonString(item.name) + ",\"blocks\":" + std::to_string(item.blocks) +
             ",\"slot\":" + std::to_string(item.source.slot) + ",\"new\":" + (item.outcome.newItem ? "true" : "false") +
             ",\"newSource\":" + (item.outcome.newSource ? "true" : "false") + "}";
      if (!json) {
        char line[96];
        // Only the fixed columns go through the buffer, and snprintf cuts at its size. The path is
        // appended as a string afterwards, so a long one is shown whole.
        std::snprintf(line, sizeof line, "%-7s  %-5s  %5lld  %-8s  %4d blocks  from ", item.outcome.newItem ? "new" : "already",
                      LibraryKindName(item.kind), static_cast<long long>(item.outcome.id),
                      LibraryItemShownName(item.name).c_str(),
                      static_cast<int>(item.blocks));
        std::printf("%s\n", PrintableText(line + file.path + SlotText(item.kind, item.source.slot)).c_str());
      }
    }
    out += "],\"refused\":[";
    for (size_t i = 0; i < file.refused.size(); ++i) {
      const CLibraryRefusedItem& item = file.refused[i];
      if (i) out += ",";
      out += "{\"kind\":\"" + std::string(LibraryKindName(item.kind)) + "\",\"slot\":" + std::to_string(item.slot) +
             ",\"name\":" + JsonString(item.name) + ",\"reason\":" + JsonString(item.reason) + "}";
    }
    out += "]";
    // The report exists for MIDI files only, and is given only on --report: as an array inside the
    // file's object in JSON, otherwise as "report:" lines below its items.
    if (file.midiFile && printReport) {
      if (json) {
        out += ",\"report\":[";
        const auto lines = file.report.Lines();
        for (size_t i = 0; i < lines.size(); ++i) out += (i ? "," : "") + JsonString(lines[i]);
        out += "]";
      } else {
        PrintImportReport(file.report);
      }
    }
    out += "}";
  }
  out += "],\"new\":" + std::to_string(fresh) + ",\"already\":" + std::to_string(already) + "}";
  if (json) {
    std::printf("%s\n", out.c_str());
  } else if (!files.empty()) {  // when every file failed, its messages said all there is
    std::printf("%s\n", Format(kNoticeNewItems, {{"new", fresh}, {"old", already}}).c_str());
  }
}

void AddAdd(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand(
      "add", Tr(kHelpLibraryAdd));
  struct CArguments {
    std::vector<std::string> files;
    bool report = false;
  };
  auto arguments = std::make_shared<CArguments>();
  command->add_option("FILE", arguments->files, Tr(kHelpLibraryAddFile))->required();
  command->add_flag("--report", arguments->report,
                    Tr(kHelpLibraryAddReport));
  command->callback([&context, arguments] {
    CLibraryRun run(context);
    if (!run.Open()) return;
    std::vector<CLibraryFileAdded> added;
    const bool all = run.service.AddFiles(arguments->files, added);
    // Printed whatever AddFiles returned, so the files that did go in are shown even when the exit
    // code will be a failure.
    PrintAdded(added, arguments->report, context.options.json);
    run.Done(all);
  });
}

void AddList(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand(
      "list", Tr(kHelpLibraryList));
  struct CArguments {
    std::string kind;
    std::string search;
  };
  auto arguments = std::make_shared<CArguments>();
  // Other words are refused while parsing, so the callback sees only "song", "style" or an empty
  // string.
  command->add_option("--kind", arguments->kind, Tr(kHelpLibraryListKind))->check(CLI::IsMember({"song", "style"}));
  command->add_option("--search", arguments->search, Tr(kHelpLibraryListSearch));
  command->callback([&context, arguments] {
    CLibraryRun run(context);
    if (!run.Open()) return;
    CLibraryQuery query;
    // Without --kind the query covers both kinds; the next line then sets Song merely as a filler
    // value.
    query.anyKind = arguments->kind.empty();
    query.kind = arguments->kind == "style" ? ELibraryKind::Style : ELibraryKind::Song;
    query.search = arguments->search;
    std::vector<CLibraryItem> items;
    if (!run.service.List(query, items)) return run.Done(false);
    if (context.options.json) {
      std::string out = "[";
      for (size_t i = 0; i < items.size(); ++i) {
        // The comma goes before every item but the first, and the last brace closes the object
        // JsonItem left open. With no items the output is "[]".
        out += (i ? "," : "") + JsonItem(items[i]) + ",\"newest\":" + JsonSource(items[i].kind, items[i].newestSource) + "}";
      }
      std::printf("%s]\n", out.c_str());
      return run.Done(true);
    }
    for (const CLibraryItem& item : items) {
      char line[96];
      // One source gets a blank where the plural has its "s", which keeps the following column in
      // line.
      std::snprintf(line, sizeof line, "%6lld  %-5s  %-8s  %4d blocks  %3d source%s  ", static_cast<long long>(item.id),
                    LibraryKindName(item.kind), LibraryItemShownName(item.name).c_str(), static_cast<int>(item.blocks),
                    static_cast<int>(item.sourceCount), item.sourceCount == 1 ? " " : "s");
      const std::string listed = PrintableText(line + item.newestSource.path + SlotText(item.kind, item.newestSource.slot) +
                                               ", added " + LibraryTimeText(item.newestSource.addedTime));
      std::printf("%s\n", item.damage.empty()
                             ? listed.c_str()
                             : Format(kNoticeItemDamaged, {{"line", listed}, {"damage", PrintableText(item.damage)}}).c_str());
    }
    run.Done(true);
  });
}

void AddShow(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand("show", Tr(kHelpLibraryShow));
  auto id = std::make_shared<int64_t>(0);
  AddNumberOption(*command, "ID", *id, kItemIds, Tr(kHelpLibraryShowId))->required();
  command->callback([&context, id] {
    CLibraryRun run(context);
    if (!run.Open()) return;
    CLibraryItem item;
    std::vector<CLibrarySource> sources;
    // Show fills both the item and its full list of sources; on failure neither is printed.
    if (!run.service.Show(*id, item, sources)) return run.Done(false);
    if (context.options.json) {
      std::string out = JsonItem(item) + ",\"sourceList\":[";
      for (size_t i = 0; i < sources.size(); ++i) out += (i ? "," : "") + JsonSource(item.kind, sources[i]);
      std::printf("%s]}\n", out.c_str());
      return run.Done(true);
    }
    std::printf("item     %lld\nkind     %s\n", static_cast<long long>(item.id), LibraryKindName(item.kind));
    std::printf("%s\n", PrintableText("name     " + LibraryItemShownName(item.name)).c_str());
    // Tenths of a percent by integer arithmetic, with 1000 blocks as the whole memory: 125 blocks
    // give 12 and 5, printed as "12.5%".
    std::printf("size     %d blocks (%d.%d%% of the memory)\n", static_cast<int>(item.blocks),
                static_cast<int>(item.blocks / 10), static_cast<int>(item.blocks % 10));
    if (item.kind == ELibraryKind::Song) {
      std::printf("notes    %d\nlength   %d bars, %s\n", static_cast<int>(item.figures.notes),
                  static_cast<int>(item.figures.bars), LengthText(item.figures.seconds).c_str());
    }
    if (!item.damage.empty()) std::printf("%s\n", PrintableText("damaged  " + item.damage).c_str());
    std::printf("sources  %zu\n", sources.size());
    for (const CLibrarySource& source : sources) {
      std::printf("%s\n", PrintableText("  " + LibrarySourceText(item.kind, source)).c_str());
    }
    run.Done(true);
  });
}

// Compares the last four characters without regard to case, so "SET.BLK" and "set.blk" both match.
// A shorter path is turned away first, as size() - 4 would wrap around.
bool EndsWithBlk(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  // tolower needs a value in the unsigned char range; a plain char of a UTF-8 path may be
  // negative.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".blk";
}

void AddExport(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand(
      "export", Tr(kHelpLibraryExport));
  struct CArguments {
    int64_t id = 0;
    std::string out;
    bool kqHeader = false;
  };
  auto arguments = std::make_shared<CArguments>();
  AddNumberOption(*command, "ID", arguments->id, kItemIds, Tr(kHelpLibraryExportId))->required();
  command->add_option("OUT", arguments->out,
                      Tr(kHelpLibraryExportOut))
      ->required();
  command->add_flag("--kq-header", arguments->kqHeader,
                    Tr(kHelpLibraryExportKqHeader));
  command->callback([&context, arguments] {
    // The output's extension alone picks the format: .blk in any case gives a bulk file, anything
    // else a MIDI file.
    const bool bulk = EndsWithBlk(arguments->out);
    // The header option has a meaning only for a MIDI file, so the combination is a usage error,
    // found before the library or the output is touched.
    if (bulk && arguments->kqHeader) {
      std::fprintf(stderr, "lumodesk-cli: %s\n", Tr(kMessageKqHeaderOnlyForSmf));
      context.exitCode = kExitUsage;
      return;
    }
    CLibraryRun run(context);
    // Asked before the library is opened. This return sets no exit code, so a refusal has to be
    // recorded by MayWriteOutput itself.
    if (!context.MayWriteOutput(arguments->out, {run.service.Path()})) return;
    if (!run.Open()) return;
    const bool ok = bulk ? run.service.ExportBulkFile(arguments->id, arguments->out)
                         : run.service.ExportSmf(arguments->id, arguments->out, arguments->kqHeader);
    if (ok) context.frontEnd.ShowCompletion(bulk ? CompletionNotice::BulkSaved : CompletionNotice::SmfCreated);
    run.Done(ok);
  });
}

// "N=ID" into the slot, read as every other number is; a usage error otherwise.
CLibraryBuildSlot ParseSlot(const std::string& text, ELibraryKind kind) {
  // The option as the user typed it, such as "--song 3=17", for use in the error messages.
  const std::string where = std::string("--") + LibraryKindName(kind) + " " + text;
  // Splits at the first equals sign: "3=17" gives number 3 and item 17. In "3=1=7" the second part
  // is "1=7", which is left to NumberOfKind to judge.
  const size_t equals = text.find('=');
  if (equals == std::string::npos) throw CLI::ValidationError(Format(kMessageGiveNumberAndId, {{"option", where}}));
  const CNumberKind& numbers = kind == ELibraryKind::Song ? kSongNumbers : kStyleNumbers;
  const int64_t number = NumberOfKind(where, std::string_view(text).substr(0, equals), numbers);
  const int64_t id = NumberOfKind(where, std::string_view(text).substr(equals + 1), kItemIds);
  return {kind, static_cast<int>(number), id};
}

void AddBuild(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand(
      "build", Tr(kHelpLibraryBuild));
  struct CArguments {
    std::string out;
    std::vector<std::string> songs, styles;
    std::string systemFrom;
  };
  auto arguments = std::make_shared<CArguments>();
  command->add_option("OUT.BLK", arguments->out, Tr(kHelpLibraryBuildOutBlk))
      ->required();
  // take_all lets the option be repeated, with every pair gathered in the order typed.
  command->add_option("--song", arguments->songs, Tr(kHelpLibraryBuildSong))->take_all();
  command->add_option("--style", arguments->styles, Tr(kHelpLibraryBuildStyle))->take_all();
  command->add_option("--system-from", arguments->systemFrom,
                      Tr(kHelpLibraryBuildSystemFrom));
  command->footer(Tr(kHelpLibraryBuildFooter));
  command->callback([&context, arguments] {
    // Every pair is checked before the question about an existing output.
    std::vector<CLibraryBuildSlot> slots;
    // The key holds the kind as well as the number: song 3 and style 3 may go into the same file,
    // but "--song 3=7 --song 3=9" is refused.
    std::set<std::pair<ELibraryKind, int>> taken;
    // The address of the list tells the kind. Songs come before styles in slots, whatever their
    // order on the command line.
    for (const auto* list : {&arguments->songs, &arguments->styles}) {
      const ELibraryKind kind = list == &arguments->songs ? ELibraryKind::Song : ELibraryKind::Style;
      for (const std::string& text : *list) {
        slots.push_back(ParseSlot(text, kind));
        if (!taken.insert({kind, slots.back().number}).second)
          throw CLI::ValidationError(Format(kind == ELibraryKind::Song ? kMessageSongGivenTwice : kMessageStyleGivenTwice,
                                            {{"number", slots.back().number}}));
      }
    }
    // At least one song or style is required; --system-from alone does not make a file.
    if (slots.empty()) {
      std::fprintf(stderr, "lumodesk-cli: %s\n", Tr(kMessageBuildNeedsItems));
      context.exitCode = kExitUsage;
      return;
    }
    CLibraryRun run(context);
    // Both the library and the file the system data comes from are named here, as they are inputs
    // of this command and not just any existing files.
    if (!context.MayWriteOutput(arguments->out, {run.service.Path(), arguments->systemFrom})) return;
    if (!run.Open()) return;
    const bool ok = run.service.Build(arguments->out, slots, arguments->systemFrom);
    if (ok) context.frontEnd.ShowCompletion(CompletionNotice::BulkSaved);
    run.Done(ok);
  });
}

// The item goes out as song or style 1 of a temporary bulk file, through the same road, size
// check and messages as `send FILE.BLK --song 1 --to M`.
int SendItem(CCliContext& context, int64_t id, const CTypedNumber& typedTo) {
  std::string bulkPath;
  {
    CLibraryRun run(context);
    if (!run.Open()) return kExitFailed;
    ELibraryKind kind;
    std::vector<uint8_t> bytes;
    // Puts the item at number 1 of the bulk image and fills in its kind, which the range check of
    // --to needs next.
    if (!run.service.ItemBulkFile(id, 1, kind, bytes)) return kExitFailed;
    const int to =
        static_cast<int>(NumberOfKind("--to", typedTo.typed, kind == ELibraryKind::Song ? kSongNumbers : kStyleNumbers));
    // Made only after --to has been checked, because NumberOfKind may throw and nothing would then
    // remove the file. From here on every return has to remove it.
    bulkPath = CreatePrivateTempFile("lumodesk-library-", ".BLK");
    if (bulkPath.empty()) {
      // Read at once, before another system call can replace the error of the failed creation.
      const CFileError error = LastSystemFileError();
      const std::string pattern = Utf8FromPath(std::filesystem::temp_directory_path() / "lumodesk-library-XXXXXX.BLK");
      ShowFileMessage(context.frontEnd, Tr(kMessageCannotOpenFile), pattern, error.reason);
      return kExitFailed;
    }
    CPlatformFile file;
    // The steps stop at the first failure, so LastError belongs to that step. Close is checked
    // too, since a write error may show up only then.
    if (!file.CreateForWriting(bulkPath) || !file.Write(bytes.data(), bytes.size()) || !file.Close()) {
      const std::string reason = file.LastError().reason;
      RemoveFile(bulkPath);
      ShowFileMessage(context.frontEnd, Tr(kMessageCannotWriteFile), bulkPath, reason);
      return kExitFailed;
    }
    const bool song = kind == ELibraryKind::Song;
    CDeviceSession session(context);
    if (!session.Open()) {
      RemoveFile(bulkPath);
      return kExitFailed;
    }
    // Stands in for the file the user would pick; it must be set before the command handler runs.
    session.frontEnd.files[FilePurpose::BulkFileToSend] = bulkPath;
    // Plays the user's part in the send dialog: source index 0 is the item just written as number
    // 1, and the destination is turned from a shown number into an index. Both are selected before
    // Send.
    auto sendOne = [&](CBulkItemSendDlg& dialog) {
      dialog.Paint();
      dialog.SelectSource(0);
      dialog.SelectDestination(IndexOfShownNumber(to));
      dialog.Send();
    };
    if (song) {
      session.frontEnd.sendChoice = SendChoice::OneSong;
      session.frontEnd.songSend = [&](CSongSendDlg& dialog) {
        // Without the device's styles the free memory would look larger than it is.
        if (session.link.RequestPatternList(session.state.DevicePatternList)) sendOne(dialog);
      };
    } else {
      session.frontEnd.sendChoice = SendChoice::OnePattern;
      session.frontEnd.patternSend = [&](CPatternSendDlg& dialog) {
        // The same rule the other way round: songs share the memory with the styles, so their list
        // has to be read before the size check. If the request fails, nothing is sent.
        if (session.link.RequestSongList(session.state.DeviceSongList)) sendOne(dialog);
      };
    }
    session.commands.OnSendLumoData();
    // Taken after the handler has returned, and the temporary file is removed only then, because
    // the handler reads the data from it.
    const int code = session.ExitCode();
    RemoveFile(bulkPath);
    return code;
  }
}

void AddSend(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand(
      "send", Tr(kHelpLibrarySend));
  struct CArguments {
    int64_t id = 0;
    CTypedNumber to;  // its range is that of the item's kind
  };
  auto arguments = std::make_shared<CArguments>();
  AddNumberOption(*command, "ID", arguments->id, kItemIds, Tr(kHelpLibrarySendId))->required();
  // Kept as typed text, because the range depends on whether the item is a song or a style, which
  // is known only once the library has been read.
  AddTypedNumberOption(*command, "--to", arguments->to, Tr(kHelpLibrarySendTo))
      ->required();
  command->callback([&context, arguments] { context.exitCode = SendItem(context, arguments->id, arguments->to); });
}

// "Remove item 7 "RAIN" (song, 2 sources) from the library?"
std::string RemoveQuestion(const CLibraryItem& item) {
  return Format(kQuestionRemoveItem, {{"item", LibraryItemLabel(item.id)},
                                      {"name", LibraryItemShownName(item.name)},
                                      {"kind", LibraryKindName(item.kind)},
                                      {"count", item.sourceCount}});
}

void AddRemove(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand(
      "remove", Tr(kHelpLibraryRemove));
  auto id = std::make_shared<int64_t>(0);
  AddNumberOption(*command, "ID", *id, kItemIds, Tr(kHelpLibraryRemoveId))->required();
  command->callback([&context, id] {
    CLibraryRun run(context);
    if (!run.Open()) return;
    // A library that cannot be written says so before any question.
    if (run.service.ReadOnly()) return run.Done(run.service.Remove(*id));
    CLibraryItem item;
    std::vector<CLibrarySource> sources;
    // Fetches the details the question shows, and ends the command before any question when the
    // item cannot be shown.
    if (!run.service.Show(*id, item, sources)) return run.Done(false);
    // The name comes from stored data, so the whole question is made printable before it reaches
    // the terminal.
    if (!context.Confirmed(PrintableText(RemoveQuestion(item)))) {
      context.Fail(Tr(kMessageNotConfirmed));
      return;
    }
    const bool ok = run.service.Remove(*id);
    if (ok && !context.options.quiet) std::printf("%s\n", Format(kNoticeRemoved, {{"item", LibraryItemLabel(*id)}}).c_str());
    run.Done(ok);
  });
}

void AddCheck(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand(
      "check", Tr(kHelpLibraryCheck));
  command->callback([&context] {
    CLibraryRun run(context);
    if (!run.Open()) return;
    std::vector<CLibraryItem> damaged;
    // A failed search is kept apart from an empty result: it ends as a failure, while an empty
    // list means that no damage was found.
    if (!run.service.DamagedItems(damaged)) return run.Done(false);
    if (context.options.json) {
      std::string out = "[";
      for (size_t i = 0; i < damaged.size(); ++i) out += (i ? "," : "") + JsonItem(damaged[i]) + "}";
      std::printf("%s]\n", out.c_str());
    } else {
      for (const CLibraryItem& item : damaged) {
        char line[64];
        std::snprintf(line, sizeof line, "%6lld  %-5s  %-8s  ", static_cast<long long>(item.id),
                      LibraryKindName(item.kind), LibraryItemShownName(item.name).c_str());
        std::printf("%s\n", PrintableText(line + item.damage).c_str());
      }
      if (damaged.empty()) {
        std::printf("%s\n", Tr(kNoticeNoDamagedItems));
      } else {
        // Without --yes the notice also tells how to remove the items; with it they are removed
        // below.
        std::printf("%s\n", Format(context.options.yes ? kNoticeDamagedItem : kNoticeDamagedItemCheckRemoves,
                                   {{"count", damaged.size()}})
                                .c_str());
      }
    }
    // The exit code is success when nothing is damaged or when --yes has removed everything
    // listed, and failure otherwise.
    if (damaged.empty()) return run.Done(true);
    // Only --yes removes: the list above is what a question would have to show.
    if (!context.options.yes) return run.Done(false);
    bool ok = true;
    for (const CLibraryItem& item : damaged) {
      // Stops at the first failure. Items removed before it stay removed, and their notices have
      // already been printed.
      if (!run.service.Remove(item.id)) {
        ok = false;
        break;
      }
      // With --json the list stays the only output on stdout, so that it can be parsed as one
      // document.
      if (!context.options.quiet && !context.options.json)
        std::printf("%s\n", Format(kNoticeRemoved, {{"item", LibraryItemLabel(item.id)}}).c_str());
    }
    run.Done(ok);
  });
}

}  // namespace

#ifdef LUMO_WITH_PREVIEW
// PreviewCommand.cpp: the song's piano roll as a PNG file.
int WriteSongPicture(CCliContext& context, const CSongNotes& notes, const std::string& path);

namespace {

void AddLibraryPreview(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand("preview", Tr(kHelpLibraryPreview));
  struct CArguments {
    int64_t id = 0;
    std::string out;
  };
  auto arguments = std::make_shared<CArguments>();
  AddNumberOption(*command, "ID", arguments->id, kItemIds, Tr(kHelpLibraryPreviewId))->required();
  command->add_option("OUT.PNG", arguments->out, Tr(kHelpLibraryPreviewOutPng))->required();
  command->callback([&context, arguments] {
    CLibraryRun run(context);
    if (!context.MayWriteOutput(arguments->out, {run.service.Path()})) return;
    if (!run.Open()) return;
    CSongNotes notes;
    // The notes are read in full before the picture is begun, so an item without usable notes
    // leaves no output file from this command.
    if (!run.service.SongNotes(arguments->id, notes)) return run.Done(false);
    // The picture writer returns the exit code itself, so Done is not called on this path.
    context.exitCode = WriteSongPicture(context, notes, arguments->out);
  });
}

}  // namespace
#endif

void AddLibraryCommand(CLI::App& app, CCliContext& context) {
  auto* library = app.add_subcommand(
      "library", Tr(kHelpLibrary));
  // Exactly one action must follow "library"; the parser reports a usage error otherwise.
  library->require_subcommand(1);
  AddAdd(*library, context);
  AddList(*library, context);
  AddShow(*library, context);
  AddExport(*library, context);
  AddBuild(*library, context);
  AddSend(*library, context);
  AddRemove(*library, context);
  AddCheck(*library, context);
#ifdef LUMO_WITH_PREVIEW
  // Registered only in builds with the preview, matching the condition around its definition.
  AddLibraryPreview(*library, context);
#endif
}
