/*
 * Checks the popup menu's tracking loop. Input is queued on the headless host before Popup, which
 * runs the loop on that input and returns once the menu has closed. A chosen item's OnClick runs
 * only when ProcessPendingMessages runs later. The fixture makes an active form whose window
 * procedure logs every message, and owner-drawn items that all measure ItemWidth wide and
 * ItemHeight or LineHeight high, so ItemPoint can work out where an item lies on screen. The tests
 * also cover placement at the screen edge, separator reduction, TrackMenu with a menu bar, freeing
 * during a handler, and right-to-left menus.
 */
#include "classlib/Canvas.h"
#include "classlib/MenuWindow.h"
#include "classlib/Menus.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"
#include "platform/Painting.h"
#include "platform/Window.h"
#include "platform/host/headless/HeadlessHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Border is the menu window's frame on each side, added around the items both in ItemPoint and in
// the expected window size.
constexpr int ItemWidth = 120, ItemHeight = 20, LineHeight = 8, Border = 3;

// A form window under the menus (active, so keys come to the application) and a popup menu whose items
// measure a fixed size, so a test knows where each lies.
class MenuTrackingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitWindowSystem(FHost);
        // Every message the form gets is logged, so tests can show that activation and clicks
        // never reached it.
        TWndProc proc = [this](HWND h, UINT m, WPARAM w, LPARAM l) {
            FFormMessages.push_back(m);
            return DefWindowProc(h, m, w, l);
        };
        RegisterClass(WNDCLASS{"MenuTestForm", 0, proc, clWhite});
        FForm = CreateWindowEx(0, "MenuTestForm", "form", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr);
        SetActiveWindow(FForm);
        FOwner = NewComponent<TComponent>(nullptr);
        FMenu = NewComponent<TPopupMenu>(FOwner);
        // Owner draw makes the items call OnMeasureItem and OnDrawItem, which is where the fixed
        // sizes come from.
        FMenu->SetOwnerDraw(true);
    }
    // Deleting FOwner frees the menu and its items before the window system goes. A test that
    // frees it sets it to null, and deleting null does nothing.
    void TearDown() override {
        delete FOwner;
        ShutdownWindowSystem();
    }

    TMenuItem* Add(TMenuItem* parent, const std::string& caption) {
        TMenuItem* item = NewComponent<TMenuItem>(FOwner);
        item->SetCaption(caption);
        // Each measurement logs the caption, so FMeasured shows which items were measured and in
        // what order.
        item->OnMeasureItem = [this](TObject* s, TCanvas*, int& w, int& h) {
            w = ItemWidth;
            h = static_cast<TMenuItem*>(s)->IsLine() ? LineHeight : ItemHeight;
            FMeasured.push_back(static_cast<TMenuItem*>(s)->Caption());
        };
        item->OnClick = [this](TObject* s) { FClicked.push_back(static_cast<TMenuItem*>(s)->Caption()); };
        parent->Add(item);
        return item;
    }
    // The middle of the item at `index` of a menu shown at `origin`, its items all ItemHeight high.
    static TPoint ItemPoint(TPoint origin, int index) {
        // For example, origin {200, 150} and index 1 give {200 + 3 + 60, 150 + 3 + 20 + 10} =
        // {263, 183}. This holds only when no separator lies above the item.
        return {origin.X + Border + ItemWidth / 2, origin.Y + Border + index * ItemHeight + ItemHeight / 2};
    }
    // A count of 0 shows that every menu window was destroyed when tracking ended.
    int MenuWindowCount() const {
        auto tops = GetTopLevelWindows();
        return int(std::count_if(tops.begin(), tops.end(),
                                 [](HWND h) { return GetClassName(h) == MenuWindowClass; }));
    }
    // The keys are queued on the host, to be read by the next tracking loop.
    void Keys(std::initializer_list<int> keys) {
        for (int vk : keys)
            FHost.KeyPress(vk);
    }

    THeadlessHost FHost;
    HWND FForm = nullptr;
    std::vector<UINT> FFormMessages;
    TComponent* FOwner = nullptr;
    TPopupMenu* FMenu = nullptr;
    std::vector<std::string> FMeasured;
    std::vector<std::string> FClicked;
};

