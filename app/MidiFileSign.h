#pragma once
// Tells a Standard MIDI File by its first four bytes, "MThd", so a command that wants a bulk file
// can say what it was given instead of calling it a broken bulk file.

#include <string>

bool BeginsAsMidiFile(const std::string& path);
