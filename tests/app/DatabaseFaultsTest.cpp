// The program over read-only, locked and incomplete databases and texts holding a NUL: each failure is
// told in a message naming the file, the program goes on, and the file changes only by writes a user made.
#include "AppFixture.h"

#include "classlib/ListBox.h"
#include "classlib/data/ADOConnection.h"
#include "classlib/data/ADOQuery.h"
#include "classlib/data/Field.h"
#include "classlib/dbctrls/DBCtrlGrid.h"
#include "classlib/dbctrls/DBLookupListBox.h"
#include "classlib/dbctrls/DBText.h"
#include "platform/Exception.h"
#include "skin/TAVButton.h"
#include "skin/TAVDBCtrls.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>

namespace {

// The whole file is read as raw bytes, so a before-and-after comparison catches any write at all,
// including one that changes only the file's header.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Another program holding a write transaction on the database until it is destroyed; an exclusive one keeps
// readers out too.
class TOtherWriter {
  public:
    // Opens a second connection of its own. BEGIN IMMEDIATE takes the write lock, so the program
    // can still read but each of its writes fails as locked. The check that the BEGIN succeeded
    // makes sure a test never passes just because no lock was taken.
    explicit TOtherWriter(const std::filesystem::path& file, const char* begin = "BEGIN IMMEDIATE") {
        sqlite3_open_v2(file.c_str(), &FDb, SQLITE_OPEN_READWRITE, nullptr);
        EXPECT_EQ(sqlite3_exec(FDb, begin, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Rolling back and closing gives up the lock. Each test puts this object in an inner scope so
    // that the steps after the closing brace run against a free file.
    ~TOtherWriter() {
        sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(FDb);
    }

  private:
    sqlite3* FDb = nullptr;
};

class DatabaseFaults : public AppTest {
  protected:
    std::string Database() const {
        // Every database message starts with this prefix. It names the file by its full path in
        // the current folder.
        return "Il database \"" + (std::filesystem::current_path() / "Incantesimi.mdb").string() + "\" ";
    }
    std::string Locked() const { return Database() + "è bloccato da un altro programma"; }
    // Boxes are taken oldest first. When none is left, the result is "no message", so a comparison
    // fails with readable text instead of reading past the end.
    std::string TakeBox() {
        if (FBoxes.empty()) return "no message";
        std::string text = FBoxes.front().Text;
        FBoxes.erase(FBoxes.begin());
        return text;
    }
    // Takes the next message box; success when its text holds `part`.
    testing::AssertionResult NextBoxHas(const std::string& part) {
        // The box is removed even when the check fails, so the next check looks at the box after
        // it rather than at the same one again.
        const std::string box = TakeBox();
        if (box.find(part) != std::string::npos) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "\"" << part << "\" is not in: " << box;
    }
    // Counts rows straight from the file, apart from the program's own queries, so a row written
    // by accident is caught even if the lists do not show it.
    int SpellCount() const { return std::stoi(RawText(DatabaseFile(), "SELECT count(*) FROM INCANTESIMI")); }
    // Enter released on the spell list adds its current spell.
    void AddCurrentSpell() {
        // The list must have focus for the key to reach it. KeyPress sends both down and up, and
        // the add happens on the release.
        FrmMain->DBLLBInc->SetFocus();
        FHost.KeyPress(VK_RETURN);
        Pump();
    }
    // Text typed over the casting time, the field left focused: an edit not posted yet.
    void TypeIntoTempo(const std::string& text) {
        // The click focuses the edit and SelectAll makes the typed text replace its contents.
        // Nothing moves the focus or the record afterwards, so the dataset stays in edit and
        // nothing is stored yet.
        Click(FrmMain->DBETempo);
        FrmMain->DBETempo->SelectAll();
        FHost.TypeText(text);
        Pump();
    }
    std::string TempoOf(const std::string& id) const {
        // Reads the stored value directly, so comparing it with the typed text shows whether the
        // edit was posted.
        return RawText(DatabaseFile(), "SELECT TEMPODILANCIO FROM INCANTESIMI WHERE ID = " + id);
    }
    // A right click on the selection grid, then the popup menu's item (0 "Cancella selezione", 1 "Cancella
    // tutti") by the keyboard.
    void ChooseFromGridMenu(int item) {
        // The point (20,10) lies in the grid's first panel. The loop presses Down item+1 times:
        // item 0 takes one Down and item 1 takes two, as the menu tests in SelectionTest also do.
        FHost.Click(FrmMain->DBCGSelezionati->ClientToScreen({20, 10}), 2);
        for (int i = 0; i <= item; ++i)
            FHost.KeyPress(VK_DOWN);
        FHost.KeyPress(VK_RETURN);
        Pump();
    }
    // A click on a row of the spell list, as a user makes it.
    void ClickSpellRow(int index) {
        TDBLookupListBox* list = FrmMain->DBLLBInc;
        // Scrolling the row to the top first makes ItemRect give its on-screen place. The click
        // then lands 10 pixels in from the row's left edge, halfway down the row.
        list->SetTopIndex(index);
        TRect item = list->ItemRect(index);
        FHost.Click(list->ClientToScreen({item.Left + 10, (item.Top + item.Bottom) / 2}));
        Pump();
    }
};

TEST_F(DatabaseFaults, AReadOnlyDatabaseIsBrowsedAndEachWriteFailsSayingSo) {
    // The bytes are saved before the permissions drop write access for everyone, and Start comes
    // after that, so even the start-up's own writes meet a read-only file.
    const std::string before = Bytes(DatabaseFile());
    std::filesystem::permissions(DatabaseFile(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    Start();
    // The start's emptying of the selection is the first write: it fails, and the catalogue still opens.
    EXPECT_EQ(TakeBox(), Database() + "è in sola lettura: \"DELETE * FROM SELEZIONATI\" non è stato eseguito");
    EXPECT_TRUE(FBoxes.empty());
    // More than ten rows shows that the catalogue was read despite the failed write before it.
    EXPECT_GT(FrmMain->DBLLBInc->Count(), 10);
    EXPECT_TRUE(FrmMain->ADOQrySel->Active());

    AddCurrentSpell();
    EXPECT_TRUE(NextBoxHas(Database() + "è in sola lettura: \"INSERT INTO SELEZIONATI"));
    // A failed insert leaves the selection query on its default text, still open.
    EXPECT_EQ(FrmMain->ADOQrySel->SQL()->Text(), "SELECT * FROM SELEZIONATI ORDER BY INCANTESIMO\r\n");
    EXPECT_TRUE(FrmMain->ADOQrySel->Active());
    // A level change only reads, so it raises no box on a read-only file.
    Click(FrmMain->Btt3);
    EXPECT_TRUE(FBoxes.empty());
    FrmMain->Close();
    Pump();
    // Close is pumped before the check, so any write made while closing would already be in the
    // file. Write access comes back before the final byte compare.
    std::filesystem::permissions(DatabaseFile(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(Bytes(DatabaseFile()), before);
}

TEST_F(DatabaseFaults, AFailedStatementPutsTheSelectionBackAndTheNextAddWorks) {
    Start();
    // The query text and the current spell are taken before the lock, to show afterwards that the
    // failure changed neither.
    const std::string view = FrmMain->ADOQrySel->SQL()->Text();
    const std::string name = FrmMain->ADOQryInc->FieldByName("INCANTESIMO").AsString();
    {
        TOtherWriter other(DatabaseFile());
        AddCurrentSpell();
        EXPECT_TRUE(NextBoxHas(Locked() + ": \"INSERT INTO SELEZIONATI"));
        EXPECT_EQ(FrmMain->ADOQrySel->SQL()->Text(), view);
        EXPECT_TRUE(FrmMain->ADOQrySel->Active());
        // Called directly rather than through the menu, so the error reaches the test as an
        // exception. Its message is the same text that a menu click puts in a box in the
        // popup-menu test.
        try {
            FrmMain->Cancellatutti1Click(nullptr);
            ADD_FAILURE() << "a locked database was written";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), Locked() + ": \"DELETE * FROM SELEZIONATI\" non è stato eseguito");
        }
        EXPECT_EQ(FrmMain->ADOQrySel->SQL()->Text(), view);
    }
    // With the lock gone the same add succeeds and leaves exactly one row. The failed insert left
    // nothing behind.
    AddCurrentSpell();
    EXPECT_TRUE(FBoxes.empty()) << TakeBox();
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{name});
    EXPECT_EQ(FrmMain->ADOQrySel->RecordCount(), 1);
    EXPECT_EQ(FrmMain->DBTIncSel->FieldText(), name);
}

TEST_F(DatabaseFaults, DataLabelsOfAClosedQueryShowNothing) {
    Start();
    // With both queries closed, every data label has no field to read. The check is that each one
    // gives an empty text.
    FrmMain->ADOQrySel->Close();
    FrmMain->ADOQryInc->Close();
    for (TDBText* label : {FrmMain->DBTInc, FrmMain->DBTScuola, FrmMain->DBTIncSel, FrmMain->DBTLivello,
                           FrmMain->DBTScuSel}) {
        EXPECT_EQ(label->FieldText(), "") << label->Name();
    }
}

TEST_F(DatabaseFaults, ControlsOfAnEmptySpellListWriteNoBlankRow) {
    // Checked in the file before Start, so the empty list really comes from the data and not from
    // a failed query.
    ASSERT_EQ(RawText(DatabaseFile(), "SELECT count(*) FROM INCANTESIMI WHERE BARDO = '9'"), "0");
    Start();
    Click(FrmMain->Btt9);
    ASSERT_EQ(FrmMain->ADOQryInc->RecordCount(), 0);
    const int spells = SpellCount();
    const std::string before = Bytes(DatabaseFile());
    // Each control is clicked or typed into while the list has no current row. The dataset staying
    // in browse and the file's bytes staying the same show that none of it started a new record.
    Click(FrmMain->DBCBRI);
    Click(FrmMain->DBEBersaglio);
    FHost.TypeText("Una creatura");
    Pump();
    Click(FrmMain->DBMDescrizione);
    FHost.TypeText("Testo");
    Pump();
    Click(FrmMain->BttT);
    EXPECT_EQ(FrmMain->ADOQryInc->State(), dsBrowse);
    EXPECT_EQ(SpellCount(), spells);
    EXPECT_EQ(Bytes(DatabaseFile()), before);
    EXPECT_TRUE(FBoxes.empty()) << TakeBox();
}

TEST_F(DatabaseFaults, AMissingColumnIsReportedWhenItsQueryOpens) {
    // The catalogue's indexes hold every column.
    RawExec(DatabaseFile(), "ALTER TABLE SELEZIONATI DROP COLUMN SCUOLA; "
            "DROP INDEX INCANTESIMI_BARDO; DROP INDEX INCANTESIMI_CHIERICO; DROP INDEX INCANTESIMI_DRUIDO; "
            "DROP INDEX INCANTESIMI_MAGO_STREGONE; DROP INDEX INCANTESIMI_PALADINO; DROP INDEX INCANTESIMI_RANGER; "
            "ALTER TABLE INCANTESIMI DROP COLUMN DESCRIZIONE");
    Start();
    // The selection query's box comes before the catalogue's, which shows the order in which the
    // start opens the two queries.
    EXPECT_EQ(TakeBox(), "ADOQrySel: Field 'SCUOLA' not found");
    EXPECT_EQ(TakeBox(), "ADOQryInc: Field 'DESCRIZIONE' not found");
    // The other fields are shown all the same.
    EXPECT_GT(FrmMain->DBLLBInc->Count(), 10);
    EXPECT_EQ(FrmMain->DBTInc->FieldText(), FrmMain->ADOQryInc->FieldByName("INCANTESIMO").AsString());
    // The memo bound to the dropped column shows empty, while the label bound to a column that is
    // still there shows its value.
    EXPECT_EQ(FrmMain->DBMDescrizione->Text(), "");
}

TEST_F(DatabaseFaults, AfterAFailedPostTheListStaysOnTheSpellBeingEdited) {
    Start();
    const std::string first = FrmMain->ADOQryInc->FieldByName("INCANTESIMO").AsString();
    // The text is appended at the end of the Area field and left unposted. Moving to another row
    // is what forces the post.
    Click(FrmMain->DBEArea);
    FHost.KeyPress(VK_END);
    FHost.TypeText(" e oltre");
    Pump();
    {
        TOtherWriter other(DatabaseFile());
        // Under the lock the post fails. The list does not follow the click: it stays on row 0 and
        // the dataset stays in edit.
        ClickSpellRow(3);
        EXPECT_TRUE(NextBoxHas(Locked()));
        EXPECT_EQ(FrmMain->DBLLBInc->ItemIndex(), 0);
        EXPECT_EQ(FrmMain->DBTInc->FieldText(), first);
        EXPECT_EQ(FrmMain->ADOQryInc->State(), dsEdit);
    }
    // The same click without the lock posts the edit and moves to row 3. The stored Area of the
    // first spell now holds the appended text.
    ClickSpellRow(3);
    EXPECT_TRUE(FBoxes.empty()) << TakeBox();
    EXPECT_EQ(FrmMain->DBLLBInc->ItemIndex(), 3);
    EXPECT_EQ(FrmMain->DBTInc->FieldText(), FrmMain->DBLLBInc->ItemText(3));
    EXPECT_NE(RawText(DatabaseFile(), "SELECT AREA FROM INCANTESIMI WHERE INCANTESIMO = '" + first + "'")
                  .find(" e oltre"),
              std::string::npos);
}

// A text edited outside the program may hold a NUL: the edits show it whole and the selection stores what
// they show; a data label ends its text there.
TEST_F(DatabaseFaults, TextsHoldingANulAreStoredAsTheyAreShown) {
    // The first bard spell in case-insensitive name order, between levels 0 and 9, is the row that
    // the start makes current. That is why the controls can be checked right after Start.
    const std::string first = RawText(DatabaseFile(), "SELECT INCANTESIMO FROM INCANTESIMI WHERE BARDO BETWEEN '0' "
                                                      "AND '9' ORDER BY INCANTESIMO COLLATE NOCASE LIMIT 1");
    RawExec(DatabaseFile(), "UPDATE INCANTESIMI SET DESCRIZIONE = 'Prima' || char(0) || 'dopo', BERSAGLIO = 'Tu' || "
                            "char(0) || 'io', SCUOLA = 'Evo' || char(0) || 'cazione' WHERE INCANTESIMO = '" + first + "'");
    const std::string storedDescription = "SELECT hex(DESCRIZIONE) FROM INCANTESIMI WHERE INCANTESIMO = '" + first + "'";
    Start();
    // The length is given explicitly so that the expected string keeps its NUL. A bare literal
    // would stop at the NUL.
    EXPECT_EQ(FrmMain->DBMDescrizione->Text(), std::string("Prima\0dopo", 10));
    EXPECT_EQ(FrmMain->DBEBersaglio->Text(), std::string("Tu\0io", 5));
    EXPECT_EQ(FrmMain->DBTScuola->FieldText(), "Evo");
    FrmMain->Repaint();
    Pump();
    AddCurrentSpell();
    EXPECT_TRUE(FBoxes.empty()) << TakeBox();
    // The values are compared as hex, so a NUL in the stored text cannot cut the result short.
    // SCUOLA was stored as the label showed it, up to the NUL. The whole short description went
    // into DESCRIZIONE1, leaving DESCRIZIONE2 empty.
    EXPECT_EQ(RawText(DatabaseFile(), "SELECT SCUOLA || '/' || hex(DESCRIZIONE1) || '/' || hex(BERSAGLIO) || '/' || "
                                      "length(CAST(DESCRIZIONE2 AS BLOB)) FROM SELEZIONATI"),
              "Evo/5072696D6100646F706F/547500696F/0");
    FrmMain->Repaint();
    Pump();
    // The repaint and pump come before this check, so a redraw that wrote back the shortened text
    // would be caught here.
    EXPECT_EQ(RawText(DatabaseFile(), storedDescription), "5072696D6100646F706F") << "the catalogue keeps its text";

    // Typing into the description writes the whole text back, not the part before the NUL.
    FrmMain->DBMDescrizione->SetFocus();
    // The caret at position 0 puts the typed letter in front. Next posts the edit, and the stored
    // bytes are then the old ones, NUL included, with that letter in front.
    FrmMain->DBMDescrizione->SetSelStart(0);
    FHost.TypeText("X");
    Pump();
    FrmMain->ADOQryInc->Next();
    Pump();
    EXPECT_TRUE(FBoxes.empty()) << TakeBox();
    EXPECT_EQ(RawText(DatabaseFile(), storedDescription), "585072696D6100646F706F");
}

TEST_F(DatabaseFaults, AFailedRemovalFromThePopupMenuIsShownAndTheTypedEditIsKept) {
    Start();
    AddCurrentSpell();
    ClickSpellRow(1);
    AddCurrentSpell();
    ASSERT_EQ(SelectedNames().size(), 2u);
    // The id is of the current catalogue row, whose casting time is typed over next and checked at
    // the end.
    const std::string id = FrmMain->ADOQryInc->FieldByName("ID").AsString();
    TypeIntoTempo("2 round");
    {
        TOtherWriter other(DatabaseFile());
        ChooseFromGridMenu(1);
        // At the level in force after Start, item 1 empties the whole table, so its statement has
        // no WHERE. Item 0's statement names the row, and only its start is compared.
        EXPECT_EQ(TakeBox(), Locked() + ": \"DELETE * FROM SELEZIONATI\" non è stato eseguito");
        ChooseFromGridMenu(0);
        EXPECT_TRUE(NextBoxHas(Locked() + ": \"DELETE * FROM SELEZIONATI WHERE INCANTESIMO="));
    }
    EXPECT_TRUE(FBoxes.empty()) << TakeBox();
    // Neither failure ends the program, and the unposted casting time survives both. Close stores
    // it once the lock is gone.
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(SelectedNames().size(), 2u);
    EXPECT_EQ(FrmMain->DBETempo->Text(), "2 round");
    FrmMain->Close();
    Pump();
    EXPECT_EQ(TempoOf(id), "2 round");
}

TEST_F(DatabaseFaults, AnEndFromOutsideSavesTheTypedEditAsACloseDoesAlsoUnderAnOpenMenu) {
    Start();
    const std::string id = FrmMain->ADOQryInc->FieldByName("ID").AsString();
    TypeIntoTempo("2 round");
    // This check shows the edit was not posted yet, so the stored value found after the end can
    // only come from the end itself.
    ASSERT_NE(TempoOf(id), "2 round") << "posted already";
    // The right click leaves the grid's popup menu open, so the request to end arrives while a
    // menu is up.
    FHost.Click(FrmMain->DBCGSelezionati->ClientToScreen({20, 10}), 2);
    FHost.RequestEnd();
    Pump();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(TempoOf(id), "2 round");
    // The end closes both queries and the connection after storing the edit.
    EXPECT_FALSE(FrmMain->ADOQrySel->Active());
    EXPECT_FALSE(FrmMain->ADOQryInc->Active());
    EXPECT_FALSE(FrmMain->ADOConnection->Connected());
    EXPECT_TRUE(FBoxes.empty()) << TakeBox();
}

TEST_F(DatabaseFaults, AnEndFromOutsideThatCannotSaveTheEditSaysSoAndEndsAllTheSame) {
    Start();
    TypeIntoTempo("2 round");
    TOtherWriter other(DatabaseFile());
    // Capture starts before the request, so the message written while the program ends is caught
    // together with the box.
    testing::internal::CaptureStderr();
    FHost.RequestEnd();
    Pump();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Application->Terminated());
    const std::string box = TakeBox();
    EXPECT_NE(box.find(Locked()), std::string::npos) << box;
    EXPECT_NE(errors.find(box), std::string::npos) << "the box is written to the error output too: " << errors;
}

TEST_F(DatabaseFaults, AUsersCloseThatCannotSaveTheEditAsksWhetherToCloseWithoutIt) {
    Start();
    const std::string id = FrmMain->ADOQryInc->FieldByName("ID").AsString();
    const std::string before = TempoOf(id);
    TypeIntoTempo("2 round");
    TOtherWriter other(DatabaseFile());
    // Both yes/no boxes end with this question. The first one also carries the lock message before
    // it.
    const std::string question = "\n\nChiudere comunque? Quello che è stato scritto e non salvato andrà perso.";

    // "No" keeps the window and the edit, for a later try.
    FrmMain->Close();
    Pump();
    ASSERT_EQ(FBoxes.size(), 1u);
    // The mask keeps only the button kind and drops any icon flags from the type.
    EXPECT_EQ(FBoxes.front().Type & MB_TYPEMASK, UINT(MB_YESNO));
    EXPECT_EQ(FBoxes.front().Caption, "Il Velmarune");
    const std::string box = TakeBox();
    EXPECT_NE(box.find(Locked()), std::string::npos) << box;
    EXPECT_NE(box.find(question), std::string::npos) << box;
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(FrmMain->Visible());
    EXPECT_EQ(FrmMain->DBETempo->Text(), "2 round");

    // "Yes" ends the program without the edit, everything closed.
    FYesNoAnswer = IDYES;
    FrmMain->Close();
    Pump();
    EXPECT_TRUE(NextBoxHas(question));
    EXPECT_TRUE(FBoxes.empty()) << TakeBox();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(FrmMain->ADOQryInc->Active());
    EXPECT_FALSE(FrmMain->ADOConnection->Connected());
    EXPECT_EQ(TempoOf(id), before);
}

TEST_F(DatabaseFaults, AFailedLevelOrSortChangeIsNotInForceAndTheSameButtonTriesAgain) {
    Start();
    AddCurrentSpell();
    {
        // An exclusive lock is needed because level and sort changes only read, and an immediate
        // lock would let them through.
        TOtherWriter other(DatabaseFile(), "BEGIN EXCLUSIVE");
        Click(FrmMain->Btt3);
        EXPECT_TRUE(NextBoxHas(Locked()));
        Click(FrmMain->BttOrdLivello);
        EXPECT_TRUE(NextBoxHas(Locked()));
    }
    // Neither failed change is in force: the level is still "10" and the order is still by name,
    // so the same buttons can try again.
    EXPECT_EQ(FrmMain->GetLivello(), "10");
    EXPECT_EQ(FrmMain->GetOrdine(), "INCANTESIMO");
    Click(FrmMain->Btt3);
    EXPECT_EQ(FrmMain->GetLivello(), "3");
    EXPECT_TRUE(FrmMain->ADOQryInc->Active());
    EXPECT_GT(FrmMain->DBLLBInc->Count(), 3);
    Click(FrmMain->BttOrdLivello);
    EXPECT_EQ(FrmMain->GetOrdine(), "LIVELLO");
    // The statement joins the level in force with the new order.
    EXPECT_EQ(FrmMain->ADOQrySel->SQL()->Text(), "SELECT * FROM SELEZIONATI WHERE LIVELLO = '3' ORDER BY LIVELLO\r\n");
    EXPECT_TRUE(FrmMain->ADOQrySel->Active());

    // Lists left empty by a failure are filled again by the button of the level still in force.
    {
        TOtherWriter other(DatabaseFile(), "BEGIN EXCLUSIVE");
        // Btt5 fails under the lock while level 3 stays in force. Clicking Btt3 again, for the
        // same level, refills both lists.
        Click(FrmMain->Btt5);
        EXPECT_TRUE(NextBoxHas(Locked()));
    }
    ASSERT_EQ(FrmMain->GetLivello(), "3");
    Click(FrmMain->Btt3);
    EXPECT_TRUE(FrmMain->ADOQryInc->Active());
    EXPECT_TRUE(FrmMain->ADOQrySel->Active());
    EXPECT_GT(FrmMain->DBLLBInc->Count(), 3);
    EXPECT_TRUE(FBoxes.empty()) << TakeBox();
}

} // namespace
