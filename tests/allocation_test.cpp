// A running saver allocates nothing on the heap, with any kernel set: every call of the global
// operator new is counted across a thousand ticks of a whole offscreen saver (step, glow,
// composition and flip). It
// replaces operator new for the whole program, so it is a test program of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "harness/kernels.h"
#include "harness/saver.h"

namespace {

std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}

// Over-aligned blocks keep the address malloc gave just before the aligned one.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  void* raw = Allocate(size + align + sizeof(void*));
  if (raw == nullptr) return nullptr;
  // The first aligned address that leaves room for `raw` in front of it.
  void* aligned = static_cast<char*>(raw) + sizeof(void*);
  std::size_t space = size + align;
  std::align(align, size, aligned, space);
  static_cast<void**>(aligned)[-1] = raw;
  return aligned;
}

void FreeAligned(void* p) {
  if (p != nullptr) std::free(static_cast<void**>(p)[-1]);
}

void Free(void* p) {
  std::free(p);
}

}  // namespace

#include "replaced_operator_new.h"

namespace {

TEST(Allocations, NoneInAThousandTicksOfARunningSaver) {
  const long probe = allocations;
  ::operator delete(::operator new(16));
  ASSERT_EQ(allocations - probe, 1) << "operator new is not the counting one";

  for (harness::TKernelSet kernels : harness::kAllKernelSets) {
    if (!harness::CanRun(kernels)) continue;
    harness::OffscreenSaver saver;
    saver.Show();
    harness::PinKernelSet(*saver.form, kernels);
    // Start-up ends with the first frame: it renders the credit line once and keeps it, and the
    // offscreen backend makes its copy of the screen.
    saver.Tick();
    const long before = allocations;
    for (int i = 0; i < 1000; ++i) saver.Tick();
    const long during = allocations - before;
    EXPECT_EQ(during, 0) << harness::KernelSetName(kernels);
    EXPECT_EQ(saver.backend->Flips(), 1001) << harness::KernelSetName(kernels);
  }
}

}  // namespace
