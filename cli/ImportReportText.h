#pragma once
// The --report output of the commands that encode a MIDI file: what did not reach the song.

#include <cstdio>
#include <memory>
#include <string>

#include "FrontEnd.h"
#include "SmfEncoder.h"
#include "SmfImportReport.h"
#include "SongData.h"

inline void PrintImportReport(const CSmfImportReport& report) {
  if (report.Lossless()) {
    std::printf("report: nothing left out\n");
    return;
  }
  for (const std::string& line : report.Lines()) std::printf("report: %s\n", line.c_str());
}

// Encodes the file once more only to count what it leaves out; its messages are the real
// encode's to show, so this one says nothing.
inline int CountImportLosses(const std::string& path, CSmfImportReport& report) {
  class CSilentFrontEnd final : public IFrontEnd {
   public:
    void ShowMessage(std::string_view, std::string_view) override {}
    void SetCursor(CursorKind) override {}
    bool AskReady(ReadyQuestion) override { return false; }
    void ShowCompletion(CompletionNotice) override {}
    std::unique_ptr<CNotice> ShowNotice(NoticeKind) override { return nullptr; }
    void KeepAlive() override {}
  } silent;
  IFrontEnd& previous = CurrentFrontEnd();
  SetCurrentFrontEnd(&silent);
  CSongData song;
  const int encoded = EncodeSmfFile(path, song, &report);
  SetCurrentFrontEnd(&previous);
  return encoded;
}
