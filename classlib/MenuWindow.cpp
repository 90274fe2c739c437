/*
 * Runs menus as modal popups with this program's own message loop, and places and dispatches them.
 * TrackMenu builds a TMenuTracker whose Run opens one window per menu level, takes the mouse
 * capture, and routes mouse and key messages to its handlers until an item is chosen or the menu
 * is cancelled. Every item is stored with its command number and checked again through
 * FindByCommand before each use, so an item freed while the menu is open is skipped, and a freed
 * chosen item gives no result. The bar form of TrackMenu reports through TMenuBarExit when the
 * user moves on to a neighbouring menu. PostMenuClick sends a click through a hidden window, to be
 * run later by the message loop.
 */
#include "classlib/MenuWindow.h"

#include "classlib/Canvas.h"
#include "classlib/Controls.h"
#include "classlib/MenuItemLook.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"
#include "platform/Painting.h"
#include "platform/Services.h"
#include "platform/Window.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace {

// Class name of the hidden window that runs posted clicks.
constexpr const char* DispatchClass = "VmrMenuDispatch";

int BorderWidth() {
    return GetSystemMetrics(SM_CXDLGFRAME);
}

TRect WorkArea() {
    TRect area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area);
    return area;
}

// Keeps [start, start + length) inside [low, high) where it fits.
int Clamp(int start, int length, int low, int high) {
    // Starting at 950 with a length of 100 in [0, 1024) gives min(950, 924) = 924; a length wider
    // than the range leaves it at low, because max is applied last.
    return std::max(low, std::min(start, high - length));
}

// The hidden window that runs posted clicks. Made again when the window system was restarted.
HWND DispatchWindow() {
    static HWND window = nullptr;
    // The handle is kept between calls, and the class is registered and the window made again
    // whenever the handle is no longer a window.
    if (IsWindow(window)) return window;
    TWndProc proc = [](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg != WM_COMMAND) return DefWindowProc(h, msg, wParam, lParam);
        // A command whose item no longer exists is dropped; a live item's Click runs through
        // GuardBoundary.
        if (TMenuItem* item = TMenuItem::FindByCommand(unsigned(wParam)))
            GuardBoundary(item, [item] { item->Click(); });
        return 0;
    };
    RegisterClass(WNDCLASS{DispatchClass, 0, proc, clNone});
    window = CreateWindowEx(WS_EX_TOOLWINDOW, DispatchClass, "", WS_POPUP, 0, 0, 0, 0, nullptr);
    return window;
}

// The lower-case letter after a single "&" of the caption, or 0.
char AcceleratorOf(const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        // "&&" is a literal ampersand and is skipped: "Fish && &Chips" gives 'c', while "&&x" and
        // a trailing "&" give 0.
        if (caption[i + 1] != '&') return char(std::tolower(static_cast<unsigned char>(caption[i + 1])));
        ++i;
    }
    return 0;
}

bool HasVisibleItems(const TMenuItem& item) {
    return !item.ShownItems().empty();
}

