#pragma once
// --verify of the send commands: what the device holds afterwards, compared with what was sent,
// printed.

#include <string>
#include <vector>

#include "ReadBackCheck.h"

class CDeviceSession;

// Asks the device for song 0-19 and compares its blocks with `sent`; prints "verified" or the
// first block that differs. Returns the command's exit code.
int VerifySongOnDevice(CDeviceSession& session, int song, const std::vector<CBlockBytes>& sent);

// Saves the device's memory into a temporary file and compares it with `sentFile` the way `diff`
// does; prints "verified" or the differences. Returns the command's exit code.
int VerifyMemoryOnDevice(CDeviceSession& session, const std::string& sentFile);

// diff's output, shared with --verify, which leaves out the items that are the same.
void PrintBulkDiff(const CBulkFileDiff& diff, bool json, bool differencesOnly = false);
