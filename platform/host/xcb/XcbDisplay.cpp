/*
 * Opens the X display named by the environment and keeps only a screen whose pixels are 32-bit
 * little-endian 0x00RRGGBB words, so back buffers need no conversion. Construction then interns
 * the host's atoms and records the request size limit. Later calls use the one connection to write
 * and read window properties, find the owner of the WM_S0 selection and query keyboard focus. The
 * destructor disconnects, and copying is deleted so that only one object closes the connection.
 */
#include "platform/host/xcb/XcbDisplay.h"

#include "platform/Exception.h"
#include "platform/Utf8.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// Used only in error messages; it is empty when DISPLAY is unset.
std::string DisplayName() {
    const char* name = std::getenv("DISPLAY");
    return name ? name : "";
}

const xcb_screen_t* ScreenNumber(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Counts number down once per screen, so 1 on a two-screen setup returns the second; a number
    // past the last screen yields nullptr.
    for (; it.rem; --number, xcb_screen_next(&it))
        if (number == 0) return it.data;
    return nullptr;
}

const xcb_visualtype_t* RootVisual(const xcb_screen_t& screen) {
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem; xcb_depth_next(&depths))
        for (auto v = xcb_depth_visuals_iterator(depths.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen.root_visual) return v.data;
    return nullptr;
}

// Back buffers go to the server as they are: 32-bit little-endian words of 0x00RRGGBB.
bool ShowsOurPixels(xcb_connection_t* connection, const xcb_screen_t& screen) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || screen.root_depth != 24) return false;
    bool thirtyTwoBits = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24) thirtyTwoBits = f.data->bits_per_pixel == 32;
    const xcb_visualtype_t* visual = RootVisual(screen);
    return thirtyTwoBits && visual && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
           visual->blue_mask == 0xFF;
}

TXcbAtoms InternAtoms(xcb_connection_t* connection) {
    // memcpy fills TXcbAtoms by position, so this order must match its fields; the static_assert
    // checks only the count.
    static constexpr std::array Names{"WM_PROTOCOLS",   "WM_DELETE_WINDOW", "WM_STATE",      "WM_CHANGE_STATE",
                                      "WM_S0",          "_NET_WM_NAME",     "_NET_WM_ICON",  "_NET_WM_PID",
                                      "_NET_WORKAREA",  "_NET_ACTIVE_WINDOW", "_MOTIF_WM_HINTS", "UTF8_STRING",
                                      "CLIPBOARD",      "TARGETS",          "TEXT",          "VMR_CLIPBOARD",
                                      "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                      "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_STATE", "_NET_WM_STATE_MODAL"};
    static_assert(Names.size() * sizeof(xcb_atom_t) == sizeof(TXcbAtoms));
    std::array<xcb_intern_atom_cookie_t, Names.size()> cookies{};
    // Every request goes out before any reply is awaited, so all the names cost one round trip.
    for (size_t i = 0; i < Names.size(); ++i)
        cookies[i] = xcb_intern_atom(connection, 0, uint16_t(std::strlen(Names[i])), Names[i]);
    std::array<xcb_atom_t, Names.size()> atoms{};
    for (size_t i = 0; i < Names.size(); ++i) {
        TXcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        // An atom that failed to intern stays XCB_ATOM_NONE instead of raising.
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    TXcbAtoms result;
    std::memcpy(&result, atoms.data(), sizeof result);
    return result;
}

} // namespace

std::string Utf8ToLatin1(const std::string& utf8) {
    std::string result;
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t c = DecodeUtf8(utf8, pos);
        // U+00E9 becomes the single byte 0xE9, while U+20AC becomes '?'.
        result += c < 0x100 ? char(c) : '?';
    }
    return result;
}

TXcbDisplay::TXcbDisplay() {
    int screenNumber = 0;
    FConnection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(FConnection)) {
        // xcb_connect returns a connection object even on failure, and it must still be freed.
        xcb_disconnect(FConnection);
        throw Exception("Cannot open the display \"" + DisplayName() + "\"");
    }
    FScreen = ScreenNumber(FConnection, screenNumber);
    if (!FScreen || !ShowsOurPixels(FConnection, *FScreen)) {
        xcb_disconnect(FConnection);
        throw Exception("The display \"" + DisplayName() + "\" does not show 24-bit true colour");
    }
    FAtoms = InternAtoms(FConnection);
    // The server reports the limit in 4-byte units, so 65535 units allow 262140 bytes.
    FMaxRequestBytes = size_t(xcb_get_maximum_request_length(FConnection)) * 4;
}

TXcbDisplay::~TXcbDisplay() { xcb_disconnect(FConnection); }

void TXcbDisplay::SetProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, int format,
                              const void* data, size_t count) const {
    // count is in items of the given format, not bytes: format 32 with count 3 sends 12 bytes.
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, window, property, type, uint8_t(format),
                        uint32_t(count), data);
}

void TXcbDisplay::SetText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const std::string& text) const {
    SetProperty(window, property, type, 8, text.data(), text.size());
}

std::vector<uint32_t> TXcbDisplay::Cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const {
    // Asks for at most 65536 32-bit items (256 KiB), and anything longer is cut off.
    const auto cookie = xcb_get_property(FConnection, 0, window, property, type, 0, 1 << 16);
    TXcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(FConnection, cookie, nullptr));
    // A missing property comes back with format 0, which yields an empty vector.
    if (!reply || reply->format != 32) return {};
    const auto* items = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so 16 bytes make 4 items.
    return {items, items + xcb_get_property_value_length(reply.get()) / 4};
}

bool TXcbDisplay::HasWindowManager() const {
    const auto cookie = xcb_get_selection_owner(FConnection, FAtoms.WmS0);
    TXcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(FConnection, cookie, nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}

xcb_window_t TXcbDisplay::FocusWindow() const {
    TXcbReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
    // Focus that follows the pointer, or rests on the root, counts as no focused window and
    // returns 0.
    if (!reply || reply->focus == XCB_INPUT_FOCUS_POINTER_ROOT || reply->focus == Root()) return 0;
    return reply->focus;
}
