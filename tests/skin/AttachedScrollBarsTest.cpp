// Skinned scroll bars attached to the memo, the data-aware memo and the lookup list: placed over the native
// bars, filled from the native scroll information, scrolling their control, and let go in either order.
#include "SkinDataTest.h"
#include "SkinHostTest.h"

#include "classlib/LayoutReader.h"
#include "platform/Input.h"
#include "platform/ScrollBar.h"
#include "platform/Services.h"
#include "skin/TAVDBCtrls.h"
#include "skin/TAVImagePanel.h"
#include "skin/TAVMemo.h"
#include "skin/TAVScrollBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Builds count lines "stem i", with i from 0, each ending in CR LF, the line break the memo uses.
std::string ManyLines(int count, const std::string& stem = "riga") {
    std::string text;
    for (int i = 0; i < count; ++i) text += stem + " " + std::to_string(i) + "\r\n";
    return text;
}

// The attached bar against its control's native bar.
void ExpectMirrors(TWinControl* control, TtavScrollBar* bar, int which, bool wholeBarHides = false) {
    SCROLLBARINFO native;
    GetScrollBarInfo(control->Handle(), which == SB_HORZ ? OBJID_HSCROLL : OBJID_VSCROLL, native);
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(control->Handle(), which, info);
    const bool unused = native.rgstate[0] == STATE_SYSTEM_INVISIBLE || native.rgstate[0] == STATE_SYSTEM_UNAVAILABLE;
    EXPECT_EQ(bar->Max(), std::max(info.nMax - int(info.nPage) + 1, info.nMin));
    EXPECT_EQ(bar->Min(), info.nMin);
    EXPECT_EQ(bar->Position(), info.nPos);
    EXPECT_EQ(bar->Enabled(), !unused);
    if (wholeBarHides)
        EXPECT_EQ(bar->Visible(), !unused);
    else
        EXPECT_EQ(bar->Track()->GetSliderVisible(), !unused);
    EXPECT_EQ(bar->LineButton(), unused ? 0 : std::max(std::abs(native.xyThumbBottom - native.xyThumbTop), 18));
}

// The scroll messages a control receives.
class TScrollRecorder {
  public:
    // Wraps the control's window procedure so that it records each WM_VSCROLL and WM_HSCROLL with
    // its wParam and then passes every message on. The destructor puts the saved procedure back,
    // so a recorder must be destroyed before its control, and nested recorders in the reverse
    // order of their creation.
    explicit TScrollRecorder(TControl* control) : FControl(control), FInherited(control->WindowProc) {
        control->WindowProc = [this](TMessage& m) {
            if (m.Msg == WM_VSCROLL || m.Msg == WM_HSCROLL) Messages.push_back({m.Msg, m.WParam});
            FInherited(m);
        };
    }
    ~TScrollRecorder() { FControl->WindowProc = FInherited; }
    std::vector<std::pair<UINT, WPARAM>> Messages;

  private:
    TControl* FControl;
    TWndMethod FInherited;
};

// ---- the memo --------------------------------------------------------------------------------------------

class MemoScrollBarsTest : public TSkinHostTest {
  protected:
    void SetUp() override {
        TSkinHostTest::SetUp();
        FForm = ShownForm();
        // Word wrap is off so that long lines give the memo a horizontal scroll range; the bars
        // start away from the memo, so attaching has to move them.
        FMemo = Make<TtavMemo>(FForm, {10, 10, 210, 110});
        FMemo->SetWordWrap(false);
        FVert = Make<TtavScrollBar>(FForm, {300, 10, 400, 30});
        FHorz = Make<TtavScrollBar>(FForm, {300, 50, 400, 70});
        RunUntilIdle();
    }
    TForm* FForm = nullptr;
    TtavMemo* FMemo = nullptr;
    TtavScrollBar* FVert = nullptr;
    TtavScrollBar* FHorz = nullptr;
};

