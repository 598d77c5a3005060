// Decoding a song that fills the whole device memory (1000 blocks of dense track data) into the
// bytes of a Standard MIDI File. Target: well under 5 ms on one core.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ConvertSongToSmf.h"
#include "SongData.h"

namespace {

// Sixteen sequence tracks of 62 blocks each, a tempo track and a meter track of 4 blocks each.
CSongData FullMemorySong() {
  CSongData song;
  song.Header()[0] = 1200 >> 8;
  song.Header()[1] = 1200 & 0xFF;
  song.Header()[0x19] = 0x1C;
  for (int track = 0; track < 16; ++track) {
    std::vector<uint8_t> stream;
    uint8_t key = static_cast<uint8_t>(36 + track);
    while (stream.size() < 62 * 128) {
      // A chord with short, medium and long gates, a controller, a bend and a short wait.
      const uint8_t entries[] = {0xC7, key, 0x64, 0xD1, 0x10, static_cast<uint8_t>(key + 4), 0x50,
                                 0xE0, 0x03, 0x40, static_cast<uint8_t>(key + 7), 0x40, 0xFB, 0x07, 0x64,
                                 0xFE, 0x00, 0x40, 0x8A};
      stream.insert(stream.end(), std::begin(entries), std::end(entries));
      key = static_cast<uint8_t>(36 + (key + 5) % 48);
    }
    stream.resize(62 * 128);
    song.AddTrackData(track, stream.data(), static_cast<int32_t>(stream.size()));
  }
  std::vector<uint8_t> tempo, meter;
  for (int i = 0; tempo.size() < 4 * 128; ++i) {
    const uint8_t entries[] = {0xA3, 0x00, 0xF5, static_cast<uint8_t>(0x30 + i % 8), 0x09};
    tempo.insert(tempo.end(), std::begin(entries), std::end(entries));
  }
  for (int i = 0; meter.size() < 4 * 128; ++i) {
    const uint8_t entries[] = {0xC0, 0x01, 0xF7, static_cast<uint8_t>(i % 2 ? 0x14 : 0x1C)};
    meter.insert(meter.end(), std::begin(entries), std::end(entries));
  }
  tempo.resize(4 * 128);
  meter.resize(4 * 128);
  song.AddTrackData(18, tempo.data(), static_cast<int32_t>(tempo.size()));
  song.AddTrackData(19, meter.data(), static_cast<int32_t>(meter.size()));
  return song;
}

void BM_ConvertFullMemorySongToSmf(benchmark::State& state) {
  const CSongData song = FullMemorySong();
  const int addHeader = static_cast<int>(state.range(0));
  std::vector<uint8_t> smf;
  for (auto _ : state) {
    if (ConvertSongToSmf(song, addHeader, smf) != ConversionResult::Done) state.SkipWithError("conversion failed");
    benchmark::DoNotOptimize(smf.data());
  }
  state.counters["smf_bytes"] = static_cast<double>(smf.size());
}
BENCHMARK(BM_ConvertFullMemorySongToSmf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