bool IsMouseMessage(UINT msg) {
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
           (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

bool IsKeyMessage(UINT msg) {
    return msg >= WM_KEYDOWN && msg <= WM_SYSCHAR;
}

// Client mouse messages as their non-client twins number them apart.
UINT ClientMouseMessage(UINT msg) {
    // The conversion relies on the non-client mouse messages being numbered in the same order as
    // the client ones.
    return msg >= WM_MOUSEFIRST ? msg : msg - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
}

class TMenuTracker;

// One open menu window: the visible items of one parent item.
struct TMenuLevel {
    // Back link that MenuWindowProc uses to reach the loop from a window.
    TMenuTracker* Tracker = nullptr;
    TMenuItem* Parent = nullptr;
    std::vector<TMenuItem*> Items;
    // Parallel to Items, as are Rects: the command that Item checks each entry against.
    std::vector<unsigned> Commands;
    std::vector<TRect> Rects; // client coordinates
    // -1 when nothing is selected.
    int Selected = -1;
    HWND Hwnd = nullptr;

    // The item at an index while it exists; nullptr once something freed it.
    TMenuItem* Item(int index) const {
        if (index < 0 || index >= int(Items.size())) return nullptr;
        // The stored command must still lead to the same object, so an item freed while the menu
        // is open reads as nullptr.
        TMenuItem* item = TMenuItem::FindByCommand(Commands[size_t(index)]);
        return item == Items[size_t(index)] ? item : nullptr;
    }
};

// The modal loop over a menu and its open sub-menus.
class TMenuTracker {
  public:
    TMenuTracker(TMenu& menu, TMenuBarExit* bar)
        : FRoot(menu.Items()), FRootCommand(menu.Items()->Command()), FBar(bar),
          FRightToLeft(menu.UseRightToLeftAlignment()) {}
    TMenuTracker(const TMenuTracker&) = delete;
    TMenuTracker& operator=(const TMenuTracker&) = delete;
    ~TMenuTracker() { CloseLevelsAfter(-1); }

    TMenuItem* Run(TPoint screen, TPopupAlignment alignment);
    void Paint(TMenuLevel& level);
    void Cancel() {
        // Only a menu still tracking is cancelled, so a chosen item is never overwritten.
        if (FState == TState::Tracking) FState = TState::Cancelled;
    }

  private:
    enum class TState { Tracking, Chosen, Cancelled };

    bool Measure(TMenuLevel& level);
    bool OpenLevel(TMenuItem& parent, const std::function<TRect(TSize)>& place);
    bool OpenSubMenu(int levelIndex);
    void CloseLevelsAfter(int levelIndex);
    void Select(int levelIndex, int index);
    void Activate(int levelIndex, int index);
    void InvalidateItem(const TMenuLevel& level, int index);
    int LevelAt(TPoint screen) const;
    int ItemAt(const TMenuLevel& level, TPoint screen) const;
    int NextSelectable(const TMenuLevel& level, int from, int step) const;
    void HandleMouse(const MSG& msg);
    void HandleKey(const MSG& msg);
    void HandleAccelerator(char letter);
    void SwallowRelease();
    void MoveOn(int step);

    TMenuItem* FRoot;
    unsigned FRootCommand;
    std::vector<std::unique_ptr<TMenuLevel>> FLevels;
    TState FState = TState::Tracking;
    TMenuItem* FChosen = nullptr;
    unsigned FChosenCommand = 0;
    UINT FSwallowRelease = 0; // the release of the button whose press outside ended the menu
    TMenuBarExit* FBar;
    bool FRightToLeft; // sub-menus open towards the left
};

LRESULT MenuWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Each window's user data points to its level; once CloseLevelsAfter clears it, the window
    // gets only default handling.
    auto* level = static_cast<TMenuLevel*>(GetWindowUserData(h));
    if (!level) return DefWindowProc(h, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT:
        level->Tracker->Paint(*level);
        return 0;
    case WM_MOUSEACTIVATE:
        // A click on a menu window leaves the activation where it is, so the active-window check
        // in Run holds.
        return MA_NOACTIVATE;
    case WM_CANCELMODE:
        level->Tracker->Cancel();
        return 0;
    case WM_CAPTURECHANGED:
        // Another window taking the capture ends the menu.
        if (HWND(lParam) != h) level->Tracker->Cancel();
        return 0;
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

// A canvas on a DC for the duration of a scope, carrying the menu font.
class TMenuCanvas {
  public:
    explicit TMenuCanvas(HDC dc) { FCanvas.SetHandle(dc); }
    // The canvas lets go of the DC before the scope ends.
    ~TMenuCanvas() { FCanvas.SetHandle(nullptr); }
    TMenuCanvas(const TMenuCanvas&) = delete;
    TMenuCanvas& operator=(const TMenuCanvas&) = delete;
    // Every item starts from the same canvas state, whatever the one before left: the menu font in the text
    // colour of a plain or a selected item.
    TCanvas& Reset(bool selected = false) {
        // Font, brush and pen are reset on every call, so each item starts from the same state.
        ApplyMenuFont(*FCanvas.Font());
        if (selected) FCanvas.Font()->SetColor(clHighlightText);
        FCanvas.Brush()->SetStyle(bsSolid);
        FCanvas.Brush()->SetColor(clMenu);
        FCanvas.Pen()->SetColor(clMenuText);
        return FCanvas;
    }

  private:
    TCanvas FCanvas;
};

bool TMenuTracker::Measure(TMenuLevel& level) {
    // Items are measured on a screen DC before any window exists.
    TWindowDC screen(nullptr);
    TMenuCanvas canvas(screen.Get());
    for (TMenuItem* item : level.Parent->ShownItems()) {
        level.Items.push_back(item);
        level.Commands.push_back(item->Command());
    }
    int top = 0, width = 0;
    for (size_t i = 0; i < level.Items.size(); ++i) {
        TMenuItem* item = level.Item(int(i));
        int w = 0, h = 0;
        if (item) item->MeasureItem(&canvas.Reset(), w, h);
        // Rows are stacked from the top: heights 20, 9 and 20 give rows 0–20, 20–29 and 29–49. An
        // item that is already gone and any negative height count as 0.
        level.Rects.push_back({0, top, 0, top + std::max(0, h)});
        top += std::max(0, h);
        width = std::max(width, w);
    }
    // Every row is widened to the widest item.
    for (TRect& r : level.Rects)
        r.Right = width;
    // A parent with no shown items opens no level.
    return !level.Items.empty();
}

bool TMenuTracker::OpenLevel(TMenuItem& parent, const std::function<TRect(TSize)>& place) {
    auto level = std::make_unique<TMenuLevel>();
    level->Tracker = this;
    level->Parent = &parent;
    // On failure the unique_ptr drops the level and no window is made.
    if (!Measure(*level)) return false;
    int border = BorderWidth();
    // The last row's right and bottom give the widest item and the total height, plus a border on
    // each side.
    TSize size{level->Rects.back().Right + 2 * border, level->Rects.back().Bottom + 2 * border};
    TRect bounds = place(size);
    level->Hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, MenuWindowClass, "",
                                 WS_POPUP | WS_DLGFRAME, bounds.Left, bounds.Top, bounds.Width(),
                                 bounds.Height(), nullptr);
    // User data is set before the window is shown and painted, so MenuWindowProc finds the level.
    SetWindowUserData(level->Hwnd, level.get());
    FLevels.push_back(std::move(level));
    ShowWindow(FLevels.back()->Hwnd, SW_SHOWNA);
    return true;
}

bool TMenuTracker::OpenSubMenu(int levelIndex) {
    TMenuLevel& level = *FLevels[size_t(levelIndex)];
    TMenuItem* item = level.Item(level.Selected);
    if (!item || !item->Enabled() || !HasVisibleItems(*item)) return false;
    TRect window = GetWindowRect(level.Hwnd);
    TPoint origin = ClientToScreen(level.Hwnd, {});
    // The selected row in screen coordinates, so PlaceSubMenu can line the sub-menu up with it.
    TRect itemRect = level.Rects[size_t(level.Selected)].Offsetted(origin.X, origin.Y);
    return OpenLevel(*item, [&](TSize size) {
        return PlaceSubMenu(size, window, itemRect, WorkArea(), FRightToLeft);
    });
}

void TMenuTracker::CloseLevelsAfter(int levelIndex) {
    // CloseLevelsAfter(-1) closes every level, deepest first.
    while (int(FLevels.size()) > levelIndex + 1) {
        HWND hwnd = FLevels.back()->Hwnd;
        if (GetCapture() == hwnd) ReleaseCapture();
        // User data is cleared before the window is destroyed, so messages sent during its
        // destruction get only default handling.
        SetWindowUserData(hwnd, nullptr);
        DestroyWindow(hwnd);
        FLevels.pop_back();
    }
}

void TMenuTracker::InvalidateItem(const TMenuLevel& level, int index) {
    if (index >= 0 && index < int(level.Rects.size()))
        InvalidateRect(level.Hwnd, &level.Rects[size_t(index)], false);
}

void TMenuTracker::Select(int levelIndex, int index) {
    TMenuLevel& level = *FLevels[size_t(levelIndex)];
    if (level.Selected == index) return;
    // A new selection closes every deeper level and repaints both the old row and the new one.
    CloseLevelsAfter(levelIndex);
    InvalidateItem(level, level.Selected);
    level.Selected = index;
    InvalidateItem(level, index);
}

// Enter, Space, an accelerator or a release on the item: open its sub-menu at its first item, or choose it.
void TMenuTracker::Activate(int levelIndex, int index) {
    TMenuItem* item = FLevels[size_t(levelIndex)]->Item(index);
    if (!item || item->IsLine() || !item->Enabled()) return;
    Select(levelIndex, index);
    if (HasVisibleItems(*item)) {
        // The sub-menu is opened only if it is not already open; when it cannot be opened, nothing
        // more happens.
        if (int(FLevels.size()) == levelIndex + 1 && !OpenSubMenu(levelIndex)) return;
        TMenuLevel& sub = *FLevels[size_t(levelIndex) + 1];
        // An open sub-menu with no selection gets its first selectable item.
        if (sub.Selected < 0) Select(levelIndex + 1, NextSelectable(sub, -1, 1));
        return;
    }
    FChosen = item;
    // The command is kept so that Run can check the chosen item still exists.
    FChosenCommand = item->Command();
    FState = TState::Chosen;
}

int TMenuTracker::LevelAt(TPoint screen) const {
    // Deepest first, since a sub-menu overlaps its parent's window by the border width.
    for (int i = int(FLevels.size()) - 1; i >= 0; --i)
        if (GetWindowRect(FLevels[size_t(i)]->Hwnd).Contains(screen)) return i;
    return -1;
}

int TMenuTracker::ItemAt(const TMenuLevel& level, TPoint screen) const {
    TPoint p = ScreenToClient(level.Hwnd, screen);
    for (size_t i = 0; i < level.Rects.size(); ++i)
        if (level.Rects[i].Contains(p)) return int(i);
    return -1;
}

// The next item from `from` in the direction of `step` that can be selected (not a separator), wrapping
// around; `from` itself when there is none.
int TMenuTracker::NextSelectable(const TMenuLevel& level, int from, int step) const {
    int count = int(level.Items.size());
    // From -1 the search starts just before the first item, or just after the last when going
    // backwards.
    int start = from < 0 ? (step > 0 ? -1 : count) : from;
    for (int n = 1; n <= count; ++n) {
        // The double modulo wraps negative indices: with 5 items, from 3 and step 1 the search
        // tries 4, 0, 1, 2, 3, and -1 wraps to 4. With no items the loop does not run and from
        // comes back.
        int i = ((start + step * n) % count + count) % count;
        if (TMenuItem* item = level.Item(i); item && !item->IsLine()) return i;
    }
    return from;
}

void TMenuTracker::HandleMouse(const MSG& msg) {
    UINT kind = ClientMouseMessage(msg.message);
    if (kind == WM_MOUSEWHEEL) return;
    bool client = msg.message >= WM_MOUSEFIRST;
    // With the capture, client messages carry coordinates in the receiving window; non-client ones
    // are already in screen coordinates.
    TPoint screen = client ? ClientToScreen(msg.hwnd, LParamToPoint(msg.lParam)) : LParamToPoint(msg.lParam);
    int levelIndex = LevelAt(screen);
    bool press = kind == WM_LBUTTONDOWN || kind == WM_RBUTTONDOWN || kind == WM_MBUTTONDOWN ||
                 kind == WM_LBUTTONDBLCLK || kind == WM_RBUTTONDBLCLK || kind == WM_MBUTTONDBLCLK;
    bool release = kind == WM_LBUTTONUP || kind == WM_RBUTTONUP;
    if (levelIndex < 0) {
        // Moving over a spot the bar claims hands the menu back to the bar with step 0.
        if (kind == WM_MOUSEMOVE && FBar && FBar->Claims && FBar->Claims(screen)) return MoveOn(0);
        if (press) {
            FState = TState::Cancelled;
            // A press outside any level ends the menu, and its matching release is recorded to be
            // swallowed.
            FSwallowRelease = kind == WM_LBUTTONDOWN || kind == WM_LBUTTONDBLCLK   ? WM_LBUTTONUP
                              : kind == WM_RBUTTONDOWN || kind == WM_RBUTTONDBLCLK ? WM_RBUTTONUP
                                                                                   : WM_MBUTTONUP;
        }
        return;
    }
    TMenuLevel& level = *FLevels[size_t(levelIndex)];
    int index = ItemAt(level, screen);
    TMenuItem* item = level.Item(index);
    // A separator counts as no item.
    if (item && item->IsLine()) index = -1;
    // A release chooses only an item without a sub-menu; sub-menus open on hover instead.
    if (release) {
        if (index >= 0 && !HasVisibleItems(*item)) Activate(levelIndex, index);
        return;
    }
    // Leaving the rows while a deeper level is open keeps that level and its selection.
    if (index < 0 && int(FLevels.size()) > levelIndex + 1) return; // keep the open sub-menu
    Select(levelIndex, index);
    // After a change of selection the deeper levels are closed, so the hovered item's sub-menu
    // opens here.
    if (index >= 0 && int(FLevels.size()) == levelIndex + 1) OpenSubMenu(levelIndex);
}

void TMenuTracker::HandleKey(const MSG& msg) {
    // Only key-downs act, always on the deepest open level.
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return;
    int deepest = int(FLevels.size()) - 1;
    TMenuLevel& level = *FLevels.back();
    int vk = int(msg.wParam);
    switch (vk) {
    case VK_DOWN:
        Select(deepest, NextSelectable(level, level.Selected, 1));
        break;
    case VK_UP:
        Select(deepest, NextSelectable(level, level.Selected, -1));
        break;
    case VK_HOME:
        Select(deepest, NextSelectable(level, -1, 1));
        break;
    case VK_END:
        Select(deepest, NextSelectable(level, -1, -1));
        break;
    case VK_RIGHT:
        // Right opens the selected sub-menu; on an item without one it moves on to the bar's next
        // menu.
        if (TMenuItem* item = level.Item(level.Selected); item && HasVisibleItems(*item))
            Activate(deepest, level.Selected);
        else if (FBar)
            MoveOn(1);
        break;
    case VK_LEFT:
        // Left closes the deepest sub-menu, or at the top level moves to the bar's previous menu.
        if (deepest > 0)
            CloseLevelsAfter(deepest - 1);
        else if (FBar)
            MoveOn(-1);
        break;
    case VK_RETURN:
    case VK_SPACE:
        Activate(deepest, level.Selected);
        break;
    case VK_ESCAPE:
        // Escape closes one level at a time and cancels from the top level.
        if (deepest > 0)
            CloseLevelsAfter(deepest - 1);
        else
            FState = TState::Cancelled;
        break;
    case VK_MENU:
        FState = TState::Cancelled;
        break;
    default:
        // Virtual-key codes for letters and digits are their upper-case characters, so tolower
        // makes them comparable with AcceleratorOf.
        if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) HandleAccelerator(char(std::tolower(vk)));
        break;
    }
}

// A letter with one item: that item runs or opens; with several, the next of them is selected.
void TMenuTracker::HandleAccelerator(char letter) {
    int deepest = int(FLevels.size()) - 1;
    TMenuLevel& level = *FLevels.back();
    std::vector<int> matches;
    for (size_t i = 0; i < level.Items.size(); ++i)
        if (TMenuItem* item = level.Item(int(i)); item && AcceleratorOf(item->Caption()) == letter)
            matches.push_back(int(i));
    if (matches.empty()) return;
    if (matches.size() == 1) {
        Select(deepest, matches.front());
        Activate(deepest, matches.front());
        return;
    }
    // Matches are in index order: with matches 1, 4 and 6, a selection of 4 moves to 6, while 6 or
    // -1 moves to 1.
    auto next = std::upper_bound(matches.begin(), matches.end(), level.Selected);
    Select(deepest, next == matches.end() ? matches.front() : *next);
}

void TMenuTracker::MoveOn(int step) {
    // MovedOn and Step are left for the caller of the bar form of TrackMenu; the cancel makes Run
    // return nullptr.
    FBar->MovedOn = true;
    FBar->Step = step;
    FState = TState::Cancelled;
}

// A press outside ended the menu: its release belongs to the press and goes nowhere either.
void TMenuTracker::SwallowRelease() {
    while (true) {
        MSG msg;
        if (!GetMessage(msg)) {
            // The quit is posted again so that the outer loop also sees it.
            if (msg.message == WM_QUIT) PostQuitMessage(int(msg.wParam));
            return;
        }
        if (IsMouseMessage(msg.message)) {
            // All other mouse messages are dropped until that release, and other messages are
            // dispatched as usual.
            if (ClientMouseMessage(msg.message) == FSwallowRelease) return;
            continue;
        }
        ProcessMessage(msg);
    }
}

void TMenuTracker::Paint(TMenuLevel& level) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(level.Hwnd, ps);
    // EndPaint runs on every return, including the one for a missing DC.
    struct TEnd {
        HWND Hwnd;
        PAINTSTRUCT& Ps;
        ~TEnd() { EndPaint(Hwnd, Ps); }
    } end{level.Hwnd, ps};
    if (!dc) return;
    TMenuCanvas canvas(dc);
    for (size_t i = 0; i < level.Items.size(); ++i) {
        // Rows outside the update region are skipped.
        if (Intersection(level.Rects[i], ps.rcPaint).IsEmpty()) continue;
        TMenuItem* item = level.Item(int(i));
        if (!item) continue;
        const bool selected = int(i) == level.Selected;
        TCanvas& itemCanvas = canvas.Reset(selected);
        item->DrawItem(&itemCanvas, level.Rects[i], selected);
        // Whoever drew the item, the arrow of its sub-menu comes after, in the colour its text was left in.
        if (item = level.Item(int(i)); item && !item->IsLine() && HasVisibleItems(*item))
            DrawSubMenuArrow(*item, itemCanvas, level.Rects[i], itemCanvas.Font()->Color());
    }
}

