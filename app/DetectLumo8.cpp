#include "DetectLumo8.h"

#include <algorithm>
#include <vector>

#include "BulkMessages.h"
#include "Lumo8Link.h"
#include "PortLocks.h"
#include "ReceiveRing.h"

namespace {

bool IsIdentityReply(const uint8_t* message, int32_t length) {
  if (length != static_cast<int32_t>(kIdentityReplyPattern.size())) return false;
  for (int32_t i = 0; i < length; ++i)
    if (kIdentityReplyPattern[i] != 0xFF && kIdentityReplyPattern[i] != message[i]) return false;
  return true;
}

bool AnswersOn(CLumo8Link& link, const IPortList& ports, int32_t in, int32_t out, uint32_t replyWaitMs) {
  bool answered = false;
  // A port another program is using is left alone: our request would land in its transfer.
  CPortLocks locks;
  std::string busyPort;
  if (!locks.Acquire({ports.InName(in).value_or(""), in, ports.OutName(out).value_or(""), out}, busyPort)) {
    return false;
  }
  link.OpenMidiIn(in);
  link.OpenMidiOut(out);
  if (link.IsMidiInDevice(in) && link.IsMidiOutDevice(out)) {
    uint8_t message[600];
    // Whatever another port left in the ring is not this port's answer.
    while (link.ReceiveMessage(message, sizeof message) > 0) {
    }
    link.SendSysEx(kIdentityRequest.data(), static_cast<int32_t>(kIdentityRequest.size()), out);
    const uint32_t start = link.MillisecondClock();
    while (!answered && link.MillisecondClock() - start < replyWaitMs) {
      int32_t length = link.ReceiveMessage(message, sizeof message);
      if (length > 0) {
        answered = IsIdentityReply(message, RemoveRealtimeBytes(message, length));
      } else {
        link.PollPause();
      }
    }
  }
  link.CloseMidiIn();
  link.CloseMidiOut();
  return answered;
}

}  // namespace

std::optional<CDetectedPorts> DetectLumo8(CLumo8Link& link, const IPortList& ports, uint32_t replyWaitMs) {
  std::vector<CDetectedPorts> pairs;
  for (int32_t in = 0; in < ports.InCount(); ++in)
    for (int32_t out = 0; out < ports.OutCount(); ++out) pairs.push_back({in, out});
  // A device's IN and OUT usually carry one name, so those pairs answer first.
  std::stable_partition(pairs.begin(), pairs.end(), [&](const CDetectedPorts& p) {
    std::optional<std::string> inName = ports.InName(p.inIndex);
    return inName && inName == ports.OutName(p.outIndex);
  });
  for (const CDetectedPorts& pair : pairs)
    if (AnswersOn(link, ports, pair.inIndex, pair.outIndex, replyWaitMs)) return pair;
  return std::nullopt;
}
