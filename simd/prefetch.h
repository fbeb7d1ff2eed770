// Asks the CPU to start loading memory that is about to be used. The saver works in bursts 33 ms
// apart, and after each pause little of its data is still in the cache; the hardware prefetcher
// restarts at every 4 KB page, and knows nothing of which parts of a row will be written.
#pragma once

#include <cstddef>

namespace simd {

constexpr std::size_t kCacheLine = 64;

inline void PrefetchForRead(const void* memory, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; i += kCacheLine) {
    __builtin_prefetch(static_cast<const char*>(memory) + i, 0);
  }
}

inline void PrefetchForWrite(void* memory, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; i += kCacheLine) {
    __builtin_prefetch(static_cast<char*>(memory) + i, 1);
  }
}

}  // namespace simd
