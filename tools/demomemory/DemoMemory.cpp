// Builds a bulk file to start the simulated LUMO8 with: the given MIDI files as songs 1, 2, …
// and a couple of short user styles, so a first run has something to look at. `--name NAME`
// before a file lists that song under NAME (up to the 8 characters the device shows) instead of
// the name the file carries.
//
//   lumodesk-demo-memory OUT.BLK [--name NAME] FILE.MID...

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BulkFileLayout.h"
#include "DataBlock.h"
#include "PlatformFile.h"
#include "SmfEncoder.h"
#include "SongBulkFile.h"
#include "SongData.h"
#include "SongHeaderLayout.h"

namespace {

void AppendRecord(std::vector<uint8_t>& records, const CDataBlock& block) {
  CBulkRecord record{};
  std::memcpy(record.data(), block.data(), block.size());
  records.insert(records.end(), record.begin(), record.end());
}

void PutListEntry(uint8_t* entry, const char* name, int size) {
  std::memset(entry, 0, 16);
  std::memcpy(entry, name, std::min<size_t>(8, std::strlen(name)));
  entry[8] = uint8_t((size >> 7) & 0x7F);
  entry[9] = uint8_t(size & 0x7F);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: lumodesk-demo-memory OUT.BLK [--name NAME] FILE.MID...\n");
    return 2;
  }
  // A name for each file (empty: its own), checked before anything is made.
  std::vector<std::string> files, names;
  for (int i = 2; i < argc; ++i) {
    std::string name;
    if (std::strcmp(argv[i], "--name") == 0) {
      if (i + 2 >= argc) {
        std::fprintf(stderr, "lumodesk-demo-memory: --name needs a name and a file after it\n");
        return 2;
      }
      name = argv[++i];
      const bool printable = std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
      if (name.empty() || name.size() > SongHeader::kNameLength || !printable) {
        std::fprintf(stderr, "lumodesk-demo-memory: a song name is 1 to %zu plain characters: %s\n",
                     SongHeader::kNameLength, name.c_str());
        return 2;
      }
      ++i;
    }
    files.push_back(argv[i]);
    names.push_back(name);
  }
  std::vector<uint8_t> image(kBulkRecordsOffset, 0);
  std::vector<uint8_t> records;
  int song = 0;
  int usedBlocks = 4;  // the two user styles
  // Files left out are only counted: the summary line says how many and why.
  int empty = 0, tooLarge = 0, beyondLastSong = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    if (song == 20) {
      ++beyondLastSong;
      continue;
    }
    CSongData data;
    EncodeSmfFile(files[i], data);
    if (!names[i].empty()) data.SetName(names[i]);
    const std::vector<uint8_t> one = BuildSongBulkFile(data, song);
    if (one.size() <= kBulkRecordsOffset) {
      ++empty;
      continue;
    }
    const uint8_t* entry = one.data() + 16 * song;
    const int size = (entry[8] & 0x7F) * 128 + (entry[9] & 0x7F);
    // Leave room to play: the demo memory stays under two thirds full.
    if (usedBlocks + size > 650) {
      ++tooLarge;
      continue;
    }
    usedBlocks += size;
    std::memcpy(image.data() + kBulkSongListOffset + 16 * song, entry, 16);
    records.insert(records.end(), one.begin() + kBulkRecordsOffset, one.end());
    ++song;
  }
  // Two user styles of two blocks each: a simple step pattern, enough to list and clear them.
  const char* styles[] = {"DEMO BT1", "DEMO BT2"};
  for (uint8_t style = 0; style < 2; ++style) {
    for (uint8_t block = 0; block < 2; ++block) {
      uint8_t data[128];
      for (int k = 0; k < 128; ++k) data[k] = uint8_t((k * (style + 3) + block * 17) & 0x7F);
      AppendRecord(records, BuildDataBlock(kAddressPattern, style, block, data, sizeof data));
    }
    PutListEntry(image.data() + kBulkPatternListOffset + 16 * style, styles[style], 2);
  }
  image.insert(image.end(), records.begin(), records.end());

  CAtomicFileWriter writer(argv[1]);
  if (!writer.Open() || !writer.Write(image.data(), image.size()) || !writer.Commit()) {
    std::fprintf(stderr, "lumodesk-demo-memory: cannot write %s\n", argv[1]);
    return 1;
  }
  std::string leftOut;
  const auto note = [&leftOut](int count, const char* why) {
    if (count == 0) return;
    leftOut += (leftOut.empty() ? "; left out: " : ", ") + std::to_string(count) + " " + why;
  };
  note(empty, "with nothing to send");
  note(tooLarge, "too large for the demo");
  note(beyondLastSong, "beyond song 20");
  std::printf("lumodesk-demo-memory: %d songs and 2 user styles in %s%s\n", song, argv[1], leftOut.c_str());
  return 0;
}
