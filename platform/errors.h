// The error types that the platform layer raises; the application object shows them in the
// platform's error box, as the framework's default handler would.
#pragma once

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

}  // namespace platform
