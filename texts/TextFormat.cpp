/*
 * Translates a sentence, then replaces its {name} placeholders in one pass from left to right. For
 * a plural text the count is read from the arguments first, because it decides which form is
 * translated. Inserted values are not scanned again, so braces inside a value stay plain text.
 */
#include "TextFormat.h"

namespace {

const CTextArg* ArgNamed(std::span<const CTextArg> args, std::string_view name) {
  for (const CTextArg& arg : args)
    if (arg.Name() == name) return &arg;
  return nullptr;
}

int64_t CountOf(const PluralText& text, TextArgs args) {
  const CTextArg* count = ArgNamed(std::span<const CTextArg>(args.begin(), args.size()), text.count);
  // A count that is missing or given as text becomes 0, which chooses the plural form in English.
  return count && count->IsNumber() ? count->Number() : 0;
}

}  // namespace

std::string FillPlaceholders(std::string_view sentence, TextArgs args) {
  return FillPlaceholders(sentence, std::span<const CTextArg>(args.begin(), args.size()));
}

std::string FillPlaceholders(std::string_view sentence, std::span<const CTextArg> args) {
  std::string filled;
  filled.reserve(sentence.size() + 16);
  size_t at = 0;
  while (at < sentence.size()) {
    const size_t open = sentence.find('{', at);
    if (open == std::string_view::npos) break;
    const size_t close = sentence.find('}', open + 1);
    // Without a closing brace there is no placeholder left; the append after the loop copies the
    // rest, brace included.
    if (close == std::string_view::npos) break;
    filled.append(sentence, at, open - at);
    const CTextArg* arg = ArgNamed(args, sentence.substr(open + 1, close - open - 1));
    if (arg)
      filled += arg->Text();
    else
      filled.append(sentence, open, close + 1 - open);
    // Continuing after the closing brace also steps over an unknown placeholder, which was copied
    // with its braces.
    at = close + 1;
  }
  filled.append(sentence, at);
  return filled;
}

const char* Tr(const char* text) { return ShownCatalogue().Translate(text); }

std::string Format(const CTextCatalogue& catalogue, const char* text, TextArgs args) {
  return FillPlaceholders(catalogue.Translate(text), args);
}

std::string Format(const CTextCatalogue& catalogue, const PluralText& text, TextArgs args) {
  return FillPlaceholders(catalogue.Translate(text, CountOf(text, args)), args);
}

std::string Format(const char* text, TextArgs args) { return Format(ShownCatalogue(), text, args); }

std::string Format(const PluralText& text, TextArgs args) { return Format(ShownCatalogue(), text, args); }
