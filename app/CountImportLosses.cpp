/*
 * Encodes a MIDI file only for its report; the encoded song is thrown away.
 */
#include "CountImportLosses.h"

#include "SilentFrontEnd.h"
#include "SmfEncoder.h"
#include "SongData.h"

int CountImportLosses(const std::string& path, CSmfImportReport& report) {
  CSilentFrontEnd silent;
  IFrontEnd& previous = CurrentFrontEnd();
  SetCurrentFrontEnd(&silent);
  CSongData song;
  const int encoded = EncodeSmfFile(path, song, &report);
  // `silent` ends with this function, so the previous front end must be back in place before it
  // returns.
  SetCurrentFrontEnd(&previous);
  return encoded;
}
