/*
 * Checks state that outlives single events: painting into a caller's DC, inherited font and
 * colour, change notifications and what survives a new window, the colours new controls start
 * with, form placement and activation, the application's message hook, hint timing, and the order
 * in which windows are created. Each test builds controls on a form and reads results back through
 * pixels, window queries or recorded messages. Replaced WindowProc lambdas call the previous one.
 * The hint tests rely on FHost.Pause to let time pass and on Pump to deliver the resulting
 * messages.
 */
#include "ControlsTestSupport.h"

#include "classlib/ComboBox.h"
#include "classlib/Edit.h"
#include "classlib/ListBox.h"
#include "classlib/Memo.h"
#include "classlib/ToolBar.h"
#include "platform/DC.h"
#include "platform/Surface.h"

TEST_F(TControlsTest, PaintAndEraseIntoAGivenDCDrawTheWindowAndItsGraphicChildren) {
    TForm* form = ShownForm({0, 0, 200, 200});
    TTestPanel* panel = Make<TTestPanel>(form, {10, 10, 110, 110});
    panel->SetColor(clYellow);
    TTestShape* shape = Make<TTestShape>(panel, {20, 20, 40, 40});
    shape->SetColor(clRed);
    TTestPanel* child = Make<TTestPanel>(panel, {60, 60, 90, 90});
    child->SetColor(clBlue);

    // As a see-through control paints what lies behind it: shifted by its own origin.
    TSurface surface(100, 100, ColorToPixel(clBlack));
    TDC dc(surface);
    // The shift maps the panel's point x,y to surface x-5,y-5, so surface 0,0 shows the panel's
    // 5,5.
    dc.OffsetViewportOrg(-5, -5);
    // Erase returns 1 after filling the background itself.
    EXPECT_EQ(panel->Perform(WM_ERASEBKGND, WPARAM(&dc)), 1);
    // Painting into the same DC draws the graphic children. The windowed child would cover surface
    // 55 to 85, which contains 70,70.
    panel->Perform(WM_PAINT, WPARAM(&dc));
    EXPECT_EQ(surface.Pixel(0, 0), ColorToPixel(clYellow));
    EXPECT_EQ(surface.Pixel(16, 16), ColorToPixel(clRed)); // the graphic child, at 20 - 5
    EXPECT_EQ(surface.Pixel(70, 70), ColorToPixel(clYellow)); // windowed children are not drawn
}

TEST_F(TControlsTest, ParentFontColorAndEnabledNotifications) {
    TForm* form = ShownForm();
    TTestPanel* panel = Make<TTestPanel>(form, {0, 0, 100, 100});
    TTestShape* shape = Make<TTestShape>(panel, {0, 0, 10, 10});
    // Parent colour is switched on explicitly, while the font follows the parent without any call.
    shape->SetParentColor(true);
    form->Font()->SetName("Verdana");
    EXPECT_EQ(shape->Font()->Name(), "Verdana"); // through the panel
    EXPECT_TRUE(shape->ParentFont());
    panel->SetColor(clAqua);
    EXPECT_EQ(shape->Color(), clAqua);

    // A font of its own ends the inheritance.
    shape->Font()->SetSize(14);
    EXPECT_FALSE(shape->ParentFont());
    form->Font()->SetName("Tahoma");
    EXPECT_EQ(shape->Font()->Name(), "Verdana");

    int enabledChanges = 0, textChanges = 0;
    panel->WindowProc = [&, old = panel->WindowProc](TMessage& m) {
        // Counted before the old procedure runs, so every message of each kind is seen.
        enabledChanges += m.Msg == CM_ENABLEDCHANGED;
        textChanges += m.Msg == CM_TEXTCHANGED;
        old(m);
    };
    panel->SetEnabled(false);
    // The second call with the same value sends no notification.
    panel->SetEnabled(false);
    EXPECT_EQ(enabledChanges, 1);
    EXPECT_FALSE(IsWindowEnabled(panel->Handle()));
    panel->SetText("uno");
    panel->SetText("uno");
    EXPECT_EQ(textChanges, 1);
    EXPECT_EQ(GetWindowText(panel->Handle()), "uno");

    // A new window keeps the control's state.
    HWND before = panel->Handle();
    // The window is destroyed and made again. Disabled state, text and bounds are put back on the
    // new one.
    panel->RecreateWnd();
    EXPECT_NE(panel->Handle(), before);
    EXPECT_FALSE(IsWindowEnabled(panel->Handle()));
    EXPECT_EQ(GetWindowText(panel->Handle()), "uno");
    TPoint origin = panel->ClientToScreen({0, 0});
    // The window rectangle is the client origin on screen plus the panel's 100 by 100 size.
    EXPECT_EQ(GetWindowRect(panel->Handle()), (TRect{origin.X, origin.Y, origin.X + 100, origin.Y + 100}));
}

