/*
 * Encodes a list of timed MIDI events as one track stream of wait codes and entries. Both
 * EncodeTrack overloads lead to the same template, whose Encode walks the events once and appends
 * to a single buffer. position_ is the tick reached so far and gives the next wait, so the events
 * must come in time order. Bank and parameter controllers are held as state until a later event
 * completes them, and a new meter is placed in bars of the meter before it. The song gets the
 * bytes in one call at the end, so a failed Encode adds nothing to it.
 */
#include "TrackEncoder.h"

#include <algorithm>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

#include "FrontEnd.h"
#include "MessageTexts.h"
#include "NotePartners.h"
#include "PtrBlock.h"
#include "SmfEvent.h"
#include "SmfEventStore.h"
#include "SmfImportReport.h"
#include "SongData.h"
#include "SongOpcodes.h"

using namespace SongOp;

namespace {

constexpr int32_t kTicksPerWhole = 1920;
constexpr int kNoBank = -1;

enum class ParameterMode { None, Rpn, Nrpn };

// A list of the file model's events: they have no place in a file of their own.
struct CPointerEvents {
  const CPtrBlock& list;
  int32_t GetCount() const { return list.GetCount(); }
  CSmfEvent& At(int32_t index) const { return *static_cast<CSmfEvent*>(list.GetAt(index)); }
  static int64_t PlaceOf(const CSmfEvent&) { return -1; }
};

// The two overloads let Encode ask either kind of list the same way. The result is indexed like
// the events: the index of a note's note-off, or a negative number where there is none.
std::vector<int32_t> PartnersOf(const CPointerEvents& events) { return FindNotePartners(events.list); }
std::vector<int32_t> PartnersOf(const CSmfEventList& events) { return FindNotePartners(events); }

// Per-track state; bytes collect in `stream` and go into the song in one piece at the end, so
// huge tracks do not regrow the song's buffer thousands of times. `Events` gives the list's
// events (CSmfEvent or CSmfEventView, which answer alike) and their places in the file.
template <typename Events>
class CTrackEncoder {
  using Event = std::remove_cvref_t<decltype(std::declval<const Events&>().At(0))>;

 public:
  CTrackEncoder(const CSongData& song, CSmfImportReport* report) : report_(report) {
    // A numerator of 0 means the song has no meter yet, and the 4/4 of the field defaults stays in
    // force for measuring the first bars.
    if (song.numerator != 0) {
      meterNumerator_ = song.numerator;
      meterDenominator_ = static_cast<uint16_t>(song.denominator);
    }
  }

  // 0 when a System Exclusive work buffer cannot be had.
  int Encode(const Events& events);
  const std::vector<uint8_t>& Stream() const { return stream_; }

 private:
  void Write(int32_t time, std::initializer_list<uint8_t> bytes) {
    // The wait goes out before the entry and is measured from the last position. All bytes of one
    // call belong to the same tick, so entries that must stay together are passed in one call.
    AppendWaitCodes(stream_, position_, time);
    for (const uint8_t byte : bytes) stream_.push_back(byte);  // the range insert is the slower
    position_ = time;
  }
  void EncodeNote(const Event& on, const Event& off);
  void EncodeController(const Event& event);
  void EncodeProgram(const Event& event);
  void WriteParameter(int32_t time, uint8_t msb, uint8_t lsb, bool nrpn, uint8_t value);
  void EncodeTimeSignature(const Event& event);
  int EncodeSysEx(const Event& event);

  void Count(ESmfLoss kind, const Event& event) {
    // The place is only looked up when the report wants it for this kind; otherwise -1 stands for
    // no place.
    if (report_) report_->Add(kind, report_->WantsOffset(kind) ? Events::PlaceOf(event) : -1);
  }

