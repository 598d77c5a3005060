#pragma once
// The --report output of the commands that encode a MIDI file: what did not reach the song.

#include <cstdio>
#include <string>

#include "CountImportLosses.h"
#include "MessageTexts.h"

// The losses, then the flaws of the file that cost nothing, then "nothing left out" when the
// song holds everything of the file it can.
inline void PrintImportReport(const CSmfImportReport& report) {
  for (const std::string& line : report.Lines()) std::printf("report: %s\n", line.c_str());
  if (report.Lossless()) std::printf("report: %s\n", Tr(kNoticeLossNone));
}
