// The data navigator over a copy of the sample database: layout, enabling, actions, confirmation, hints, keys
// and the repeat of prior and next.
#include "SkinDataTest.h"

#include "classlib/Bitmap.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "skin/TAVDBCtrls.h"

#include <string>
#include <vector>

namespace {

class DBNavigatorTest : public SkinDataTest {
  protected:
    void SetUp() override {
        SkinDataTest::SetUp();
        // Four spells are added, so the positions tested below run Alfa, Beta, Delta, Gamma.
        AddSpells({"Alfa", "Beta", "Gamma", "Delta"}); // in name order: Alfa, Beta, Delta, Gamma
        FForm = ShownForm();
        FNav = NewComponent<TtavDBNavigator>(FForm);
        FNav->SetParent(FForm);
        FNav->SetLeft(10);
        FNav->SetTop(10);
        FNav->SetDataSource(FSource);
        // OnClick reports which button was pressed; the kinds are collected to check order, and to
        // check that disabled buttons report nothing.
        FNav->OnClick = [this](TObject* sender, TNavigateBtn kind) {
            EXPECT_EQ(sender, FNav);
            FClicked.push_back(kind);
        };
        Pump();
    }
    void TearDown() override {
        // Removes the message-box hook so that an answer set by AnswerBoxWith does not outlive the
        // test.
        SetMessageBoxHook(nullptr);
        SkinDataTest::TearDown();
    }
    std::string Current() { return FQryInc->FieldByName("INCANTESIMO").AsString(); }
    // The enabled state of the ten buttons as a string of 1 and 0, first to refresh.
    std::string Enabled() {
        std::string s;
        // The characters run in TNavigateBtn order: First, Prior, Next, Last, Insert, Delete,
        // Edit, Post, Cancel, Refresh.
        for (int i = 0; i < NavigateBtnCount; ++i) s += FNav->NavButton(TNavigateBtn(i))->Enabled() ? '1' : '0';
        return s;
    }
    TPoint Middle(TNavigateBtn kind) {
        TtavNavButton* b = FNav->NavButton(kind);
        return b->ClientToScreen({b->Width() / 2, b->Height() / 2});
    }
    void Press(TNavigateBtn kind) {
        FHost.Click(Middle(kind));
        Pump();
    }
    void AnswerBoxWith(int answer) {
        // The hook records each request and returns the given answer in place of showing a box.
        SetMessageBoxHook([this, answer](const TMessageBoxRequest& r) -> std::optional<int> {
            FAsked.push_back(r);
            return answer;
        });
    }