TEST_F(MemoScrollBarsTest, AttachedBarsLieOverTheNativeOnesAndMirrorThem) {
    FMemo->SetVScrollBar(FVert);
    EXPECT_EQ(FMemo->ScrollBars(), ssVertical);
    EXPECT_EQ(FVert->Orientation(), tavVertical);
    // The vertical bar is 16 wide and sits 2 in from the memo's right edge and 1 down from its
    // top, covering 98 of the 100 pixels of height: its left is 10 + 200 - 16 - 2 = 192.
    EXPECT_EQ(FVert->BoundsRect(), (TRect{10 + 200 - 16 - 2, 11, 10 + 200 - 2, 11 + 98}));
    ExpectMirrors(FMemo, FVert, SB_VERT);
    EXPECT_FALSE(FVert->Enabled()) << "a short text: nothing to scroll";

    // A hundred lines plus a 400-character line give the memo both a vertical and a horizontal
    // range.
    FMemo->SetText(ManyLines(100) + std::string(400, 'x'));
    ExpectMirrors(FMemo, FVert, SB_VERT);
    EXPECT_TRUE(FVert->Enabled());
    EXPECT_GT(FVert->Max(), 50);

    FMemo->SetHScrollBar(FHorz);
    EXPECT_EQ(FMemo->ScrollBars(), ssBoth);
    // With both bars attached, the horizontal one runs along the bottom and stops 16 short of the
    // right edge, and the vertical one loses 16 of its height so the two do not overlap.
    EXPECT_EQ(FHorz->BoundsRect(), (TRect{11, 10 + 100 - 16 - 2, 11 + 200 - 2 - 16, 10 + 100 - 2}));
    EXPECT_EQ(FVert->Height(), 98 - 16);
    ExpectMirrors(FMemo, FHorz, SB_HORZ);
    ExpectMirrors(FMemo, FVert, SB_VERT);
    EXPECT_EQ(FHorz->SmallChange(), 6) << "three times its page";
    EXPECT_EQ(FVert->SmallChange(), 1);

    // After the memo moves and shrinks, and messages are processed, the bars follow: the right
    // edge is 20 + 150 - 2 = 168 and the vertical height is 78 - 16 = 62.
    FMemo->SetBounds(20, 30, 150, 80);
    RunUntilIdle();
    EXPECT_EQ(FVert->BoundsRect(), (TRect{20 + 150 - 16 - 2, 31, 20 + 150 - 2, 31 + 78 - 16}));
    EXPECT_EQ(FHorz->BoundsRect(), (TRect{21, 30 + 80 - 16 - 2, 21 + 148 - 16, 30 + 80 - 2}));
    ExpectMirrors(FMemo, FVert, SB_VERT);

    // A memo 10 pixels wide is narrower than the 16-pixel bar.
    FMemo->SetWidth(10);
    RunUntilIdle();
    EXPECT_FALSE(FVert->Visible()) << "wider than the memo";
    FMemo->SetWidth(150);
    RunUntilIdle();
    EXPECT_TRUE(FVert->Visible());

    // A disabled memo disables the bar, hides its slider and sets its line button to 0; enabling
    // the memo brings back the mirrored state.
    FMemo->SetEnabled(false);
    EXPECT_FALSE(FVert->Enabled());
    EXPECT_FALSE(FVert->Track()->GetSliderVisible());
    EXPECT_EQ(FVert->LineButton(), 0);
    FMemo->SetEnabled(true);
    ExpectMirrors(FMemo, FVert, SB_VERT);
    EXPECT_TRUE(FVert->Enabled());
}

// With WordWrap as it comes, a memo with a horizontal bar scrolls its long lines instead of wrapping them.
TEST_F(MemoScrollBarsTest, AHorizontalBarScrollsALongLineOfAWrappingMemo) {
    auto* memo = Make<TtavMemo>(FForm, {10, 150, 210, 250});
    ASSERT_TRUE(memo->WordWrap());
    memo->SetText("corta\r\n" + std::string(300, 'x') + " e oltre il bordo");
    const int wrapped = memo->LineCount();
    EXPECT_GT(wrapped, 2);
    // Once a horizontal bar is attached, the memo stops wrapping, so the short line and the long
    // line count as exactly two lines.
    memo->SetHScrollBar(FHorz);
    EXPECT_EQ(memo->LineCount(), 2);
    ExpectMirrors(memo, FHorz, SB_HORZ);
    EXPECT_TRUE(FHorz->Enabled());
    EXPECT_TRUE(FHorz->Track()->GetSliderVisible());
    // Moving the bar to its end scrolls the memo's horizontal offset to the same value.
    FHorz->SetPosition(FHorz->Max());
    EXPECT_EQ(memo->ScrollX(), FHorz->Max());
    memo->SetHScrollBar(nullptr);
    EXPECT_EQ(memo->LineCount(), wrapped) << "without the bar the lines wrap again";
}

