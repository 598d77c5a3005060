#include "NumberArgument.h"

#include <limits>

#include "MessageTexts.h"
#include "ShownRanges.h"
#include "TerminalText.h"

const CNumberKind kSongNumbers{kMessageSongNumbersAre, kFirstShownNumber, kLastShownSong, false};
const CNumberKind kStyleNumbers{kMessageStyleNumbersAre, kFirstShownNumber, kLastShownStyle, false};
const CNumberKind kItemIds{kMessageItemIdsStartAt, 1, std::numeric_limits<int64_t>::max(), true};

ENumberRead ReadDecimal(std::string_view text, int64_t low, int64_t high, int64_t& value) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return ENumberRead::NotANumber;
  for (const char c : text)
    if (c < '0' || c > '9') return ENumberRead::NotANumber;
  // Accumulated towards the sign's side, so the most negative number fits too; a number beyond
  // 64 bits is out of every range and is not read any further.
  int64_t number = 0;
  for (const char c : text) {
    const int digit = c - '0';
    if (negative ? number < (std::numeric_limits<int64_t>::min() + digit) / 10
                 : number > (std::numeric_limits<int64_t>::max() - digit) / 10)
      return ENumberRead::OutOfRange;
    number = number * 10 + (negative ? -digit : digit);
  }
  if (number < low || number > high) return ENumberRead::OutOfRange;
  value = number;
  return ENumberRead::Ok;
}

namespace {

// "songs are numbered 1-20", "item ids start at 1".
std::string RangeText(const CNumberKind& kind) {
  return Format(kind.range, {{"low", kind.low}, {"high", kind.high}});
}

// A typed argument may hold any byte.
std::string Typed(std::string_view typed) { return PrintableText(std::string(typed)); }

// The usage error for a number that is not one of its kind, empty when it is; the value is set then.
std::string CheckNumber(const std::string& where, std::string_view typed, const CNumberKind& kind, int64_t& value) {
  switch (ReadDecimal(typed, kind.low, kind.high, value)) {
    case ENumberRead::Ok: return {};
    case ENumberRead::NotANumber: return Format(kMessageNotADecimalNumber, {{"option", where}, {"typed", Typed(typed)}});
    case ENumberRead::OutOfRange: break;
  }
  return Format(kMessageNumberOutOfRange, {{"option", where}, {"typed", Typed(typed)}, {"range", RangeText(kind)}});
}

}  // namespace

int64_t NumberOfKind(const std::string& where, std::string_view typed, const CNumberKind& kind) {
  int64_t value = 0;
  const std::string refusal = CheckNumber(where, typed, kind, value);
  // Thrown from a command's callback too, so every usage error ends the same way.
  if (!refusal.empty()) throw CLI::ValidationError(refusal);
  return value;
}

namespace {

template <typename Number>
CLI::Option* AddNumber(CLI::App& command, const std::string& name, Number& target, const CNumberKind& kind,
                       const std::string& description) {
  CLI::Option* option = command.add_option_function<std::string>(
      name, [&target, kind, name](const std::string& text) { target = static_cast<Number>(NumberOfKind(name, text, kind)); },
      description);
  return option->type_name("INT");
}

}  // namespace

CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, int& target, const CNumberKind& kind,
                             const std::string& description) {
  return AddNumber(command, name, target, kind, description);
}

CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, int64_t& target, const CNumberKind& kind,
                             const std::string& description) {
  return AddNumber(command, name, target, kind, description);
}

CLI::Option* AddTypedNumberOption(CLI::App& command, const std::string& name, CTypedNumber& target,
                                  const std::string& description) {
  CLI::Option* option = command.add_option_function<std::string>(
      name,
      [&target, name](const std::string& text) {
        int64_t value = 0;
        // Only whether it is a number: a number too long for any range is refused by its kind later.
        const ENumberRead read =
            ReadDecimal(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), value);
        if (read == ENumberRead::NotANumber) throw CLI::ValidationError(Format(kMessageNotADecimalNumber, {{"option", name}, {"typed", Typed(text)}}));
        target.typed = text;
      },
      description);
  return option->type_name("INT");
}
