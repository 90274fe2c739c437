/*
 * Tests the headless window layer through the fixture's helpers. Top and Child create windows, and
 * FLog collects the messages each window receives, which Seen and Of filter by message. FHandlers
 * lets a test answer chosen messages for one window, and Pump runs the posted queue. The tests
 * cover destruction, handle lifetime, coordinate mapping, subclassing, queue order, hooks,
 * quitting, z-order, styles and window text.
 */
#include "WindowTestSupport.h"

#include "platform/Exception.h"

TEST_F(TWindowTest, DestroyingATreeSendsDestroyParentFirstAndLeavesDeadHandlesHarmless) {
    HWND top = Top(Bounds(10, 10, 200, 100));
    HWND child = Child(top, Bounds(5, 5, 50, 50));
    HWND grandChild = Child(child, Bounds(1, 1, 10, 10));
    // Clearing the log here keeps the creation messages out of the destroy sequence counted below.
    FLog.clear();
    EXPECT_TRUE(DestroyWindow(top));
    auto seen = Seen({WM_DESTROY, WM_NCDESTROY});
    // Three windows times WM_DESTROY and WM_NCDESTROY gives six. Only the first three entries are
    // checked, so every WM_DESTROY, parent before child before grandchild, must come before any
    // WM_NCDESTROY.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0], std::make_pair(top, UINT(WM_DESTROY)));
    EXPECT_EQ(seen[1], std::make_pair(child, UINT(WM_DESTROY)));
    EXPECT_EQ(seen[2], std::make_pair(grandChild, UINT(WM_DESTROY)));
    // Each dead handle must fail quietly: zero from SendMessage, false from PostMessage and
    // DestroyWindow, an empty rect, and no exception.
    for (HWND h : {top, child, grandChild}) {
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(SendMessage(h, WM_USER), 0);
        EXPECT_FALSE(PostMessage(h, WM_USER));
        EXPECT_EQ(GetWindowRect(h), TRect{});
        EXPECT_FALSE(DestroyWindow(h));
    }
    // Handles are never reused, so an old one stays dead after new windows come.
    HWND fresh = Top(Bounds(0, 0, 10, 10));
    EXPECT_NE(fresh, top);
    EXPECT_NE(fresh, child);
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(TWindowTest, AWindowDestroyedInsideItsOwnHandlerIsNotTouchedAfterwards) {
    HWND top = Top(Bounds(0, 0, 100, 100));
    FHandlers[top] = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            DestroyWindow(h);
            // The value 7 goes back to the dispatcher after the window is gone; the test only
            // checks that nothing else is delivered to the dead handle.
            return 7;
        }
        return std::nullopt;
    };
    // Both posts are queued before Pump, so the second is still waiting when the first one
    // destroys the window.
    PostMessage(top, WM_USER);
    PostMessage(top, WM_USER + 1);
    Pump();
    EXPECT_FALSE(IsWindow(top));
    EXPECT_TRUE(Of(top, WM_USER + 1).empty()); // the later posted message died with its window
}

TEST_F(TWindowTest, CreatingAnUnregisteredClassOrAnOrphanChildFailsWithItsName) {
    try {
        // The unregistered class name must appear in the exception text, so a failing create can
        // be traced to its class.
        CreateWindowEx(0, "Nowhere", "", WS_POPUP, 0, 0, 1, 1, nullptr);
        FAIL();
    } catch (const EInvalidOperation& e) {
        EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos);
    }
    // A WS_CHILD window with a null parent has nothing to sit in, so creation throws the same
    // exception type.
    EXPECT_THROW(CreateWindowEx(0, "Plain", "", WS_CHILD, 0, 0, 1, 1, nullptr), EInvalidOperation);
}

