#pragma once
// The 654-byte song header sent after the tracks of a song made from a MIDI file. One template
// with default settings for every part, drum setup and effect; only the tempo, the time signature
// and the name are changed before each send. Where each field lies is SongHeaderLayout.h.

#include <array>
#include <cstdint>

#include "CMessageBuffer.h"
#include "DeviceNumbers.h"

inline constexpr int kHeaderTemplateSize = static_cast<int>(kSongHeaderSize);
using SongHeaderBytes = std::array<uint8_t, kHeaderTemplateSize>;

class CSongHeaderTemplate {
 public:
  CSongHeaderTemplate();

  // The name field becomes zero, then the first (up to) 8 characters of name go there.
  void SetHeaderName(const char* name);
  // Tenths of a beat per minute, big-endian in the tempo field.
  void SetHeaderTempo(int tempo);
  // The meter code of the time signature field: numerator - 1 in bits 3-6, the denominator code in bits 0-2.
  void SetHeaderTimeSignature(int numerator, int denominator);
  // A copy of the 654 template bytes.
  CMessageBuffer BuildSongHeader() const;

  const SongHeaderBytes& Bytes() const { return bytes_; }
  // The bytes every template starts with.
  static const SongHeaderBytes& InitialBytes();

 private:
  SongHeaderBytes bytes_;
};
