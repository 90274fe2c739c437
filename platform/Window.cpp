/*
 * Implements a Win32-style window layer over a single global window system that maps handles to
 * windows, keeps each window's siblings in a z-order list from bottom (front) to top (back), and
 * backs each top-level window with a host surface and a back buffer that its child windows draw
 * into. Messages sent to a window can destroy it, so after every SendMessage the code looks the
 * handle up again before touching the window. Visible regions are cached against a tree generation
 * counter, so any change to geometry, style, visibility, shape or z-order must call
 * WindowTreeChanged. A window goes through WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE and the size
 * messages before it is first shown, and DestroyTree undoes this in a fixed order.
 */
#include "platform/Window.h"

#include "platform/Exception.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"
#include "platform/Painting.h"
#include "platform/WindowSystem.h"

#include <algorithm>
#include <cassert>

namespace {

// The one instance WS() returns: it holds the handle map, the top-level list, the class table,
// timers, and the posted and input queues.
TWindowSystem GWindowSystem;

// False for a handle that no longer names a window; also serves as the predicate that finds where
// the topmost band starts.
bool IsTopMost(HWND h) {
    TWindow* w = FindWindow(h);
    return w && (w->ExStyle & WS_EX_TOPMOST);
}

// Puts a window into a z-order list: at the top of its band (topmost windows above the others) or at the
// bottom.
void PlaceInZOrder(std::vector<HWND>& list, HWND hwnd, HWND insertAfter) {
    // Removing first means a window already in the list is moved rather than listed twice.
    std::erase(list, hwnd);
    if (insertAfter == HWND_BOTTOM) {
        list.insert(list.begin(), hwnd);
        return;
    }
    // A real window handle: hwnd goes just below it. If that window is not in the list, hwnd falls
    // through to the top of its band.
    if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
        auto it = std::find(list.begin(), list.end(), insertAfter);
        if (it != list.end()) {
            list.insert(it, hwnd); // insertAfter stays above
            return;
        }
    }
    // With list [A, B, T], where only T is topmost, a non-topmost C lands before T, giving [A, B,
    // C, T], while a topmost C goes after T.
    if (IsTopMost(hwnd)) {
        list.push_back(hwnd);
        return;
    }
    auto firstTopMost = std::find_if(list.begin(), list.end(), IsTopMost);
    list.insert(firstTopMost, hwnd);
}

// Owned top-level windows (popups, message boxes) stay above their owner, in their own order.
void KeepOwnedAbove(HWND owner) {
    // Collects the non-topmost windows owned by this one in their current order, takes them out,
    // and puts them back as a block directly above the owner.
    auto& tops = WS().TopLevels;
    std::vector<HWND> owned;
    for (HWND h : tops)
        if (TWindow* w = FindWindow(h); w && w->Owner == owner && !IsTopMost(h)) owned.push_back(h);
    if (owned.empty()) return;
    for (HWND h : owned)
        std::erase(tops, h);
    auto at = std::find(tops.begin(), tops.end(), owner);
    if (at == tops.end()) return;
    tops.insert(at + 1, owned.begin(), owned.end());
    for (HWND h : owned) {
        // Raising each in turn leaves the later ones above the earlier ones on the host, as in the
        // list; the recursion brings each owned window's own owned windows up after it.
        if (TWindow* w = FindWindow(h); w->Surface && (w->Style & WS_VISIBLE)) w->Surface->Raise();
        KeepOwnedAbove(h);
    }
}

// A window whose parent cannot be found is treated as top-level.
std::vector<HWND>& SiblingList(TWindow& w) {
    if (TWindow* p = FindWindow(w.Parent)) return p->Children;
    return WS().TopLevels;
}

void PlaceWindow(TWindow& w, HWND insertAfter) {
    // The topmost bit is set or cleared before placing, because PlaceInZOrder chooses the band
    // from it.
    if (insertAfter == HWND_TOPMOST) w.ExStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w.ExStyle &= ~WS_EX_TOPMOST;
    PlaceInZOrder(SiblingList(w), w.Handle, insertAfter);
    WindowTreeChanged();
    // Only top-level windows have owned windows to pull up.
    if (!w.IsChild()) KeepOwnedAbove(w.Handle);
}

// The window system draws every frame and caption itself, in the classic look, so the desktop adds none.
TSurfaceKind SurfaceKindOf(DWORD style, DWORD exStyle) {
    // Only popups that are no-activate or tool windows get the popup kind.
    if ((style & WS_POPUP) && (exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW))) return TSurfaceKind::Popup;
    return TSurfaceKind::Borderless;
}

void InvalidateWhole(TWindow& w) {
    // SizeRect covers the whole window, frame included, in its own coordinates.
    InvalidateWindowRegion(w, TRegion(w.SizeRect()), true, true, true);
}

// The part of the parent that a child covered, made to repaint (after a move, resize or hide).
void InvalidateUncovered(TWindow& w, const TRect& oldRect) {
    TWindow* parent = FindWindow(w.Parent);
    // A hidden window covered nothing, so nothing is repainted for it; callers that hide a window
    // call this before clearing WS_VISIBLE.
    if (!parent || !(w.Style & WS_VISIBLE)) return;
    // A child's Rect is relative to its parent's client area, and the shift by the client origin
    // puts it into the parent's window coordinates.
    TRegion area(oldRect.Offsetted(parent->Client.Left, parent->Client.Top));
    InvalidateWindowRegion(*parent, area, true, false, true);
}

} // namespace

