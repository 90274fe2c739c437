/*
 * Makes one X window per surface and drives it. Each window is backed by a server pixmap that is
 * also the window's background. Present uploads the changed pixels into that pixmap through the
 * host's uploads and then copies them into the window. If a resize is waiting, it instead grows
 * the pixmap and configures the window, so that size and picture arrive together. The first
 * Present after Show maps the window. While the window is on screen, SetBounds and SetShape hold
 * back a new size, and the shape that goes with it, until that Present. The host sends server
 * events back through Configured, Reparented, Mapped, Unmapped, StateChanged and TookInput. These
 * update the flags and return the event to queue, if there is one.
 */
#include "platform/host/xcb/XcbSurface.h"

#include "platform/host/xcb/XcbHost.h"

#include <xcb/shape.h>

#include <algorithm>
#include <array>
#include <vector>
#include <unistd.h>

namespace {

// ICCCM size hints: the position and size are the user's, and the position is the window's own, not its frame's.
constexpr uint32_t USPosition = 1, USSize = 2, PWinGravity = 512;
constexpr uint32_t StaticGravity = 10;
constexpr uint32_t InputHint = 1, StateHint = 2, NormalState = 1, IconicState = 3;
constexpr uint32_t MotifDecorationsFlag = 2;

// X sizes are 16-bit and must not be zero: a width of 0 or less becomes 1, and 40000 becomes
// 32767.
uint16_t Dimension(int value) { return uint16_t(std::clamp(value, 1, 0x7FFF)); }

} // namespace

TXcbSurface::TXcbSurface(TXcbHost& host, TSurfaceKind kind, const TRect& screenRect)
    : FHost(host), FKind(kind), FBounds(screenRect) {
    xcb_connection_t* c = FHost.Display().Connection();
    const xcb_screen_t& screen = FHost.Display().Screen();
    FWindow = xcb_generate_id(c);
    FPixmap = xcb_generate_id(c);
    FGC = xcb_generate_id(c);
    FCopyGC = xcb_generate_id(c);
    FPixmapSize = {Dimension(screenRect.Width()), Dimension(screenRect.Height())};
    xcb_create_pixmap(c, screen.root_depth, FPixmap, screen.root, uint16_t(FPixmapSize.cx),
                      uint16_t(FPixmapSize.cy));
    const uint32_t gcValues[] = {screen.black_pixel, 0};
    // FGC's foreground is the screen's black, so fills through it paint black. With graphics
    // exposures off, copies through either GC raise no exposure events.
    xcb_create_gc(c, FGC, FPixmap, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, gcValues);
    // A second GC, because CopyToWindow sets clip rectangles on it and FGC must stay unclipped for
    // fills and uploads.
    xcb_create_gc(c, FCopyGC, FPixmap, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, gcValues);
    const xcb_rectangle_t all{0, 0, uint16_t(FPixmapSize.cx), uint16_t(FPixmapSize.cy)};
    // The window shows black until its first picture is uploaded.
    xcb_poly_fill_rectangle(c, FPixmap, FGC, 1, &all);
    constexpr uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Values follow the mask bits in ascending order, as X requires: background pixmap,
    // override-redirect, event mask, cursor. Popups are override-redirect, so no window manager
    // frames or places them.
    const uint32_t values[] = {FPixmap, kind == TSurfaceKind::Popup ? 1u : 0u, events,
                               FHost.CurrentCursor()};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, FWindow, screen.root, int16_t(screenRect.Left),
                      int16_t(screenRect.Top), uint16_t(FPixmapSize.cx), uint16_t(FPixmapSize.cy), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK |
                          XCB_CW_CURSOR,
                      values);
    // Popups get no manager hints, because no manager handles them.
    if (kind != TSurfaceKind::Popup) SetHints();
    // Registers the surface once its window id exists, so the host can route this window's events
    // to it.
    FHost.Register(this);
}

TXcbSurface::~TXcbSurface() {
    // Unregisters first, so events for the destroyed window no longer reach this object. The
    // closing flush sends the destruction even when no other request follows.
    FHost.Unregister(this);
    xcb_connection_t* c = FHost.Display().Connection();
    xcb_destroy_window(c, FWindow);
    xcb_free_pixmap(c, FPixmap);
    xcb_free_gc(c, FGC);
    xcb_free_gc(c, FCopyGC);
    xcb_flush(c);
}

