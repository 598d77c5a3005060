#pragma once
// One link to one LUMO8: the bound port library, the port pair, the receive ring the input
// thread fills, the clock every wait reads, the front end it reports to and keeps alive, and the
// stop request long transfers poll. Nothing of it is shared with another link, so two links in
// one process talk to two devices. The port and clock members are defined in Lumo8Link.cpp,
// each device operation in the file named after it (DeviceConnection.cpp holds the connection,
// list and clear operations).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AwaitReply.h"
#include "BulkFileLayout.h"
#include "Clock.h"
#include "DeviceLinkPorts.h"
#include "DiffBulkFiles.h"
#include "FrontEnd.h"
#include "MidiPortLibrary.h"
#include "ReceiveRing.h"
#include "SendBulkFile.h"
#include "StopRequest.h"

class CLumo8Link {
 public:
  // Waits on the system clock and never stops unless told otherwise.
  explicit CLumo8Link(IFrontEnd& frontEnd, IClock& clock = SystemClock(), IStopRequest& stop = NeverStopRequest());
  // Closes both ports through the library (when bound) and lets the library go.
  ~CLumo8Link();
  CLumo8Link(const CLumo8Link&) = delete;
  CLumo8Link& operator=(const CLumo8Link&) = delete;

  // What the link reports to, waits on and polls. The objects must outlive the link.
  void SetFrontEnd(IFrontEnd& frontEnd) { frontEnd_ = &frontEnd; }
  IFrontEnd& FrontEnd() const { return *frontEnd_; }
  void SetClock(IClock& clock) { clock_ = &clock; }
  void SetStopRequest(IStopRequest& stop) { stop_ = &stop; }
  // The signal that asked to stop, 0 while none did.
  int StopSignal() const { return stop_->StopSignal(); }
  // Whether the sends read the device's lists afterwards and send a song or style once more that
  // came short there (on unless told otherwise).
  void SetConfirmSends(bool confirm) { confirmSends_ = confirm; }

  // Binds the port library that sits beside the running executable (never one from the search
  // path or the working folder). 1 bound, 0 not; 0 also when a library is bound already.
  int LoadPortLibrary();
  // The same for a library at an absolute path.
  int LoadPortLibraryFrom(const std::string& absolutePath);
  // The same for exports from any module; a null module counts as a library that failed to load.
  int BindPortLibrary(std::unique_ptr<IPortModule> module);
  void UnloadPortLibrary();
  // The binding in force, null when none (for tests and diagnostics).
  const CMidiPortLibrary* BoundPortLibrary() const { return library_.get(); }

  // The device numbers of the chosen IN and OUT ports (kNoDevice when none), used from the next
  // operation on.
  void SetPorts(int32_t inDevice, int32_t outDevice) { ports_ = {inDevice, outDevice}; }
  CDeviceLinkPorts Ports() const { return ports_; }

  // The thin port operations: 0 for success and 5 for failure; 0 (or nothing) while no library
  // is bound. Opening the input fails like a busy port when every input of the process is taken.
  int32_t OpenMidiIn(int32_t device);
  int32_t CloseMidiIn();
  int32_t OpenMidiOut(int32_t device);
  int32_t CloseMidiOut();
  int32_t IsMidiInDevice(int32_t device) const;
  int32_t IsMidiOutDevice(int32_t device) const;
  // Sends one complete message when the output port is set to outDevice; otherwise sends nothing
  // and returns 0. Else the library's last result for the output port.
  int32_t SendSysEx(const uint8_t* bytes, int32_t length, int32_t outDevice);

  // Milliseconds of the link's clock; wraps like a 32-bit counter.
  uint32_t MillisecondClock() const { return clock_->NowMs(); }
  // Returns once MillisecondClock() has reached its value at entry plus n, never earlier.
  // Sleeps in short steps instead of spinning, so a long transfer costs almost no processor time.
  void DelayMs(uint32_t n);
  // One short pause of a polling loop: gives the processor away for a millisecond and lets the
  // front end repaint now and then.
  void PollPause();

