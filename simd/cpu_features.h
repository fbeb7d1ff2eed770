// Which optional instruction sets the running CPU offers. Everything is built for the target's
// baseline; the per-frame kernels carry AVX2 variants that run only where this says they can.
#pragma once

// AVX2 kernels are compiled for x86-64 with GCC or Clang. On Windows GCC keeps the stack only
// 16-byte aligned, so the 32-byte values it spills there may be misaligned: that build assembles
// every aligned vector move as an unaligned one (cmake/mingw-w64-x86_64.cmake), which is exact
// and never faults, and a build test checks the disassembly for aligned 32-byte moves.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUORVANE_AVX2_KERNELS 1
#define QUORVANE_TARGET_AVX2 __attribute__((target("avx2,bmi2")))
#else
#define QUORVANE_AVX2_KERNELS 0
#define QUORVANE_TARGET_AVX2
#endif

namespace simd {

// True when the AVX2 kernels are built and the CPU and the system support what they use: AVX2
// and BMI2 (which every processor with AVX2 also has). GCC's check includes the system's saving
// of the 256-bit registers.
inline bool HasAvx2AndBmi2() {
#if QUORVANE_AVX2_KERNELS
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
#else
  return false;
#endif
}

// What a machine can do, as far as the choice of a kernel set asks: the rule takes it as an input
// so that tests can ask it about machines other than the one they run on.
struct TCpuFeatures {
  bool Avx2AndBmi2 = false;  // the AVX2 kernels are built, and the CPU and system can run them
};

// This build on this CPU.
inline TCpuFeatures ThisCpu() {
  return {HasAvx2AndBmi2()};
}

}  // namespace simd
