// The skinned check box: its mark, how mouse, keys and accelerator toggle it, and what it paints.
#include "SkinHostTest.h"
#include "ThemeFileBuilder.h"

#include "classlib/Bitmap.h"
#include "classlib/LayoutReader.h"
#include "classlib/Panel.h"
#include "platform/ImageCodecs.h"
#include "platform/Input.h"
#include "skin/TAVCheckBox.h"
#include "skin/TAVMgr.h"

namespace {

class CheckBoxTest : public TSkinHostTest {
  protected:
    void SetUp() override {
        TSkinHostTest::SetUp();
        FForm = ShownForm();
        FForm->SetColor(clWhite);
        FBox = Make<TtavCheckBox>(FForm, {10, 10, 110, 27});
        // The ampersand marks R as the accelerator, which the keyboard test later reaches with
        // Alt+R and with CM_DIALOGCHAR 'r'.
        FBox->SetCaption("&R.I.");
        FBox->OnClick = [this](TObject* sender) {
            // The handler receives the check box itself as sender, not the form or a child.
            EXPECT_EQ(sender, FBox);
            ++FClicks;
        };
        // The double-click counter exists only to prove that OnDblClick never fires; the control
        // lacks csDoubleClicks.
        FBox->OnDblClick = [this](TObject*) { ++FDoubleClicks; };
        FOther = Make<TtavCheckBox>(FForm, {10, 40, 110, 57});
        // Lets the form and both boxes finish their first layout and paint before any test reads
        // sizes or pixels.
        RunUntilIdle();
    }
    // FHost works in screen coordinates, so a point 3 pixels into the client area is converted; it
    // lies on the image near the top-left corner.
    TPoint Inside(TControl* control) { return control->ClientToScreen({3, 3}); }
    // Sends the full keystroke (down, character, up) and then runs the queue, because the box
    // toggles only on the key's release.
    void Space() {
        FHost.KeyDown(VK_SPACE);
        FHost.TypeText(" ");
        FHost.KeyUp(VK_SPACE);
        RunUntilIdle();
    }
    // The presented colour at a point of the check box.
    TColor BoxPixel(int x, int y) {
        // WindowPixel reads in form client coordinates, so the box's Left and Top are added; this
        // holds only while the box is a direct child of FForm.
        return PixelToColor(WindowPixel(FForm, FBox->Left() + x, FBox->Top() + y));
    }
    // Whether the check box shows frame `index` of its style's strip at the image's place.
    bool ShowsFrame(TtavUIStyle style, int index) {
        TBitmap frame;
        // Loads the wanted frame of the built-in strip into frame so it can be compared pixel by
        // pixel.
        GetBuiltinThemeImage(style, 3, &frame, 4, index);
        // The image is centred vertically in the client area: a 17-pixel client with a 13-pixel
        // frame gives top 2.
        const int top = (FBox->ClientHeight() - frame.Height()) / 2;
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                if (BoxPixel(1 + x, top + y) != frame.Canvas()->Pixels(x, y)) return false;
        return true;
    }

