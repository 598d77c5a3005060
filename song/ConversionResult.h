#pragma once
// How a conversion between a MIDI file and the device's song data ended. The conversions tell the
// user nothing themselves: the caller that owns a front end shows ConversionMessage(result).

enum class ConversionResult {
  Done,
  NotEnoughMemory,
  FileTooLarge,    // a MIDI file larger than any song can be made from, refused before reading
  FileUnreadable,  // a MIDI file that could not be opened or read
  WriteFailed,     // the output refused the file's bytes; its writer knows the file and the reason
};

// What the user is told, in the catalogue the texts are shown in: "Not enough memory.", ...; nullptr for Done and for WriteFailed, whose
// message names the file and the system's reason and so comes from the writer.
const char* ConversionMessage(ConversionResult result);
