// SDL's events as the saver's: typed characters from text input and from the keys that type a
// character on the saver's home platform but bring no text here, pointer moves in the picture's
// own pixels, focus as activation, close requests and quit as a close.
#pragma once

#include <SDL_events.h>

#include <deque>

#include "platform/contract/screen_placement.h"
#include "platform/framework/backend/backend.h"

namespace platform::sdl {

// Appends what `event` means to the saver to `out` (a text input may carry several characters;
// most events mean nothing). Pointer positions are mapped through `placement` when there is one.
void TranslateSdlEvent(const SDL_Event& event, const TPicturePlacement* placement,
                       std::deque<TEvent>& out);

}  // namespace platform::sdl
