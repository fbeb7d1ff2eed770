// The seat's keyboard as the saver's exit rule sees it: the compositor's keymap through
// xkbcommon, and the character each pressed key types (none for a key that types none). The
// compositor sends no repeats; the saver makes none.
#pragma once

#include <cstdint>
#include <memory>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace platform::wayland {

class TKeyboardMap {
 public:
  TKeyboardMap();
  ~TKeyboardMap();
  TKeyboardMap(const TKeyboardMap&) = delete;
  TKeyboardMap& operator=(const TKeyboardMap&) = delete;

  // The keymap in xkbcommon's text form, as the compositor hands it; false when it cannot be
  // read (keys then type nothing).
  bool SetKeymap(const char* text);
  // A keymap of names (rules, model, layout), as a test builds one.
  bool SetKeymapNames(const char* layout);
  // The modifiers' state as the compositor sends it.
  void SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                    std::uint32_t group);
  // The character an evdev key code types with the modifiers as they are: its text when it is
  // printable, else the control character the shared rule gives it (Enter, Esc, Backspace,
  // Tab, Ctrl with a letter); 0 for none.
  char32_t CharacterOf(std::uint32_t evdevKey) const;

 private:
  bool Take(xkb_keymap* keymap);

  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
};

}  // namespace platform::wayland