TEST_F(MenuTrackingTest, ClickRunsTheItemAfterPopupReturned) {
    Add(FMenu->Items(), "&Copy");
    Add(FMenu->Items(), "&Paste");
    std::vector<std::string> popups;
    FMenu->OnPopup = [&](TObject*) { popups.push_back("popup"); };
    // The click is queued at the second item, and Popup then consumes it.
    FHost.Click(ItemPoint({200, 150}, 1), 2); // the right button chooses too
    FMenu->Popup(200, 150);
    // OnPopup runs once, before the items are shown.
    EXPECT_EQ(popups.size(), 1u);
    EXPECT_TRUE(FClicked.empty()) << "the click waits for the message loop";
    EXPECT_EQ(MenuWindowCount(), 0);
    ProcessPendingMessages();
    EXPECT_EQ(FClicked, std::vector<std::string>{"&Paste"});
    // The menu keeps the point it was shown at.
    EXPECT_EQ(FMenu->PopupPoint(), (TPoint{200, 150}));
}

// The host now gives the focus to each window as it is shown. The form is shown again under that
// rule and must be active before the menu opens.
TEST_F(MenuTrackingTest, ADesktopThatFocusesTheMenuTakesNoActivationFromTheForm) {
    Add(FMenu->Items(), "&Copy");
    Add(FMenu->Items(), "Cancella selezione");
    FHost.SetFocusOnShow(true);
    ShowWindow(FForm, SW_HIDE);
    ShowWindow(FForm, SW_SHOW);
    RunUntilIdle();
    ASSERT_EQ(GetActiveWindow(), FForm);
    // Only messages sent while the menu is up are counted below.
    FFormMessages.clear();
    FHost.Click(ItemPoint({200, 150}, 1));
    FMenu->Popup(200, 150);
    ProcessPendingMessages();
    EXPECT_EQ(FClicked, std::vector<std::string>{"Cancella selezione"});
    EXPECT_EQ(GetActiveWindow(), FForm);
    // The form's title bar never went grey.
    EXPECT_EQ(std::count(FFormMessages.begin(), FFormMessages.end(), UINT(WM_NCACTIVATE)), 0);
    EXPECT_EQ(std::count(FFormMessages.begin(), FFormMessages.end(), UINT(WM_ACTIVATE)), 0);
}

// The click lands on the form, outside the menu. It closes the menu without running anything, and
// no button message reaches the form.
TEST_F(MenuTrackingTest, ClickOutsideClosesAndIsConsumed) {
    Add(FMenu->Items(), "&Copy");
    FHost.Click({600, 500});
    FMenu->Popup(200, 150);
    EXPECT_EQ(MenuWindowCount(), 0);
    RunUntilIdle();
    EXPECT_TRUE(FClicked.empty());
    for (UINT m : {WM_LBUTTONDOWN, WM_LBUTTONUP})
        EXPECT_EQ(std::count(FFormMessages.begin(), FFormMessages.end(), m), 0) << "message " << m;
}

