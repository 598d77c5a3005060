#pragma once
// Whole sentences with named placeholders, filled in one place: Format(kMessageSongHolds,
// {{"song", 5}, {"held", 80}}) looks the English text up in the catalogue the texts are shown in,
// then puts each {name} in. The English texts in MessageTexts.h are the catalogue's keys.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "TextCatalogue.h"

// One value for a placeholder: text as given, whole numbers in decimal. A number may also choose
// a plural form.
class CTextArg {
 public:
  CTextArg(const char* name, std::string_view text) : m_name(name), m_text(text) {}
  CTextArg(const char* name, const char* text) : m_name(name), m_text(text) {}
  CTextArg(const char* name, const std::string& text) : m_name(name), m_text(text) {}
  template <typename Number>
    requires std::is_integral_v<Number>
  CTextArg(const char* name, Number number)
      : m_name(name), m_text(std::to_string(number)), m_number(static_cast<int64_t>(number)), m_isNumber(true) {}

  std::string_view Name() const { return m_name; }
  const std::string& Text() const { return m_text; }
  bool IsNumber() const { return m_isNumber; }
  int64_t Number() const { return m_number; }

 private:
  const char* m_name;
  std::string m_text;
  int64_t m_number = 0;
  bool m_isNumber = false;
};

using TextArgs = std::initializer_list<CTextArg>;

// The text in the catalogue the program shows its texts in.
const char* Tr(const char* text);

// The sentence translated and filled in; a placeholder without a value stays as written, so a
// missing one shows instead of vanishing.
std::string Format(const char* text, TextArgs args = {});
// The plural form the count placeholder's number chooses, translated and filled in.
std::string Format(const PluralText& text, TextArgs args);

std::string Format(const CTextCatalogue& catalogue, const char* text, TextArgs args = {});
std::string Format(const CTextCatalogue& catalogue, const PluralText& text, TextArgs args);

// Puts the values into an already translated sentence.
std::string FillPlaceholders(std::string_view sentence, TextArgs args);
std::string FillPlaceholders(std::string_view sentence, std::span<const CTextArg> args);
