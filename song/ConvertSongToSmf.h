#pragma once
// Turns a device song into a Standard MIDI File: format 0, one track, 480 ticks a quarter note.

#include <cstdint>
#include <vector>

#include "ConversionResult.h"
#include "PlatformFile.h"
#include "SmfOutput.h"
#include "SongData.h"

// Writes the whole file to `output`; addHeader non-zero adds the voice data header.
// NotEnoughMemory when the events cannot be made (then nothing is written), WriteFailed when
// the output refuses a write.
[[nodiscard]] ConversionResult ConvertSongToSmf(const CSongData& song, int addHeader, CSmfOutput& output);
// The same into an open, empty file.
[[nodiscard]] ConversionResult ConvertSongToSmf(const CSongData& song, int addHeader, CPlatformFile& file);
// The same into memory: `bytes` is replaced by the file's bytes (empty on failure). Memory that
// cannot take the bytes is NotEnoughMemory.
[[nodiscard]] ConversionResult ConvertSongToSmf(const CSongData& song, int addHeader, std::vector<uint8_t>& bytes);
