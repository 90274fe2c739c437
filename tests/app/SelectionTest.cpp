/*
 * Drives the main window's selection: adding the current catalogue spell by double click, by Enter
 * release or by calling DBLLBIncDblClick directly, the sort buttons, and the grid's popup menu
 * opened with the mouse or the menu key. Results are read from the file through SelectedNames and
 * RawText. The statements run are read through TakeStatements, and since each call empties the
 * log, tests call it once just before the step they measure.
 */
#include "AppFixture.h"

#include "classlib/Menus.h"
#include "classlib/Strings.h"
#include "classlib/SysUtils.h"
#include "classlib/data/ADOQuery.h"
#include "classlib/data/Field.h"
#include "classlib/dbctrls/DBCtrlGrid.h"
#include "classlib/dbctrls/DBText.h"
#include "platform/Input.h"
#include "skin/TAVButton.h"
#include "skin/TAVDBCtrls.h"

using Statements = std::vector<std::string>;

namespace {

// 300 characters: apostrophes and accented letters on both sides of the 102/91 cut.
std::string LongDescription() {
    // Alternates ten plain letters with an apostrophe and an accented letter until the text passes
    // 400 bytes. It then keeps 300 characters from position 1, so multi-byte letters sit on both
    // sides of the 102/91 cut.
    std::string text;
    for (int i = 0; text.size() < 400; ++i)
        text += i % 3 == 0 ? "l'\u00e0" : "abcdefghij";
    return Utf8Copy(text, 1, 300);
}

// Doubling each apostrophe makes the value fit inside a quoted SQL literal.
std::string Doubled(const std::string& value) {
    std::string doubled;
    for (char c : value)
        doubled += c == '\'' ? std::string("''") : std::string(1, c);
    return doubled;
}

} // namespace

