/*
 * Runs the program's message queue. FetchMessage takes from one source at a time in a fixed order:
 * posted messages, input, host events, WM_QUIT, painting, then timers. GetMessage, WaitMessage and
 * PeekMessage only choose whether to take the message and whether to wait. ProcessMessage then
 * passes each taken message through the hook, TranslateMessage and DispatchMessage. All state
 * lives in WS(), and any call that reaches Host() throws until InitWindowSystem has given it a
 * host.
 */
#include "platform/MessageLoop.h"

#include "platform/Exception.h"
#include "platform/FontEngine.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Painting.h"
#include "platform/WindowSystem.h"

#include <algorithm>
#include <cassert>
#include <malloc.h>

namespace {

// WarmUp gets at most this many glyphs per call, and while it reports more work the loop goes back
// to check every source first, so waiting input is never delayed by a long batch.
constexpr int GlyphsAWarmUpSlice = 4;

// NeedErase alone does not count: a window is painted only for a non-empty client update region or
// a pending frame.
bool NeedsPaint(const TWindow& w) {
    return !w.Update.IsEmpty() || w.NeedNcPaint;
}

// The shown windows that need painting, in paint order: parents before children, bottom of the z-order first.
void CollectPaintWindows(const std::vector<HWND>& list, std::vector<HWND>& found) {
    // The continue comes before the recursion, so the children of a hidden or minimized window are
    // skipped as well, whatever their own style.
    for (HWND h : list) {
        TWindow* w = FindWindow(h);
        if (!w || !(w->Style & WS_VISIBLE) || (w->Style & WS_MINIMIZE)) continue;
        if (NeedsPaint(*w)) found.push_back(h);
        CollectPaintWindows(w->Children, found);
    }
}

// The first window in paint order that needs painting. Painting only takes windows off the list found by the
// last walk of the tree, so the tree is walked again only after something was invalidated or the tree changed.
HWND FindPaintWindow() {
    TWindowSystem& ws = WS();
    auto& queue = ws.PaintQueue;
    // Painting validates without touching Invalidations, so after A of [A, B] is painted the list
    // is kept; the scan below moves Next past A and returns B without walking the tree again.
    if (queue.TreeGeneration != ws.TreeGeneration || queue.Invalidations != ws.Invalidations) {
        queue.Windows.clear();
        CollectPaintWindows(ws.TopLevels, queue.Windows);
        queue.Next = 0;
        queue.TreeGeneration = ws.TreeGeneration;
        queue.Invalidations = ws.Invalidations;
    }
    for (; queue.Next < queue.Windows.size(); ++queue.Next)
        if (TWindow* w = FindWindow(queue.Windows[queue.Next]); w && NeedsPaint(*w))
            return queue.Windows[queue.Next];
    return nullptr;
}

#ifndef NDEBUG
// Debug-only check for the assert in FetchMessage: a full walk compared with the cached answer
// finds any update region set without a bump of WS().Invalidations.
HWND FreshPaintWindow() {
    std::vector<HWND> found;
    CollectPaintWindows(WS().TopLevels, found);
    return found.empty() ? nullptr : found.front();
}
#endif

// Start-up leaves freed memory scattered through the heap (decoded layouts and pictures, surfaces sized twice,
// the font configuration); once the first picture is on the screen it goes back to the system.
void ReturnStartUpMemory() {
    // The static flag trims once per process, even across a later ShutdownWindowSystem and
    // InitWindowSystem; malloc_trim(0) asks glibc to give free heap memory back with no padding
    // kept.
    static bool returned = false;
    if (returned) return;
    returned = true;
    TFontEngine::ReleaseConfiguration();
    malloc_trim(0);
}

// A timer is keyed by the pair, so the same id on two windows, or on a window and on no window,
// names two different timers.
TTimerEntry* FindTimer(HWND hwnd, uintptr_t id) {
    for (TTimerEntry& t : WS().Timers)
        if (t.Hwnd == hwnd && t.Id == id) return &t;
    return nullptr;
}

// The earliest overdue timer wins, and because of the strict < an equal Due keeps the one earlier
// in Timers; with now 100 and timers due at 95 and 90, the one due at 90 fires. An interval of 0
// is never due.
TTimerEntry* DueTimer(uint64_t now) {
    TTimerEntry* due = nullptr;
    for (TTimerEntry& t : WS().Timers)
        if (t.Interval > 0 && t.Due <= now && (!due || t.Due < due->Due)) due = &t;
    return due;
}

// A procedure that painted nothing must not get the same WM_PAINT forever; one that painted keeps what was
// asked for while it painted (a control that changed its size) for its next paint.
LRESULT DispatchPaint(const MSG& msg) {
    // BeginPaint, ValidateRect and RDW_VALIDATE each increment Validations. The window is looked
    // up again after the call because the procedure may have destroyed it.
    const TWindow* before = FindWindow(msg.hwnd);
    const uint64_t validations = before ? before->Validations : 0;
    LRESULT result = SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    if (TWindow* w = FindWindow(msg.hwnd); w && w->Validations == validations && NeedsPaint(*w)) {
        w->Update = TRegion();
        w->NeedErase = w->NeedNcPaint = false;
    }
    return result;
}

// The deadline for the blocking wait; a timer already due would have been returned before the
// wait, so it lies ahead. It is empty when no timer has a nonzero interval.
std::optional<uint64_t> NextTimerDue() {
    std::optional<uint64_t> next;
    for (const TTimerEntry& t : WS().Timers)
        if (t.Interval > 0 && (!next || t.Due < *next)) next = t.Due;
    return next;
}

// Every call of a procedure of the program: what it raises goes to the exception handler, never into the loop
// or the host.
template <class F>
void GuardProcedure(F&& call) {
    try {
        call();
    } catch (...) {
        // The rethrow runs inside the catch, so the caller gets the original exception object and
        // type.
        TExceptionHandler handler = WS().ExceptionHandler; // it may be replaced while it runs
        if (!handler) throw;
        handler();
    }
}

MSG MakeMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The time is the host clock cut to 32 bits, and the point is the last cursor position
    // recorded in WS(), not one taken from the host at this moment.
    return MSG{hwnd, msg, wParam, lParam, DWORD(Host().Now()), WS().CursorPos};
}

