/*
 * Checks a song header template byte by byte, then the message buffer that its finished header is
 * handed out in. The expected bytes are written out at fixed offsets, so a shift or a stray write
 * in the template shows as a mismatch at a known place. The setter tests start from a fresh
 * template, change one field and look at the bytes around it as well. The build test joins both
 * halves: it sets three fields, builds a buffer and compares its whole length. The last two tests
 * cover the buffer alone, who owns its bytes and what an empty one looks like.
 */
#include "SongHeaderTemplate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CMessageBuffer.h"

using ::testing::ElementsAreArray;

namespace {

// Nothing checks the range, so offset + count must stay within the header.
std::vector<uint8_t> Slice(const SongHeaderBytes& bytes, int offset, int count) {
  return {bytes.begin() + offset, bytes.begin() + offset + count};
}

// Used for runs of one value and for 16-byte rows that occur twice. Such a pair fills 32 bytes, so
// the row at 0x144 ends just before the one at 0x164.
std::vector<uint8_t> Repeat(std::vector<uint8_t> part, int times) {
  std::vector<uint8_t> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// An empty buffer has null data and length 0, which gives an empty vector here.
std::vector<uint8_t> Bytes(const CMessageBuffer& buffer) {
  return {buffer.Data(), buffer.Data() + buffer.Length()};
}

}  // namespace

TEST(SongHeaderTemplate, StartsWithTheDefaultSettingsForEveryPartAndEffect) {
  struct Field {
    int offset;
    std::vector<uint8_t> bytes;
  };
  // The table is sparse: offsets that no row covers are not checked. Some rows overlap and must
  // agree, as the 35 bytes from 0x223 end on 0x245, where the next row starts with the same 0x7F.
  const std::vector<Field> fields = {
      {0x000, {0x04, 0xB0, 0, 0, 0, 0, 0, 0, 0xFE, 0xFE}},
      {0x00A, std::vector<uint8_t>(8, 0x20)},
      {0x012, {0x00, 0x00, 0x7F, 0x7E, 0x00, 0x40, 0x7F, 0x1C, 0xFF, 0x00, 0x00, 0x0C, 0x00, 0x40}},
      {0x020, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F, 0, 0, 0, 0, 0, 0}},
      {0x050, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0}},
      {0x060, Repeat({0x64}, 16)},
      {0x0A0, Repeat({0x28}, 16)},
      {0x0BF, {0x00, 0x40}},
      {0x10F, {0x40, 0x42}},
      {0x11F, {0x42, 0x7F, 0x7F, 0x00, 0x00, 0x40}},
      {0x144, Repeat({0x4F, 0x4B, 0x74, 0x7F, 0x66, 0x7F, 0x5D, 0x7F, 0x6E, 0x7B, 0x5B, 0x5C, 0x60,
                      0x69, 0x6B, 0x6E},
                     2)},
      {0x164, Repeat({0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x4D, 0x4D, 0x4D,
                      0x22, 0x2E, 0x2E},
                     2)},
      {0x184, Repeat({0x7F, 0x7F, 0x20, 0x7F, 0x20, 0x20, 0x7F, 0x7F, 0x7F, 0x7F, 0x20, 0x20, 0x20,
                      0x7F, 0x7F, 0x7F},
                     2)},
      {0x1C3, {0x7F, 0x40}},
      {0x223, {0x40, 0x01, 0x00, 0x12, 0x0A, 0x08, 0x0D, 0x31, 0x41, 0x00, 0x06, 0x36, 0x4D, 0x6A,
               0x00, 0x00, 0x05, 0x00, 0x00, 0x0D, 0x05, 0x06, 0x83, 0x13, 0x88, 0x13, 0x88, 0x00,
               0x4A, 0x00, 0x20, 0x00, 0x00, 0x00, 0x7F}},
      {0x245, {0x7F, 0x00}},
      {0x255, {0x00, 0x64}},
      {0x275, {0x64, 0x00}},
      {0x276, Repeat({0x00}, 24)},
  };
  const CSongHeaderTemplate header;
  for (const Field& field : fields) {
    EXPECT_THAT(Slice(header.Bytes(), field.offset, static_cast<int>(field.bytes.size())),
                ElementsAreArray(field.bytes))
        << "at offset " << field.offset;
  }
}

TEST(SongHeaderTemplate, NameIsZeroPaddedAndCutToEightCharacters) {
  CSongHeaderTemplate header;
  header.SetHeaderName("AB");
  EXPECT_THAT(Slice(header.Bytes(), 0x0A, 8), ElementsAreArray({0x41, 0x42, 0, 0, 0, 0, 0, 0}));
  header.SetHeaderName("ABCDEFGHIJ");
  EXPECT_THAT(Slice(header.Bytes(), 0x09, 10),
              ElementsAreArray(std::vector<uint8_t>{0xFE, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0x00}));
}