TEST_F(AppTest, DoubleClickAndEnterReleaseAddTheCurrentSpellOnce) {
    Start();
    DoubleClick(FrmMain->DBLLBInc);
    const std::string first = FrmMain->ADOQryInc->FieldByName("INCANTESIMO").AsString();
    EXPECT_EQ(SelectedNames(), Statements{first});
    // The second double click on the same row must find the spell already selected and add
    // nothing.
    DoubleClick(FrmMain->DBLLBInc);
    EXPECT_EQ(SelectedNames(), Statements{first}) << "a spell is in the selection once";

    FrmMain->DBLLBInc->SetFocus();
    FHost.KeyPress(VK_DOWN);
    Pump();
    const std::string second = FrmMain->ADOQryInc->FieldByName("INCANTESIMO").AsString();
    ASSERT_NE(second, first);
    // Down and up are sent apart, to show that the add happens on the key's release and not on its
    // press.
    FHost.KeyDown(VK_RETURN);
    Pump();
    EXPECT_EQ(SelectedNames().size(), 1u) << "pressing Enter alone adds nothing";
    FHost.KeyUp(VK_RETURN);
    Pump();
    EXPECT_EQ(FrmMain->ADOQrySel->RecordCount(), 2);
    const Statements selected = SelectedNames();
    EXPECT_EQ(std::count(selected.begin(), selected.end(), second), 1);
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(AppTest, AddingSplitsTheDescriptionAndKeepsApostrophesAndTrimmedNames) {
    RawExec(DatabaseFile(),
            "INSERT INTO INCANTESIMI (INCANTESIMO, SCUOLA, BARDO, DESCRIZIONE, BERSAGLIO, AREA, PAGINA, RI, V, S, "
            "M, F, FD, PE) VALUES ('  Aaa dell''alba  ', 'Evoc', '1', '" +
                Doubled(LongDescription()) +
                "', 'Un''alleato', 'Sfera di 6 m', '12', 1, 0, 1, 0, 1, 0, 1)");
    Start();
    Click(FrmMain->Btt1);
    FrmMain->ADOQryInc->First();
    Pump();
    ASSERT_EQ(FrmMain->ADOQryInc->FieldByName("INCANTESIMO").AsString(), "  Aaa dell'alba  ");
    TakeStatements();
    // Called twice on the same row. The second call finds the first call's row by the trimmed
    // name, so only one INSERT is logged.
    FrmMain->DBLLBIncDblClick(FrmMain->DBLLBInc);
    FrmMain->DBLLBIncDblClick(FrmMain->DBLLBInc);
    ASSERT_TRUE(FBoxes.empty()) << FBoxes[0].Text;

    const std::string row = RawText(DatabaseFile(),
                                    "SELECT LIVELLO || '|' || SCUOLA || '|' || INCANTESIMO || '|' || BERSAGLIO || '|' || "
                                    "AREA || '|' || PAGINA || '|' || RI || V || S || M || F || FD || PE "
                                    "FROM SELEZIONATI");
    // The seven flags RI, V, S, M, F, FD and PE were inserted as 1,0,1,0,1,0,1, which concatenate
    // to "1010101". The name comes out without its surrounding blanks.
    EXPECT_EQ(row, "1|Evoc|Aaa dell'alba|Un'alleato|Sfera di 6 m|12|1010101");
    EXPECT_EQ(RawText(DatabaseFile(), "SELECT DESCRIZIONE1 FROM SELEZIONATI"), Utf8Copy(LongDescription(), 1, 102));
    EXPECT_EQ(RawText(DatabaseFile(), "SELECT DESCRIZIONE2 FROM SELEZIONATI"), Utf8Copy(LongDescription(), 103, 91));
    // The duplicate test looks for the trimmed name, so the second add found the first.
    const Statements statements = TakeStatements();
    EXPECT_EQ(std::count_if(statements.begin(), statements.end(),
                            [](const std::string& s) { return s.starts_with("INSERT"); }),
              1);
    // The first statement logged is the duplicate check, with the name trimmed and its apostrophe
    // doubled.
    EXPECT_EQ(statements[0], "SELECT * FROM SELEZIONATI WHERE INCANTESIMO='Aaa dell''alba'");
}

TEST_F(AppTest, AddingWithAnEmptySpellListDoesNothing) {
    RawExec(DatabaseFile(), "DELETE FROM INCANTESIMI WHERE BARDO = '6'");
    Start();
    Click(FrmMain->Btt6);
    ASSERT_EQ(FrmMain->ADOQryInc->RecordCount(), 0);
    TakeStatements();
    // With no current row the add runs no statement at all, not even the duplicate check.
    FrmMain->DBLLBIncDblClick(FrmMain->DBLLBInc);
    EXPECT_TRUE(TakeStatements().empty());
    EXPECT_TRUE(SelectedNames().empty());
}

TEST_F(AppTest, SortButtonsRequeryOnlyForAnotherColumn) {
    Start();
    TakeStatements();
    // Four clicks but only three queries: the second LIVELLO click asks for the column already in
    // force.
    Click(FrmMain->BttOrdLivello);
    Click(FrmMain->BttOrdLivello);
    Click(FrmMain->BttOrdScuola);
    Click(FrmMain->BttOrdInc);
    EXPECT_EQ(TakeStatements(), (Statements{"SELECT * FROM SELEZIONATI ORDER BY LIVELLO",
                                            "SELECT * FROM SELEZIONATI ORDER BY SCUOLA",
                                            "SELECT * FROM SELEZIONATI ORDER BY INCANTESIMO"}));
}

TEST_F(AppTest, ThePopupMenuRemovesTheRowPointedAtOrTheLevel) {
    RawExec(DatabaseFile(), "INSERT INTO INCANTESIMI (INCANTESIMO, BARDO) VALUES ('Zeta dell''ombra', '4')");
    Start();
    // Three spells: the first two of the list at their levels, and one at level 4.
    FrmMain->ADOQryInc->First();
    FrmMain->DBLLBIncDblClick(nullptr);
    FrmMain->ADOQryInc->Next();
    FrmMain->DBLLBIncDblClick(nullptr);
    FrmMain->ADOQryInc->Last();
    ASSERT_EQ(FrmMain->ADOQryInc->FieldByName("INCANTESIMO").AsString(), "Zeta dell'ombra");
    FrmMain->DBLLBIncDblClick(nullptr);
    Pump();
    ASSERT_EQ(FrmMain->ADOQrySel->RecordCount(), 3);
    FrmMain->ADOQrySel->First();
    const Statements before = SelectedNames();

    // A right click on the second panel, not the current one: the first item removes the row pointed at.
    TDBCtrlGrid* grid = FrmMain->DBCGSelezionati;
    // Half a panel across and twelve pixels below the first panel's height lands inside the second
    // panel, which is not the current one.
    const TPoint second = grid->ClientToScreen({grid->PanelWidth() / 2, grid->PanelHeight() + 12});
    FHost.Click(second, 2);
    FHost.KeyPress(VK_DOWN);
    FHost.KeyPress(VK_RETURN);
    Pump();
    Statements left = SelectedNames();
    Statements expected = before;
    // The selection is read in name order, so index 1 is the second panel's row. The level-4 spell
    // must still be there.
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(left, expected);
    EXPECT_EQ(std::count(left.begin(), left.end(), "Zeta dell'ombra"), 1);

    // "Cancella tutti" at level 4 removes the level-4 rows only.
    Click(FrmMain->Btt4);
    FHost.Click(grid->ClientToScreen({20, 10}), 2);
    FHost.KeyPress(VK_DOWN);
    FHost.KeyPress(VK_DOWN);
    FHost.KeyPress(VK_RETURN);
    Pump();
    EXPECT_EQ(SelectedNames().size(), 1u);
    EXPECT_EQ(RawText(DatabaseFile(), "SELECT COUNT(*) FROM SELEZIONATI WHERE LIVELLO = '4'"), "0");
    EXPECT_TRUE(FBoxes.empty());

    // With nothing in view, removing the current row does nothing.
    TakeStatements();
    // After the level-4 rows are gone the view at level 4 is empty, so removing the current row
    // logs nothing.
    FrmMain->Cancellaselezione1Click(nullptr);
    EXPECT_TRUE(TakeStatements().empty());
}

TEST_F(AppTest, TheMenuKeyOpensTheGridsMenuOnTheCurrentRow) {
    Start();
    for (int i = 0; i < 3; ++i) {
        FrmMain->DBLLBIncDblClick(nullptr);
        FrmMain->ADOQryInc->Next();
    }
    Pump();
    TDBCtrlGrid* grid = FrmMain->DBCGSelezionati;
    const Statements before = SelectedNames();
    // The click makes the second panel current, and the pointer then moves on to the third. The
    // menu key must use the current row, not the pointer.
    FHost.Click(grid->ClientToScreen({grid->PanelWidth() / 2, grid->PanelHeight() + 12}));
    FHost.MouseMove(grid->ClientToScreen({grid->PanelWidth() / 2, 2 * grid->PanelHeight() + 12}));
    Pump();
    ASSERT_EQ(FrmMain->ADOQrySel->RecNo(), 2);
    // The menu opens on the current row, not under the pointer, and its first item removes that row.
    FHost.KeyPress(VK_APPS);
    FHost.KeyPress(VK_DOWN);
    FHost.KeyPress(VK_RETURN);
    Pump();
    // The point where the menu opened is turned back into grid coordinates and must fall inside
    // panel 1, the second panel counting from zero.
    const TPoint at = grid->ScreenToClient(dynamic_cast<TPopupMenu*>(grid->PopupMenu())->PopupPoint());
    EXPECT_TRUE(grid->PanelBounds(1).Contains(at)) << at.X << "," << at.Y;
    Statements expected = before;
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(SelectedNames(), expected);
}

TEST_F(AppTest, TheEnterThatClosesAnErrorBoxDoesNotAddAgain) {
    Start();
    // The selection table gone, every add fails with the data layer's error.
    RawExec(DatabaseFile(), "ALTER TABLE SELEZIONATI RENAME TO SELEZIONATI_VECCHI");
    FrmMain->DBLLBInc->SetFocus();
    Pump();
    // Let the real box show; the keys after the first Enter close it.
    SetMessageBoxHook([this](const TMessageBoxRequest& r) -> std::optional<int> {
        FBoxes.push_back(r);
        return std::nullopt;
    });
    FHost.KeyPress(VK_RETURN);
    FHost.KeyPress(VK_RETURN);
    Pump();
    // Exactly one box shows that the Enter which closed it did not trigger another add. Focus goes
    // back to the list.
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_NE(FBoxes[0].Text.find("SELEZIONATI"), std::string::npos) << FBoxes[0].Text;
    EXPECT_TRUE(FrmMain->DBLLBInc->Focused());
}

TEST_F(AppTest, AClickOnAGridPanelMakesItsRowCurrent) {
    Start();
    for (int i = 0; i < 4; ++i) {
        FrmMain->DBLLBIncDblClick(nullptr);
        FrmMain->ADOQryInc->Next();
    }
    Pump();
    TDBCtrlGrid* grid = FrmMain->DBCGSelezionati;
    ASSERT_EQ(FrmMain->ADOQrySel->RecNo(), 1);
    // The point lands in the second panel, as in the popup-menu test. The label bound to the
    // selection then shows the second name, which matches the name order of SelectedNames.
    FHost.Click(grid->ClientToScreen({grid->PanelWidth() / 2, grid->PanelHeight() + 12}));
    Pump();
    EXPECT_EQ(FrmMain->ADOQrySel->RecNo(), 2);
    EXPECT_EQ(FrmMain->DBTIncSel->FieldText(), SelectedNames()[1]);
    // Freeing the windows afterwards (the fixture's end) must not bring any window back.
}