void SendSizeMessages(TWindow& w) {
    HWND h = w.Handle;
    // WM_MOVE carries the client origin: for Rect at (100, 50) with Client starting at (4, 23), it
    // gets (104, 73).
    TPoint origin = w.Rect.TopLeft() + w.Client.TopLeft();
    SendMessage(h, WM_MOVE, 0, PointToLParam(origin));
    // The WM_MOVE handler may have destroyed the window.
    TWindow* again = FindWindow(h);
    if (!again) return;
    WPARAM kind = (again->Style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                  : (again->Style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                 : SIZE_RESTORED;
    SendMessage(h, WM_SIZE, kind, MAKELPARAM(again->Client.Width(), again->Client.Height()));
}

namespace {

// A top-level window has its back buffer from its first show (or its creation as a visible window) on: until
// then drawing on it reaches nothing, as on the desktop. `make` gives one to a window that has none.
void SizeBackBuffer(TWindow& w, bool make) {
    // Children have no surface. A window without a buffer gets one only when make is set.
    if (!w.Surface || (w.BackBuffer.IsEmpty() && !make)) return;
    // The size is held at one pixel or more each way even when the window is sized 0×0.
    w.BackBuffer.SetSize(std::max(1, w.Rect.Width()), std::max(1, w.Rect.Height()));
    // ComputeVisibleRegion depends on whether the buffer exists, so the cached regions must be
    // dropped.
    WindowTreeChanged();
}

void SyncTopLevelSurface(TWindow& w, bool sizeChanged) {
    // Only top-level windows have host surfaces, so a child's geometry lives only in its Rect.
    if (w.IsChild() || !w.Surface) return;
    w.Surface->SetBounds(w.Rect);
    if (sizeChanged) {
        SizeBackBuffer(w, false);
        // A resize makes the host take the shape again.
        if (w.Region) w.Surface->SetShape(w.Region);
    }
}

// DestroyOwned and DestroyTree call each other.
void DestroyTree(HWND hwnd);

// Returns a copy so callers can destroy or hide windows while they walk it.
std::vector<HWND> OwnedWindows(HWND owner) {
    std::vector<HWND> owned;
    for (HWND h : WS().TopLevels)
        if (TWindow* w = FindWindow(h); w && w->Owner == owner) owned.push_back(h);
    return owned;
}

void DestroyOwned(HWND owner) {
    for (HWND h : OwnedWindows(owner))
        DestroyTree(h);
}

void DestroyTree(HWND hwnd) {
    TWindow* w = FindWindow(hwnd);
    // The Destroying mark stops re-entry from handlers that call DestroyWindow on a window already
    // on its way out.
    if (!w || w->Destroying) return;
    w->Destroying = true;
    // Owned windows go first, while their owner still exists for their handlers.
    DestroyOwned(hwnd);
    if ((w = FindWindow(hwnd)) && (w->Style & WS_VISIBLE)) {
        TRect rect = w->Rect;
        InvalidateUncovered(*w, rect);
        if (w->Surface) w->Surface->Hide();
    }
    // Input state is cleared both before WM_DESTROY and after WM_NCDESTROY, since handlers in
    // between may set it again.
    ForgetInputWindow(hwnd);
    SendMessage(hwnd, WM_DESTROY);
    if (!(w = FindWindow(hwnd))) return;
    // A copy, because each child's own DestroyTree erases it from this list.
    std::vector<HWND> children = w->Children;
    for (HWND c : children)
        DestroyTree(c);
    SendMessage(hwnd, WM_NCDESTROY);
    if (!(w = FindWindow(hwnd))) return;
    std::erase(SiblingList(*w), hwnd);
    WindowTreeChanged();
    // Timers and queued messages for the handle are dropped so nothing is later delivered to a
    // window that no longer exists.
    std::erase_if(WS().Timers, [&](const TTimerEntry& t) { return t.Hwnd == hwnd; });
    std::erase_if(WS().Posted, [&](const MSG& m) { return m.hwnd == hwnd; });
    std::erase_if(WS().Input, [&](const MSG& m) { return m.hwnd == hwnd; });
    ForgetInputWindow(hwnd);
    // This frees the TWindow, so no pointer to it may be used after this line.
    WS().Windows.erase(hwnd);
}

} // namespace

TWindowSystem& WS() {
    return GWindowSystem;
}

TWindow* FindWindow(HWND hwnd) {
    auto& windows = WS().Windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}

TWindow& TopLevelOf(TWindow& w) {
    TWindow* cur = &w;
    while (cur->IsChild()) {
        TWindow* p = FindWindow(cur->Parent);
        // The climb stops at a child whose parent is missing, and returns that child.
        if (!p) break;
        cur = p;
    }
    return *cur;
}

TPoint OffsetInTopLevel(const TWindow& w) {
    TPoint offset;
    const TWindow* cur = &w;
    while (cur->IsChild()) {
        const TWindow* p = FindWindow(cur->Parent);
        if (!p) break;
        // Each level adds its position in the parent's client area plus that client area's offset:
        // a child at (10, 5) in a top-level window whose client starts at (4, 23) gets (14, 28).
        offset = offset + cur->Rect.TopLeft() + p->Client.TopLeft();
        cur = p;
    }
    return offset;
}

void WindowTreeChanged() {
    // The caches in VisibleRegion compare against this counter.
    ++WS().TreeGeneration;
}

namespace {

// The result is in the window's own coordinates, with its top-left corner at (0, 0).
TRegion ComputeVisibleRegion(const TWindow& w, bool clipChildren) {
    // A hidden child shows nothing; a hidden top-level window that has shown before still paints into its
    // back buffer.
    if (w.IsChild() && !(w.Style & WS_VISIBLE)) return {};
    TRegion visible(w.SizeRect());
    if (w.Region) visible &= *w.Region;
    if (clipChildren) {
        for (HWND c : w.Children) {
            const TWindow* child = FindWindow(c);
            if (!child || !(child->Style & WS_VISIBLE)) continue;
            // Children are placed in their parent's client area, so each child's rect is shifted
            // by the client origin; a shaped child's region, given in the child's coordinates, is
            // shifted by the child's origin as well.
            TRegion area(child->Rect.Offsetted(w.Client.Left, w.Client.Top));
            if (child->Region) {
                TRegion shaped = *child->Region;
                shaped.Offset(child->Rect.Left + w.Client.Left, child->Rect.Top + w.Client.Top);
                area &= shaped;
            }
            visible -= area;
        }
    }
    // Walk up: each ancestor's client area (and region) limits what shows, and siblings above may cover.
    const TWindow* cur = &w;
    TPoint offset; // the window's origin in the coordinates of the parent reached
    while (cur->IsChild()) {
        const TWindow* parent = FindWindow(cur->Parent);
        if (!parent) break;
        offset = offset + cur->Rect.TopLeft() + parent->Client.TopLeft();
        // A hidden ancestor child hides everything below it.
        if (parent->IsChild() && !(parent->Style & WS_VISIBLE)) return {};
        TRegion limit(parent->Client);
        if (parent->Region) limit &= *parent->Region;
        // The ancestor's client area is in its own window coordinates, and subtracting the
        // accumulated offset brings it into this window's coordinates.
        limit.Offset(-offset.X, -offset.Y);
        visible &= limit;
        if (cur->Style & WS_CLIPSIBLINGS) {
            auto& sibs = parent->Children;
            auto it = std::find(sibs.begin(), sibs.end(), cur->Handle);
            // Siblings listed after this one are above it in z-order. If this one is not found, no
            // sibling is subtracted.
            for (auto above = it == sibs.end() ? it : it + 1; above != sibs.end(); ++above) {
                const TWindow* s = FindWindow(*above);
                if (!s || !(s->Style & WS_VISIBLE)) continue;
                TRegion area(
                    s->Rect.Offsetted(parent->Client.Left - offset.X, parent->Client.Top - offset.Y));
                visible -= area;
            }
        }
        cur = parent;
    }
    // A top-level window that has not shown yet has no back buffer to draw on.
    if (!cur->IsChild() && cur->BackBuffer.IsEmpty()) return {};
    return visible;
}

} // namespace

// Every DC asks for this, some thirty a click: the walk and its region arithmetic are kept until the tree
// changes.
TRegion VisibleRegion(const TWindow& w, bool clipChildren) {
    // Two caches, one for each clipChildren value, since the two results differ.
    TWindow::TVisibleCache& cache = w.Visible[clipChildren ? 1 : 0];
    if (cache.Generation == WS().TreeGeneration) {
        // In debug builds each cache hit is checked against a fresh computation, which catches a
        // change that did not bump the generation.
        assert(cache.Region == ComputeVisibleRegion(w, clipChildren) && "a change missed WindowTreeChanged");
        return cache.Region;
    }
    cache.Region = ComputeVisibleRegion(w, clipChildren);
    cache.Generation = WS().TreeGeneration;
    return cache.Region;
}

bool RegisterClass(const WNDCLASS& wc) {
    // A class with an empty name is rejected. Registering a name again replaces the class for
    // later windows only, since existing windows keep their own shared pointer.
    if (wc.Name.empty()) return false;
    WS().Classes[wc.Name] = std::make_shared<const WNDCLASS>(wc);
    return true;
}

HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, void* createParams) {
    auto cls = WS().Classes.find(className);
    if (cls == WS().Classes.end())
        throw EInvalidOperation("Cannot create a window of the unregistered class \"" + className + "\"");
    if ((style & WS_CHILD) && !FindWindow(parent))
        throw EInvalidOperation("A child window of class \"" + className + "\" needs a parent window");
    auto w = std::make_unique<TWindow>();
    // Handles come from an increasing counter, not from freed ones.
    HWND h = reinterpret_cast<HWND>(WS().NextHandle++);
    w->Handle = h;
    w->Class = cls->second;
    // A class without a window procedure gets DefWindowProc.
    w->Proc = cls->second->WndProc ? cls->second->WndProc : TWndProc(DefWindowProc);
    w->Style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE); // showing sets them
    w->ExStyle = exStyle;
    w->Text = windowName;
    // Negative sizes become zero.
    w->Rect = Bounds(x, y, std::max(0, width), std::max(0, height));
    w->RestoreRect = w->Rect;
    // The parent argument names the parent of a child; for a top-level window it names the owner,
    // raised to its top-level root, so owners are always top-level.
    if (style & WS_CHILD)
        w->Parent = parent;
    else
        w->Owner = parent ? GetAncestorRoot(parent) : nullptr;
    TWindow& ref = *w;
    WS().Windows.emplace(h, std::move(w));
    // The window is placed on top before any message goes out, so handlers already find it in its
    // sibling list.
    PlaceWindow(ref, HWND_TOP);
    if (!ref.IsChild()) {
        ref.Surface = Host().CreateSurface(SurfaceKindOf(style, exStyle), ref.Rect);
        ref.Surface->SetTitle(windowName);
        if (ref.Owner) ref.Surface->SetOwner(GetHostSurface(ref.Owner));
        // A window created visible gets its back buffer now, so painting during creation has
        // somewhere to land.
        if (style & WS_VISIBLE) SizeBackBuffer(ref, true);
    }
    CREATESTRUCT cs{createParams, parent, ref.Rect, style, exStyle, className, windowName};
    // A first client area from the default layout lets WM_NCCREATE handlers see one; RecalcClient
    // afterwards lets WM_NCCALCSIZE replace it.
    ref.Client = NonClientLayout(style, exStyle, ref.Rect.Size()).Client;
    WindowTreeChanged();
    // A zero from WM_NCCREATE or -1 from WM_CREATE cancels creation: the window is destroyed and
    // nullptr is returned.
    if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyTree(h);
        return nullptr;
    }
    if (TWindow* again = FindWindow(h)) RecalcClient(*again);
    if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyTree(h);
        return nullptr;
    }
    TWindow* created = FindWindow(h);
    if (!created) return nullptr;
    // The size messages go out before the first show, which then sets the visible and maximised
    // bits that were stripped above.
    SendSizeMessages(*created);
    if (style & WS_VISIBLE) ShowWindow(h, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
    // Handlers run during the show may have destroyed the window.
    return IsWindow(h) ? h : nullptr;
}

