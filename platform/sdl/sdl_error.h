// The text of a failed SDL call for the user: what failed, the call, and SDL's reason.
#pragma once

#include <SDL_error.h>

#include <string>
#include <string_view>

namespace platform::sdl {

// "what (call: reason)". Read SDL's reason right after the call that failed: any other call may
// replace it.
inline std::string SdlFailure(std::string_view what, std::string_view call) {
  const char* reason = SDL_GetError();
  std::string text(what);
  text += " (";
  text += call;
  text += ": ";
  text += reason != nullptr && *reason != '\0' ? reason : "SDL gave no reason";
  text += ")";
  return text;
}

}  // namespace platform::sdl
