#pragma once
// A song or a user style: the two kinds of item the LUMO8 holds, under one name for the device
// link, the library and the command roads. (The simulator keeps its own, as the device would.)

#include <cstdint>
#include <string_view>

enum class EItemKind : int32_t { Song = 0, Style = 1 };

// The machine name: the library's kind column, JSON values and the option names (--song,
// --style). Fixed for good and never translated: library files and scripts read it.
const char* ItemKindStoredName(EItemKind kind);  // "song", "style"
// The kind a machine name stands for; false for any other text.
bool ItemKindFromStoredName(std::string_view name, EItemKind& kind);

// The word people read for the kind, from the catalogue: "song", "style".
const char* ItemKindWord(EItemKind kind);
// The label before an item's number in the song and pattern lists and in verify's findings:
// "song03", "ptrn64". The device's own label, the same in every language.
const char* ItemKindListLabel(EItemKind kind);
