#include "CountImportLosses.h"

#include "SmfEncoder.h"
#include "SongData.h"

int CountImportLosses(const std::string& path, CSmfImportReport& report) {
  CSongData song;
  return EncodeSmfFile(path, song, &report) == ConversionResult::Done ? 1 : 0;
}