void TXcbSurface::SetHints() {
    const TXcbDisplay& d = FHost.Display();
    const TXcbAtoms& a = d.Atoms();
    // WM_DELETE_WINDOW in WM_PROTOCOLS asks the manager to send a close message rather than cut
    // the connection.
    d.SetProperty(FWindow, a.WmProtocols, XCB_ATOM_ATOM, 32, &a.WmDeleteWindow, 1);
    // Nine 32-bit words. The flags mark the input and state fields, input is set to true and the
    // initial state is normal, and the remaining fields are zero.
    const std::array<uint32_t, 9> wmHints{InputHint | StateHint, 1, NormalState, 0, 0, 0, 0, 0, 0};
    d.SetProperty(FWindow, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, wmHints.data(), wmHints.size());
    // Eighteen 32-bit words. Word 0 holds the flags and word 17 holds the gravity field; all other
    // fields are zero.
    std::array<uint32_t, 18> sizeHints{};
    sizeHints[0] = USPosition | USSize | PWinGravity;
    sizeHints[17] = StaticGravity;
    d.SetProperty(FWindow, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, sizeHints.data(), sizeHints.size());
    // Two NUL-separated strings; sizeof also counts the final NUL, so both strings are terminated.
    static constexpr char WmClass[] = "vmr\0Vmr";
    d.SetProperty(FWindow, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, WmClass, sizeof WmClass);
    const uint32_t pid = uint32_t(getpid());
    d.SetProperty(FWindow, a.NetWmPid, XCB_ATOM_CARDINAL, 32, &pid, 1);
    // The Motif hints' flags name only the decorations field, and setting that field to 0 asks for
    // no frame decorations.
    if (FKind == TSurfaceKind::Borderless) {
        const std::array<uint32_t, 5> motif{MotifDecorationsFlag, 0, 0, 0, 0};
        d.SetProperty(FWindow, a.MotifWmHints, a.MotifWmHints, 32, motif.data(), motif.size());
    }
}

void TXcbSurface::SetBounds(const TRect& screenRect) {
    // Passing the same rectangle while a resize waits still goes on, with sized false, so it
    // forces out the pending change without waiting for a picture.
    if (screenRect == FBounds && !FBoundsPending) return;
    const bool sized = screenRect.Size() != FBounds.Size();
    FBounds = screenRect;
    // A window on screen changes size together with its picture of the new size.
    if (sized && FMapRequested) {
        FBoundsPending = true;
        return;
    }
    ApplyBounds();
    xcb_flush(FHost.Display().Connection());
}

void TXcbSurface::ResizePixmap(TSize size) {
    if (size == FPixmapSize) return;
    // The old picture carries over into the new pixmap until the window system presents the new one.
    xcb_connection_t* c = FHost.Display().Connection();
    const xcb_screen_t& screen = FHost.Display().Screen();
    const xcb_pixmap_t old = FPixmap;
    FPixmap = xcb_generate_id(c);
    // The new pixmap is filled black and then gets the old picture at its top-left, cut to the
    // smaller size in each direction: going from 100x80 to 60x120 copies 60x80.
    xcb_create_pixmap(c, screen.root_depth, FPixmap, screen.root, uint16_t(size.cx), uint16_t(size.cy));
    const xcb_rectangle_t all{0, 0, uint16_t(size.cx), uint16_t(size.cy)};
    xcb_poly_fill_rectangle(c, FPixmap, FGC, 1, &all);
    xcb_copy_area(c, old, FPixmap, FGC, 0, 0, 0, 0, uint16_t(std::min(size.cx, FPixmapSize.cx)),
                  uint16_t(std::min(size.cy, FPixmapSize.cy)));
    // Becomes the window's background before the old pixmap is freed, so the window is never left
    // with a freed background.
    xcb_change_window_attributes(c, FWindow, XCB_CW_BACK_PIXMAP, &FPixmap);
    xcb_free_pixmap(c, old);
    FPixmapSize = size;
}