// Only messages that are taken change key state, never ones peeked at. Bit 0x80 means down. Bit 1
// flips only when a key goes from up to down, so auto-repeated key-downs of a toggle key flip it
// just once.
void UpdateKeyState(const MSG& msg) {
    uint8_t* keys = WS().KeyState;
    auto press = [&](int vk, bool down) {
        if (down) {
            if (!(keys[vk] & 0x80)) keys[vk] ^= 1; // toggle state
            keys[vk] |= 0x80;
        } else {
            keys[vk] &= ~0x80;
        }
    };
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        press(int(msg.wParam & 0xFF), true);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        press(int(msg.wParam & 0xFF), false);
        break;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    // A double-click message stands in for a button-down, so it marks the button as held too.
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
        press(VK_LBUTTON, true);
        break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        press(VK_LBUTTON, false);
        break;
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
        press(VK_RBUTTON, true);
        break;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
        press(VK_RBUTTON, false);
        break;
    case WM_MBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCMBUTTONDBLCLK:
        press(VK_MBUTTON, true);
        break;
    case WM_MBUTTONUP:
    case WM_NCMBUTTONUP:
        press(VK_MBUTTON, false);
        break;
    default:
        break;
    }
}

// One pass over the sources in the platform's order: posted messages, input, WM_QUIT, painting, timers.
// Host events are fetched only when the queues are empty, so input is hit-tested when its turn comes.
enum class TFetch { Message, Nothing, Idle };

