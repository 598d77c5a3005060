// lumodesk-cli verify FILE.BLK: checks a bulk file record by record without the device.

#include <cstdio>
#include <string>

#include "BulkFileService.h"
#include "CliContext.h"
#include "JsonText.h"
#include "ShownNumber.h"
#include "TerminalText.h"

namespace {

std::string Label(const char* kind, int index) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%02d", kind, static_cast<int>(ShownNumber(index)));
  return text;
}

void PrintText(const CBulkFileVerdict& verdict) {
  for (const CBulkFinding& finding : verdict.findings) std::printf("%s\n", PrintableText(finding.Describe()).c_str());
  auto printItems = [](const std::vector<CBulkItemSummary>& items, const char* kind) {
    for (const CBulkItemSummary& item : items) {
      if (item.listBlocks == 0 && item.fileBlocks == 0) continue;
      if (item.Complete()) {
        std::printf("%s  %-8s  %4d blocks  complete\n", Label(kind, item.index).c_str(), PrintableText(item.name).c_str(),
                    static_cast<int>(item.fileBlocks));
      } else {
        std::printf("%s  %-8s  %4d of %d blocks\n", Label(kind, item.index).c_str(), PrintableText(item.name).c_str(),
                    static_cast<int>(item.fileBlocks), static_cast<int>(item.listBlocks));
      }
    }
  };
  printItems(verdict.songs, ItemKindListLabel(EItemKind::Song));
  printItems(verdict.styles, ItemKindListLabel(EItemKind::Style));
  std::printf("%d records, %d system blocks: %s\n", verdict.records, verdict.systemBlocks,
              verdict.Clean() ? "clean" : (std::to_string(verdict.findings.size()) + " findings").c_str());
}

std::string JsonItems(const std::vector<CBulkItemSummary>& items) {
  std::string out = "[";
  bool first = true;
  for (const CBulkItemSummary& item : items) {
    if (item.listBlocks == 0 && item.fileBlocks == 0) continue;
    if (!first) out += ",";
    first = false;
    out += "{\"number\":" + std::to_string(ShownNumber(item.index)) + ",\"name\":" + JsonString(item.name) +
           ",\"listBlocks\":" + std::to_string(item.listBlocks) + ",\"fileBlocks\":" + std::to_string(item.fileBlocks) +
           ",\"complete\":" + (item.Complete() ? "true" : "false") + "}";
  }
  return out + "]";
}

void PrintJson(const CBulkFileVerdict& verdict) {
  std::string findings = "[";
  for (size_t i = 0; i < verdict.findings.size(); ++i) {
    const CBulkFinding& finding = verdict.findings[i];
    if (i) findings += ",";
    findings += "{\"record\":" + std::to_string(finding.record) + ",\"offset\":" + std::to_string(finding.offset) +
                ",\"text\":" + JsonString(finding.text) + "}";
  }
  findings += "]";
  std::printf("{\"clean\":%s,\"records\":%d,\"systemBlocks\":%d,\"otherRecords\":%d,\"findings\":%s,\"songs\":%s,"
              "\"styles\":%s}\n",
              verdict.Clean() ? "true" : "false", verdict.records, verdict.systemBlocks, verdict.otherRecords,
              findings.c_str(),
              JsonItems(verdict.songs).c_str(), JsonItems(verdict.styles).c_str());
}

}  // namespace

void AddVerifyCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "verify",
      "Check a bulk file without the device: every record framed F0...F7, bulk dump headers, byte counts "
      "and checksums, and whether each song and user style holds the blocks its list entry counts. Prints "
      "one line per finding (record number, file offset), a summary per song and style; exit code 1 on "
      "any finding (--json for scripts)");
  auto file = std::make_shared<std::string>();
  command->add_option("FILE.BLK", *file, "A bulk file saved from the LUMO8")->required();
  command->callback([&context, file] {
    if (!context.IsNoMidiFile(*file)) return;
    CBulkFileVerdict verdict;
    if (!CBulkFileService(context.frontEnd).Verify(*file, verdict)) {
      context.exitCode = kExitFailed;
      return;
    }
    if (context.options.json) {
      PrintJson(verdict);
    } else {
      PrintText(verdict);
    }
    context.exitCode = verdict.Clean() ? kExitOk : kExitFailed;
  });
}