bool DestroyWindow(HWND hwnd) {
    if (!FindWindow(hwnd)) return false;
    DestroyTree(hwnd);
    return true;
}

bool IsWindow(HWND hwnd) {
    return FindWindow(hwnd) != nullptr;
}

TWndProc GetWindowProc(HWND hwnd) {
    TWindow* w = FindWindow(hwnd);
    return w ? w->Proc : TWndProc();
}

TWndProc SetWindowProc(HWND hwnd, TWndProc proc) {
    TWindow* w = FindWindow(hwnd);
    if (!w) return {};
    TWndProc previous = std::move(w->Proc);
    // An empty procedure resets to DefWindowProc, so a window always has one; the previous
    // procedure is returned so a subclass can chain to it through CallWindowProc.
    w->Proc = proc ? std::move(proc) : TWndProc(DefWindowProc);
    return previous;
}

LRESULT CallWindowProc(const TWndProc& proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // An empty procedure falls back to DefWindowProc.
    return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

DWORD GetWindowStyle(HWND hwnd) {
    TWindow* w = FindWindow(hwnd);
    return w ? w->Style : 0;
}

DWORD GetWindowExStyle(HWND hwnd) {
    TWindow* w = FindWindow(hwnd);
    return w ? w->ExStyle : 0;
}

namespace {

void FrameChanged(HWND hwnd) {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

void SetWindowStyle(HWND hwnd, DWORD style) {
    TWindow* w = FindWindow(hwnd);
    if (!w) return;
    // Visibility, disabled state and the child bit change only through their own calls.
    constexpr DWORD kept = WS_VISIBLE | WS_DISABLED | WS_CHILD | WS_MINIMIZE | WS_MAXIMIZE;
    // The kept bits come from the current style, so passing WS_VISIBLE to a hidden window does not
    // show it.
    style = (style & ~kept) | (w->Style & kept);
    if (style == w->Style) return;
    w->Style = style;
    WindowTreeChanged();
    // FrameChanged runs SetWindowPos with SWP_FRAMECHANGED, which recalculates the client area and
    // repaints.
    FrameChanged(hwnd);
}

void SetWindowExStyle(HWND hwnd, DWORD exStyle) {
    TWindow* w = FindWindow(hwnd);
    if (!w || w->ExStyle == exStyle) return;
    // Toggling WS_EX_TOPMOST moves the window to the top of its new band; the bit is already
    // stored when PlaceWindow runs.
    bool topMostChanged = (w->ExStyle ^ exStyle) & WS_EX_TOPMOST;
    w->ExStyle = exStyle;
    if (topMostChanged) PlaceWindow(*w, HWND_TOP);
    FrameChanged(hwnd);
}

std::string GetWindowText(HWND hwnd) {
    if (!IsWindow(hwnd)) return {};
    // The buffer is one byte longer than the reported length, to hold the terminator; a negative
    // length counts as zero.
    std::string text(size_t(std::max<LRESULT>(0, SendMessage(hwnd, WM_GETTEXTLENGTH))) + 1, '\0');
    LRESULT copied = SendMessage(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    // The copied count is clamped to the buffer, so a handler reporting more cannot grow the
    // string. A length of 5 gives a 6-byte buffer, and 5 copied bytes give a 5-character result.
    text.resize(size_t(std::clamp<LRESULT>(copied, 0, LRESULT(text.size()) - 1)));
    return text;
}

bool SetWindowText(HWND hwnd, const std::string& utf8) {
    // A nonzero result from WM_SETTEXT means success.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(utf8.c_str())) != 0;
}

void StoreWindowText(TWindow& w, const std::string& utf8) {
    w.Text = utf8;
    if (w.Surface) w.Surface->SetTitle(utf8);
    // Only a window with every WS_CAPTION bit set has its frame redrawn for the new title.
    if ((w.Style & WS_CAPTION) == WS_CAPTION)
        RedrawWindow(w.Handle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// Returns the number of bytes copied, not counting the terminator; a null or zero-size buffer
// copies nothing.
LRESULT CopyTextToBuffer(std::string_view utf8, size_t bufferSize, char* buffer) {
    if (!buffer || bufferSize == 0) return 0;
    size_t n = std::min(utf8.size(), bufferSize - 1);
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut backs off to the
    // character's first byte. With "aé" (61 C3 A9) and a 3-byte buffer, n starts at 2, steps back
    // to 1, and "a" is returned with count 1.
    while (n > 0 && n < utf8.size() && (uint8_t(utf8[n]) & 0xC0) == 0x80)
        --n; // whole characters only
    std::copy_n(utf8.data(), n, buffer);
    buffer[n] = '\0';
    return LRESULT(n);
}

LRESULT CopyWindowText(const TWindow& w, size_t bufferSize, char* buffer) {
    return CopyTextToBuffer(w.Text, bufferSize, buffer);
}

std::string GetClassName(HWND hwnd) {
    TWindow* w = FindWindow(hwnd);
    return w ? w->Class->Name : std::string();
}

void* GetWindowUserData(HWND hwnd) {
    TWindow* w = FindWindow(hwnd);
    return w ? w->UserData : nullptr;
}

void SetWindowUserData(HWND hwnd, void* data) {
    if (TWindow* w = FindWindow(hwnd)) w->UserData = data;
}

HWND GetParent(HWND hwnd) {
    TWindow* w = FindWindow(hwnd);
    if (!w) return nullptr;
    // Children report their parent and top-level windows their owner, as the platform does.
    return w->IsChild() ? w->Parent : w->Owner;
}

HWND GetAncestorRoot(HWND hwnd) {
    TWindow* w = FindWindow(hwnd);
    return w ? TopLevelOf(*w).Handle : nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent) {
    TWindow* w = FindWindow(hwnd);
    TWindow* np = FindWindow(newParent);
    // Only child windows can move, and never under themselves or one of their descendants, which
    // would make a cycle.
    if (!w || !w->IsChild() || !np || hwnd == newParent || IsChild(hwnd, newParent)) return nullptr;
    HWND old = w->Parent;
    // The old parent repaints the area the window covered before the window leaves its list. The
    // Rect is kept, so the window now sits at that position in the new parent's client area.
    InvalidateUncovered(*w, w->Rect);
    std::erase(SiblingList(*w), hwnd);
    w->Parent = newParent;
    PlaceInZOrder(np->Children, hwnd, HWND_TOP);
    WindowTreeChanged();
    InvalidateWhole(*w);
    return old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    TWindow* w = FindWindow(hwnd);
    if (!w) return nullptr;
    if (cmd == GW_OWNER) return w->Owner;
    // GW_CHILD gives the topmost child, the last in the list.
    if (cmd == GW_CHILD) return w->Children.empty() ? nullptr : w->Children.back();
    // The platform lists siblings from the top of the z-order down.
    auto& list = SiblingList(*w);
    auto it = std::find(list.begin(), list.end(), hwnd);
    switch (cmd) {
    case GW_HWNDFIRST:
        // Lists run bottom to top, so the platform's first sibling is the last element and "next"
        // (lower) is the element before.
        return list.back();
    case GW_HWNDLAST:
        return list.front();
    case GW_HWNDNEXT:
        return it == list.begin() ? nullptr : *(it - 1);
    case GW_HWNDPREV:
        return it + 1 == list.end() ? nullptr : *(it + 1);
    default:
        return nullptr;
    }
}

void SetWindowOwner(HWND hwnd, HWND owner) {
    TWindow* w = FindWindow(hwnd);
    if (!w || w->IsChild()) return;
    // The owner is raised to its top-level root, as in CreateWindowEx.
    owner = owner ? GetAncestorRoot(owner) : nullptr;
    if (owner == hwnd || w->Owner == owner) return;
    // No owner may come to be owned by its own window.
    for (TWindow* o = FindWindow(owner); o; o = FindWindow(o->Owner))
        if (o->Handle == hwnd) return;
    w->Owner = owner;
    if (w->Surface) w->Surface->SetOwner(GetHostSurface(owner));
    if (owner) KeepOwnedAbove(owner);
    WindowTreeChanged();
}

std::vector<HWND> GetChildren(HWND hwnd) {
    TWindow* w = FindWindow(hwnd);
    return w ? w->Children : std::vector<HWND>();
}

std::vector<HWND> GetTopLevelWindows() {
    return WS().TopLevels;
}

bool IsChild(HWND parent, HWND hwnd) {
    TWindow* w = FindWindow(hwnd);
    // True at any depth of the parent chain; owners do not count.
    while (w && w->IsChild()) {
        if (w->Parent == parent) return true;
        w = FindWindow(w->Parent);
    }
    return false;
}

HWND GetDesktopWindow() {
    // The desktop is represented by nullptr, which MapWindowPoint treats as screen coordinates.
    return nullptr;
}

TRect GetWindowRect(HWND hwnd) {
    TWindow* w = FindWindow(hwnd);
    if (!w) return {};
    TWindow& top = TopLevelOf(*w);
    TPoint offset = OffsetInTopLevel(*w);
    // A top-level Rect is in screen coordinates, so the screen rect is the top-level origin plus
    // the window's offset within it.
    return w->SizeRect().Offsetted(top.Rect.Left + offset.X, top.Rect.Top + offset.Y);
}

TRect GetClientRect(HWND hwnd) {
    TWindow* w = FindWindow(hwnd);
    // The client rect is always given at (0, 0).
    return w ? TRect{0, 0, w->Client.Width(), w->Client.Height()} : TRect{};
}

TPoint ClientToScreen(HWND hwnd, TPoint p) {
    TWindow* w = FindWindow(hwnd);
    if (!w) return p;
    TRect r = GetWindowRect(hwnd);
    // The screen position is the window's screen origin plus the client origin inside the window.
    return p + r.TopLeft() + w->Client.TopLeft();
}

TPoint ScreenToClient(HWND hwnd, TPoint p) {
    TWindow* w = FindWindow(hwnd);
    if (!w) return p;
    TRect r = GetWindowRect(hwnd);
    return p - r.TopLeft() - w->Client.TopLeft();
}

TPoint MapWindowPoint(HWND from, HWND to, TPoint p) {
    TPoint screen = from ? ClientToScreen(from, p) : p;
    return to ? ScreenToClient(to, screen) : screen;
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : UINT(SWP_NOREDRAW)));
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    TWindow* w = FindWindow(hwnd);
    if (!w) return false;
    WINDOWPOS pos{hwnd, insertAfter, x, y, width, height, flags};
    // Fields that the flags leave alone are filled with current values, so the
    // WM_WINDOWPOSCHANGING handler sees a full position, and the values it leaves in pos are the
    // ones applied.
    if (flags & SWP_NOMOVE) pos.x = w->Rect.Left, pos.y = w->Rect.Top;
    if (flags & SWP_NOSIZE) pos.cx = w->Rect.Width(), pos.cy = w->Rect.Height();
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = FindWindow(hwnd))) return false;
    TRect oldRect = w->Rect;
    TRect newRect = Bounds(pos.x, pos.y, std::max(0, pos.cx), std::max(0, pos.cy));
    bool moved = newRect.TopLeft() != oldRect.TopLeft();
    bool sized = newRect.Size() != oldRect.Size();
    // Geometry work runs only on a real move or resize, or on a frame change.
    if (moved || sized || (flags & SWP_FRAMECHANGED)) {
        // The parent repaints the area the window left, taken before Rect changes.
        if (!(flags & SWP_NOREDRAW)) InvalidateUncovered(*w, oldRect);
        w->Rect = newRect;
        WindowTreeChanged();
        if (sized || (flags & SWP_FRAMECHANGED)) RecalcClient(*w);
        if (!(w = FindWindow(hwnd))) return false;
        SyncTopLevelSurface(*w, sized);
        // A moved top-level window is not invalidated, since its host surface moves with its back
        // buffer intact; a moved child must repaint at its new place.
        if (!(flags & SWP_NOREDRAW) && (sized || w->IsChild() || (flags & SWP_FRAMECHANGED)))
            InvalidateWhole(*w);
    }
    if (!(flags & SWP_NOZORDER)) {
        // insertAfter is read from pos, so the WM_WINDOWPOSCHANGING handler may change it.
        if (w->Surface && (w->Style & WS_VISIBLE) && pos.hwndInsertAfter != HWND_BOTTOM) w->Surface->Raise();
        PlaceWindow(*w, pos.hwndInsertAfter);
        if (w->IsChild()) InvalidateWhole(*w);
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    if (!FindWindow(hwnd)) return false;
    // WM_WINDOWPOSCHANGED is sent only when geometry or frame changed, and it carries the final
    // rect after clamping.
    if (moved || sized || (flags & SWP_FRAMECHANGED)) {
        pos.x = newRect.Left, pos.y = newRect.Top, pos.cx = newRect.Width(), pos.cy = newRect.Height();
        SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    }
    return IsWindow(hwnd);
}

namespace {

// A window shown while its owner is disabled holds that one modally.
bool HoldsOwnerDisabled(const TWindow& w) {
    // Used to mark the host surface as modal when a window shows while its owner is disabled.
    return w.Owner && !IsWindowEnabled(w.Owner);
}

void SetVisible(HWND hwnd, bool visible, bool activate, int status = 0) {
    TWindow* w = FindWindow(hwnd);
    // Nothing happens when the window is already in the requested state.
    if (!w || bool(w->Style & WS_VISIBLE) == visible) return;
    // The back buffer is made before WM_SHOWWINDOW so that painting done by its handler reaches
    // it.
    if (visible) SizeBackBuffer(*w, true);
    SendMessage(hwnd, WM_SHOWWINDOW, visible, status);
    if (!(w = FindWindow(hwnd))) return;
    if (visible) {
        // WS_VISIBLE is set before invalidating, because a hidden child has an empty visible
        // region.
        w->Style |= WS_VISIBLE;
        WindowTreeChanged();
        InvalidateWhole(*w);
        if (w->Surface) {
            if (w->Region) w->Surface->SetShape(w->Region);
            w->Surface->SetModal(HoldsOwnerDisabled(*w));
            w->Surface->Show(activate);
        }
        // Only top-level windows without WS_EX_NOACTIVATE are activated.
        if (activate && !w->IsChild() && !(w->ExStyle & WS_EX_NOACTIVATE)) ActivateWindow(hwnd, WA_ACTIVE);
    } else {
        // The parent repaint happens before WS_VISIBLE is cleared, since InvalidateUncovered
        // ignores hidden windows.
        InvalidateUncovered(*w, w->Rect);
        w->Style &= ~WS_VISIBLE;
        WindowTreeChanged();
        if (w->Surface) w->Surface->Hide();
        ForgetInputWindow(hwnd);
    }
}

TRect MaximizedRect() {
    return Host().WorkArea();
}

// A minimised window's owned windows, at any depth, leave the screen with it and come back with it.
void HideOwned(HWND owner) {
    // Deeper owned windows are hidden first. HiddenWithOwner marks the ones this hid, so ShowOwned
    // brings back those alone and not windows the program hid itself.
    for (HWND h : OwnedWindows(owner)) {
        if (!IsWindowVisible(h)) continue;
        HideOwned(h);
        SetVisible(h, false, false, SW_PARENTCLOSING);
        if (TWindow* w = FindWindow(h)) w->HiddenWithOwner = true;
    }
}

void ShowOwned(HWND owner) {
    for (HWND h : OwnedWindows(owner)) {
        TWindow* w = FindWindow(h);
        if (!w || !w->HiddenWithOwner) continue;
        w->HiddenWithOwner = false;
        SetVisible(h, true, false, SW_PARENTOPENING);
        ShowOwned(h);
    }
}

void SetState(HWND hwnd, DWORD state) {
    TWindow* w = FindWindow(hwnd);
    if (!w) return;
    DWORD old = w->Style & (WS_MINIMIZE | WS_MAXIMIZE);
    // state is 0 for normal, WS_MINIMIZE or WS_MAXIMIZE.
    if (old == state) return;
    // The normal rect is saved only when leaving the normal state, so going from maximised to
    // minimised keeps it.
    if (!old) w->RestoreRect = w->Rect;
    if (state == WS_MINIMIZE) w->RestoreMaximized = old == WS_MAXIMIZE;
    w->Style = (w->Style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
    WindowTreeChanged();
    // Leaving the minimised state shows the host surface again without activating it.
    if ((old & WS_MINIMIZE) && w->Surface && (w->Style & WS_VISIBLE)) w->Surface->Show(false);
    TRect target =
        state == WS_MAXIMIZE ? (w->IsChild() ? GetClientRect(w->Parent) : MaximizedRect()) : w->RestoreRect;
    // Minimising keeps Rect as it is: owned windows are hidden, the host surface is minimised, and
    // WM_SIZE reports SIZE_MINIMIZED.
    if (state == WS_MINIMIZE) {
        HideOwned(hwnd);
        if (!(w = FindWindow(hwnd))) return;
        if (w->Surface) w->Surface->Minimize();
        SendSizeMessages(*w);
        return;
    }
    SetWindowPos(hwnd, nullptr, target.Left, target.Top, target.Width(), target.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Size messages go out only when the final size matches the target, which a
    // WM_WINDOWPOSCHANGING handler may have changed.
    if ((w = FindWindow(hwnd)) && w->Rect.Size() == target.Size()) SendSizeMessages(*w);
    if (old & WS_MINIMIZE) ShowOwned(hwnd);
}

// A restore brings a window minimised from maximised back maximised.
DWORD RestoredState(const TWindow& w) {
    // Restoring a window minimised from maximised brings it back maximised; anything else restores
    // to normal.
    return (w.Style & WS_MINIMIZE) && w.RestoreMaximized ? DWORD(WS_MAXIMIZE) : DWORD(0);
}

} // namespace

bool ShowWindow(HWND hwnd, int cmd) {
    TWindow* w = FindWindow(hwnd);
    if (!w) return false;
    // The result is whether the window was visible before the call.
    bool wasVisible = w->Style & WS_VISIBLE;
    w->HiddenWithOwner = false; // what the program asks replaces what the owner's minimise did
    switch (cmd) {
    case SW_HIDE:
        SetVisible(hwnd, false, false);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        // The state changes before the show, so the window appears at its new size.
        SetState(hwnd, WS_MINIMIZE);
        SetVisible(hwnd, true, false);
        break;
    case SW_SHOWMAXIMIZED:
        SetState(hwnd, WS_MAXIMIZE);
        SetVisible(hwnd, true, true);
        break;
    case SW_RESTORE:
        SetState(hwnd, RestoredState(*w));
        SetVisible(hwnd, true, true);
        break;
    case SW_SHOWNORMAL:
        SetState(hwnd, 0);
        SetVisible(hwnd, true, true);
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        SetVisible(hwnd, true, false);
        break;
    default:
        // Every other command, SW_SHOW among them, shows and activates without changing the state.
        SetVisible(hwnd, true, true);
        break;
    }
    return wasVisible;
}

bool IsWindowVisible(HWND hwnd) {
    TWindow* w = FindWindow(hwnd);
    // Visible only when the window and every ancestor up to its top-level window are visible; a
    // child whose parent is missing counts as hidden.
    while (w) {
        if (!(w->Style & WS_VISIBLE)) return false;
        if (!w->IsChild()) return true;
        w = FindWindow(w->Parent);
    }
    return false;
}

bool IsWindowEnabled(HWND hwnd) {
    TWindow* w = FindWindow(hwnd);
    return w && !(w->Style & WS_DISABLED);
}

bool EnableWindow(HWND hwnd, bool enable) {
    TWindow* w = FindWindow(hwnd);
    if (!w) return false;
    bool wasDisabled = w->Style & WS_DISABLED;
    // Returns whether the window was disabled before the call; a call that changes nothing sends
    // no message.
    if (wasDisabled == !enable) return wasDisabled;
    if (enable)
        w->Style &= ~WS_DISABLED;
    else {
        w->Style |= WS_DISABLED;
        // Focus and capture leave a window as it is disabled, including focus on any of its
        // descendants.
        if (GetFocus() == hwnd || IsChild(hwnd, GetFocus())) SetFocus(nullptr);
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    SendMessage(hwnd, WM_ENABLE, enable, 0);
    // Windows with scroll bars have their frame redrawn for the new state.
    if ((w = FindWindow(hwnd)) && (w->Style & (WS_HSCROLL | WS_VSCROLL)))
        RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    return wasDisabled;
}

bool IsIconic(HWND hwnd) {
    return GetWindowStyle(hwnd) & WS_MINIMIZE;
}
bool IsZoomed(HWND hwnd) {
    return GetWindowStyle(hwnd) & WS_MAXIMIZE;
}

bool BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void SetWindowRgn(HWND hwnd, std::optional<TRegion> region, bool redraw) {
    TWindow* w = FindWindow(hwnd);
    if (!w) return;
    // The old shape's area is invalidated in the parent before the region is replaced; nullopt
    // removes the shape.
    if (redraw) InvalidateUncovered(*w, w->Rect);
    w->Region = std::move(region);
    WindowTreeChanged();
    if (w->Surface) w->Surface->SetShape(w->Region);
    if (redraw) InvalidateWhole(*w);
}

std::optional<TRegion> GetWindowRgn(HWND hwnd) {
    TWindow* w = FindWindow(hwnd);
    return w ? w->Region : std::nullopt;
}

namespace {

// The deepest visible window under a point, asking each candidate's WM_NCHITTEST; HTTRANSPARENT passes the
// point on to what lies below.
HWND HitTestIn(const std::vector<HWND>& list, TPoint screen, int* hitCode) {
    // Walks from the top of the z-order down and skips hidden and minimised windows.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        TWindow* w = FindWindow(*it);
        if (!w || !(w->Style & WS_VISIBLE) || (w->Style & WS_MINIMIZE)) continue;
        // A disabled child is skipped, so the point falls to the window beneath it, usually the
        // parent.
        if (w->IsChild() && (w->Style & WS_DISABLED)) continue; // its parent answers for it
        TRect r = GetWindowRect(*it);
        if (!r.Contains(screen)) continue;
        TPoint local = screen - r.TopLeft();
        // The region is in window coordinates, so a point outside the shape misses the window.
        if (w->Region && !w->Region->Contains(local)) continue;
        // Children are searched only for an enabled window and a point inside its client area; the
        // list is copied because WM_NCHITTEST handlers may change the tree.
        if (!(w->Style & WS_DISABLED) && w->Client.Contains(local)) {
            std::vector<HWND> children = w->Children;
            if (HWND child = HitTestIn(children, screen, hitCode)) return child;
        }
        HWND h = *it;
        int code =
            (w->Style & WS_DISABLED) ? HTERROR : int(SendMessage(h, WM_NCHITTEST, 0, PointToLParam(screen)));
        // HTTRANSPARENT passes the point on to the windows below in the same list.
        if (code == HTTRANSPARENT) continue;
        if (hitCode) *hitCode = code;
        return h;
    }
    return nullptr;
}

} // namespace

HWND WindowFromPoint(TPoint screen) {
    // A copy of the top-level list, since hit-test handlers may change it.
    return HitTestIn(std::vector<HWND>(WS().TopLevels), screen, nullptr);
}

HWND WindowHitTest(TPoint screen, int& hitCode) {
    hitCode = HTNOWHERE;
    return HitTestIn(std::vector<HWND>(WS().TopLevels), screen, &hitCode);
}

HWND ChildWindowFromPoint(HWND parent, TPoint client) {
    TWindow* w = FindWindow(parent);
    if (!w) return nullptr;
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it)
        if (TWindow* c = FindWindow(*it); c && c->Rect.Contains(client)) return *it;
    return parent;
}

void SetWindowIcon(HWND hwnd, const TSurface& icon) {
    if (TWindow* w = FindWindow(hwnd); w && w->Surface) w->Surface->SetIcon(icon);
}

THostSurface* GetHostSurface(HWND hwnd) {
    TWindow* w = FindWindow(hwnd);
    return w ? w->Surface.get() : nullptr;
}

void RecalcClient(TWindow& w) {
    HWND h = w.Handle;
    NCCALCSIZE_PARAMS params;
    params.Rgrc[0] = w.Rect;
    // The handler gets the window rect in its parent's coordinates and shrinks Rgrc[0] to the
    // client area.
    SendMessage(h, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&params));
    TWindow* again = FindWindow(h);
    if (!again) return;
    TRect client = params.Rgrc[0].Offsetted(-again->Rect.Left, -again->Rect.Top);
    // The client area is turned into window coordinates and clipped to the window: Rect (100, 50,
    // 300, 250) with an answer of (104, 73, 296, 246) gives Client (4, 23, 196, 196).
    again->Client = Intersection(client, again->SizeRect());
    // An empty client area becomes a zero-size rect at its computed corner, which keeps a client
    // origin for coordinate mapping.
    if (again->Client.IsEmpty()) again->Client = TRect{client.Left, client.Top, client.Left, client.Top};
    WindowTreeChanged();
    // What was left to paint of a larger client area must not reach into the frame or scroll bars now there.
    again->Update &= TRegion(again->Client);
    // With nothing left to paint, no erase is pending.
    if (again->Update.IsEmpty()) again->NeedErase = false;
}
