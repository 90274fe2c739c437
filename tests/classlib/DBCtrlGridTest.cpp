// The control grid: one panel per visible record with its controls painted for that record, and the moves
// of the current record by mouse, keys and scroll bar.
#include "DBCtrlTestSupport.h"

#include "classlib/Edit.h"
#include "classlib/dbctrls/DBCtrlGrid.h"
#include "classlib/dbctrls/DBEdit.h"
#include "classlib/dbctrls/DBText.h"
#include "classlib/LayoutReader.h"
#include "platform/ScrollBar.h"
#include "platform/Services.h"

#include <gtest/gtest.h>

namespace {

// Remembers the text it showed each time it was painted, and whether as a copy for another record.
class TRecordingText : public TDBText {
    VMR_CLASS(TRecordingText, TDBText)

  public:
    // Holds one entry per Paint call: the field text and whether csPaintCopy was set. The grid
    // repaints the same control once per visible record, so several entries appear per repaint.
    std::vector<std::pair<std::string, bool>> Painted;

  protected:
    explicit TRecordingText(TComponent* owner) : TDBText(owner) {}
    // Records before delegating, so an entry exists even if the base paint draws nothing.
    void Paint() override {
        Painted.emplace_back(FieldText(), ControlState().Contains(csPaintCopy));
        TDBText::Paint();
    }
};

class DBCtrlGridTest : public DBControlsFixture {
  protected:
    void SetUp() override {
        DBControlsFixture::SetUp();
        AddSpells({"Alfa", "Beta", "Gamma", "Delta", "Epsilon"}); // listed Alfa Beta Delta Epsilon Gamma
        TForm* form = ShownForm();
        // The panel size decides the grid size: three rows of 40 make it 120 high, and panels 200
        // wide plus the vertical bar set its width. The asked-for 100 by 200 is overridden.
        FGrid = Make<TDBCtrlGrid>(form, {10, 10, 200, 100});
        FGrid->SetRowCount(3);
        FGrid->SetPanelHeight(40);
        FGrid->SetPanelWidth(200);
        FGrid->SetSelectedColor(clYellow);
        // The text is created on the grid's live panel, so the grid paints it once per visible
        // record. Its data source is set before the grid's.
        FText = Make<TRecordingText>(FGrid->Panel(), {5, 5, 150, 20});
        FText->SetDataSource(FSource);
        FText->SetDataField("INCANTESIMO");
        FGrid->SetDataSource(FSource);
        Pump();
    }
    // Reads the field from the query behind the data source, so it reports the record the grid's
    // moves have made current.
    std::string Current() { return FQryInc->FieldByName("INCANTESIMO").AsString(); }
    // Offset 30 lands inside a 40-high panel but below the text, which spans 5 to 25. A click
    // there hits the panel itself, not a control on it.
    TPoint PanelPoint(int index) { return ScreenPoint(FGrid, FGrid->PanelBounds(index).TopLeft() + TPoint{2, 30}); }

