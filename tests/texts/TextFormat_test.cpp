/*
 * Checks how named placeholders are filled, how a count picks a plural form, how a language list
 * picks a catalogue, and whether the Japanese catalogue agrees with its English texts. The tests
 * that walk the catalogue read the names in braces with PlaceholdersOf and compare them or turn
 * them into arguments. Formatting without a catalogue argument follows the choice last made with
 * ShowTextsIn, so the test that changes it goes back to English before it ends.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "MessageTexts.h"

namespace {

std::set<std::string> PlaceholdersOf(const std::string& text) {
  // A name is a run of lower-case letters between braces, so a lone brace or a name with a digit,
  // capital or underscore is not seen. The regex is built once for the many calls.
  static const std::regex placeholder(R"(\{([a-z]+)\})");
  // A set drops order and repeats: "{held} / {number} / {held}" gives held and number, so a
  // translation may move or repeat a placeholder and still compare equal.
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1]);
  return names;
}

const CTextCatalogue& Japanese() { return CatalogueForLanguages({"ja"}); }

TEST(TextFormat, FillsEachNamedPlaceholderWhereverTheSentencePutsIt) {
  struct Case {
    const char* sentence;
    std::string filled;
  };
  const Case cases[] = {
      {"Song {number} of the LUMO8 holds {held} blocks", "Song 5 of the LUMO8 holds 80 blocks"},
      {"{held} / {number} / {held}", "80 / 5 / 80"},
      {"no placeholder", "no placeholder"},
      {"{name}", "RAIN"},
      // A value the sentence does not ask for is left out; one it asks for and is not given shows.
      {"item {id}: {name}", "item {id}: RAIN"},
      {"an open { brace", "an open { brace"},
  };
  // Each sentence gets the same three values, a number given as an integer or a string alike.
  for (const Case& c : cases)
    EXPECT_EQ(FillPlaceholders(c.sentence, {{"number", 5}, {"held", 80}, {"name", "RAIN"}}), c.filled) << c.sentence;
}

TEST(TextFormat, AValueIsPutInAsItIsEvenWhenItLooksLikeAPlaceholder) {
  // Filling is a single pass: scanning the result again would turn the inserted "{b}" into "x and
  // x".
  EXPECT_EQ(FillPlaceholders("{a} and {b}", {{"a", "{b}"}, {"b", "x"}}), "{b} and x");
}

TEST(TextFormat, EnglishChoosesOneOrOtherByTheCountAndJapaneseHasOneForm) {
  constexpr PluralText kItems{"{count} damaged item", "{count} damaged items", "count"};
  const CTextCatalogue& english = CTextCatalogue::English();
  EXPECT_EQ(Format(english, kItems, {{"count", 1}}), "1 damaged item");
  // Zero takes the same form as 2; the singular is for a count of exactly one.
  EXPECT_EQ(Format(english, kItems, {{"count", 0}}), "0 damaged items");
  EXPECT_EQ(Format(english, kItems, {{"count", 2}}), "2 damaged items");
  const CatalogueEntry entries[] = {{"{count} damaged item", "{count} damaged items", {"{count} 件の破損", nullptr}}};
  const CTextCatalogue onlyForm{"xx", PluralRule::Only, entries};
  EXPECT_EQ(Format(onlyForm, kItems, {{"count", 1}}), "1 件の破損");
  EXPECT_EQ(Format(onlyForm, kItems, {{"count", 7}}), "7 件の破損");
  // A text the catalogue lacks stays English, in its English form.
  constexpr PluralText kOther{"{count} block", "{count} blocks", "count"};
  EXPECT_EQ(Format(onlyForm, kOther, {{"count", 2}}), "2 blocks");
}

TEST(TextFormat, TheCatalogueComesFromTheFirstLanguageThatHasOne) {
  struct Case {
    std::vector<std::string> languages;
    const char* chosen;
  };
  // Region, encoding and modifier do not hinder a match. A language without a catalogue is passed
  // over, as de_DE before ja, but en_GB stops the search at English even with ja behind it.
  const Case cases[] = {
      {{"ja_JP.UTF-8"}, "ja"}, {{"ja_JP"}, "ja"},    {{"ja"}, "ja"},        {{"ja-JP"}, "ja"},
      {{"ja_JP.eucJP@x"}, "ja"}, {{"de_DE", "ja"}, "ja"}, {{"en_GB", "ja"}, "en"}, {{"C"}, "en"},
      {{"POSIX"}, "en"},       {{}, "en"},          {{"fr"}, "en"},
  };
  for (const Case& c : cases) {
    std::string named;
    for (const std::string& l : c.languages) named += l + " ";
    EXPECT_EQ(CatalogueForLanguages(c.languages).Language(), c.chosen) << named;
  }
}

TEST(TextFormat, TextsAreShownInEnglishUntilTheProgramChoosesAnotherLanguage) {
  EXPECT_STREQ(Tr(kMessageNoMidiDevice), kMessageNoMidiDevice);
  EXPECT_EQ(Format(kMessageFindingChecksum, {{"found", "0x12"}, {"expected", "0x13"}}),
            "checksum 0x12 where the bytes give 0x13");
  ShowTextsIn(Japanese());
  // Both texts are copied while Japanese is chosen and compared once English is back.
  const std::string device = Tr(kMessageNoMidiDevice);
  const std::string finding = Format(kMessageFindingChecksum, {{"found", "0x12"}, {"expected", "0x13"}});
  ShowTextsIn(CTextCatalogue::English());
  EXPECT_EQ(device, "MIDI デバイスが見つかりません。MIDI デバイスの設定を確認してください。");
  EXPECT_EQ(finding, "チェックサムが 0x12 ですが、データからは 0x13 になります");
  EXPECT_STREQ(Tr(kMessageNoMidiDevice), kMessageNoMidiDevice);
}

// Every translation asks for exactly the values its English text asks for: one that dropped a
// placeholder would lose a number, one that invented a name would show it in braces.
TEST(TextFormat, EveryTranslationHasTheSamePlaceholdersAsItsEnglishText) {
  const CTextCatalogue& japanese = Japanese();
  // A list that matches nothing yields English, so without this check the loop could walk the
  // wrong catalogue and still pass.
  ASSERT_EQ(japanese.Language(), "ja");
  for (const CatalogueEntry& entry : japanese.Entries()) {
    const std::set<std::string> english = PlaceholdersOf(entry.text);
    if (entry.plural) {
      EXPECT_EQ(PlaceholdersOf(entry.plural), english) << entry.text;
    }
    // A language with one form leaves the other slot null, so null slots are skipped.
    for (const char* form : entry.forms) {
      if (form) {
        EXPECT_EQ(PlaceholdersOf(form), english) << entry.text << " -> " << form;
      }
    }
  }
}

// Every entry (the Japanese catalogue holds all of them) filled with a value for each of its
// placeholders, in both languages: nothing left in braces, every value in its place.
TEST(TextFormat, EveryEntryFormatsWithItsPlaceholdersInEnglishAndJapanese) {
  const CTextCatalogue& japanese = Japanese();
  // Guards against an empty or cut-off table, over which the loop would pass having checked little
  // or nothing.
  ASSERT_GT(japanese.Entries().size(), 400u);
  for (const CatalogueEntry& entry : japanese.Entries()) {
    const std::set<std::string> names = PlaceholdersOf(entry.text);
    std::vector<std::string> values;
    std::vector<CTextArg> args;
    // The values are complete before any argument is made, so no later push_back can move a string
    // an argument may refer to. Both loops walk the same sorted set, which pairs count with
    // "<count>"; angle brackets keep a value from being counted as a placeholder.
    for (const std::string& name : names) values.push_back("<" + name + ">");
    size_t i = 0;
    for (const std::string& name : names) args.emplace_back(name.c_str(), values[i++]);
    for (const CTextCatalogue* catalogue : {&CTextCatalogue::English(), &japanese}) {
      const std::string filled = FillPlaceholders(catalogue->Translate(entry.text), args);
      EXPECT_EQ(PlaceholdersOf(filled), std::set<std::string>{}) << entry.text << " -> " << filled;
      for (const std::string& value : values) EXPECT_NE(filled.find(value), std::string::npos) << entry.text << " -> " << filled;
    }
  }
}

TEST(TextFormat, TheCompiledEntriesAreSortedSoEveryOneIsFound) {
  const CTextCatalogue& japanese = Japanese();
  for (const CatalogueEntry& entry : japanese.Entries()) {
    // An entry without a first form has no translation to compare. For the others, a failed lookup
    // would return the English text and show up below.
    if (!entry.forms[0] || !*entry.forms[0]) continue;
    EXPECT_STREQ(japanese.Translate(entry.text), entry.forms[0]) << entry.text;
  }
}

}  // namespace
