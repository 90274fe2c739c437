#include "WindowManager.h"
#include "XScreen.h"
#include "XvfbServer.h"

#include "platform/ImageCodecs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdlib.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Places in the main window at its first size: two edits of the spell's details, the print and "?" buttons.
constexpr TRect TargetEdit = Bounds(310, 70, 280, 14), CastingTimeEdit = Bounds(310, 86, 280, 13);
constexpr TPoint PrintButton{426, 541}, AboutButton{664, 541};
constexpr const char* AboutTitle = "About...";
constexpr const char* PreviewTitle = "Anteprima di stampa";
constexpr const char* SetupTitle = "Impostazione stampa";

// The program started in a folder of its own on the test's display, its error output kept in a file.
class TProgram {
  public:
    TProgram(const fs::path& folder, const std::string& display) : FErrors(folder.parent_path() / "stderr.txt") {
        FPid = fork();
        if (FPid == 0) {
            if (chdir(folder.c_str()) != 0) _exit(126);
            setenv("DISPLAY", display.c_str(), 1);
            if (!freopen(FErrors.c_str(), "w", stderr)) _exit(126);
            execl(VMR_PROGRAM, "vmr", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~TProgram() {
        if (FPid > 0 && !FStatus) {
            kill(FPid, SIGKILL);
            waitpid(FPid, nullptr, 0);
        }
    }
    // The exit status once the program ended within the time (looked at once at least), else nothing.
    std::optional<int> WaitExit(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!FStatus) {
            int status = 0;
            if (waitpid(FPid, &status, WNOHANG) == FPid)
                FStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else if (std::chrono::steady_clock::now() >= deadline)
                break;
            else
                std::this_thread::sleep_for(20ms);
        }
        return FStatus;
    }
    void Terminate() const { Signal(SIGTERM); }
    void Signal(int signal) const { kill(FPid, signal); }
    std::string Errors() const {
        std::ifstream in(FErrors);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    pid_t FPid = -1;
    fs::path FErrors;
    std::optional<int> FStatus;
};

// What the tests type over a spell's casting time without posting it.
constexpr const char* TypedTempo = "7zq";

// How many catalogue rows have the typed casting time, read by another program.
int RowsWithTypedTempo(const fs::path& folder) {
    const fs::path database = folder / "Incantesimi.mdb";
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM INCANTESIMI WHERE TEMPODILANCIO = ?", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, TypedTempo, -1, SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW) count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

class ProgramOnXvfb : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!FServer.Running())
            GTEST_SKIP() << "Xvfb cannot start here, so the program's window cannot be checked: " << FServer.Failure();
        FScreen = std::make_unique<TXScreen>(FServer.Display());
        std::string pattern = (fs::temp_directory_path() / "vmr-program-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        FRoot = pattern;
        fs::create_directory(Folder());
    }
    void TearDown() override {
        FManager.reset();
        std::error_code ignored;
        fs::remove_all(FRoot, ignored);
    }
    fs::path Folder() const { return FRoot / "lavoro"; }

    // A desktop for the program: the sample database in its folder, and openbox managing the screen when
    // asked (the test is skipped where it cannot).
    void PrepareDesktop(bool withWindowManager) {
        if (withWindowManager) {
            FManager = std::make_unique<TWindowManager>(FServer.Display());
            if (!FManager->Running()) GTEST_SKIP() << "openbox does not run here";
        }
        fs::copy_file(VMR_SAMPLE_DATABASE, Folder() / "Incantesimi.mdb");
    }

    std::optional<TRect> WaitForWindow(const std::string& title, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (std::optional<TRect> found = FScreen->FindWindow(title)) return found;
            if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(50ms);
        }
    }

    // Waits until what the area shows passes the test.
    bool WaitFor(const std::function<bool()>& test, std::chrono::milliseconds limit = 8s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!test()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }
    bool WaitForChange(const TRect& area, uint64_t before, std::chrono::milliseconds limit = 8s) {
        return WaitFor([&] { return FScreen->Fingerprint(area) != before; }, limit);
    }
    // Waits until the area has stopped changing, and returns what it shows.
    uint64_t Settled(const TRect& area) {
        uint64_t last = FScreen->Fingerprint(area);
        for (int still = 0; still < 6;) {
            std::this_thread::sleep_for(100ms);
            const uint64_t now = FScreen->Fingerprint(area);
            still = now == last ? still + 1 : 0;
            last = now;
        }
        return last;
    }

    // Waits for the main window and types TypedTempo over the current spell's casting time, left focused: an
    // edit the program has not posted yet. The window once the field shows it.
    std::optional<TRect> MainWindowWithTypedCastingTime() {
        const std::optional<TRect> window = WaitForMainWindow();
        if (!window) return std::nullopt;
        const TRect field = Bounds(window->Left + 308, window->Top + 85, 289, 17);
        const uint64_t before = Settled(field);
        FScreen->Click(window->TopLeft() + TPoint{350, 93});
        FScreen->PressKey("End");
        for (int i = 0; i < 20; ++i) FScreen->PressKey("BackSpace");
        for (const char* key = TypedTempo; *key; ++key) FScreen->PressKey(std::string(1, *key));
        if (!WaitForChange(field, before)) return std::nullopt;
        Settled(field);
        return window;
    }

    // Asked to end as a desktop's log-out would, the program ends without a fault.
    static void ExpectCleanEnd(TProgram& program) {
        program.Terminate();
        EXPECT_EQ(program.WaitExit(20s), std::optional<int>(0)) << program.Errors();
    }

    // A click that gives an edit the focus, shown by its caret in `area`. Keys wait for it: a window manager
    // that focuses on a click passes the click on only after keys pressed meanwhile went to the old focus.
    bool ClickToFocus(TPoint p, const TRect& area) {
        const uint64_t unfocused = Settled(area);
        FScreen->Click(p);
        return WaitForChange(area, unfocused);
    }

    // The About window, opened by the "?" button of the main window at `main`.
    bool OpenAboutWindow(TPoint main) {
        FScreen->Click(main + AboutButton);
        return WaitForWindow(AboutTitle, 8s).has_value();
    }

    // The window of `title` says it belongs to the one of `owner`, as a window of that _NET_WM_WINDOW_TYPE.
    void ExpectOwned(const char* title, const std::string& owner, const std::string& type) {
        EXPECT_EQ(FScreen->TransientForTitles(title), std::vector<std::string>{owner}) << title;
        const std::vector<std::string> types = FScreen->AtomNames(title, "_NET_WM_WINDOW_TYPE");
        EXPECT_EQ(types, std::vector<std::string>{"_NET_WM_WINDOW_TYPE_" + type}) << title;
    }

    // The main window's place once it shows and has painted.
    std::optional<TRect> WaitForMainWindow() {
        std::optional<TRect> found = WaitForWindow("Il Velmarune", 20s);
        if (found) Settled(*found);
        return found;
    }

    TXvfbServer FServer{1280, 1024};
    std::unique_ptr<TXScreen> FScreen;
    std::unique_ptr<TWindowManager> FManager;
    fs::path FRoot;
};

TEST_F(ProgramOnXvfb, ShowsItsMainWindowOnTheSampleDatabase) {
    fs::copy_file(VMR_SAMPLE_DATABASE, Folder() / "Incantesimi.mdb");
    TProgram program(Folder(), FServer.Display());
    const std::optional<TRect> window = WaitForWindow("Il Velmarune", 20s);
    ASSERT_TRUE(window) << program.Errors();
    EXPECT_EQ(window->Width(), 701);
    EXPECT_EQ(window->Height(), 562);

    // Once it has painted, keep what the screen shows.
    Settled(*window);
    const TSurface shot = FScreen->Grab(*window);
    SavePNGFile(shot, (fs::current_path() / "vmr-main-window.png").string());
    // The frame's black border and something more than one colour inside.
    EXPECT_EQ(shot.Pixel(0, shot.Height() / 2), 0x000000u);
    EXPECT_NE(shot.Pixel(100, 100), shot.Pixel(400, 300));

    program.Terminate();
    EXPECT_EQ(program.WaitExit(20s), std::optional<int>(0)) << program.Errors();
}

TEST_F(ProgramOnXvfb, ALostDisplayEndsTheProgramWithTheReasonAndNoCrashAndTheTypedEditSaved) {
    PrepareDesktop(false);
    auto server = std::make_unique<TXvfbServer>(1280, 1024);
    ASSERT_TRUE(server->Running()) << server->Failure();
    TProgram program(Folder(), server->Display());
    FScreen = std::make_unique<TXScreen>(server->Display()); // closed before that display goes
    ASSERT_TRUE(MainWindowWithTypedCastingTime()) << program.Errors();
    FScreen.reset();
    ASSERT_EQ(RowsWithTypedTempo(Folder()), 0) << "posted already";
    server.reset();
    EXPECT_EQ(program.WaitExit(20s), std::optional<int>(1)) << program.Errors();
    EXPECT_NE(program.Errors().find("The connection to the display was lost"), std::string::npos)
        << program.Errors();
    EXPECT_EQ(RowsWithTypedTempo(Folder()), 1);
}

// A session that logs out, Ctrl+C in the terminal and a closed terminal end the program as its close button
// does: the typed edit is posted first.
class ProgramEndedBySignal : public ProgramOnXvfb, public ::testing::WithParamInterface<int> {};

TEST_P(ProgramEndedBySignal, SavesTheTypedEditAndEndsAsACloseDoes) {
    PrepareDesktop(false);
    TProgram program(Folder(), FServer.Display());
    ASSERT_TRUE(MainWindowWithTypedCastingTime()) << program.Errors();
    ASSERT_EQ(RowsWithTypedTempo(Folder()), 0) << "posted already";
    program.Signal(GetParam());
    EXPECT_EQ(program.WaitExit(5s), std::optional<int>(0)) << program.Errors();
    EXPECT_EQ(RowsWithTypedTempo(Folder()), 1);
}

TEST_F(ProgramOnXvfb, AnEndSignalWhileThePrintPreviewIsOpenEndsPromptlyAndSavesTheTypedEdit) {
    PrepareDesktop(false);
    TProgram program(Folder(), FServer.Display());
    const std::optional<TRect> window = MainWindowWithTypedCastingTime();
    ASSERT_TRUE(window) << program.Errors();
    FScreen->WatchTopLevelMaps();
    FScreen->Click(window->TopLeft() + PrintButton); // the preview, a modal window
    ASSERT_TRUE(FScreen->WaitForMappedWindow(400, 20s)) << "no preview showed";
    program.Terminate();
    EXPECT_EQ(program.WaitExit(5s), std::optional<int>(0)) << program.Errors();
    EXPECT_EQ(RowsWithTypedTempo(Folder()), 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramEndedBySignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(ProgramOnXvfb, AnEmptyFolderEndsWithTheErrorAndStaysEmpty) {
    TProgram program(Folder(), FServer.Display());
    // The error is written and its box shows; closing the box ends the program.
    const std::string missing = (fs::weakly_canonical(Folder()) / "Incantesimi.mdb").string();
    EXPECT_TRUE(WaitFor([&] { return program.Errors().find(missing) != std::string::npos; }, 20s))
        << program.Errors();
    std::optional<int> status = program.WaitExit(1s);
    if (!status) {
        program.Terminate();
        status = program.WaitExit(20s);
    }
    ASSERT_TRUE(status);
    EXPECT_NE(*status, 0);
    EXPECT_NE(program.Errors().find((fs::canonical(Folder()) / "Incantesimi.mdb").string()), std::string::npos)
        << program.Errors();
    EXPECT_TRUE(fs::is_empty(Folder()));
    EXPECT_FALSE(FScreen->FindWindow("Il Velmarune"));
}


// The program driven as a user would, through the X server's own input, with and without a window manager.
class ProgramOnTheDesktop : public ProgramOnXvfb, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ProgramOnXvfb::SetUp();
        if (!IsSkipped()) PrepareDesktop(GetParam());
    }
    void Shot(const TRect& area, const std::string& name) {
        SavePNGFile(FScreen->Grab(area), (fs::current_path() / (name + (GetParam() ? "-openbox" : "-bare") + ".png")).string());
    }
};

constexpr const char* MainTitle = "Il Velmarune";

TEST_P(ProgramOnTheDesktop, MenusAndListsWorkAsAUserDrivesThem) {
    TProgram program(Folder(), FServer.Display());
    const std::optional<TRect> found = WaitForWindow(MainTitle, 20s);
    ASSERT_TRUE(found) << program.Errors();
    const TPoint w = found->TopLeft();
    auto at = [&](int x, int y) { return w + TPoint{x, y}; };
    const TRect gridRow = Bounds(w.X + 212, w.Y + 298, 460, 18);
    const TRect title = Bounds(w.X + 200, w.Y + 40, 400, 30);
    const uint64_t emptyRow = Settled(gridRow);
    Settled(*found);

    // A double-click on a spell adds it to the selection grid.
    FScreen->DoubleClick(at(60, 129));
    ASSERT_TRUE(WaitForChange(gridRow, emptyRow)) << "the spell never reached the selection";
    const uint64_t fullRow = Settled(gridRow);

    // A right-click on the row shows the popup menu; its first item removes the row.
    const TPoint rightClick = at(400, 306);
    const TRect menuArea = Bounds(rightClick.X + 2, rightClick.Y + 2, 120, 40);
    const uint64_t noMenu = FScreen->Fingerprint(menuArea);
    FScreen->Click(rightClick, 3);
    ASSERT_TRUE(WaitForChange(menuArea, noMenu)) << "no popup menu showed";
    Settled(menuArea);
    Shot(Bounds(rightClick.X - 20, rightClick.Y - 20, 200, 100), "vmr-popup");
    FScreen->Click(rightClick + TPoint{40, 13});
    // The right-click gave the grid the focus, whose rectangle stays on its first panel: Tab takes it on.
    FScreen->PressKey("Tab");
    EXPECT_TRUE(WaitFor([&] { return FScreen->Fingerprint(gridRow) == emptyRow; }))
        << "\"Cancella selezione\" left the row";
    EXPECT_NE(fullRow, emptyRow);

    // The title bar's system menu opens under its icon, and Escape closes it.
    const TRect systemMenu = Bounds(w.X + 4, w.Y + 24, 150, 60);
    const uint64_t noSystemMenu = Settled(systemMenu);
    FScreen->Click(at(10, 11));
    EXPECT_TRUE(WaitForChange(systemMenu, noSystemMenu)) << "the system menu did not open";
    Shot(Bounds(w.X, w.Y, 250, 200), "vmr-system-menu");
    FScreen->PressKey("Escape");
    EXPECT_TRUE(WaitFor([&] { return FScreen->Fingerprint(systemMenu) == noSystemMenu; }))
        << "the system menu stayed";

    // The class's drop-down list opens and closes.
    const TRect dropArea = Bounds(w.X + 6, w.Y + 70, 170, 40);
    const uint64_t closedList = Settled(dropArea);
    FScreen->Click(at(174, 57));
    EXPECT_TRUE(WaitForChange(dropArea, closedList)) << "the drop-down list did not open";
    FScreen->Click(at(174, 57));
    EXPECT_TRUE(WaitFor([&] { return FScreen->Fingerprint(dropArea) == closedList; }))
        << "the drop-down list did not close";
    // A click still chooses a spell.
    const uint64_t before = Settled(title);
    FScreen->Click(at(60, 142));
    EXPECT_TRUE(WaitForChange(title, before)) << "after the menus a click on the spell list was ignored";
    program.Terminate();
    EXPECT_EQ(program.WaitExit(20s), std::optional<int>(0)) << program.Errors();
}

TEST_P(ProgramOnTheDesktop, KeysReachTheFocusedControlAfterADropDownAndAltF4Closes) {
    TProgram program(Folder(), FServer.Display());
    const std::optional<TRect> found = WaitForWindow(MainTitle, 20s);
    ASSERT_TRUE(found) << program.Errors();
    const TPoint w = found->TopLeft();
    auto at = [&](int x, int y) { return w + TPoint{x, y}; };
    const TRect title = Bounds(w.X + 200, w.Y + 40, 400, 30);
    Settled(*found);

    // After a drop-down list opens and closes, a click on the spell list and a typed letter reach it: the
    // list jumps to the first spell with that letter, and the description shows it.
    const TRect dropArea = Bounds(w.X + 6, w.Y + 70, 170, 40);
    const uint64_t closedList = Settled(dropArea);
    const uint64_t first = Settled(title);
    FScreen->Click(at(174, 57));
    ASSERT_TRUE(WaitForChange(dropArea, closedList)) << "the drop-down list did not open";
    FScreen->Click(at(174, 57));
    ASSERT_TRUE(WaitFor([&] { return FScreen->Fingerprint(dropArea) == closedList; })) << "the list stayed open";
    FScreen->Click(at(60, 142));
    ASSERT_TRUE(WaitForChange(title, first)) << "the click on the spell list was ignored";
    const uint64_t clicked = Settled(title);
    FScreen->PressKey("m");
    EXPECT_TRUE(WaitForChange(title, clicked)) << "the typed letter did not reach the spell list";

    // Alt+F4 closes the program.
    Settled(title);
    FScreen->PressKey("F4", {"Alt_L"});
    EXPECT_EQ(program.WaitExit(20s), std::optional<int>(0)) << program.Errors();
}

TEST_P(ProgramOnTheDesktop, MinimiseAndRestoreKeepTheWindowUsable) {
    TProgram program(Folder(), FServer.Display());
    const std::optional<TRect> found = WaitForWindow(MainTitle, 20s);
    ASSERT_TRUE(found) << program.Errors();
    const TPoint w = found->TopLeft();
    auto at = [&](int x, int y) { return w + TPoint{x, y}; };
    const TRect title = Bounds(w.X + 200, w.Y + 40, 400, 30);
    Settled(*found);

    const uint64_t first = Settled(title);

    // Minimised, the window leaves the screen where a window manager carries it out, else it stays there; either
    // way, once it shows again (and the manager has made it the active window) clicks on the spell list count.
    FScreen->Click(at(651, 11));
    if (GetParam()) {
        ASSERT_TRUE(WaitFor([&] { return !FScreen->FindWindow(MainTitle); })) << "openbox did not minimise it";
        ASSERT_TRUE(FScreen->ActivateWindow(MainTitle));
        ASSERT_TRUE(WaitFor([&] { return FScreen->FindWindow(MainTitle) && FScreen->IsActive(MainTitle); }))
            << "the window did not come back";
    } else {
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(FScreen->FindWindow(MainTitle)) << "the window left the screen with nobody to bring it back";
    }
    FScreen->Click(at(60, 155));
    ASSERT_TRUE(WaitForChange(title, first)) << "after minimising, the first click on the spell list was ignored";
    const uint64_t before = Settled(title);
    FScreen->Click(at(60, 181));
    EXPECT_TRUE(WaitForChange(title, before)) << "after minimising, a click on the spell list was ignored";

    program.Terminate();
    EXPECT_EQ(program.WaitExit(20s), std::optional<int>(0)) << program.Errors();
}

// Places in the main window at its first size (701 x 562): the "?" button in the bottom-right corner and the
// selection grid's scroll bar.
constexpr TRect CornerButton{648, 527, 682, 558};
constexpr int CornerButtonRight = 701 - CornerButton.Right, CornerButtonBottom = 562 - CornerButton.Bottom;
constexpr TRect GridScrollBar{681, 292, 695, 524};

bool SamePixels(const TSurface& a, const TSurface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

TEST_P(ProgramOnTheDesktop, ASizeFromOutsideLaysTheWindowOutForItAndTheEdgesStillSize) {
    TProgram program(Folder(), FServer.Display());
    const std::optional<TRect> found = WaitForWindow(MainTitle, 20s);
    ASSERT_TRUE(found) << program.Errors();
    const TPoint w = found->TopLeft();
    Settled(*found);
    const TSurface button = FScreen->Grab(CornerButton.Offsetted(w.X, w.Y));
    // The "?" button keeps its place from the corner of a window of `size`, with the frame's border round it.
    auto laidOutFor = [&](TSize size) {
        const std::optional<TRect> now = FScreen->FindWindow(MainTitle);
        if (!now || now->Size() != size) return false;
        const TRect place = Bounds(now->Right - CornerButtonRight - CornerButton.Width(),
                                   now->Bottom - CornerButtonBottom - CornerButton.Height(), CornerButton.Width(),
                                   CornerButton.Height());
        return SamePixels(FScreen->Grab(place), button) &&
               FScreen->PixelAt({now->Right - 1, now->Top + size.cy / 2}) == 0x000000u &&
               FScreen->PixelAt({now->Left + size.cx / 2, now->Bottom - 1}) == 0x000000u;
    };

    ASSERT_TRUE(FScreen->ResizeWindow(MainTitle, 900, 700));
    EXPECT_TRUE(WaitFor([&] { return laidOutFor({900, 700}); })) << "not laid out for 900 x 700";
    Shot(Bounds(w.X, w.Y, 900, 700), "vmr-resized");

    // The sizing edge at the new corner still sizes the window.
    const TPoint corner = w + TPoint{899, 699};
    Settled(Bounds(w.X, w.Y, 900, 700));
    FScreen->Drag(corner, corner - TPoint{100, 50});
    EXPECT_TRUE(WaitFor([&] { return laidOutFor({800, 650}); })) << "the corner did not size the window";

    program.Terminate();
    EXPECT_EQ(program.WaitExit(20s), std::optional<int>(0)) << program.Errors();
}

TEST_P(ProgramOnTheDesktop, AfterMaximiseAndRestoreTheGridShowsItsScrollBarAndTheWheelScrollsIt) {
    TProgram program(Folder(), FServer.Display());
    const std::optional<TRect> found = WaitForWindow(MainTitle, 20s);
    ASSERT_TRUE(found) << program.Errors();
    const TPoint w = found->TopLeft();
    auto at = [&](int x, int y) { return w + TPoint{x, y}; };
    const TRect bar = GridScrollBar.Offsetted(w.X, w.Y);
    const TRect title = Bounds(w.X + 200, w.Y + 40, 400, 30);
    Settled(*found);

    // Three spells in the selection; the grid's first row current, then the spell list focused.
    const TRect rows = Bounds(w.X + 212, w.Y + 298, 460, 220);
    for (int row : {129, 142, 155}) {
        const uint64_t before = Settled(rows);
        FScreen->DoubleClick(at(60, row));
        ASSERT_TRUE(WaitForChange(rows, before)) << "the spell never reached the selection";
    }
    const uint64_t lastAdded = Settled(title);
    FScreen->Click(at(400, 306));
    FScreen->Click(at(60, 181));
    ASSERT_TRUE(WaitForChange(title, lastAdded)) << "the click on the spell list was ignored";
    const uint64_t spell = Settled(title);
    Settled(*found);
    const TSurface shown = FScreen->Grab(bar);

    // Maximised by its button and restored by it again.
    FScreen->Click(at(671, 11));
    ASSERT_TRUE(WaitFor([&] { return FScreen->FindWindow(MainTitle).value_or(TRect{}).Width() > 701; }))
        << "no maximise";
    const TRect maximised = *FScreen->FindWindow(MainTitle);
    Settled(maximised);
    FScreen->Click({maximised.Right - 30, maximised.Top + 11});
    ASSERT_TRUE(WaitFor([&] { return FScreen->FindWindow(MainTitle) == found; })) << "no restore";
    Settled(*found);
    Shot(*found, "vmr-restored");
    EXPECT_TRUE(SamePixels(FScreen->Grab(bar), shown)) << "the grid's scroll bar is not painted as before";

    // The wheel over the grid moves its current row (the thumb goes down), not the focused spell list.
    FScreen->Click(at(400, 400), 5);
    EXPECT_TRUE(WaitFor([&] { return !SamePixels(FScreen->Grab(bar), shown); })) << "the wheel did not scroll the grid";
    EXPECT_EQ(Settled(title), spell);

    program.Terminate();
    EXPECT_EQ(program.WaitExit(20s), std::optional<int>(0)) << program.Errors();
}

TEST_P(ProgramOnTheDesktop, KeysAfterAnotherClientTookTheKeyboardBetweenAltsPressAndRelease) {
    TProgram program(Folder(), FServer.Display());
    const std::optional<TRect> found = WaitForMainWindow();
    ASSERT_TRUE(found) << program.Errors();
    const TPoint w = found->TopLeft();
    const TRect target = TargetEdit.Offsetted(w.X, w.Y), castingTime = CastingTimeEdit.Offsetted(w.X, w.Y);
    const TPoint inTarget{target.Left + target.Width() / 2, target.Top + target.Height() / 2};

    // A letter typed at the end of the target's edit.
    ASSERT_TRUE(ClickToFocus(inTarget, target));
    FScreen->PressKey("End");
    const uint64_t original = Settled(target);
    FScreen->PressKey("x");
    ASSERT_TRUE(WaitForChange(target, original)) << "the letter did not reach the edit";

    // Alt goes down in the program; a shortcut's grab takes the keyboard, and Alt comes up there.
    FScreen->KeyDown("Alt_L");
    ASSERT_TRUE(FScreen->GrabKeyboard());
    FScreen->KeyUp("Alt_L");
    FScreen->UngrabKeyboard();

    // BackSpace deletes the letter; F4 alone ends nothing, and the letter typed after it shows.
    FScreen->PressKey("BackSpace");
    EXPECT_TRUE(WaitFor([&] { return FScreen->Fingerprint(target) == original; })) << "BackSpace deleted nothing";
    FScreen->PressKey("F4");
    FScreen->PressKey("y");
    EXPECT_TRUE(WaitForChange(target, original)) << "after F4 the letter did not reach the edit";
    EXPECT_FALSE(program.WaitExit(0ms)) << "F4 alone ended the program";
    FScreen->PressKey("BackSpace");
    EXPECT_TRUE(WaitFor([&] { return FScreen->Fingerprint(target) == original; }));

    // Tab moves the focus on to the casting time's edit.
    const uint64_t casting = Settled(castingTime);
    FScreen->PressKey("Tab");
    FScreen->PressKey("z");
    EXPECT_TRUE(WaitForChange(castingTime, casting)) << "Tab did not move the focus";
    Shot(Bounds(w.X, w.Y, 701, 120), "vmr-keys-after-grab");

    // Alt+F4 on the About window closes it (the window manager's shortcut, or the program's own without one),
    // and keys go on working in the main window.
    ASSERT_TRUE(OpenAboutWindow(w)) << "no About window";
    Settled(Bounds(w.X, w.Y, 701, 562));
    FScreen->PressKey("F4", {"Alt_L"});
    ASSERT_TRUE(WaitFor([&] { return !FScreen->FindWindow(AboutTitle); })) << "Alt+F4 left the About window";
    ASSERT_TRUE(ClickToFocus(inTarget, target));
    FScreen->PressKey("End");
    const uint64_t before = Settled(target);
    FScreen->PressKey("BackSpace");
    EXPECT_TRUE(WaitForChange(target, before)) << "after Alt+F4 BackSpace deleted nothing";
    EXPECT_FALSE(program.WaitExit(0ms));

    ExpectCleanEnd(program);
}

TEST_P(ProgramOnTheDesktop, OwnedAndModalWindowsStayAboveTheirOwnerWhichRefusesToClose) {
    TProgram program(Folder(), FServer.Display());
    const std::optional<TRect> found = WaitForMainWindow();
    ASSERT_TRUE(found) << program.Errors();
    const TPoint w = found->TopLeft();

    // The About window belongs to the main window, as a window of its own kind.
    ASSERT_TRUE(OpenAboutWindow(w)) << "no About window";
    ExpectOwned(AboutTitle, MainTitle, "NORMAL");
    ASSERT_TRUE(FScreen->RequestClose(AboutTitle));
    ASSERT_TRUE(WaitFor([&] { return !FScreen->FindWindow(AboutTitle); }));

    // The preview is the main window's modal dialog.
    FScreen->Click(w + PrintButton);
    const std::optional<TRect> preview = WaitForWindow(PreviewTitle, 20s);
    ASSERT_TRUE(preview) << "no preview";
    ExpectOwned(PreviewTitle, MainTitle, "DIALOG");
    const std::vector<std::string> state = FScreen->AtomNames(PreviewTitle, "_NET_WM_STATE");
    EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_MODAL"), state.end());

    // A click on the disabled main window leaves the preview above it.
    const uint64_t shown = Settled(*preview);
    FScreen->Click(w + TPoint{30, 300});
    EXPECT_EQ(Settled(*preview), shown) << "the main window came over the preview";
    EXPECT_TRUE(FScreen->IsAbove(PreviewTitle, MainTitle));
    Shot(Bounds(w.X, w.Y, preview->Right - w.X, preview->Bottom - w.Y), "vmr-preview-over-main");

    // The printer set-up is the preview's modal dialog.
    FScreen->Click(preview->TopLeft() + TPoint{368, 36});
    const std::optional<TRect> setup = WaitForWindow(SetupTitle, 8s);
    ASSERT_TRUE(setup) << "no printer set-up";
    ExpectOwned(SetupTitle, PreviewTitle, "DIALOG");

    // Its message box (OK without a file name) is the set-up's modal dialog.
    const TRect fileName = Bounds(setup->Left + 86, setup->Top + 161, 180, 18);
    ASSERT_TRUE(ClickToFocus(setup->TopLeft() + TPoint{177, 169}, fileName));
    const uint64_t named = Settled(fileName);
    FScreen->PressKey("End");
    for (int i = 0; i < 200; ++i) FScreen->PressKey("BackSpace");
    ASSERT_TRUE(WaitForChange(fileName, named)) << "the file name was not deleted";
    Settled(fileName);
    FScreen->Click(setup->TopLeft() + TPoint{228, 344});

    // Message boxes carry the program's title; the main window itself has no owner.
    EXPECT_TRUE(WaitFor([&] { return FScreen->TransientForTitles(MainTitle).size() == 2; })) << "no message box";
    std::vector<std::string> owners = FScreen->TransientForTitles(MainTitle);
    std::sort(owners.begin(), owners.end());
    EXPECT_EQ(owners, (std::vector<std::string>{"", SetupTitle}));
    Shot(Bounds(w.X, w.Y, preview->Right - w.X, preview->Bottom - w.Y), "vmr-message-box-over-set-up");
    FScreen->PressKey("Return");
    EXPECT_TRUE(WaitFor([&] { return FScreen->TransientForTitles(MainTitle).size() == 1; })) << "the box stayed";
    ASSERT_TRUE(FScreen->RequestClose(SetupTitle));
    ASSERT_TRUE(WaitFor([&] { return !FScreen->FindWindow(SetupTitle); })) << "the set-up did not close";

    // Asked to close while the preview shows, the main window refuses; the preview closes, and the program
    // goes on.
    ASSERT_TRUE(FScreen->RequestClose(MainTitle));
    ASSERT_TRUE(FScreen->RequestClose(PreviewTitle));
    ASSERT_TRUE(WaitFor([&] { return !FScreen->FindWindow(PreviewTitle); })) << "the preview did not close";
    EXPECT_FALSE(program.WaitExit(0ms)) << "the close request ended the program under the preview";
    const TRect title = Bounds(w.X + 200, w.Y + 40, 400, 30);
    const uint64_t before = Settled(title);
    FScreen->Click(w + TPoint{60, 142});
    EXPECT_TRUE(WaitForChange(title, before)) << "the main window took no click after the preview";

    ExpectCleanEnd(program);
}

// Under a window manager: minimise and restore carry the owned windows along, and its end leaves the keyboard
// with the program.
class ProgramUnderOpenbox : public ProgramOnXvfb {
  protected:
    void SetUp() override {
        ProgramOnXvfb::SetUp();
        if (!IsSkipped()) PrepareDesktop(true);
    }
};

TEST_F(ProgramUnderOpenbox, AMaximisedWindowMinimisedAndRestoredComesBackMaximisedWithItsAboutWindow) {
    TProgram program(Folder(), FServer.Display());
    const std::optional<TRect> found = WaitForMainWindow();
    ASSERT_TRUE(found) << program.Errors();
    const TPoint w = found->TopLeft();
    ASSERT_TRUE(OpenAboutWindow(w)) << "no About window";

    // Maximised by its button.
    FScreen->Click(w + TPoint{671, 11});
    ASSERT_TRUE(WaitFor([&] { return FScreen->FindWindow(MainTitle).value_or(TRect{}).Width() > 701; }))
        << "no maximise";
    const TRect maximised = *FScreen->FindWindow(MainTitle);
    Settled(maximised);

    // Minimised by its button, the About window leaves with it; restored, both come back, the main window as
    // large as before.
    FScreen->Click({maximised.Right - 50, maximised.Top + 11});
    ASSERT_TRUE(WaitFor([&] { return !FScreen->FindWindow(MainTitle); })) << "openbox did not minimise it";
    EXPECT_TRUE(WaitFor([&] { return !FScreen->FindWindow(AboutTitle); })) << "the About window stayed";
    ASSERT_TRUE(FScreen->ActivateWindow(MainTitle));
    ASSERT_TRUE(WaitFor([&] { return FScreen->FindWindow(MainTitle).has_value(); })) << "no restore";
    EXPECT_TRUE(WaitForWindow(AboutTitle, 8s)) << "the About window did not come back";
    Settled(maximised);
    EXPECT_EQ(FScreen->FindWindow(MainTitle), maximised);
    SavePNGFile(FScreen->Grab(maximised), (fs::current_path() / "vmr-restored-maximised-openbox.png").string());

    ExpectCleanEnd(program);
}

TEST_F(ProgramUnderOpenbox, AfterTheWindowManagerEndsKeysReachTheFocusedControlWithoutAClick) {
    TProgram program(Folder(), FServer.Display());
    const std::optional<TRect> found = WaitForMainWindow();
    ASSERT_TRUE(found) << program.Errors();
    const TPoint w = found->TopLeft();
    const TRect title = Bounds(w.X + 200, w.Y + 40, 400, 30);
    const uint64_t first = Settled(title);
    FScreen->Click(w + TPoint{60, 142});
    ASSERT_TRUE(WaitForChange(title, first)) << "the click on the spell list was ignored";

    // Ended cleanly, then (under a new manager) killed: each time a typed letter reaches the spell list.
    for (const int signal : {SIGTERM, SIGKILL}) {
        FManager->Stop(signal);
        EXPECT_TRUE(WaitFor([&] { return FScreen->HasFocus(MainTitle); })) << "no keyboard after signal " << signal;
        const uint64_t before = Settled(title);
        FScreen->PressKey("BackSpace"); // a new search, however soon after the last letter
        FScreen->PressKey(signal == SIGTERM ? "m" : "c");
        EXPECT_TRUE(WaitForChange(title, before)) << "the letter was lost after signal " << signal;
        if (signal == SIGTERM) {
            FManager = std::make_unique<TWindowManager>(FServer.Display());
            ASSERT_TRUE(FManager->Running());
            ASSERT_TRUE(WaitFor([&] { return FScreen->HasFocus(MainTitle) || FScreen->IsActive(MainTitle); }));
        }
    }
    ExpectCleanEnd(program);
}

INSTANTIATE_TEST_SUITE_P(Desktop, ProgramOnTheDesktop, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "UnderOpenbox" : "WithoutWindowManager"; });

} // namespace
