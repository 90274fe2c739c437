#include "WindowTestSupport.h"

namespace {

class WindowHostEvents : public TWindowTest {
  protected:
    THeadlessSurface* SurfaceOf(HWND h) const { return static_cast<THeadlessSurface*>(GetHostSurface(h)); }
};

TEST_F(WindowHostEvents, TheDesktopsMovesAndSizesReachTheWindowAsItsOwnWould) {
    HWND w = Top(Bounds(100, 100, 300, 200), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Pump();
    FLog.clear();
    FHost.ConfigureSurface(SurfaceOf(w), Bounds(150, 120, 400, 260));
    Pump();
    EXPECT_EQ(GetWindowRect(w), Bounds(150, 120, 400, 260));
    ASSERT_EQ(Of(w, WM_SIZE).size(), 1u);
    EXPECT_EQ(Of(w, WM_SIZE)[0].WParam, WPARAM(SIZE_RESTORED));
    EXPECT_EQ(Of(w, WM_MOVE).size(), 1u);
    // As the window's own SetWindowPos: asked first, told after, and the size and move come of being told.
    const auto order = Seen({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE});
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0].second, UINT(WM_WINDOWPOSCHANGING));
    EXPECT_EQ(order[1].second, UINT(WM_WINDOWPOSCHANGED));
    EXPECT_EQ(SurfaceOf(w)->Bounds(), Bounds(150, 120, 400, 260));
    // Laid out and painted again at the new size.
    EXPECT_EQ(SurfaceOf(w)->Pixels().Width(), 400);
    EXPECT_FALSE(Of(w, WM_PAINT).empty());

    // A place the window already has changes nothing.
    FLog.clear();
    FHost.ConfigureSurface(SurfaceOf(w), Bounds(150, 120, 400, 260));
    Pump();
    EXPECT_TRUE(Of(w, WM_SIZE).empty());
    EXPECT_TRUE(Of(w, WM_MOVE).empty());
}

