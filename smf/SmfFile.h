#pragma once
// One Standard MIDI File in memory: the header, the tracks in file order (owned by the file) and
// the indexes built after reading.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "PlatformFile.h"
#include "PtrBlock.h"
#include "SmfChannelIndex.h"
#include "SmfHeader.h"
#include "SmfOutput.h"
#include "SmfReadFlaws.h"
#include "SmfSysIndex.h"
#include "SmfTrack.h"

class CSmfFile {
 public:
  static constexpr int kChannels = 16;

  CSmfFile() = default;
  virtual ~CSmfFile() { Destroy(); }
  CSmfFile(const CSmfFile&) = delete;
  CSmfFile& operator=(const CSmfFile&) = delete;

  // Deletes every track and empties the indexes; the header returns to format 0, 1 track, 480.
  virtual void Destroy();

  // Reading. Load and ReadFrom return 0 only when there is nothing to read (missing or empty
  // file, no memory for the image); a damaged file still gives 1, with everything the reader
  // could take from it (GetReadFlaws says what it stepped over) read and indexed. Times are
  // converted to 480 ticks per quarter note.
  virtual int Load(const std::string& path);
  virtual int ReadFrom(CPlatformFile& file);
  // The same steps as ReadFrom, on a file image in memory.
  int LoadFromMemory(const uint8_t* image, size_t size);
  // Replaces the contents with what the image holds; 0 when the header cannot be read or a
  // track had a flaw (what could be read stays). Chunks other than "MTrk" between tracks are
  // skipped.
  virtual int Parse(const uint8_t* image, size_t size);
  // Scales every time to the new division (truncating) and recomputes the deltas. SMPTE
  // divisions are taken at 120 beats per minute, the tempo a file has until it sets one.
  // 0 (and nothing changes) when the old division is 0 or the new one not positive.
  int ConvertDivision(int newDivision);
  virtual int BuildSysIndex();
  virtual int BuildChannelIndexes();
  virtual int BuildChannelIndex(int channel);

  // Writing. The header is written as it stands: callers set format and track count first.
  virtual int WriteTo(CSmfOutput& output);
  int WriteTo(CPlatformFile& file);
  // Appends the file's bytes to `bytes`.
  int WriteToMemory(std::vector<uint8_t>& bytes);
  // Writes beside the target and renames over it, so a failed save leaves any old file intact.
  virtual int Save(const std::string& path);

  // Deletes the events of every track (the tracks stay) and empties the indexes.
  void DeleteAllEvents();

  CSmfHeader& GetHeader() { return header_; }
  const CSmfHeader& GetHeader() const { return header_; }
  uint16_t GetFormat() const { return header_.GetFormat(); }
  const CPtrBlock& GetTracks() const { return tracks_; }
  int32_t GetTrackCount() const { return tracks_.GetCount(); }
  CSmfTrack* GetTrack(int32_t index) const { return static_cast<CSmfTrack*>(tracks_.GetAt(index)); }
  // The file owns the track once this succeeds.
  int AddTrack(CSmfTrack* track) { return track ? tracks_.Append(track) : 0; }

  // Whether the last Parse read the header and every track it announced, without a flaw.
  bool IsCompletelyParsed() const { return completelyParsed_; }
  // What the last Parse stepped over.
  const CSmfReadFlaws& GetReadFlaws() const { return readFlaws_; }
  // With it on, the next reads note where in the file each track chunk and event was, for a
  // report that names them (4 bytes an event).
  void KeepFileOffsets(bool keep) { keepOffsets_ = keep; }
  // Where the event's delta, or the track's chunk, starts in the file; -1 when not kept.
  int64_t FileOffsetOf(const CSmfEvent& event) const;
  int64_t FileOffsetOfTrack(int32_t track) const;
  // The same for the event at `index` of track `track`, without a search.
  int64_t FileOffsetOfEventAt(int32_t track, int32_t index) const;

  const CSmfSysIndex* GetSysIndex() const { return &sysIndex_; }
  const CSmfChannelIndex* GetChannelIndex(int channel) const {
    return channel >= 0 && channel < kChannels ? &channelIndexes_[channel] : nullptr;
  }

 private:
  void ClearIndexes();
  // LoadFromMemory's two steps: the tracks at 480 ticks a quarter, then the indexes.
  void ReadImage(const uint8_t* image, size_t size);
  void IndexWhatWasRead();
  int BuildFormatZeroChannelIndexes();
  // Parse; with a positive `newDivision`, converting every time to it as the tracks are read.
  int ParseConverting(const uint8_t* image, size_t size, int newDivision);

  CSmfHeader header_;
  bool completelyParsed_ = false;
  CSmfReadFlaws readFlaws_;
  bool keepOffsets_ = false;
  std::vector<uint32_t> trackOffsets_;
  std::vector<std::vector<uint32_t>> eventOffsets_;  // by track, in list order
  CPtrBlock tracks_;
  CSmfSysIndex sysIndex_;
  CSmfChannelIndex channelIndexes_[kChannels];
};