TEST_F(MemoScrollBarsTest, ABarScrollsTheMemoWithoutBeingWrittenBack) {
    FMemo->SetText(ManyLines(100));
    FMemo->SetVScrollBar(FVert);
    // The recorder is set up after attaching, so it counts only the messages the bar sends from
    // now on.
    TScrollRecorder recorder(FMemo);
    // One change of position sends one WM_VSCROLL with SB_THUMBPOSITION and the position in the
    // high word, and the memo's native position follows it.
    FVert->SetPosition(20);
    EXPECT_EQ(FMemo->FirstVisibleLine(), 20);
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].first, WM_VSCROLL);
    EXPECT_EQ(recorder.Messages[0].second, MAKEWPARAM(SB_THUMBPOSITION, 20));
    EXPECT_EQ(GetScrollPos(FMemo->Handle(), SB_VERT), 20);

    // The message carries 16 bits; the memo's scroll does not write its position back into the bar.
    FVert->SetMax(70000);
    FVert->SetPosition(65536 + 3);
    EXPECT_EQ(recorder.Messages.back().second, MAKEWPARAM(SB_THUMBPOSITION, 3));
    EXPECT_EQ(FMemo->FirstVisibleLine(), 3);
    EXPECT_EQ(FVert->Position(), 65536 + 3);
    FMemo->Perform(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(FVert->Position(), 4) << "a scroll of its own syncs";
    ExpectMirrors(FMemo, FVert, SB_VERT);

    // Dragging the slider scrolls at every change.
    {
        // The grip is the centre of the slider in screen coordinates; moving the pressed mouse 20
        // and then 40 pixels down drags the slider.
        TtavImagePanel* slider = FVert->Track()->Slider();
        const TPoint grip = slider->ClientToScreen({slider->Width() / 2, slider->Height() / 2});
        FHost.MouseMove(grip);
        FHost.MouseDown(grip);
        FHost.MouseMove({grip.X, grip.Y + 20});
        FHost.MouseMove({grip.X, grip.Y + 40});
        FHost.MouseUp({grip.X, grip.Y + 40});
        RunUntilIdle();
    }
    EXPECT_GT(FVert->Position(), 4);
    EXPECT_EQ(FMemo->FirstVisibleLine(), FVert->Position());

    // Taking the focus leaves the view where the bar scrolled it, away from the caret.
    FMemo->SetSelStart(0);
    FVert->SetPosition(30);
    FMemo->SetFocus();
    RunUntilIdle();
    EXPECT_EQ(FMemo->FirstVisibleLine(), 30);
    EXPECT_EQ(FVert->Position(), 30);
}

