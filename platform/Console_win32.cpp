#include "Console.h"

// windows.h first: the other system headers need its types.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include "StopSignals.h"
#include "WindowsText.h"

void PrepareConsole() {
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stdin), _O_BINARY);
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return {argv, argv + argc};
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

namespace {

// A console, not a file, pipe or the NUL device (which the C runtime calls a terminal too).
bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

}  // namespace

bool StandardInputIsTerminal() { return IsConsole(STD_INPUT_HANDLE); }

bool StandardErrorIsTerminal() { return IsConsole(STD_ERROR_HANDLE); }

bool ReadTypedLine(std::string& line, size_t longestKept) {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  HANDLE stop = static_cast<HANDLE>(InstalledStopEvent());
  std::wstring typed;
  line.clear();
  for (;;) {
    if (CStopSignals::Caught() != 0) return false;
    HANDLE handles[2] = {input, stop};
    const DWORD ready = ::WaitForMultipleObjects(stop ? 2 : 1, handles, FALSE, INFINITE);
    if (ready == WAIT_OBJECT_0 + 1) continue;  // the loop's check decides
    if (ready != WAIT_OBJECT_0) return false;
    // Mouse, focus and key-up events wake the wait too; only a key press starts a read, which
    // then lasts until Enter (Ctrl+C ends it early).
    INPUT_RECORD record{};
    DWORD events = 0;
    if (::PeekConsoleInputW(input, &record, 1, &events) && events == 1 &&
        !(record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown)) {
      ::ReadConsoleInputW(input, &record, 1, &events);
      continue;
    }
    wchar_t buffer[128];
    DWORD read = 0;
    const BOOL ok = ::ReadConsoleW(input, buffer, 128, &read, nullptr);
    if (CStopSignals::Caught() != 0 || !ok || read == 0) return false;
    typed.append(buffer, read);
    const size_t end = typed.find(L'\n');
    if (end == std::wstring::npos) continue;
    typed.resize(end);
    if (!typed.empty() && typed.back() == L'\r') typed.pop_back();
    line = Utf8FromWide(typed);
    if (line.size() > longestKept) line.resize(longestKept);
    return true;
  }
}