TMenuItem* TMenuTracker::Run(TPoint screen, TPopupAlignment alignment) {
    // The class is registered on every run; CS_SAVEBITS lets the system restore what a closed menu
    // covered.
    RegisterClass(WNDCLASS{MenuWindowClass, CS_SAVEBITS, MenuWindowProc, clMenu});
    if (!OpenLevel(*FRoot, [&](TSize size) { return PlacePopupMenu(size, screen, alignment, WorkArea()); }))
        return nullptr;
    // A change of the active window while tracking ends the menu.
    HWND active = GetActiveWindow();
    // The capture sends the mouse messages for the whole screen to the loop, where HandleMouse
    // finds the level under the pointer.
    SetCapture(FLevels.front()->Hwnd);
    while (FState == TState::Tracking) {
        MSG msg;
        if (!GetMessage(msg)) {
            if (msg.message == WM_QUIT) PostQuitMessage(int(msg.wParam));
            break;
        }
        if (IsMouseMessage(msg.message))
            HandleMouse(msg);
        else if (IsKeyMessage(msg.message))
            HandleKey(msg);
        else
            ProcessMessage(msg);
        // After each message the menu ends if its root item was freed or another window became
        // active.
        bool rootGone = TMenuItem::FindByCommand(FRootCommand) != FRoot;
        if (rootGone || GetActiveWindow() != active) Cancel();
    }
    // Windows are closed before the outside release is swallowed.
    CloseLevelsAfter(-1);
    if (FSwallowRelease) SwallowRelease();
    if (FState != TState::Chosen) return nullptr;
    TMenuItem* chosen = TMenuItem::FindByCommand(FChosenCommand);
    // The chosen item is checked again, since code run during the loop may have freed it.
    return chosen == FChosen ? chosen : nullptr;
}

} // namespace