// Returns Message, Nothing (no wait and nothing found) or Idle (the host reports it will deliver
// no more input). A WM_PAINT is never removed, whatever `remove` says: it is built again from the
// update region until painting clears that region.
TFetch FetchMessage(MSG& msg, bool remove, bool wait) {
    TWindowSystem& ws = WS();
    for (;;) {
        if (!ws.Posted.empty()) {
            msg = ws.Posted.front();
            if (remove) ws.Posted.pop_front();
            return TFetch::Message;
        }
        if (!ws.Input.empty()) {
            msg = ws.Input.front();
            if (remove) {
                ws.Input.pop_front();
                UpdateKeyState(msg);
            }
            return TFetch::Message;
        }
        // A deadline of now makes this a poll. Any real event is handled, and the loop starts over
        // so whatever the event queued is taken in priority order.
        THostEvent polled = Host().WaitEvent(Host().Now());
        if (polled.Kind != THostEvent::TKind::None && polled.Kind != THostEvent::TKind::Idle &&
            polled.Kind != THostEvent::TKind::Wake) {
            HandleHostEvent(polled);
            continue;
        }
        // When this reports a change, every source is looked at again before a quit, a paint or a
        // timer is considered.
        if (SettleHostFocus()) continue;
        if (ws.QuitPosted) {
            msg = MakeMessage(nullptr, WM_QUIT, WPARAM(ws.QuitCode), 0);
            if (remove) ws.QuitPosted = false;
            return TFetch::Message;
        }
        HWND paint = FindPaintWindow();
        assert(paint == FreshPaintWindow() && "a new update region missed WS().Invalidations");
        if (HWND h = paint) {
            msg = MakeMessage(h, WM_PAINT, 0, 0);
            return TFetch::Message;
        }
        uint64_t now = Host().Now();
        if (TTimerEntry* t = DueTimer(now)) {
            msg = MakeMessage(t->Hwnd, WM_TIMER, t->Id, 0);
            // The next due time counts from now, not from the old Due, so a late timer fires once:
            // with an interval of 10, due at 100 and fetched at 135, it is next due at 145.
            if (remove) t->Due = now + t->Interval;
            return TFetch::Message;
        }
        if (polled.Kind == THostEvent::TKind::Wake)
            continue; // time passed or something was posted: look again
        // Presenting only once the sources are empty shows a whole burst of painting as one frame;
        // the first present that shows anything also returns the start-up memory.
        if (PresentWindows()) ReturnStartUpMemory();
        if (!wait) return polled.Kind == THostEvent::TKind::Idle ? TFetch::Idle : TFetch::Nothing;
        // With nothing else to do, glyphs a later text may show are made ahead, a few at a time between
        // looks at the input.
        if (TFontEngine::WarmUp(GlyphsAWarmUpSlice)) continue;
        // Blocks until a host event arrives or the next timer is due; Idle here ends GetMessage
        // and WaitMessage.
        THostEvent ev = Host().WaitEvent(NextTimerDue());
        if (ev.Kind == THostEvent::TKind::Idle) return TFetch::Idle;
        if (ev.Kind != THostEvent::TKind::None && ev.Kind != THostEvent::TKind::Wake) HandleHostEvent(ev);
    }
}

} // namespace

void InitWindowSystem(THost& host) {
    // Shutting down first means a second InitWindowSystem drops the previous windows, queue and
    // timers.
    ShutdownWindowSystem();
    WS().Host = &host;
    WS().CursorPos = host.CursorPos();
}

void ShutdownWindowSystem() {
    TWindowSystem& ws = WS();
    if (ws.Host) {
        // Copied because DestroyWindow changes TopLevels; walking it in reverse destroys the
        // topmost window first. Without a host the tables are only cleared.
        std::vector<HWND> tops = ws.TopLevels;
        for (auto it = tops.rbegin(); it != tops.rend(); ++it)
            DestroyWindow(*it);
    }
    ws.Windows.clear();
    ws.TopLevels.clear();
    ws.Classes.clear();
    ws.Posted.clear();
    ws.Input.clear();
    ws.Timers.clear();
    ws.Hook = nullptr;
    ws.ExceptionHandler = nullptr;
    SetMessageBoxHook(nullptr);
    ws.QuitPosted = false;
    ws.Capture = ws.Focus = ws.Active = ws.MouseWindow = ws.TrackedLeave = ws.FocusLeaving = nullptr;
    std::fill(std::begin(ws.KeyState), std::end(ws.KeyState), 0);
    std::fill(std::begin(ws.AsyncKeyState), std::end(ws.AsyncKeyState), 0);
    ws.LastClick = {};
    ws.Host = nullptr;
}

