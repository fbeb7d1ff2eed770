// The guardian of the display mode: a process that outlives the saver and gives the screen its
// former mode back where none of the saver's code runs (SIGKILL, SIGSEGV). How: docs/backends.md.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace platform::x11 {

class TModeGuardian {
 public:
  // Starts the guardian; with none (no fork) the calls below do nothing and Arm says false.
  TModeGuardian();
  ~TModeGuardian();
  TModeGuardian(const TModeGuardian&) = delete;
  TModeGuardian& operator=(const TModeGuardian&) = delete;

  // Has the guardian record the screen as it is before a switch to width x height; false when it
  // cannot (no guardian, no X server or no RandR there): the saver should then not switch.
  bool Arm(int width, int height);
  void Taken();
  void Released();

 private:
  bool Send(const unsigned char* message, std::size_t size);
  int socket_ = -1;
};

// One display's arming of the guardian: the guardian is told that the screen was given back when
// this is released or ends, whichever way the display's start-up or life ends.
class TGuardianArming {
 public:
  TGuardianArming() = default;
  ~TGuardianArming() { Release(); }
  TGuardianArming(const TGuardianArming&) = delete;
  TGuardianArming& operator=(const TGuardianArming&) = delete;

  // Arms `guardian` (which must outlive this) for a switch to width x height; true when it took.
  bool Arm(TModeGuardian& guardian, int width, int height) {
    Release();
    if (guardian.Arm(width, height)) armed_ = &guardian;
    return Armed();
  }
  bool Armed() const { return armed_ != nullptr; }
  void Taken() {
    if (armed_) armed_->Taken();
  }
  void Release() {
    if (armed_) armed_->Released();
    armed_ = nullptr;
  }

 private:
  TModeGuardian* armed_ = nullptr;
};

}  // namespace platform::x11
