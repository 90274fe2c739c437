/*
 * Loads the main layout and then an About form holding a link label and a 115-line read-only memo,
 * shows the form, and drives both controls through the test host. The link tests follow the font
 * colour as the mouse enters and leaves, the addresses the host is asked to open, and the message
 * box raised when nothing can open one. The memo tests check that typing changes nothing, that
 * wheel and scroll messages move the first visible line, and which pixels form its frame.
 */
#include "FrameTestSupport.h"

#include "skin/TAVMemo.h"
#include "skin/TAVURLLabel.h"

namespace {

class MemoAndLinkTest : public TFrameTest {
protected:
    // The About window's link and licence memo on its frame.
    TForm* AboutWithContent() {
        std::string lines;
        // 115 lines are far more than the 133-pixel-high memo can show, so it has to scroll; the
        // count is checked again in the memo test.
        for (int i = 1; i <= 115; ++i) lines += "      'Riga " + std::to_string(i) + " della licenza'\n";
        const std::string children =
            "    object tavURLLabel1: TtavURLLabel\n      Left = 331\n      Top = 61\n"
            "      Cursor = crHandPoint\n      Caption = 'Autore'\n      URL = 'mailto:autore@example.org'\n"
            "      FontLinkColor = clBlue\n      FontHoverColor = clRed\n      Transparent = True\n    end\n"
            "    object tavMemo1: TtavMemo\n      Left = 5\n      Top = 344\n      Width = 388\n      Height = 133\n"
            "      UIStyle = Protein\n      BorderColor = clBlack\n      ReadOnly = True\n"
            "      ScrollBars = ssVertical\n      Lines.Strings = (\n" + lines + "      )\n    end\n";
        LoadForm(MainLayout());
        TForm* about = LoadForm(FormLayout("FrmAbout", "  Left = 335\n  Top = 129\n  BorderStyle = bsDialog\n", 398,
                                           495, ButtonItem("tavClose", CloseColor, CloseHotColor, CloseDownColor),
                                           children));
        about->Show();
        RunUntilIdle();
        return about;
    }
};

TEST_F(MemoAndLinkTest, TheLinkOpensItsAddressAndLightsUpUnderTheMouse) {
    TForm* about = AboutWithContent();
    auto* link = static_cast<TtavURLLabel*>(about->FindComponent("tavURLLabel1"));
    int clicks = 0;
    link->OnClick = [&](TObject*) { ++clicks; };
    EXPECT_EQ(link->Cursor(), crHandPoint);
    EXPECT_TRUE(link->Font()->Style().Contains(fsUnderline));
    EXPECT_EQ(link->Font()->Color(), clBlue);

    const TPoint middle = link->ClientToScreen({link->Width() / 2, link->Height() / 2});
    FHost.MouseMove(middle);
    RunUntilIdle();
    EXPECT_EQ(link->Font()->Color(), clRed);
    // The link colour shows at once, although the mouse is still over the label.
    link->SetFontLinkColor(clGreen);
    EXPECT_EQ(link->Font()->Color(), clGreen);
    FHost.Click(middle);
    RunUntilIdle();
    EXPECT_EQ(FHost.OpenedURLs(), (std::vector<std::string>{"mailto:autore@example.org"}));
    EXPECT_EQ(clicks, 1);

    FHost.MouseMove(about->ClientToScreen({200, 200}));
    RunUntilIdle();
    EXPECT_EQ(link->Font()->Color(), clGreen);

    // A blank address opens nothing but still clicks; a leading blank goes to the desktop as it is.
    link->SetURL("   ");
    FHost.Advance(1000); // not a double-click
    FHost.Click(middle);
    RunUntilIdle();
    // The blank address added nothing to OpenedURLs, yet OnClick still ran.
    EXPECT_EQ(FHost.OpenedURLs().size(), 1u);
    EXPECT_EQ(clicks, 2);
    link->SetURL(" mailto:a@b.c");
    FHost.Advance(1000);
    FHost.Click(middle);
    RunUntilIdle();
    // The address reaches the host with its leading space intact, and no message box was shown.
    EXPECT_EQ(FHost.OpenedURLs().back(), " mailto:a@b.c");
    EXPECT_TRUE(Boxes.empty());

    // No program opens the address: the user is told which one and why, and the click still counts.
    FHost.SetOpensURLs(false);
    FHost.Advance(1000);
    FHost.Click(middle);
    RunUntilIdle();
    ASSERT_EQ(Boxes.size(), 1u);
    // The box names both the address and the tool that was asked to open it.
    EXPECT_NE(Boxes[0].find("mailto:a@b.c"), std::string::npos) << Boxes[0];
    EXPECT_NE(Boxes[0].find("xdg-open"), std::string::npos) << Boxes[0];
    EXPECT_EQ(BoxCaptions[0], Application->Title()) << "titled as the program's other boxes";
    EXPECT_EQ(clicks, 4);
}

TEST_F(MemoAndLinkTest, ANewLinkHasTheMakersDefaults) {
    auto* link = NewComponent<TtavURLLabel>(Application);
    EXPECT_EQ(link->Caption(), "Welcome to Orlenta");
    EXPECT_FALSE(link->URL().empty());
    EXPECT_TRUE(link->AutoSize());
    EXPECT_EQ(link->FontHoverColor(), clRed);
    EXPECT_FALSE(HasPublishedProperty(link, "UIStyle"));
    // Deleted here because Application owns it and would otherwise keep it after the test.
    delete link;
}

// While designing, the mouse over a link shows plain blue, not the hover colour; leaving, the link colour.
TEST_F(MemoAndLinkTest, ALinkBeingDesignedTurnsBlueUnderTheMouse) {
    auto* link = NewComponent<TtavURLLabel>(Application);
    link->SetFontHoverColor(clGreen);
    link->SetFontLinkColor(clMaroon);
    // Perform delivers the enter and leave messages straight to the label, without moving the
    // host's pointer.
    link->Perform(CM_MOUSEENTER);
    EXPECT_EQ(link->Font()->Color(), clGreen);
    link->SetDesigning(true);
    link->Perform(CM_MOUSEENTER);
    EXPECT_EQ(link->Font()->Color(), clBlue);
    link->Perform(CM_MOUSELEAVE);
    EXPECT_EQ(link->Font()->Color(), clMaroon);
    delete link;
}

TEST_F(MemoAndLinkTest, TheLicenceMemoIsReadOnlyScrollsAndHasAFlatFrame) {
    TForm* about = AboutWithContent();
    auto* memo = static_cast<TtavMemo*>(about->FindComponent("tavMemo1"));
    EXPECT_EQ(memo->Lines()->Count(), 115);
    const std::string text = memo->Text();
    FHost.Click(memo->ClientToScreen({50, 20}));
    FHost.TypeText("xyz");
    FHost.KeyPress(VK_DELETE);
    RunUntilIdle();
    // The click, the typed text and Delete all reached the memo, and ReadOnly left its text
    // unchanged.
    EXPECT_EQ(memo->Text(), text);

    EXPECT_EQ(memo->FirstVisibleLine(), 0);
    // A wheel delta of -120 is one notch downwards.
    FHost.Wheel(memo->ClientToScreen({50, 20}), -120);
    RunUntilIdle();
    EXPECT_GT(memo->FirstVisibleLine(), 0);
    memo->Perform(WM_VSCROLL, SB_BOTTOM);
    // SB_BOTTOM leaves more than 100 of the 115 lines above the view.
    EXPECT_GT(memo->FirstVisibleLine(), 100);

    // The native scroll bar inside a black frame with a ring of the memo's colour.
    RunUntilIdle();
    const TPoint origin = memo->ClientToScreen({0, 0}) - about->ClientOrigin();
    // With a width of 388, the frame's columns lie at x = 0 and x = 387 from the memo's origin;
    // column 1 is the ring in the memo's own colour.
    EXPECT_EQ(PixelAt(about, origin.X, origin.Y + 60), clBlack);
    EXPECT_EQ(PixelAt(about, origin.X + 387, origin.Y + 60), clBlack);
    EXPECT_EQ(PixelAt(about, origin.X + 1, origin.Y + 60), ColorToRGB(memo->Color()));
    EXPECT_NE(GetWindowStyle(memo->Handle()) & WS_VSCROLL, 0u);
}

} // namespace
