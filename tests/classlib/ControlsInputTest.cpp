/*
 * Checks how mouse and keyboard input reaches controls on a form the fixture shows: clicks under
 * capture, enter and leave while another control holds the capture, tab order with dialog keys,
 * accelerators and the default button, character replacement under key preview, and popup menus
 * asked for by keyboard and by mouse. FHost feeds raw input at screen points that ScreenPoint
 * computes from client points, and Pump runs the queued messages before each expectation. Handlers
 * and replaced WindowProc lambdas record what arrives. Each replacement captures the previous
 * procedure and, except where it answers a message itself, calls it so normal handling still
 * happens. Tests that set a popup presenter restore the previous one at their end.
 */
#include "ControlsTestSupport.h"

TEST_F(TControlsTest, ClickNeedsPressAndReleaseInside) {
    TForm* form = ShownForm();
    TTestButton* button = Make<TTestButton>(form, {10, 10, 70, 30});
    TTestShape* shape = Make<TTestShape>(form, {100, 10, 140, 50});
    int shapeClicks = 0;
    shape->OnClick = [&](TObject*) { ++shapeClicks; };
    std::vector<std::string> events;
    button->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        events.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    };
    button->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { events.push_back("up"); };

    // Press and release at one point inside the button give one click and the down and up events.
    // The coordinates are client ones, 5,5.
    FHost.Click(ScreenPoint(button, {5, 5}));
    Pump();
    EXPECT_EQ(button->Clicks, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"down 5,5", "up"}));

    // Pressed inside, released outside: the capture brings the release back, but no click.
    FHost.MouseDown(ScreenPoint(button, {5, 5}));
    FHost.MouseMove(ScreenPoint(button, {200, 200}));
    FHost.MouseUp(ScreenPoint(button, {200, 200}));
    Pump();
    EXPECT_EQ(button->Clicks, 1);
    // The release still reached OnMouseUp with the pointer outside, yet Clicks stays at one.
    EXPECT_EQ(events.back(), "up");

    // Pressed outside, released inside: no click either.
    FHost.MouseDown(ScreenPoint(form, {300, 200}));
    FHost.MouseMove(ScreenPoint(button, {5, 5}));
    FHost.MouseUp(ScreenPoint(button, {5, 5}));
    Pump();
    EXPECT_EQ(button->Clicks, 1);

    // A graphic control gets its own clicks through its parent, with the same rule.
    FHost.Click(ScreenPoint(shape, {3, 3}));
    FHost.MouseDown(ScreenPoint(shape, {3, 3}));
    FHost.MouseUp(ScreenPoint(form, {300, 200}));
    Pump();
    // Only the first Click counts. The press on the shape released over the form adds none.
    EXPECT_EQ(shapeClicks, 1);
}

TEST_F(TControlsTest, EnterAndLeaveFollowThePointerWhileAnotherHoldsTheCapture) {
    TForm* form = ShownForm();
    TTestButton* a = Make<TTestButton>(form, {10, 10, 70, 30});
    TTestButton* b = Make<TTestButton>(form, {100, 10, 160, 30});
    TTestShape* shape = Make<TTestShape>(form, {200, 10, 240, 50});
    std::vector<std::string> log;
    // name is copied into each lambda because the handlers outlive this call, while log is shared
    // by reference.
    auto watch = [&](TControl* c, std::string name) {
        c->OnMouseEnter = [&log, name](TObject*) { log.push_back("enter " + name); };
        c->OnMouseLeave = [&log, name](TObject*) { log.push_back("leave " + name); };
    };
    watch(a, "a");
    watch(b, "b");
    watch(shape, "shape");
    watch(form, "form");

    FHost.MouseMove(ScreenPoint(a, {5, 5}));
    FHost.MouseDown(ScreenPoint(a, {5, 5})); // a holds the capture from here on
    FHost.MouseMove(ScreenPoint(b, {5, 5}));
    FHost.MouseMove(ScreenPoint(shape, {5, 5}));
    FHost.MouseMove(ScreenPoint(form, {300, 250}));
    FHost.MouseUp(ScreenPoint(form, {300, 250}));
    Pump();
    // Enter and leave follow the pointer across b, the graphic shape and the form even though a
    // holds the capture throughout.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "leave a", "enter b", "leave b", "enter shape",
                                             "leave shape", "enter form"}));
    // The release over the form ends the capture without a click on a.
    EXPECT_EQ(a->Clicks, 0);

    // Freeing the control under the mouse forgets it: the next move enters what lies there now.
    log.clear();
    // Entering b first makes it the control under the mouse before it is freed.
    FHost.MouseMove(ScreenPoint(b, {5, 5}));
    Pump();
    delete b;
    FHost.MouseMove(ScreenPoint(form, {130, 20}));
    Pump();
    // Moving onto b leaves the form and enters b. After the delete, 130,20, inside b's old
    // rectangle, enters the form, and nothing is logged for the freed b.
    EXPECT_EQ(log, (std::vector<std::string>{"leave form", "enter b", "enter form"}));
}

