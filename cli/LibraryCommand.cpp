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
#include "MessageTexts.h"
#include "NumberArgument.h"
#include "PathText.h"
#include "PlatformFile.h"
#include "SystemServices.h"
#include "ShownNumber.h"
#include "TerminalText.h"

namespace {

std::string SlotText(ELibraryKind kind, int slot) {
  if (slot == 0) return "";
  return std::string(" ") + LibraryKindName(kind) + " " + std::to_string(slot);
}

std::string LengthText(double seconds) {
  const long total = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  return text;
}

std::string JsonSource(ELibraryKind kind, const CLibrarySource& source) {
  (void)kind;
  return "{\"path\":" + JsonString(source.path) + ",\"slot\":" + std::to_string(source.slot) +
         ",\"fileTime\":" + std::to_string(source.fileTime) + ",\"added\":" + std::to_string(source.addedTime) + "}";
}

std::string JsonItem(const CLibraryItem& item) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", item.figures.seconds);
  std::string out = "{\"id\":" + std::to_string(item.id) + ",\"kind\":\"" + LibraryKindName(item.kind) +
                    "\",\"name\":" + JsonString(item.name) + ",\"blocks\":" + std::to_string(item.blocks);
  if (item.kind == ELibraryKind::Song) {
    out += ",\"notes\":" + std::to_string(item.figures.notes) + ",\"bars\":" + std::to_string(item.figures.bars) +
           ",\"seconds\":" + seconds;
  }
  if (!item.damage.empty()) out += ",\"damaged\":" + JsonString(item.damage);
  return out + ",\"sources\":" + std::to_string(item.sourceCount);
}

// The service shows its messages on the console; the command ends with exit code 1 after one.
struct CLibraryRun {
  explicit CLibraryRun(CCliContext& context) : context(context), service(context.frontEnd) {}
  bool Open() {
    if (service.Open()) return true;
    context.exitCode = kExitFailed;
    return false;
  }
  void Done(bool ok) { context.exitCode = ok ? kExitOk : kExitFailed; }
  CCliContext& context;
  CLibraryService service;
};

