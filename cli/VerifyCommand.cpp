// lumodesk-cli verify FILE.BLK: checks a bulk file record by record without the device.

#include <cstdio>
#include <string>

#include "HelpTexts.h"
#include "MessageTexts.h"
#include "BulkFileService.h"
#include "CliContext.h"
#include "JsonText.h"
#include "ShownNumber.h"
#include "TerminalText.h"

namespace {

// A shown number 5 with the kind "song" gives "song05". The 16 bytes fit a four-letter kind, the
// longest int and the terminator; a longer kind would be cut.
std::string Label(const char* kind, int index) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%02d", kind, static_cast<int>(ShownNumber(index)));
  return text;
}

// Findings come first, then songs, styles and the closing count. Names and findings carry text
// read from the file, so they go through PrintableText before reaching the terminal.
void PrintText(const CBulkFileVerdict& verdict) {
  for (const CBulkFinding& finding : verdict.findings) std::printf("%s\n", PrintableText(finding.Describe()).c_str());
  auto printItems = [](const std::vector<CBulkItemSummary>& items, const char* kind) {
    for (const CBulkItemSummary& item : items) {
      // Only a slot that is empty on both sides is left out. One that is listed without blocks, or
      // has blocks without being listed, still gets its line.
      if (item.listBlocks == 0 && item.fileBlocks == 0) continue;
      char name[16], held[16];
      // Pads the name to 8 columns so the block counts line up; the buffer cuts anything past 15
      // bytes.
      std::snprintf(name, sizeof name, "%-8s", PrintableText(item.name).c_str());
      std::snprintf(held, sizeof held, "%4d", static_cast<int>(item.fileBlocks));
      const std::string line =
          item.Complete()
              ? Format(kNoticeVerifyItemComplete, {{"item", Label(kind, item.index)}, {"name", name}, {"blocks", held}})
              : Format(kNoticeVerifyItemShort,
                       {{"item", Label(kind, item.index)}, {"name", name}, {"held", held}, {"listed", item.listBlocks}});
      std::printf("%s\n", line.c_str());
    }
  };
  printItems(verdict.songs, "song");
  printItems(verdict.styles, "ptrn");
  std::printf("%s\n", Format(verdict.Clean() ? kNoticeVerifyClean : kNoticeVerifyFindings,
                             {{"records", verdict.records}, {"system", verdict.systemBlocks}, {"count", verdict.findings.size()}})
                          .c_str());
}

// Skips the same empty slots as the text output. Because of those skips the loop position can't
// decide about the comma, so a flag records whether an object has been written yet.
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
    // Record and offset are separate fields here, so the bare text is used instead of the
    // Describe() line that the text output prints.
    findings += "{\"record\":" + std::to_string(finding.record) + ",\"offset\":" + std::to_string(finding.offset) +
                ",\"text\":" + JsonString(finding.text) + "}";
  }
  findings += "]";
  // The whole verdict is one object on one line. The count of other records appears only here; the
  // text output leaves it out.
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
      Tr(kHelpVerify));
  // The option writes into this string during parsing, after this function has returned. The
  // shared pointer captured by the callback keeps it alive until then; a local string would be
  // gone.
  auto file = std::make_shared<std::string>();
  command->add_option("FILE.BLK", *file, Tr(kHelpVerifyFileBlk))->required();
  command->callback([&context, file] {
    // The findings' texts are values of the JSON, which scripts read: in the program's own words.
    if (context.options.json) ShowTextsIn(CTextCatalogue::English());
    if (!context.IsNoMidiFile(*file)) return;
    CBulkFileVerdict verdict;
    // False means there is no verdict to report, so neither output is printed, not even an empty
    // JSON object.
    if (!CBulkFileService(context.frontEnd).Verify(*file, verdict)) {
      context.exitCode = kExitFailed;
      return;
    }
    if (context.options.json) {
      PrintJson(verdict);
    } else {
      PrintText(verdict);
    }
    // Findings give the same exit code as a failed check, so a script that must tell the two apart
    // has to look at the output.
    context.exitCode = verdict.Clean() ? kExitOk : kExitFailed;
  });
}
