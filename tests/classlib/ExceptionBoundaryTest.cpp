// Every way the message loop enters code of the program hands what that code raises to the application,
// which shows it while the program goes on; an end asked from outside closes the main form as a user would.
#include "ControlsTestSupport.h"

#include "classlib/Menus.h"
#include "classlib/RegisterMenus.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class TExceptionBoundaryTest : public TControlsTest {
  protected:
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const TMessageBoxRequest& box : FBoxes)
            texts.push_back(box.Text);
        return texts;
    }
    void RightClickAndChoose(TControl* control) {
        FHost.Click(ScreenPoint(control, {4, 6}), 2);
        FHost.Pause(10); // the menu's window paints
        FHost.KeyPress(VK_DOWN);
        FHost.KeyPress(VK_RETURN);
        Pump();
    }
};

LRESULT RaisingProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER) throw Exception("finestra");
    return DefWindowProc(h, msg, wParam, lParam);
}

TEST_F(TExceptionBoundaryTest, WhatAMenuATimerOrAWindowOfItsOwnRaisesIsShownAndTheProgramGoesOn) {
    RegisterMenuClasses();
    TForm* form = ShownForm();
    TTestButton* button = Make<TTestButton>(form, {10, 10, 70, 30});
    auto* menu = NewComponent<TPopupMenu>(form);
    auto* item = NewComponent<TMenuItem>(menu);
    item->SetCaption("Uno");
    menu->Items()->Add(item);
    button->SetPopupMenu(menu);

    // The chosen item runs from the menu's own window once the menu closed.
    item->OnClick = [](TObject*) { throw Exception("voce"); };
    RightClickAndChoose(button);
    // An owner-drawn item is drawn in the menu's window.
    int clicks = 0;
    item->OnClick = [&](TObject*) { ++clicks; };
    menu->SetOwnerDraw(true);
    bool drawingFailed = false;
    item->OnDrawItem = [&](TObject*, TCanvas*, TRect, bool) {
        if (!std::exchange(drawingFailed, true)) throw Exception("disegno");
    };
    RightClickAndChoose(button);
    EXPECT_EQ(clicks, 1) << "the menu went on after its drawing failed";

    // A timer of the window system and a window of a class of its own.
    const uintptr_t timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, uintptr_t, DWORD) { throw Exception("timer"); });
    FHost.Pause(10);
    Pump();
    KillTimer(nullptr, timer);
    RegisterClass(WNDCLASS{"ProvaEccezioni", 0, RaisingProc, clNone});
    HWND own = CreateWindowEx(0, "ProvaEccezioni", "", WS_POPUP, 0, 0, 10, 10, nullptr);
    PostMessage(own, WM_USER);
    Pump();
    DestroyWindow(own);

    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"voce", "disegno", "timer", "finestra"}));
    EXPECT_EQ(FBoxes.front().Caption, "Prova");
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(TExceptionBoundaryTest, UnderAModalFormAnErrorIsShownOverItAndAnEndFromOutsideClosesTheMainForm) {
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetBoundsRect({100, 100, 500, 400});
    main->Show();
    Pump();
    auto* dialog = NewComponent<TForm>(Application);
    dialog->SetBoundsRect({150, 150, 300, 300});
    int ticks = 0;
    const uintptr_t timer = SetTimer(nullptr, 0, 10, [&](HWND, UINT, uintptr_t, DWORD) {
        if (++ticks == 1) throw Exception("sotto il dialogo");
        dialog->SetModalResult(mrCancel);
    });
    FHost.Pause(15); // the virtual clock runs on while the modal loop waits
    FHost.Pause(15);
    dialog->ShowModal();
    KillTimer(nullptr, timer);
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{"sotto il dialogo"});
    EXPECT_EQ(FBoxes.front().Owner, dialog->Handle()) << "the box would leave the modal form usable beside it";

    // The end closes the main form whatever its close raises, and no box is waited for.
    int closes = 0;
    main->OnClose = [&](TObject*, TCloseAction&) {
        ++closes;
        throw Exception("non salvato");
    };
    testing::internal::CaptureStderr();
    FHost.RequestEnd();
    dialog->ShowModal();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"sotto il dialogo", "non salvato"}));
    EXPECT_NE(errors.find("Prova: non salvato"), std::string::npos);
    EXPECT_FALSE(RunUntilIdle()) << "the outer loop ends too";
}

} // namespace
