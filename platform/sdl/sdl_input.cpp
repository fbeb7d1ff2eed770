/*
 * Turns one SDL event into zero or more saver events appended to a queue, keeping no state between
 * calls. Text arrives as UTF-8 and is decoded one character at a time, while a key press counts
 * only where the shared control-character rule yields a character for it. Pointer moves, focus
 * changes and close requests give one event each, and other SDL events are dropped.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <utility>

#include "platform/contract/control_character.h"

namespace platform::sdl {
namespace {

// Decodes one UTF-8 sequence and moves past it; returns 0 for a malformed one.
char32_t DecodeUtf8(const char*& p) {
  // The lead byte's top bits tell how many bytes follow. For C3 A9, C3 >> 5 is 6, so one follows;
  // C3 & 1F is 3, and 3 << 6 | 29 gives E9.
  const auto lead = static_cast<unsigned char>(*p++);
  int extra = lead < 0x80 ? 0 : lead >> 5 == 6 ? 1 : lead >> 4 == 14 ? 2 : lead >> 3 == 30 ? 3 : -1;
  if (extra < 0) return 0;
  char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    const auto next = static_cast<unsigned char>(*p);
    // The offending byte is left unread, so a sequence cut short by the terminating zero does not
    // carry the caller's loop past the end of the text.
    if (next >> 6 != 2) return 0;
    code = code << 6 | (next & 0x3F);
    ++p;
  }
  return code;
}

constexpr std::pair<SDL_Keycode, TNamedKey> kNamedKeys[] = {
    {SDLK_RETURN, TNamedKey::Enter},  {SDLK_KP_ENTER, TNamedKey::Enter},
    {SDLK_ESCAPE, TNamedKey::Escape}, {SDLK_BACKSPACE, TNamedKey::Backspace},
    {SDLK_TAB, TNamedKey::Tab},
};

// The key as the shared rule names it. SDL's key codes are the characters on the keys, but for
// those it makes from scan codes.
TKeyDown KeyDownOf(const SDL_Keysym& key) {
  const bool character = (key.sym & SDLK_SCANCODE_MASK) == 0;
  return {NamedKeyOf(key.sym, kNamedKeys), character ? static_cast<char32_t>(key.sym) : 0,
          (key.mod & KMOD_CTRL) != 0};
}

}  // namespace

void TranslateSdlEvent(const SDL_Event& e, const TPicturePlacement* placement,
                       std::deque<TEvent>& out) {
  switch (e.type) {
    case SDL_TEXTINPUT:
      for (const char* p = e.text.text; *p != '\0';) {
        if (const char32_t key = DecodeUtf8(p)) out.push_back({TEvent::Kind::KeyPress, key});
      }
      break;
    case SDL_KEYDOWN:
      if (const char32_t key = ControlCharacter(KeyDownOf(e.key.keysym))) {
        out.push_back({TEvent::Kind::KeyPress, key});
      }
      break;
    case SDL_MOUSEMOTION: {
      TPoint at{e.motion.x, e.motion.y};
      if (placement) at = placement->ToPicture(at);
      out.push_back({TEvent::Kind::MouseMove, 0, at.X, at.Y});
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        out.push_back({TEvent::Kind::Activate});
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        out.push_back({TEvent::Kind::Deactivate});
      } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        out.push_back({TEvent::Kind::Close});
      }
      break;
    case SDL_QUIT:
      out.push_back({TEvent::Kind::Close});
      break;
    default:
      break;
  }
}

}  // namespace platform::sdl
