/*
 * Chooses a catalogue from the user's language names and looks English texts up in it by binary
 * search. CatalogueForLanguages tries the compiled-in catalogues; ShowTextsIn publishes a
 * catalogue through an atomic pointer, and ShownCatalogue reads it back, giving English while none
 * is stored. A lookup without a usable translation returns the English text, so an incomplete
 * catalogue still works.
 */
#include "TextCatalogue.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

std::atomic<const CTextCatalogue*> g_shown{nullptr};

// "ja_JP.UTF-8@euro" -> "ja_JP"; "ja-JP" (Windows) -> "ja_JP".
std::string LanguageAndTerritory(std::string name) {
  name = name.substr(0, name.find_first_of(".@"));
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

const CTextCatalogue* CompiledCatalogue(std::string_view language) {
  for (const CTextCatalogue* catalogue : CompiledCatalogues())
    if (catalogue->Language() == language) return catalogue;
  return nullptr;
}

}  // namespace

const CTextCatalogue& CTextCatalogue::English() {
  static constexpr CTextCatalogue english{"en", PluralRule::OneOrOther, {}};
  return english;
}

const CatalogueEntry* CTextCatalogue::Find(const char* text) const {
  // The search needs the entries in strcmp byte order; in another order it could miss texts that
  // are there.
  const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), text, [](const CatalogueEntry& entry, const char* key) {
    return std::strcmp(entry.text, key) < 0;
  });
  return at != m_entries.end() && std::strcmp(at->text, text) == 0 ? &*at : nullptr;
}

int CTextCatalogue::FormOf(int64_t count) const {
  switch (m_rule) {
    case PluralRule::Only:
      return 0;
    case PluralRule::OneOrOther:
      return count == 1 ? 0 : 1;
  }
  return 0;
}

const char* CTextCatalogue::Translate(const char* text) const {
  const CatalogueEntry* entry = Find(text);
  return entry && entry->forms[0] && *entry->forms[0] ? entry->forms[0] : text;
}

const char* CTextCatalogue::Translate(const PluralText& text, int64_t count) const {
  const CatalogueEntry* entry = Find(text.one);
  const int form = FormOf(count);
  // The singular is the key. Under OneOrOther a count of 1 takes forms[0], while 0 and 5 take
  // forms[1].
  if (entry && entry->plural && entry->forms[form] && *entry->forms[form]) return entry->forms[form];
  // Untranslated: the English forms by the English rule.
  return count == 1 ? text.one : text.other;
}

const CTextCatalogue& CatalogueForLanguages(const std::vector<std::string>& languages) {
  for (const std::string& name : languages) {
    const std::string language = LanguageAndTerritory(name);
    if (language.empty() || language == "C" || language == "POSIX") continue;
    if (const CTextCatalogue* catalogue = CompiledCatalogue(language)) return *catalogue;
    // "de_AT" is tried whole, then as "de"; without an underscore find gives npos and the name
    // stays whole.
    if (const CTextCatalogue* catalogue = CompiledCatalogue(language.substr(0, language.find('_')))) return *catalogue;
    // A language we have no catalogue for is English, not the next one in the list: the user
    // asked for English before Japanese, say.
    if (language.substr(0, language.find('_')) == "en") break;
  }
  return CTextCatalogue::English();
}

const CTextCatalogue& ShownCatalogue() {
  const CTextCatalogue* shown = g_shown.load(std::memory_order_acquire);
  return shown ? *shown : CTextCatalogue::English();
}

// Only the address is kept, so the catalogue must outlive its use here. Release pairs with the
// acquire in ShownCatalogue, so a thread that sees the pointer also sees the catalogue's contents.
void ShowTextsIn(const CTextCatalogue& catalogue) { g_shown.store(&catalogue, std::memory_order_release); }
