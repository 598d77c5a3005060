// Reading a large, dense format 1 file: load, conversion to 480 ticks per quarter and indexing.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PlatformFile.h"
#include "SmfEventStore.h"
#include "SmfFile.h"
#include "TempFolder.h"

namespace {

void Append32(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendTrack(std::vector<uint8_t>& file, const std::vector<uint8_t>& events) {
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  Append32(file, static_cast<uint32_t>(events.size()));
  file.insert(file.end(), events.begin(), events.end());
}

// A conductor track and 16 channel tracks of short deltas and channel messages, about
// `targetBytes` in all, at 96 ticks per quarter so every time is converted. Fixed seed.
std::vector<uint8_t> DenseFormatOneFile(size_t targetBytes) {
  std::mt19937 random(20261218);
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 17, 0, 96};
  std::vector<uint8_t> conductor;
  for (int bar = 0; bar < 200; ++bar) {
    conductor.insert(conductor.end(), {0x83, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, static_cast<uint8_t>(random() & 0x7F)});
  }
  conductor.insert(conductor.end(), {0x00, 0xFF, 0x2F, 0x00});
  AppendTrack(file, conductor);
  const size_t perTrack = targetBytes / 16;
  for (uint8_t channel = 0; channel < 16; ++channel) {
    std::vector<uint8_t> events;
    events.reserve(perTrack + 16);
    uint8_t running = 0;
    while (events.size() < perTrack) {
      events.push_back(static_cast<uint8_t>(random() % 4));  // delta
      const unsigned pick = random() % 16;
      uint8_t status;
      if (pick < 10) status = static_cast<uint8_t>(0x90 | channel);
      else if (pick < 12) status = static_cast<uint8_t>(0x80 | channel);
      else if (pick < 14) status = static_cast<uint8_t>(0xB0 | channel);
      else if (pick < 15) status = static_cast<uint8_t>(0xE0 | channel);
      else status = static_cast<uint8_t>(0xC0 | channel);
      if (status != running || random() % 2) events.push_back(status);  // running status half the time
      running = status;
      events.push_back(static_cast<uint8_t>(random() & 0x7F));
      if ((status & 0xF0) != 0xC0) events.push_back(static_cast<uint8_t>(random() & 0x7F));
    }
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    AppendTrack(file, events);
  }
  return file;
}

void LoadConvertAndIndexDenseFile(benchmark::State& state) {
  const std::vector<uint8_t> image = DenseFormatOneFile(10u << 20);
  const CTempFolder temp("lumo-bench-dense");
  const std::string path = temp / "dense.mid";
  {
    CPlatformFile out;
    if (!out.CreateForWriting(path) || !out.Write(image.data(), image.size()) || !out.Close()) {
      state.SkipWithError("cannot write the benchmark file");
      return;
    }
  }
  int64_t events = 0;
  for (auto _ : state) {
    auto file = std::make_unique<CSmfFile>();
    const bool loaded = file->Load(path) && file->IsCompletelyParsed() && file->GetHeader().GetDivision() == 480;
    benchmark::DoNotOptimize(file->GetChannelIndex(15)->GetCount());
    // Releasing the file is not part of reading it.
    state.PauseTiming();
    events = 0;
    for (int32_t t = 0; t < file->GetTrackCount(); ++t) events += file->GetTrack(t)->GetCount();
    file.reset();
    state.ResumeTiming();
    if (!loaded) {
      state.SkipWithError("the benchmark file did not load");
      break;
    }
  }
  state.counters["events"] = static_cast<double>(events);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
}
BENCHMARK(LoadConvertAndIndexDenseFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same file read into the store an import reads into, with the offsets a report needs.
void LoadDenseFileIntoTheImportStore(benchmark::State& state) {
  const std::vector<uint8_t> image = DenseFormatOneFile(10u << 20);
  int64_t events = 0;
  for (auto _ : state) {
    auto store = std::make_unique<CSmfEventStore>();
    store->KeepFileOffsets(true);
    const bool loaded = store->LoadFromMemory(image.data(), image.size()) && store->IsCompletelyParsed() &&
                        store->GetHeader().GetDivision() == 480;
    state.PauseTiming();
    events = 0;
    for (int32_t t = 0; t < store->GetTrackCount(); ++t) events += store->GetEventCount(t);
    store.reset();
    state.ResumeTiming();
    if (!loaded) {
      state.SkipWithError("the benchmark file did not load");
      break;
    }
  }
  state.counters["events"] = static_cast<double>(events);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
}
BENCHMARK(LoadDenseFileIntoTheImportStore)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

namespace {

// Heap bytes the C library has handed out and not yet taken back, mapped blocks included.
int64_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

}  // namespace

// A format 1 file of 65535 tracks that hold only their End of Track (768 KiB): the memory its
// reading keeps should be a small multiple of the file, not a block per track (that took
// 840 MB peak for smf2blk before the tracks of a file shared their event blocks).
// `heap_per_file_byte` is the heap the loaded file holds per byte of the image.
void LoadFileOfManyEmptyTracks(benchmark::State& state) {
  constexpr uint16_t kTracks = 65535;
  std::vector<uint8_t> image = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0xFF, 0xFF, 0x01, 0xE0};
  for (uint32_t t = 0; t < kTracks; ++t) AppendTrack(image, {0x00, 0xFF, 0x2F, 0x00});
  int64_t held = 0;
  for (auto _ : state) {
    const int64_t before = HeapInUse();
    auto file = std::make_unique<CSmfFile>();
    const bool loaded = file->LoadFromMemory(image.data(), image.size()) && file->GetTrackCount() == kTracks;
    held = HeapInUse() - before;
    benchmark::DoNotOptimize(file.get());
    if (!loaded) {
      state.SkipWithError("the file did not load whole");
      break;
    }
  }
  state.counters["file_bytes"] = static_cast<double>(image.size());
  state.counters["heap_per_file_byte"] = static_cast<double>(held) / static_cast<double>(image.size());
}
BENCHMARK(LoadFileOfManyEmptyTracks)->Unit(benchmark::kMillisecond);

// The same for the import's store, which reserves room for the most events the file could hold
// at once: that room counts here although its pages are never touched.
void LoadFileOfManyEmptyTracksIntoTheImportStore(benchmark::State& state) {
  constexpr uint16_t kTracks = 65535;
  std::vector<uint8_t> image = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0xFF, 0xFF, 0x01, 0xE0};
  for (uint32_t t = 0; t < kTracks; ++t) AppendTrack(image, {0x00, 0xFF, 0x2F, 0x00});
  int64_t held = 0;
  for (auto _ : state) {
    const int64_t before = HeapInUse();
    auto store = std::make_unique<CSmfEventStore>();
    store->KeepFileOffsets(true);
    const bool loaded = store->LoadFromMemory(image.data(), image.size()) && store->GetTrackCount() == kTracks;
    held = HeapInUse() - before;
    benchmark::DoNotOptimize(store.get());
    if (!loaded) {
      state.SkipWithError("the file did not load whole");
      break;
    }
  }
  state.counters["file_bytes"] = static_cast<double>(image.size());
  state.counters["heap_per_file_byte"] = static_cast<double>(held) / static_cast<double>(image.size());
}
BENCHMARK(LoadFileOfManyEmptyTracksIntoTheImportStore)->Unit(benchmark::kMillisecond);
