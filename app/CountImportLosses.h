#pragma once
// What a MIDI file loses on its way into a device song, for the commands that send or store it.

#include <string>

#include "SmfImportReport.h"

// Encodes the file once more only to count what it leaves out; its messages are the real
// encode's to show, so this one says nothing. 0 when the file cannot be encoded.
int CountImportLosses(const std::string& path, CSmfImportReport& report);
