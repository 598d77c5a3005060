#pragma once
// The option parser's words in the language the texts are shown in: its help (headings, the help
// option, every command's own) and its usage errors, which it writes in English.

#include <CLI/CLI.hpp>

#include <string>

// The parser's headings and marks, and its help option, for the app and every command under it.
// Called once all commands are added.
void TranslateHelp(CLI::App& app);

// The parser's error as the catalogue says it; one it has no sentence for, as the parser said it.
std::string UsageErrorText(const CLI::Error& error);