TEST_F(MemoScrollBarsTest, TypingPastingKeysAndTheWheelMoveTheBar) {
    FMemo->SetVScrollBar(FVert);
    FMemo->SetFocus();
    // Thirty typed lines are more than the memo shows, so the bar's position moves off 0.
    for (int i = 0; i < 30; ++i) {
        FHost.TypeText("riga");
        FHost.KeyPress(VK_RETURN);
    }
    RunUntilIdle();
    EXPECT_GT(FVert->Position(), 0);
    ExpectMirrors(FMemo, FVert, SB_VERT);

    // Two Page Up presses scroll back, and the bar must follow the keyboard scrolling.
    FHost.KeyPress(VK_PRIOR);
    FHost.KeyPress(VK_PRIOR);
    RunUntilIdle();
    ExpectMirrors(FMemo, FVert, SB_VERT);

    // Pasting 60 more lines lengthens the text and raises the bar's Max past 60.
    SetClipboardText(ManyLines(60));
    FMemo->Perform(WM_PASTE);
    ExpectMirrors(FMemo, FVert, SB_VERT);
    EXPECT_GT(FVert->Max(), 60);

    // From the top, one wheel notch of -120 scrolls three lines, so the bar reads 3; the next
    // notch, over the bar, brings it to 6.
    FMemo->Perform(WM_VSCROLL, SB_TOP);
    FHost.Wheel(FMemo->ClientToScreen({20, 20}), -120);
    RunUntilIdle();
    EXPECT_EQ(FVert->Position(), 3);
    ExpectMirrors(FMemo, FVert, SB_VERT);
    // The wheel over the bar that lies on the memo scrolls the memo too.
    FHost.Wheel(FVert->Track()->ClientToScreen({FVert->Track()->Width() / 2, FVert->Track()->Height() / 2}), -120);
    RunUntilIdle();
    EXPECT_EQ(FVert->Position(), 6);
    ExpectMirrors(FMemo, FVert, SB_VERT);

    // Cutting all the text leaves nothing to scroll and disables the bar; undo brings back the
    // text and the bar's range.
    FMemo->SelectAll();
    FMemo->Perform(WM_CUT);
    ExpectMirrors(FMemo, FVert, SB_VERT);
    EXPECT_FALSE(FVert->Enabled());
    FMemo->Perform(WM_UNDO);
    ExpectMirrors(FMemo, FVert, SB_VERT);
    EXPECT_TRUE(FVert->Enabled());
}

TEST_F(MemoScrollBarsTest, DetachingAndRemovingBarsLeaveTheNativeStyle) {
    FMemo->SetText(ManyLines(100));
    FMemo->SetVScrollBar(FVert);
    FMemo->SetHScrollBar(FHorz);
    // After the vertical bar is detached, only the horizontal style remains. The detached bar
    // keeps the Max it last mirrored, but its line button goes back to 0, it is enabled again, and
    // its OnChange handler is cleared.
    FMemo->SetVScrollBar(nullptr);
    EXPECT_EQ(FMemo->ScrollBars(), ssHorizontal);
    EXPECT_EQ(FVert->Max(), 100);
    EXPECT_EQ(FVert->LineButton(), 0);
    EXPECT_TRUE(FVert->Enabled());
    EXPECT_FALSE(FVert->OnChange);
    FVert->SetPosition(50);
    EXPECT_EQ(FMemo->FirstVisibleLine(), 0) << "a detached bar scrolls nothing";

    // Deleting an attached bar detaches it, and the memo drops the matching scroll-bar style.
    delete FHorz;
    EXPECT_EQ(FMemo->HScrollBar(), nullptr);
    EXPECT_EQ(FMemo->ScrollBars(), ssNone);

    // A bar that outlives its memo.
    FMemo->SetVScrollBar(FVert);
    // Deleting the memo clears the bar's OnChange handler, so later changes of position reach no
    // freed memo.
    delete FMemo;
    FVert->SetPosition(10);
    EXPECT_EQ(FVert->Position(), 10);
    EXPECT_FALSE(FVert->OnChange);
}

TEST_F(MemoScrollBarsTest, TheStyleAndThemeGoOnToTheBars) {
    FMemo->SetVScrollBar(FVert);
    FMemo->SetHScrollBar(FHorz);
    // A style set on the memo is passed to both attached bars.
    FMemo->SetUIStyle(TtavUIStyle::Protein);
    EXPECT_EQ(FVert->UIStyle(), TtavUIStyle::Protein);
    EXPECT_EQ(FHorz->UIStyle(), TtavUIStyle::Protein);
    auto* theme = NewComponent<TtavFileTheme>(FForm);
    // The memo's file theme goes to its bars as well.
    FMemo->SetFileTheme(theme);
    FMemo->SetUIStyle(TtavUIStyle::FromThemeFile);
    EXPECT_EQ(FVert->FileTheme(), theme);
    EXPECT_EQ(FVert->UIStyle(), TtavUIStyle::DeepBlue) << "no file loaded";
    // Deleting the theme clears it from the bar, and the memo falls back to DeepBlue.
    delete theme;
    EXPECT_EQ(FMemo->UIStyle(), TtavUIStyle::DeepBlue);
    EXPECT_EQ(FVert->FileTheme(), nullptr);
}

