/*
 * Maps a pressed key to its control character, named keys first, then Ctrl with a letter.
 */
#include "platform/contract/control_character.h"

namespace platform {

char32_t ControlCharacter(const TKeyDown& key) {
  switch (key.Named) {
    case TNamedKey::Enter:
      return U'\r';
    case TNamedKey::Escape:
      return 0x1B;
    case TNamedKey::Backspace:
      return 0x08;
    case TNamedKey::Tab:
      return U'\t';
    case TNamedKey::Other:
      break;
  }
  // Ctrl+C gives 0x63 - 0x61 + 1 = 3.
  if (key.Control && key.Unshifted >= U'a' && key.Unshifted <= U'z') {
    return key.Unshifted - U'a' + 1;
  }
  return 0;
}

}  // namespace platform