THost& Host() {
    if (!WS().Host)
        throw EInvalidOperation("The window system was used before InitWindowSystem gave it a host");
    return *WS().Host;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWindow* w = FindWindow(hwnd);
    if (!w) return 0;
    TWndProc proc = w->Proc; // the procedure may be replaced while it runs
    LRESULT result = 0;
    // When the procedure throws and a handler takes the exception, result stays 0.
    GuardProcedure([&] { result = proc(hwnd, msg, wParam, lParam); });
    return result;
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A null window is allowed and posts a message for no window; Wake lets a blocking WaitEvent
    // return so the loop sees the message.
    if (hwnd && !FindWindow(hwnd)) return false;
    WS().Posted.push_back(MakeMessage(hwnd, msg, wParam, lParam));
    Host().Wake();
    return true;
}

void PostQuitMessage(int exitCode) {
    // Quitting is a flag, not a queued message, so it comes only after posted messages and input
    // are drained; a second call overwrites the code.
    WS().QuitPosted = true;
    WS().QuitCode = exitCode;
    if (WS().Host) Host().Wake();
}

void PostEndSession() {
    PostMessage(nullptr, WM_ENDSESSION, 1, 0);
}

bool GetMessage(MSG& msg) {
    if (FetchMessage(msg, true, true) == TFetch::Idle) {
        // WM_NULL lets callers tell the host's end of input from WM_QUIT; Current is left
        // unchanged.
        msg = MakeMessage(nullptr, WM_NULL, 0, 0);
        return false;
    }
    // GetMessageTime and GetMessagePos read from here.
    WS().Current = msg;
    return msg.message != WM_QUIT;
}

bool WaitMessage() {
    MSG msg;
    // A pending paint or a due timer also counts as a message here.
    return FetchMessage(msg, false, true) == TFetch::Message;
}

bool PeekMessage(MSG& msg, UINT removeFlags) {
    bool remove = removeFlags & PM_REMOVE;
    if (FetchMessage(msg, remove, false) != TFetch::Message) return false;
    if (remove) WS().Current = msg;
    return true;
}

bool TranslateMessage(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    int vk = int(msg.wParam);
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (msg.message == WM_SYSKEYDOWN) {
        bool alnum = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
        if (!alnum) return false;
        // Alt+F gives 'f'; digits pass through unchanged. push_front puts the character ahead of
        // everything already posted, so it is taken next.
        int ch = (vk >= 'A' && vk <= 'Z') ? vk - 'A' + 'a' : vk;
        WS().Posted.push_front(MakeMessage(msg.hwnd, WM_SYSCHAR, WPARAM(ch), msg.lParam));
        return true;
    }
    int ch = 0;
    switch (vk) {
    case VK_BACK:
        ch = 8;
        break;
    case VK_TAB:
        ch = 9;
        break;
    case VK_RETURN:
        ch = 13;
        break;
    case VK_ESCAPE:
        ch = 27;
        break;
    default:
        // Ctrl with a letter gives its control code: Ctrl+C is 'C' - 'A' + 1 = 3. Shift is not
        // consulted.
        if (ctrl && vk >= 'A' && vk <= 'Z') ch = vk - 'A' + 1;
        break;
    }
    if (!ch) return false;
    WS().Posted.push_front(MakeMessage(msg.hwnd, WM_CHAR, WPARAM(ch), msg.lParam));
    return true;
}

