// The one error type that the platform layer raises; the application object shows it in the
// platform's error box, as the framework's default handler would.
#pragma once

#include <stdexcept>

namespace platform {

class EPlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform
