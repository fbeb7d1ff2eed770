// The character each key types through the compositor's keymap: printable text as it is, the
// named keys and Ctrl with a letter as the shared rule has them, nothing for the rest.
#include "platform/wayland/wayland_keyboard.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform::wayland {
namespace {

// Evdev key codes, as the compositor sends them.
constexpr std::uint32_t kKey1 = 2, kKeyQ = 16, kKeyA = 30, kKeyEsc = 1, kKeyBackspace = 14,
                        kKeyTab = 15, kKeyEnter = 28, kKeyPadEnter = 96, kKeyDelete = 111,
                        kKeyLeftBrace = 26, kKeyLeftShift = 42, kKeyF1 = 59;
// The real modifiers come first in a keymap, in X's order.
constexpr std::uint32_t kShift = 1u << 0, kControl = 1u << 2;

TEST(WaylandKeyboard, KeysTypeWhatTheyTypeOnEveryBackend) {
  TKeyboardMap keys;
  ASSERT_TRUE(keys.SetKeymapNames("us"));
  struct TCase {
    std::uint32_t Key;
    std::uint32_t Modifiers;
    char32_t Typed;
  };
  const TCase cases[] = {
      {kKeyQ, 0, U'q'},
      {kKeyQ, kShift, U'Q'},
      {kKey1, kShift, U'!'},
      {kKeyEnter, 0, U'\r'},
      {kKeyPadEnter, 0, U'\r'},
      {kKeyEsc, 0, 0x1B},
      {kKeyBackspace, 0, 0x08},
      {kKeyTab, 0, U'\t'},
      {kKeyTab, kShift, U'\t'},
      {kKeyA, kControl, 0x01},
      {kKeyA, kControl | kShift, 0x01},
      {kKeyDelete, 0, 0},
      {kKeyLeftBrace, kControl, 0},
      {kKeyLeftShift, 0, 0},
      {kKeyF1, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "key " << c.Key << " modifiers " << c.Modifiers);
    keys.SetModifiers(c.Modifiers, 0, 0, 0);
    EXPECT_EQ(keys.CharacterOf(c.Key), c.Typed);
  }
}

TEST(WaylandKeyboard, WithoutAKeymapNoKeyTypes) {
  TKeyboardMap keys;
  EXPECT_FALSE(keys.SetKeymap("not a keymap"));
  EXPECT_EQ(keys.CharacterOf(kKeyQ), 0U);
}

}  // namespace
}  // namespace platform::wayland
