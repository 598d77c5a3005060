#pragma once
// The terminal the command line talks to: whether there is one, a typed answer, and the program's
// arguments and output in UTF-8 on every system.

#include <cstddef>
#include <string>
#include <vector>

// Sets the console up before anything is written: on Windows UTF-8 output and a standard output
// and input that pass bytes unchanged (a file written to stdout is the file). Nothing elsewhere.
void PrepareConsole();
// The program's arguments in UTF-8 (on Windows read again through the wide calls; argv holds
// them in the code page, where most letters are lost).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

bool StandardInputIsTerminal();
bool StandardErrorIsTerminal();
// One line typed on standard input, without its line break, at most longestKept bytes of it (the
// rest of a long line is read and dropped). False at the end of the input, on a read error, or
// as soon as a stop is asked for (CStopSignals): the user must not have to press Enter after
// Ctrl-C. Nothing behind the line is taken from the input.
bool ReadTypedLine(std::string& line, size_t longestKept);
