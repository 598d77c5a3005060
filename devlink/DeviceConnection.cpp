#include "DeviceConnection.h"

#include "BulkExchanges.h"
#include "ClearMessages.h"
#include "DeviceLinkPorts.h"
#include "MessageTexts.h"
#include "MidiPortLibrary.h"

namespace {

int FailConnection(IFrontEnd& owner, std::unique_ptr<CNotice>& notice, const char* message) {
  notice.reset();
  owner.SetCursor(CursorKind::Arrow);
  owner.ShowMessage(message);
  CloseMidiIn();
  CloseMidiOut();
  return 0;
}

const char* PortFailureMessage(int32_t device) {
  return device == kNoDevice ? kMessageNoMidiDevice : kMessageMidiDeviceInUse;
}

}  // namespace

int ConnectDevice(IFrontEnd& owner) {
  const CDeviceLinkPorts ports = DeviceLinkPorts();
  owner.SetCursor(CursorKind::Wait);
  std::unique_ptr<CNotice> notice = owner.ShowNotice(NoticeKind::Connect);

  // The open results say little; whether the library's port is now set to our device says all.
  OpenMidiIn(ports.inDevice);
  if (!IsMidiInDevice(ports.inDevice)) {
    return FailConnection(owner, notice, PortFailureMessage(ports.inDevice));
  }
  OpenMidiOut(ports.outDevice);
  if (!IsMidiOutDevice(ports.outDevice)) {
    return FailConnection(owner, notice, PortFailureMessage(ports.outDevice));
  }

  switch (RunConnectionHandshake(ports.outDevice)) {
    case HandshakeResult::NoIdentityReply:
      return FailConnection(owner, notice, kMessageNoIdentityReply);
    case HandshakeResult::BulkModeNotConfirmed:
      return FailConnection(owner, notice, kMessageModeRefusesTransfer);
    case HandshakeResult::Connected:
      break;
  }
  notice.reset();
  owner.SetCursor(CursorKind::Arrow);
  return 1;
}

int LeaveBulkMode(IFrontEnd& owner) {
  owner.SetCursor(CursorKind::Wait);
  int result = RunLeaveBulkMode(DeviceLinkPorts().outDevice);
  if (!result) {
    owner.SetCursor(CursorKind::Arrow);
    owner.ShowMessage(kMessageBulkModeError);
  }
  CloseMidiIn();
  CloseMidiOut();
  owner.SetCursor(CursorKind::Arrow);
  return result;
}

void ExitBulkMode() {
  RunLeaveAtExit(DeviceLinkPorts().outDevice);
  CloseMidiIn();
  CloseMidiOut();
  CurrentFrontEnd().SetCursor(CursorKind::Arrow);
}

int RequestSongList(IFrontEnd& owner, CSongListArea& list) {
  list.fill(0);
  if (!RunSongListExchange(DeviceLinkPorts().outDevice, list.data())) {
    owner.ShowMessage(kMessageListNotReceived);
    return 0;
  }
  return 1;
}

int RequestPatternList(IFrontEnd& owner, CPatternListArea& list) {
  list.fill(0);
  if (!RunPatternListExchange(DeviceLinkPorts().outDevice, list.data())) {
    owner.ShowMessage(kMessageListNotReceived);
    return 0;
  }
  return 1;
}

void ClearSong(int song) {
  CMessageBuffer message = MakeClearSongMessage(song);
  RunClearExchange(message, DeviceLinkPorts().outDevice);
  message.Release();
}

void ClearUserStyle(int pattern) {
  CMessageBuffer message = MakeClearUserStyleMessage(pattern);
  RunClearExchange(message, DeviceLinkPorts().outDevice);
  message.Release();
}
