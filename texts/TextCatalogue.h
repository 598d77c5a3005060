#pragma once
// The translations of the shown texts into one language, compiled in from po/LANG.po at build
// time (no libintl: the Windows build has none). English is the catalogue without entries: every
// text is its own key.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A text with a singular and a plural form; count names the placeholder whose number chooses.
// In the .po file the singular is the msgid and the plural the msgid_plural.
struct PluralText {
  const char* one;
  const char* other;
  const char* count;
};

// How a language chooses among its plural forms, as the .po header's Plural-Forms says.
enum class PluralRule {
  Only,        // nplurals=1; plural=0;  (Japanese)
  OneOrOther,  // nplurals=2; plural=(n != 1);  (English)
};

inline constexpr int kMaxPluralForms = 2;

struct CatalogueEntry {
  const char* text;    // the msgid
  const char* plural;  // the msgid_plural, or nullptr
  const char* forms[kMaxPluralForms];  // msgstr, or msgstr[0], msgstr[1]
};

class CTextCatalogue {
 public:
  // entries sorted by their text, as the build writes them.
  constexpr CTextCatalogue(const char* language, PluralRule rule, std::span<const CatalogueEntry> entries)
      : m_language(language), m_rule(rule), m_entries(entries) {}

  static const CTextCatalogue& English();

  std::string_view Language() const { return m_language; }
  std::span<const CatalogueEntry> Entries() const { return m_entries; }
  // The translation, or the text itself when the catalogue has none for it.
  const char* Translate(const char* text) const;
  const char* Translate(const PluralText& text, int64_t count) const;

 private:
  const CatalogueEntry* Find(const char* text) const;
  int FormOf(int64_t count) const;

  const char* m_language;
  PluralRule m_rule;
  std::span<const CatalogueEntry> m_entries;
};

// Every catalogue the build compiled in (English is not among them).
std::span<const CTextCatalogue* const> CompiledCatalogues();

// The catalogue for the first of the user's languages that has one, or English. A name is taken
// as the environment gives it ("ja_JP.UTF-8", "ja_JP", "ja", "ja-JP"): the codeset and modifier
// are left aside, and a territory without its own catalogue falls back to the language's.
const CTextCatalogue& CatalogueForLanguages(const std::vector<std::string>& languages);

// The catalogue the program shows its texts in: English until the program's start chooses one.
// It is the one piece of process-wide state of texts/, set once before any text is shown.
const CTextCatalogue& ShownCatalogue();
void ShowTextsIn(const CTextCatalogue& catalogue);
