/*
 * Reads four bytes and compares them; an unopenable or shorter file gives false.
 */
#include "MidiFileSign.h"

#include <cstring>

#include "PlatformFile.h"

bool BeginsAsMidiFile(const std::string& path) {
  CPlatformFile file;
  char sign[4] = {};
  return file.OpenForReading(path) && file.Read(sign, sizeof sign) == sizeof sign && std::memcmp(sign, "MThd", 4) == 0;
}