TEST_F(TControlsTest, TabOrderDialogKeysAndAccelerators) {
    TForm* form = ShownForm();
    TTestButton* first = Make<TTestButton>(form, {10, 10, 70, 30});
    TTestPanel* group = Make<TTestPanel>(form, {10, 50, 200, 150});
    TTestButton* inner1 = Make<TTestButton>(group, {5, 5, 60, 25});
    TTestButton* inner2 = Make<TTestButton>(group, {5, 30, 60, 50});
    TTestButton* last = Make<TTestButton>(form, {10, 200, 70, 220});
    last->SetCaption("&Ok");
    last->SetTabOrder(0); // first in the form's order now
    TTestButton* hidden = Make<TTestButton>(form, {100, 200, 170, 220});
    // The hidden button is one that tab must pass over.
    hidden->SetVisible(false);

    std::vector<std::string> log;
    first->OnEnter = [&](TObject*) { log.push_back("enter first"); };
    first->OnExit = [&](TObject*) { log.push_back("exit first"); };
    group->OnEnter = [&](TObject*) { log.push_back("enter group"); };
    group->OnExit = [&](TObject*) { log.push_back("exit group"); };
    inner1->OnEnter = [&](TObject*) { log.push_back("enter inner1"); };

    first->SetFocus();
    Pump();
    EXPECT_TRUE(first->Focused());
    EXPECT_EQ(form->ActiveControl(), first);

    FHost.KeyPress(VK_TAB);
    Pump();
    EXPECT_TRUE(inner1->Focused()) << "the group does not stop the tab: its children come next";
    // Entering the group comes before entering its child, and the group itself never takes focus.
    EXPECT_EQ(log, (std::vector<std::string>{"enter first", "exit first", "enter group", "enter inner1"}));

    FHost.KeyPress(VK_DOWN); // arrows stay among the siblings
    Pump();
    EXPECT_TRUE(inner2->Focused());
    // The form's order is last, first, group, hidden. From the group's last child, tab wraps round
    // to last, because hidden is skipped.
    FHost.KeyPress(VK_TAB); // past the end, around to the start, skipping the hidden one
    Pump();
    EXPECT_TRUE(last->Focused());
    // Shift+Tab from last goes backwards round the end into the group's last child, entering the
    // group again.
    FHost.KeyDown(VK_SHIFT);
    FHost.KeyPress(VK_TAB);
    FHost.KeyUp(VK_SHIFT);
    Pump();
    EXPECT_TRUE(inner2->Focused());
    EXPECT_EQ(log.back(), "enter group");

    // A control that wants tabs keeps them, and sees the key.
    int tabsSeen = 0;
    inner2->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { tabsSeen += key == VK_TAB; };
    // Answers DLGC_WANTTAB itself and passes every other message on, so the tab stays with this
    // control.
    inner2->WindowProc = [old = inner2->WindowProc](TMessage& m) {
        if (m.Msg == WM_GETDLGCODE) m.Result = DLGC_WANTTAB;
        else old(m);
    };
    FHost.KeyPress(VK_TAB);
    Pump();
    EXPECT_TRUE(inner2->Focused());
    EXPECT_EQ(tabsSeen, 1);

    // The accelerator character reaches the button named by it, from a control that does not want chars.
    FHost.TypeText("o");
    Pump();
    EXPECT_EQ(last->Clicks, 1);
    // Alt with O reaches the same button, bringing its clicks to two.
    FHost.KeyDown(VK_MENU);
    FHost.KeyPress('O');
    FHost.KeyUp(VK_MENU);
    Pump();
    EXPECT_EQ(last->Clicks, 2);

    // Enter goes to the default button.
    first->FDefault = true;
    FHost.KeyPress(VK_RETURN);
    Pump();
    EXPECT_EQ(first->Clicks, 1);

    // CM_FOCUSCHANGED reached every control of the form, graphic ones included.
    TTestShape* shape = Make<TTestShape>(group, {100, 5, 120, 25});
    // told stays 0 unless the shape sees the message. Its LParam carries the control taking focus,
    // compared as a TWinControl pointer.
    LPARAM told = 0;
    shape->WindowProc = [&, old = shape->WindowProc](TMessage& m) {
        if (m.Msg == CM_FOCUSCHANGED) told = m.LParam;
        old(m);
    };
    first->SetFocus();
    EXPECT_EQ(told, LPARAM(static_cast<TWinControl*>(first)));
}

