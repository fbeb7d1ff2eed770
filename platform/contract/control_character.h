// The keys that type a character on the saver's home platform although the window systems here
// give no text for them: Enter, Esc, Backspace, Tab, and Ctrl with a letter. A backend names the
// key; which character it types is decided here, for every backend alike.
#pragma once

#include <cstddef>
#include <utility>

namespace platform {

// The keys of the rule that are known by name rather than by the character on them.
enum class TNamedKey { Other, Enter, Escape, Backspace, Tab };

// A key pressed, as the rule needs to know it.
struct TKeyDown {
  TNamedKey Named = TNamedKey::Other;
  // The character on the key without Shift (its letter, for Ctrl with a letter); 0 for none.
  char32_t Unshifted = 0;
  bool Control = false;
};

// What `code` names in a backend's table of its own key codes for the named keys; Other for a
// code not in it.
template <class TCode, std::size_t N>
constexpr TNamedKey NamedKeyOf(TCode code, const std::pair<TCode, TNamedKey> (&table)[N]) {
  for (const auto& [known, named] : table) {
    if (known == code) return named;
  }
  return TNamedKey::Other;
}

// The control character `key` types, or 0 for a key that types none of them: Shift, Ctrl alone,
// arrows, function keys, and a printable key, whose character comes as the system's text.
char32_t ControlCharacter(const TKeyDown& key);

}  // namespace platform