  CSmfImportReport* report_;
  std::vector<uint8_t> stream_;
  int32_t position_ = 0;
  // Bank halves seen since the last program change; kNoBank differs from every data byte, so a
  // bank number of 0 still counts as given.
  int bankMsb_ = kNoBank;
  int bankLsb_ = kNoBank;
  // Tells which pair of numbers, registered or non-registered, the next data entry (controller 6)
  // applies to.
  ParameterMode mode_ = ParameterMode::None;
  uint8_t rpnMsb_ = 0, rpnLsb_ = 0;
  uint8_t nrpnMsb_ = 0, nrpnLsb_ = 0;
  // Wider than the song's fields: a file may claim a denominator of 2^31.
  int32_t meterNumerator_ = 4;
  uint32_t meterDenominator_ = 4;
};

template <typename Events>
int CTrackEncoder<Events>::Encode(const Events& events) {
  const std::vector<int32_t> partners = PartnersOf(events);
  // Most events take a few bytes: room for them at once spares the copies of a growing stream.
  stream_.reserve(static_cast<size_t>(events.GetCount()) * 4 + 3);
  // The frame is F0 00 at the front and the end code at the back, the + 3 in the reserve above. A
  // list whose events are all left out still yields these three bytes.
  stream_.insert(stream_.end(), {kTrackStart, 0x00});
  const int32_t count = events.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    const Event& event = events.At(i);
    switch (event.GetKind()) {
      case 0x90:
        // The note is written at its note-on, with its length taken from the partner, so the
        // note-off needs no entry of its own.
        if (partners[i] >= 0) {
          auto&& off = events.At(partners[i]);
          EncodeNote(event, off);
          // The mark shows later readers of the list that this note-off has been used.
          off.SetPairedMark(1);
        } else if (event.GetData2() != 0) {
          Count(ESmfLoss::NoteOnWithoutNoteOff, event);
        }
        break;
      case 0xA0:
        Write(event.GetTime(), {kKeyPressure, event.GetData1(), event.GetData2()});
        break;
      case 0xB0:
        EncodeController(event);
        break;
      case 0xC0:
        EncodeProgram(event);
        break;
      case 0xD0:
        Write(event.GetTime(), {kChannelPressure, event.GetData1()});
        break;
      case 0xE0: {
        const int32_t bend = event.GetBend();
        // The low seven bits go first, then the high seven: 8192 is sent as 00 40. Long note gates
        // use the opposite order.
        Write(event.GetTime(), {kPitchBend, static_cast<uint8_t>(bend & kDataBits),
                                static_cast<uint8_t>((bend >> 7) & kDataBits)});
        break;
      }
      case 0xFF:
        // FF 51 03 and three data bytes make six; a shorter tempo event falls through to
        // NotStored, as it has no full value to read.
        if (event.Matches(0xFF, 0x51) && event.GetLength() >= 6) {
          const int32_t tempo = event.GetTempo();
          if (tempo < 0 || tempo > kHighestTempo) Count(ESmfLoss::TempoClamped, event);
          Write(event.GetTime(), {kTempo, static_cast<uint8_t>(tempo & kDataBits),
                                  static_cast<uint8_t>((tempo >> 7) & kDataBits)});
        } else if (event.Matches(0xFF, 0x58)) {
          EncodeTimeSignature(event);
        } else {
          Count(ESmfLoss::NotStored, event);
        }
        break;
      case 0xF0:
        if (!EncodeSysEx(event)) return 0;
        break;
      case 0x80:  // note-offs met on their own
        break;
      default:
        Count(ESmfLoss::NotStored, event);
        break;
    }
  }
  stream_.push_back(kEndOfTrack);
  return 1;
}

template <typename Events>
void CTrackEncoder<Events>::EncodeNote(const Event& on, const Event& off) {
  // The high part of the gate is added to the note's first byte and the rest follows in groups of
  // seven bits, highest first. A medium gate of 200 would give kMediumGateNote + 1 and then 72.
  const auto gate = static_cast<uint32_t>(int64_t{off.GetTime()} - on.GetTime());
  const uint8_t key = on.GetData1();
  const uint8_t velocity = on.GetData2();
  if (gate <= kLongestShortGate) {
    Write(on.GetTime(), {static_cast<uint8_t>(kShortGateNote + gate), key, velocity});
  } else if (gate <= kLongestMediumGate) {
    Write(on.GetTime(), {static_cast<uint8_t>(kMediumGateNote + (gate >> 7)), static_cast<uint8_t>(gate & kDataBits),
                         key, velocity});
  } else {
    // Gates of 2^18 ticks and more keep their low 18 bits.
    Write(on.GetTime(), {static_cast<uint8_t>(kLongGateNote + ((gate >> 14) & kGateBits)),
                         static_cast<uint8_t>((gate >> 7) & kDataBits), static_cast<uint8_t>(gate & kDataBits),
                         key, velocity});
  }
}