// A form layout places the bars, the track bar and a memo that attaches them, and sets their properties.
class TBarsLayoutForm : public TForm {
    VMR_CLASS(TBarsLayoutForm, TForm)

  protected:
    explicit TBarsLayoutForm(TComponent* owner) : TForm(owner) {}
    std::string LayoutName() const override { return {}; }
};

// The bar is placed at 300,10 with the WinXP style, and the memo that names it is Protein; the
// test checks that attaching moves the bar but keeps its style, and that each track-bar property
// is read.
constexpr std::string_view BarsLayout = R"(object BarsLayoutForm: TBarsLayoutForm
  Left = 100
  Top = 100
  Width = 400
  Height = 300
  BorderStyle = bsNone
  object Bar: TtavScrollBar
    Left = 300
    Top = 10
    Width = 16
    Height = 100
    UIStyle = WinXP
    Max = 100
    Min = 0
    Position = 0
    SmallChange = 3
    LargeChange = 20
    LineButton = 0
  end
  object Track: TtavTrackBar
    Left = 10
    Top = 200
    Width = 150
    Height = 30
    Orientation = tavHorizontal
    UIStyle = Protein
    Max = 20
    Min = 5
    Position = 12
    PageSize = 4
    LineSize = 2
    ShowTick = False
    Transparent = True
    Frequency = 5
  end
  object Memo: TtavMemo
    Left = 10
    Top = 10
    Width = 200
    Height = 100
    UIStyle = Protein
    VScrollBar = Bar
    Alignment = taRightJustify
    Lines.Strings = (
      'uno'
      'due')
  end
end
)";

TEST_F(MemoScrollBarsTest, AFormLayoutPlacesAndAttachesTheBars) {
    RegisterClass<TBarsLayoutForm>();
    auto* form = NewComponent<TBarsLayoutForm>(Application);
    ReadLayoutInto(*form, BarsLayout, "TBARSLAYOUTFORM");
    form->Show();
    RunUntilIdle();
    auto* bar = static_cast<TtavScrollBar*>(form->FindComponent("Bar"));
    auto* track = static_cast<TtavTrackBar*>(form->FindComponent("Track"));
    auto* memo = static_cast<TtavMemo*>(form->FindComponent("Memo"));
    ASSERT_TRUE(bar && track && memo);
    // Reading the layout and showing the form must create exactly one child window for each
    // control.
    EXPECT_EQ(GetChildren(form->Handle()).size(), 3u) << "one window for each control, none left where the bar was";
    EXPECT_EQ(memo->VScrollBar(), bar);
    EXPECT_EQ(memo->ScrollBars(), ssVertical);
    EXPECT_EQ(memo->Alignment(), taRightJustify);
    EXPECT_EQ(bar->Orientation(), tavVertical);
    EXPECT_EQ(bar->UIStyle(), TtavUIStyle::WinXP) << "attaching leaves the bar's style";
    memo->SetUIStyle(TtavUIStyle::Protein);
    EXPECT_EQ(bar->UIStyle(), TtavUIStyle::Protein);
    EXPECT_EQ(bar->SmallChange(), 3);
    // The bar moved from its layout Left of 300 to 10 + 200 - 16 - 2 = 192.
    EXPECT_EQ(bar->Left(), 10 + 200 - bar->Width() - 2);
    EXPECT_EQ(track->Min(), 5);
    EXPECT_EQ(track->Max(), 20);
    EXPECT_EQ(track->Position(), 12);
    EXPECT_EQ(track->PageSize(), 4);
    EXPECT_EQ(track->LineSize(), 2);
    EXPECT_EQ(track->Frequency(), 5);
    EXPECT_FALSE(track->ShowTick());
    EXPECT_TRUE(track->Transparent());
    delete form;
}

// ---- the data-aware memo and lookup list -----------------------------------------------------------------

