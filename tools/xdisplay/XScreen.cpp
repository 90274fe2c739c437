/*
 * Implements TXScreen, the test's own Xlib connection, which reads pixels, finds windows by exact
 * WM_NAME through a depth-first walk from the root, fakes input through XTest and reads
 * window-manager properties. Most queries first call XSync, so the server has handled every
 * earlier request of this connection before the answer is read. Waits for events (DrawingTimes,
 * WaitForMappedWindow, ClipboardText) drain the queue, then poll the connection's socket until
 * their deadline. WaitForMappedWindow sees maps only after WatchTopLevelMaps has selected
 * SubstructureNotify on the root.
 */
#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <bit>
#include <memory>
#include <stdexcept>

namespace {

// One channel of an X pixel as 8 bits, whatever its mask.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
    // A zero mask would divide by zero below and make countr_zero return the word's width, so such
    // a channel reads as 0.
    if (mask == 0) return 0;
    // Scales the field to 0..255. For a 565 green mask 0x07E0, shift is 5 and max 63, so a raw 63
    // gives 255 and a raw 32 gives 32*255/63 = 129; for an 8-bit mask such as 0xFF0000 the value
    // stays as it is.
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    return uint32_t(((pixel & mask) >> shift) * 255 / max);
}

// Frees the XImage on every way out of Grab and Fingerprint, including the throws that follow its
// creation.
struct TImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

} // namespace

// FDisplay is never null once construction succeeds, which is why the destructor closes it
// unchecked; the handler set below is Xlib's process-wide one, so X errors of every connection in
// the process are ignored from then on.
TXScreen::TXScreen(const std::string& display) : FDisplay(XOpenDisplay(display.c_str())) {
    if (!FDisplay) throw std::runtime_error("cannot open X display " + display);
    // Windows come and go while the tree is walked: a window gone by the time it is asked about is no error.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

TXScreen::~TXScreen() { XCloseDisplay(FDisplay); }

TSurface TXScreen::Grab(const TRect& area) const {
    // Without this sync, pixels could be read before earlier requests and faked input from this
    // connection reached the server.
    XSync(FDisplay, False);
    std::unique_ptr<XImage, TImageDeleter> image(
        XGetImage(FDisplay, DefaultRootWindow(FDisplay), area.Left, area.Top, unsigned(area.Width()),
                  unsigned(area.Height()), AllPlanes, ZPixmap));
    // With errors ignored, a null image is the only sign of failure; a rectangle reaching past the
    // root window is one such case.
    if (!image) throw std::runtime_error("XGetImage failed");
    TSurface result(area.Width(), area.Height());
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x) {
            // XGetPixel goes one pixel at a time, which is slow but handles any depth and byte
            // order; each channel is scaled to 8 bits and packed as 0x00RRGGBB.
            const unsigned long pixel = XGetPixel(image.get(), x, y);
            result.SetPixel(x, y, Channel(pixel, image->red_mask) << 16 | Channel(pixel, image->green_mask) << 8 |
                                      Channel(pixel, image->blue_mask));
        }
    return result;
}

namespace {

// Empty when the window has no WM_NAME or no longer exists; Xlib's copy of the name is freed
// either way.
std::string NameOf(_XDisplay* display, Window window) {
    char* name = nullptr;
    std::string result;
    if (XFetchName(display, window, &name) && name) result = name;
    if (name) XFree(name);
    return result;
}

// The windows of that title below `window`, viewable ones only unless `anyState`; `first` stops at one.
void CollectNamed(_XDisplay* display, Window window, const std::string& title, bool anyState, bool first,
                  std::vector<Window>& found) {
    // Preorder: a window is tested before its children, and the children are visited in
    // XQueryTree's order, bottom of the stack first. A window that cannot be queried is skipped,
    // and so is its subtree, because XQueryTree then fails too.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) && (anyState || attributes.map_state == IsViewable) &&
        NameOf(display, window) == title) {
        found.push_back(window);
        // With `first`, the matched window's subtree is not searched; without it, matches nested
        // inside a match are collected as well.
        if (first) return;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    // The `first` test also stops the sibling loop as soon as a deeper call has found one.
    for (unsigned i = 0; i < count && !(first && !found.empty()); ++i)
        CollectNamed(display, children[i], title, anyState, first, found);
    if (children) XFree(children);
}

// The first window of that title, viewable ones only unless `anyState`.
Window WindowNamed(_XDisplay* display, Window window, const std::string& title, bool anyState) {
    // 0 (None) stands for no such window, and callers test for it.
    std::vector<Window> found;
    CollectNamed(display, window, title, anyState, true, found);
    return found.empty() ? 0 : found.front();
}

} // namespace

