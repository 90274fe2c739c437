/*
 * Tracks the keyboard through the X keyboard extension and libxkbcommon. The constructor sets up
 * the extension, loads the keymap and state of the core keyboard device, and asks the server for
 * keymap and state events and for detectable auto-repeat. HandleEvent feeds those events back: a
 * new keyboard or map reloads the keymap, and a state change copies the server's modifier and
 * group mask. Press and Release then translate keycodes against the current layout. FDown keeps
 * one bit per keycode, so Press can flag repeats and FollowKeymap can drop keys whose releases
 * went elsewhere.
 */
#include "platform/host/xcb/XcbKeyboard.h"

#include "platform/Exception.h"
#include "platform/host/xcb/XcbDisplay.h"
#include "platform/host/xcb/XcbKeyMap.h"

// The keyboard extension's header names a field `explicit`, a keyword of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace {

// The three kinds of extension event that HandleEvent acts on. They are passed both as the events
// affected and as those selected in full, so other kinds keep their current selection.
constexpr uint16_t SelectedEvents =
    XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
// Changes to these parts of the keymap are reported as a map notify, after which LoadKeymap reads
// the whole layout again.
constexpr uint16_t MapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                              XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS |
                              XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                              XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;

// The first bytes every keyboard extension event shares.
struct TXkbEventHead {
    uint8_t ResponseType;
    uint8_t XkbType;
    uint16_t Sequence;
    xcb_timestamp_t Time;
    // Byte 8, after 1+1+2+4 bytes of head. It is compared with FDevice so that events from other
    // keyboards are ignored.
    uint8_t DeviceId;
};

// Drops control text such as "\r" from Return, "\t" from Tab or "\b" from BackSpace, and DEL as
// well. A multi-byte UTF-8 character starts with a byte of 0xC2 or above, so it passes.
bool IsPrintable(const std::string& text) {
    return !text.empty() && static_cast<unsigned char>(text[0]) >= 0x20 && text != "\x7F";
}

} // namespace

TXcbKeyboard::TXcbKeyboard(xcb_connection_t* connection) : FConnection(connection) {
    // FEventBase receives the extension's first event code, which every extension event carries
    // and HandleEvent checks against.
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &FEventBase, nullptr))
        throw Exception("The display has no keyboard extension");
    FContext = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    FDevice = xkb_x11_get_core_keyboard_device_id(connection);
    if (!FContext || FDevice < 0) throw Exception("The display's keyboard cannot be read");
    // FState is still null here, so a failure throws instead of keeping an old layout.
    LoadKeymap();
    xcb_xkb_select_events(connection, uint16_t(FDevice), SelectedEvents, 0, SelectedEvents, MapParts, MapParts,
                          nullptr);
    // Held keys repeat as presses alone, so that a repeat can be told from a new press.
    constexpr uint32_t Detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    // No one waits for this reply, and discarding it keeps xcb from holding it for the connection.
    xcb_discard_reply(connection, xcb_xkb_per_client_flags(connection, uint16_t(FDevice), Detectable, Detectable,
                                                           0, 0, 0).sequence);
}

TXcbKeyboard::~TXcbKeyboard() {
    xkb_state_unref(FState);
    xkb_keymap_unref(FKeymap);
    xkb_context_unref(FContext);
}

void TXcbKeyboard::LoadKeymap() {
    // The new keymap and state are built before the old ones are released, so a failure leaves
    // FKeymap and FState as they were. The state taken from the device starts with the server's
    // current modifiers.
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(FContext, FConnection, FDevice, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_state* state = keymap ? xkb_x11_state_new_from_device(keymap, FConnection, FDevice) : nullptr;
    if (!state) {
        xkb_keymap_unref(keymap);
        if (!FState) throw Exception("The display's keyboard layout cannot be read");
        return; // keep the layout we had
    }
    xkb_state_unref(FState);
    xkb_keymap_unref(FKeymap);
    FKeymap = keymap;
    FState = state;
}

int TXcbKeyboard::VirtualKeyOf(xcb_keycode_t keycode) const {
    const xkb_layout_index_t layout = xkb_state_key_get_layout(FState, keycode);
    const xkb_keysym_t* syms = nullptr;
    // Level 0 of the key's current layout is used, so Shift+a and a give the same virtual key. An
    // invalid layout falls back to layout 0.
    const int count = xkb_keymap_key_get_syms_by_level(FKeymap, keycode, layout == XKB_LAYOUT_INVALID ? 0 : layout,
                                                       0, &syms);
    return XKeyToVirtualKey(count > 0 ? syms[0] : XKB_KEY_NoSymbol, keycode);
}

TXcbKeyboard::TKey TXcbKeyboard::Press(xcb_keycode_t keycode) {
    TKey key;
    key.VirtualKey = VirtualKeyOf(keycode);
    // With detectable auto-repeat a held key sends presses without releases, so the second press
    // finds its bit already set.
    key.Repeat = FDown.test(keycode);
    FDown.set(keycode);
    // Control and Alt make shortcuts, not text.
    if (xkb_state_mod_name_is_active(FState, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0 ||
        xkb_state_mod_name_is_active(FState, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0)
        return key;
    char text[64] = {};
    // The zeroed 64-byte buffer gets at most its size, including the terminating NUL.
    xkb_state_key_get_utf8(FState, keycode, text, sizeof text);
    if (IsPrintable(text)) key.Text = text;
    return key;
}

TXcbKeyboard::TKey TXcbKeyboard::Release(xcb_keycode_t keycode) {
    TKey key;
    key.VirtualKey = VirtualKeyOf(keycode);
    // Clears the bit so the next press of the key counts as new.
    FDown.reset(keycode);
    return key;
}

std::bitset<256> TXcbKeyboard::FollowKeymap() {
    std::bitset<256> held;
    TXcbReply<xcb_query_keymap_reply_t> reply(
        xcb_query_keymap_reply(FConnection, xcb_query_keymap(FConnection), nullptr));
    // When the query fails, FDown is left unchanged and no key is reported as held.
    if (!reply) return held;
    for (size_t keycode = 0; keycode < FDown.size(); ++keycode) {
        // The reply holds one bit per keycode: keycode 38 is byte 4, bit 6. Keys that are down but
        // missing from FDown are only reported and are not added.
        const bool down = reply->keys[keycode / 8] & (1u << (keycode % 8));
        if (!down) {
            FDown.reset(keycode);
            continue;
        }
        if (const int vk = VirtualKeyOf(xcb_keycode_t(keycode)); vk > 0 && vk < 256) held.set(size_t(vk));
    }
    return held;
}

bool TXcbKeyboard::HandleEvent(const xcb_generic_event_t& event) {
    // The low seven bits drop the flag of a sent event. Every event of the extension shares this
    // one code and is told apart by XkbType.
    if ((event.response_type & 0x7F) != FEventBase) return false;
    const auto& head = reinterpret_cast<const TXkbEventHead&>(event);
    // An event for another keyboard still belongs to the extension, so it counts as handled but
    // changes nothing.
    if (head.DeviceId != FDevice) return true;
    switch (head.XkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    case XCB_XKB_MAP_NOTIFY: LoadKeymap(); break;
    case XCB_XKB_STATE_NOTIFY: {
        const auto& s = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
        // Copies the server's mask into the local state, so that Press reads the same modifiers
        // the server applies.
        xkb_state_update_mask(FState, s.baseMods, s.latchedMods, s.lockedMods, xkb_layout_index_t(s.baseGroup),
                              xkb_layout_index_t(s.latchedGroup), s.lockedGroup);
        break;
    }
    default: break;
    }
    return true;
}
