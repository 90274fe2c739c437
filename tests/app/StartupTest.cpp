/*
 * Runs the whole program through the fixture and checks three things: start-up against a file that
 * holds a leftover selection, the order in which closing shuts the two queries and the connection,
 * and start-up with no database in the current folder. TakeStatements gives the SQL the program
 * ran, in order. Pump delivers queued messages, so close-time handlers fire before the checks. The
 * missing-database case has its own fixture, which sets up the window system and a message-box
 * hook by hand and undoes both in reverse order.
 */
#include "AppFixture.h"

#include "app/Vmr.h"
#include "classlib/data/ADOConnection.h"
#include "classlib/data/ADOQuery.h"
#include "classlib/data/Field.h"
#include "skin/TAVComboBox.h"

using Statements = std::vector<std::string>;

TEST_F(AppTest, StartUpEmptiesTheSelectionAndOpensBardoAtAllLevels) {
    // The row is written straight into the file before Start, so only the DELETE run at start-up
    // can explain the empty selection checked below.
    RawExec(DatabaseFile(), "INSERT INTO SELEZIONATI (LIVELLO, INCANTESIMO) VALUES ('1', 'Rimasto da ieri')");
    Start();

    // The DELETE comes first. The selection is then opened once plain and once more, ordered by
    // name, after the catalogue, whose filter compares BARDO as text.
    EXPECT_EQ(TakeStatements(), (Statements{"DELETE * FROM SELEZIONATI", "SELECT * FROM SELEZIONATI",
                                            "SELECT * FROM INCANTESIMI WHERE BARDO >= '0' AND BARDO <= '9' "
                                            "ORDER BY INCANTESIMO",
                                            "SELECT * FROM SELEZIONATI ORDER BY INCANTESIMO"}));
    EXPECT_TRUE(SelectedNames().empty());
    EXPECT_TRUE(FrmMain->ADOQrySel->Active());
    EXPECT_EQ(FrmMain->ADOQrySel->RecordCount(), 0);
    // The level reads "10" while the catalogue filter spans '0' to '9'.
    EXPECT_EQ(FrmMain->GetLivello(), "10");
    EXPECT_EQ(FrmMain->GetClasse(), "BARDO");
    EXPECT_EQ(FrmMain->GetOrdine(), "INCANTESIMO");
    EXPECT_EQ(FrmMain->CmBIncantatore->Text(), "Bardo");

    // Every spell whose Bardo level lies between "0" and "9" as text, by name ignoring case.
    std::vector<std::string> expected;
    // The expected names are read from the file itself and sorted with NOCASE. A NULL name becomes
    // an empty string so the lists can still be compared.
    for (const auto& name : RawColumn(DatabaseFile(), "SELECT INCANTESIMO FROM INCANTESIMI WHERE BARDO BETWEEN "
                                                      "'0' AND '9' ORDER BY INCANTESIMO COLLATE NOCASE"))
        expected.push_back(name.value_or(""));
    std::vector<std::string> listed;
    TADOQuery* catalogue = FrmMain->ADOQryInc;
    for (catalogue->First(); !catalogue->Eof(); catalogue->Next())
        listed.push_back(catalogue->FieldByName("INCANTESIMO").AsString());
    EXPECT_EQ(listed, expected);
    // More than ten names keeps the comparison from passing on a nearly empty catalogue.
    EXPECT_GT(listed.size(), 10u);

    // The frame sizes the window, not the layout's own size and constraints.
    EXPECT_EQ(FrmMain->Left(), 207);
    EXPECT_EQ(FrmMain->Top(), 115);
    EXPECT_EQ(FrmMain->Width(), 701);
    EXPECT_EQ(FrmMain->Height(), 562);
    EXPECT_EQ(FrmMain->Constraints()->MinWidth(), 130);
    EXPECT_EQ(FrmMain->Constraints()->MinHeight(), 50);
    EXPECT_TRUE(FrmMain->Visible());
    EXPECT_FALSE(FrmAbout->Visible());
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(AppTest, ClosingClosesTheSelectionThenTheCatalogueThenTheConnection) {
    Start();
    std::vector<std::string> order;
    // The handlers are set after Start, so whatever start-up opened or closed is not logged.
    FrmMain->ADOQrySel->AfterClose = [&](TDataSet*) { order.push_back("selezione"); };
    FrmMain->ADOQryInc->AfterClose = [&](TDataSet*) { order.push_back("catalogo"); };
    FrmMain->ADOConnection->AfterDisconnect = [&](TObject*) { order.push_back("connessione"); };
    FrmMain->Close();
    Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"selezione", "catalogo", "connessione"}));
}

TEST_F(AppTest, ClosingSkipsAQueryThatIsAlreadyClosed) {
    Start();
    // Closed before its handler is set, so any further close during shutdown would log
    // "selezione".
    FrmMain->ADOQrySel->Close();
    std::vector<std::string> order;
    FrmMain->ADOQrySel->AfterClose = [&](TDataSet*) { order.push_back("selezione"); };
    FrmMain->ADOQryInc->AfterClose = [&](TDataSet*) { order.push_back("catalogo"); };
    FrmMain->Close();
    Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"catalogo"}));
    EXPECT_FALSE(FrmMain->ADOConnection->Connected());
}

// Without the database the program ends with an error that names the file: no window, no file made.
class MissingDatabase : public ::testing::Test {
  protected:
    THeadlessHost FHost;
    TTemporaryFolder FFolder;
};

TEST_F(MissingDatabase, StartUpEndsWithTheErrorNamingTheFullPath) {
    // Makes the empty temporary folder current for the test's scope, and the expected message says
    // the program looks for the file there.
    TCurrentFolder current(FFolder.Path());
    InitWindowSystem(FHost);
    std::vector<TMessageBoxRequest> boxes;
    // Each box is recorded. While a box shows, no top-level window may exist. The hook answers
    // IDOK as if the user had confirmed.
    TMessageBoxHook previous = SetMessageBoxHook([&](const TMessageBoxRequest& r) -> std::optional<int> {
        boxes.push_back(r);
        EXPECT_TRUE(GetTopLevelWindows().empty()) << "no window shows behind the error";
        return IDOK;
    });
    EXPECT_NE(RunVmr(), 0);
    // The hook is restored and the window system shut down before any ASSERT, so a failed check
    // cannot leave them in place.
    SetMessageBoxHook(std::move(previous));
    ShutdownWindowSystem();

    ASSERT_EQ(boxes.size(), 1u);
    // canonical gives the folder's resolved full path for the comparison.
    const std::string path = (std::filesystem::canonical(FFolder.Path()) / "Incantesimi.mdb").string();
    // The connection's own words, without the layout's line and item, saying where the file is looked for;
    // the box is titled with the program's name.
    EXPECT_EQ(boxes[0].Text, "Il database \"" + path + "\" non si può aprire: non esiste (il programma lo cerca "
                             "nella cartella corrente, quella da cui è avviato)");
    EXPECT_EQ(boxes[0].Caption, "Il Velmarune");
    // The folder is still empty, so the failed open created no file.
    EXPECT_TRUE(std::filesystem::is_empty(FFolder.Path()));
    EXPECT_EQ(Application, nullptr);
    EXPECT_EQ(FrmMain, nullptr);
}