TEST_F(TControlsTest, NewControlsTakeTheParentsColourUnlessTheySetTheirOwn) {
    TForm* form = ShownForm();
    form->SetColor(clTeal);
    TTestPanel* plain = Make<TTestPanel>(form, {0, 0, 100, 50});
    TTestShape* shape = Make<TTestShape>(plain, {0, 0, 10, 10});
    TToolBar* bar = Make<TToolBar>(form, {0, 60, 100, 90});
    EXPECT_TRUE(plain->ParentColor());
    EXPECT_EQ(plain->Color(), clTeal);
    EXPECT_EQ(shape->Color(), clTeal) << "through the plain control";
    EXPECT_EQ(bar->Color(), clTeal);

    // Those that fill themselves in the window colour keep it.
    std::vector<TWinControl*> own{Make<TEdit>(form, {0, 100, 80, 121}), Make<TMemo>(form, {0, 130, 80, 180}),
                                  Make<TListBox>(form, {100, 0, 180, 80}),
                                  Make<TComboBox>(form, {100, 100, 180, 121})};
    form->SetColor(clOlive);
    // The shape still follows, through plain, which keeps ParentColor.
    EXPECT_EQ(shape->Color(), clOlive);
    for (TWinControl* c : own) {
        EXPECT_FALSE(c->ParentColor()) << c->ClassName();
        EXPECT_EQ(c->Color(), clWindow) << c->ClassName();
    }

    // A colour of its own ends the inheritance.
    plain->SetColor(clYellow);
    EXPECT_FALSE(plain->ParentColor());
    form->SetColor(clNavy);
    // The shape now inherits yellow from plain, which no longer follows the form.
    EXPECT_EQ(shape->Color(), clYellow);
}

TEST_F(TControlsTest, FormPositionStateAndTheMessageHook) {
    // Made directly rather than through ShownForm, so position and events can be set before Show.
    TForm* form = NewComponent<TForm>(Application);
    form->SetBounds(0, 0, 200, 100);
    form->SetPosition(poScreenCenter);
    std::vector<std::string> log;
    form->OnShow = [&](TObject*) { log.push_back("show"); };
    form->OnActivate = [&](TObject*) { log.push_back("activate"); };
    form->OnHide = [&](TObject*) { log.push_back("hide"); };
    form->Show();
    Pump();
    TRect area = Screen->WorkAreaRect();
    // Centred in the work area. For an area at 0 with width 1000, Left is (1000 - 200) / 2 = 400.
    EXPECT_EQ(form->Left(), area.Left + (area.Width() - 200) / 2);
    EXPECT_EQ(form->Top(), area.Top + (area.Height() - 100) / 2);
    EXPECT_TRUE(form->Active());
    EXPECT_EQ(Screen->ActiveForm(), form);
    form->SetWindowState(wsMaximized);
    EXPECT_TRUE(IsZoomed(form->Handle()));
    form->Hide();
    // OnShow comes before OnActivate, and Hide fires OnHide.
    EXPECT_EQ(log, (std::vector<std::string>{"show", "activate", "hide"}));

    // The application's hook sees queued messages first and can keep them from their window.
    TForm* shown = ShownForm();
    int clicks = 0;
    shown->OnClick = [&](TObject*) { ++clicks; };
    // Marking only the left-button press handled keeps it from the form, so the click has no press
    // and does not count.
    Application->OnMessage = [](MSG& msg, bool& handled) { handled = msg.message == WM_LBUTTONDOWN; };
    FHost.Click(ScreenPoint(shown, {5, 5}));
    Pump();
    EXPECT_EQ(clicks, 0);
    Application->OnMessage = nullptr;
    FHost.Pause(1000);
    FHost.Click(ScreenPoint(shown, {5, 5}));
    Pump();
    EXPECT_EQ(clicks, 1);
}

