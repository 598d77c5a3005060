#pragma once
// The --report output of the commands that encode a MIDI file: what did not reach the song.

#include <cstdio>
#include <string>

#include "CountImportLosses.h"
#include "MessageTexts.h"

inline void PrintImportReport(const CSmfImportReport& report) {
  if (report.Lossless()) {
    std::printf("report: %s\n", kNoticeLossNone);
    return;
  }
  for (const std::string& line : report.Lines()) std::printf("report: %s\n", line.c_str());
}
