/*
 * Emulates a desktop for tests without a display. Each surface keeps the pixels last presented to
 * it and registers itself in the host's stack (bottom first), which sets composition order and
 * which surface answers a screen-pixel query. Injected input becomes a queue of events, each
 * carrying the clock time that passes before it arrives; WaitEvent takes them in order and
 * advances the virtual clock. Host and surfaces point at each other, and whichever is destroyed
 * first unlinks itself from the other.
 */
#include "platform/host/headless/HeadlessHost.h"

#include "platform/ImageCodecs.h"
#include "platform/Messages.h"
#include "platform/ScreenLayer.h"

#include <algorithm>

namespace {

THostEvent MakeEvent(THostEvent::TKind kind) {
    THostEvent ev;
    ev.Kind = kind;
    return ev;
}

// Maps the held virtual keys to THostModifier bits; Shift and Control held give 1 | 2 = 3.
int HeldModifiers(const std::bitset<256>& held) {
    return (held[VK_SHIFT] ? HostShift : 0) | (held[VK_CONTROL] ? HostControl : 0) | (held[VK_MENU] ? HostAlt : 0);
}

} // namespace

// The pixel buffer is at least 1×1, so an empty rectangle still gives a surface. The surface joins
// the top of the stack when created, before any Show.
THeadlessSurface::THeadlessSurface(TSurfaceKind kind, const TRect& bounds, THeadlessHost& host)
    : FHost(&host), FKind(kind), FBounds(bounds),
      FPixels(std::max(1, bounds.Width()), std::max(1, bounds.Height())) {
    FHost->FStack.push_back(this);
}

// Clears the focus pointers so the host's read-back never returns a destroyed surface.
THeadlessSurface::~THeadlessSurface() {
    if (!FHost) return;
    std::erase(FHost->FStack, this);
    if (FHost->FFocused == this) FHost->FFocused = nullptr;
    if (FHost->FGivenFocus == this) FHost->FGivenFocus = nullptr;
}

// The buffer is resized only when the size changes, so a pure move keeps the presented pixels.
void THeadlessSurface::SetBounds(const TRect& screenRect) {
    if (screenRect.Size() != FBounds.Size())
        FPixels.SetSize(std::max(1, screenRect.Width()), std::max(1, screenRect.Height()));
    FBounds = screenRect;
}

// Only an activating show raises the surface. Under focus-on-show, every show queues focus events.
void THeadlessSurface::Show(bool activate) {
    FVisible = true;
    FMinimized = false;
    if (activate && FHost) FHost->ToTop(this);
    if (FHost) FHost->FocusShown(this);
}

void THeadlessSurface::Hide() {
    FVisible = false;
}
void THeadlessSurface::Minimize() {
    FMinimized = true;
}
void THeadlessSurface::Raise() {
    if (FHost) FHost->ToTop(this);
}

void THeadlessSurface::TakeFocus() {
    if (FHost) FHost->FGivenFocus = this;
}

// Only the dirty rectangles are copied, clipped to the back buffer; pixels outside them keep what
// earlier presents left. A dirty {10,10,20,20} copies 10 rows of 10 pixels.
void THeadlessSurface::Present(const TSurface& backBuffer, const TRegion& dirty) {
    if (FPixels.Width() != backBuffer.Width() || FPixels.Height() != backBuffer.Height())
        FPixels.SetSize(backBuffer.Width(), backBuffer.Height());
    for (const TRect& rect : dirty.Rects()) {
        const TRect r = Intersection(rect, backBuffer.BoundsRect());
        for (int y = r.Top; y < r.Bottom; ++y)
            std::copy_n(backBuffer.Row(y) + r.Left, r.Width(), FPixels.Row(y) + r.Left);
    }
    FLastPresented = dirty;
    ++FPresentCount;
}

THeadlessHost::THeadlessHost(TRect screen, TRect workArea) : FScreen(screen), FWorkArea(workArea) {}

// Surfaces may outlive the host. Clearing their back pointer makes their later calls and
// destructor skip it.
THeadlessHost::~THeadlessHost() {
    for (THeadlessSurface* s : FStack)
        s->FHost = nullptr;
}

