#pragma once
// Misbehaviours the simulated device can be told to show, so that tests can watch the program
// cope with a device that is not well.

#include <string>

namespace sim {

struct CLumo8Faults {
  bool silent = false;       // transmits nothing at all
  bool noBulkMode = false;   // answers the identity request but never enters bulk mode
  int dropAfterBlocks = -1;  // every dump stops after this many blocks (-1: off)
  bool noise = false;        // F8/FE inside its messages and a channel message before each
  bool chatter = false;      // an unrelated SysEx message every second and before every answer
  bool endlessDump = false;  // dumps start over when they reach their end and never finish
  // The Nth song or style block stored (from 1, over the whole run) is kept with one data byte
  // changed and a checksum to match, as a failing memory cell would (-1: off).
  int corruptBlock = -1;
  // Blocks lost on the cable, as a busy MIDI service loses them: the Nth block (from 1) of the
  // first dump the device sends never leaves it, and the Nth data block of the first send it
  // receives (the blocks up to the next command it acts on) never reaches it (-1: off).
  int loseSent = -1;
  int loseReceived = -1;

  // Takes one fault as written on the command line: silent, no-bulk-mode, drop-after:N, noise,
  // chatter, endless-dump, corrupt-block:N, lose-sent:N, lose-received:N. False with a message for anything else.
  bool Add(const std::string& kind, std::string& error);
};

}  // namespace sim