// The hidden item is never measured. The four visible items are measured once, in order, before
// any is drawn, and each repaint draws items top to bottom at their measured tops: 0, 20, 28 and
// 48.
TEST_F(MenuTrackingTest, MeasuresOnceThenDrawsEveryRepaintInItemOrder) {
    TMenuItem* hidden = Add(FMenu->Items(), "Hidden");
    hidden->SetVisible(false);
    std::vector<std::string> drawn;
    for (const char* caption : {"One", "-", "Two", "Three"}) {
        TMenuItem* item = Add(FMenu->Items(), caption);
        item->OnDrawItem = [&](TObject* s, TCanvas*, TRect r, bool selected) {
            drawn.push_back(static_cast<TMenuItem*>(s)->Caption() + (selected ? "*" : "") + "@" +
                            std::to_string(r.Top));
            EXPECT_TRUE(FMeasured.size() == 4u) << "every visible item was measured before the first draw";
        };
    }
    FHost.Pause(10);
    // Moving LineHeight + ItemHeight below One's middle passes the 8-pixel separator and lands on
    // Two.
    FHost.MouseMove(ItemPoint({100, 100}, 0) + TPoint{0, LineHeight + ItemHeight});
    FHost.Pause(10);
    FHost.MouseMove(ItemPoint({100, 100}, 0));
    FHost.Pause(10);
    FHost.KeyPress(VK_ESCAPE);
    // The moves, with pauses between them, and then Escape are all consumed by this single Popup.
    FMenu->Popup(100, 100);
    EXPECT_EQ(FMeasured, (std::vector<std::string>{"One", "-", "Two", "Three"}));
    std::vector<std::string> expected{"One@0",   "-@20", "Two@28", "Three@48", // the first paint
                                      "Two*@28",                               // hovering Two
                                      "One*@0",  "-@20", "Two@28"};            // then One: the repaint
                                                                               // spans what lies between
    EXPECT_EQ(drawn, expected);
    EXPECT_TRUE(FClicked.empty());
}

// Three options for separator lines are checked. Automatic drops leading, doubled and trailing
// lines; Manual keeps every visible one; Parent follows the level above.
TEST_F(MenuTrackingTest, RedundantSeparatorsAreLeftOutUnlessLinesAreManual) {
    for (const char* caption : {"-", "One", "-", "Hidden", "-", "Two", "-"})
        Add(FMenu->Items(), caption);
    // Hiding the fourth item leaves two lines next to each other.
    FMenu->Items()->Items(3)->SetVisible(false);
    TMenuItem* more = Add(FMenu->Items(), "More");
    for (const char* caption : {"-", "Three", "-"})
        Add(more, caption);
    // Runs the given keys, then two Escapes to close the sub-menu and the menu, and returns what
    // was measured. Up from nothing selects More and Right opens its sub-menu, so its items are
    // measured too.
    auto shown = [&](auto&&... keys) {
        FMeasured.clear();
        for (int vk : {keys...})
            FHost.KeyPress(vk);
        FHost.KeyPress(VK_ESCAPE);
        FHost.KeyPress(VK_ESCAPE);
        FMenu->Popup(100, 100);
        return FMeasured;
    };
    using V = std::vector<std::string>;
    // Leading, doubled and trailing lines go, also around a hidden item; More's menu shows Three alone.
    EXPECT_EQ(shown(VK_UP, VK_RIGHT), (V{"One", "-", "Two", "-", "More", "Three"}));
    // Manual on the menu keeps every visible line; an item may decide for its own sub-items.
    FMenu->SetAutoLineReduction(maManual);
    more->SetAutoLineReduction(maAutomatic);
    EXPECT_EQ(shown(VK_UP, VK_RIGHT), (V{"-", "One", "-", "-", "Two", "-", "More", "Three"}));
    // Parent makes More follow the menu's Manual setting, so its lines all stay.
    more->SetAutoLineReduction(maParent);
    EXPECT_EQ(shown(VK_UP, VK_RIGHT), (V{"-", "One", "-", "-", "Two", "-", "More", "-", "Three", "-"}));
    EXPECT_TRUE(FClicked.empty());
}