void PrintAdded(const std::vector<CLibraryFileAdded>& files, bool printReport, bool json) {
  int fresh = 0, already = 0;
  std::string out = "{\"files\":[";
  for (size_t f = 0; f < files.size(); ++f) {
    const CLibraryFileAdded& file = files[f];
    if (f) out += ",";
    out += "{\"path\":" + JsonString(file.path) + ",\"items\":[";
    for (size_t i = 0; i < file.items.size(); ++i) {
      const CLibraryAddedItem& item = file.items[i];
      item.outcome.newItem ? ++fresh : ++already;
      if (i) out += ",";
      out += "{\"id\":" + std::to_string(item.outcome.id) + ",\"kind\":\"" + LibraryKindName(item.kind) +
             "\",\"name\":" + JsonString(item.name) + ",\"blocks\":" + std::to_string(item.blocks) +
             ",\"slot\":" + std::to_string(item.source.slot) + ",\"new\":" + (item.outcome.newItem ? "true" : "false") +
             ",\"newSource\":" + (item.outcome.newSource ? "true" : "false") + "}";
      if (!json) {
        char line[96];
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
    std::printf("%d%s%d%s\n", fresh, kNoticeNewItems, already, kNoticeAlreadyInLibrary);
  }
}

void AddAdd(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand(
      "add", "Add backups (every song and user style in them) and MIDI files (encoded as smf2blk does); prints what "
             "was new and what was already there");
  struct CArguments {
    std::vector<std::string> files;
    bool report = false;
  };
  auto arguments = std::make_shared<CArguments>();
  command->add_option("FILE", arguments->files, "Bulk files (*.BLK) and Standard MIDI Files")->required();
  command->add_flag("--report", arguments->report,
                    "For MIDI files, also print what the song could not take over, counted by kind");
  command->callback([&context, arguments] {
    CLibraryRun run(context);
    if (!run.Open()) return;
    std::vector<CLibraryFileAdded> added;
    const bool all = run.service.AddFiles(arguments->files, added);
    PrintAdded(added, arguments->report, context.options.json);
    run.Done(all);
  });
}

void AddList(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand(
      "list", "One line per item: id, kind, name, size, how many sources and the newest of them");
  struct CArguments {
    std::string kind;
    std::string search;
  };
  auto arguments = std::make_shared<CArguments>();
  command->add_option("--kind", arguments->kind, "Only songs or only styles")->check(CLI::IsMember({"song", "style"}));
  command->add_option("--search", arguments->search, "Only items whose name or a source's path holds this text (any case)");
  command->callback([&context, arguments] {
    CLibraryRun run(context);
    if (!run.Open()) return;
    CLibraryQuery query;
    query.anyKind = arguments->kind.empty();
    query.kind = arguments->kind == "style" ? ELibraryKind::Style : ELibraryKind::Song;
    query.search = arguments->search;
    std::vector<CLibraryItem> items;
    if (!run.service.List(query, items)) return run.Done(false);
    if (context.options.json) {
      std::string out = "[";
      for (size_t i = 0; i < items.size(); ++i) {
        out += (i ? "," : "") + JsonItem(items[i]) + ",\"newest\":" + JsonSource(items[i].kind, items[i].newestSource) + "}";
      }
      std::printf("%s]\n", out.c_str());
      return run.Done(true);
    }
    for (const CLibraryItem& item : items) {
      char line[96];
      std::snprintf(line, sizeof line, "%6lld  %-5s  %-8s  %4d blocks  %3d source%s  ", static_cast<long long>(item.id),
                    LibraryKindName(item.kind), LibraryItemShownName(item.name).c_str(), static_cast<int>(item.blocks),
                    static_cast<int>(item.sourceCount), item.sourceCount == 1 ? " " : "s");
      std::printf("%s\n", PrintableText(line + item.newestSource.path + SlotText(item.kind, item.newestSource.slot) +
                                        ", added " + LibraryTimeText(item.newestSource.addedTime) +
                                        (item.damage.empty() ? "" : kNoticeItemDamaged + item.damage))
                              .c_str());
    }
    run.Done(true);
  });
}

void AddShow(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand("show", "The item and every source it was seen in");
  auto id = std::make_shared<int64_t>(0);
  AddNumberOption(*command, "ID", *id, kItemIds, "The item's id, as library list shows it")->required();
  command->callback([&context, id] {
    CLibraryRun run(context);
    if (!run.Open()) return;
    CLibraryItem item;
    std::vector<CLibrarySource> sources;
    if (!run.service.Show(*id, item, sources)) return run.Done(false);
    if (context.options.json) {
      std::string out = JsonItem(item) + ",\"sourceList\":[";
      for (size_t i = 0; i < sources.size(); ++i) out += (i ? "," : "") + JsonSource(item.kind, sources[i]);
      std::printf("%s]}\n", out.c_str());
      return run.Done(true);
    }
    std::printf("item     %lld\nkind     %s\n", static_cast<long long>(item.id), LibraryKindName(item.kind));
    std::printf("%s\n", PrintableText("name     " + LibraryItemShownName(item.name)).c_str());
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

bool EndsWithBlk(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".blk";
}

void AddExport(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand(
      "export", "A song as a Standard MIDI File (OUT.MID), or any item as song or style 1 of a bulk file (OUT.BLK)");
  struct CArguments {
    int64_t id = 0;
    std::string out;
    bool kqHeader = false;
  };
  auto arguments = std::make_shared<CArguments>();
  AddNumberOption(*command, "ID", arguments->id, kItemIds, "The item's id")->required();
  command->add_option("OUT", arguments->out,
                      "OUT.MID or OUT.BLK (by its extension); an existing file is replaced only with --yes, and only on success")
      ->required();
  command->add_flag("--kq-header", arguments->kqHeader,
                    "Begin the MIDI file with the KQ voice data header that sets up the tone generator");
  command->callback([&context, arguments] {
    const bool bulk = EndsWithBlk(arguments->out);
    if (bulk && arguments->kqHeader) {
      std::fprintf(stderr, "lumodesk-cli: %s\n", kMessageKqHeaderOnlyForSmf);
      context.exitCode = kExitUsage;
      return;
    }
    CLibraryRun run(context);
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
  const std::string where = std::string("--") + LibraryKindName(kind) + " " + text;
  const size_t equals = text.find('=');
  if (equals == std::string::npos) throw CLI::ValidationError(where + kMessageGiveNumberAndId);
  const CNumberKind& numbers = kind == ELibraryKind::Song ? kSongNumbers : kStyleNumbers;
  const int64_t number = NumberOfKind(where, std::string_view(text).substr(0, equals), numbers);
  const int64_t id = NumberOfKind(where, std::string_view(text).substr(equals + 1), kItemIds);
  return {kind, static_cast<int>(number), id};
}

void AddBuild(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand(
      "build", "A whole LUMO8 memory made of library items, as a bulk file that send can send back");
  struct CArguments {
    std::string out;
    std::vector<std::string> songs, styles;
    std::string systemFrom;
  };
  auto arguments = std::make_shared<CArguments>();
  command->add_option("OUT.BLK", arguments->out, "The bulk file to write; an existing one is replaced only with --yes, and only on success")
      ->required();
  command->add_option("--song", arguments->songs, "N=ID: song N (1-20) of the memory is item ID")->take_all();
  command->add_option("--style", arguments->styles, "N=ID: user style N (1-64) of the memory is item ID")->take_all();
  command->add_option("--system-from", arguments->systemFrom,
                      "A backup whose system blocks the memory takes over (without it, the file holds none)");
  command->footer("The songs and styles must fit the LUMO8's memory of 1000 blocks.");
  command->callback([&context, arguments] {
    // Every pair is checked before the question about an existing output.
    std::vector<CLibraryBuildSlot> slots;
    std::set<std::pair<ELibraryKind, int>> taken;
    for (const auto* list : {&arguments->songs, &arguments->styles}) {
      const ELibraryKind kind = list == &arguments->songs ? ELibraryKind::Song : ELibraryKind::Style;
      for (const std::string& text : *list) {
        slots.push_back(ParseSlot(text, kind));
        if (!taken.insert({kind, slots.back().number}).second)
          throw CLI::ValidationError(std::string(LibraryKindName(kind)) + " " + std::to_string(slots.back().number) +
                                     kMessageSlotGivenTwice);
      }
    }
    if (slots.empty()) {
      std::fprintf(stderr, "lumodesk-cli: %s\n", kMessageBuildNeedsItems);
      context.exitCode = kExitUsage;
      return;
    }
    CLibraryRun run(context);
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
    if (!run.service.ItemBulkFile(id, 1, kind, bytes)) return kExitFailed;
    const int to =
        static_cast<int>(NumberOfKind("--to", typedTo.typed, kind == ELibraryKind::Song ? kSongNumbers : kStyleNumbers));
    bulkPath = CreatePrivateTempFile("lumodesk-library-", ".BLK");
    if (bulkPath.empty()) {
      const CFileError error = LastSystemFileError();
      const std::string pattern = Utf8FromPath(std::filesystem::temp_directory_path() / "lumodesk-library-XXXXXX.BLK");
      ShowFileMessage(context.frontEnd, kMessageCannotOpenFile, pattern, error.reason);
      return kExitFailed;
    }
    CPlatformFile file;
    if (!file.CreateForWriting(bulkPath) || !file.Write(bytes.data(), bytes.size()) || !file.Close()) {
      const std::string reason = file.LastError().reason;
      RemoveFile(bulkPath);
      ShowFileMessage(context.frontEnd, kMessageCannotWriteFile, bulkPath, reason);
      return kExitFailed;
    }
    const bool song = kind == ELibraryKind::Song;
    CDeviceSession session(context);
    if (!session.Open()) {
      RemoveFile(bulkPath);
      return kExitFailed;
    }
    session.frontEnd.files[FilePurpose::BulkFileToSend] = bulkPath;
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
        if (session.link.RequestSongList(session.state.DeviceSongList)) sendOne(dialog);
      };
    }
    session.commands.OnSendLumoData();
    const int code = session.ExitCode();
    RemoveFile(bulkPath);
    return code;
  }
}

void AddSend(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand(
      "send", "Send one song or user style of the library into a slot of the LUMO8, as send --song/--pattern does");
  struct CArguments {
    int64_t id = 0;
    CTypedNumber to;  // its range is that of the item's kind
  };
  auto arguments = std::make_shared<CArguments>();
  AddNumberOption(*command, "ID", arguments->id, kItemIds, "The item's id")->required();
  AddTypedNumberOption(*command, "--to", arguments->to, "The song (1-20) or user style (1-64) of the LUMO8 to send it into")
      ->required();
  command->callback([&context, arguments] { context.exitCode = SendItem(context, arguments->id, arguments->to); });
}

// "Remove item 7 "RAIN" (song, 2 sources) from the library?"
std::string RemoveQuestion(const CLibraryItem& item) {
  return kQuestionRemoveItem + LibraryItemLabel(item.id) + " \"" + LibraryItemShownName(item.name) + "\" (" +
         LibraryKindName(item.kind) + ", " + std::to_string(item.sourceCount) + kQuestionRemoveItemSources +
         (item.sourceCount == 1 ? "" : "s") + kQuestionRemoveItemEnd;
}

void AddRemove(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand(
      "remove", "Remove an item and its sources from the library (asks on a terminal; without one, needs --yes)");
  auto id = std::make_shared<int64_t>(0);
  AddNumberOption(*command, "ID", *id, kItemIds, "The item's id")->required();
  command->callback([&context, id] {
    CLibraryRun run(context);
    if (!run.Open()) return;
    // A library that cannot be written says so before any question.
    if (run.service.ReadOnly()) return run.Done(run.service.Remove(*id));
    CLibraryItem item;
    std::vector<CLibrarySource> sources;
    if (!run.service.Show(*id, item, sources)) return run.Done(false);
    if (!context.Confirmed(PrintableText(RemoveQuestion(item)))) {
      context.Fail(kMessageNotConfirmed);
      return;
    }
    const bool ok = run.service.Remove(*id);
    if (ok && !context.options.quiet) std::printf("%s%s\n", kNoticeRemoved, LibraryItemLabel(*id).c_str());
    run.Done(ok);
  });
}

void AddCheck(CLI::App& library, CCliContext& context) {
  auto* command = library.add_subcommand(
      "check", "Every item whose blocks are damaged (taken in by an older version), one line each; exit code 1 when "
               "there is one. With --yes they are removed");
  command->callback([&context] {
    CLibraryRun run(context);
    if (!run.Open()) return;
    std::vector<CLibraryItem> damaged;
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
        std::printf("%s\n", kNoticeNoDamagedItems);
      } else {
        std::printf("%zu%s%s%s\n", damaged.size(), kNoticeDamagedItem, damaged.size() == 1 ? "" : "s",
                    context.options.yes ? "" : kNoticeCheckRemoves);
      }
    }
    if (damaged.empty()) return run.Done(true);
    // Only --yes removes: the list above is what a question would have to show.
    if (!context.options.yes) return run.Done(false);
    bool ok = true;
    for (const CLibraryItem& item : damaged) {
      if (!run.service.Remove(item.id)) {
        ok = false;
        break;
      }
      if (!context.options.quiet && !context.options.json)
        std::printf("%s%s\n", kNoticeRemoved, LibraryItemLabel(item.id).c_str());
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
  auto* command = library.add_subcommand("preview", "A song's piano roll as a PNG picture");
  struct CArguments {
    int64_t id = 0;
    std::string out;
  };
  auto arguments = std::make_shared<CArguments>();
  AddNumberOption(*command, "ID", arguments->id, kItemIds, "The song's id")->required();
  command->add_option("OUT.PNG", arguments->out, "The picture to write; an existing one is replaced only with --yes")->required();
  command->callback([&context, arguments] {
    CLibraryRun run(context);
    if (!context.MayWriteOutput(arguments->out, {run.service.Path()})) return;
    if (!run.Open()) return;
    CSongNotes notes;
    if (!run.service.SongNotes(arguments->id, notes)) return run.Done(false);
    context.exitCode = WriteSongPicture(context, notes, arguments->out);
  });
}

}  // namespace
#endif

void AddLibraryCommand(CLI::App& app, CCliContext& context) {
  auto* library = app.add_subcommand(
      "library", "The song and style library: every song and user style of the backups and MIDI files added to it, once "
                 "each ($LUMODESK_LIBRARY, else ~/.local/share/lumodesk/library.sqlite)");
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
  AddLibraryPreview(*library, context);
#endif
}
