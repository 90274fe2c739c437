/*
 * Builds the preview fixture around a headless host and removes it again in reverse order: print
 * server, window system, message box hook, application. Its helpers drive the host the way a user
 * would. They turn control coordinates into screen points, click, press keys, and read text rows
 * and page pixels back off the screen. Each input helper ends with Pump, so whatever the input
 * started has run before the test checks the result.
 */
#include "PreviewFixture.h"

#include "classlib/Application.h"
#include "report/CupsLibrary.h"
#include "report/QRDialogForm.h"
#include "report/QRPageView.h"
#include "platform/Window.h"

#include <algorithm>
#include <cstdlib>

PreviewTest::PreviewTest() {
    // The print server is pointed at a socket in a folder that does not exist, so the tests find
    // no printers.
    setenv("CUPS_SERVER", "/nonexistent-folder/cups.sock", 1);
    TCupsLibrary::Required().SetServer(nullptr);
    InitWindowSystem(FHost);
    // The previous hook is kept so the destructor can restore it; every box is recorded in FBoxes
    // and answered with OK.
    FPreviousBoxHook = SetMessageBoxHook([this](const TMessageBoxRequest& r) -> std::optional<int> {
        FBoxes.push_back(r);
        return IDOK;
    });
    // Created once the window system is up; the destructor deletes it before shutting that system
    // down.
    NewComponent<TApplication>(nullptr)->SetTitle("Velmarune");
    TQRPreview::Register();
}

PreviewTest::~PreviewTest() {
    // Clears the global hooks a test may have set, so none of them outlives the fixture.
    TQuickRep::SetPreviewFactory({});
    SetQRDialogShownHook({});
    delete Application;
    SetMessageBoxHook(std::move(FPreviousBoxHook));
    ShutdownWindowSystem();
    unsetenv("CUPS_SERVER");
    TCupsLibrary::Required().SetServer(nullptr);
}

void PreviewTest::Preview(std::function<void(TCustomForm&)> onShown) {
    // Preview returns only once its windows have closed, so the hook covers exactly this one
    // preview and is cleared afterwards.
    SetQRDialogShownHook(std::move(onShown));
    FReport->Preview();
    SetQRDialogShownHook({});
}

TPoint PreviewTest::ScreenPoint(TControl* control, TPoint client) {
    // Windowed controls convert through their own handle. Other controls add their offset in the
    // parent and ask the parent, climbing until a windowed ancestor is reached. For example, a
    // control at (10, 5) maps client point (2, 3) to (12, 8) in its parent.
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) return ::ClientToScreen(windowed->Handle(), client);
    return ScreenPoint(control->Parent(), client + TPoint{control->Left(), control->Top()});
}

void PreviewTest::ClickOn(TControl* control) {
    // Clicks the centre of the control; a 24 by 24 button, for example, is clicked at (12, 12).
    FHost.Click(ScreenPoint(control, {control->Width() / 2, control->Height() / 2}));
    Pump();
}

void PreviewTest::Press(WORD key, WORD modifier) {
    // The modifier goes down before the key and up after it, and only then does Pump run, so
    // whatever the key opened runs with the keys released.
    if (modifier) FHost.KeyDown(modifier);
    FHost.KeyPress(key);
    if (modifier) FHost.KeyUp(modifier);
    Pump();
}

void PreviewTest::Pump() { RunUntilIdle(); }

std::vector<std::pair<int, int>> PreviewTest::TextLines(TWinControl* window, int left, int right, int bottom) {
    const TPixel face = ColorToPixel(clBtnFace);
    // A row counts as ink when any pixel from left up to right differs from the button face
    // colour.
    auto ink = [&](int y) {
        for (int x = left; x < right; ++x)
            if (FHost.ScreenPixel(ScreenPoint(window, {x, y})) != face) return true;
        return false;
    };
    std::vector<std::pair<int, int>> lines;
    for (int y = 0; y < bottom; ++y) {
        if (!ink(y)) continue;
        // Neighbouring ink rows join one first and past-last pair; ink on rows 3, 4, 5 and 8 gives
        // (3, 6) and (8, 9).
        if (lines.empty() || lines.back().second != y)
            lines.emplace_back(y, y + 1);
        else
            lines.back().second = y + 1;
    }
    return lines;
}

bool PreviewTest::ShowsPage(TQRPageView* view, const TSurface& page) {
    TRect shown = view->PageRect();
    // A page shown at another size fails before any pixel is compared.
    if (shown.Size() != TSize{page.Width(), page.Height()}) return false;
    TRect client = view->ClientRect();
    // Only the part of the page rect that falls inside the client area is compared, since the rest
    // is scrolled out of sight.
    TRect visible{std::max(shown.Left, client.Left), std::max(shown.Top, client.Top),
                  std::min(shown.Right, client.Right), std::min(shown.Bottom, client.Bottom)};
    for (int y = visible.Top; y < visible.Bottom; ++y)
        for (int x = visible.Left; x < visible.Right; ++x) {
            TPixel onScreen = FHost.ScreenPixel(ScreenPoint(view, {x, y}));
            // Only the low 24 bits are compared, so a difference in the top byte alone does not
            // fail the check.
            if ((onScreen & 0xFFFFFF) != (page.Pixel(x - shown.Left, y - shown.Top) & 0xFFFFFF)) return false;
        }
    // A page that shows no pixel at all counts as not shown.
    return !visible.IsEmpty();
}

void PreviewTest::SelectLevels(int levels) {
    std::vector<TSelected> rows;
    for (int level = 1; level <= levels; ++level)
        rows = Concat(rows, Spells(std::to_string(level), 2));
    Select(rows);
    ReadForms();
}
