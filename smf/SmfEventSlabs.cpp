#include "SmfEventSlabs.h"

#include <cstdlib>

CSmfEventSlabs::~CSmfEventSlabs() {
  if (current_) Seal(current_);
}

void CSmfEventSlabs::Seal(Block* block) {
  block->sealed = true;
  if (block->live == 0) std::free(block);
}

void* CSmfEventSlabs::AllocateInNewBlock(size_t size) {
  if (size > kMaxObjectBytes) return nullptr;
  void* memory = std::aligned_alloc(kBlockBytes, kBlockBytes);
  if (!memory) return nullptr;
  if (current_) Seal(current_);
  current_ = static_cast<Block*>(memory);
  current_->live = 0;
  current_->used = kHeaderBytes;
  current_->sealed = false;
  void* object = reinterpret_cast<uint8_t*>(current_) + current_->used;
  current_->used += static_cast<uint32_t>(size);
  ++current_->live;
  return object;
}

void CSmfEventSlabs::Release(void* object) {
  // Blocks are aligned to their size, so the block of an object is its address rounded down.
  auto* block = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(object) & ~(uintptr_t{kBlockBytes} - 1));
  if (--block->live == 0 && block->sealed) std::free(block);
}