class DBScrollBarsTest : public SkinDataTest {
  protected:
    void SetUp() override {
        SkinDataTest::SetUp();
        // Forty spells, "Voce 00" to "Voce 39"; zero-padding keeps each number two digits long.
        for (int i = 0; i < 40; ++i) AddSpell("Voce " + std::string(i < 10 ? "0" : "") + std::to_string(i), "Z");
        // "Voce 01" gets an 80-line description, the long text the data-aware memo tests scroll
        // through.
        RawExec(DatabaseFile(), "UPDATE INCANTESIMI SET DESCRIZIONE = '" + ManyLines(80, "testo") +
                                    "' WHERE INCANTESIMO = 'Voce 01'");
        AddSpells({});
        FForm = ShownForm();
        FVert = Make<TtavScrollBar>(FForm, {400, 10, 450, 30});
        FHorz = Make<TtavScrollBar>(FForm, {400, 50, 450, 70});
        Pump();
    }
    // A data-aware memo on the DESCRIZIONE field, with the same bounds as the plain memo in the
    // earlier tests.
    TtavDBMemo* MakeMemo() {
        auto* memo = Make<TtavDBMemo>(FForm, {10, 10, 210, 110});
        memo->SetDataSource(FSource);
        memo->SetDataField("DESCRIZIONE");
        return memo;
    }
    TtavDBLookupListBox* MakeList() {
        // The list is 16 * 5 + 4 pixels high, far too short for forty rows, so it starts with
        // something to scroll.
        auto* list = Make<TtavDBLookupListBox>(FForm, {10, 150, 210, 150 + 16 * 5 + 4});
        list->SetListSource(FSource);
        list->SetKeyField("ID");
        list->SetListField("INCANTESIMO");
        return list;
    }
    TForm* FForm = nullptr;
    TtavScrollBar* FVert = nullptr;
    TtavScrollBar* FHorz = nullptr;
};

TEST_F(DBScrollBarsTest, TheDataAwareMemoFollowsItsDatasetAndKeepsThinBarsVisible) {
    TtavDBMemo* memo = MakeMemo();
    memo->SetVScrollBar(FVert);
    memo->SetHScrollBar(FHorz);
    EXPECT_EQ(memo->ScrollBars(), ssBoth);
    // The vertical bar is placed as on the plain memo with both bars, ending 16 above the bottom.
    EXPECT_EQ(FVert->BoundsRect(), (TRect{10 + 200 - 16 - 2, 11, 10 + 200 - 2, 11 + 98 - 16}));
    ExpectMirrors(memo, FVert, SB_VERT);
    EXPECT_FALSE(FVert->Enabled()) << "the first record's text is short";
    EXPECT_FALSE(FHorz->Enabled()) << "no long lines";
    EXPECT_TRUE(FHorz->Visible());
    EXPECT_EQ(FHorz->LineButton(), 0);

    // The second record holds the 80-line text.
    FQryInc->Next();
    Pump();
    EXPECT_EQ(memo->Lines()->Count(), 80);
    ExpectMirrors(memo, FVert, SB_VERT);
    EXPECT_TRUE(FVert->Enabled()) << "the second record's text is long";

    FVert->SetPosition(30);
    EXPECT_EQ(memo->FirstVisibleLine(), 30);
    FQryInc->Next();
    Pump();
    ExpectMirrors(memo, FVert, SB_VERT);
    EXPECT_EQ(FVert->Position(), 0);

    memo->SetWidth(10);
    Pump();
    EXPECT_TRUE(FVert->Visible()) << "the data-aware memo never hides a bar";

    // Detaching the vertical bar leaves the horizontal one attached and still taking style
    // changes.
    memo->SetVScrollBar(nullptr);
    EXPECT_EQ(memo->ScrollBars(), ssHorizontal);
    memo->SetUIStyle(TtavUIStyle::WinXP);
    EXPECT_EQ(FHorz->UIStyle(), TtavUIStyle::WinXP);
    EXPECT_NE(FVert->UIStyle(), TtavUIStyle::WinXP) << "a detached bar keeps its style";
    // Deleting the memo clears the handler of the bar that was still attached.
    delete memo;
    FHorz->SetPosition(5);
    EXPECT_FALSE(FHorz->OnChange);
}