    TForm* FForm = nullptr;
    TtavCheckBox* FBox = nullptr;
    TtavCheckBox* FOther = nullptr;
    int FClicks = 0;
    int FDoubleClicks = 0;
};

TEST_F(CheckBoxTest, StateMirrorsCheckedAndOnClickFollowsEveryChange) {
    TtavCheckBox* fresh = NewComponent<TtavCheckBox>(FForm);
    EXPECT_EQ(fresh->Width(), 93);
    EXPECT_EQ(fresh->Height(), 17);
    EXPECT_TRUE(fresh->TabStop());
    EXPECT_TRUE(fresh->AutoSize());
    EXPECT_EQ(fresh->UIStyle(), TtavUIStyle::DeepBlue);
    // Without csDoubleClicks, a fast second click arrives as a plain click, which the mouse test
    // relies on.
    EXPECT_FALSE(fresh->ControlStyle().Contains(csDoubleClicks));

    // FBox starts unchecked, so setting false is no change and must not fire OnClick.
    FBox->SetChecked(false);
    EXPECT_EQ(FClicks, 0) << "an equal value changes nothing";
    FBox->SetState(cbChecked);
    EXPECT_TRUE(FBox->Checked());
    EXPECT_EQ(FClicks, 1);
    // A grayed state is not kept: it resolves to unchecked, and that still differs from checked,
    // so OnClick fires a second time.
    FBox->SetState(cbGrayed);
    EXPECT_FALSE(FBox->Checked());
    EXPECT_EQ(FBox->State(), cbUnchecked);
    EXPECT_EQ(FClicks, 2);
    FBox->SetChecked(true);
    EXPECT_EQ(FBox->State(), cbChecked);
    EXPECT_EQ(FClicks, 3);
    // The published State property reads back as its enum name through the streaming system.
    EXPECT_EQ(GetEnumProp(FBox, "State"), "cbChecked");
}

TEST_F(CheckBoxTest, LayoutsStoreStateAfterCheckedAndLoadingFiresNothing) {
    RegisterClass<TForm>();
    int clicks = 0;
    TForm* form = NewComponent<TForm>(Application);
    // DBCBV sets Checked before State, so the later State = cbUnchecked decides its mark.
    ReadLayoutInto(*form,
                   "object Frm: TForm\n"
                   "  object DBCBRI: TtavCheckBox\n"
                   "    Left = 4\n"
                   "    Top = 5\n"
                   "    Caption = 'R.I.'\n"
                   "    Checked = True\n"
                   "    State = cbChecked\n"
                   "    TabStop = True\n"
                   "    UIStyle = Protein\n"
                   "  end\n"
                   "  object DBCBV: TtavCheckBox\n"
                   "    Checked = True\n"
                   "    State = cbUnchecked\n"
                   "  end\n"
                   "end\n",
                   "TFRM");
    auto* ri = static_cast<TtavCheckBox*>(form->FindComponent("DBCBRI"));
    auto* v = static_cast<TtavCheckBox*>(form->FindComponent("DBCBV"));
    ASSERT_TRUE(ri && v);
    // The handler is attached only after loading, so the single counted click comes from the
    // SetChecked call below.
    ri->OnClick = [&](TObject*) { ++clicks; };
    EXPECT_TRUE(ri->Checked());
    EXPECT_FALSE(v->Checked()) << "the stored State decides";
    EXPECT_EQ(ri->UIStyle(), TtavUIStyle::Protein);
    EXPECT_EQ(ri->Caption(), "R.I.");
    EXPECT_EQ(ri->Parent(), form);
    ri->SetChecked(false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CheckBoxTest, MouseClicksToggleAndTakeTheFocus) {
    // One left click checks the box, takes the focus and fires exactly one OnClick.
    FHost.Click(Inside(FBox));
    RunUntilIdle();
    EXPECT_TRUE(FBox->Checked());
    EXPECT_TRUE(FBox->Focused());
    EXPECT_EQ(FClicks, 1);

    // A double click is two clicks; OnDblClick never fires.
    FHost.Click(Inside(FBox));
    // Two quick clicks toggle twice, from checked back to checked, and add two to the count,
    // giving 3.
    FHost.Click(Inside(FBox));
    RunUntilIdle();
    EXPECT_TRUE(FBox->Checked());
    EXPECT_EQ(FClicks, 3);
    EXPECT_EQ(FDoubleClicks, 0);

    // Pressed inside and released outside: no click.
    FHost.MouseMove(Inside(FBox));
    FHost.MouseDown(Inside(FBox));
    // Leaving the box while pressed and releasing elsewhere cancels the click, so the mark and the
    // count stay.
    FHost.MouseMove(FForm->ClientToScreen({300, 200}));
    FHost.MouseUp(FForm->ClientToScreen({300, 200}));
    RunUntilIdle();
    EXPECT_TRUE(FBox->Checked());
    EXPECT_EQ(FClicks, 3);

    // A right click does not toggle.
    FHost.Click(Inside(FBox), 3);
    RunUntilIdle();
    EXPECT_EQ(FClicks, 3);
}

TEST_F(CheckBoxTest, SpaceAndEnterToggleOnReleaseAndTheAcceleratorWhileEnabled) {
    // Keys reach only the focused control, so focus must be set before any key is sent.
    FBox->SetFocus();
    RunUntilIdle();
    // Held down with repeats, Space toggles once, on its release.
    FHost.KeyDown(VK_SPACE);
    // The true flag marks auto-repeat downs; none of them toggles, and only the KeyUp below does.
    FHost.KeyDown(VK_SPACE, true);
    FHost.KeyDown(VK_SPACE, true);
    RunUntilIdle();
    EXPECT_FALSE(FBox->Checked());
    FHost.KeyUp(VK_SPACE);
    RunUntilIdle();
    EXPECT_TRUE(FBox->Checked());
    // Enter toggles as well, which gives two clicks so far: one from Space and one from Enter.
    FHost.KeyPress(VK_RETURN);
    RunUntilIdle();
    EXPECT_FALSE(FBox->Checked());
    EXPECT_EQ(FClicks, 2);

    // A handler that takes the key away keeps the mark.
    FBox->OnKeyUp = [](TObject*, WORD& key, TShiftState) { key = 0; };
    Space();
    EXPECT_FALSE(FBox->Checked());
    // The handler is cleared so that the later Space presses toggle again.
    FBox->OnKeyUp = nullptr;

    // Keys reach only the focused box; the accelerator reaches it from anywhere on the form.
    FOther->SetFocus();
    Space();
    EXPECT_FALSE(FBox->Checked());
    EXPECT_TRUE(FOther->Checked());
    // Alt+R toggles FBox and moves the focus to it, even though FOther held the focus.
    FHost.KeyDown(VK_MENU);
    FHost.KeyPress('R');
    FHost.KeyUp(VK_MENU);
    RunUntilIdle();
    EXPECT_TRUE(FBox->Checked());
    EXPECT_TRUE(FBox->Focused());
    // CM_DIALOGCHAR returns 1 and toggles when the character matches the accelerator, ignoring
    // case ('r' against 'R'); any other character returns 0.
    EXPECT_EQ(FBox->Perform(CM_DIALOGCHAR, 'r'), 1);
    EXPECT_FALSE(FBox->Checked());
    EXPECT_EQ(FBox->Perform(CM_DIALOGCHAR, 'x'), 0);

    FBox->SetEnabled(false);
    // A disabled box ignores its accelerator and returns 0. The four clicks are from Space, Enter,
    // Alt+R and 'r'; FOther has no handler.
    EXPECT_EQ(FBox->Perform(CM_DIALOGCHAR, 'r'), 0);
    EXPECT_FALSE(FBox->Checked());
    EXPECT_EQ(FClicks, 4);
}

TEST_F(CheckBoxTest, PaintsTheStripFrameOfItsStateAndFitsItself) {
    FBox->SetUIStyle(TtavUIStyle::Protein);
    FBox->Font()->SetName("Verdana");
    FBox->Font()->SetHeight(-11);
    RunUntilIdle();
    TBitmap measure;
    measure.Canvas()->SetFont(FBox->Font());
    const int textHeight = measure.Canvas()->TextHeight("W");
    // The height is max(text height + 2, image height 13) + 4; with a 13-pixel text height this
    // gives 19.
    EXPECT_EQ(FBox->Height(), std::max(textHeight + 2, 13) + 4);
    // The width is image width 13 + the measured caption width (ampersand included) + 8.
    EXPECT_EQ(FBox->Width(), 13 + measure.Canvas()->TextWidth("&R.I.") + 8);
    // Protein frames by state: 2 unchecked, 1 checked, 3 disabled checked, 4 disabled unchecked.
    EXPECT_TRUE(ShowsFrame(TtavUIStyle::Protein, 2));
    EXPECT_FALSE(ShowsFrame(TtavUIStyle::Protein, 1));

    FBox->SetChecked(true);
    RunUntilIdle();
    EXPECT_TRUE(ShowsFrame(TtavUIStyle::Protein, 1));
    FBox->SetEnabled(false);
    RunUntilIdle();
    EXPECT_TRUE(ShowsFrame(TtavUIStyle::Protein, 3));
    FBox->SetChecked(false);
    RunUntilIdle();
    EXPECT_TRUE(ShowsFrame(TtavUIStyle::Protein, 4));
    FBox->SetEnabled(true);

    // A longer caption widens the box at its next paint; a mac strip is taller.
    FBox->SetUIStyle(TtavUIStyle::MacOS);
    FBox->SetCaption("Componente materiale");
    RunUntilIdle();
    // The MacOS image is 15 wide and 17 tall, so both the width and the height formulas change
    // with the style.
    EXPECT_EQ(FBox->Width(), 15 + measure.Canvas()->TextWidth("Componente materiale") + 8);
    EXPECT_EQ(FBox->Height(), std::max(textHeight + 2, 17) + 4);
    EXPECT_TRUE(ShowsFrame(TtavUIStyle::MacOS, 2));

    // Without AutoSize the box keeps its size.
    FBox->SetAutoSize(false);
    // With AutoSize off, the explicit size survives the next paint instead of being refitted to
    // the caption.
    FBox->SetBounds(FBox->Left(), FBox->Top(), 40, 30);
    RunUntilIdle();
    EXPECT_EQ(FBox->Width(), 40);
    EXPECT_EQ(FBox->Height(), 30);
}

TEST_F(CheckBoxTest, OnAColouredPanelAGrowingCaptionIsPaintedWholeOnThePanelsColour) {
    constexpr TColor PanelColor = 0x3C8C50;
    auto* panel = Make<TPanel>(FForm, {150, 10, 390, 60});
    panel->SetBevelOuter(bvNone);
    panel->SetColor(PanelColor);
    auto* box = Make<TtavCheckBox>(panel, {5, 5, 105, 22});
    box->SetCaption("V");
    RunUntilIdle();
    const int oldWidth = box->Width();
    auto at = [&](int x, int y) {
        TPoint p = FForm->ScreenToClient(box->ClientToScreen({x, y}));
        return PixelToColor(WindowPixel(FForm, p.X, p.Y));
    };
    // Past the caption, the box shows the panel's colour rather than the form's white.
    EXPECT_EQ(at(box->Width() - 2, box->Height() / 2), PanelColor);

    box->SetCaption("Componente materiale");
    RunUntilIdle();
    // The longer caption must widen the box by more than 40 pixels, so that a band past the old
    // width exists to inspect.
    ASSERT_GT(box->Width(), oldWidth + 40);
    int textPixels = 0;
    // Counts pixels in the newly added band that differ from the panel colour; more than 20 shows
    // the caption was painted there and not left clipped at the old width.
    for (int y = 0; y < box->Height(); ++y)
        for (int x = oldWidth; x < box->Width(); ++x)
            textPixels += at(x, y) != PanelColor;
    EXPECT_GT(textPixels, 20) << "the caption runs on past the old width";
    // The top-right corner is still panel colour, so the widened area is filled with the panel
    // background.
    EXPECT_EQ(at(box->Width() - 1, 1), PanelColor);
}

TEST_F(CheckBoxTest, TheFocusRectangleAndTheBackground) {
    FBox->SetColor(clYellow);
    // With an empty caption, the right side of the box holds only background.
    FBox->SetCaption("");
    RunUntilIdle();
    // Past the image, the box shows its colour; see-through, the form's.
    const int x = FBox->Width() - 2;
    const int y = FBox->Height() / 2;
    // Two pixels in from the right edge at mid-height lies past the image.
    EXPECT_EQ(BoxPixel(x, y), clYellow);
    FBox->SetTransparent(true);
    RunUntilIdle();
    // A transparent box lets the form's white show through instead of its own yellow.
    EXPECT_EQ(BoxPixel(x, y), clWhite);
    FBox->SetTransparent(false);

    // The focus rectangle runs from just before the caption to the right edge, only while focused.
    TBitmap measure;
    measure.Canvas()->SetFont(FBox->Font());
    // The row where the focus rectangle's top edge lies: the caption's text height centred in the
    // client area.
    const int top = (FBox->ClientHeight() - measure.Canvas()->TextHeight("W")) / 2;
    auto focusRow = [&] {
        std::vector<TColor> row;
        // The row starts at 16, which is the 13-pixel DeepBlue image plus 3, and runs to the right
        // edge.
        for (int px = 13 + 3; px < FBox->Width(); ++px)
            row.push_back(BoxPixel(px, top));
        return row;
    };
    RunUntilIdle();
    const std::vector<TColor> unfocused = focusRow();
    for (TColor c : unfocused)
        EXPECT_EQ(c, clYellow);
    FBox->SetFocus();
    RunUntilIdle();
    EXPECT_NE(focusRow(), unfocused);
    // With TabStop off, the rectangle is not drawn even while focused; Invalidate forces the
    // repaint that shows it.
    FBox->SetTabStop(false);
    FBox->Invalidate();
    RunUntilIdle();
    EXPECT_EQ(focusRow(), unfocused);
}

TEST_F(CheckBoxTest, AThemeFileGivesTheStrip) {
    // Four frames of 3 x 3, each a colour of its own.
    const TPixel colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
    TSurface strip(12, 3);
    for (int frame = 0; frame < 4; ++frame)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) strip.SetPixel(frame * 3 + x, y, colours[frame]);
    TTempFolder folder;
    // Writes a theme file whose only entry, CheckBoxImage, holds the strip as a BMP.
    TThemeFileBuilder::Chain({{"CheckBoxImage", TThemeFileBuilder::Image, EncodeBMP(strip)}})
        .Save(folder.File("strip.tav"));
    auto* theme = NewComponent<TtavFileTheme>(FForm);
    theme->SetThemeFile(folder.File("strip.tav"));
    FBox->SetFileTheme(theme);
    FBox->SetUIStyle(TtavUIStyle::FromThemeFile);
    FBox->SetChecked(true);
    RunUntilIdle();
    const int top = (FBox->ClientHeight() - 3) / 2;
    // The 3x3 frame is drawn from x 1, so x 2 and top + 1 are its centre; checked shows the first
    // frame of the file's strip.
    EXPECT_EQ(BoxPixel(2, top + 1), PixelToColor(colours[0]));
    FBox->SetChecked(false);
    FBox->SetEnabled(false);
    RunUntilIdle();
    // Disabled and unchecked shows the fourth frame, matching the built-in order from 1 to 4.
    EXPECT_EQ(BoxPixel(2, top + 1), PixelToColor(colours[3]));
}

TEST_F(CheckBoxTest, RemovingTheThemeComponentFallsBackToDeepBlue) {
    auto* theme = NewComponent<TtavFileTheme>(FForm);
    FBox->SetUIStyle(TtavUIStyle::FromThemeFile);
    FBox->SetFileTheme(theme);
    RunUntilIdle();
    // Without a loaded file the style draws as DeepBlue.
    EXPECT_TRUE(ShowsFrame(TtavUIStyle::DeepBlue, 2));
    // Destroying the theme clears the box's reference to it and resets its style to DeepBlue.
    delete theme;
    EXPECT_EQ(FBox->FileTheme(), nullptr);
    EXPECT_EQ(FBox->UIStyle(), TtavUIStyle::DeepBlue);
}

} // namespace
