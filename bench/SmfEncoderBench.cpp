// How fast MIDI files become device songs: huge dense files, and files full of notes that never
// end (which a search for each note's end in the rest of the list would make quadratic).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "SmfEncoder.h"
#include "SongBlocks.h"
#include "SongData.h"
#include "TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutVarLen(Bytes& out, uint32_t value) {
  uint8_t groups[4];
  int n = 0;
  do {
    groups[n++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0 && n < 4);
  while (n-- > 1) out.push_back(static_cast<uint8_t>(groups[n] | 0x80));
  out.push_back(groups[0]);
}

void PutChunk(Bytes& file, const char* id, const Bytes& body) {
  file.insert(file.end(), id, id + 4);
  const auto size = static_cast<uint32_t>(body.size());
  for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(size >> shift));
  file.insert(file.end(), body.begin(), body.end());
}

Bytes Header(int format, int tracks, int division) {
  return {0, static_cast<uint8_t>(format), 0, static_cast<uint8_t>(tracks),
          static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)};
}

// A format 1 file of about `bytes` bytes: a conductor chunk and 16 busy tracks of overlapping
// notes, controllers and bends in running status, the way sequencers write them.
Bytes DenseFormat1(size_t bytes, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes file;
  PutChunk(file, "MThd", Header(1, 17, 384));
  Bytes conductor = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58, 0x04, 3, 2, 24, 8,
                     0x00, 0xFF, 0x03, 0x05, 'D', 'e', 'n', 's', 'e', 0x00, 0xFF, 0x2F, 0x00};
  PutChunk(file, "MTrk", conductor);
  const size_t perTrack = bytes / 16;
  for (int track = 0; track < 16; ++track) {
    Bytes body;
    body.reserve(perTrack + 16);
    std::vector<uint8_t> sounding;
    while (body.size() < perTrack) {
      const uint32_t choice = random() % 16;
      PutVarLen(body, random() % 4 == 0 ? random() % 48 : 0);
      // Polyphony stays bounded as in real music: at most 24 notes sound at once.
      if ((choice < 8 || sounding.empty()) && sounding.size() < 24) {
        const auto key = static_cast<uint8_t>(36 + random() % 48);
        body.insert(body.end(), {static_cast<uint8_t>(0x90 | track), key, static_cast<uint8_t>(1 + random() % 127)});
        sounding.push_back(key);
      } else if (choice < 14 && !sounding.empty()) {
        const size_t at = random() % sounding.size();
        body.insert(body.end(), {static_cast<uint8_t>(0x90 | track), sounding[at], 0});
        sounding[at] = sounding.back();
        sounding.pop_back();
      } else if (choice == 14) {
        body.insert(body.end(), {static_cast<uint8_t>(0xB0 | track), 7, static_cast<uint8_t>(random() % 128)});
      } else {
        body.insert(body.end(), {static_cast<uint8_t>(0xE0 | track), static_cast<uint8_t>(random() % 128),
                                 static_cast<uint8_t>(random() % 128)});
      }
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    PutChunk(file, "MTrk", body);
  }
  return file;
}

// A format 0 file of `notes` note-ons that never get a note-off, over all 16 channels.
Bytes UnendedNotes(int notes, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes file;
  PutChunk(file, "MThd", Header(0, 1, 480));
  Bytes body;
  for (int i = 0; i < notes; ++i) {
    PutVarLen(body, random() % 8);
    body.insert(body.end(), {static_cast<uint8_t>(0x90 | (i % 16)), static_cast<uint8_t>(random() % 128), 100});
  }
  body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
  PutChunk(file, "MTrk", body);
  return file;
}

class CBenchFile {
 public:
  explicit CBenchFile(const Bytes& contents) : path_(folder_.Write("bench.mid", contents)) {}
  const std::string& Path() const { return path_; }

 private:
  CTempFolder folder_{"lumo-bench"};
  std::string path_;
};

void Encode(benchmark::State& state, const Bytes& contents) {
  const CBenchFile file(contents);
  CSongData song;
  for (auto _ : state) {
    // Every run starts from memory handed back to the system, as the first encode of a session
    // does; otherwise small files would find the previous run's pages still mapped.
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
    if (EncodeSmfFile(file.Path(), song) != ConversionResult::Done) state.SkipWithError("the file did not encode");
    benchmark::DoNotOptimize(CountSongBlocks(song));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(contents.size()));
  state.counters["blocks"] = CountSongBlocks(song);
}

// Encodes a file and one about ten times its size by turns and reports the best and the median
// time of each and the growth between them; taking the sizes by turns lets a busy machine's ups
// and downs fall on both alike. The limit is a growth of at most twelve. Each run ends by handing
// its memory back to the system, inside the timing: the C library returns large blocks as soon
// as they are freed but keeps small ones until asked, so timing the encode alone would charge
// the large file for giving its memory back and the small one not.
void EncodeByTurns(benchmark::State& state, const Bytes& small, const Bytes& large) {
  const CBenchFile files[2] = {CBenchFile(small), CBenchFile(large)};
  std::vector<double> seconds[2];
  CSongData song;
  malloc_trim(0);
  for (auto _ : state) {
    double both = 0;
    for (int size = 0; size < 2; ++size) {
      const auto start = std::chrono::steady_clock::now();
      const bool encoded = EncodeSmfFile(files[size].Path(), song) == ConversionResult::Done;
      malloc_trim(0);
      const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (!encoded) state.SkipWithError("the file did not encode");
      benchmark::DoNotOptimize(CountSongBlocks(song));
      seconds[size].push_back(taken);
      both += taken;
    }
    state.SetIterationTime(both);
  }
  double best[2];
  double median[2];
  for (int size = 0; size < 2; ++size) {
    std::vector<double>& times = seconds[size];
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    best[size] = times.front();
    median[size] = times[times.size() / 2];
  }
  state.counters["small_best_ms"] = best[0] * 1e3;
  state.counters["large_best_ms"] = best[1] * 1e3;
  state.counters["growth_best"] = best[1] / best[0];
  state.counters["growth_median"] = median[1] / median[0];
}

// 50,000 and 500,000 note-ons that never end.
void BM_UnendedNotesTenfoldGrowth(benchmark::State& state) {
  EncodeByTurns(state, UnendedNotes(50000, 20261218), UnendedNotes(500000, 20261218));
}
BENCHMARK(BM_UnendedNotesTenfoldGrowth)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);

// Dense format 1 files of 1 and 10 MB.
void BM_DenseFormat1TenfoldGrowth(benchmark::State& state) {
  EncodeByTurns(state, DenseFormat1(size_t{1} << 20, 20261218), DenseFormat1(size_t{10} << 20, 20261218));
}
BENCHMARK(BM_DenseFormat1TenfoldGrowth)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// Argument: the file's size in megabytes. 10 MB must encode in under 1 s, and ten times the size
// may take at most twelve times as long.
void BM_EncodeDenseFormat1(benchmark::State& state) {
  Encode(state, DenseFormat1(static_cast<size_t>(state.range(0)) << 20, 20261218));
}
BENCHMARK(BM_EncodeDenseFormat1)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: the number of note-ons. 50,000 must encode in under 0.2 s.
void BM_EncodeUnendedNotes(benchmark::State& state) {
  Encode(state, UnendedNotes(static_cast<int>(state.range(0)), 20261218));
}
BENCHMARK(BM_EncodeUnendedNotes)->Arg(5000)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