TEST_F(MenuTrackingTest, StaysInsideTheWorkAreaAtTheScreenEdge) {
    for (const char* caption : {"A", "B", "C"})
        Add(FMenu->Items(), caption);
    // The expected rectangles below are all built from the host's work area, whatever its size.
    TRect work = FHost.WorkArea();
    TRect seen;
    // The drawing of the first item records the menu window's rectangle while the window exists.
    FMenu->Items()->Items(0)->OnDrawItem = [&](TObject*, TCanvas*, TRect, bool) {
        auto tops = GetTopLevelWindows();
        for (HWND h : tops)
            if (GetClassName(h) == MenuWindowClass) seen = GetWindowRect(h);
    };
    // Shown 5 pixels inside the bottom-right corner, the menu has no room to the right or below.
    FMenu->Popup(work.Right - 5, work.Bottom - 5);
    // 126 by 66: the items plus a Border on each side.
    TSize size{ItemWidth + 2 * Border, 3 * ItemHeight + 2 * Border};
    EXPECT_EQ(seen, Bounds(work.Right - 5 - size.cx, work.Bottom - 5 - size.cy, size.cx, size.cy))
        << "flipped to the left of and above the point";
    // Centred on a point 5 pixels from the right edge, the menu would overflow by 58 pixels, so it
    // is pushed left until it touches work.Right; y = 10 already fits.
    EXPECT_EQ(PlacePopupMenu(size, {work.Right - 5, 10}, paCenter, work),
              Bounds(work.Right - size.cx, 10, size.cx, size.cy));
    // A point above and left of the work area is clamped to its top-left corner.
    EXPECT_EQ(PlacePopupMenu(size, {-50, -50}, paLeft, work), Bounds(work.Left, work.Top, size.cx, size.cy));
    TRect parent = Bounds(work.Right - 130, 100, 126, 66);
    // The item rectangle starts at a top of 123; the sub-menu's top of 120 lines its first item up
    // with it, Border 3 above. On the left, it overlaps the parent by one Border.
    EXPECT_EQ(PlaceSubMenu(size, parent, Bounds(work.Right - 127, 123, 120, 20), work),
              Bounds(parent.Left - size.cx + Border, 120, size.cx, size.cy))
        << "a sub-menu without room on the right opens on the left";
    // With room on the right, the sub-menu starts at 10 + 126 - 3 = 133, overlapping by one
    // Border.
    EXPECT_EQ(PlaceSubMenu(size, Bounds(10, 100, 126, 66), Bounds(13, 103, 120, 20), work),
              Bounds(133, 100, size.cx, size.cy));
    // 300 - 126 + 3 = 177.
    EXPECT_EQ(PlaceSubMenu(size, Bounds(300, 100, 126, 66), Bounds(303, 103, 120, 20), work, true),
              Bounds(300 - size.cx + Border, 100, size.cx, size.cy))
        << "right to left, a sub-menu opens on the left";
    EXPECT_EQ(PlaceSubMenu(size, Bounds(10, 100, 126, 66), Bounds(13, 103, 120, 20), work, true),
              Bounds(133, 100, size.cx, size.cy))
        << "and on the right without room on the left";
}

// Keyboard walking skips the separator. A disabled item can be selected but never runs, and moving
// wraps at both ends.
TEST_F(MenuTrackingTest, KeyboardWalkSkipsSeparatorsAndRunsNoDisabledItem) {
    Add(FMenu->Items(), "First");
    Add(FMenu->Items(), "-");
    Add(FMenu->Items(), "Disabled")->SetEnabled(false);
    Add(FMenu->Items(), "Last");
    Keys({VK_DOWN, VK_DOWN, VK_RETURN, VK_SPACE}); // First, then over the line to Disabled
    FMenu->Popup(100, 100);
    ProcessPendingMessages();
    EXPECT_TRUE(FClicked.empty()) << "a disabled item is selectable but does not run";

    // Each Popup starts with nothing selected.
    Keys({VK_UP, VK_UP, VK_RETURN}); // Up from nothing selects Last, the next Up Disabled
    FMenu->Popup(100, 100);
    ProcessPendingMessages();
    EXPECT_TRUE(FClicked.empty());

    // Up from nothing selects Last, and Return runs it.
    Keys({VK_UP, VK_RETURN});
    FMenu->Popup(100, 100);
    Keys({VK_END, VK_DOWN, VK_RETURN}); // wraps from Last to First
    FMenu->Popup(100, 100);
    // Home goes back to First from wherever the selection is, and Space runs the item like Return.
    Keys({VK_DOWN, VK_HOME, VK_SPACE});
    FMenu->Popup(100, 100);
    ProcessPendingMessages();
    // The clicks arrive in the order of the three Popups that chose an item.
    EXPECT_EQ(FClicked, (std::vector<std::string>{"Last", "First", "First"}));
}