TEST_F(TWindowTest, CoordinatesConvertThroughFramesAndNestedChildren) {
    HWND top = Top(Bounds(100, 50, 300, 200), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Worked: width 300 minus two frame sides of 4 gives 292; height 200 minus 4 and 19 on top and
    // 4 below gives 173.
    TRect client = GetClientRect(top);
    // A sizing frame of 4 and a caption of 19 around the client area.
    EXPECT_EQ(client, Rect(0, 0, 292, 173));
    // The client origin is the window origin plus the left frame (100 + 4) and the top frame plus
    // caption (50 + 4 + 19).
    EXPECT_EQ(ClientToScreen(top, {0, 0}), (TPoint{104, 73}));
    HWND child = Child(top, Bounds(10, 20, 100, 100), WS_CHILD | WS_VISIBLE | WS_BORDER);
    HWND inner = Child(child, Bounds(3, 4, 10, 10));
    // A child's window position is taken from its parent's client origin: 104 + 10 and 73 + 20.
    EXPECT_EQ(GetWindowRect(child), Bounds(114, 93, 100, 100));
    // The terms in order: top's client origin, the child's offset, the child's 1-pixel WS_BORDER,
    // inner's offset, then the point's own coordinate.
    EXPECT_EQ(ClientToScreen(inner, {1, 1}), (TPoint{104 + 10 + 1 + 3 + 1, 73 + 20 + 1 + 4 + 1}));
    EXPECT_EQ(ScreenToClient(inner, ClientToScreen(inner, {5, 6})), (TPoint{5, 6}));
    // Mapping into top's client space leaves out the screen origin: 10 + 1 + 3 = 14 and 20 + 1 + 4
    // = 25.
    EXPECT_EQ(MapWindowPoint(inner, top, {0, 0}), (TPoint{14, 25}));
    EXPECT_TRUE(IsChild(top, inner));
    EXPECT_FALSE(IsChild(inner, top));
    EXPECT_EQ(GetAncestorRoot(inner), top);
}

TEST_F(TWindowTest, MovingAndSizingSendsSizeAndMoveWithTheClientArea) {
    HWND top = Top(Bounds(0, 0, 200, 100), WS_POPUP | WS_VISIBLE | WS_BORDER);
    FLog.clear();
    // MoveWindow sets the outer rect, while WM_SIZE carries the client size, which the 1-pixel
    // border trims on each side: 300 - 2 = 298 and 150 - 2 = 148.
    MoveWindow(top, 10, 20, 300, 150);
    auto size = Of(top, WM_SIZE);
    ASSERT_EQ(size.size(), 1u);
    EXPECT_EQ(LOWORD(size[0].LParam), 298);
    EXPECT_EQ(HIWORD(size[0].LParam), 148);
    auto move = Of(top, WM_MOVE);
    ASSERT_EQ(move.size(), 1u);
    // WM_MOVE carries the client area's screen origin, one border pixel inside the new window
    // origin (10, 20).
    EXPECT_EQ(LParamToPoint(move[0].LParam), (TPoint{11, 21}));
    // The host surface follows the outer window bounds, not the client area.
    EXPECT_EQ(static_cast<THeadlessSurface*>(GetHostSurface(top))->Bounds(), Bounds(10, 20, 300, 150));
}

TEST_F(TWindowTest, ASubclassChainCallsThroughToEachPreviousProcedure) {
    HWND top = Top(Bounds(0, 0, 100, 100));
    std::vector<std::string> order;
    TWndProc original = GetWindowProc(top);
    // Each replacement captures the procedure that was current when it was set, so every one
    // forwards to the one it replaced and the chain ends at the class procedure.
    TWndProc first = SetWindowProc(top, [&, original](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_USER) order.push_back("first");
        LRESULT r = CallWindowProc(original, h, m, w, l);
        return m == WM_USER ? r + 10 : r;
    });
    TWndProc previous = GetWindowProc(top);
    SetWindowProc(top, [&, previous](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_USER) order.push_back("second");
        return CallWindowProc(previous, h, m, w, l) * 2;
    });
    FHandlers[top] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_USER) return std::nullopt;
        order.push_back("class");
        return 1;
    };
    // Worked: the class handler returns 1, the first replacement adds 10 to make 11, and the
    // second doubles that to 22.
    EXPECT_EQ(SendMessage(top, WM_USER), (1 + 10) * 2);
    // The newest replacement runs first, so the order goes from the outermost procedure inward.
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first", "class"}));
    EXPECT_TRUE(bool(first)); // the class procedure came back from the first replacement
}

TEST_F(TWindowTest, SentMessagesRunAtOncePostedOnesInOrderAfterwards) {
    HWND top = Top(Bounds(0, 0, 100, 100));
    FLog.clear();
    PostMessage(top, WM_USER + 1);
    PostMessage(top, WM_USER + 2);
    // SendMessage skips the queue, so WM_USER+3 reaches the procedure before the two posts queued
    // ahead of it.
    SendMessage(top, WM_USER + 3);
    auto before = Seen({WM_USER + 1, WM_USER + 2, WM_USER + 3});
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].second, UINT(WM_USER + 3));
    Pump();
    // The log is not cleared between the two checks, so index 0 is still the sent message and the
    // posts follow in the order they were queued.
    auto after = Seen({WM_USER + 1, WM_USER + 2, WM_USER + 3});
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1].second, UINT(WM_USER + 1));
    EXPECT_EQ(after[2].second, UINT(WM_USER + 2));
}

