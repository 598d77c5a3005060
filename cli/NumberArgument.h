#pragma once
// The one reader of the whole numbers typed on the command line. Only decimal digits count, so the
// zero-padded numbers the lists print read as people mean them ("08" is 8, "010" is 10, never
// octal), and a number beyond its kind's range is refused as typed, never wrapped into it.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <string_view>

enum class ENumberRead { Ok, NotANumber, OutOfRange };

// An optional '-' and decimal digits, within low..high.
ENumberRead ReadDecimal(std::string_view text, int64_t low, int64_t high, int64_t& value);

// What a number names, with its range: "songs are numbered 1-20".
struct CNumberKind {
  const char* range;  // the sentence of its range: kMessageSongNumbersAre, ...
  int64_t low;
  int64_t high;
  bool openEnded;  // high is only the type's limit, so the range reads "from 1"
};
extern const CNumberKind kSongNumbers;
extern const CNumberKind kStyleNumbers;
extern const CNumberKind kItemIds;

// A number as typed, kept until its kind is known (--to is a song or a style by what is sent).
struct CTypedNumber {
  std::string typed;  // empty when not given
  int64_t value = 0;  // set from NumberOfKind once the kind is known
  bool Given() const { return !typed.empty(); }
};

// The number, or the end of the parse with a usage error that quotes it as typed and gives its
// kind's range ("--to: 0 is out of range; songs are numbered 1-20").
int64_t NumberOfKind(const std::string& where, std::string_view typed, const CNumberKind& kind);

// An integer argument read through ReadDecimal: refused at parse time when it is not one of its
// kind, before any question is asked or any port opened.
CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, int& target, const CNumberKind& kind,
                             const std::string& description);
CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, int64_t& target, const CNumberKind& kind,
                             const std::string& description);
// A number whose kind is known only later: checked to be decimal digits now, for its range by
// NumberOfKind once the kind is known.
CLI::Option* AddTypedNumberOption(CLI::App& command, const std::string& name, CTypedNumber& target,
                                  const std::string& description);
