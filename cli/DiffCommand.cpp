// lumodesk-cli diff A.BLK B.BLK: which songs and user styles one backup added, removed or changed
// against another.

#include <cstdio>
#include <string>
#include <vector>

#include "HelpTexts.h"
#include "MessageTexts.h"
#include "BulkFileService.h"
#include "CliContext.h"
#include "JsonText.h"
#include "ReadBackReport.h"
#include "ShownNumber.h"
#include "TerminalText.h"

namespace {

// Compares two bulk files and prints the outcome as text or as one JSON object. The command's
// callback has the bulk file service fill a CBulkFileDiff, and PrintBulkDiff passes it to one of
// two printers that only read it. Both walk the items in the order given; the text form may leave
// out unchanged ones and ends with totals, while the JSON form lists every item. The exit code
// tells whether the files hold the same data.
const char* ChangeWord(EBulkChange change) {
  switch (change) {
    case EBulkChange::Added: return "added";
    case EBulkChange::Removed: return "removed";
    case EBulkChange::Changed: return "changed";
    case EBulkChange::Same: break;
  }
  return "same";
}

// The number has at least two digits so that labels line up: shown number 3 gives "song03", or
// "ptrn03" for a user style.
std::string Label(const CBulkItemDiff& item) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%02d", item.style ? "ptrn" : "song", static_cast<int>(ShownNumber(item.index)));
  return text;
}

// The name is made printable before it is padded to 8 columns, since that step may change its
// length. The block count is right-aligned to 4 columns, so 57 becomes two spaces and "57".
std::string Side(std::string name, int32_t blocks) {
  name = PrintableText(name);
  char padded[16], count[16];
  std::snprintf(padded, sizeof padded, "%-8s", name.c_str());
  std::snprintf(count, sizeof count, "%4d", static_cast<int>(blocks));
  return Format(kNoticeDiffSide, {{"name", padded}, {"blocks", count}});
}

void PrintText(const CBulkFileDiff& diff, bool differencesOnly) {
  // Indexed by the value of EBulkChange. The totals below read 0 as same, 1 as added, 2 as removed
  // and 3 as changed, so the enum must keep that order.
  int counts[4] = {0, 0, 0, 0};
  for (const CBulkItemDiff& item : diff.items) {
    // Counted before the skip below, so the total of unchanged items is right even when they are
    // not listed.
    ++counts[static_cast<int>(item.change)];
    if (differencesOnly && item.change == EBulkChange::Same) continue;
    std::string line;
    switch (item.change) {
      case EBulkChange::Added:
        line = Format(kNoticeDiffAdded, {{"item", Label(item)}, {"side", Side(item.nameB, item.blocksB)}});
        break;
      case EBulkChange::Removed:
        line = Format(kNoticeDiffRemoved, {{"item", Label(item)}, {"side", Side(item.nameA, item.blocksA)}});
        break;
      case EBulkChange::Same:
        line = Format(kNoticeDiffSame, {{"item", Label(item)}, {"side", Side(item.nameA, item.blocksA)}});
        break;
      case EBulkChange::Changed:
        // A negative firstDifferentBlock means there is no block to name, and the shorter text is
        // used. Otherwise the zero-based index is shown from 1: index 0 prints as block 1.
        line = Format(item.firstDifferentBlock >= 0 ? kNoticeDiffChangedFrom : kNoticeDiffChanged,
                      {{"item", Label(item)},
                       {"from", Side(item.nameA, item.blocksA)},
                       {"to", Side(item.nameB, item.blocksB)},
                       {"block", item.firstDifferentBlock + 1}});
        break;
    }
    std::printf("%s\n", line.c_str());
  }
  if (!diff.systemBlocksSame) std::printf("%s\n", Tr(kNoticeDiffSystemBlocks));
  if (!differencesOnly && (diff.otherRecordsA || diff.otherRecordsB)) {
    std::printf("%s\n", Format(kNoticeDiffOtherRecords, {{"a", diff.otherRecordsA}, {"b", diff.otherRecordsB}}).c_str());
  }
  if (diff.Same()) {
    std::printf("%s\n", Tr(kNoticeDiffSameData));
  } else {
    // Differing system blocks count as one more change: two changed items and differing system
    // blocks give "changed" as 3.
    std::printf("%s\n", Format(kNoticeDiffCounts, {{"added", counts[1]},
                                                   {"removed", counts[2]},
                                                   {"changed", counts[3] + (diff.systemBlocksSame ? 0 : 1)},
                                                   {"same", counts[0]}})
                            .c_str());
  }
}

void PrintJson(const CBulkFileDiff& diff) {
  std::string items = "[";
  for (size_t i = 0; i < diff.items.size(); ++i) {
    const CBulkItemDiff& item = diff.items[i];
    if (i) items += ",";
    items += std::string("{\"kind\":\"") + (item.style ? "style" : "song") + "\",\"number\":" +
             std::to_string(ShownNumber(item.index)) + ",\"change\":\"" + ChangeWord(item.change) + "\"";
    // An added item has no side "a" and a removed one no side "b"; the key is then absent, not
    // null.
    if (item.change != EBulkChange::Added) {
      items += ",\"a\":{\"name\":" + JsonString(item.nameA) + ",\"blocks\":" + std::to_string(item.blocksA) + "}";
    }
    if (item.change != EBulkChange::Removed) {
      items += ",\"b\":{\"name\":" + JsonString(item.nameB) + ",\"blocks\":" + std::to_string(item.blocksB) + "}";
    }
    if (item.change == EBulkChange::Changed && item.firstDifferentBlock >= 0) {
      items += ",\"firstDifferentBlock\":" + std::to_string(item.firstDifferentBlock + 1);
    }
    items += "}";
  }
  items += "]";
  std::printf("{\"same\":%s,\"systemBlocksSame\":%s,\"otherRecords\":{\"a\":%d,\"b\":%d},\"items\":%s}\n",
              diff.Same() ? "true" : "false", diff.systemBlocksSame ? "true" : "false", diff.otherRecordsA,
              diff.otherRecordsB, items.c_str());
}

}  // namespace

// differencesOnly shortens the text form only.
void PrintBulkDiff(const CBulkFileDiff& diff, bool json, bool differencesOnly) {
  if (json) {
    PrintJson(diff);
  } else {
    PrintText(diff, differencesOnly);
  }
}

void AddDiffCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "diff",
      Tr(kHelpDiff));
  auto first = std::make_shared<std::string>();
  auto second = std::make_shared<std::string>();
  command->add_option("A.BLK", *first, Tr(kHelpDiffABlk))->required();
  command->add_option("B.BLK", *second, Tr(kHelpDiffBBlk))->required();
  command->callback([&context, first, second] {
    CBulkFileDiff diff;
    if (!CBulkFileService(context.frontEnd).Diff(*first, *second, diff)) {
      context.exitCode = kExitFailed;
      return;
    }
    PrintBulkDiff(diff, context.options.json);
    // Differing files end with the same exit code as a comparison that could not be made.
    context.exitCode = diff.Same() ? kExitOk : kExitFailed;
  });
}
