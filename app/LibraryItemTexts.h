#pragma once
// How the library window and the command line show an item: its size, its sources with their
// dates, and the file name an export of it starts from.

#include <cstdint>
#include <string>
#include <string_view>

#include "LibraryItem.h"

// "2026-12-30 03:00 UTC": times are shown in UTC wherever the library lists them.
std::string LibraryTimeText(int64_t seconds);

// "/home/me/backup.BLK song 3, file of 2026-12-29 18:04 UTC, added 2026-12-30 03:00 UTC"; a
// MIDI file has no slot.
std::string LibrarySourceText(ELibraryKind kind, const CLibrarySource& source);

// "87 blocks (8.7%)": the percent as the device's lists show it.
std::string LibrarySizeText(int32_t blocks);

enum class ELibraryExport { MidiFile, BulkFile };

// The name an export suggests: the item's name made safe for a file name, then ".mid" or
// ".BLK"; an item without a usable name is "song" or "style".
std::string LibraryExportName(const CLibraryItem& item, ELibraryExport kind);

// `name` as a file name on any system: no folder separators, no characters Windows refuses,
// no control or non-ASCII bytes, no leading dots, no spaces or dots at the ends, not a device
// name of Windows; empty when nothing is left.
std::string SafeFileName(std::string_view name);