TEST_F(MenuTrackingTest, EscapeAndAcceleratorsAndSubMenus) {
    TMenuItem* more = Add(FMenu->Items(), "&More");
    Add(more, "&Inner");
    Add(more, "In&ternal");
    Add(FMenu->Items(), "&Plain");

    // Escape on the top menu ends tracking, so the Return queued after it runs nothing.
    Keys({VK_DOWN, VK_ESCAPE, VK_RETURN});
    FMenu->Popup(100, 100);
    EXPECT_EQ(MenuWindowCount(), 0);
    ProcessPendingMessages();
    EXPECT_TRUE(FClicked.empty()) << "Escape closed the menu; Enter came after it";
    FClicked.clear();

    // Right opens More's sub-menu with its first item, Inner, selected, and Return runs it.
    Keys({VK_DOWN, VK_RIGHT, VK_RETURN});
    FMenu->Popup(100, 100);
    Keys({VK_DOWN, VK_RIGHT, VK_LEFT, VK_DOWN, VK_RETURN}); // Left closed the sub-menu: Down moves to Plain
    FMenu->Popup(100, 100);
    Keys({VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_DOWN, VK_RETURN}); // Escape closes one level only
    FMenu->Popup(100, 100);
    // M matches the marked letter of &More and opens it; T matches In&ternal rather than &Inner,
    // whose letter is I.
    Keys({'M', 'T'}); // the letter opens the sub-menu, the next runs its item
    FMenu->Popup(100, 100);
    ProcessPendingMessages();
    EXPECT_EQ(FClicked, (std::vector<std::string>{"&Inner", "&Plain", "&Plain", "In&ternal"}));
}

TEST_F(MenuTrackingTest, HoverOpensSubMenuAndReleaseRunsItsItem) {
    TMenuItem* more = Add(FMenu->Items(), "More");
    Add(more, "Inner");
    Add(more, "Deep");
    Add(FMenu->Items(), "Plain");
    TPoint origin{100, 100};
    // The sub-menu starts one Border left of the parent window's right edge, and its first item is
    // level with More, which is item 0.
    TPoint sub{origin.X + ItemWidth + 2 * Border - Border,
               origin.Y}; // beside More, its first item level with it
    // Hovering More opens its sub-menu, so the click on the sub-menu's second item lands on Deep.
    FHost.MouseMove(ItemPoint(origin, 0));
    FHost.Click(ItemPoint(sub, 1));
    FMenu->Popup(origin.X, origin.Y);
    ProcessPendingMessages();
    EXPECT_EQ(FClicked, std::vector<std::string>{"Deep"});
}

TEST_F(MenuTrackingTest, EndsWhenInputRunsOutOrFocusGoes) {
    Add(FMenu->Items(), "Only");
    FMenu->Popup(100, 100); // no input at all: the headless host ends the loop
    EXPECT_EQ(MenuWindowCount(), 0);
    FHost.KeyPress(VK_DOWN);
    // The form's surface loses the focus before Return, which closes the menu without running the
    // item.
    FHost.FocusSurface(GetHostSurface(FForm), false);
    FHost.KeyPress(VK_RETURN);
    FMenu->Popup(100, 100);
    ProcessPendingMessages();
    EXPECT_TRUE(FClicked.empty());

    // Another part of the program cancels modes while the menu is open.
    SetActiveWindow(FForm);
    // While the menu is open, the timer sends WM_CANCELMODE to every menu window.
    SetTimer(nullptr, 7, 20, [](HWND, UINT, uintptr_t, DWORD) {
        for (HWND h : GetTopLevelWindows())
            if (GetClassName(h) == MenuWindowClass) SendMessage(h, WM_CANCELMODE);
    });
    FHost.KeyPress(VK_DOWN);
    // The pause lets the timer fire while the loop is running, between the two keys.
    FHost.Pause(50);
    FHost.KeyPress(VK_RETURN);
    FMenu->Popup(100, 100);
    KillTimer(nullptr, 7);
    ProcessPendingMessages();
    EXPECT_TRUE(FClicked.empty());
    // Without the timer, the same two keys run the item, which shows the cancel is what stopped
    // it.
    Keys({VK_DOWN, VK_RETURN});
    FMenu->Popup(100, 100);
    ProcessPendingMessages();
    EXPECT_EQ(FClicked, std::vector<std::string>{"Only"}) << "the same keys without the cancel";
}