template <typename Events>
void CTrackEncoder<Events>::EncodeController(const Event& event) {
  const int32_t time = event.GetTime();
  const uint8_t controller = event.GetData1();
  const uint8_t value = event.GetData2();
  switch (controller) {
    // Both bank halves are only remembered here; EncodeProgram writes them, so a bank select with
    // no later program change leaves no trace in the stream.
    case 0:
      bankMsb_ = value;
      break;
    case 32:
      bankLsb_ = value;
      break;
    case 101:
      mode_ = ParameterMode::Rpn;
      rpnMsb_ = value;
      break;
    case 100:
      mode_ = ParameterMode::Rpn;
      rpnLsb_ = value;
      // An LSB of 127 deselects the parameter. The null entry is written at once, since no data
      // entry need follow, and later data entries become plain control changes until a new
      // selection.
      if (value == 127) {
        WriteParameter(time, 127, 127, false, 0);
        mode_ = ParameterMode::None;
      }
      break;
    case 99:
      mode_ = ParameterMode::Nrpn;
      nrpnMsb_ = value;
      break;
    case 98:
      mode_ = ParameterMode::Nrpn;
      nrpnLsb_ = value;
      if (value == 127) {
        WriteParameter(time, 127, 127, true, 0);
        mode_ = ParameterMode::None;
      }
      break;
    case 6:
      // The selection stays in force after a data entry, so several in a row each write a complete
      // parameter entry with the same numbers.
      if (mode_ == ParameterMode::Rpn) {
        WriteParameter(time, rpnMsb_, rpnLsb_, false, value);
      } else if (mode_ == ParameterMode::Nrpn) {
        WriteParameter(time, nrpnMsb_, nrpnLsb_, true, value);
      } else {
        Write(time, {kControlChange, 0x06, value});
      }
      break;
    default:
      Write(time, {kControlChange, controller, value});
      break;
  }
}

template <typename Events>
void CTrackEncoder<Events>::WriteParameter(int32_t time, uint8_t msb, uint8_t lsb, bool nrpn, uint8_t value) {
  // The LSB alone decides. If controller 101 follows a null without a new 100, rpnLsb_ is still
  // 127 and a data entry is written as null again, with its value replaced by 0.
  const bool isNull = lsb == 127;
  const uint8_t flags =
      static_cast<uint8_t>((isNull ? 0 : kParameterHasValueMsb) | (nrpn ? kParameterNonRegistered : 0));
  // The LSB comes before the MSB in the entry, the reverse of the argument order.
  Write(time, {kParameter, flags, lsb, msb, 0x00, isNull ? uint8_t{0} : value});
}

template <typename Events>
void CTrackEncoder<Events>::EncodeProgram(const Event& event) {
  const int32_t time = event.GetTime();
  const uint8_t program = event.GetData1();
  // Only a full bank pair fits into the program entry. With MSB 8, LSB 0 and program 5 the last
  // three bytes are 08 00 05. A single half goes out as its own control change just ahead, in the
  // same Write so that no wait comes between.
  if (bankMsb_ != kNoBank && bankLsb_ != kNoBank) {
    Write(time, {kProgramChange, kProgramHasBank, static_cast<uint8_t>(bankMsb_), static_cast<uint8_t>(bankLsb_),
                 program});
  } else if (bankMsb_ != kNoBank) {
    Write(time, {kControlChange, 0x00, static_cast<uint8_t>(bankMsb_), kProgramChange, 0x00, 0x00, 0x00, program});
  } else if (bankLsb_ != kNoBank) {
    Write(time, {kControlChange, 0x20, static_cast<uint8_t>(bankLsb_), kProgramChange, 0x00, 0x00, 0x00, program});
  } else {
    Write(time, {kProgramChange, 0x00, 0x00, 0x00, program});
  }
  // A bank belongs to one program change; without this reset the next one would repeat it.
  bankMsb_ = bankLsb_ = kNoBank;
}

template <typename Events>
void CTrackEncoder<Events>::EncodeTimeSignature(const Event& event) {
  int32_t numerator = 0;
  uint32_t denominator = 0;
  if (!event.GetTimeSignature(numerator, denominator)) {  // too short to hold a meter
    Count(ESmfLoss::MeterDropped, event);
    return;
  }
  const int32_t time = event.GetTime();
  if (time != 0) {
    const int64_t ticks = int64_t{time} - position_;
    // A meter whose bar comes out as 0 ticks cannot measure the distance: such an event is
    // dropped like one less than a bar away.
    const int64_t bar = meterDenominator_ == 0 || meterDenominator_ > kTicksPerWhole
                            ? 0
                            : int64_t{kTicksPerWhole / static_cast<int32_t>(meterDenominator_)} *
                                  meterNumerator_;
    const int64_t bars = ticks == 0 || bar <= 0 ? 0 : ticks / bar;
    if (bars <= 0) {
      Count(ESmfLoss::MeterDropped, event);
      position_ = time;
      return;
    }
    // The meter track's wait counts bars, not ticks.
    stream_.insert(stream_.end(), {static_cast<uint8_t>(kMeterWait + ((bars >> 7) & kMeterWaitBits)),
                                   static_cast<uint8_t>(bars & kDataBits)});
  }
  meterNumerator_ = numerator;
  meterDenominator_ = denominator;
  // The low three bits hold 16 / denominator and the four above them the numerator less 1, so 6/8
  // becomes 5 << 3 | 2 = 2A. The test for 0 keeps the division valid.
  const uint32_t code = denominator == 0 ? 0 : (16 / denominator) & 7;
  stream_.insert(stream_.end(),
                 {kMeterChange, static_cast<uint8_t>((((numerator - 1) & 0x0F) << 3) | static_cast<int32_t>(code))});
  position_ = time;
}

