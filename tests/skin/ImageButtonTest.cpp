/*
 * Tests the picture button by reading real pixels from a shown form. Each state picture is a solid
 * 30 x 20 fill with one marked corner pixel, so one sampled point tells which picture was painted
 * and whether it moved, stretched or went transparent. SetUp puts one coloured button with a
 * PicNormal on a coloured form. The helpers set a state picture, read a button-relative pixel once
 * the message loop is idle, and find where the caption's ink starts.
 */
#include "FrameTestSupport.h"

#include "classlib/Icon.h"
#include "classlib/Picture.h"
#include "classlib/TypInfo.h"
#include "skin/TAVButton.h"

#include <vector>

namespace {

// Every fill, the button's colour and the form's colour differ from one another, so a single
// sampled pixel names its source; CornerColor marks (0, 0) of each picture and is also the key
// colour when the button is transparent.
constexpr TColor NormalColor = 0x20A020;
constexpr TColor OnColor = 0x20C0C0;
constexpr TColor DownColor = 0xA02020;
constexpr TColor DisabledColor = 0x808080;
constexpr TColor CornerColor = 0x0000FF;
constexpr TColor ButtonColor = 0x604020;
constexpr TColor ParentColor = 0x303030;

// w x h of one colour with its top-left pixel in the corner colour.
void FillPicture(TPicture& picture, int w, int h, TColor fill) {
    TBitmap* bitmap = picture.Bitmap();
    bitmap->SetSize(w, h);
    bitmap->Canvas()->Brush()->SetColor(fill);
    bitmap->Canvas()->FillRect({0, 0, w, h});
    // Only (0, 0) gets CornerColor, which lets the tests see that a pressed picture stays put,
    // that Stretch scales it, and that Transparent hides pixels of that colour.
    bitmap->Canvas()->SetPixels(0, 0, CornerColor);
}

class ImageButtonTest : public TFrameTest {
protected:
    void SetUp() override {
        TFrameTest::SetUp();
        FForm = ShownForm({100, 100, 400, 300});
        FForm->SetColor(ParentColor);
        FButton = Make<TtavImageButton>(FForm, Bounds(20, 10, 30, 20));
        FButton->SetColor(ButtonColor);
        TPicture normal;
        FillPicture(normal, 30, 20, NormalColor);
        FButton->SetPicNormal(&normal);
    }
    void SetPicture(void (TtavImageButton::*setter)(const TPicture*), TColor fill) {
        TPicture picture;
        FillPicture(picture, 30, 20, fill);
        (FButton->*setter)(&picture);
    }
    TColor At(int x, int y) {
        // Runs the loop first so that repaints queued by the last input or setter are drawn before
        // the read; the point is then turned from button coordinates into form coordinates.
        RunUntilIdle();
        return PixelAt(FForm, FButton->Left() + x, FButton->Top() + y);
    }
    TPoint OnButton(int x = 10, int y = 10) { return FButton->ClientToScreen({x, y}); }
    // The left-most column where the caption's ink lies over PicNormal, or -1.
    int FirstInkColumn() {
        // Starts at column 1 because column 0 holds the CornerColor pixel, which would otherwise
        // be reported as ink at x = 0.
        for (int x = 1; x < FButton->Width(); ++x)
            for (int y = 0; y < FButton->Height(); ++y)
                if (At(x, y) != NormalColor) return x;
        return -1;
    }

