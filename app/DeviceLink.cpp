/*
 * Carries out the program's device operations by joining the link, the shared state and the port
 * locks. Most calls pass straight to the link or to a free function, with the tables and choices
 * they need taken from the state. The calls that start talking to the device first hand over the
 * chosen ports and lock them, so that two programs do not talk to it at once. Locks last from
 * ConnectDevice to LeaveBulkMode, or, after HoldPorts, until ExitBulkMode.
 */
#include "DeviceLink.h"

#include "CheckBulkFile.h"
#include "ReadBulkFileLists.h"
#include "SmfEncoder.h"
#include "SongBlocks.h"
#include "SongData.h"

namespace {

class CEncodedSong : public IEncodedSong {
 public:
  // The `::` is needed: without it the name finds this method, which takes no argument.
  int32_t CountSongBlocks() const override { return ::CountSongBlocks(song); }
  // The blocks are built anew on each call, so one encoded song can be laid out for different
  // indices.
  std::vector<std::vector<uint8_t>> SongBlocks(int32_t index) const override {
    std::vector<std::vector<uint8_t>> blocks;
    for (const CDataBlock& block : BuildSongSendBlocks(song, index)) blocks.emplace_back(block.begin(), block.end());
    return blocks;
  }
  CSongData song;
};

}  // namespace

int CDeviceLink::LoadPortLibrary() { return link_.LoadPortLibrary(); }
std::string CDeviceLink::PortLibraryPath() { return ::PortLibraryPath(); }
void CDeviceLink::UnloadPortLibrary() { link_.UnloadPortLibrary(); }

void CDeviceLink::UsePortSelection() { link_.SetPorts(state_.PortSelection.inIndex, state_.PortSelection.outIndex); }

// Locks already held count as success, so callers need not know whether an earlier step took them.
// On failure the message names the busy port.
int CDeviceLink::LockPorts() {
  if (locks_.Held()) return 1;
  std::string busyPort;
  if (locks_.Acquire(state_.PortSelection, busyPort)) return 1;
  owner_.ShowMessage(PortInUseMessage(busyPort));
  return 0;
}

int CDeviceLink::HoldPorts() {
  if (!LockPorts()) return 0;
  // From here on, a failed connect, LeaveBulkMode and ReadBackSong all keep the locks, so no other
  // program can slip in between the steps of a run.
  heldForRun_ = true;
  return 1;
}

int CDeviceLink::ConnectDevice() {
  UsePortSelection();
  // Not a byte goes to a device another program is talking to.
  if (!LockPorts()) return 0;
  const int connected = link_.ConnectDevice();
  // A failed connect gives the ports back at once; after a successful one they stay locked for the
  // transfers that follow.
  if (!connected && !heldForRun_) locks_.Release();
  return connected;
}

int CDeviceLink::LeaveBulkMode() {
  // The link goes first, so the ports are still locked while it talks to the device. The locks are
  // then released whether or not leaving worked.
  const int left = link_.LeaveBulkMode();
  if (!heldForRun_) locks_.Release();
  return left;
}

void CDeviceLink::ExitBulkMode() {
  UsePortSelection();
  // Bulk mode off would break into another program's transfer: then the device is theirs.
  std::string busyPort;
  // If another program holds the ports, this step is skipped without a message, unlike in
  // LockPorts.
  if (locks_.Held() || locks_.Acquire(state_.PortSelection, busyPort)) link_.ExitBulkMode();
  locks_.Release();
  // Ends the hold as well, so a later connect takes and releases its own locks.
  heldForRun_ = false;
}

int CDeviceLink::RequestSongList(SongTable& list) { return link_.RequestSongList(list); }
int CDeviceLink::RequestPatternList(PatternTable& list) { return link_.RequestPatternList(list); }
void CDeviceLink::ClearSong(int32_t song) { link_.ClearSong(song); }
void CDeviceLink::ClearUserStyle(int32_t pattern) { link_.ClearUserStyle(pattern); }

int CDeviceLink::SaveBulkFile(const std::string& path) {
  // The file gets the device lists as the state holds them, so both should have been requested
  // before saving.
  return link_.SaveBulkFile(path, state_.DeviceSongList, state_.DevicePatternList);
}

int CDeviceLink::CheckBulkFile(const std::string& path) { return ::CheckBulkFile(owner_, path); }

int CDeviceLink::ReadBulkFileLists(const std::string& path) {
  return ::ReadBulkFileLists(owner_, path, state_.FileSongList, state_.FilePatternList);
}

int CDeviceLink::SendBulkFile(const std::string& path) { return link_.SendBulkFile(path); }

int CDeviceLink::CheckBulkFileForSend(const std::string& path) { return ::CheckBulkFileForSend(owner_, path); }

int CDeviceLink::SendBulkItem(const std::string& path, EItemKind kind, int32_t index, int32_t target) {
  // `index` is the entry in the file and `target` the slot on the device. The file tables come
  // from the last ReadBulkFileLists call, which must have been for the same path.
  return link_.SendBulkItem(path, kind, index, target, state_.FileSongList, state_.FilePatternList);
}

int CDeviceLink::ReceiveAndConvertSong(const std::string& path, int32_t song) {
  return link_.ReceiveAndConvertSong(path, song, state_.DeviceSongList, state_.AddKqHeader);
}

int CDeviceLink::ReadBackSong(int32_t song, std::vector<std::vector<uint8_t>>& blocks) {
  UsePortSelection();
  // Locks the ports for this one read and gives them back whether it worked or not, unless they
  // are held for the run.
  if (!LockPorts()) return 0;
  const int read = link_.ReadBackSong(song, blocks);
  if (!heldForRun_) locks_.Release();
  return read;
}

// The pointer is set even when encoding fails, so a caller has to look at the song's blocks and
// not test for null.
std::unique_ptr<IEncodedSong> CDeviceLink::EncodeSmfFile(const std::string& path) {
  auto encoded = std::make_unique<CEncodedSong>();
  // A file that cannot be read leaves the song empty, which the dialog reports as nothing to send;
  // what else stopped the encoding is said here.
  const ConversionResult result = ::EncodeSmfFile(path, encoded->song);
  if (const char* message = result == ConversionResult::FileUnreadable ? nullptr : ConversionMessage(result))
    owner_.ShowMessage(message);
  return encoded;
}

int CDeviceLink::SendSysEx(std::span<const uint8_t> message) {
  // Turns the port library's result code into this class's convention, 1 for success and 0 for
  // failure.
  return link_.SendSysEx(message.data(), static_cast<int32_t>(message.size()), link_.Ports().outDevice) == kPortOk ? 1
                                                                                                                 : 0;
}

void CDeviceLink::DelayMs(uint32_t ms) { link_.DelayMs(ms); }


std::optional<CDetectedPorts> CDeviceLink::DetectPorts(const IPortList& ports) {
  // A link held for the run is connected; asking its ports again would break into its own talk.
  if (heldForRun_) return std::nullopt;
  // No lock is taken here, because the search locks each pair of ports itself while it asks there.
  return DetectLumo8(link_, ports);
}
