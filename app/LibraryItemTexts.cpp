/*
 * Turns an item's size, sources and name into the texts people read and into a file name for its
 * export. LibraryExportName cleans the name with SafeFileName and falls back to the name of the
 * kind when nothing usable is left.
 */
#include "LibraryItemTexts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "ListEntry.h"
#include "MessageTexts.h"
#include "SystemServices.h"

std::string LibraryTimeText(int64_t seconds) {
  const std::tm parts = UtcTime(seconds);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
  return text;
}

std::string LibrarySourceText(ELibraryKind kind, const CLibrarySource& source) {
  // Slot 0 means the source has no slots, as shown slot numbers start at 1.
  return Format(source.slot != 0 ? kShownSourceSlot : kShownSource, {{"path", source.path},
                                                                     {"kind", LibraryKindName(kind)},
                                                                     {"slot", source.slot},
                                                                     {"filed", LibraryTimeText(source.fileTime)},
                                                                     {"added", LibraryTimeText(source.addedTime)}});
}

std::string LibrarySizeText(int32_t blocks) {
  return Format(kShownSize, {{"blocks", blocks}, {"percent", FormatSizePercent(blocks)}});
}

std::string SafeFileName(std::string_view name) {
  std::string safe;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // The test works on bytes, so a UTF-8 letter of two bytes becomes two underscores.
    const bool refused = byte < 0x20 || byte >= 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    safe += refused ? '_' : c;
  }
  // A leading dot hides the file; spaces and dots at the end are dropped by Windows.
  const size_t first = safe.find_first_not_of(". ");
  // A name made of dots and spaces alone comes back empty, and callers must be ready for that.
  if (first == std::string::npos) return {};
  // The length counts both end positions: "..A b. " has first 2 and last 4, which keeps the three
  // characters "A b".
  safe = safe.substr(first, safe.find_last_not_of(". ") - first + 1);
  // CON, NUL, COM1 ... name devices on Windows, with any extension.
  std::string stem = safe.substr(0, safe.find('.'));
  std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const bool numbered = stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' &&
                        stem[3] <= '9';
  // The underscore goes in front of the first dot, as the extension does not free a device name:
  // "com1.x" becomes "com1_.x".
  if (numbered || stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") safe.insert(stem.size(), "_");
  return safe;
}

std::string LibraryExportName(const CLibraryItem& item, ELibraryExport kind) {
  std::string stem = SafeFileName(item.name);
  if (stem.empty()) stem = LibraryKindName(item.kind);
  return stem + (kind == ELibraryExport::MidiFile ? ".mid" : ".BLK");
}
