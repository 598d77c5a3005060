#pragma once
// What the commands and dialogs ask of the device link and the two conversions. Each operation
// shows its own message on failure and returns 1 on success, 0 on failure; the caller adds none.
// The program uses the real device link behind it; tests use a double that records the calls.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "AppState.h"
#include "DetectLumo8.h"

// A Standard MIDI File encoded as device song data, ready to be cut into data blocks.
class IEncodedSong {
 public:
  virtual ~IEncodedSong() = default;
  // Blocks of 128 bytes over all tracks plus the header's six; 0 when there is nothing to send.
  virtual int32_t CountSongBlocks() const = 0;
  // The data blocks that carry the song into song slot `song` (0-19): tracks first, header last.
  virtual std::vector<std::vector<uint8_t>> SongBlocks(int32_t song) const = 0;
};

class IDeviceOperations {
 public:
  virtual ~IDeviceOperations() = default;

  // Opens the ports of the port selection and puts the device into bulk mode.
  virtual int ConnectDevice() = 0;
  // Takes the device out of bulk mode; the ports are closed afterwards in either case.
  virtual int LeaveBulkMode() = 0;
  // Bulk mode off without waiting for an answer, at program end.
  virtual void ExitBulkMode() = 0;

  virtual int RequestSongList(SongTable& list) = 0;
  virtual int RequestPatternList(PatternTable& list) = 0;
  virtual void ClearSong(int32_t song) = 0;
  virtual void ClearUserStyle(int32_t pattern) = 0;

  virtual int SaveBulkFile(const std::string& path) = 0;
  virtual int CheckBulkFile(const std::string& path) = 0;
  // Fills the file tables of the program's state.
  virtual int ReadBulkFileLists(const std::string& path) = 0;
  virtual int SendBulkFile(const std::string& path) = 0;
  // What SendBulkFile checks before its first byte, so that a file it would refuse is refused
  // before the user is asked anything.
  virtual int CheckBulkFileForSend(const std::string& path) = 0;
  // kind 0: song index of the file into device song target; kind 1: the same for patterns.
  virtual int SendBulkItem(const std::string& path, EItemKind kind, int32_t index, int32_t target) = 0;

  // Receives device song `song` (0-19) and writes it as a Standard MIDI File, with the KQ header
  // when the program's AddKqHeader says so.
  virtual int ReceiveAndConvertSong(const std::string& path, int32_t song) = 0;
  // Connects, asks the device for song `song` (0-19) again and collects the 158-byte data blocks
  // of its dump in the order they came, then leaves bulk mode: what a send left on the device.
  virtual int ReadBackSong(int32_t song, std::vector<std::vector<uint8_t>>& blocks) = 0;

  // Never fails: a file that cannot be read or encoded gives a song with nothing to send.
  virtual std::unique_ptr<IEncodedSong> EncodeSmfFile(const std::string& path) = 0;
  // 1 when the port took the message, 0 when it refused it (the port went, the MIDI service failed).
  virtual int SendSysEx(std::span<const uint8_t> message) = 0;
  // Waits on the device link's clock; never returns early.
  virtual void DelayMs(uint32_t ms) = 0;
  // The `detect` search: the Identity Request on every port pair, the first pair that answered.
  // The link must not be connected. A double that has no ports finds nothing.
  virtual std::optional<CDetectedPorts> DetectPorts(const IPortList&) { return std::nullopt; }
  // The signal with which the user asked the program to stop (Ctrl+C, logout), 0 while none did.
  // Transfers the dialogs run themselves poll it between messages. Doubles that never stop keep 0.
  virtual int StopSignal() const { return 0; }
};
