/*
 * Tests that a TtavToolBar on a red form takes its button colours, transparency and edges from its
 * UI style. It also checks how hot, pressed and checked buttons, the drop-down arrow, images and a
 * wrapped second row are painted. SetUp builds the form, a Protein bar and a plain, a check and a
 * drop-down button, then runs until idle so the first pixel reads see a painted bar. The helpers
 * turn an offset inside a button into a screen point for the host mouse, or into a form pixel for
 * colour checks.
 */
#include "SkinHostTest.h"

#include "classlib/Bitmap.h"
#include "classlib/ImageList.h"
#include "skin/TAVMgr.h"
#include "skin/TAVToolBar.h"

#include <memory>

namespace {

// Protein's face, border and pressed-face colours, which the bar must both report and paint; the
// next line holds the WinXP ones.
constexpr TColor Face = 0xEFEFEF, Border = 0x474747, Down = 0xD8D8D8;
constexpr TColor XPFace = 0xEFD3C6, XPBorder = 0xC66931, XPDown = 0xE1AC93;

// A Protein bar on a red form with a plain, a check and a drop-down button.
class TavToolBarTest : public TSkinHostTest {
  protected:
    void SetUp() override {
        TSkinHostTest::SetUp();
        FForm = ShownForm({0, 0, 400, 300});
        FForm->SetColor(clRed);
        FBar = NewComponent<TtavToolBar>(FForm);
        FBar->SetParent(FForm);
        FBar->SetUIStyle(TtavUIStyle::Protein);
        FPlain = AddButton(tbsButton);
        FCheck = AddButton(tbsCheck);
        FDrop = AddButton(tbsDropDown);
        RunUntilIdle();
    }
    TToolButton* AddButton(TToolButtonStyle style) {
        auto* button = NewComponent<TToolButton>(FForm);
        // The first button goes at 0 and each later one one pixel right of the last button's left,
        // so each is added after the one before it.
        button->SetLeft(FBar->ButtonCount() == 0 ? 0 : FBar->Buttons(FBar->ButtonCount() - 1)->Left() + 1);
        button->SetStyle(style);
        button->SetParent(FBar);
        return button;
    }
    // The offset is taken from the button's top-left in bar client coordinates; for example, 3, 3
    // is three pixels in from the button's corner.
    TPoint Screen(TToolButton* b, int dx, int dy) { return FBar->ClientToScreen({b->Left() + dx, b->Top() + dy}); }
    TColor At(TToolButton* b, int dx, int dy) {
        // Running until idle first lets pending repaints land, so the pixel reflects the last
        // state change.
        RunUntilIdle();
        TPoint p = FForm->ScreenToClient(Screen(b, dx, dy));
        return PixelToColor(WindowPixel(FForm, p.X, p.Y));
    }
    void Hover(TToolButton* b) {
        FHost.MouseMove(Screen(b, 3, 3));
        RunUntilIdle();
    }

