// lumodesk-cli diff A.BLK B.BLK: which songs and user styles one backup added, removed or changed
// against another.

#include <cstdio>
#include <string>
#include <vector>

#include "BulkFileService.h"
#include "CliContext.h"
#include "JsonText.h"
#include "ReadBackReport.h"
#include "ShownNumber.h"
#include "TerminalText.h"

namespace {

const char* ChangeWord(EBulkChange change) {
  switch (change) {
    case EBulkChange::Added: return "added";
    case EBulkChange::Removed: return "removed";
    case EBulkChange::Changed: return "changed";
    case EBulkChange::Same: break;
  }
  return "same";
}

std::string Label(const CBulkItemDiff& item) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%02d", ItemKindListLabel(item.kind), static_cast<int>(ShownNumber(item.index)));
  return text;
}

std::string Side(std::string name, int32_t blocks) {
  name = PrintableText(name);
  char text[48];
  std::snprintf(text, sizeof text, "%-8s %4d blocks", name.c_str(), static_cast<int>(blocks));
  return text;
}

void PrintText(const CBulkFileDiff& diff, bool differencesOnly) {
  int counts[4] = {0, 0, 0, 0};
  for (const CBulkItemDiff& item : diff.items) {
    ++counts[static_cast<int>(item.change)];
    if (differencesOnly && item.change == EBulkChange::Same) continue;
    std::string line = std::string(ChangeWord(item.change)) + std::string(9 - std::string(ChangeWord(item.change)).size(), ' ') +
                       Label(item) + "  ";
    switch (item.change) {
      case EBulkChange::Added: line += Side(item.nameB, item.blocksB); break;
      case EBulkChange::Removed:
      case EBulkChange::Same: line += Side(item.nameA, item.blocksA); break;
      case EBulkChange::Changed:
        line += Side(item.nameA, item.blocksA) + " -> " + Side(item.nameB, item.blocksB);
        if (item.firstDifferentBlock >= 0) line += " (from block " + std::to_string(item.firstDifferentBlock + 1) + ")";
        break;
    }
    std::printf("%s\n", line.c_str());
  }
  if (!diff.systemBlocksSame) std::printf("changed  system blocks\n");
  if (!differencesOnly && (diff.otherRecordsA || diff.otherRecordsB)) {
    std::printf("records that are no data blocks: %d in A, %d in B\n", diff.otherRecordsA, diff.otherRecordsB);
  }
  if (diff.Same()) {
    std::printf("same data\n");
  } else {
    std::printf("%d added, %d removed, %d changed, %d same\n", counts[1], counts[2],
                counts[3] + (diff.systemBlocksSame ? 0 : 1), counts[0]);
  }
}

void PrintJson(const CBulkFileDiff& diff) {
  std::string items = "[";
  for (size_t i = 0; i < diff.items.size(); ++i) {
    const CBulkItemDiff& item = diff.items[i];
    if (i) items += ",";
    items += std::string("{\"kind\":\"") + ItemKindStoredName(item.kind) + "\",\"number\":" +
             std::to_string(ShownNumber(item.index)) + ",\"change\":\"" + ChangeWord(item.change) + "\"";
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
      "Compare two bulk files: each song and user style added, removed, changed or the same, with names "
      "and sizes in blocks; exit code 0 when both hold the same data, 1 when they differ (--json for scripts)");
  auto first = std::make_shared<std::string>();
  auto second = std::make_shared<std::string>();
  command->add_option("A.BLK", *first, "The older bulk file")->required();
  command->add_option("B.BLK", *second, "The newer bulk file")->required();
  command->callback([&context, first, second] {
    CBulkFileDiff diff;
    if (!CBulkFileService(context.frontEnd).Diff(*first, *second, diff)) {
      context.exitCode = kExitFailed;
      return;
    }
    PrintBulkDiff(diff, context.options.json);
    context.exitCode = diff.Same() ? kExitOk : kExitFailed;
  });
}
