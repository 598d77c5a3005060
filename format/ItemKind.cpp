/*
 * Maps an item kind to its stored name, its translated word and its list label, and reads the
 * stored name back.
 */
#include "ItemKind.h"

#include "MessageTexts.h"
#include "TextFormat.h"

namespace {

constexpr const char kStoredSong[] = "song";
constexpr const char kStoredStyle[] = "style";
// The LUMO8's own labels in its lists, shown as the device shows them in every language.
constexpr const char kListLabelSong[] = "song";
// Differs from the stored name "style", so a list label cannot be used to look up a kind.
constexpr const char kListLabelPattern[] = "ptrn";

}  // namespace

const char* ItemKindStoredName(EItemKind kind) { return kind == EItemKind::Song ? kStoredSong : kStoredStyle; }

// The match is exact, including case; on false, kind is left unchanged.
bool ItemKindFromStoredName(std::string_view name, EItemKind& kind) {
  if (name == kStoredSong) {
    kind = EItemKind::Song;
    return true;
  }
  if (name == kStoredStyle) {
    kind = EItemKind::Style;
    return true;
  }
  return false;
}

const char* ItemKindWord(EItemKind kind) { return Tr(kind == EItemKind::Song ? kKindWordSong : kKindWordStyle); }

const char* ItemKindListLabel(EItemKind kind) {
  return kind == EItemKind::Song ? kListLabelSong : kListLabelPattern;
}