std::optional<TRect> TXScreen::FindWindow(const std::string& title) const {
    XSync(FDisplay, False);
    const Window window = WindowNamed(FDisplay, DefaultRootWindow(FDisplay), title, false);
    XWindowAttributes attributes{};
    if (!window || !XGetWindowAttributes(FDisplay, window, &attributes)) return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    // attributes.x and y are relative to the parent (the frame under a window manager), so the
    // client's origin is translated to root coordinates; width and height are the client's own,
    // without decoration.
    XTranslateCoordinates(FDisplay, window, DefaultRootWindow(FDisplay), 0, 0, &x, &y, &child);
    return Bounds(x, y, attributes.width, attributes.height);
}

std::vector<std::chrono::steady_clock::time_point> TXScreen::DrawingTimes(TPoint p, const std::function<void()>& act,
                                                                           std::chrono::milliseconds settle,
                                                                           std::chrono::milliseconds limit) const {
    using TClock = std::chrono::steady_clock;
    int eventBase = 0, errorBase = 0;
    if (!XDamageQueryExtension(FDisplay, &eventBase, &errorBase))
        throw std::runtime_error("the X server has no Damage extension");
    const Window root = DefaultRootWindow(FDisplay);
    Window window = 0;
    int x = 0, y = 0;
    // With the root as both source and destination, `window` becomes the root's child under the
    // point: the top-level window, or its frame under a window manager. It is 0 when only the root
    // is there.
    XTranslateCoordinates(FDisplay, root, root, p.X, p.Y, &x, &y, &window);
    if (!window) return {};
    // Raw rectangles report every drawing as its own event, so nothing has to be subtracted for
    // the next one to be reported.
    const Damage damage = XDamageCreate(FDisplay, window, XDamageReportRawRectangles);
    // Syncing before act() makes sure the Damage object exists on the server before the program
    // can draw.
    XSync(FDisplay, False);
    std::vector<TClock::time_point> times;
    act();
    const auto start = TClock::now();
    for (auto last = start;;) {
        while (XPending(FDisplay)) {
            XEvent event;
            XNextEvent(FDisplay, &event);
            // Times are taken when this loop reads the event, not when the server drew. Any other
            // event is dropped, including a MapNotify meant for WaitForMappedWindow.
            if (event.type == eventBase + XDamageNotify) times.push_back(last = TClock::now());
        }
        const auto now = TClock::now();
        // The time left until `settle` has passed since the last drawing, or since start when none
        // came. With settle 200 ms and a drawing 150 ms ago, it waits up to 50+1 ms.
        const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(settle - (now - last));
        if (quiet.count() <= 0 || now - start >= limit) break;
        pollfd ready{ConnectionNumber(FDisplay), POLLIN, 0};
        // The extra millisecond keeps a duration truncated by duration_cast from waking just short
        // of settling and going round once more for nothing.
        poll(&ready, 1, int(quiet.count()) + 1);
    }
    XDamageDestroy(FDisplay, damage);
    // Syncing makes the Damage object gone on the server before the caller goes on.
    XSync(FDisplay, False);
    return times;
}

void TXScreen::DoubleClick(TPoint p) const {
    Click(p);
    Click(p);
}

namespace {

void FakeKey(_XDisplay* display, const char* name, bool down) {
    // Key names are turned into keysyms and then into keycodes of the server's current keyboard
    // map.
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XStringToKeysym(name)), down, CurrentTime);
}

} // namespace

void TXScreen::PressKey(const std::string& key, std::initializer_list<const char*> modifiers) const {
    // Modifiers are released in the same order they were pressed. XFlush only sends the events, so
    // the call returns without waiting for the server to handle them.
    for (const char* m : modifiers) FakeKey(FDisplay, m, true);
    FakeKey(FDisplay, key.c_str(), true);
    FakeKey(FDisplay, key.c_str(), false);
    for (const char* m : modifiers) FakeKey(FDisplay, m, false);
    XFlush(FDisplay);
}