void TXcbSurface::ApplyBounds() {
    // The pixmap is resized before the configure request, so the server repaints at the new size
    // from a background that already has that size.
    FBoundsPending = false;
    const TSize size{Dimension(FBounds.Width()), Dimension(FBounds.Height())};
    ResizePixmap(size);
    if (FShapePending) ApplyShape();
    // A window that changes size is repainted whole from its background: the pixmap's picture.
    const uint32_t values[] = {uint32_t(int32_t(FBounds.Left)), uint32_t(int32_t(FBounds.Top)), uint32_t(size.cx),
                               uint32_t(size.cy)};
    // The sequence number lets Configured ignore reports older than this request.
    FLastConfigureRequest = xcb_configure_window(FHost.Display().Connection(), FWindow,
                                                 XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                                     XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                                 values)
                                .sequence;
}

void TXcbSurface::Show(bool activate) {
    // A popup never takes focus when shown. If the map was already requested, focus is taken now
    // when the window is mapped; otherwise FFocusWanted lets Mapped take it.
    FWanted = true;
    if (activate && FKind != TSurfaceKind::Popup) FFocusWanted = true;
    if (FMapRequested) {
        if (FFocusWanted && FMapped) TakeFocus();
        return;
    }
    // Mapped with the next picture (or, should none come, before the host waits).
    FHost.WaitingForPicture(this);
}

void TXcbSurface::MapIfWaiting() {
    if (FWanted && !FMapRequested) Map();
}

void TXcbSurface::Map() {
    xcb_connection_t* c = FHost.Display().Connection();
    // A waiting size is applied first, so the window appears at its final size.
    if (FBoundsPending) ApplyBounds();
    FMapRequested = true;
    xcb_map_window(c, FWindow);
    // Override-redirect popups have no manager to stack them, so they raise themselves.
    if (FKind == TSurfaceKind::Popup) Raise();
}

void TXcbSurface::Hide() {
    // Clearing FWanted keeps a later Present from mapping the window again.
    FWanted = false;
    FFocusWanted = false;
    if (!FMapRequested) return;
    FMapRequested = false;
    FIconic = false;
    const TXcbDisplay& d = FHost.Display();
    xcb_unmap_window(d.Connection(), FWindow);
    // A window the manager holds minimised is withdrawn only by this report as well.
    xcb_unmap_notify_event_t unmap{};
    unmap.response_type = XCB_UNMAP_NOTIFY;
    unmap.event = d.Root();
    unmap.window = FWindow;
    xcb_send_event(d.Connection(), 0, d.Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&unmap));
    xcb_flush(d.Connection());
}

