// SDL's key, text, pointer and window events as the saver sees them.
#include "platform/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <tuple>
#include <vector>

namespace platform::sdl {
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
      {"Shift+Tab", KeyDown(SDLK_TAB, KMOD_LSHIFT), U"\t"},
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
      {"Delete", KeyDown(SDLK_DELETE), U""},
      {"one character", Text("q"), U"q"},
      {"several characters in one event", Text("abc"), U"abc"},
      {"non-ASCII", Text("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), U"\u00E9\u20AC\U0001F600"},
      {"malformed UTF-8 skipped", Text("a\xC3(b\xFF"), U"a(b"},
      {"empty text", Text(""), U""},
  };
  for (const Case& c : cases) EXPECT_EQ(Typed(c.event), c.typed) << c.name;
}

// The pointer as the backend passes it on: through the placement of its window, bars included,
// where it lies beyond the picture's edges so that a move there still counts.
TEST(SdlInput, PointerMovesAreMappedIntoThePicture) {
  struct Case {
    int width, height;  // the window; 0 x 0: no display yet
    int x, y;
    int pictureX, pictureY;
  };
  const Case cases[] = {
      {800, 600, 123, 45, 123, 45},       // the mode asked for: one for one
      {1280, 1024, 640, 0, 400, -20},     // the top bar
      {1280, 1024, 640, 1023, 400, 619},  // the bottom bar
      {1280, 1024, 0, 32, 0, 0},          // the picture's first pixel, under the top bar
      {1280, 1024, 1279, 991, 799, 599},  // its last, above the bottom bar
      {1280, 720, 0, 360, -134, 300},     // the left bar of a wide screen
      {1280, 720, 1279, 360, 932, 300},   // the right bar
      {1280, 720, 159, 360, -1, 300},     // the left bar's last column
      {0, 0, 640, 0, 640, 0},             // no display: as it came
  };
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = c.x;
    e.motion.y = c.y;
    std::deque<TEvent> out;
    const TPicturePlacement placement = PlacePicture(c.width, c.height, 800, 600);
    TranslateSdlEvent(e, c.width > 0 ? &placement : nullptr, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Type, TEvent::Kind::MouseMove);
    EXPECT_EQ(std::tie(out[0].X, out[0].Y), std::make_tuple(c.pictureX, c.pictureY))
        << c.width << "x" << c.height << " at " << c.x << "," << c.y;
  }
  // Over a bar a move of 5 screen pixels is still a move in the picture's pixels: the jump from
  // the top bar's top row into the picture's first row ends a saver like any other.
  const TPicturePlacement letterbox = PlacePicture(1280, 1024, 800, 600);
  EXPECT_GT(std::abs(letterbox.ToPicture({640, 0}).Y - letterbox.ToPicture({640, 32}).Y), 4);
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
    kinds.reserve(out.size());
    for (const TEvent& t : out) kinds.push_back(t.Type);
    EXPECT_EQ(kinds, c.kinds) << c.type << "/" << int{c.windowEvent};
  }
}

}  // namespace
}  // namespace platform::sdl