std::unique_ptr<THostSurface> THeadlessHost::CreateSurface(TSurfaceKind kind, const TRect& screenRect) {
    return std::make_unique<THeadlessSurface>(kind, screenRect, *this);
}

// An empty queue answers Idle even when a deadline is given, so a waiting loop ends instead of
// blocking. With FNow 1000, a next event 500 ms away and a deadline of 1200, the clock moves to
// 1200, the event stays 300 ms away and None is returned.
THostEvent THeadlessHost::WaitEvent(std::optional<uint64_t> deadline) {
    if (FEvents.empty()) return MakeEvent(THostEvent::TKind::Idle);
    TQueued& next = FEvents.front();
    if (deadline && FNow + next.Advance > *deadline) {
        // The caller wants to be back before the event comes: time passes up to its deadline only.
        uint64_t passed = *deadline > FNow ? *deadline - FNow : 0;
        next.Advance -= passed;
        FNow += passed;
        return MakeEvent(THostEvent::TKind::None);
    }
    FNow += next.Advance;
    THostEvent ev = std::move(next.Event);
    FEvents.pop_front();
    // A delivered FocusIn records the focus; a FocusOut leaves it unchanged.
    if (ev.Kind == THostEvent::TKind::FocusIn) FGivenFocus = static_cast<THeadlessSurface*>(ev.Surface);
    // The cursor follows mouse events when they are delivered, not when they are injected.
    if (ev.Kind == THostEvent::TKind::MouseMove || ev.Kind == THostEvent::TKind::MouseDown ||
        ev.Kind == THostEvent::TKind::MouseUp || ev.Kind == THostEvent::TKind::Wheel)
        FCursorPos = ev.ScreenPos;
    return ev;
}

void THeadlessHost::MouseMove(TPoint screen, int buttons) {
    THostEvent ev = MakeEvent(THostEvent::TKind::MouseMove);
    ev.ScreenPos = screen;
    ev.Buttons = buttons;
    PushInput(ev);
}

void THeadlessHost::MouseDown(TPoint screen, int button) {
    THostEvent ev = MakeEvent(THostEvent::TKind::MouseDown);
    ev.ScreenPos = screen;
    ev.Button = button;
    PushInput(ev);
}

void THeadlessHost::MouseUp(TPoint screen, int button) {
    THostEvent ev = MakeEvent(THostEvent::TKind::MouseUp);
    ev.ScreenPos = screen;
    ev.Button = button;
    PushInput(ev);
}

void THeadlessHost::Click(TPoint screen, int button) {
    MouseMove(screen);
    MouseDown(screen, button);
    MouseUp(screen, button);
}

void THeadlessHost::Wheel(TPoint screen, int delta) {
    THostEvent ev = MakeEvent(THostEvent::TKind::Wheel);
    ev.ScreenPos = screen;
    ev.WheelDelta = delta;
    PushInput(ev);
}

void THeadlessHost::KeyDown(int virtualKey, bool repeat) {
    THostEvent ev = MakeEvent(THostEvent::TKind::KeyDown);
    ev.VirtualKey = virtualKey;
    ev.Repeat = repeat;
    PushInput(ev);
}

void THeadlessHost::KeyUp(int virtualKey) {
    THostEvent ev = MakeEvent(THostEvent::TKind::KeyUp);
    ev.VirtualKey = virtualKey;
    PushInput(ev);
}

// The modifiers are taken before this key is recorded: a Shift press carries no Shift bit, while
// its release does. The key code is masked to stay inside the 256-entry set.
void THeadlessHost::PushInput(THostEvent ev) {
    ev.Modifiers = HeldModifiers(FHeld);
    const int vk = ev.VirtualKey & 0xFF;
    if (ev.Kind == THostEvent::TKind::KeyDown) FHeld.set(size_t(vk));
    if (ev.Kind == THostEvent::TKind::KeyUp) FHeld.reset(size_t(vk));
    Push(std::move(ev));
}

// Only the held set changes and no event is queued; later input reports the key as up.
void THeadlessHost::ReleaseKeyElsewhere(int virtualKey) {
    FHeld.reset(size_t(virtualKey & 0xFF));
}

