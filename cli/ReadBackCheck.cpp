/*
 * Reads back what the device holds after a send and compares it with what was sent, either the
 * blocks of one song or the whole memory. The memory check has the device saved into a temporary
 * bulk file, loads that and the sent file, and compares their parsed contents. A read that fails
 * and a difference both end in kExitFailed, but only a difference prints a verify line here.
 */
#include "ReadBackCheck.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "BulkFileLayout.h"
#include "DeviceConnection.h"
#include "PlatformFile.h"
#include "ReadBackSong.h"
#include "SaveBulkFile.h"

int VerifySongOnDevice(CCliContext& context, int song, const std::vector<CBlockBytes>& sent) {
  std::vector<CBlockBytes> received;
  if (!ReadBackSong(context.frontEnd, song, received)) return kExitFailed;
  const std::string verdict = DescribeReadBack(sent, received);
  // The text doubles as the result: "verified" means equal, and other wording is printed as the
  // difference. Rewording it in DescribeReadBack alone would turn matches into failures.
  if (verdict == "verified") {
    std::printf("verified\n");
    return kExitOk;
  }
  std::printf("verify: %s\n", verdict.c_str());
  return kExitFailed;
}

int VerifyMemoryOnDevice(CCliContext& context, const std::string& sentFile) {
  const std::string saved =
      (std::filesystem::temp_directory_path() / ("lumodesk-verify-" + std::to_string(getpid()) + ".BLK")).string();
  CSongListArea songs{};
  CPatternListArea patterns{};
  if (!ConnectDevice(context.frontEnd)) return kExitFailed;
  const int got = SaveBulkFile(context.frontEnd, saved, songs, patterns);
  // Called even when the save failed, so the device is not left in bulk mode; the save's result
  // waits in got until then.
  const int left = LeaveBulkMode(context.frontEnd);
  std::vector<uint8_t> sentBytes, savedBytes;
  const bool read = got && left && ReadWholeFile(sentFile, sentBytes) && ReadWholeFile(saved, savedBytes);
  RemoveFile(saved);
  if (!read) return kExitFailed;
  CBulkFileContents before, after;
  if (!ReadBulkFileContents(sentBytes, before) || !ReadBulkFileContents(savedBytes, after)) return kExitFailed;
  const CBulkFileDiff diff = DiffSentAgainstReadBack(before, after);
  if (diff.Same()) {
    std::printf("verified\n");
    return kExitOk;
  }
  std::printf("verify: the device holds other data than the file:\n");
  PrintBulkDiff(diff, false, true);
  return kExitFailed;
}
