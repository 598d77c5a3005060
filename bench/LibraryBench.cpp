// The library at the sizes owners reach: adding a backup that fills the whole device memory
// (1000 blocks: 20 songs of dense note data, 50 blocks each) should stay under 50 ms, and listing
// a library of 10,000 items under 20 ms.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "DataBlock.h"
#include "LibraryCandidates.h"
#include "LibraryService.h"
#include "Lumo8Memory.h"
#include "PlatformFile.h"
#include "RecordingFrontEnd.h"
#include "SongBlocks.h"
#include "SongData.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Four tracks of 11 blocks of chords, controllers and bends each, and the header's six blocks.
CSongData DenseSong(int seed) {
  CSongData song;
  // The seed shifts the starting key, the tempo and the name, so the twenty songs differ from each
  // other. Seed 3 on track 2 starts at 36 + 31 = 67.
  for (int track = 0; track < 4; ++track) {
    std::vector<uint8_t> stream;
    uint8_t key = static_cast<uint8_t>(36 + (seed * 7 + track * 5) % 48);
    // Each pass adds 19 bytes, so the stream overshoots: 75 passes make 1425 bytes, and
    // AddTrackData is handed only the first 1408.
    while (stream.size() < 11 * 128) {
      const uint8_t entries[] = {0xC7, key, 0x64, 0xD1, 0x10, static_cast<uint8_t>(key + 4), 0x50,
                                 0xE0, 0x03, 0x40, static_cast<uint8_t>(key + 7), 0x40, 0xFB, 0x07, 0x64,
                                 0xFE, 0x00, 0x40, 0x8A};
      stream.insert(stream.end(), std::begin(entries), std::end(entries));
      // The key stays within 36 to 83, so even key + 7 is at most 90 and fits in seven bits.
      key = static_cast<uint8_t>(36 + (key + 5) % 48);
    }
    song.AddTrackData(track, stream.data(), 11 * 128);
  }
  song.SetTempo(1200 + seed);
  song.SetName("SONG" + std::to_string(seed));
  return song;
}

std::string FullBackup(const fs::path& folder) {
  sim::CLumo8Memory memory;
  for (int slot = 0; slot < 20; ++slot) {
    for (const CDataBlock& block : BuildSongSendBlocks(DenseSong(slot), slot)) {
      sim::CBlock copy;
      // Copied byte by byte because the simulator's memory takes its own block type.
      std::copy(block.begin(), block.end(), copy.begin());
      memory.AppendBlock({sim::EItemKind::Song, slot}, copy);
    }
  }
  const std::vector<uint8_t> bytes = memory.SaveBulkFile();
  const std::string path = (folder / "full.blk").string();
  CPlatformFile file;
  file.CreateForWriting(path);
  file.Write(bytes.data(), bytes.size());
  // Closed before the path is handed out, since the callers read the file back through it.
  file.Close();
  return path;
}

void RemoveLibrary(const fs::path& path) {
  // SQLite may keep recent changes in the -wal file, so all three must go for the library to start
  // empty. Removing a file that is not there does no harm, as on the first pass.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix);
}

// Every song new to the library: the library starts empty each time.
void BM_AddFullMemoryBackupToAnEmptyLibrary(benchmark::State& state) {
  const CTempFolder temp("lumo-bench-library");
  const fs::path folder = temp.Path();
  const std::string backup = FullBackup(folder);
  const fs::path library = folder / "library.sqlite";
  CRecordingFrontEnd frontEnd;
  int64_t blocks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The service of the pass before is already destroyed here, so it no longer has the library
    // open.
    RemoveLibrary(library);
    CLibraryService service(frontEnd, library.string());
    if (!service.Open()) state.SkipWithError("the library did not open");
    state.ResumeTiming();
    std::vector<CLibraryFileAdded> added;
    if (!service.AddFiles({backup}, added)) state.SkipWithError("the backup was not added");
    state.PauseTiming();
    // Starts from zero on each pass, so the counter reports the blocks of one backup and not a sum
    // over all passes.
    blocks = 0;
    for (const auto& item : added.front().items) blocks += item.blocks;
    state.ResumeTiming();
  }
  state.counters["blocks"] = static_cast<double>(blocks);
}
BENCHMARK(BM_AddFullMemoryBackupToAnEmptyLibrary)->Unit(benchmark::kMillisecond);

// The same backup once more: everything is already there.
void BM_AddFullMemoryBackupAlreadyInTheLibrary(benchmark::State& state) {
  const CTempFolder temp("lumo-bench-library");
  const fs::path folder = temp.Path();
  const std::string backup = FullBackup(folder);
  CRecordingFrontEnd frontEnd;
  CLibraryService service(frontEnd, (folder / "library.sqlite").string());
  std::vector<CLibraryFileAdded> added;
  // This first add fills the library outside the timed loop, so the loop meets only songs that are
  // already there.
  if (!service.Open() || !service.AddFiles({backup}, added)) state.SkipWithError("the backup was not added");
  for (auto _ : state) {
    if (!service.AddFiles({backup}, added)) state.SkipWithError("the backup was not added");
  }
}
BENCHMARK(BM_AddFullMemoryBackupAlreadyInTheLibrary)->Unit(benchmark::kMillisecond);

void BM_ListTenThousandItems(benchmark::State& state) {
  const CTempFolder temp("lumo-bench-library");
  const fs::path folder = temp.Path();
  CSongLibrary library;
  std::string error;
  if (!library.Open((folder / "library.sqlite").string(), error)) state.SkipWithError(error.c_str());
  // 10,000 one-block styles, each seen in one of 500 backups and a third of them in a second one.
  std::vector<CLibraryCandidate> candidates;
  for (int i = 0; i < 10000; ++i) {
    CLibraryCandidate candidate;
    candidate.kind = EItemKind::Style;
    candidate.name = "Style " + std::to_string(i % 64 + 1);
    // Whole blocks, as the library takes in: listing checks each one.
    uint8_t data[128] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)};
    const CDataBlock block = BuildDataBlock(kAddressPattern, 0, 0, data, sizeof data);
    candidate.blocks = {std::vector<uint8_t>(block.begin(), block.end())};
    candidate.source = {"/home/owner/backups/" + std::to_string(i % 500) + ".blk", i % 64 + 1, 1700000000, 0};
    candidates.push_back(candidate);
    if (i % 3 == 0) {
      candidate.source.path = "/home/owner/old/" + std::to_string(i % 500) + ".blk";
      candidates.push_back(candidate);
    }
  }
  std::vector<CLibraryAddOutcome> outcomes;
  if (!library.Add(candidates, outcomes, error)) state.SkipWithError(error.c_str());
  std::vector<CLibraryItem> items;
  for (auto _ : state) {
    if (!library.List({}, items, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_ListTenThousandItems)->Unit(benchmark::kMillisecond);

}  // namespace
