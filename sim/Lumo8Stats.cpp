/*
 * Writes the counters as one JSON object, one field per line, from a table pairing each key with
 * its value.
 */
#include "Lumo8Stats.h"

#include <utility>

namespace sim {

std::string CLumo8Stats::ToJson() const {
  const std::pair<const char*, std::uint64_t> fields[] = {
      {"messages_in", messagesIn},
      {"blocks_in", blocksIn},
      {"checksum_errors", checksumErrors},
      {"overruns", overruns},
      {"memory_full_drops", memoryFullDrops},
      {"bytes_in", bytesIn},
      {"bytes_out", bytesOut},
      {"unexpected_messages", unexpectedMessages},
      {"messages_out", messagesOut},
      {"blocks_out", blocksOut},
      {"ignored_bytes", ignoredBytes},
      {"blocks_lost", blocksLost},
      {"bulk_mode", bulkMode},
  };
  std::string json = "{";
  for (const auto& [name, value] : fields) {
    // The text is longer than the opening brace once a field is in, so the first field gets no
    // comma before it.
    if (json.size() > 1) json += ",";
    json += "\n  \"";
    json += name;
    json += "\": " + std::to_string(value);
  }
  json += "\n}\n";
  return json;
}

}  // namespace sim