    // Both pointers are owned by the form and the panel, not by the fixture.
    TDBCtrlGrid* FGrid = nullptr;
    TRecordingText* FText = nullptr;
};

TEST_F(DBCtrlGridTest, PaintsEachVisibleRecordInItsPanel) {
    // Three rows of 40 give the height of 120. The width adds the vertical bar beside the panels.
    EXPECT_EQ(FGrid->Width(), 200 + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(FGrid->Height(), 120);
    // One buffered record per row.
    EXPECT_EQ(FGrid->DataLink()->BufferCount(), 3);
    FText->Painted.clear();
    FGrid->Invalidate();
    FGrid->Panel()->Invalidate();
    Pump();
    // With Alfa current, the live panel 0 shows Alfa. Panels 1 and 2 are painted as copies of the
    // next two records, Beta and Delta.
    std::vector<std::pair<std::string, bool>> expected{{"Beta", true}, {"Delta", true}, {"Alfa", false}};
    // Both lists are sorted because the order in which the panels repaint is not checked.
    std::sort(FText->Painted.begin(), FText->Painted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FText->Painted, expected);
    EXPECT_EQ(Current(), "Alfa") << "painting the copies leaves the current record where it was";
    EXPECT_EQ(FGrid->Panel()->BoundsRect(), FGrid->PanelBounds(0));

    // After Last, Gamma (the fifth record) is current. The window becomes Delta, Epsilon, Gamma,
    // with the live panel at index 2.
    FQryInc->Last();
    Pump();
    EXPECT_EQ(FGrid->PanelIndex(), 2);
    EXPECT_EQ(FGrid->Panel()->BoundsRect(), FGrid->PanelBounds(2));
    FText->Painted.clear();
    FGrid->Invalidate();
    FGrid->Panel()->Invalidate();
    Pump();
    std::sort(FText->Painted.begin(), FText->Painted.end());
    expected = {{"Delta", true}, {"Epsilon", true}, {"Gamma", false}};
    EXPECT_EQ(FText->Painted, expected);

    // The live panel shows the selection colour, the others the grid's.
    TPixel live = FHost.ScreenPixel(PanelPoint(2) + TPoint{150, 0});
    // Adding 150 to x gives 152, which lies beside the text's column but below it at y 30, so both
    // samples read panel background: yellow on the live panel, the grid colour on the other.
    TPixel other = FHost.ScreenPixel(PanelPoint(1) + TPoint{150, 0});
    EXPECT_NE(live, other);
}

TEST_F(DBCtrlGridTest, TheCurrentPanelShowsTheFocusWhileTheGridHasIt) {
    // The dotted rectangle's first dot sits two pixels inside the live panel.
    auto dot = [this] { return FHost.ScreenPixel(ScreenPoint(FGrid->Panel(), {2, 2})); };
    // At 4,30 the point lies inside the panel, off the dotted line and below the text, so it gives
    // the plain background to compare against.
    auto beside = [this] { return FHost.ScreenPixel(ScreenPoint(FGrid->Panel(), {4, 30})); };
    EXPECT_EQ(dot(), beside()) << "no focus, no rectangle";
    // The click makes panel 1 live and gives the grid focus, which draws the rectangle.
    FHost.Click(PanelPoint(1));
    Pump();
    ASSERT_TRUE(FGrid->Focused());
    EXPECT_EQ(Current(), "Beta");
    EXPECT_NE(dot(), beside());
    // ShowFocus hides and restores the rectangle without moving the focus.
    FGrid->SetShowFocus(false);
    Pump();
    EXPECT_EQ(dot(), beside());
    FGrid->SetShowFocus(true);
    Pump();
    EXPECT_NE(dot(), beside());
    // A focusable edit elsewhere on the form takes the focus away from the grid.
    TEdit* other = Make<TEdit>(FGrid->Parent(), {10, 150, 100, 20});
    other->SetFocus();
    Pump();
    EXPECT_EQ(dot(), beside()) << "the rectangle goes with the focus";
}

TEST_F(DBCtrlGridTest, EitherButtonChoosesTheRecordItLandsOn) {
    std::vector<TComponent*> shown;
    // The previous presenter is kept so it can be put back at the end. The lambda only collects
    // each menu it is asked to show.
    TPopupPresenter previous =
        SetPopupPresenter([&](TControl*, TComponent* menu, TPoint) { shown.push_back(menu); });
    TComponent* menu = NewComponent<TComponent>(FOwner.get());
    // A bare component serves as the menu, since the presenter receives it only as a pointer.
    FGrid->SetPopupMenu(menu);

    // A left click on panel 1 moves from Alfa to Beta and moves the live panel there.
    FHost.Click(PanelPoint(1));
    Pump();
    EXPECT_EQ(Current(), "Beta");
    EXPECT_TRUE(FGrid->Focused());
    EXPECT_EQ(FGrid->Panel()->BoundsRect(), FGrid->PanelBounds(1));

    // The right button makes the record pointed at current before its menu opens, and gives the grid the keys.
    std::vector<std::string> currentAtMenu;
    SetPopupPresenter([&](TControl*, TComponent* m, TPoint) {
        shown.push_back(m);
        currentAtMenu.push_back(Current());
    });
    // The focus is moved off the grid first, to show that the right button brings it back.
    TEdit* other = Make<TEdit>(FGrid->Parent(), {10, 150, 100, 20});
    other->SetFocus();
    Pump();
    // Button 2 over panel 2 makes Delta current, focuses the grid and opens the menu, with Delta
    // current when the presenter runs.
    FHost.Click(PanelPoint(2), 2);
    Pump();
    EXPECT_EQ(Current(), "Delta");
    EXPECT_TRUE(FGrid->Focused());
    EXPECT_EQ(FGrid->Panel()->BoundsRect(), FGrid->PanelBounds(2));
    other->SetFocus();
    Pump();
    FHost.Click(PanelPoint(2), 2); // the live panel: the grid's menu opens too
    Pump();
    EXPECT_TRUE(FGrid->Focused());
    // One entry per right click: both opened the menu, and both saw Delta as current.
    EXPECT_EQ(currentAtMenu, (std::vector<std::string>{"Delta", "Delta"}));
    EXPECT_EQ(shown, (std::vector<TComponent*>{menu, menu}));

    // Below the records nothing changes: a grid of more panels than records.
    OpenWith(FQryInc, "SELECT * FROM INCANTESIMI WHERE BARDO = 'Z' AND INCANTESIMO < 'C' ORDER BY INCANTESIMO");
    // Only Alfa and Beta match now, so panel 2 of the three has no record behind it.
    FQryInc->Last();
    Pump();
    ASSERT_EQ(Current(), "Beta");
    FHost.Click(PanelPoint(2), 2);
    // The y is 30 plus 50, which is 80: the top of panel 2, which is empty.
    FHost.Click(PanelPoint(0) + TPoint{0, 50}, 1); // below the last panel
    Pump();
    EXPECT_EQ(Current(), "Beta");
    // A click on panel 0, which does hold a record, still moves to it.
    FHost.Click(PanelPoint(0));
    Pump();
    EXPECT_EQ(Current(), "Alfa");
    // Puts back the presenter taken at the start, so later tests open menus as before.
    SetPopupPresenter(std::move(previous));
}

TEST_F(DBCtrlGridTest, KeysAndTheScrollBarMoveTheCurrentRecord) {
    FHost.Click(PanelPoint(0));
    Pump();
    ASSERT_TRUE(FGrid->Focused());
    // Each Down moves one record: Alfa, Beta, Delta, Epsilon. The window scrolls so that Epsilon
    // sits on the last panel.
    FHost.KeyPress(VK_DOWN);
    FHost.KeyPress(VK_DOWN);
    FHost.KeyPress(VK_DOWN);
    Pump();
    EXPECT_EQ(Current(), "Epsilon");
    EXPECT_EQ(FGrid->PanelIndex(), 2);
    FHost.KeyPress(VK_UP);
    Pump();
    EXPECT_EQ(Current(), "Delta");
    EXPECT_EQ(FGrid->PanelIndex(), 1);
    FHost.KeyPress(VK_END);
    Pump();
    EXPECT_EQ(Current(), "Gamma");
    // Page Up moves back by the row count of 3, from Gamma (5) to Beta (2).
    FHost.KeyPress(VK_PRIOR);
    Pump();
    EXPECT_EQ(Current(), "Beta");
    FHost.KeyPress(VK_HOME);
    Pump();
    EXPECT_EQ(Current(), "Alfa");
    // Page Down goes from Alfa (1) to Epsilon (4).
    FHost.KeyPress(VK_NEXT);
    Pump();
    EXPECT_EQ(Current(), "Epsilon");

    SCROLLINFO info;
    ASSERT_TRUE(GetScrollInfo(FGrid->Handle(), SB_VERT, info));
    // The bar's range runs from 1 to the record count of 5. Its position is the current record
    // number, which is 4 for Epsilon.
    EXPECT_EQ(info.nMin, 1);
    EXPECT_EQ(info.nMax, 5);
    EXPECT_EQ(info.nPos, 4);
    // Perform handles the message at once, so no Pump is needed before checking.
    FGrid->Perform(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(Current(), "Gamma");
    EXPECT_EQ(GetScrollPos(FGrid->Handle(), SB_VERT), 5);
    FGrid->Perform(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(Current(), "Alfa");
    FGrid->Perform(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(Current(), "Epsilon");
    EXPECT_EQ(GetScrollPos(FGrid->Handle(), SB_VERT), 4);

    // The wheel over the grid moves a line a notch: two notches towards the user, then one away.
    FGrid->Perform(WM_VSCROLL, SB_TOP);
    // A negative delta turns towards the user and moves down one record per notch: Alfa to Beta to
    // Delta.
    FHost.Wheel(PanelPoint(0), -2 * WHEEL_DELTA);
    Pump();
    EXPECT_EQ(Current(), "Delta");
    FHost.Wheel(PanelPoint(0), WHEEL_DELTA);
    Pump();
    EXPECT_EQ(Current(), "Beta");

    // Closing empties the bar; reopening places the live panel on the first record again.
    FQryInc->Close();
    // With the query closed there are no records, so the bar reads position 0.
    EXPECT_EQ(GetScrollPos(FGrid->Handle(), SB_VERT), 0);
    FQryInc->Open();
    EXPECT_EQ(FGrid->PanelIndex(), 0);
    EXPECT_EQ(GetScrollPos(FGrid->Handle(), SB_VERT), 1);
}

TEST_F(DBCtrlGridTest, CtrlDeleteDeletesAndInsertInsertsWhenAllowed) {
    FHost.Click(PanelPoint(1));
    Pump();
    FGrid->SetAllowDelete(false);
    // Control stays held until KeyUp, so both Delete presses below are Ctrl+Delete.
    FHost.KeyDown(VK_CONTROL);
    FHost.KeyPress(VK_DELETE);
    Pump();
    EXPECT_EQ(FQryInc->RecordCount(), 5);

    FGrid->SetAllowDelete(true);
    // Beta is current after the click on panel 1, so Beta is the record deleted.
    FHost.KeyPress(VK_DELETE);
    FHost.KeyUp(VK_CONTROL);
    Pump();
    EXPECT_EQ(FQryInc->RecordCount(), 4);
    // The raw query on the file shows the delete was stored, not just dropped from the dataset.
    // Four of the five 'Z' records remain.
    EXPECT_EQ(RawText(DatabaseFile(), "SELECT COUNT(*) FROM INCANTESIMI WHERE INCANTESIMO = 'Beta'"), "0");
    EXPECT_EQ(RawText(DatabaseFile(), "SELECT COUNT(*) FROM INCANTESIMI WHERE BARDO = 'Z'"), "4");

    FHost.KeyPress(VK_DELETE); // without Ctrl nothing happens
    Pump();
    EXPECT_EQ(FQryInc->RecordCount(), 4);

    // With inserting forbidden, Insert leaves the dataset browsing. Once allowed it enters
    // dsInsert, and the Cancel leaves the data unchanged.
    FGrid->SetAllowInsert(false);
    FHost.KeyPress(VK_INSERT);
    Pump();
    EXPECT_EQ(FQryInc->State(), dsBrowse);
    FGrid->SetAllowInsert(true);
    FHost.KeyPress(VK_INSERT);
    Pump();
    EXPECT_EQ(FQryInc->State(), dsInsert);
    FQryInc->Cancel();
}

TEST_F(DBCtrlGridTest, TheKeyboardsMenuOpensOnTheCurrentPanel) {
    std::vector<TPoint> shownAt;
    // Every menu must be placed by the grid. Only the point is kept for the bounds check.
    TPopupPresenter previous = SetPopupPresenter([&](TControl* c, TComponent*, TPoint p) {
        EXPECT_EQ(c, FGrid);
        shownAt.push_back(p);
    });
    FGrid->SetPopupMenu(NewComponent<TComponent>(FOwner.get()));
    // Two Next calls make Delta (record 3) current, on live panel 2.
    FQryInc->Next();
    FQryInc->Next();
    FGrid->SetFocus();
    // The mouse rests over panel 0, so a menu that followed the pointer would fall outside panel 2
    // and fail the check.
    FHost.MouseMove(ScreenPoint(FGrid, FGrid->PanelBounds(0).TopLeft() + TPoint{100, 10}));
    Pump();
    // The Apps key and Shift+F10 each open the menu once. The edit added below accounts for the
    // third opening.
    FHost.KeyPress(VK_APPS);
    FHost.KeyDown(VK_SHIFT);
    FHost.KeyPress(VK_F10);
    FHost.KeyUp(VK_SHIFT);
    // From an edit on the live panel too: the grid, whose menu it is, places it.
    TDBEdit* edit = Make<TDBEdit>(FGrid->Panel(), {5, 22, 150, 38});
    edit->SetFocus();
    Pump();
    FHost.KeyPress(VK_APPS);
    Pump();
    // The screen rectangle of panel 2 is built from its grid coordinates. Every point passed to
    // the presenter must fall inside it.
    const TRect panel = FGrid->PanelBounds(2);
    const TPoint origin = ScreenPoint(FGrid, panel.TopLeft());
    const TRect onScreen = Bounds(origin.X, origin.Y, panel.Width(), panel.Height());
    ASSERT_EQ(shownAt.size(), 3u);
    for (TPoint p : shownAt) EXPECT_TRUE(onScreen.Contains(p)) << p.X << "," << p.Y;
    EXPECT_EQ(Current(), "Delta") << "the keyboard's menu leaves the current record";
    SetPopupPresenter(std::move(previous));
}

TEST_F(DBCtrlGridTest, KeysTypedIntoTheLivePanelReachTheGrid) {
    // The edit is on the live panel and bound to the same field as the text.
    TDBEdit* edit = Make<TDBEdit>(FGrid->Panel(), {5, 22, 150, 38});
    edit->SetDataSource(FSource);
    edit->SetDataField("INCANTESIMO");
    FHost.Click(ScreenPoint(edit, {5, 5}));
    Pump();
    ASSERT_TRUE(edit->Focused());

    // The caret keys stay with the edit; typing edits the record.
    FHost.KeyPress(VK_END);
    // End then Left puts the caret before the final 'a', so typing "x" turns Alfa into Alfxa and
    // puts the query in dsEdit.
    FHost.KeyPress(VK_LEFT);
    FHost.TypeText("x");
    Pump();
    EXPECT_EQ(edit->Text(), "Alfxa");
    EXPECT_EQ(FQryInc->State(), dsEdit);
    EXPECT_EQ(FGrid->PanelIndex(), 0);

    // Down moves the record, posting the edit; the edit keeps the focus on the moved live panel.
    FHost.KeyPress(VK_DOWN);
    Pump();
    EXPECT_EQ(Current(), "Beta");
    EXPECT_EQ(FQryInc->State(), dsBrowse);
    // The raw count shows the posted change reached the file.
    EXPECT_EQ(RawText(DatabaseFile(), "SELECT COUNT(*) FROM INCANTESIMI WHERE INCANTESIMO = 'Alfxa'"), "1");
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(FGrid->Panel()->BoundsRect(), FGrid->PanelBounds(1));
    EXPECT_EQ(edit->Text(), "Beta");
    // Page Down goes from Beta (2) to Gamma (5). Page Up and Up then come back through Beta to
    // Alfxa, which still sorts first.
    FHost.KeyPress(VK_NEXT);
    Pump();
    EXPECT_EQ(Current(), "Gamma");
    FHost.KeyPress(VK_PRIOR);
    FHost.KeyPress(VK_UP);
    Pump();
    EXPECT_EQ(Current(), "Alfxa");

    // Delete alone is the edit's; Ctrl+Delete deletes the record.
    FHost.KeyPress(VK_HOME);
    // Home leaves the caret at the start, so this plain Delete removes the 'A' from the edit's
    // text and deletes no record.
    FHost.KeyPress(VK_DELETE);
    Pump();
    EXPECT_EQ(edit->Text(), "lfxa");
    EXPECT_EQ(FQryInc->RecordCount(), 5);
    // Escape and Cancel drop the pending change, so the stored Alfxa is what Ctrl+Delete then
    // removes.
    FHost.KeyPress(VK_ESCAPE);
    FQryInc->Cancel();
    FHost.KeyDown(VK_CONTROL);
    FHost.KeyPress(VK_DELETE);
    FHost.KeyUp(VK_CONTROL);
    Pump();
    EXPECT_EQ(FQryInc->RecordCount(), 4);
    EXPECT_EQ(RawText(DatabaseFile(), "SELECT COUNT(*) FROM INCANTESIMI WHERE INCANTESIMO = 'Alfxa'"), "0");
    // With Alfxa gone, Beta is first and the edit shows it.
    EXPECT_EQ(edit->Text(), "Beta");

    // Insert starts a new record, unless the grid forbids it.
    FGrid->SetAllowInsert(false);
    // Insert is refused while forbidden. Once allowed, it starts an empty record that the bound
    // edit shows blank.
    FHost.KeyPress(VK_INSERT);
    Pump();
    EXPECT_EQ(FQryInc->State(), dsBrowse);
    FGrid->SetAllowInsert(true);
    FHost.KeyPress(VK_INSERT);
    Pump();
    EXPECT_EQ(FQryInc->State(), dsInsert);
    EXPECT_EQ(edit->Text(), "");
    FQryInc->Cancel();
}

TEST_F(DBCtrlGridTest, AHorizontalGridRunsItsPanelsLeftToRightAndScrollsAcross) {
    // Two columns and two rows give four panels of 100 by 30. The width is 2 × 100 = 200, and the
    // height is 2 × 30 plus the horizontal bar.
    FGrid->SetColCount(2);
    FGrid->SetRowCount(2);
    FGrid->SetPanelWidth(100);
    FGrid->SetPanelHeight(30);
    FGrid->SetOrientation(goHorizontal);
    Pump();
    EXPECT_EQ(FGrid->Width(), 200);
    EXPECT_EQ(FGrid->Height(), 60 + GetSystemMetrics(SM_CYHSCROLL));
    // Column by column: the second record under the first, the third to its right.
    EXPECT_EQ(FGrid->PanelBounds(1), (TRect{0, 30, 100, 60}));
    // Horizontally, panels fill a column before the next: index 1 under 0, index 2 to the right of
    // 0.
    EXPECT_EQ(FGrid->PanelBounds(2), (TRect{100, 0, 200, 30}));
    SCROLLINFO info;
    ASSERT_TRUE(GetScrollInfo(FGrid->Handle(), SB_HORZ, info));
    // The bar still counts records from 1 to 5, with Alfa at position 1.
    EXPECT_EQ(info.nMax, 5);
    EXPECT_EQ(info.nPos, 1);
    // Only the horizontal bar is shown.
    EXPECT_FALSE(GetWindowStyle(FGrid->Handle()) & WS_VSCROLL);

    // A click on a text of the live panel focuses the grid. Right moves a column, Down a record; the live
    // panel follows.
    FHost.Click(ScreenPoint(FText, {5, 5}));
    Pump();
    ASSERT_TRUE(FGrid->Focused());
    // Right moves one column, which is two records: from Alfa (1) to Delta (3), on panel 2.
    FHost.KeyPress(VK_RIGHT);
    Pump();
    EXPECT_EQ(Current(), "Delta");
    EXPECT_EQ(FGrid->Panel()->BoundsRect(), FGrid->PanelBounds(2));
    FHost.KeyPress(VK_DOWN);
    Pump();
    EXPECT_EQ(Current(), "Epsilon");
    EXPECT_EQ(FGrid->Panel()->BoundsRect(), FGrid->PanelBounds(3));
    // Left moves back two records, from Epsilon (4) to Beta (2).
    FHost.KeyPress(VK_LEFT);
    Pump();
    EXPECT_EQ(Current(), "Beta");
    // A line on the horizontal bar is also one column: from Beta (2) to Epsilon (4).
    FGrid->Perform(WM_HSCROLL, SB_LINEDOWN);
    EXPECT_EQ(Current(), "Epsilon");
    EXPECT_EQ(GetScrollPos(FGrid->Handle(), SB_HORZ), 4);
    // A vertical scroll message is ignored while the grid is horizontal.
    FGrid->Perform(WM_VSCROLL, SB_TOP); // not its bar
    EXPECT_EQ(Current(), "Epsilon");

    // The records show in their panels: the live one at the current record's place, the copies elsewhere.
    FText->Painted.clear();
    FGrid->Invalidate();
    FGrid->Panel()->Invalidate();
    Pump();
    std::sort(FText->Painted.begin(), FText->Painted.end());
    // The window is still Alfa to Epsilon, with the live panel at index 3 on Epsilon.
    std::vector<std::pair<std::string, bool>> expected{
        {"Alfa", true}, {"Beta", true}, {"Delta", true}, {"Epsilon", false}};
    EXPECT_EQ(FText->Painted, expected);

    // Back to vertical: the bar returns beside the panels.
    FGrid->SetOrientation(goVertical);
    Pump();
    EXPECT_EQ(FGrid->Width(), 200 + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(FGrid->Height(), 60);
    EXPECT_TRUE(GetWindowStyle(FGrid->Handle()) & WS_VSCROLL);
    // Vertically, panels fill a row first, so index 1 now sits to the right of index 0. The grid
    // is 200 wide plus the vertical bar, and 60 high.
    EXPECT_EQ(FGrid->PanelBounds(1), (TRect{100, 0, 200, 30}));
}

using DBCtrlGridLayout = DBControlsFixture;

TEST_F(DBCtrlGridLayout, ALayoutPutsTheGridsControlsOnItsPanel) {
    TForm* form = ShownForm();
    // The layout names its data source DtSInc. Moving the source into the form lets that reference
    // resolve by name among the form's components.
    FSource->SetName("DtSInc");
    FOwner->RemoveComponent(FSource);
    form->InsertComponent(FSource);
    // The grid's child text is read onto the grid's panel. Four rows of 25 make the grid 100 high.
    ReadLayoutInto(*form,
                   "object FrmMain: TForm\n"
                   "  object DBCGSel: TDBCtrlGrid\n"
                   "    DataSource = DtSInc\n"
                   "    ColCount = 1\n"
                   "    RowCount = 4\n"
                   "    PanelHeight = 25\n"
                   "    PanelWidth = 180\n"
                   "    SelectedColor = clYellow\n"
                   "    object DBTNome: TDBText\n"
                   "      Left = 4\n"
                   "      Top = 4\n"
                   "      Width = 170\n"
                   "      Height = 17\n"
                   "      DataField = 'INCANTESIMO'\n"
                   "      DataSource = DtSInc\n"
                   "    end\n"
                   "  end\n"
                   "end\n",
                   "TFRMMAIN");
    auto* grid = static_cast<TDBCtrlGrid*>(form->FindComponent("DBCGSel"));
    auto* text = static_cast<TDBText*>(form->FindComponent("DBTNome"));
    ASSERT_TRUE(grid && text);
    EXPECT_EQ(text->Parent(), grid->Panel());
    EXPECT_EQ(grid->PanelCount(), 4);
    EXPECT_EQ(grid->Height(), 100);
    EXPECT_EQ(grid->SelectedColor(), clYellow);
    // Adding the spells brings Due and Uno into the query; Due sorts first, so the text shows it.
    AddSpells({"Uno", "Due"});
    EXPECT_EQ(text->FieldText(), "Due");
}

} // namespace
