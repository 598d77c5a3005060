/*
 * Reads back what the device holds after a send, compares it with what was sent and turns the
 * result into a printed line and an exit code. Both checks have three outcomes: the read-back
 * failed, the data is the same, or it differs; only the second gives kExitOk.
 */
#include "ReadBackReport.h"

#include <cstdio>

#include "DeviceSession.h"
#include "MessageTexts.h"

int VerifySongOnDevice(CDeviceSession& session, int song, const std::vector<CBlockBytes>& sent) {
  CSongReadBack readBack;
  if (!CReadBackCheck(session.link).CheckSong(song, sent, readBack)) {
    // The link said why; this says what it means for the send.
    std::printf("verify: %s\n", Tr(kMessageReadBackFailed));
    return kExitFailed;
  }
  if (readBack.same) {
    std::printf("%s\n", Tr(kNoticeVerified));
    return kExitOk;
  }
  std::printf("verify: %s %s\n", Tr(kMessageReadBackOtherData), readBack.verdict.c_str());
  return kExitFailed;
}

int VerifyMemoryOnDevice(CDeviceSession& session, const std::string& sentFile) {
  CBulkFileDiff diff;
  if (!CReadBackCheck(session.link).CheckMemory(sentFile, diff)) {
    std::printf("verify: %s\n", Tr(kMessageReadBackFailed));
    return kExitFailed;
  }
  // Differences are listed as text, without the items that match.
  if (diff.Same()) {
    std::printf("%s\n", Tr(kNoticeVerified));
    return kExitOk;
  }
  std::printf("verify: %s\n", Tr(kMessageReadBackOtherData));
  PrintBulkDiff(diff, false, true);
  return kExitFailed;
}
