// The error types that the platform layer raises; the application object shows them in the
// platform's error box, as the framework's default handler would.
#pragma once

#include <cstdio>
#include <stdexcept>

namespace platform {

class EPlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised by a backend when no display mode at all could be taken: every mode of the fallback
// order, the desktop's own included, was refused. The display component turns it into its fixed
// message; any other failure keeps its own, which names what failed and why.
class EDisplayModeRefused : public EPlatformError {
 public:
  using EPlatformError::EPlatformError;
};

// An error on stderr as "title: message", for a saver started from a terminal or a script. It is
// flushed at once: a box that waits for the user, or the process's end, may follow.
inline void WriteErrorLine(const char* title, const char* message) {
  std::fprintf(stderr, "%s: %s\n", title, message);
  std::fflush(stderr);
}

}  // namespace platform
