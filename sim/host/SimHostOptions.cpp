/*
 * Holds the help text and the parser that turns the arguments into CSimHostOptions. The parser
 * walks the list once from left to right, checks a value where it has a rule for it, and stops at
 * the first argument it refuses, with the message in error. It performs nothing itself: help and
 * version are only flags that the caller acts on after the whole line has parsed.
 */
#include "SimHostOptions.h"

#include <charconv>

// The text is a string literal, so the caller does not free it. The defaults it names are written
// out by hand, so a new default name in CSimHostOptions must be changed here too.
const char* SimHostUsage() {
  return "usage: lumo8-sim [--name NAME] [--system-port] [--memory FILE.BLK] [--save-memory FILE.BLK]\n"
         "                 [--stats FILE.json] [--baud N] [--active-sensing] [--fault KIND]...\n"
         "                 [--parent PID]\n"
         "\n"
         "A simulated LUMO8 on a socket MIDI port. It listens on <dir>/<NAME>.sock, where <dir> is\n"
         "$LUMO_MIDI_SOCKET_DIR, else $XDG_RUNTIME_DIR/lumodesk-midi, else /tmp/lumodesk-midi-<uid>,\n"
         "prints \"listening <path>\" when ready and runs until SIGTERM or SIGINT.\n"
         "\n"
         "  --name NAME          port name (default \"LUMO8 Simulator\")\n"
         "  --system-port        offer virtual ports on the system's MIDI service instead: JACK when a\n"
         "                       JACK server runs, else the ALSA sequencer; prints\n"
         "                       \"listening MIDI IN Port \"<name>\", MIDI OUT Port \"<name>\"\" with the\n"
         "                       names as lumodesk-cli ports lists them\n"
         "  --memory FILE        start with the songs and styles of this bulk file\n"
         "  --save-memory FILE   write the memory as a bulk file when stopped\n"
         "  --stats FILE         write the transfer counters as JSON when stopped\n"
         "  --baud N             wire rate in both directions (default 31250)\n"
         "  --active-sensing     send FE every 300 ms\n"
         "  --fault KIND         misbehave; may be given more than once:\n"
         "                         silent         answer nothing\n"
         "                         no-bulk-mode   answer the identity request, never enter bulk mode\n"
         "                         drop-after:N   stop every dump after N blocks\n"
         "                         noise          F8/FE inside replies, a channel message before each\n"
         "                         chatter        an unrelated SysEx message every second and in front of\n"
         "                                        every answer (not of the blocks of a dump)\n"
         "                         endless-dump   dumps start over and never end (until bulk mode off)\n"
         "                         corrupt-block:N  keep the Nth song or style block stored with one\n"
         "                                        data byte changed (checksum to match)\n"
         "                         lose-sent:N    the Nth block of the first dump never leaves\n"
         "                         lose-received:N  the Nth block of the first send never arrives\n"
         "                                        (the first send: its blocks up to the next command)\n"
         "  --parent PID         end, as on SIGTERM, when the process PID ends (the program that\n"
         "                       started it, so that it never outlives that program)\n"
         "  --help               show this text\n"
         "  --version            print the version and exit\n";
}

// On false, options may already hold the values of earlier arguments, so the caller must not use
// them. An option without a value may come anywhere, and --help does not hide a later mistake:
// "--help --bogus" still fails. When an option that stores a single value is repeated, the last
// one counts.
bool ParseSimHostOptions(const std::vector<std::string>& args, CSimHostOptions& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the value and moves i past it. The value is not examined, so
    // "--name --help" names the port "--help". arg stays bound to the option itself, which keeps
    // the message right.
    const auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--name") {
      if (!value(options.name)) return false;
      // The name becomes a file name in the simulator's folder, and a '/' would point outside that
      // folder.
      if (options.name.empty() || options.name.find('/') != std::string::npos || options.name[0] == '.') {
        error = "the name must not be empty, begin with a dot or hold a '/'";
        return false;
      }
    } else if (arg == "--system-port") {
      options.systemPort = true;
    } else if (arg == "--memory") {
      if (!value(options.memoryFile)) return false;
    } else if (arg == "--save-memory") {
      if (!value(options.saveMemoryFile)) return false;
    } else if (arg == "--stats") {
      if (!value(options.statsFile)) return false;
    } else if (arg == "--baud") {
      if (!value(text)) return false;
      int baud = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), baud);
      // The end check refuses trailing characters, so "31250x" fails although 31250 was read. A
      // number too large for int is reported through ec. Both limits, 300 and 10000000, are
      // themselves accepted.
      if (ec != std::errc() || end != text.data() + text.size() || baud < 300 || baud > 10'000'000) {
        error = "--baud needs a rate between 300 and 10000000";
        return false;
      }
      options.device.baud = baud;
    } else if (arg == "--parent") {
      if (!value(text)) return false;
      long long pid = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), pid);
      // Zero is refused because parentPid uses 0 to mean that no process is watched.
      if (ec != std::errc() || end != text.data() + text.size() || pid <= 0) {
        error = "--parent needs a process id";
        return false;
      }
      options.parentPid = pid;
    } else if (arg == "--active-sensing") {
      options.device.activeSensing = true;
    } else if (arg == "--fault") {
      // Each --fault adds to the set, and Add supplies the message for a kind it refuses.
      if (!value(text) || !options.device.faults.Add(text, error)) return false;
    } else {
      error = "unknown option '" + arg + "' (see --help)";
      return false;
    }
  }
  return true;
}