TEST(SongHeaderTemplate, TimeSignatureCodesNumeratorAndDenominator) {
  struct Case {
    int numerator, denominator;
    uint8_t code;
  };
  // The codes fit (numerator - 1) * 8 plus a denominator code of 4 for quarters, 2 for eighths and
  // 1 for sixteenths. So 6/8 is 5 * 8 + 2 = 0x2A and 7/16 is 6 * 8 + 1 = 0x31. Halves and
  // thirty-seconds get the code for quarters, and a numerator of 17 gives the same code as 1.
  const Case cases[] = {{3, 4, 0x14}, {6, 8, 0x2A}, {7, 16, 0x31}, {4, 4, 0x1C},
                        {4, 2, 0x1C}, {17, 4, 0x04}, {16, 4, 0x7C}, {1, 32, 0x04}};
  // One header serves all cases, so bits left over from the case before, such as 0x7C before 1/32,
  // would show.
  CSongHeaderTemplate header;
  for (const Case& c : cases) {
    header.SetHeaderTimeSignature(c.numerator, c.denominator);
    EXPECT_EQ(header.Bytes()[0x19], c.code) << c.numerator << "/" << c.denominator;
    // The bytes on both sides of the code must keep their template values.
    EXPECT_EQ(header.Bytes()[0x18], 0x7F);
    EXPECT_EQ(header.Bytes()[0x1A], 0xFF);
  }
}

TEST(SongHeaderTemplate, TempoIsStoredBigEndian) {
  CSongHeaderTemplate header;
  // 3000 is 0x0BB8, high byte first. The third byte belongs to the template and stays 0.
  header.SetHeaderTempo(3000);
  EXPECT_THAT(Slice(header.Bytes(), 0, 3), ElementsAreArray({0x0B, 0xB8, 0x00}));
  header.SetHeaderTempo(1200);
  EXPECT_THAT(Slice(header.Bytes(), 0, 3), ElementsAreArray({0x04, 0xB0, 0x00}));
}

TEST(SongHeaderTemplate, BuildSongHeaderCopiesTheCurrentBytesAndTouchesNothingElse) {
  CSongHeaderTemplate header;
  header.SetHeaderTempo(905);
  header.SetHeaderTimeSignature(6, 8);
  header.SetHeaderName("Song");
  CMessageBuffer built = header.BuildSongHeader();
  ASSERT_EQ(built.Length(), kHeaderTemplateSize);

  // Starting from the initial bytes and patching just the three fields makes the full comparison
  // fail on a write to any other offset. Tempo 905 is 0x0389 and 6/8 is 0x2A.
  SongHeaderBytes expected = CSongHeaderTemplate::InitialBytes();
  expected[0x00] = 0x03;
  expected[0x01] = 0x89;
  expected[0x19] = 0x2A;
  const uint8_t name[8] = {'S', 'o', 'n', 'g', 0, 0, 0, 0};
  std::copy(std::begin(name), std::end(name), expected.begin() + 0x0A);
  EXPECT_THAT(Bytes(built), ElementsAreArray(expected));

  // The copy is the caller's: changing the template later leaves it alone.
  header.SetHeaderTempo(1200);
  // The template now holds 0xB0 in this byte, so 0x89 proves that the buffer has its own storage.
  EXPECT_EQ(built.Data()[1], 0x89);
}

TEST(CMessageBuffer, CopiesOwnTheirBytes) {
  const uint8_t bytes[3] = {1, 2, 3};
  CMessageBuffer original(bytes, 3);
  CMessageBuffer copy(original);
  ASSERT_NE(copy.Data(), original.Data());
  original.Data()[0] = 9;
  EXPECT_THAT(Bytes(copy), ElementsAreArray({1, 2, 3}));

  CMessageBuffer assigned;
  assigned = original;
  EXPECT_THAT(Bytes(assigned), ElementsAreArray({9, 2, 3}));
  assigned = assigned;  // self-assignment keeps the bytes
  EXPECT_THAT(Bytes(assigned), ElementsAreArray({9, 2, 3}));
  // The source lies inside the buffer being replaced. Assign has to take the bytes over before it
  // gives up the old storage, or it would read freed memory.
  ASSERT_EQ(assigned.Assign(assigned.Data() + 1, 2), 1);
  EXPECT_THAT(Bytes(assigned), ElementsAreArray({2, 3}));
}

TEST(CMessageBuffer, EmptyBuffersHoldAndAllocateNothing) {
  CMessageBuffer empty;
  EXPECT_EQ(empty.Data(), nullptr);
  EXPECT_EQ(empty.Length(), 0);
  CMessageBuffer copy(empty);
  EXPECT_EQ(copy.Data(), nullptr);
  EXPECT_EQ(copy.Length(), 0);

  const uint8_t bytes[2] = {5, 6};
  CMessageBuffer buffer(bytes, 2);
  // Assigning zero bytes counts as success and drops the old contents, leaving null data like a
  // buffer that was never filled.
  EXPECT_EQ(buffer.Assign(bytes, 0), 1);
  EXPECT_EQ(buffer.Data(), nullptr);
  EXPECT_EQ(buffer.Length(), 0);

  buffer.Assign(bytes, 2);
  buffer.Release();
  EXPECT_EQ(buffer.Data(), nullptr);
  EXPECT_EQ(buffer.Length(), 0);

  CMessageBuffer moved(bytes, 2);
  CMessageBuffer target(std::move(moved));
  EXPECT_EQ(moved.Length(), 0);  // NOLINT(bugprone-use-after-move): moved-from is empty
  EXPECT_THAT(Bytes(target), ElementsAreArray({5, 6}));
}