    TForm* FForm = nullptr;
    TtavDBNavigator* FNav = nullptr;
    std::vector<TNavigateBtn> FClicked;
    std::vector<TMessageBoxRequest> FAsked;
};

TEST_F(DBNavigatorTest, ButtonsFollowThePositionAndTheEditingState) {
    //                   FPNLIDEPCR
    EXPECT_EQ(Enabled(), "0011111001") << "at the first record";
    Press(nbNext);
    EXPECT_EQ(Current(), "Beta");
    EXPECT_EQ(Enabled(), "1111111001") << "in the middle";
    Press(nbLast);
    EXPECT_EQ(Current(), "Gamma");
    // At the last record, next and last go off while first and prior come on.
    EXPECT_EQ(Enabled(), "1100111001") << "at the last record";

    Press(nbEdit);
    EXPECT_EQ(FQryInc->State(), dsEdit);
    // While editing, edit is off, post and cancel are on, and the position buttons still follow
    // the record.
    EXPECT_EQ(Enabled(), "1100110111");
    Press(nbCancel);
    EXPECT_EQ(FQryInc->State(), dsBrowse);
    Press(nbInsert);
    EXPECT_EQ(FQryInc->State(), dsInsert);
    // Only the editing half, from insert onwards, is checked during an insert.
    EXPECT_EQ(Enabled().substr(4), "110111");
    FQryInc->FieldByName("INCANTESIMO").SetAsString("Epsilon");
    FQryInc->FieldByName("BARDO").SetAsString("Z");
    Press(nbPost);
    EXPECT_EQ(FQryInc->State(), dsBrowse);
    // RawText reads the database file directly, which proves that the post was written through.
    EXPECT_EQ(RawText(DatabaseFile(), "SELECT COUNT(*) FROM INCANTESIMI WHERE INCANTESIMO = 'Epsilon'"), "1");
    Press(nbFirst);
    EXPECT_EQ(Current(), "Alfa");
    Press(nbPrior);
    EXPECT_EQ(Current(), "Alfa") << "prior is disabled at the first record";
    // The press on the disabled prior button is absent from the list, because a disabled button
    // fires no OnClick.
    EXPECT_EQ(FClicked, (std::vector<TNavigateBtn>{nbNext, nbLast, nbEdit, nbCancel, nbInsert, nbPost, nbFirst}));

    // Closed, disabled or unbound: every button off.
    FQryInc->Close();
    // A closed dataset, a disabled navigator and a missing source each turn every button off.
    EXPECT_EQ(Enabled(), "0000000000");
    FQryInc->Open();
    FNav->SetEnabled(false);
    EXPECT_EQ(Enabled(), "0000000000");
    FNav->SetEnabled(true);
    EXPECT_EQ(Enabled(), "0011111001");
    FNav->SetDataSource(nullptr);
    EXPECT_EQ(Enabled(), "0000000000");
}

TEST_F(DBNavigatorTest, EmptyAndReadOnlyDatasets) {
    OpenWith(FQryInc, "SELECT * FROM INCANTESIMI WHERE BARDO = 'nessuno'");
    // An empty result leaves insert, edit and refresh on, and nothing else.
    EXPECT_EQ(Enabled(), "0000101001") << "empty: insert, edit and refresh";
    FQryInc->Close();
    FQryInc->SetReadOnly(true);
    FQryInc->Open();
    // An empty read-only query has no enabled button; the non-empty one allows only next and last
    // from its first record.
    EXPECT_EQ(Enabled(), "0000000000");
    OpenWith(FQryInc, "SELECT * FROM INCANTESIMI WHERE BARDO = 'Z' ORDER BY INCANTESIMO");
    EXPECT_EQ(Enabled(), "0011000000") << "read-only: only moving";
}

TEST_F(DBNavigatorTest, DeleteAsksFirstAndCancelKeepsTheRecord) {
    Press(nbNext);
    AnswerBoxWith(IDCANCEL);
    Press(nbDelete);
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(FAsked[0].Text, "Delete record?");
    // Masking the low four bits of the type keeps the button set, which must be OK/Cancel.
    EXPECT_EQ(FAsked[0].Type & 0xF, UINT(MB_OKCANCEL));
    EXPECT_EQ(Current(), "Beta");
    EXPECT_EQ(FQryInc->RecordCount(), 4);
    // OnClick fires even when the prompt is cancelled and nothing is deleted.
    EXPECT_EQ(FClicked.back(), nbDelete) << "OnClick comes also when nothing was deleted";

    AnswerBoxWith(IDOK);
    Press(nbDelete);
    EXPECT_EQ(FQryInc->RecordCount(), 3);
    EXPECT_EQ(RawText(DatabaseFile(), "SELECT COUNT(*) FROM INCANTESIMI WHERE INCANTESIMO = 'Beta'"), "0");
    // After Beta is deleted, the cursor stands on Delta, which is neither first nor last.
    EXPECT_EQ(Enabled(), "1111111001") << "Delta, in the middle";

    // With confirmation off, delete runs at once and no prompt is recorded.
    FNav->SetConfirmDelete(false);
    FAsked.clear();
    Press(nbDelete);
    EXPECT_TRUE(FAsked.empty());
    EXPECT_EQ(FQryInc->RecordCount(), 2);
}

TEST_F(DBNavigatorTest, ClickButtonWithoutAnOpenDatasetOnlyReportsTheClick) {
    int before = 0;
    FNav->BeforeAction = [&](TObject*, TNavigateBtn kind) {
        EXPECT_EQ(kind, nbNext);
        EXPECT_EQ(Current(), "Alfa") << "before the move";
        ++before;
    };
    // With an open dataset, BeforeAction runs before the move, while the cursor is still on Alfa.
    FNav->ClickButton(nbNext);
    EXPECT_EQ(before, 1);
    FQryInc->Close();
    // With the dataset closed or the source removed, BeforeAction is skipped, yet OnClick still
    // reports each call.
    FNav->ClickButton(nbNext);
    FNav->SetDataSource(nullptr);
    FNav->ClickButton(nbLast);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(FClicked, (std::vector<TNavigateBtn>{nbNext, nbNext, nbLast}));
}

TEST_F(DBNavigatorTest, WidthsAtSeveralNavigatorWidths) {
    TtavDBNavigator* fresh = NewComponent<TtavDBNavigator>(FForm);
    EXPECT_EQ(fresh->Width(), 250);
    EXPECT_EQ(fresh->Height(), 30);
    fresh->SetParent(FForm);
    Pump();
    for (int i = 0; i < NavigateBtnCount; ++i) {
        // The default size 250 x 30 gives ten buttons of 25 each, laid side by side.
        EXPECT_EQ(fresh->NavButton(TNavigateBtn(i))->BoundsRect(), (TRect{i * 25, 0, i * 25 + 25, 30})) << i;
    }
    FNav->SetWidth(255);
    // The width is cut to ten whole button widths: 255 gives 250, at 25 each.
    EXPECT_EQ(FNav->Width(), 250);
    FNav->SetWidth(150);
    // 150 is raised to 200 and a height of 10 to 18, so a button is at least 20 x 18.
    EXPECT_EQ(FNav->Width(), 200);
    FNav->SetHeight(10);
    EXPECT_EQ(FNav->Height(), 18);
    EXPECT_EQ(FNav->ButtonWidth(), 20);
    for (int i = 0; i < NavigateBtnCount; ++i)
        EXPECT_EQ(FNav->NavButton(TNavigateBtn(i))->BoundsRect(), (TRect{i * 20, 0, i * 20 + 20, 18})) << i;

    // Aligned, the buttons share the left-over pixels: prior, delete and cancel are one wider.
    auto* holder = Make<TTestPanel>(FForm, {0, 100, 253, 160});
    FNav->SetParent(holder);
    FNav->SetAlign(alTop);
    Pump();
    EXPECT_EQ(FNav->Width(), 253);
    EXPECT_EQ(FNav->ButtonWidth(), 25);
    int x = 0;
    for (int i = 0; i < NavigateBtnCount; ++i) {
        TtavNavButton* b = FNav->NavButton(TNavigateBtn(i));
        // Aligned, a 253-wide parent leaves 3 spare pixels over ten 25-pixel buttons, and buttons
        // 1, 5 and 8 each take one.
        const bool wide = i == 1 || i == 5 || i == 8;
        EXPECT_EQ(b->Width(), wide ? 26 : 25) << i;
        EXPECT_EQ(b->Left(), x) << i;
        x += b->Width();
    }
    EXPECT_EQ(x, 253);

    // Hidden buttons lie outside; none visible still counts as one.
    FNav->SetAlign(alNone);
    FNav->SetVisibleButtons({nbFirst, nbLast});
    FNav->SetWidth(100);
    Pump();
    // Two visible buttons in 100 pixels get 50 each, so last starts at 50.
    EXPECT_EQ(FNav->NavButton(nbLast)->Left(), 50);
    EXPECT_FALSE(FNav->NavButton(nbNext)->Visible());
    EXPECT_GT(FNav->NavButton(nbNext)->Left(), FNav->Width());
    FNav->SetVisibleButtons({});
    FNav->SetBounds(0, 0, 5, 5);
    EXPECT_EQ(FNav->Width(), 20);
    EXPECT_EQ(FNav->Height(), 18);
    // With no visible buttons, the navigator sizes as if one were shown (20 x 18); the hidden next
    // button sits at 21, past that width.
    EXPECT_EQ(FNav->NavButton(nbNext)->BoundsRect(), (TRect{21, 0, 41, 18}));
}

TEST_F(DBNavigatorTest, HintsKeepTheDefaultsForBlankLines) {
    EXPECT_EQ(FNav->NavButton(nbFirst)->Hint(), "First record");
    EXPECT_EQ(FNav->NavButton(nbRefresh)->Hint(), "Refresh data");
    TStringList hints;
    // A blank line keeps that button's default hint, and only the first ten lines are used.
    hints.SetText("\nIndietro\n\n\n\n\n\n\n\n\nundicesima\n");
    FNav->SetHints(&hints);
    EXPECT_EQ(FNav->NavButton(nbFirst)->Hint(), "First record");
    EXPECT_EQ(FNav->NavButton(nbPrior)->Hint(), "Indietro");
    EXPECT_EQ(FNav->NavButton(nbRefresh)->Hint(), "Refresh data") << "the eleventh line is ignored";

    TStringList defaults;
    defaults.SetText("First record\nPrior record\nNext record\nLast record\nInsert record\nDelete record\n"
                     "Edit record\nPost edit\nCancel edit\nRefresh data\n");
    FNav->SetHints(&defaults);
    // Hints equal to the defaults are not stored, so the Hints list is left empty.
    EXPECT_EQ(FNav->Hints()->Count(), 0);
    EXPECT_EQ(FNav->NavButton(nbPrior)->Hint(), "Prior record");
}

TEST_F(DBNavigatorTest, HoldingNextRepeatsAfter400msThenEvery100ms) {
    FHost.MouseMove(Middle(nbNext));
    FHost.MouseDown(Middle(nbNext));
    FHost.Pause(350);
    Pump();
    // The first repeat comes 400 ms after the press, so at 350 ms nothing has moved.
    EXPECT_EQ(Current(), "Alfa") << "no move before 400 ms";
    FHost.Pause(60);
    Pump();
    // At 410 ms, one repeat moves to Beta.
    EXPECT_EQ(Current(), "Beta");
    FHost.Pause(100);
    Pump();
    // Another 100 ms gives one more repeat, reaching Delta.
    EXPECT_EQ(Current(), "Delta");
    FHost.MouseUp(Middle(nbNext));
    Pump();
    // The release itself performs the click, one more move to Gamma.
    EXPECT_EQ(Current(), "Gamma") << "and once more at the release";
    FHost.Pause(500);
    Pump();
    // After release the timer is stopped, so the record stays at the fourth.
    EXPECT_EQ(FQryInc->RecNo(), 4);

    // A short click moves once; the refresh button does not repeat.
    Press(nbFirst);
    FHost.MouseDown(Middle(nbNext));
    FHost.Pause(200);
    FHost.MouseUp(Middle(nbNext));
    Pump();
    // A press shorter than 400 ms gives only the click on release, one move.
    EXPECT_EQ(Current(), "Beta");
    // Refresh has no repeat timer at all.
    EXPECT_EQ(FNav->NavButton(nbRefresh)->RepeatTimer(), nullptr);
}

TEST_F(DBNavigatorTest, ArrowKeysMoveTheActiveButtonAndSpaceClicksIt) {
    FNav->SetTabStop(true);
    FHost.Click(Middle(nbNext));
    Pump();
    EXPECT_TRUE(FNav->Focused());
    EXPECT_EQ(FNav->ActiveButton(), nbNext);
    // The navigator asks for arrow keys, so they reach it instead of moving the dialog's focus.
    EXPECT_EQ(FNav->Perform(WM_GETDLGCODE), LRESULT(DLGC_WANTARROWS));
    FNav->SetVisibleButtons({nbFirst, nbNext, nbLast, nbRefresh});
    FHost.KeyPress(VK_RIGHT);
    Pump();
    // Right moves to the next visible button, skipping the hidden prior, insert and others.
    EXPECT_EQ(FNav->ActiveButton(), nbLast);
    FHost.KeyPress(VK_RIGHT);
    FHost.KeyPress(VK_RIGHT);
    Pump();
    // At the last visible button, refresh, further Right presses stay there.
    EXPECT_EQ(FNav->ActiveButton(), nbRefresh);
    FHost.KeyPress(VK_LEFT);
    FHost.KeyPress(VK_LEFT);
    Pump();
    EXPECT_EQ(FNav->ActiveButton(), nbNext);
    const std::string before = Current();
    // Space clicks the active button, here next, so the record changes.
    FHost.KeyPress(VK_SPACE);
    Pump();
    EXPECT_NE(Current(), before);
    FNav->SetVisibleButtons({nbNext});
    FHost.KeyPress(VK_LEFT);
    Pump();
    // With next the only visible button, Left falls back to the first button, though it is hidden.
    EXPECT_EQ(FNav->ActiveButton(), nbFirst) << "the first is taken even when hidden";
}

TEST_F(DBNavigatorTest, TheStyleReachesEveryButtonAndTheSourceGoingClearsIt) {
    FNav->SetUIStyle(TtavUIStyle::MacOS);
    for (int i = 0; i < NavigateBtnCount; ++i) {
        EXPECT_EQ(FNav->NavButton(TNavigateBtn(i))->UIStyle(), TtavUIStyle::MacOS);
        // Setting the style sets it on every button and makes each one transparent.
        EXPECT_TRUE(FNav->NavButton(TNavigateBtn(i))->Transparent());
    }
    EXPECT_FALSE(FNav->NavButton(nbFirst)->Glyph()->Empty());
    EXPECT_EQ(FNav->NavButton(nbFirst)->Glyph()->Width(), 16);
    // Destroying the data source clears the navigator's reference; FSource is reset so that the
    // fixture no longer holds the freed pointer.
    delete FSource;
    FSource = nullptr;
    EXPECT_EQ(FNav->DataSource(), nullptr);
    EXPECT_EQ(Enabled(), "0000000000");
}

} // namespace
