#include "platform/sdl/sdl_input.h"

#include <SDL.h>

namespace platform::sdl {
namespace {

// Decodes one UTF-8 sequence and moves past it; returns 0 for a malformed one.
char32_t DecodeUtf8(const char*& p) {
  const auto lead = static_cast<unsigned char>(*p++);
  int extra = lead < 0x80 ? 0 : lead >> 5 == 6 ? 1 : lead >> 4 == 14 ? 2 : lead >> 3 == 30 ? 3 : -1;
  if (extra < 0) return 0;
  char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    const auto next = static_cast<unsigned char>(*p);
    if (next >> 6 != 2) return 0;
    code = code << 6 | (next & 0x3F);
    ++p;
  }
  return code;
}

// Keys that type a character on the saver's home platform but bring no text input here.
char32_t ControlCharacter(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return U'\r';
    case SDLK_ESCAPE:
      return 0x1B;
    case SDLK_BACKSPACE:
      return 0x08;
    case SDLK_TAB:
      return U'\t';
    default:
      break;
  }
  if ((key.mod & KMOD_CTRL) != 0 && key.sym >= SDLK_a && key.sym <= SDLK_z) {
    return static_cast<char32_t>(key.sym - SDLK_a + 1);
  }
  return 0;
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
      if (const char32_t key = ControlCharacter(e.key.keysym)) {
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