TEST_F(TWindowTest, TheMessageHookSeesQueuedMessagesAndCanSwallowThem) {
    HWND top = Top(Bounds(0, 0, 100, 100));
    Pump(); // the first paint
    std::vector<UINT> hooked;
    SetMessageHook([&](MSG& msg) {
        if (msg.hwnd == top) hooked.push_back(msg.message);
        // Returning true swallows the message: WM_USER+1 is seen by the hook but never reaches the
        // procedure, as the Of checks below show.
        return msg.message == WM_USER + 1;
    });
    EXPECT_TRUE(HasMessageHook());
    FLog.clear();
    PostMessage(top, WM_USER + 1);
    PostMessage(top, WM_USER + 2);
    SendMessage(top, WM_USER + 3); // sent messages never pass the hook
    Pump();
    EXPECT_EQ(hooked, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    EXPECT_TRUE(Of(top, WM_USER + 1).empty());
    EXPECT_EQ(Of(top, WM_USER + 2).size(), 1u);
    // Passing null removes the hook.
    SetMessageHook(nullptr);
    EXPECT_FALSE(HasMessageHook());
}

TEST_F(TWindowTest, QuitEndsTheLoopsAndNestedLoopsPassItOutward) {
    HWND top = Top(Bounds(0, 0, 100, 100));
    bool innerEnded = false;
    FHandlers[top] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_USER) return std::nullopt;
        // The quit is posted before the nested loop starts, so that loop picks it up at once and
        // returns false.
        PostQuitMessage(3);
        innerEnded = !RunModalLoop([] { return false; });
        return 0;
    };
    PostMessage(top, WM_USER);
    // The nested loop posts the quit again on its way out, so the outer pump sees it too and
    // reports false.
    EXPECT_FALSE(ProcessPendingMessages());
    EXPECT_TRUE(innerEnded);
    MSG msg;
    // GetMessage returns false on WM_QUIT but still fills msg, so the exit code 3 given to
    // PostQuitMessage is read back from wParam.
    EXPECT_FALSE(GetMessage(msg)); // the quit was posted again for the outer loop
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

// Without a handler set for them, what a procedure raises reaches the caller; an end asked from outside that
// no hook takes ends the loops as a quit does.
TEST_F(TWindowTest, WithoutAHandlerExceptionsReachTheCallerAndAnEndFromOutsideQuits) {
    HWND top = Top(Bounds(0, 0, 100, 100));
    FHandlers[top] = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) throw Exception("finestra");
        return std::nullopt;
    };
    // The exception raised in the handler comes out of SendMessage with its type intact.
    EXPECT_THROW(SendMessage(top, WM_USER), Exception);
    // The end is requested from outside any loop, and RunUntilIdle then reports false just as it
    // does for a quit.
    FHost.RequestEnd();
    EXPECT_FALSE(RunUntilIdle());
}

TEST_F(TWindowTest, AModalLoopOutOfInputEndsInsteadOfBlocking) {
    Top(Bounds(0, 0, 100, 100));
    int checks = 0;
    // The predicate would end the loop only after 1000 checks; the loop must stop by itself once
    // no input is left, so fewer checks run.
    EXPECT_FALSE(RunModalLoop([&] { return ++checks > 1000; }));
    EXPECT_LT(checks, 1000);
}

TEST_F(TWindowTest, ZOrderKeepsTopmostWindowsAboveAndSiblingsListTopDown) {
    HWND a = Top(Bounds(0, 0, 10, 10));
    HWND topmost = Top(Bounds(0, 0, 10, 10), WS_POPUP | WS_VISIBLE, "Plain", WS_EX_TOPMOST);
    HWND b = Top(Bounds(0, 0, 10, 10));
    // GetTopLevelWindows lists from the bottom up: the WS_EX_TOPMOST window comes last even though
    // b was created after it.
    EXPECT_EQ(GetTopLevelWindows(), (std::vector<HWND>{a, b, topmost}));
    BringWindowToTop(a);
    // BringWindowToTop lifts a above b but not into the topmost band.
    EXPECT_EQ(GetTopLevelWindows(), (std::vector<HWND>{b, a, topmost}));
    HWND c1 = Child(a, Bounds(0, 0, 5, 5));
    HWND c2 = Child(a, Bounds(0, 0, 5, 5));
    // Child walks run top down: the newest child c2 comes first, GW_HWNDNEXT steps down to c1, and
    // it gives null past the bottom.
    EXPECT_EQ(GetWindow(a, GW_CHILD), c2);
    EXPECT_EQ(GetWindow(c2, GW_HWNDNEXT), c1);
    EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), nullptr);
}