// The event's Keys reflect every earlier ReleaseKeyElsewhere.
void THeadlessHost::EndGrab() {
    THostEvent ev = MakeEvent(THostEvent::TKind::KeysHeld);
    ev.Keys = FHeld;
    Push(ev);
}

void THeadlessHost::KeyPress(int virtualKey) {
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

// Text goes through Push, not PushInput, so its Modifiers stay -1 (unknown).
void THeadlessHost::TypeText(const std::string& utf8) {
    THostEvent ev = MakeEvent(THostEvent::TKind::Text);
    ev.Text = utf8;
    Push(ev);
}

void THeadlessHost::RequestClose(THostSurface* surface) {
    THostEvent ev = MakeEvent(THostEvent::TKind::CloseRequest);
    ev.Surface = surface;
    Push(ev);
}

void THeadlessHost::RequestEnd() { Push(MakeEvent(THostEvent::TKind::Quit)); }

void THeadlessHost::FocusSurface(THostSurface* surface, bool focused) {
    THostEvent ev = MakeEvent(focused ? THostEvent::TKind::FocusIn : THostEvent::TKind::FocusOut);
    ev.Surface = surface;
    Push(ev);
}

// The surface takes the new bounds at once, before the window system sees the Configure event.
void THeadlessHost::ConfigureSurface(THeadlessSurface* surface, const TRect& bounds) {
    surface->SetBounds(bounds);
    THostEvent ev = MakeEvent(THostEvent::TKind::Configure);
    ev.Surface = surface;
    ev.Bounds = bounds;
    Push(ev);
}

void THeadlessHost::SetSurfaceMinimized(THeadlessSurface* surface, bool minimized) {
    surface->FMinimized = minimized;
    THostEvent ev = MakeEvent(minimized ? THostEvent::TKind::Minimized : THostEvent::TKind::Restored);
    ev.Surface = surface;
    Push(ev);
}

// The Wake event delivers nothing itself. Its advance moves the clock by `ms` when the loop
// reaches it.
void THeadlessHost::Pause(uint64_t ms) {
    Push(MakeEvent(THostEvent::TKind::Wake), ms);
}

// Both events are pushed to the front, so FocusOut then FocusIn come before any injected input.
// FFocused changes at once, before they are delivered.
void THeadlessHost::FocusShown(THeadlessSurface* s) {
    if (!FFocusOnShow || FFocused == s) return;
    THostEvent in = MakeEvent(THostEvent::TKind::FocusIn);
    in.Surface = s;
    FEvents.push_front({in, 0});
    if (FFocused) {
        THostEvent out = MakeEvent(THostEvent::TKind::FocusOut);
        out.Surface = FFocused;
        FEvents.push_front({out, 0});
    }
    FFocused = s;
}

void THeadlessHost::ToTop(THeadlessSurface* s) {
    std::erase(FStack, s);
    FStack.push_back(s);
}

// Surfaces are drawn from the bottom of the stack, so higher ones cover lower ones.
TSurface THeadlessHost::ComposeScreen() const {
    TSurface screen(FScreen.Width(), FScreen.Height(), 0);
    for (const THeadlessSurface* s : FStack)
        if (s->Visible())
            DrawScreenLayer(screen, s->Pixels(), s->Bounds().TopLeft() - FScreen.TopLeft(), s->Shape());
    return screen;
}

// Walks the stack from the top, skipping hidden or minimised surfaces and points outside a
// surface's bounds or shape. Returns 0 where no surface shows.
TPixel THeadlessHost::ScreenPixel(TPoint screen) const {
    for (auto it = FStack.rbegin(); it != FStack.rend(); ++it) {
        const THeadlessSurface* s = *it;
        TPoint local = screen - s->Bounds().TopLeft();
        if (!s->Visible() || !s->Bounds().Contains(screen) || (s->Shape() && !s->Shape()->Contains(local)))
            continue;
        return s->Pixels().Pixel(local.X, local.Y, 0);
    }
    return 0;
}

void THeadlessHost::SaveScreenPNG(const std::string& path) const {
    SavePNGFile(ComposeScreen(), path);
}