LRESULT DispatchMessage(const MSG& msg) {
    if (msg.message == WM_TIMER) {
        // A timer with its own procedure is called instead of a window procedure, with the message
        // time in the last argument; one without a procedure goes to the window's procedure below.
        if (TTimerEntry* t = FindTimer(msg.hwnd, msg.wParam); t && t->Proc) {
            TTimerProc proc = t->Proc;
            GuardProcedure([&] { proc(msg.hwnd, WM_TIMER, msg.wParam, msg.time); });
            return 0;
        }
    }
    // A windowless WM_ENDSESSION that no hook took becomes a quit with code 0.
    if (msg.message == WM_ENDSESSION && !msg.hwnd) {
        PostQuitMessage(0);
        return 0;
    }
    if (msg.message == WM_PAINT) return DispatchPaint(msg);
    return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

TMessageHook SetMessageHook(TMessageHook hook) {
    TMessageHook previous = std::move(WS().Hook);
    WS().Hook = std::move(hook);
    return previous;
}

bool HasMessageHook() {
    return bool(WS().Hook);
}

TExceptionHandler SetExceptionHandler(TExceptionHandler handler) {
    TExceptionHandler previous = std::move(WS().ExceptionHandler);
    WS().ExceptionHandler = std::move(handler);
    return previous;
}

void ProcessMessage(MSG& msg) {
    // The hook is copied so it can replace itself while it runs. It gets the message by reference
    // and may change it before translation and dispatch.
    if (TMessageHook hook = WS().Hook; hook && hook(msg)) return;
    TranslateMessage(msg);
    DispatchMessage(msg);
}

bool ProcessPendingMessages() {
    MSG msg;
    while (PeekMessage(msg, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PeekMessage cleared QuitPosted when it took WM_QUIT, so posting it again lets the
            // outer loop see it too.
            PostQuitMessage(int(msg.wParam));
            return false;
        }
        ProcessMessage(msg);
    }
    PresentWindows();
    return true;
}

bool RunUntilIdle() {
    MSG msg;
    while (GetMessage(msg))
        ProcessMessage(msg);
    // Reached on WM_QUIT or Idle; the last painting is shown either way.
    PresentWindows();
    if (msg.message == WM_QUIT) {
        PostQuitMessage(int(msg.wParam));
        return false;
    }
    return true;
}

bool RunModalLoop(const std::function<bool()>& done) {
    while (!done()) {
        MSG msg;
        if (!GetMessage(msg)) {
            // On Idle, msg holds WM_NULL and nothing is posted again: the modal loop just ends as
            // cancelled.
            if (msg.message == WM_QUIT) PostQuitMessage(int(msg.wParam));
            return false;
        }
        ProcessMessage(msg);
    }
    return true;
}

uintptr_t SetTimer(HWND hwnd, uintptr_t id, UINT intervalMs, TTimerProc proc) {
    if (hwnd && !FindWindow(hwnd)) return 0;
    // A timer with no window and id 0 gets the smallest free id from 1: with 1 and 2 in use it
    // gets 3.
    if (!hwnd && !id) {
        id = 1;
        while (FindTimer(nullptr, id))
            ++id;
    }
    TTimerEntry* t = FindTimer(hwnd, id);
    if (!t) t = &WS().Timers.emplace_back();
    *t = TTimerEntry{hwnd, id, intervalMs, Host().Now() + intervalMs, std::move(proc)};
    return id;
}

bool KillTimer(HWND hwnd, uintptr_t id) {
    auto& timers = WS().Timers;
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const TTimerEntry& t) { return t.Hwnd == hwnd && t.Id == id; });
    if (it == timers.end()) return false;
    timers.erase(it);
    // WM_TIMER messages for the pair that were already posted are removed too, so none arrives
    // after the kill.
    std::erase_if(WS().Posted,
                  [&](const MSG& m) { return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id; });
    return true;
}

DWORD GetTickCount() {
    // Cut to 32 bits, so at millisecond resolution the count wraps after about 49.7 days.
    return DWORD(Host().Now());
}
DWORD GetMessageTime() {
    return WS().Current.time;
}
TPoint GetMessagePos() {
    return WS().Current.pt;
}
