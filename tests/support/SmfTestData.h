#pragma once
// Small builders for the encoder's tests: event lists owned by the test, MIDI files written from
// readable event tables, and the bytes of a song's track streams.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "PtrBlock.h"
#include "SmfEvent.h"
#include "SongData.h"
#include "TempFolder.h"

using Bytes = std::vector<uint8_t>;

inline Bytes TrackBytes(const CSongData& song, int track) {
  const uint8_t* data = song.TrackData(track);
  return data ? Bytes(data, data + song.TrackLength(track)) : Bytes{};
}

// A list of events the test owns, in the order added.
class CEventList {
 public:
  CEventList& Add(int32_t time, Bytes bytes) {
    events_.emplace_back(
        CSmfEvent::Make(1, time, 0, bytes.data(), static_cast<int32_t>(bytes.size())));
    list_.Append(events_.back().get());
    return *this;
  }
  CPtrBlock& List() { return list_; }
  CSmfEvent& At(size_t index) { return *events_[index]; }

 private:
  std::vector<std::unique_ptr<CSmfEvent>> events_;
  CPtrBlock list_;
};

struct SmfEventAt {
  int32_t time;
  Bytes bytes;
};

// Variable-length quantity as in a track chunk.
inline Bytes VarLen(uint32_t value) {
  Bytes out{static_cast<uint8_t>(value & 0x7F)};
  while (value >>= 7) out.insert(out.begin(), static_cast<uint8_t>(0x80 | (value & 0x7F)));
  return out;
}

// A whole MIDI file: one track chunk per table, events at absolute times, End of Track added.
inline Bytes MakeSmf(int format, int division, const std::vector<std::vector<SmfEventAt>>& tracks) {
  auto be16 = [](Bytes& out, int v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
  };
  Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  be16(file, format);
  be16(file, static_cast<int>(tracks.size()));
  be16(file, division);
  for (const auto& track : tracks) {
    Bytes body;
    int32_t last = 0;
    for (const SmfEventAt& event : track) {
      const Bytes delta = VarLen(static_cast<uint32_t>(event.time - last));
      body.insert(body.end(), delta.begin(), delta.end());
      body.insert(body.end(), event.bytes.begin(), event.bytes.end());
      last = event.time;
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    const uint32_t size = static_cast<uint32_t>(body.size());
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(size >> shift));
    file.insert(file.end(), body.begin(), body.end());
  }
  return file;
}

// A file in a temporary folder of its own, removed with the object.
class CTempFile {
 public:
  explicit CTempFile(const std::string& name) : name_(name) {}
  CTempFile(const std::string& name, const Bytes& contents) : CTempFile(name) { Write(contents); }
  void Write(const Bytes& contents) const { folder_.Write(name_, contents); }
  std::string Path() const { return folder_ / name_; }

 private:
  CTempFolder folder_{"lumo-smfimport"};
  std::string name_;
};