TEST_F(TWindowTest, OwnedWindowsStayAboveTheirOwner) {
    HWND owner = Top(Bounds(0, 0, 100, 100));
    // With WS_POPUP, the window passed as parent becomes the owner rather than a container, and
    // GetParent still returns it.
    HWND popup = CreateWindowEx(WS_EX_NOACTIVATE, "Plain", "", WS_POPUP | WS_VISIBLE, 10, 10, 20, 20, owner);
    HWND other = Top(Bounds(0, 0, 100, 100));
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetTopLevelWindows(), (std::vector<HWND>{owner, popup, other}));
    BringWindowToTop(owner);
    // Raising the owner brings its owned popup along and keeps it above the owner.
    EXPECT_EQ(GetTopLevelWindows(), (std::vector<HWND>{other, owner, popup}));
    auto& stack = FHost.Surfaces();
    // Surfaces are stacked bottom to top, so the popup's surface is the host's last one.
    EXPECT_EQ(stack.back(), GetHostSurface(popup));
    // Destroying the owner takes its owned windows along.
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(TWindowTest, RemovingTheCaptionBitsGrowsTheClientAreaAtOnce) {
    HWND top = Top(Bounds(0, 0, 300, 200), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    FLog.clear();
    // Worked: with the 19-pixel caption gone, only the frame of 4 on each side is left, giving 300
    // - 8 = 292 by 200 - 8 = 192.
    SetWindowStyle(top, GetWindowStyle(top) & ~WS_CAPTION);
    EXPECT_EQ(GetWindowStyle(top) & WS_CAPTION, 0u);
    EXPECT_EQ(GetClientRect(top), Rect(0, 0, 292, 192)); // only the sizing frame is left
    auto size = Of(top, WM_SIZE);
    ASSERT_EQ(size.size(), 1u);
    // Exactly one WM_SIZE is sent at once, carrying the new client height.
    EXPECT_EQ(HIWORD(size[0].LParam), 192);
    // The visible bit is not a style to set this way.
    SetWindowStyle(top, GetWindowStyle(top) & ~WS_VISIBLE);
    EXPECT_TRUE(IsWindowVisible(top));
}

TEST_F(TWindowTest, WindowTextTravelsThroughTheTextMessages) {
    HWND top = Top(Bounds(0, 0, 300, 200), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    FLog.clear();
    // The text holds multi-byte UTF-8 characters; it must come back byte for byte and also reach
    // the host surface's title.
    EXPECT_TRUE(SetWindowText(top, "Libro degli incantesimi – è"));
    EXPECT_EQ(Of(top, WM_SETTEXT).size(), 1u);
    EXPECT_EQ(GetWindowText(top), "Libro degli incantesimi – è");
    EXPECT_EQ(static_cast<THeadlessSurface*>(GetHostSurface(top))->Title(), "Libro degli incantesimi – è");
    // A procedure can answer with a text of its own.
    FHandlers[top] = [](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_GETTEXTLENGTH) return 3;
        if (m != WM_GETTEXT) return std::nullopt;
        // wParam is the buffer size: GetWindowText first asks WM_GETTEXTLENGTH, gets 3, and adds
        // one for the terminator.
        EXPECT_EQ(w, 4u);
        // Copies the three letters and the terminator, exactly the 4 bytes offered.
        std::copy_n("abc", 4, reinterpret_cast<char*>(l));
        return 3;
    };
    EXPECT_EQ(GetWindowText(top), "abc");
    // The default copy never writes past the buffer.
    FHandlers.erase(top);
    char small[5] = {'x', 'x', 'x', 'x', 'x'};
    // Worked: a 4-byte buffer takes three text bytes and a terminator, so the call returns 3 and
    // the fifth byte keeps its 'x'.
    EXPECT_EQ(SendMessage(top, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(small)), 3);
    EXPECT_EQ(std::string(small), "Lib");
    EXPECT_EQ(small[4], 'x');
    SetWindowText(top, "aè");
    char two[3] = {};
    // "è" takes two bytes in UTF-8; with room for only two text bytes, copying 'a' and half of "è"
    // would leave a broken character, so only 'a' is copied and 1 is returned.
    EXPECT_EQ(SendMessage(top, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(two)), 1); // not half of the è
    EXPECT_EQ(std::string(two), "a");
}