void TXcbSurface::Minimize() {
    if (FIconic) return;
    const TXcbDisplay& d = FHost.Display();
    // With nobody to carry it out the window stays as it was, and the window system hears so.
    if (!FMapped || !d.HasWindowManager()) {
        FHost.Queue(Event(THostEvent::TKind::Restored));
        return;
    }
    xcb_client_message_event_t message{};
    // The ICCCM request to iconify: a WM_CHANGE_STATE message sent to the root, carrying
    // IconicState.
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = FWindow;
    message.type = d.Atoms().WmChangeState;
    message.data.data32[0] = IconicState;
    xcb_send_event(d.Connection(), 0, d.Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(d.Connection());
    // The window system takes it as minimised from now on. The state is read when its change is handled, so
    // a desktop that iconifies and restores it before then leaves only "normal" to read: that is news.
    FIconic = true;
}

void TXcbSurface::Raise() {
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(FHost.Display().Connection(), FWindow, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(FHost.Display().Connection());
}

void TXcbSurface::TakeFocus() {
    if (FKind == TSurfaceKind::Popup) return;
    // X refuses focus for a window that is not viewable, so the wish is kept for Mapped, but only
    // while the window is shown.
    if (!FMapped) {
        FFocusWanted = FWanted;
        return;
    }
    FFocusWanted = false;
    // When the focused window goes away, focus reverts to its parent.
    xcb_set_input_focus(FHost.Display().Connection(), XCB_INPUT_FOCUS_PARENT, FWindow, XCB_CURRENT_TIME);
    xcb_flush(FHost.Display().Connection());
}

void TXcbSurface::SetTitle(const std::string& utf8) {
    const TXcbDisplay& d = FHost.Display();
    // WM_NAME carries a Latin-1 STRING; _NET_WM_NAME carries the full UTF-8 text.
    d.SetText(FWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, Utf8ToLatin1(utf8));
    d.SetText(FWindow, d.Atoms().NetWmName, d.Atoms().Utf8String, utf8);
}

void TXcbSurface::SetIcon(const TSurface& icon) {
    if (icon.IsEmpty()) return;
    // _NET_WM_ICON is width, height, then the pixels row by row, with alpha forced opaque: a 16x16
    // icon gives 2+256 cardinals.
    std::vector<uint32_t> data{uint32_t(icon.Width()), uint32_t(icon.Height())};
    for (int y = 0; y < icon.Height(); ++y)
        for (int x = 0; x < icon.Width(); ++x) data.push_back(0xFF000000u | icon.Row(y)[x]);
    const TXcbDisplay& d = FHost.Display();
    d.SetProperty(FWindow, d.Atoms().NetWmIcon, XCB_ATOM_CARDINAL, 32, data.data(), data.size());
}

void TXcbSurface::SetOwner(THostSurface* owner) {
    if (FKind == TSurfaceKind::Popup) return; // the manager never sees it
    const TXcbDisplay& d = FHost.Display();
    // A null owner, or one that is not an X surface, removes the transient link.
    if (const auto* o = dynamic_cast<const TXcbSurface*>(owner)) {
        const xcb_window_t window = o->Window();
        d.SetProperty(FWindow, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, &window, 1);
    } else {
        xcb_delete_property(d.Connection(), FWindow, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    xcb_flush(d.Connection());
}

void TXcbSurface::SetModal(bool modal) {
    // The manager reads both when the window is mapped.
    if (FKind == TSurfaceKind::Popup || FMapRequested) return;
    const TXcbDisplay& d = FHost.Display();
    const TXcbAtoms& a = d.Atoms();
    const xcb_atom_t type = modal ? a.NetWmWindowTypeDialog : a.NetWmWindowTypeNormal;
    d.SetProperty(FWindow, a.NetWmWindowType, XCB_ATOM_ATOM, 32, &type, 1);
    if (modal)
        d.SetProperty(FWindow, a.NetWmState, XCB_ATOM_ATOM, 32, &a.NetWmStateModal, 1);
    else
        xcb_delete_property(d.Connection(), FWindow, a.NetWmState);
}

void TXcbSurface::SetShape(const std::optional<TRegion>& shape) {
    if (!FHost.HasShape()) return; // such displays show the whole rectangle
    // A window about to change size takes its new shape together with its new picture.
    FShape = shape;
    if (FBoundsPending) {
        FShapePending = true;
        return;
    }
    ApplyShape();
    xcb_flush(FHost.Display().Connection());
}

void TXcbSurface::ApplyShape() {
    FShapePending = false;
    const std::optional<TRegion>& shape = FShape;
    xcb_connection_t* c = FHost.Display().Connection();
    if (!shape) {
        // A mask of none resets the bounding shape to the whole window rectangle.
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, FWindow, 0, 0, XCB_PIXMAP_NONE);
        return;
    }
    // X keeps shapes in 16-bit fields; only the part a window can show matters.
    constexpr TRect Representable{0, 0, 0x7FFF, 0x7FFF};
    std::vector<xcb_rectangle_t> rects;
    for (const TRect& rect : shape->Rects()) {
        const TRect r = Intersection(rect, Representable);
        if (!r.IsEmpty())
            rects.push_back({int16_t(r.Left), int16_t(r.Top), uint16_t(r.Width()), uint16_t(r.Height())});
    }
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, FWindow, 0, 0,
                         uint32_t(rects.size()), rects.data());
}

void TXcbSurface::Present(const TSurface& backBuffer, const TRegion& dirty) {
    const bool resizing = FBoundsPending;
    if (resizing) ResizePixmap({Dimension(FBounds.Width()), Dimension(FBounds.Height())});
    // During a resize the whole back buffer within the new pixmap is uploaded, dirty or not, so
    // the new size arrives with a complete picture.
    TRegion area(Intersection(backBuffer.BoundsRect(), Rect(0, 0, FPixmapSize.cx, FPixmapSize.cy)));
    if (!resizing) area &= dirty;
    const std::vector<TRect> rects = area.ColumnRects();
    for (size_t i = 0; i < rects.size(); ++i)
        FHost.Uploads().Upload(backBuffer, rects[i], FPixmap, FGC, i + 1 == rects.size());
    if (resizing)
        ApplyBounds(); // the new size shows with its picture
    else if (FMapRequested)
        CopyToWindow(area);
    // A window that is not yet mapped only gets its pixmap updated; once mapped, its background
    // shows the whole picture.
    if (FWanted && !FMapRequested) Map(); // the background shows the whole picture at once
    xcb_flush(FHost.Display().Connection());
}

void TXcbSurface::CopyToWindow(const TRegion& area) const {
    if (area.IsEmpty()) return;
    // One request through the region as clip: the window takes every changed part in the same step.
    std::vector<xcb_rectangle_t> clip;
    clip.reserve(area.Rects().size());
    for (const TRect& r : area.Rects())
        clip.push_back({int16_t(r.Left), int16_t(r.Top), uint16_t(r.Width()), uint16_t(r.Height())});
    xcb_connection_t* c = FHost.Display().Connection();
    // Each call replaces the clip left by the one before. For dirty squares at 0,0 and 90,90 of
    // size 10, the copy covers their 100x100 bounds, but only the two squares pass the clip.
    xcb_set_clip_rectangles(c, XCB_CLIP_ORDERING_YX_BANDED, FCopyGC, 0, 0, uint32_t(clip.size()), clip.data());
    const TRect b = area.Bounds();
    xcb_copy_area(c, FPixmap, FWindow, FCopyGC, int16_t(b.Left), int16_t(b.Top), int16_t(b.Left), int16_t(b.Top),
                  uint16_t(b.Width()), uint16_t(b.Height()));
}

void TXcbSurface::SetCursor(xcb_cursor_t cursor) const {
    // Not flushed here; the request goes out with the next flush.
    xcb_change_window_attributes(FHost.Display().Connection(), FWindow, XCB_CW_CURSOR, &cursor);
}

THostEvent TXcbSurface::Event(THostEvent::TKind kind) {
    THostEvent e;
    e.Kind = kind;
    e.Surface = this;
    return e;
}

THostEvent TXcbSurface::Configured(const xcb_configure_notify_event_t& e) {
    // What the server reported before it carried out our latest request is out of date.
    if (int16_t(uint16_t(e.sequence - uint16_t(FLastConfigureRequest))) < 0 || FBoundsPending) return {};
    TPoint origin{e.x, e.y};
    const bool synthetic = e.response_type & 0x80;
    // A sent event from the manager carries root coordinates. A real one under a frame is relative
    // to the frame, so the screen position is asked of the host.
    if (!synthetic && FParent && FParent != FHost.Display().Root()) origin = FHost.ScreenOrigin(FWindow);
    const TRect rect = Bounds(origin.X, origin.Y, e.width, e.height);
    if (rect == FBounds) return {};
    FBounds = rect;
    // The pixmap follows whatever size the manager chose.
    ResizePixmap({Dimension(rect.Width()), Dimension(rect.Height())});
    THostEvent result = Event(THostEvent::TKind::Configure);
    result.Bounds = rect;
    return result;
}

bool TXcbSurface::Reparented(xcb_window_t parent) {
    const xcb_window_t root = FHost.Display().Root();
    // True only when a window still shown drops from a frame to the root, not on its first
    // reparent or when it is hidden.
    const bool released = parent == root && FParent && FParent != root && FWanted;
    FParent = parent;
    return released;
}

THostEvent TXcbSurface::Mapped() {
    FMapped = true;
    // Focus wished for before the window was viewable is taken now.
    if (FFocusWanted) TakeFocus();
    return {};
}

THostEvent TXcbSurface::StateChanged() {
    const TXcbDisplay& d = FHost.Display();
    const std::vector<uint32_t> state = d.Cardinals(FWindow, d.Atoms().WmState, d.Atoms().WmState);
    // A missing WM_STATE property counts as not iconic.
    const bool iconic = !state.empty() && state[0] == IconicState;
    if (iconic == FIconic) return {};
    FIconic = iconic;
    return Event(iconic ? THostEvent::TKind::Minimized : THostEvent::TKind::Restored);
}

THostEvent TXcbSurface::TookInput() {
    if (!FIconic) return {};
    FIconic = false;
    return Event(THostEvent::TKind::Restored);
}