TEST_F(TControlsTest, KeyPressCanReplaceTheCharacterAndPreviewSeesItFirst) {
    TForm* form = ShownForm();
    TTestButton* edit = Make<TTestButton>(form, {10, 10, 70, 30});
    edit->SetCaption("x");
    std::u32string seen;
    edit->WindowProc = [&, old = edit->WindowProc](TMessage& m) {
        // Answering DLGC_WANTCHARS keeps characters at this control. WM_CHAR is logged after the
        // old procedure runs and only when nonzero, so a character set to 0 is never counted.
        if (m.Msg == WM_GETDLGCODE) m.Result = DLGC_WANTCHARS;
        else old(m);
        if (m.Msg == WM_CHAR && m.WParam) seen += char32_t(m.WParam);
    };
    edit->OnKeyPress = [](TObject*, char32_t& key) {
        if (key == U'a') key = U'b';
        if (key == U'z') key = 0;
    };
    form->SetKeyPreview(true);
    // With KeyPreview on, the form's handler sees each character before the control's, so q
    // becomes a here and then b in the edit's handler.
    form->OnKeyPress = [](TObject*, char32_t& key) {
        if (key == U'q') key = U'a';
    };
    edit->SetFocus();
    FHost.TypeText("aqzc");
    Pump();
    EXPECT_EQ(seen, U"bbc"); // z swallowed, q turned into a then into b
}

TEST_F(TControlsTest, TheKeyboardsPopupMenuOpensAtTheFocusedControlsCorner) {
    TForm* form = ShownForm();
    TTestButton* button = Make<TTestButton>(form, {10, 10, 210, 110});
    TTestShape* shape = Make<TTestShape>(button, {0, 0, 20, 20});
    // Any component serves as the menu, since only the presenter sees it.
    button->SetPopupMenu(NewComponent<TComponent>(form));
    std::vector<TPoint> shownAt;
    // The presenter receives control, menu and screen point instead of a menu being shown. The
    // previous presenter is returned for restoring.
    TPopupPresenter previous = SetPopupPresenter([&](TControl*, TComponent*, TPoint p) { shownAt.push_back(p); });
    button->SetFocus();
    // The pointer is moved off the button first, so the keyboard's menu cannot take the mouse's
    // position.
    FHost.MouseMove(ScreenPoint(form, {300, 200}));
    Pump();
    FHost.KeyPress(VK_APPS);
    Pump();
    // Near the top-left corner, where a menu opened downwards covers the control rather than hangs off it.
    ASSERT_EQ(shownAt.size(), 1u);
    const TPoint corner = ScreenPoint(button, {0, 0});
    EXPECT_GT(shownAt[0].X, corner.X);
    EXPECT_GT(shownAt[0].Y, corner.Y);
    // The point must fall inside the button's top-left quarter, past the corner itself. For this
    // 200 by 100 button that means within 50 and 25 pixels.
    EXPECT_LT(shownAt[0].X, corner.X + button->Width() / 4);
    EXPECT_LT(shownAt[0].Y, corner.Y + button->Height() / 4);
    // The mouse's request keeps the pointer's place.
    FHost.Click(ScreenPoint(shape, {15, 12}), 2);
    Pump();
    ASSERT_EQ(shownAt.size(), 2u);
    EXPECT_EQ(shownAt[1], ScreenPoint(shape, {15, 12}));
    SetPopupPresenter(std::move(previous));
}

TEST_F(TControlsTest, PopupMenuOnRightReleaseAndFreeNotification) {
    TForm* form = ShownForm();
    TTestButton* button = Make<TTestButton>(form, {10, 10, 70, 30});
    // Made without an owner so it can be deleted directly below, and that delete must clear every
    // reference to it.
    TComponent* menu = NewComponent<TComponent>(nullptr);
    button->SetPopupMenu(menu);
    std::vector<TPoint> shownAt;
    std::vector<TControl*> shownFor;
    TPopupPresenter previous = SetPopupPresenter([&](TControl* c, TComponent* m, TPoint p) {
        EXPECT_EQ(m, menu);
        shownAt.push_back(p);
        shownFor.push_back(c);
    });
    // Clicking with 2 presents the menu at the pointer's point, and the button stays where it was.
    FHost.Click(ScreenPoint(button, {4, 6}), 2);
    Pump();
    ASSERT_EQ(shownAt.size(), 1u);
    EXPECT_EQ(shownAt[0], ScreenPoint(button, {4, 6}));
    EXPECT_EQ(button->Left(), 10); // nothing moved

    // A graphic control without a menu passes the request to its parent.
    TTestShape* shape = Make<TTestShape>(form, {100, 10, 140, 50});
    // The form now has the same menu, and the shape has none of its own.
    form->SetPopupMenu(menu);
    FHost.Click(ScreenPoint(shape, {2, 2}), 2);
    Pump();
    ASSERT_EQ(shownAt.size(), 2u);
    EXPECT_EQ(shownAt[1], ScreenPoint(shape, {2, 2}));
    EXPECT_EQ(shownFor, (std::vector<TControl*>{button, form})) << "shown for the control whose menu it is";

    delete menu;
    // The delete cleared both references, so the following click presents nothing.
    EXPECT_EQ(button->PopupMenu(), nullptr);
    EXPECT_EQ(form->PopupMenu(), nullptr);
    FHost.Click(ScreenPoint(button, {4, 6}), 2);
    Pump();
    EXPECT_EQ(shownAt.size(), 2u);
    SetPopupPresenter(std::move(previous));
}