// With a menu bar, Left and Right past the menu's own levels, or the mouse over the bar, end
// tracking. Each records where to move in bar.MovedOn and bar.Step, and returns no item.
TEST_F(MenuTrackingTest, MenuBarTakesArrowsAndTheMouseOverIt) {
    TMenuItem* more = Add(FMenu->Items(), "More");
    Add(more, "Inner");
    Add(FMenu->Items(), "Plain");
    std::vector<std::string> asked;
    TMenuBarExit bar;
    // Claims is asked only about moves outside the menu; returning true ends tracking.
    bar.Claims = [&](TPoint p) {
        asked.push_back("move " + std::to_string(p.Y));
        return p.Y < 50; // over the bar's buttons
    };
    auto track = [&] { return TrackMenu(*FMenu, {100, 100}, paLeft, bar); };

    Keys({VK_DOWN, VK_RIGHT, VK_LEFT, VK_LEFT}); // Left closes the sub-menu first, then goes to the bar
    EXPECT_EQ(track(), nullptr);
    EXPECT_TRUE(bar.MovedOn);
    EXPECT_EQ(bar.Step, -1);
    // Plain has no sub-menu to open, so Right moves to the next bar entry, with a step of +1.
    Keys({VK_DOWN, VK_DOWN, VK_RIGHT}); // Right on Plain, which has no sub-menu
    EXPECT_EQ(track(), nullptr);
    EXPECT_TRUE(bar.MovedOn);
    EXPECT_EQ(bar.Step, 1);
    // Neither point lies over the menu; only the second one is claimed, which gives a step of 0.
    FHost.MouseMove({500, 300}); // beside the menu, not over the bar: tracking goes on
    FHost.MouseMove({500, 20});
    Keys({VK_DOWN, VK_RETURN});
    EXPECT_EQ(track(), nullptr);
    EXPECT_TRUE(bar.MovedOn);
    EXPECT_EQ(bar.Step, 0);
    EXPECT_EQ(asked, (std::vector<std::string>{"move 300", "move 20"}));
    EXPECT_EQ(MenuWindowCount(), 0);
    RunUntilIdle();
    EXPECT_TRUE(FClicked.empty());

    Keys({VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(track(), FMenu->Items()->Items(1)) << "the chosen item is returned, not run";
    EXPECT_FALSE(bar.MovedOn);
    EXPECT_TRUE(FClicked.empty());
}

// A click handler may free the owner of the menu and of its item. The click runs from
// ProcessPendingMessages, after Popup has returned.
TEST_F(MenuTrackingTest, HandlerMayFreeTheMenusOwner) {
    TMenuItem* item = Add(FMenu->Items(), "Close");
    Add(FMenu->Items(), "Other");
    item->OnClick = [this](TObject*) {
        delete FOwner;
        FOwner = nullptr;
    };
    Keys({VK_DOWN, VK_RETURN});
    FMenu->Popup(100, 100);
    ProcessPendingMessages();
    EXPECT_EQ(FOwner, nullptr);

    // A click posted for an item that is gone by the time it would run does nothing.
    FOwner = NewComponent<TComponent>(nullptr);
    FMenu = NewComponent<TPopupMenu>(FOwner);
    Add(FMenu->Items(), "Late");
    Keys({VK_DOWN, VK_RETURN});
    FMenu->Popup(100, 100);
    // The menu is freed after Popup returns but before its posted click is processed.
    delete FMenu;
    ProcessPendingMessages();
    EXPECT_TRUE(FClicked.empty());
}

} // namespace

namespace {

// Right to left, the menu opens its sub-menus on the left.
TEST_F(MenuTrackingTest, ARightToLeftMenuOpensItsSubMenusOnTheLeft) {
    TMenuItem* more = Add(FMenu->Items(), "More");
    Add(more, "Inner");
    Add(more, "Deep");
    FMenu->SetBiDiMode(bdRightToLeft);
    TPoint origin{400, 100};
    // Mirror of the left-to-right case: the sub-menu starts 126 - 3 pixels left of the menu's
    // origin, with its first item level with More.
    TPoint sub{origin.X - (ItemWidth + 2 * Border) + Border, origin.Y};
    FHost.MouseMove(ItemPoint(origin, 0));
    FHost.Click(ItemPoint(sub, 1));
    FMenu->Popup(origin.X, origin.Y);
    ProcessPendingMessages();
    EXPECT_EQ(FClicked, std::vector<std::string>{"Deep"});
}

} // namespace

namespace {

// However an item is drawn, the menu window then draws the arrow of its sub-menu at its right end, in the
// colour its text was left in; an item whose sub-items are all hidden opens nothing and gets none.
TEST_F(MenuTrackingTest, AnItemThatDrawsItselfStillShowsItsSubMenusArrow) {
    TMenuItem* plain = Add(FMenu->Items(), "Plain");
    TMenuItem* more = Add(FMenu->Items(), "More");
    Add(more, "Inner");
    TMenuItem* hidden = Add(FMenu->Items(), "Hidden");
    Add(hidden, "Gone")->SetVisible(false);
    // Each item fills its rectangle with lime and leaves the font red when selected or blue
    // otherwise. Any other pixel must then come from the menu window.
    for (TMenuItem* item : {plain, more, hidden})
        item->OnDrawItem = [](TObject*, TCanvas* canvas, TRect rect, bool selected) {
            canvas->Brush()->SetColor(clLime);
            canvas->FillRect(rect);
            canvas->Font()->SetColor(selected ? clRed : clBlue);
        };
    // Of the pixels that are not the items' own: those in the selected More's arrow column, and the others.
    int arrow = 0, stray = 0;
    // The timer callback has no captures, so it reaches the scan through a static. The scan
    // captures locals by reference, and they live while Popup runs.
    static std::function<void()> peek;
    peek = [&] {
        // The windows are presented first, so the screen pixels show the latest painting.
        PresentWindows();
        for (HWND h : GetTopLevelWindows()) {
            if (GetClassName(h) != MenuWindowClass) continue;
            // The client origin is the window's top-left corner plus Border.
            const TPoint client = GetWindowRect(h).TopLeft() + TPoint{Border, Border};
            // The counts restart for each menu window, so they describe the last window scanned.
            arrow = stray = 0;
            for (int y = 0; y < 3 * ItemHeight; ++y)
                for (int x = 0; x < ItemWidth; ++x) {
                    const TColor c = PixelToColor(FHost.ScreenPixel(client + TPoint{x, y}));
                    if (c == clLime) continue;
                    // Row 1 is More, selected after the two Downs. Red pixels in its last 16
                    // columns form the arrow, and every other pixel that is not lime counts as
                    // stray, including any arrow on Plain or Hidden.
                    if (y / ItemHeight == 1 && x >= ItemWidth - 16 && c == clRed)
                        ++arrow;
                    else
                        ++stray;
                }
        }
    };
    // The scan runs during the pause, while the menu is still open; Escape then closes it.
    SetTimer(nullptr, 8, 20, [](HWND, UINT, uintptr_t, DWORD) { peek(); });
    Keys({VK_DOWN, VK_DOWN});
    FHost.Pause(50);
    FHost.KeyPress(VK_ESCAPE);
    FMenu->Popup(100, 100);
    KillTimer(nullptr, 8);
    EXPECT_GT(arrow, 5);
    EXPECT_EQ(stray, 0);
}

} // namespace