TEST_F(WindowHostEvents, AMinimiseThatDidNotHappenLeavesTheWindowTakingInput) {
    HWND w = Top(Bounds(100, 100, 300, 200), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Pump();
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    // The host reports that the window stayed on screen: it is restored, and clicks reach it.
    FHost.SetSurfaceMinimized(SurfaceOf(w), false);
    Pump();
    EXPECT_FALSE(IsIconic(w));
    EXPECT_EQ(GetWindowRect(w), Bounds(100, 100, 300, 200));
    FLog.clear();
    FHost.Click({250, 200});
    Pump();
    EXPECT_EQ(Of(w, WM_LBUTTONDOWN).size(), 1u);

    // A minimise and a restore made by the desktop reach the window as its own.
    FHost.SetSurfaceMinimized(SurfaceOf(w), true);
    Pump();
    EXPECT_TRUE(IsIconic(w));
    FHost.SetSurfaceMinimized(SurfaceOf(w), false);
    Pump();
    EXPECT_FALSE(IsIconic(w));
    EXPECT_TRUE(SurfaceOf(w)->Visible());
}

TEST_F(WindowHostEvents, TheActivatedWindowGetsTheKeyboardOfTheHost) {
    HWND first = Top(Bounds(100, 100, 200, 200), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND second = Top(Bounds(400, 100, 200, 200), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Pump();
    EXPECT_EQ(FHost.FocusedSurface(), SurfaceOf(second));
    FHost.Click({200, 200});
    Pump();
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(FHost.FocusedSurface(), SurfaceOf(first));
    DestroyWindow(first);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(FHost.FocusedSurface(), SurfaceOf(second));
}

TEST_F(WindowHostEvents, KeysReleasedWhileAnotherClientHeldTheKeyboardAreUpForTheProgram) {
    HWND w = Top(Bounds(100, 100, 300, 200), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Pump();
    ASSERT_EQ(GetFocus(), w);
    // Alt goes down here; the desktop's shortcut takes the keyboard, and Alt comes up there.
    FHost.KeyDown(VK_MENU);
    FHost.ReleaseKeyElsewhere(VK_MENU);
    Pump();
    FLog.clear();
    FHost.KeyPress(VK_BACK);
    Pump();
    EXPECT_EQ(Seen({WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR}),
              (std::vector<std::pair<HWND, UINT>>{{w, WM_KEYDOWN}, {w, WM_CHAR}}));
    EXPECT_EQ(Of(w, WM_CHAR).at(0).WParam, WPARAM(8));
    EXPECT_EQ(GetAsyncKeyState(VK_MENU), 0);
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    // F4 on its own closes nothing.
    FHost.KeyPress(VK_F4);
    Pump();
    EXPECT_TRUE(IsWindow(w));

    // A key whose release went to the grab is up once the keyboard comes back; one still held stays down.
    FHost.KeyDown('F');
    FHost.KeyDown(VK_SHIFT);
    FHost.ReleaseKeyElsewhere('F');
    FHost.EndGrab();
    Pump();
    EXPECT_EQ(GetAsyncKeyState('F'), 0);
    EXPECT_GE(GetKeyState('F'), 0);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
}

TEST_F(WindowHostEvents, AWindowAModalOneDisabledRefusesTheDesktopsCloseAndBringsThatOneForward) {
    HWND owner = Top(Bounds(100, 100, 400, 300), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND tool = CreateWindowEx(0, "Plain", "tool", WS_POPUP | WS_VISIBLE, 120, 120, 100, 100, owner);
    EXPECT_EQ(SurfaceOf(tool)->Owner(), SurfaceOf(owner));
    EXPECT_FALSE(SurfaceOf(tool)->Modal());
    EnableWindow(owner, false);
    HWND dialog = CreateWindowEx(0, "Plain", "dialog", WS_POPUP | WS_VISIBLE, 150, 150, 200, 100, owner);
    HWND other = Top(Bounds(700, 100, 200, 200), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Pump();
    EXPECT_EQ(SurfaceOf(dialog)->Owner(), SurfaceOf(owner));
    EXPECT_TRUE(SurfaceOf(dialog)->Modal());
    ASSERT_EQ(GetActiveWindow(), other);
    FLog.clear();
    FHost.RequestClose(SurfaceOf(owner));
    Pump();
    EXPECT_TRUE(Of(owner, WM_SYSCOMMAND).empty());
    EXPECT_TRUE(IsWindow(owner));
    EXPECT_EQ(GetActiveWindow(), dialog);
    // Focused by the desktop, the disabled window hands the keyboard to the dialog.
    FHost.FocusSurface(SurfaceOf(owner), true);
    Pump();
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(FHost.FocusedSurface(), SurfaceOf(dialog));

    // Given another owner, or none, the desktop hears of it.
    SetWindowOwner(tool, dialog);
    EXPECT_EQ(GetWindow(tool, GW_OWNER), dialog);
    EXPECT_EQ(SurfaceOf(tool)->Owner(), SurfaceOf(dialog));
    SetWindowOwner(dialog, tool); // would own itself through the tool
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
    SetWindowOwner(tool, nullptr);
    EXPECT_EQ(SurfaceOf(tool)->Owner(), nullptr);
}

TEST_F(WindowHostEvents, OwnedWindowsLeaveWithTheirMinimisedOwnerAndComeBackWithIt) {
    HWND owner = Top(Bounds(100, 100, 400, 300), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND about = CreateWindowEx(0, "Plain", "about", WS_POPUP | WS_VISIBLE, 120, 120, 100, 100, owner);
    HWND deeper = CreateWindowEx(0, "Plain", "deeper", WS_POPUP | WS_VISIBLE, 130, 130, 50, 50, about);
    HWND hidden = CreateWindowEx(0, "Plain", "hidden", WS_POPUP, 140, 140, 50, 50, owner);
    Pump();
    FLog.clear();
    // The desktop minimises both, and reports the owned window first.
    FHost.SetSurfaceMinimized(SurfaceOf(about), true);
    FHost.SetSurfaceMinimized(SurfaceOf(owner), true);
    Pump();
    EXPECT_FALSE(IsIconic(about));
    EXPECT_FALSE(IsWindowVisible(about));
    EXPECT_FALSE(IsWindowVisible(deeper));
    EXPECT_FALSE(SurfaceOf(about)->Visible());
    ASSERT_EQ(Of(about, WM_SHOWWINDOW).size(), 1u);
    EXPECT_EQ(Of(about, WM_SHOWWINDOW)[0].LParam, LPARAM(SW_PARENTCLOSING));

    FHost.SetSurfaceMinimized(SurfaceOf(owner), false);
    Pump();
    EXPECT_TRUE(IsWindowVisible(about));
    EXPECT_FALSE(IsIconic(about));
    EXPECT_TRUE(IsWindowVisible(deeper));
    EXPECT_TRUE(SurfaceOf(about)->Visible());
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_EQ(GetActiveWindow(), owner);

    // Hidden by the program meanwhile, it stays hidden.
    ShowWindow(owner, SW_MINIMIZE);
    ShowWindow(about, SW_HIDE);
    ShowWindow(owner, SW_RESTORE);
    EXPECT_FALSE(IsWindowVisible(about));
}

TEST_F(WindowHostEvents, AMaximisedWindowMinimisedAndRestoredComesBackMaximised) {
    HWND w = Top(Bounds(100, 100, 300, 200), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ShowWindow(w, SW_SHOWMAXIMIZED);
    Pump();
    FHost.SetSurfaceMinimized(SurfaceOf(w), true);
    Pump();
    EXPECT_TRUE(IsIconic(w));
    FLog.clear();
    FHost.SetSurfaceMinimized(SurfaceOf(w), false);
    Pump();
    EXPECT_TRUE(IsZoomed(w));
    EXPECT_EQ(GetWindowRect(w), FHost.WorkArea());
    ASSERT_FALSE(Of(w, WM_SIZE).empty());
    EXPECT_EQ(Of(w, WM_SIZE).back().WParam, WPARAM(SIZE_MAXIMIZED));

    // Restored from maximised it takes its own place again; minimised from there it comes back there.
    ShowWindow(w, SW_RESTORE);
    EXPECT_EQ(GetWindowRect(w), Bounds(100, 100, 300, 200));
    ShowWindow(w, SW_MINIMIZE);
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(w));
    EXPECT_EQ(GetWindowRect(w), Bounds(100, 100, 300, 200));
}

} // namespace
