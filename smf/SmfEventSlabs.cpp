/*
 * Cuts small objects from large aligned blocks and frees each block as a whole. A block goes once
 * it is sealed and its live count is 0, whichever happens last: Seal covers a block already empty,
 * Release the one whose last object comes back later.
 */
#include "SmfEventSlabs.h"

#include <atomic>

#include "SystemServices.h"

namespace {
std::atomic<int64_t> blocksInUse{0};

void FreeBlock(void* block) {
  LUMO_SLAB_UNPOISON(block, CSmfEventSlabs::kBlockBytes);  // the allocator may reuse any of it
  FreeAligned(block);
  blocksInUse.fetch_sub(1, std::memory_order_relaxed);
}
}  // namespace

int64_t CSmfEventSlabs::BlocksInUse() { return blocksInUse.load(std::memory_order_relaxed); }

CSmfEventSlabs::~CSmfEventSlabs() {
  if (current_) Seal(current_);
}

void CSmfEventSlabs::Seal(Block* block) {
  block->sealed = true;
  if (block->live == 0) FreeBlock(block);
}

void* CSmfEventSlabs::AllocateInNewBlock(size_t size) {
  if (size > kMaxObjectBytes) return nullptr;
  void* memory = AllocateAligned(kBlockBytes, kBlockBytes);
  if (!memory) return nullptr;
  blocksInUse.fetch_add(1, std::memory_order_relaxed);
  // Sealing waits until the new block exists, so a failed allocation leaves the current one in
  // use.
  if (current_) Seal(current_);
  current_ = static_cast<Block*>(memory);
  current_->live = 0;
  current_->used = kHeaderBytes;
  current_->sealed = false;
  LUMO_SLAB_POISON(reinterpret_cast<uint8_t*>(memory) + kHeaderBytes, kBlockBytes - kHeaderBytes);
  void* object = reinterpret_cast<uint8_t*>(current_) + current_->used;
  current_->used += static_cast<uint32_t>(size);
  ++current_->live;
  LUMO_SLAB_UNPOISON(object, size);
  return object;
}

void CSmfEventSlabs::Release(void* object, size_t size) {
  // Blocks are aligned to their size, so the block of an object is its address rounded down.
  auto* block = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(object) & ~(uintptr_t{kBlockBytes} - 1));
  // An unsealed block stays even at 0, because its owner still cuts from it.
  if (--block->live == 0 && block->sealed) {
    FreeBlock(block);
    return;
  }
  LUMO_SLAB_POISON(object, (size + 7) & ~size_t{7});
}
