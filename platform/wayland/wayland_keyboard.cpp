/*
 * Turns evdev key codes into characters through xkbcommon. A keymap, from text or from a layout's
 * name, goes through Take, which replaces the keymap and its state together; SetModifiers then
 * updates that state and CharacterOf reads it. Until a keymap has been taken, modifiers are
 * dropped and a key gives 0.
 */
#include "platform/wayland/wayland_keyboard.h"

#include <xkbcommon/xkbcommon.h>

#include <utility>

#include "platform/contract/control_character.h"

namespace platform::wayland {
namespace {

// An evdev key code is xkb's less 8, as the protocol's keymap format defines.
constexpr std::uint32_t kEvdevOffset = 8;

// Shift with Tab gives ISO_Left_Tab in the usual layouts, so both symbols count as Tab.
constexpr std::pair<xkb_keysym_t, TNamedKey> kNamedKeys[] = {
    {XKB_KEY_Return, TNamedKey::Enter},  {XKB_KEY_KP_Enter, TNamedKey::Enter},
    {XKB_KEY_Escape, TNamedKey::Escape}, {XKB_KEY_BackSpace, TNamedKey::Backspace},
    {XKB_KEY_Tab, TNamedKey::Tab},       {XKB_KEY_ISO_Left_Tab, TNamedKey::Tab},
};

}  // namespace

TKeyboardMap::TKeyboardMap() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

TKeyboardMap::~TKeyboardMap() {
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  xkb_context_unref(context_);
}

// Owns `keymap` from here on, and releases it when no state can be made. The new state is made
// before the old one is let go, so a failure leaves the former keymap working.
bool TKeyboardMap::Take(xkb_keymap* keymap) {
  if (keymap == nullptr) return false;
  xkb_state* state = xkb_state_new(keymap);
  if (state == nullptr) {
    xkb_keymap_unref(keymap);
    return false;
  }
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = state;
  return true;
}

bool TKeyboardMap::SetKeymap(const char* text) {
  if (context_ == nullptr) return false;
  return Take(xkb_keymap_new_from_string(context_, text, XKB_KEYMAP_FORMAT_TEXT_V1,
                                         XKB_KEYMAP_COMPILE_NO_FLAGS));
}

bool TKeyboardMap::SetKeymapNames(const char* layout) {
  if (context_ == nullptr) return false;
  // The fields left null take xkbcommon's defaults.
  const xkb_rule_names names{nullptr, nullptr, layout, nullptr, nullptr};
  return Take(xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

void TKeyboardMap::SetModifiers(std::uint32_t depressed, std::uint32_t latched,
                                std::uint32_t locked, std::uint32_t group) {
  // The compositor sends one effective group, which goes in as the locked layout, with the
  // depressed and latched ones at 0.
  if (state_ != nullptr) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

char32_t TKeyboardMap::CharacterOf(std::uint32_t evdevKey) const {
  if (state_ == nullptr) return 0;
  const xkb_keycode_t code = evdevKey + kEvdevOffset;
  // Printable text, as a toolkit's text input gives it; control characters go by the rule.
  const char32_t text = xkb_state_key_get_utf32(state_, code);
  if (text >= 0x20 && text != 0x7F) return text;
  const xkb_keysym_t symbol = xkb_state_key_get_one_sym(state_, code);
  const xkb_layout_index_t layout = xkb_state_key_get_layout(state_, code);
  const xkb_keysym_t* unshifted = nullptr;
  // Level 0 is the key without Shift, so Ctrl+Shift+C still offers the rule a plain c.
  const int count = xkb_keymap_key_get_syms_by_level(keymap_, code, layout, 0, &unshifted);
  const bool control =
      xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0;
  return ControlCharacter(
      {NamedKeyOf(symbol, kNamedKeys), count > 0 ? xkb_keysym_to_utf32(unshifted[0]) : 0, control});
}

}  // namespace platform::wayland
