/*
 * Puts the command line parser's own English into the program's language, in two separate places.
 * For the help, it replaces the formatter's labels once and then walks the tree of commands to
 * replace the help option's description and the default group names. For usage errors, it
 * recognises the parser's finished sentence by pattern, takes out the values and puts them into a
 * catalogue sentence. Both rest on the parser's exact English wording, so a changed word there
 * leaves that text untranslated.
 */
#include "ShownHelp.h"

#include <regex>

#include "HelpTexts.h"
#include "MessageTexts.h"

namespace {

// Calls itself for each subcommand, so nested ones are covered as well. It reaches only what has
// been added by then, so commands must be registered before TranslateHelp is called.
void TranslateCommand(CLI::App& command) {
  if (CLI::Option* help = command.get_help_ptr()) help->description(Tr(kHelpHelp));
  // Only the parser's default group name is replaced; an option put into a group of its own keeps
  // it.
  for (CLI::Option* option : command.get_options())
    if (option->get_group() == "Options") option->group(Tr(kHelpGroupOptions));
  // The empty filter asks for all subcommands; without an argument the call would return only
  // those met in the parse.
  for (CLI::App* sub : command.get_subcommands({})) {
    if (sub->get_group() == "Subcommands") sub->group(Tr(kHelpGroupSubcommands));
    TranslateCommand(*sub);
  }
}

// Counts runs of characters between spaces, so repeated, leading or trailing spaces add nothing: "
// a  b " gives 2.
size_t WordCount(const std::string& words) {
  size_t count = 0;
  for (size_t at = 0; at < words.size();) {
    const size_t start = words.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    ++count;
    // After the last word this is npos, which is larger than any size and ends the loop.
    at = words.find(' ', start);
  }
  return count;
}

}  // namespace

void TranslateHelp(CLI::App& app) {
  const std::shared_ptr<CLI::FormatterBase> formatter = app.get_formatter();
  const std::pair<const char*, const char*> labels[] = {
      {"Usage", kHelpLabelUsage},           {"OPTIONS", kHelpLabelOptions},   {"SUBCOMMAND", kHelpLabelSubcommand},
      {"SUBCOMMANDS", kHelpLabelSubcommands}, {"Positionals", kHelpLabelPositionals}, {"REQUIRED", kHelpLabelRequired},
      {"Excludes", kHelpLabelExcludes},     {"Needs", kHelpLabelNeeds},
  };
  for (const auto& [key, text] : labels) formatter->label(key, Tr(text));
  TranslateCommand(app);
}

std::string UsageErrorText(const CLI::Error& error) {
  // The match results point into this string, so it must be a named variable that outlives them.
  const std::string text = error.what();
  std::smatch match;
  // The parser's sentences, each with the values it put in; our own validators' errors are
  // catalogue sentences already and match none of them.
  static const std::regex required(R"(^(\S+) is required$)");
  // Takes the singular and the plural sentence; the leftover arguments arrive as one text joined
  // by spaces.
  static const std::regex notExpected(R"(^The following arguments? (?:was|were) not expected: (.*)$)");
  static const std::regex exactly(R"(^Expected exactly (\d+) arguments to (.+), got (\d+)$)");
  static const std::regex atLeast(R"(^Expected at least (\d+) arguments to (.+), got (\d+)$)");
  // The trailing underscore is needed because `requires` is a keyword from C++20 on.
  static const std::regex requires_(R"(^(\S+) requires (\S+)$)");
  static const std::regex excludes(R"(^(\S+) excludes (\S+)$)");
  static const std::regex notAllowed(R"(^The value (.*) is not an allowed value for (\S+)$)");
  // The option cannot contain a space, so the split falls at the first " = " and the value keeps
  // any later one: "--n = a = b" gives "--n" and "a = b".
  static const std::regex notConverted(R"(^Could not convert: (\S+) = (.*)$)");
  if (std::regex_match(text, match, required)) return Format(kMessageOptionRequired, {{"option", match.str(1)}});
  if (std::regex_match(text, match, notExpected)) {
    // The count goes along so that the sentence can suit one argument or several: "x y" gives 2.
    return Format(kMessageArgumentsNotExpected, {{"arguments", match.str(1)}, {"count", WordCount(match.str(1))}});
  }
  if (std::regex_match(text, match, exactly)) {
    return Format(kMessageExpectedExactly, {{"count", match.str(1)}, {"option", match.str(2)}, {"received", match.str(3)}});
  }
  if (std::regex_match(text, match, atLeast)) {
    return Format(kMessageExpectedAtLeast, {{"count", match.str(1)}, {"option", match.str(2)}, {"received", match.str(3)}});
  }
  if (std::regex_match(text, match, requires_))
    return Format(kMessageOptionRequires, {{"option", match.str(1)}, {"other", match.str(2)}});
  if (std::regex_match(text, match, excludes))
    return Format(kMessageOptionExcludes, {{"option", match.str(1)}, {"other", match.str(2)}});
  if (std::regex_match(text, match, notAllowed))
    return Format(kMessageValueNotAllowed, {{"value", match.str(1)}, {"option", match.str(2)}});
  if (std::regex_match(text, match, notConverted))
    return Format(kMessageValueNotConverted, {{"option", match.str(1)}, {"value", match.str(2)}});
  // A sentence that fits no pattern is passed on unchanged, so no error is lost.
  return text;
}
