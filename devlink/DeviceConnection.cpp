/*
 * Wraps exchanges with the device in opening and closing the ports, and turns their results into
 * messages for the front end. ConnectDevice must succeed first; the list and clear operations then
 * use the open ports until LeaveBulkMode or ExitBulkMode closes them. The Run functions carry out
 * the exchanges themselves, on the link passed to them.
 */
#include "BulkExchanges.h"
#include "ClearMessages.h"
#include "Lumo8Link.h"
#include "MessageTexts.h"

namespace {

// Both ports are closed whichever step failed, even when only the input was tried. The caller's
// notice is destroyed before the message appears.
int FailConnection(CLumo8Link& link, std::unique_ptr<CNotice>& notice, const char* message) {
  IFrontEnd& owner = link.FrontEnd();
  notice.reset();
  owner.SetCursor(CursorKind::Arrow);
  owner.ShowMessage(message);
  link.CloseMidiIn();
  link.CloseMidiOut();
  return 0;
}

// Device -1 means no port was chosen; any other number, say 2, is reported as a port in use.
const char* PortFailureMessage(int32_t device) {
  return device == kNoDevice ? Tr(kMessageNoMidiDevice) : Tr(kMessageMidiDeviceInUse);
}

}  // namespace

int CLumo8Link::ConnectDevice() {
  IFrontEnd& owner = *frontEnd_;
  const CDeviceLinkPorts ports = ports_;
  owner.SetCursor(CursorKind::Wait);
  std::unique_ptr<CNotice> notice = owner.ShowNotice(NoticeKind::Connect);

  // The open results say little; whether the library's port is now set to our device says all.
  OpenMidiIn(ports.inDevice);
  // With no library bound, OpenMidiIn still returns kPortOk, but this check yields 0 and the
  // connection fails here.
  if (!IsMidiInDevice(ports.inDevice)) {
    return FailConnection(*this, notice, PortFailureMessage(ports.inDevice));
  }
  OpenMidiOut(ports.outDevice);
  if (!IsMidiOutDevice(ports.outDevice)) {
    return FailConnection(*this, notice, PortFailureMessage(ports.outDevice));
  }

  switch (RunConnectionHandshake(*this)) {
    case HandshakeResult::NoIdentityReply:
      return FailConnection(*this, notice, Tr(kMessageNoIdentityReply));
    case HandshakeResult::BulkModeNotConfirmed:
      return FailConnection(*this, notice, Tr(kMessageModeRefusesTransfer));
    case HandshakeResult::Connected:
      break;
  }
  notice.reset();
  owner.SetCursor(CursorKind::Arrow);
  return 1;
}

int CLumo8Link::LeaveBulkMode() {
  IFrontEnd& owner = *frontEnd_;
  owner.SetCursor(CursorKind::Wait);
  // The ports must stay open until this exchange ends. Its result is kept across the closing, so a
  // missing confirmation still returns 0.
  int result = RunLeaveBulkMode(*this);
  if (!result) {
    owner.SetCursor(CursorKind::Arrow);
    owner.ShowMessage(Tr(kMessageBulkModeError));
  }
  CloseMidiIn();
  CloseMidiOut();
  owner.SetCursor(CursorKind::Arrow);
  return result;
}

void CLumo8Link::ExitBulkMode() {
  RunLeaveAtExit(*this);
  CloseMidiIn();
  CloseMidiOut();
  frontEnd_->SetCursor(CursorKind::Arrow);
}

int CLumo8Link::RequestSongList(CSongListArea& list) {
  list.fill(0);
  // Only lost input has its own message; every other failure is reported as a list not received.
  if (const ListResult came = RunSongListExchange(*this, list.data()); came != ListResult::Received) {
    frontEnd_->ShowMessage(Tr(came == ListResult::InputLost ? kMessageInputLost : kMessageListNotReceived));
    return 0;
  }
  return 1;
}

int CLumo8Link::RequestPatternList(CPatternListArea& list) {
  list.fill(0);
  if (const ListResult came = RunPatternListExchange(*this, list.data()); came != ListResult::Received) {
    frontEnd_->ShowMessage(Tr(came == ListResult::InputLost ? kMessageInputLost : kMessageListNotReceived));
    return 0;
  }
  return 1;
}

void CLumo8Link::ClearSong(int song) {
  CMessageBuffer message = MakeClearSongMessage(song);
  // The exchange's outcome is not passed on, and the buffer is released only once the exchange has
  // finished with it.
  RunClearExchange(*this, message);
  message.Release();
}

void CLumo8Link::ClearUserStyle(int pattern) {
  CMessageBuffer message = MakeClearUserStyleMessage(pattern);
  RunClearExchange(*this, message);
  message.Release();
}