TMenuItem* TrackMenu(TMenu& menu, TPoint screen, TPopupAlignment alignment) {
    TMenuTracker tracker(menu, nullptr);
    return tracker.Run(screen, alignment);
}

TMenuItem* TrackMenu(TMenu& menu, TPoint screen, TPopupAlignment alignment, TMenuBarExit& bar) {
    // Both fields are reset, so they report only what this run did.
    bar.MovedOn = false;
    bar.Step = 0;
    TMenuTracker tracker(menu, &bar);
    return tracker.Run(screen, alignment);
}

void PostMenuClick(TMenuItem* item) {
    // A null item is ignored; the click runs later, when the message loop reaches the posted
    // command.
    if (item) PostMessage(DispatchWindow(), WM_COMMAND, item->Command(), 0);
}

TRect PlacePopupMenu(TSize size, TPoint screen, TPopupAlignment alignment, const TRect& workArea) {
    // paRight ends the menu at the point and paCenter centres it on the point.
    int left = screen.X - (alignment == paRight ? size.cx : alignment == paCenter ? size.cx / 2 : 0);
    int top = screen.Y;
    // With a 1024 by 768 work area, a 200 by 300 menu at (900, 600) with paLeft flips left to 700
    // and up to 300, since both fit on the other side.
    if (left + size.cx > workArea.Right && alignment == paLeft && screen.X - size.cx >= workArea.Left)
        left = screen.X - size.cx;
    if (top + size.cy > workArea.Bottom && screen.Y - size.cy >= workArea.Top) top = screen.Y - size.cy;
    return Bounds(Clamp(left, size.cx, workArea.Left, workArea.Right),
                  Clamp(top, size.cy, workArea.Top, workArea.Bottom), size.cx, size.cy);
}

TRect PlaceSubMenu(TSize size, const TRect& parentWindow, const TRect& parentItem, const TRect& workArea,
                   bool rightToLeft) {
    int border = BorderWidth();
    // The sub-menu overlaps its parent by the border width: for a parent spanning 100 to 300 with
    // a border of 3 and a width of 150, right is 297 and left is -47.
    const int right = parentWindow.Right - border, left = parentWindow.Left - size.cx + border;
    int leftEdge = rightToLeft ? left : right;
    // The sub-menu goes to the other side only when it would cross the work area's edge; Clamp
    // then keeps it inside.
    if (!rightToLeft && leftEdge + size.cx > workArea.Right) leftEdge = left;
    if (rightToLeft && leftEdge < workArea.Left) leftEdge = right;
    // Moving up by the border lines the sub-menu's first row up with the parent row.
    int top = parentItem.Top - border;
    return Bounds(Clamp(leftEdge, size.cx, workArea.Left, workArea.Right),
                  Clamp(top, size.cy, workArea.Top, workArea.Bottom), size.cx, size.cy);
}