template <typename Events>
int CTrackEncoder<Events>::EncodeSysEx(const Event& event) {
  const int32_t length = event.GetLength();
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(static_cast<size_t>(length));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  event.CopyData(bytes.data(), length);
  // Skip the status and the 1-4 bytes of the length count.
  int32_t first = 1;
  while (first < length && first < 4 && (bytes[first] & 0x80) != 0) ++first;
  if (first < length) ++first;
  // The song's data cannot carry a byte of 0x80 or more inside a message (its decoder stops
  // there): the body ends at its first F7, and a message with another such byte first is left out.
  int32_t last = first;  // exclusive
  while (last < length && bytes[last] < 0x80) ++last;
  // This test comes before anything is written, so a message left out does not move position_ and
  // the next entry's wait still covers its time.
  if (last < length && bytes[last] != 0xF7) {
    Count(ESmfLoss::SysExDropped, event);
    return 1;
  }
  if (last + 1 < length) Count(ESmfLoss::SysExCut, event);
  // Only the start code goes through Write; the body follows at the same tick. A body with no F7
  // at all is kept whole and closed by kSysExEnd.
  Write(event.GetTime(), {kSysExStart});
  if (last > first) stream_.insert(stream_.end(), bytes.begin() + first, bytes.begin() + last);
  stream_.push_back(kSysExEnd);
  return 1;
}

}  // namespace

void AppendWaitCodes(std::vector<uint8_t>& stream, int32_t position, int32_t time) {
  int64_t ticks = int64_t{time} - position;
  // 5000 ticks become BF 7F for 4095 and A7 09 for the other 905. A rest of 1 to 31 leaves the
  // loop for the short code, and a rest of 0 adds nothing.
  while (ticks > kLongestShortDelta) {
    const int64_t piece = std::min<int64_t>(ticks, kLongestDelta);
    stream.push_back(static_cast<uint8_t>(kLongDelta + (piece >> 7)));
    stream.push_back(static_cast<uint8_t>(piece & kDataBits));
    ticks -= piece;
  }
  if (ticks > 0) stream.push_back(static_cast<uint8_t>(kShortDelta + ticks));
}

int WriteWait(CSongData& song, int track, int32_t position, int32_t time) {
  std::vector<uint8_t> codes;
  AppendWaitCodes(codes, position, time);
  // No wait is needed when time is not later than position; that counts as success and the song is
  // not touched.
  if (codes.empty()) return 1;
  return song.AddTrackData(track, codes.data(), static_cast<int32_t>(codes.size()));
}

namespace {

template <typename Events>
int EncodeEvents(const Events& events, CSongData& song, int track, CSmfImportReport* report) {
  // Returning before the encoder is made keeps an empty list from leaving even the frame bytes in
  // the song.
  if (events.GetCount() == 0) return 1;
  try {
    CTrackEncoder<Events> encoder(song, report);
    if (!encoder.Encode(events)) return 0;
    const std::vector<uint8_t>& stream = encoder.Stream();
    return song.AddTrackData(track, stream.data(), static_cast<int32_t>(stream.size()));
  } catch (const std::bad_alloc&) {
    // The stream could not grow, as when the song's own buffer cannot.
    CurrentFrontEnd().ShowMessage(Tr(kMessageNotEnoughMemory));
    return 0;
  }
}

}  // namespace

int EncodeTrack(const CPtrBlock& events, CSongData& song, int track, CSmfImportReport* report) {
  return EncodeEvents(CPointerEvents{events}, song, track, report);
}

int EncodeTrack(const CSmfEventList& events, CSongData& song, int track, CSmfImportReport* report) {
  return EncodeEvents(events, song, track, report);
}