TEST_F(DBScrollBarsTest, TheDataAwareMemosHorizontalBarScrollsALongLine) {
    // "Voce 02", reached after two Next calls, gets one line of more than 300 characters.
    RawExec(DatabaseFile(), "UPDATE INCANTESIMI SET DESCRIZIONE = '" + std::string(300, 'x') +
                                " e oltre' WHERE INCANTESIMO = 'Voce 02'");
    FQryInc->Close();
    FQryInc->Open();
    TtavDBMemo* memo = MakeMemo();
    ASSERT_TRUE(memo->WordWrap());
    memo->SetHScrollBar(FHorz);
    EXPECT_FALSE(FHorz->Enabled()) << "the first record's text is short";
    FQryInc->Next();
    FQryInc->Next();
    Pump();
    // With a horizontal bar attached, the wrapping memo keeps the long text on a single line.
    EXPECT_EQ(memo->LineCount(), 1);
    ExpectMirrors(memo, FHorz, SB_HORZ);
    EXPECT_TRUE(FHorz->Enabled());
    EXPECT_TRUE(FHorz->Track()->GetSliderVisible());
}

TEST_F(DBScrollBarsTest, TheLookupListShowsItsBarOnlyWhileRowsDoNotFit) {
    TtavDBLookupListBox* list = MakeList();
    list->SetVScrollBar(FVert);
    EXPECT_EQ(FVert->Orientation(), tavVertical);
    // The bar covers the list's inner height, from 151 down to 151 + 84 - 2.
    EXPECT_EQ(FVert->BoundsRect(), (TRect{10 + 200 - 16 - 2, 151, 10 + 200 - 2, 151 + 16 * 5 + 4 - 2}));
    ExpectMirrors(list, FVert, SB_VERT, true);
    EXPECT_TRUE(FVert->Visible());

    // To the end: one thumb-position scroll, and the bar then shows where the list went.
    {
        TScrollRecorder recorder(list);
        // The bar's Max is the last row the list can scroll to; after one thumb-position message
        // the test expects the query's current record to be Max + 1, since RecNo counts from 1.
        FVert->SetPosition(FVert->Max());
        Pump();
        ASSERT_EQ(recorder.Messages.size(), 1u);
        EXPECT_EQ(recorder.Messages[0].second, MAKEWPARAM(SB_THUMBPOSITION, unsigned(FVert->Max())));
    }
    EXPECT_EQ(FQryInc->RecNo(), FVert->Max() + 1);
    ExpectMirrors(list, FVert, SB_VERT, true);

    // Home is pressed again after the list takes the focus, so that the list itself gets the key
    // and the bar returns to 0.
    FHost.KeyPress(VK_HOME);
    list->SetFocus();
    FHost.KeyPress(VK_HOME);
    Pump();
    EXPECT_EQ(FVert->Position(), 0);

    // Every row fits: the whole bar goes, and comes back at the next message of the list.
    list->SetHeight(16 * 45);
    Pump();
    ExpectMirrors(list, FVert, SB_VERT, true);
    EXPECT_FALSE(FVert->Visible());
    list->SetHeight(16 * 5 + 4);
    Pump();
    EXPECT_TRUE(FVert->Visible());
    EXPECT_TRUE(FVert->Enabled());

    // A style set on the list is passed to its bar; deleting that bar detaches it, and the list
    // keeps its own native scroll bar.
    list->SetUIStyle(TtavUIStyle::BlueGlass);
    EXPECT_EQ(FVert->UIStyle(), TtavUIStyle::BlueGlass);
    delete FVert;
    EXPECT_EQ(list->VScrollBar(), nullptr);
    SCROLLBARINFO native;
    GetScrollBarInfo(list->Handle(), OBJID_VSCROLL, native);
    EXPECT_NE(native.rgstate[0], DWORD(STATE_SYSTEM_INVISIBLE)) << "the list's own bar stays";

    // The horizontal bar is attached as the list's vertical bar, and deleting the list must clear
    // its OnChange handler.
    list->SetVScrollBar(FHorz);
    delete list;
    FHorz->SetPosition(3);
    EXPECT_FALSE(FHorz->OnChange);
}

} // namespace
