#include "ItemKind.h"

#include <gtest/gtest.h>

#include <string>

#include "TextCatalogue.h"

namespace {

// The stored names and the device's list labels stay what files, scripts and the LUMO8 read in
// every language; only the word people read for the kind follows the catalogue.
TEST(ItemKind, OnlyTheShownWordFollowsTheLanguage) {
  struct Case {
    const char* language;
    EItemKind kind;
    const char* word;
    const char* label;
  };
  const Case cases[] = {
      {"en", EItemKind::Song, "song", "song"},
      {"en", EItemKind::Style, "style", "ptrn"},
      {"ja", EItemKind::Song, "ソング", "song"},
      {"ja", EItemKind::Style, "ユーザースタイル", "ptrn"},
  };
  for (const Case& c : cases) {
    ShowTextsIn(CatalogueForLanguages({c.language}));
    const std::string word = ItemKindWord(c.kind);
    const std::string label = ItemKindListLabel(c.kind);
    const std::string stored = ItemKindStoredName(c.kind);
    ShowTextsIn(CTextCatalogue::English());
    SCOPED_TRACE(std::string(c.language) + " " + stored);
    EXPECT_EQ(word, c.word);
    EXPECT_EQ(label, c.label);
    EXPECT_EQ(stored, c.kind == EItemKind::Song ? "song" : "style");
  }
}

TEST(ItemKind, AStoredNameReadsBackAsItsKindAndNothingElseIsAKind) {
  for (const EItemKind kind : {EItemKind::Song, EItemKind::Style}) {
    EItemKind read = kind == EItemKind::Song ? EItemKind::Style : EItemKind::Song;
    EXPECT_TRUE(ItemKindFromStoredName(ItemKindStoredName(kind), read));
    EXPECT_EQ(read, kind);
  }
  for (const char* other : {"", "Song", "songs", "ptrn", "user style", "ソング"}) {
    EItemKind read = EItemKind::Song;
    EXPECT_FALSE(ItemKindFromStoredName(other, read)) << other;
  }
}

}  // namespace
