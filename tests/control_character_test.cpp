// The one rule of which keys type a control character although the system gives no text for
// them, as every backend's translation of its own key codes relies on it.
#include "platform/contract/control_character.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(ControlCharacter, NamedKeysAndCtrlWithALetterTypeTheirControlCharacters) {
  struct Case {
    std::string what;
    TKeyDown key;
    char32_t typed;  // 0: none
  };
  const Case cases[] = {
      {"Enter", {TNamedKey::Enter}, U'\r'},
      {"Esc", {TNamedKey::Escape}, 0x1B},
      {"Backspace", {TNamedKey::Backspace}, 0x08},
      {"Tab", {TNamedKey::Tab}, U'\t'},
      {"Ctrl+Enter: Ctrl changes no named key", {TNamedKey::Enter, 0, true}, U'\r'},
      {"Ctrl+Tab", {TNamedKey::Tab, 0, true}, U'\t'},
      {"Ctrl+A", {TNamedKey::Other, U'a', true}, 0x01},
      {"Ctrl+M", {TNamedKey::Other, U'm', true}, 0x0D},
      {"Ctrl+Z", {TNamedKey::Other, U'z', true}, 0x1A},
      // A printable key's character comes as the system's text, never from here.
      {"a letter without Ctrl", {TNamedKey::Other, U'q'}, 0},
      {"Ctrl+digit", {TNamedKey::Other, U'1', true}, 0},
      {"Ctrl+[", {TNamedKey::Other, U'[', true}, 0},
      {"Ctrl+a letter beyond ASCII", {TNamedKey::Other, U'\u00E9', true}, 0},
      {"Ctrl alone, an arrow or a function key: no character on it",
       {TNamedKey::Other, 0, true},
       0},
      {"Delete", {TNamedKey::Other, 0x7F}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ControlCharacter(c.key), c.typed) << c.what;
}

}  // namespace
}  // namespace platform