  // Takes the next message from the link's ring into buffer (at most maxLength bytes, the rest
  // of a longer message is lost); 0 when none waits.
  int16_t ReceiveMessage(uint8_t* buffer, int32_t maxLength) { return ring_.Take(buffer, maxLength); }
  // The one receive loop of every exchange: take messages from the ring until one matches, the
  // device has been silent for 3000 ms, or the reply's rule says a wrong message ends the wait.
  // buffer must hold capacity bytes. messageLength (optional) receives the length of the last
  // message taken, after realtime bytes were removed from it.
  AwaitResult AwaitReply(uint8_t* buffer, int32_t capacity, const CAwaitOptions& options,
                         int32_t* messageLength = nullptr);
  // Whether the input port reported received data lost (its service's buffer overran) since the
  // port opened or this last said so; then restarts the input, so the next exchange starts clean.
  bool TakeInputLoss();
  // The ring the input port feeds, for tests that play the input thread.
  CReceiveRing& Ring() { return ring_; }

  // How every command that talks to the device begins and ends, and the list and clear
  // operations it uses in between. All of them use the link's ports; failures are shown to the
  // front end and reported as 0.

  // Opens both ports, checks that a LUMO8 answers and switches bulk mode on. On 1 both ports stay
  // open; on 0 the user has been told why and both ports are closed.
  int ConnectDevice();
  // Switches bulk mode off, confirmed, and closes both ports (also when the device did not confirm).
  int LeaveBulkMode();
  // At program exit: bulk mode off without waiting for an answer, ports closed.
  void ExitBulkMode();
  // Between ConnectDevice and LeaveBulkMode. The list is zero-filled first; after a failure it
  // keeps what had arrived.
  int RequestSongList(CSongListArea& list);
  int RequestPatternList(CPatternListArea& list);
  // song 0-19, pattern 0-63.
  void ClearSong(int song);
  void ClearUserStyle(int pattern);

  // Receives the song list, the pattern list (into the two device tables) and the all-data dump
  // and stores them as a bulk file. The file appears only when the whole backup arrived; on any
  // failure the user is told why and an existing file of that name is left as it was.
  // 1 saved / 0 not.
  int SaveBulkFile(const std::string& fileName, CSongListArea& deviceSongList, CPatternListArea& devicePatternList);
  // Replays every record of a bulk file to the device, after the send-all preamble: each
  // record's message up to its F7. 0 (after telling the front end) when it cannot be opened or
  // verify finds anything in it, and then nothing is sent. With sends confirmed, every song and
  // style must then be as long in the device's lists as in the file's: one that is not is sent
  // again once, and 1 means it then was. Stopped after the preamble, the user is told the device
  // holds only part of the file.
  int SendBulkFile(const std::string& fileName);
  // Sends the data blocks of song or pattern `index` of a bulk file as song or pattern `target`
  // of the device (both 0-based). The progress range is the item's size in the file's own lists.
  // Refused (0, nothing sent) when the file holds other than that many of its blocks or a
  // damaged one. Confirmed as the whole file is. Stopped after its first block, the slot is
  // cleared (its old contents are gone already) and the user told so.
  int SendBulkItem(const std::string& fileName, EItemKind kind, int index, int target,
                   const CSongListArea& fileSongList, const CPatternListArea& filePatternList);
  // Fetches device song `song` (0-19) as a song dump and writes it as a Standard MIDI File at
  // path, with the voice data header when addKqHeader is non-zero. The song's size in
  // deviceSongList says how many blocks must come. The file appears only when the whole song
  // arrived and was written; an existing file of that name is otherwise left as it was.
  // 1 written / 0 not (the user has been told why, except for a failed write).
  int ReceiveAndConvertSong(const std::string& path, int song, const CSongListArea& deviceSongList, int addKqHeader);
  // Connects, asks the device for song 0-19 and collects the data blocks of its dump (158 bytes
  // each, in the order they came), then leaves bulk mode. 1 when the dump ended; 0 after telling
  // the front end why.
  int ReadBackSong(int song, std::vector<CBlockBytes>& blocks);

 private:
  // Gives the input slot back once the library no longer calls into it.
  void ReleaseInputSlot();
  void KeepFrontEndAlive(uint32_t now);

  std::unique_ptr<CMidiPortLibrary> library_;
  CDeviceLinkPorts ports_;
  CReceiveRing ring_;
  IFrontEnd* frontEnd_;
  IClock* clock_;
  IStopRequest* stop_;
  // The callback slot the open input port feeds this link's ring through; -1 while none.
  int inputSlot_ = -1;
  uint32_t lastKeepAlive_ = 0;
  bool confirmSends_ = true;
};
