#pragma once
// Storage for the many events a file read makes: large aligned blocks cut into event-sized
// pieces instead of one heap allocation per event. A block is freed when its last event is
// deleted (and no more are cut from it), so events keep their usual ownership: whoever holds one
// may delete it at any time, also after the reading is over. Single-threaded, like the events.

#include <cstddef>
#include <cstdint>

// Under the address sanitizer a released record is poisoned, so a use after delete is still
// reported although the block's memory stays allocated.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define LUMO_SLAB_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define LUMO_SLAB_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define LUMO_SLAB_POISON(address, size) ((void)(address), (void)(size))
#define LUMO_SLAB_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

class CSmfEventSlabs {
 public:
  CSmfEventSlabs() = default;
  ~CSmfEventSlabs();  // stops cutting from the current block
  CSmfEventSlabs(const CSmfEventSlabs&) = delete;
  CSmfEventSlabs& operator=(const CSmfEventSlabs&) = delete;

  // Room for one object of `size` bytes (at most kMaxObjectBytes), or null when memory runs out.
  void* Allocate(size_t size) {
    size = (size + 7) & ~size_t{7};
    if (current_ && size <= kMaxObjectBytes && current_->used + size <= kBlockBytes) {
      void* object = reinterpret_cast<uint8_t*>(current_) + current_->used;
      current_->used += static_cast<uint32_t>(size);
      ++current_->live;
      LUMO_SLAB_UNPOISON(object, size);
      return object;
    }
    return AllocateInNewBlock(size);
  }
  // Gives back the room of an object of `size` bytes that Allocate handed out.
  static void Release(void* object, size_t size);

  // Blocks allocated and not yet freed, over all threads.
  static int64_t BlocksInUse();

  static constexpr size_t kBlockBytes = 64 * 1024;
  static constexpr size_t kMaxObjectBytes = 64;

 private:
  struct Block {
    uint32_t live;  // objects handed out and not yet released
    uint32_t used;  // bytes cut so far, header included
    bool sealed;    // no more objects are cut from it
  };
  static constexpr size_t kHeaderBytes = 64;  // keeps every object 8-byte aligned, and then some

  void* AllocateInNewBlock(size_t size);
  static void Seal(Block* block);

  Block* current_ = nullptr;
};