TEST_F(TControlsTest, AHintShowsAfterThePauseAndGoesWithTheMouse) {
    TForm* form = ShownForm();
    TTestButton* button = Make<TTestButton>(form, {10, 10, 70, 30});
    button->SetHint("Stampa il libro");
    TTestButton* quiet = Make<TTestButton>(form, {100, 10, 170, 30});
    quiet->SetHint("mai mostrato"); // ShowHint is off
    form->SetShowHint(true);         // the button takes it from its parent
    EXPECT_TRUE(button->ShowHint());

    FHost.MouseMove(ScreenPoint(button, {5, 5}));
    FHost.Pause(200);
    Pump();
    // After a pause of 200 the hint window may not exist yet, or must be hidden.
    EXPECT_TRUE(!Application->HintWindow() || !Application->HintWindow()->Visible()) << "not before the pause";
    // After a further 400 the hint shows the button's text and is wider than 20.
    FHost.Pause(400);
    Pump();
    ASSERT_NE(Application->HintWindow(), nullptr);
    EXPECT_TRUE(Application->HintWindow()->Visible());
    EXPECT_EQ(Application->HintWindow()->Text(), "Stampa il libro");
    EXPECT_GT(Application->HintWindow()->Width(), 20);

    // ShowHint is switched off on quiet itself, so resting on it hides the hint.
    quiet->SetShowHint(false);
    FHost.MouseMove(ScreenPoint(quiet, {5, 5}));
    FHost.Pause(1000);
    Pump();
    EXPECT_FALSE(Application->HintWindow()->Visible());

    // A desktop that focuses the hint when it shows: the form stays active and keeps its keys.
    FHost.SetFocusOnShow(true);
    HWND focus = GetFocus();
    FHost.MouseMove(ScreenPoint(button, {6, 6}));
    FHost.Pause(1000);
    Pump();
    ASSERT_TRUE(Application->HintWindow()->Visible());
    // The form keeps both the active window and the focus, so keys still reach it.
    EXPECT_EQ(GetActiveWindow(), form->Handle());
    EXPECT_EQ(GetFocus(), focus);
}

TEST_F(TControlsTest, AClickOrAKeyPutsTheHintAwayUntilTheMouseRestsOnAnotherControl) {
    TForm* form = ShownForm();
    form->SetShowHint(true);
    TTestButton* button = Make<TTestButton>(form, {10, 10, 70, 30});
    button->SetHint("Stampa");
    TTestButton* other = Make<TTestButton>(form, {100, 10, 170, 30});
    other->SetHint("Salva");
    // A missing hint window counts as not shown.
    auto shown = [] { return Application->HintWindow() && Application->HintWindow()->Visible(); };
    // Moves onto a control, waits 1000 and delivers messages, which is long enough for a hint to
    // show.
    auto restOn = [&](TControl* control, TPoint at) {
        FHost.MouseMove(ScreenPoint(control, at));
        FHost.Pause(1000);
        Pump();
    };

    restOn(button, {5, 5});
    ASSERT_TRUE(shown());
    FHost.Click(ScreenPoint(button, {5, 5}));
    Pump();
    EXPECT_FALSE(shown()) << "the click left the hint";
    restOn(button, {6, 6});
    // Resting again on the same control after the click does not bring the hint back.
    EXPECT_FALSE(shown()) << "back while the mouse stayed on the button (over a box the click opened)";

    // Clicked before the pause: the hint never comes.
    restOn(other, {5, 5});
    ASSERT_TRUE(shown());
    FHost.MouseMove(ScreenPoint(button, {5, 5}));
    FHost.Pause(100);
    // The click comes 100 after the move, before the pause ends, and no hint follows even after
    // the full wait.
    FHost.Click(ScreenPoint(button, {5, 5}));
    FHost.Pause(1000);
    Pump();
    EXPECT_FALSE(shown());

    // A key puts it away as well; over another control it shows again.
    restOn(other, {6, 6});
    ASSERT_TRUE(shown());
    // Even shift alone counts as a key that hides the hint.
    FHost.KeyPress(VK_SHIFT);
    Pump();
    EXPECT_FALSE(shown()) << "a key left the hint";
    restOn(button, {7, 7});
    // Resting on a different control shows its hint again, with that control's text.
    EXPECT_TRUE(shown());
    EXPECT_EQ(Application->HintWindow()->Text(), "Stampa");
}

namespace {
TEST_F(TControlsTest, AChildAskedForItsWindowBeforeItsParentHasOneGetsOnlyOne) {
    TForm* form = NewComponent<TForm>(Application);
    TTestPanel* first = NewComponent<TTestPanel>(form);
    first->SetParent(form);
    TTestPanel* second = NewComponent<TTestPanel>(form);
    second->SetParent(form);
    // Destroying the form's window takes the children's windows with it, so neither panel has a
    // window now.
    form->DestroyHandle();
    ASSERT_FALSE(second->HandleAllocated());
    // Asking the second panel first creates the form's window, which brings both children's. The
    // list must hold each panel once, first before second.
    const HWND handle = second->Handle();
    EXPECT_EQ(GetChildren(form->Handle()), (std::vector<HWND>{first->Handle(), handle}))
        << "the parent's window brings its children's, and no second window of the one asked";
    // The new handle maps back to the panel that asked for it.
    EXPECT_EQ(TWinControl::FindControl(handle), second);
    delete form;
}
} // namespace
