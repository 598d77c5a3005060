/*
 * Turns the text of a fault option into a setting in CLumo8Faults. Plain names must match exactly,
 * while names ending in a colon are matched as prefixes and the rest is read as a number. Each
 * call adds to what earlier calls set, and a refused text changes no setting and fills error
 * instead.
 */
#include "Lumo8Faults.h"

#include <charconv>

namespace sim {

namespace {

// The N of "lose-sent:N" and the like: a block number from 1, or 0 when the text is none.
int BlockNumberAfter(const std::string& kind, size_t prefixLength) {
  const char* first = kind.data() + prefixLength;
  const char* last = kind.data() + kind.size();
  int n = 0;
  // from_chars stops at the first character that is no digit, so comparing end with last refuses
  // "3x". Empty text and numbers too large for an int come back as an error code.
  const auto [end, ec] = std::from_chars(first, last, n);
  return ec == std::errc() && end == last && first != last && n >= 1 ? n : 0;
}

}  // namespace

bool CLumo8Faults::Add(const std::string& kind, std::string& error) {
  static const std::string kDropAfter = "drop-after:";
  static const std::string kCorruptBlock = "corrupt-block:";
  static const std::string kLoseSent = "lose-sent:";
  static const std::string kLoseReceived = "lose-received:";
  if (kind == "silent") {
    silent = true;
  } else if (kind == "no-bulk-mode") {
    noBulkMode = true;
  } else if (kind == "noise") {
    noise = true;
  } else if (kind == "chatter") {
    chatter = true;
  } else if (kind == "endless-dump") {
    endlessDump = true;
  } else if (kind.rfind(kDropAfter, 0) == 0) {
    const char* first = kind.data() + kDropAfter.size();
    const char* last = kind.data() + kind.size();
    int n = -1;
    const auto [end, ec] = std::from_chars(first, last, n);
    // Zero is allowed here, unlike for the block numbers: drop-after:0 ends a dump before its
    // first block.
    if (ec != std::errc() || end != last || first == last || n < 0) {
      error = "drop-after needs a block count of 0 or more, as in drop-after:5";
      return false;
    }
    dropAfterBlocks = n;
  } else if (kind.rfind(kCorruptBlock, 0) == 0) {
    const char* first = kind.data() + kCorruptBlock.size();
    const char* last = kind.data() + kind.size();
    int n = 0;
    const auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || end != last || first == last || n < 1) {
      error = "corrupt-block needs a block number of 1 or more, as in corrupt-block:3";
      return false;
    }
    corruptBlock = n;
  } else if (kind.rfind(kLoseSent, 0) == 0 || kind.rfind(kLoseReceived, 0) == 0) {
    // Both lose faults share one branch; this flag picks the prefix length, the wording of the
    // error and the field to set.
    const bool sent = kind.rfind(kLoseSent, 0) == 0;
    const int n = BlockNumberAfter(kind, sent ? kLoseSent.size() : kLoseReceived.size());
    if (n == 0) {
      error = std::string(sent ? "lose-sent" : "lose-received") + " needs a block number of 1 or more, as in " +
              (sent ? kLoseSent : kLoseReceived) + "3";
      return false;
    }
    (sent ? loseSent : loseReceived) = n;
  } else {
    error = "unknown fault '" + kind +
            "' (known: silent, no-bulk-mode, drop-after:N, noise, chatter, endless-dump, corrupt-block:N, "
            "lose-sent:N, lose-received:N)";
    return false;
  }
  return true;
}

}  // namespace sim
