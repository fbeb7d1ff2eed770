// SDL's key, text, pointer and window events as the saver sees them.
#include "platform/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace platform {
namespace {

SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
  return e;
}

std::u32string Typed(const SDL_Event& event) {
  std::deque<TEvent> out;
  TranslateSdlEvent(event, nullptr, out);
  std::u32string keys;
  for (const TEvent& e : out) {
    EXPECT_EQ(e.Type, TEvent::Kind::KeyPress);
    keys += e.Key;
  }
  return keys;
}

TEST(SdlInput, KeysAndTextBecomeTypedCharacters) {
  struct Case {
    std::string name;
    SDL_Event event;
    std::u32string typed;
  };
  const Case cases[] = {
      {"Esc", KeyDown(SDLK_ESCAPE), U"\x1B"},
      {"Enter", KeyDown(SDLK_RETURN), U"\r"},
      {"keypad Enter", KeyDown(SDLK_KP_ENTER), U"\r"},
      {"Tab", KeyDown(SDLK_TAB), U"\t"},
      {"Backspace", KeyDown(SDLK_BACKSPACE), U"\b"},
      {"Ctrl+A", KeyDown(SDLK_a, KMOD_LCTRL), U"\x01"},
      {"Ctrl+Z", KeyDown(SDLK_z, KMOD_RCTRL), U"\x1A"},
      {"Ctrl+Shift+C", KeyDown(SDLK_c, KMOD_LCTRL | KMOD_LSHIFT), U"\x03"},
      // Printable keys come as text input; their key-down types nothing, or they would count twice.
      {"plain letter key", KeyDown(SDLK_q), U""},
      {"Shift", KeyDown(SDLK_LSHIFT, KMOD_LSHIFT), U""},
      {"Ctrl alone", KeyDown(SDLK_LCTRL, KMOD_LCTRL), U""},
      {"Ctrl+digit", KeyDown(SDLK_1, KMOD_LCTRL), U""},
      {"F1", KeyDown(SDLK_F1), U""},
      {"arrow", KeyDown(SDLK_LEFT), U""},
      {"one character", Text("q"), U"q"},
      {"several characters in one event", Text("abc"), U"abc"},
      {"non-ASCII", Text("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), U"\u00E9\u20AC\U0001F600"},
      {"malformed UTF-8 skipped", Text("a\xC3(b\xFF"), U"a(b"},
      {"empty text", Text(""), U""},
  };
  for (const Case& c : cases) EXPECT_EQ(Typed(c.event), c.typed) << c.name;
}

TEST(SdlInput, PointerMovesAreMappedIntoThePicture) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 640;
  e.motion.y = 0;  // in the top bar of a 1280 x 1024 screen
  std::deque<TEvent> out;
  const TPicturePlacement letterbox = PlacePicture(1280, 1024, 800, 600);
  TranslateSdlEvent(e, &letterbox, out);
  TranslateSdlEvent(e, nullptr, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].Type, TEvent::Kind::MouseMove);
  EXPECT_EQ(std::tie(out[0].X, out[0].Y), std::make_tuple(400, -20));
  EXPECT_EQ(std::tie(out[1].X, out[1].Y), std::make_tuple(640, 0));  // no display: as it came
}

TEST(SdlInput, WindowEventsAndQuit) {
  struct Case {
    Uint32 type;
    Uint8 windowEvent;
    std::vector<TEvent::Kind> kinds;
  };
  const Case cases[] = {
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, {TEvent::Kind::Activate}},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, {TEvent::Kind::Deactivate}},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE, {TEvent::Kind::Close}},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, {}},
      {SDL_QUIT, 0, {TEvent::Kind::Close}},
      {SDL_KEYUP, 0, {}},
      {SDL_MOUSEBUTTONDOWN, 0, {}},
  };
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = c.type;
    e.window.event = c.windowEvent;
    std::deque<TEvent> out;
    TranslateSdlEvent(e, nullptr, out);
    std::vector<TEvent::Kind> kinds;
    for (const TEvent& t : out) kinds.push_back(t.Type);
    EXPECT_EQ(kinds, c.kinds) << c.type << "/" << int{c.windowEvent};
  }
}

}  // namespace
}  // namespace platform