// XSync, unlike PressKey, returns only after the server has handled the press, so a key can be
// held across later calls until KeyUp.
void TXScreen::KeyDown(const std::string& key) const {
    FakeKey(FDisplay, key.c_str(), true);
    XSync(FDisplay, False);
}

void TXScreen::KeyUp(const std::string& key) const {
    FakeKey(FDisplay, key.c_str(), false);
    XSync(FDisplay, False);
}

bool TXScreen::GrabKeyboard() const {
    // Fails, for example, while another client holds the keyboard. owner_events False sends every
    // key event to this connection, which never reads them, so the program gets no keys until
    // UngrabKeyboard.
    const bool grabbed = XGrabKeyboard(FDisplay, DefaultRootWindow(FDisplay), False, GrabModeAsync, GrabModeAsync,
                                       CurrentTime) == GrabSuccess;
    XSync(FDisplay, False);
    return grabbed;
}

void TXScreen::UngrabKeyboard() const {
    XUngrabKeyboard(FDisplay, CurrentTime);
    XSync(FDisplay, False);
}

bool TXScreen::ResizeWindow(const std::string& title, int width, int height) const {
    const Window window = WindowNamed(FDisplay, DefaultRootWindow(FDisplay), title, false);
    if (!window) return false;
    // True means the request was sent, not that the window now has that size.
    XResizeWindow(FDisplay, window, unsigned(width), unsigned(height));
    XSync(FDisplay, False);
    return true;
}

namespace {

// The 32-bit items of a window's property.
std::vector<unsigned long> PropertyItems(_XDisplay* display, Window window, const std::string& property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // long_length counts 32-bit units, so at most 1024 items are read and a longer property is cut
    // off. Xlib hands format-32 data back as an array of long, which is why it is read as unsigned
    // long; any other format gives no items.
    if (XGetWindowProperty(display, window, XInternAtom(display, property.c_str(), False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data) XFree(data);
    return items;
}

// The root window's property of one window, or 0.
Window RootWindowProperty(_XDisplay* display, const char* name) {
    const std::vector<unsigned long> items = PropertyItems(display, DefaultRootWindow(display), name);
    // A property that does not hold exactly one item counts as absent.
    return items.size() == 1 ? Window(items[0]) : 0;
}

// The child of the root that holds the window: its frame under a window manager, else itself.
Window TopOf(_XDisplay* display, Window window) {
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        // A window that cannot be queried, such as 0 from a failed lookup, gives 0, so IsAbove
        // then answers false.
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        if (parent == root || !parent) return window;
        window = parent;
    }
}

} // namespace

std::vector<std::string> TXScreen::TransientForTitles(const std::string& title) const {
    XSync(FDisplay, False);
    std::vector<Window> windows;
    // Collects every viewable match, not just the first, so there is one owner title per window,
    // in walk order.
    CollectNamed(FDisplay, DefaultRootWindow(FDisplay), title, false, false, windows);
    std::vector<std::string> owners;
    for (Window window : windows) {
        const std::vector<unsigned long> owner = PropertyItems(FDisplay, window, "WM_TRANSIENT_FOR");
        // An empty entry can mean either no WM_TRANSIENT_FOR or an owner that has no name.
        owners.push_back(owner.empty() ? std::string() : NameOf(FDisplay, Window(owner[0])));
    }
    return owners;
}

std::vector<std::string> TXScreen::AtomNames(const std::string& title, const std::string& property) const {
    XSync(FDisplay, False);
    // anyState lets unmapped windows match too, because these properties are set before a window
    // shows.
    const Window window = WindowNamed(FDisplay, DefaultRootWindow(FDisplay), title, true);
    std::vector<std::string> names;
    if (!window) return names;
    for (unsigned long atom : PropertyItems(FDisplay, window, property)) {
        char* name = XGetAtomName(FDisplay, Atom(atom));
        // An atom the server does not know gives null and is skipped.
        if (name) names.emplace_back(name), XFree(name);
    }
    return names;
}

bool TXScreen::IsAbove(const std::string& upper, const std::string& lower) const {
    XSync(FDisplay, False);
    const Window root = DefaultRootWindow(FDisplay);
    const Window a = TopOf(FDisplay, WindowNamed(FDisplay, root, upper, false));
    const Window b = TopOf(FDisplay, WindowNamed(FDisplay, root, lower, false));
    Window rootOut = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // XQueryTree lists the root's children from the bottom of the stack to the top, so the larger
    // index is above. Frames are compared because under a window manager the clients are not
    // children of the root.
    if (!a || !b || !XQueryTree(FDisplay, root, &rootOut, &parent, &children, &count)) return false;
    int at = -1, bt = -1; // bottom first
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == a) at = int(i);
        if (children[i] == b) bt = int(i);
    }
    if (children) XFree(children);
    // When both titles lead to the same top window, the indexes are equal and the answer is false.
    return at >= 0 && bt >= 0 && at > bt;
}