    TForm* FForm = nullptr;
    TtavToolBar* FBar = nullptr;
    TToolButton* FPlain = nullptr;
    TToolButton* FCheck = nullptr;
    TToolButton* FDrop = nullptr;
};

TEST_F(TavToolBarTest, TheStyleGivesColoursTransparencyAndNoEdges) {
    EXPECT_TRUE(FBar->Flat());
    EXPECT_TRUE(FBar->Transparent());
    EXPECT_EQ(FBar->EdgeInner(), esNone);
    EXPECT_EQ(FBar->EdgeOuter(), esNone);
    EXPECT_EQ(FBar->ButtonColor(), Face);
    EXPECT_EQ(FBar->ButtonBorderColor(), Border);
    EXPECT_EQ(FBar->ButtonDownColor(), Down);
    // The parent shows through where no button is.
    EXPECT_EQ(PixelToColor(WindowPixel(FForm, 300, 10)), clRed);

    FBar->SetUIStyle(TtavUIStyle::WinXP);
    EXPECT_FALSE(FBar->Transparent());
    EXPECT_EQ(FBar->ButtonColor(), XPFace);
    EXPECT_EQ(FBar->ButtonBorderColor(), XPBorder);
    EXPECT_EQ(FBar->ButtonDownColor(), XPDown);
    EXPECT_EQ(PixelToColor(WindowPixel(FForm, 300, 10)), clRed) << "an opaque bar in its form's colour";
    FBar->SetUIStyle(TtavUIStyle::MacOS);
    EXPECT_TRUE(FBar->Transparent());
    FBar->SetUIStyle(TtavUIStyle::FromThemeFile);
    EXPECT_FALSE(FBar->Transparent()) << "never see-through from a theme file";
    EXPECT_EQ(FBar->ButtonColor(), Face) << "no file loaded: DeepBlue";

    // A theme component that goes leaves DeepBlue behind.
    auto* theme = NewComponent<TtavFileTheme>(FForm);
    FBar->SetFileTheme(theme);
    FBar->SetUIStyle(TtavUIStyle::WinXP);
    // Deleting the theme must clear the bar's reference and drop the style back to DeepBlue, as
    // the next two checks show.
    delete theme;
    EXPECT_EQ(FBar->FileTheme(), nullptr);
    EXPECT_EQ(FBar->UIStyle(), TtavUIStyle::DeepBlue);
}

TEST_F(TavToolBarTest, EdgesTurnedBackOnShowAroundTheParentsBackground) {
    FBar->SetEdgeBorders({ebLeft, ebTop, ebRight, ebBottom});
    FBar->SetEdgeOuter(esLowered);
    FBar->SetEdgeInner(esRaised);
    RunUntilIdle();
    auto at = [&](int x, int y) {
        TPoint p = FForm->ScreenToClient(FBar->ClientToScreen({x, y}));
        return PixelToColor(WindowPixel(FForm, p.X, p.Y));
    };
    // These are the last column and row inside the bar.
    const int right = FBar->Width() - 1, bottom = FBar->Height() - 1;
    // The lowered outer edge gives shadow on the top and left and highlight on the right and
    // bottom, and the raised inner edge one pixel in is the other way round.
    EXPECT_EQ(at(300, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(at(300, 1), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(at(0, 10), ColorToRGB(clBtnShadow));
    EXPECT_EQ(at(right, 10), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(at(right - 1, 10), ColorToRGB(clBtnShadow));
    EXPECT_EQ(at(300, bottom), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(at(300, 2), clRed) << "the parent shows inside the edges";
    EXPECT_EQ(at(right - 2, bottom - 2), clRed);
}

TEST_F(TavToolBarTest, HotPressedAndCheckedFacesInEachStyle) {
    for (TtavUIStyle style : {TtavUIStyle::Protein, TtavUIStyle::WinXP}) {
        SCOPED_TRACE(int(style));
        FBar->SetUIStyle(style);
        const TColor face = FBar->ButtonColor(), border = FBar->ButtonBorderColor(), down = FBar->ButtonDownColor();
        // A plain button that is neither hot nor down keeps the base look: the bar behind it.
        FHost.MouseMove({390, 290});
        // With the mouse parked in the form's corner, away from every button, the transparent bar
        // lets the red form show through an idle button.
        EXPECT_EQ(At(FPlain, 10, 10), clRed);

        Hover(FPlain);
        EXPECT_EQ(At(FPlain, 10, 10), face);
        EXPECT_EQ(At(FPlain, 0, 0), border);
        EXPECT_EQ(At(FPlain, 22, 21), border);
        FHost.MouseDown(Screen(FPlain, 3, 3));
        EXPECT_EQ(At(FPlain, 10, 10), down);
        EXPECT_EQ(At(FPlain, 0, 0), border);
        FHost.MouseUp(Screen(FPlain, 3, 3));

        // A checked button that is not hot paints its face rather than letting the bar show
        // through.
        FCheck->SetDown(true);
        FHost.MouseMove({390, 290});
        EXPECT_EQ(At(FCheck, 10, 10), face) << "checked, not hot";
        FCheck->SetDown(false);
    }
}

TEST_F(TavToolBarTest, TheDropDownArrowIsDrawnOnlyWhileHot) {
    const int w = FDrop->Width(), h = FDrop->Height(), m = h / 2;
    FDrop->SetStyle(tbsDropDown);
    Hover(FDrop);
    EXPECT_EQ(At(FDrop, w - 7, m + 1), clBlack);
    EXPECT_EQ(At(FDrop, w - 9, m), clBlack);
    EXPECT_EQ(At(FDrop, w - 14, 5), clBlack) << "the divider";
    EXPECT_EQ(At(FDrop, w - 3, m), Face);

    // Checked but not hot: the face without the arrow.
    FDrop->SetStyle(tbsCheck);
    FDrop->SetDown(true);
    FDrop->SetStyle(tbsDropDown);
    FHost.MouseMove({390, 290});
    EXPECT_EQ(At(FDrop, w - 7, m + 1), Face);
    EXPECT_EQ(At(FDrop, w - 14, 5), Face);
}

TEST_F(TavToolBarTest, ImagesSitOnePixelFurtherOnThePressedFace) {
    TBitmap green;
    green.SetSize(16, 16);
    green.Canvas()->Brush()->SetColor(clLime);
    green.Canvas()->FillRect({0, 0, 16, 16});
    auto images = TImageList::CreateSize(16, 16);
    images->Add(&green, nullptr);
    FBar->SetImages(images.get());
    FPlain->SetImageIndex(0);
    RunUntilIdle();
    // x is one left of the centred image's left edge under this formula; for a 24-pixel-wide
    // button, (24 - 16) / 2 - 1 = 3.
    const int x = (FPlain->Width() - 16) / 2 - 1;
    Hover(FPlain);
    EXPECT_EQ(At(FPlain, x, 2), clLime);
    EXPECT_EQ(At(FPlain, x - 1, 2), Face);
    FHost.MouseDown(Screen(FPlain, 3, 3));
    // Pressed, the image moves one pixel right and down, so column x shows the down colour and
    // lime starts at x + 1, 3.
    EXPECT_EQ(At(FPlain, x, 2), Down);
    EXPECT_EQ(At(FPlain, x + 1, 3), clLime);
    FHost.MouseUp(Screen(FPlain, 3, 3));

    // Hot images win over the bar's images.
    TBitmap blue;
    blue.SetSize(16, 16);
    blue.Canvas()->Brush()->SetColor(clBlue);
    blue.Canvas()->FillRect({0, 0, 16, 16});
    auto hot = TImageList::CreateSize(16, 16);
    hot->Add(&blue, nullptr);
    FBar->SetHotImages(hot.get());
    // Hovering the check button first moves the hot state off the plain button, so hovering the
    // plain one again repaints it with the hot list.
    Hover(FCheck);
    Hover(FPlain);
    EXPECT_EQ(At(FPlain, x, 2), clBlue);
    // The lists are detached before the image-list objects go out of scope at the end of the test.
    FBar->SetHotImages(nullptr);
    FBar->SetImages(nullptr);
}

TEST_F(TavToolBarTest, AButtonInTheSecondRowKeepsItsArrowInside) {
    FBar->SetWrapable(true);
    FBar->SetBounds(0, 0, 60, 60);
    FBar->SetAlign(alNone);
    // The bounds are set again after SetAlign(alNone), leaving the bar 60 by 60 with no alignment
    // applied.
    FBar->SetBounds(0, 0, 60, 60);
    RunUntilIdle();
    // ASSERT stops the test here, because the pixel offsets below only mean something once the
    // drop-down button sits in the second row.
    ASSERT_GT(FDrop->Top(), 0) << "wrapped to the second row";
    const int w = FDrop->Width(), m = FDrop->Height() / 2;
    Hover(FDrop);
    EXPECT_EQ(At(FDrop, w - 7, m + 1), clBlack);
    EXPECT_EQ(At(FDrop, 0, 0), Border);
}

} // namespace