    TForm* FForm = nullptr;
    TtavImageButton* FButton = nullptr;
};

TEST_F(ImageButtonTest, EachStateShowsItsPictureOrPicNormal) {
    // Only PicNormal: every state, the disabled one too, shows it; pressing moves only the caption.
    FButton->Font()->SetColor(clWhite);
    FButton->SetCaption("I");
    const int captionAt = FirstInkColumn();
    EXPECT_GT(captionAt, 5);
    EXPECT_EQ(At(3, 3), NormalColor);
    FHost.MouseMove(OnButton());
    RunUntilIdle();
    EXPECT_TRUE(FButton->MouseOver());
    EXPECT_EQ(At(3, 3), NormalColor);
    FHost.MouseDown(OnButton());
    RunUntilIdle();
    EXPECT_TRUE(FButton->Pressed());
    EXPECT_EQ(At(3, 3), NormalColor) << "the picture is not shifted";
    EXPECT_EQ(At(0, 0), CornerColor);
    EXPECT_EQ(FirstInkColumn(), captionAt + 1) << "the caption is";
    FHost.MouseUp(OnButton());
    // Left disabled on purpose: the three pictures set next arrive while disabled, so PicDisabled
    // must show at once.
    FButton->SetEnabled(false);
    EXPECT_EQ(At(3, 3), NormalColor) << "not greyed";

    SetPicture(&TtavImageButton::SetPicMouseOn, OnColor);
    SetPicture(&TtavImageButton::SetPicMouseDown, DownColor);
    SetPicture(&TtavImageButton::SetPicDisabled, DisabledColor);
    EXPECT_EQ(At(3, 3), DisabledColor);
    FButton->SetEnabled(true);
    // (11, 10) differs from the (10, 10) the pointer already sits at, so the host reports a real
    // move onto the button.
    FHost.MouseMove(OnButton(11, 10));
    EXPECT_EQ(At(3, 3), OnColor);
    FHost.MouseDown(OnButton());
    EXPECT_EQ(At(3, 3), DownColor);
    FHost.MouseMove(FForm->ClientToScreen({250, 150}));
    FHost.MouseUp(FForm->ClientToScreen({250, 150}));
    EXPECT_EQ(At(3, 3), NormalColor);

    // Emptying a state's picture falls back again.
    FButton->SetPicDisabled(nullptr);
    FButton->SetEnabled(false);
    EXPECT_EQ(At(3, 3), NormalColor);
}

TEST_F(ImageButtonTest, StretchTransparencyAndAPictureThatIsNoBitmap) {
    // Unscaled: a larger picture is cut, a smaller one sits in the corner on the button's colour.
    TPicture small;
    FillPicture(small, 10, 8, NormalColor);
    FButton->SetPicNormal(&small);
    // With Stretch off, the 10 x 8 picture fills only its own corner: (20, 5) lies right of it and
    // (5, 15) below it, both on ButtonColor.
    EXPECT_EQ(At(5, 5), NormalColor);
    EXPECT_EQ(At(20, 5), ButtonColor);
    EXPECT_EQ(At(5, 15), ButtonColor);
    // This second button at x = 100 gets no SetColor, so form pixel (120, 15), which is its own
    // (20, 5), shows the form's colour.
    auto* plain = Make<TtavImageButton>(FForm, Bounds(100, 10, 30, 20));
    plain->SetPicNormal(&small);
    RunUntilIdle();
    EXPECT_EQ(PixelAt(FForm, 120, 15), ParentColor) << "without a colour of its own, the form's";
    FButton->SetStretch(true);
    // Stretched from 10 x 8 to 30 x 20, each source column covers three button columns and each
    // source row two or three rows, so the corner pixel reaches (2, 1).
    EXPECT_EQ(At(25, 15), NormalColor);
    EXPECT_EQ(At(2, 1), CornerColor) << "the corner pixel stretched three times";
    FButton->SetStretch(false);
    TPicture large;
    FillPicture(large, 60, 60, NormalColor);
    FButton->SetPicNormal(&large);
    // The 60 x 60 picture is clipped to 30 x 20: (29, 19) is its last visible pixel, and column 30
    // already belongs to the form.
    EXPECT_EQ(At(29, 19), NormalColor);
    EXPECT_EQ(PixelAt(FForm, FButton->Left() + 30, FButton->Top() + 5), ParentColor) << "cut at the edge";

    // Transparent: the pixels of the corner's colour show the parent, the rest of the button too.
    FButton->SetPicNormal(&small);
    FButton->SetTransparent(true);
    // Transparent keys on the corner pixel's colour, so (0, 0) shows the form, as does (20, 5),
    // which lies outside the small picture.
    EXPECT_EQ(At(0, 0), ParentColor);
    EXPECT_EQ(At(5, 5), NormalColor);
    EXPECT_EQ(At(20, 5), ParentColor);
    EXPECT_EQ(FButton->UIStyle(), TtavUIStyle::FromThemeFile);
    FButton->SetUIStyle(TtavUIStyle::MacOS);
    EXPECT_TRUE(FButton->Transparent()) << "no style settings touch it";
    EXPECT_EQ(GetOrdProp(FButton, "UIStyle"), int64_t(TtavUIStyle::FromThemeFile));
    EXPECT_FALSE(HasPublishedProperty(FButton, "FileTheme"));
    FButton->SetTransparent(false);

    // An icon cannot become the frame bitmap: a blank 74 x 21 frame stands in.
    FButton->SetBounds(20, 10, 90, 30);
    TPicture icon;
    icon.Icon();
    FButton->SetPicNormal(&icon);
    // The blank frame sits at the top-left of the now 90 x 30 button: (73, 20) is its last pixel,
    // while column 74 and row 21 are already ButtonColor.
    EXPECT_EQ(At(73, 20), clWhite);
    EXPECT_EQ(At(74, 20), ButtonColor);
    EXPECT_EQ(At(10, 21), ButtonColor);
}

TEST_F(ImageButtonTest, AutoSizeFollowsPicNormalOnceTheButtonHasAParent) {
    EXPECT_EQ(FButton->BoundsRect(), Bounds(20, 10, 30, 20)) << "no AutoSize";
    auto* loose = NewComponent<TtavImageButton>(FForm);
    EXPECT_EQ(loose->Width(), 0);
    EXPECT_EQ(loose->Height(), 0);
    TPicture picture;
    FillPicture(picture, 17, 13, NormalColor);
    loose->SetPicNormal(&picture);
    // Setting AutoSize before the button has a parent changes nothing, and gaining a parent later
    // does not apply it either; only setting AutoSize again once parented gives PicNormal's 17 x
    // 13.
    loose->SetAutoSize(true);
    EXPECT_EQ(loose->Width(), 0) << "no parent yet";
    loose->SetParent(FForm);
    EXPECT_EQ(loose->Width(), 0) << "nothing set since";
    loose->SetAutoSize(true);
    EXPECT_EQ(loose->Width(), 17);
    EXPECT_EQ(loose->Height(), 13);

    TPicture other;
    FillPicture(other, 40, 9, OnColor);
    loose->SetPicMouseOn(&other);
    EXPECT_EQ(loose->Width(), 17) << "the size follows PicNormal only";
    loose->SetPicNormal(&other);
    EXPECT_EQ(loose->Width(), 40);
    EXPECT_EQ(loose->Height(), 9);
}

TEST_F(ImageButtonTest, FocusShowsOnlyWithDrawFocusedAndTheBaseButtonBehaviourHolds) {
    FButton->SetBounds(20, 10, 30, 20);
    FButton->SetFocus();
    RunUntilIdle();
    ASSERT_TRUE(FButton->Focused());
    // Row 10 is the vertical middle of the 20-high button, so column 2 crosses the left side of a
    // focus rectangle drawn two pixels in, and column 3 is just inside it.
    EXPECT_EQ(At(2, 10), NormalColor) << "no focus rectangle";
    FButton->SetDrawFocused(true);
    EXPECT_NE(At(2, 10), NormalColor) << "the focus rectangle 2 pixels in";
    EXPECT_EQ(At(3, 10), NormalColor);

    int repeats = 0, clicks = 0;
    FButton->OnMouseContinuouslyDown = [&](TObject* sender) {
        EXPECT_EQ(sender, FButton);
        ++repeats;
    };
    FButton->OnClick = [&](TObject*) { ++clicks; };
    FButton->SetModalResult(mrOk);
    FHost.MouseMove(OnButton());
    FHost.MouseDown(OnButton());
    // Holding the button for 250 ms at the default interval fires OnMouseContinuouslyDown exactly
    // twice; the release then gives one click and passes mrOk to the form.
    FHost.Pause(250);
    FHost.MouseUp(OnButton());
    RunUntilIdle();
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(FForm->ModalResult(), mrOk);

    FButton->SetCaption("&Vai");
    FHost.TypeText("v");
    RunUntilIdle();
    EXPECT_EQ(clicks, 2) << "the accelerator clicks";
    FButton->SetCancel(true);
    FHost.KeyPress(VK_ESCAPE);
    RunUntilIdle();
    EXPECT_EQ(clicks, 3) << "Escape clicks a Cancel button";
}

TEST_F(ImageButtonTest, ALayoutSetsThePicturesAndTheBaseProperties) {
    TForm* form = LoadForm(MainLayout("    object tavImageButton1: TtavImageButton\n"
                                      "      Left = 3\n      Top = 4\n      Width = 16\n      Height = 16\n"
                                      "      UIStyle = Protein\n      DrawFocused = True\n"
                                      "      FocusedRectMargin = 3\n      Stretch = True\n"
                                      "      Cancel = True\n      MouseContinuouslyDownInterval = 50\n"
                                      "      Transparent = True\n      ModalResult = 2\n"
                                      "      PicNormal.Data = " + PictureData(7, 5, NormalColor, clWhite) + "\n"
                                      "      PicMouseOn.Data = " + PictureData(7, 5, OnColor, clWhite) + "\n"
                                      "      PicMouseDown.Data = " + PictureData(7, 5, DownColor, clWhite) + "\n"
                                      "      PicDisabled.Data = " + PictureData(7, 5, DisabledColor, clWhite) + "\n"
                                      "      AutoSize = True\n    end\n"));
    auto* button = static_cast<TtavImageButton*>(form->FindComponent("tavImageButton1"));
    ASSERT_NE(button, nullptr);
    // The layout's UIStyle = Protein is read, yet the button still reports FromThemeFile, the same
    // as a setter call does.
    EXPECT_EQ(button->UIStyle(), TtavUIStyle::FromThemeFile);
    EXPECT_TRUE(button->DrawFocused());
    EXPECT_EQ(button->FocusedRectMargin(), 3);
    EXPECT_TRUE(button->Stretch());
    EXPECT_TRUE(button->Cancel());
    EXPECT_EQ(button->MouseContinuouslyDownInterval(), 50);
    EXPECT_TRUE(button->Transparent());
    EXPECT_EQ(button->ModalResult(), mrCancel);
    EXPECT_EQ(button->PicDisabled()->Width(), 7);
    // The layout's Width and Height of 16 lose to AutoSize, which comes after the pictures and so
    // takes PicNormal's 7 x 5.
    EXPECT_EQ(button->BoundsRect(), Bounds(3, 4, 7, 5)) << "AutoSize after the pictures";
}

} // namespace
