/*
 * Checks a block of fixed-size elements and a list of pointers, both of which report success as 1
 * and refusal as 0. The block tests cover zero filling, growth, bounds and the shifting of
 * elements. The list tests cover insertion, removal, growth and what remains after clearing. The
 * list entries are small integers cast to pointers, so they can be compared as numbers but must
 * not be dereferenced.
 */
#include "PtrBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The value starts at -1, so a failed read returns something that differs from the zero of a fresh
// element.
int32_t ReadInt(const CMemBlock& block, int32_t index) {
  int32_t value = -1;
  EXPECT_EQ(block.ReadElement(index, &value, sizeof value), 1);
  return value;
}

std::vector<intptr_t> Entries(const CPtrBlock& list) {
  std::vector<intptr_t> entries;
  for (int32_t i = 0; i < list.GetCount(); ++i) entries.push_back(reinterpret_cast<intptr_t>(list.GetAt(i)));
  return entries;
}

void* P(intptr_t value) { return reinterpret_cast<void*>(value); }

TEST(MemBlock, AllocatesZeroFilledAndKeepsElementsWhenGrowing) {
  CMemBlock block;
  ASSERT_EQ(block.Allocate(sizeof(int32_t), 3), 1);
  EXPECT_EQ(ReadInt(block, 2), 0);
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t value = 10 + i;
    ASSERT_EQ(block.WriteElement(i, &value, sizeof value), 1);
  }
  // Grow takes the number of elements to add, not the new total: 3 + 2 gives 5. Adding 0 succeeds
  // without a change, and a negative number is refused.
  ASSERT_EQ(block.Grow(2), 1);
  EXPECT_EQ(block.GetCapacity(), 5);
  EXPECT_EQ(ReadInt(block, 0), 10);
  EXPECT_EQ(ReadInt(block, 2), 12);
  EXPECT_EQ(block.Grow(0), 1);
  EXPECT_EQ(block.Grow(-1), 0);
  EXPECT_EQ(block.GetCapacity(), 5);
}

TEST(MemBlock, RejectsIndexesOutsideTheBlockAndCopiesAtMostOneElement) {
  CMemBlock block;
  ASSERT_EQ(block.Allocate(2, 4), 1);
  const uint8_t source[4] = {1, 2, 3, 4};
  uint8_t out[4] = {9, 9, 9, 9};
  EXPECT_EQ(block.WriteElement(-1, source, 2), 0);
  EXPECT_EQ(block.WriteElement(4, source, 2), 0);
  EXPECT_EQ(block.ReadElement(4, out, 2), 0);
  ASSERT_EQ(block.WriteElement(3, source, 4), 1);  // only the element's 2 bytes
  ASSERT_EQ(block.ReadElement(3, out, 4), 1);
  // The third and fourth bytes keep their 9s, since a read copies no more than the element size
  // even into a larger buffer.
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{1, 2, 9, 9}));
  // Index 4 is one past the last element, so it is refused as a destination.
  EXPECT_EQ(block.MoveElements(0, 4), 0);
  block.Release();
  EXPECT_EQ(block.ReadElement(0, out, 2), 0);
}

TEST(MemBlock, MovesTheTailToOpenAndCloseAGap) {
  CMemBlock block;
  ASSERT_EQ(block.Allocate(sizeof(int32_t), 4), 1);
  for (int32_t i = 0; i < 4; ++i) block.WriteElement(i, &i, sizeof i);
  // Moves the elements from index 1 onwards to index 2. What would pass the end is dropped, here
  // the 3, and the old value stays in the gap at index 1.
  ASSERT_EQ(block.MoveElements(1, 2), 1);  // 0 1 1 2
  EXPECT_EQ((std::vector<int32_t>{ReadInt(block, 0), ReadInt(block, 1), ReadInt(block, 2), ReadInt(block, 3)}),
            (std::vector<int32_t>{0, 1, 1, 2}));
  // Moving the tail down leaves a stale copy of the last element behind, the second 2.
  ASSERT_EQ(block.MoveElements(2, 1), 1);  // 0 1 2 2
  EXPECT_EQ((std::vector<int32_t>{ReadInt(block, 0), ReadInt(block, 1), ReadInt(block, 2), ReadInt(block, 3)}),
            (std::vector<int32_t>{0, 1, 2, 2}));
}

TEST(PtrBlock, EmptyListYieldsNullAndRefusesInsertion) {
  CPtrBlock list;
  EXPECT_EQ(list.GetLast(), nullptr);
  EXPECT_EQ(list.GetAt(0), nullptr);
  EXPECT_EQ(list.RemoveAt(0), nullptr);
  EXPECT_EQ(list.InsertAt(0, P(1)), 0);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(PtrBlock, InsertsBeforeExistingEntriesOnlyAndRemovesClosingTheGap) {
  CPtrBlock list;
  for (intptr_t v : {1, 2, 4}) ASSERT_EQ(list.Append(P(v)), 1);
  EXPECT_EQ(list.InsertAt(3, P(5)), 0);  // at count: that is Append's job
  EXPECT_EQ(list.InsertAt(-1, P(5)), 0);
  ASSERT_EQ(list.InsertAt(2, P(3)), 1);
  ASSERT_EQ(list.InsertAt(0, P(0)), 1);
  EXPECT_EQ(Entries(list), (std::vector<intptr_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(list.RemoveAt(1), P(1));
  // The earlier removal shifted the entries to 0 2 3 4, so index 3 is now the 4.
  EXPECT_EQ(list.RemoveAt(3), P(4));  // the last one
  EXPECT_EQ(list.RemoveAt(3), nullptr);
  EXPECT_EQ(Entries(list), (std::vector<intptr_t>{0, 2, 3}));
  EXPECT_EQ(list.GetLast(), P(3));
}

TEST(PtrBlock, GrowsPastTheStepKeepingOrderAndStartsAFreshBlockAfterClear) {
  CPtrBlock list;
  for (intptr_t v = 1; v <= 1000; ++v) ASSERT_EQ(list.Append(P(v)), 1);
  ASSERT_EQ(list.GetCount(), 1000);
  EXPECT_GE(list.GetCapacity(), 1000);
  EXPECT_EQ(list.GetAt(0), P(1));
  EXPECT_EQ(list.GetAt(999), P(1000));
  EXPECT_EQ(list.GetAt(1000), nullptr);
  // Insertion into a full block grows it.
  CPtrBlock small(2);
  small.Append(P(1));
  small.Append(P(3));
  ASSERT_EQ(small.InsertAt(1, P(2)), 1);
  EXPECT_EQ(Entries(small), (std::vector<intptr_t>{1, 2, 3}));

  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(list.HasBlock());  // clearing keeps the block
  ASSERT_EQ(list.Append(P(7)), 1);
  // The list held 1000 entries before, so a capacity of 128 shows that the first append after
  // Clear allocates anew instead of filling the old block.
  EXPECT_EQ(list.GetCapacity(), 128);
  EXPECT_EQ(Entries(list), (std::vector<intptr_t>{7}));
}

}  // namespace