bool TXScreen::HasFocus(const std::string& title) const {
    XSync(FDisplay, False);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(FDisplay, &focus, &revert);
    // None (0) and PointerRoot (1) are excluded. Only the focus window's own name counts, so focus
    // on an unnamed child of the named window gives false.
    return focus > PointerRoot && NameOf(FDisplay, focus) == title;
}

bool TXScreen::HasWindowManager() const {
    XSync(FDisplay, False);
    // Both signs are needed: the ICCCM manager selection for screen 0 and the EWMH check window on
    // the root.
    return XGetSelectionOwner(FDisplay, XInternAtom(FDisplay, "WM_S0", False)) != None &&
           RootWindowProperty(FDisplay, "_NET_SUPPORTING_WM_CHECK") != 0;
}

bool TXScreen::IsActive(const std::string& title) const {
    XSync(FDisplay, False);
    const Window window = WindowNamed(FDisplay, DefaultRootWindow(FDisplay), title, true);
    return window && RootWindowProperty(FDisplay, "_NET_ACTIVE_WINDOW") == window;
}

bool TXScreen::ActivateWindow(const std::string& title) const {
    const Window window = WindowNamed(FDisplay, DefaultRootWindow(FDisplay), title, true);
    if (!window) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(FDisplay, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    // EWMH asks for this message to be sent to the root with both substructure masks, where the
    // window manager listens.
    event.xclient.data.l[0] = 2; // from a pager
    XSendEvent(FDisplay, DefaultRootWindow(FDisplay), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    // Without a window manager this maps and raises the window itself; with one, the map is
    // redirected to the manager.
    XMapRaised(FDisplay, window);
    XSync(FDisplay, False);
    return true;
}

void TXScreen::WarpPointer(TPoint p) const {
    XWarpPointer(FDisplay, None, DefaultRootWindow(FDisplay), 0, 0, 0, 0, p.X, p.Y);
    XSync(FDisplay, False);
}

uint64_t TXScreen::Fingerprint(const TRect& area) const {
    std::unique_ptr<XImage, TImageDeleter> image(
        XGetImage(FDisplay, DefaultRootWindow(FDisplay), area.Left, area.Top, unsigned(area.Width()),
                  unsigned(area.Height()), AllPlanes, ZPixmap));
    if (!image) throw std::runtime_error("XGetImage failed");
    // FNV-1a over whole words.
    uint64_t hash = 1469598103934665603ull;
    const auto* words = reinterpret_cast<const uint32_t*>(image->data);
    // Row padding counts too, so only hashes of the same area on the same server compare. A 100x50
    // area at 32 bits per pixel with 400-byte rows gives 400*50/4 = 5000 words.
    const size_t count = size_t(image->bytes_per_line) * size_t(image->height) / sizeof(uint32_t);
    for (size_t i = 0; i < count; ++i) hash = (hash ^ words[i]) * 1099511628211ull;
    return hash;
}

void TXScreen::Click(TPoint p, int button) const {
    // Screen -1 means the pointer's current screen. XFlush only, so the click may not have been
    // handled when this returns.
    XTestFakeMotionEvent(FDisplay, -1, p.X, p.Y, CurrentTime);
    XTestFakeButtonEvent(FDisplay, unsigned(button), True, CurrentTime);
    XTestFakeButtonEvent(FDisplay, unsigned(button), False, CurrentTime);
    XFlush(FDisplay);
}

void TXScreen::Drag(TPoint from, TPoint to, int button) const {
    XTestFakeMotionEvent(FDisplay, -1, from.X, from.Y, CurrentTime);
    XTestFakeButtonEvent(FDisplay, unsigned(button), True, CurrentTime);
    XSync(FDisplay, False);
    constexpr int Steps = 8;
    // Integer steps: from (0,0) to (80,40) the pointer passes (10,5), (20,10) and so on up to
    // (80,40), truncating toward zero on uneven spans.
    for (int i = 1; i <= Steps; ++i) {
        // Delays in milliseconds: the program sees a hand's pace, not one jump.
        XTestFakeMotionEvent(FDisplay, -1, from.X + (to.X - from.X) * i / Steps, from.Y + (to.Y - from.Y) * i / Steps,
                             20);
        XSync(FDisplay, False);
    }
    // The release is delayed too, so it follows the last move after the same pause.
    XTestFakeButtonEvent(FDisplay, unsigned(button), False, 20);
    XFlush(FDisplay);
}

void TXScreen::WatchTopLevelMaps() {
    // Replaces this connection's event mask on the root; SubstructureNotify reports MapNotify for
    // each child of the root, which is a frame under a window manager.
    XSelectInput(FDisplay, DefaultRootWindow(FDisplay), SubstructureNotifyMask);
    XSync(FDisplay, False);
}

std::optional<TRect> TXScreen::WaitForMappedWindow(int minSize, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        while (XPending(FDisplay)) {
            XEvent event;
            XNextEvent(FDisplay, &event);
            // Override-redirect windows such as menus and tooltips are skipped, as are all other
            // events, which are read and lost.
            if (event.type != MapNotify || event.xmap.override_redirect) continue;
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(FDisplay, event.xmap.window, &attributes)) continue;
            // Coordinates are relative to the parent, which is the root for these events, so they
            // are screen positions. Windows below minSize in either dimension are passed over.
            if (attributes.width >= minSize && attributes.height >= minSize)
                return Bounds(attributes.x, attributes.y, attributes.width, attributes.height);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The deadline is checked only after the queue is drained, so an event already queued is
        // still reported.
        if (left.count() <= 0) return std::nullopt;
        pollfd p{ConnectionNumber(FDisplay), POLLIN, 0};
        poll(&p, 1, int(left.count()));
    }
}

bool TXScreen::Configure(const std::string& title, const TRect& bounds) const {
    XSync(FDisplay, False);
    const Window window = WindowNamed(FDisplay, DefaultRootWindow(FDisplay), title, false);
    if (!window) return false;
    // The position is relative to the window's parent, which is its frame under a window manager.
    XMoveResizeWindow(FDisplay, window, bounds.Left, bounds.Top, unsigned(bounds.Width()), unsigned(bounds.Height()));
    XSync(FDisplay, False);
    return true;
}

bool TXScreen::RequestClose(const std::string& title) const {
    XSync(FDisplay, False);
    const Window window = WindowNamed(FDisplay, DefaultRootWindow(FDisplay), title, false);
    if (!window) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(FDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(FDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask delivers the message to the client that created the window; it is sent
    // whether or not that client lists WM_DELETE_WINDOW, and closing is left to the client.
    XSendEvent(FDisplay, window, False, NoEventMask, &event);
    XSync(FDisplay, False);
    return true;
}

std::string TXScreen::ClipboardText() const {
    // A private unmapped window receives the converted text in its own property, so no other
    // window's properties are touched.
    const Window requestor = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = XInternAtom(FDisplay, "XSCREEN_CLIPBOARD", False);
    XConvertSelection(FDisplay, XInternAtom(FDisplay, "CLIPBOARD", False), XInternAtom(FDisplay, "UTF8_STRING", False),
                      property, requestor, CurrentTime);
    XFlush(FDisplay);
    std::string text;
    XEvent event{};
    // 100 tries of at most 10 ms each give about a second before giving up with empty text.
    for (int tries = 0; tries < 100; ++tries) {
        // Only this window's SelectionNotify is taken; other events stay queued.
        if (XCheckTypedWindowEvent(FDisplay, requestor, SelectionNotify, &event)) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            // A property of None means no owner or a refused conversion. Reading deletes the
            // property (True) and takes up to 1<<20 32-bit units.
            if (event.xselection.property != None &&
                XGetWindowProperty(FDisplay, requestor, property, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                                   &count, &after, &data) == Success && data) {
                text.assign(reinterpret_cast<const char*>(data), count);
                XFree(data);
            }
            break;
        }
        pollfd p{ConnectionNumber(FDisplay), POLLIN, 0};
        poll(&p, 1, 10);
    }
    XDestroyWindow(FDisplay, requestor);
    return text;
}
