// Global operator new and delete for the fuzz targets: large blocks (a saver's images and
// surfaces) are kept when freed and handed out again to the next input that asks for the same
// size. Under AddressSanitizer every large block is a fresh mapping otherwise, and faulting its
// pages in costs more than the rest of an input. A kept block is poisoned until it is handed
// out again, so a use after free is still reported.
#include <sanitizer/asan_interface.h>

#include <malloc.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kLargeBlock = 64 * 1024;

struct KeptBlock {
  void* block;
  std::size_t size;
};

// A saver frees a handful of large blocks; more than that are given back to the system.
class LargeBlockCache {
 public:
  void* Take(std::size_t size) {
    for (std::size_t i = 0; i < count_; ++i) {
      if (kept_[i].size != size) continue;
      void* block = kept_[i].block;
      kept_[i] = kept_[--count_];
      ASAN_UNPOISON_MEMORY_REGION(block, size);
      return block;
    }
    return nullptr;
  }
  bool Keep(void* block, std::size_t size) {
    if (count_ == kept_.size()) return false;
    ASAN_POISON_MEMORY_REGION(block, size);
    kept_[count_++] = {block, size};
    return true;
  }

 private:
  std::array<KeptBlock, 16> kept_{};
  std::size_t count_ = 0;
};

LargeBlockCache& Cache() {
  static LargeBlockCache cache;
  return cache;
}

void* Allocate(std::size_t size) {
  if (size >= kLargeBlock) {
    if (void* block = Cache().Take(size)) return block;
  }
  return std::malloc(size == 0 ? 1 : size);
}

void Free(void* p) {
  if (p == nullptr) return;
  // Under AddressSanitizer the usable size is the size asked for.
  const std::size_t size = malloc_usable_size(p);
  if (size >= kLargeBlock && Cache().Keep(p, size)) return;
  std::free(p);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}

void FreeAligned(void* p) {
  std::free(p);
}

}  // namespace

#include "tests/replaced_operator_new.h"
