// Damaged, read-only and locked database files: each failure names the file and says what is wrong in a
// user's words, and nothing but the test's own writes changes a byte of the file.
#include "DataTestSupport.h"

#include "classlib/data/SqlText.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace {

// Reads the whole file as raw bytes, so a file before and after can be compared with one string
// equality.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file's whole content with exactly these bytes, an empty string leaving a
// zero-length file; the temporary stream closes at the end of the statement, so the bytes are on
// disk before the next line opens the file.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives a file or folder back its write permission when the test ends, so the folder can be removed.
class TReadOnly {
  public:
    // Clears the write bit for owner, group and others at once.
    explicit TReadOnly(std::filesystem::path path) : FPath(std::move(path)) {
        std::filesystem::permissions(FPath, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                 std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
    }
    // Only the owner's write bit comes back; the group and others bits cleared by the constructor
    // stay cleared.
    ~TReadOnly() {
        std::filesystem::permissions(FPath, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    }

  private:
    std::filesystem::path FPath;
};

// Adds to DataFixture a way to turn a failing action into its message text, and the prefixes most
// expected messages start with.
class DataFaults : public DataFixture {
  protected:
    // The message of the EDatabaseError that action raises.
    template <class F>
    std::string Failure(F&& action) {
        // Only EDatabaseError is caught, so any other exception escapes and fails the test; an
        // action that succeeds yields "no error", which an EXPECT_EQ against a message then
        // reports plainly.
        try {
            action();
        } catch (const EDatabaseError& e) {
            return e.Message();
        }
        return "no error";
    }
    // Names the file by its full path in quotes; the trailing space lets each check append only
    // its reason.
    std::string Database() const { return "Il database \"" + DatabaseFile().string() + "\" "; }
    // The prefix of failures raised while opening; the reason follows the colon.
    std::string CannotOpen() const { return "Il database \"" + DatabaseFile().string() + "\" non si può aprire: "; }
    // Nothing but the file itself is left in its folder: no journal, no log.
    void ExpectNoCompanionFiles() const {
        // Every entry in the folder must carry the database file's name; an empty folder passes
        // too, since the loop then checks nothing.
        for (const auto& entry : std::filesystem::directory_iterator(FFolder.Path()))
            EXPECT_EQ(entry.path().filename(), DatabaseFile().filename());
    }
};

// Opening, two queries and a delete of nothing must leave the file byte for byte as it was and
// leave no side file.
TEST_F(DataFaults, OpeningAndBrowsingWriteNothing) {
    const std::string before = Bytes(DatabaseFile());
    FConnection->Open();
    OpenWith(FQryInc, "SELECT * FROM INCANTESIMI WHERE BARDO >= '0' AND BARDO <= '9' ORDER BY INCANTESIMO");
    OpenWith(FQrySel, "SELECT * FROM SELEZIONATI ORDER BY INCANTESIMO");
    // Emptying an empty selection changes no row and so no byte.
    EXPECT_EQ(ExecWith(FQrySel, "DELETE * FROM SELEZIONATI"), 0);
    FConnection->Close();
    // Compared after Close, so anything written at close would show as well.
    EXPECT_EQ(Bytes(DatabaseFile()), before);
    ExpectNoCompanionFiles();
}

// Each case writes bad bytes over the fixture file, expects opening or the first query to fail
// with a message saying what is wrong, and expects the file to keep exactly the bytes written.
TEST_F(DataFaults, FilesThatAreNoDatabaseOrDamagedFailSayingSo) {
    const std::string sample = Bytes(DatabaseFile());
    struct TCase {
        const char* Kind;
        std::string Bytes;
        std::string Message; // of opening the connection, or of reading the catalogue after it
    };
    // The sample's schema lies on pages 1, 9, 10 and 13 of 4 KB; the catalogue's rows after them.
    auto damagedFrom = [&](size_t page) {
        std::string bytes = sample;
        // Overwrites every byte from the start of the given page to the end with a pattern that
        // varies with the offset; pages count from 1, so page 2 starts at byte 4096 and page 14 at
        // 13 × 4096 = 53248, leaving pages 1 to 13, and the schema on them, untouched.
        for (size_t i = (page - 1) * 4096; i < bytes.size(); ++i)
            bytes[i] = char(0xA5 ^ (i & 0xFF));
        return bytes;
    };
    // The message for a file that opens but whose catalogue query fails, the one case expected to
    // get past opening.
    const std::string unread = Database() + "è rovinato: \"SELECT * FROM INCANTESIMI\" non è stato eseguito";
    // Cuts at 60 bytes, at 3 pages (before schema page 9) and at 15 pages (past page 13) are all
    // refused at open, like damage from page 2 on.
    const TCase cases[] = {
        {"zero bytes", "", CannotOpen() + "è vuoto, non è un file di database"},
        {"text", "Questo non è un database.\n", CannotOpen() + "non è un file di database"},
        {"cut inside its header", sample.substr(0, 60), CannotOpen() + "è rovinato"},
        {"cut inside its schema", sample.substr(0, 3 * 4096), CannotOpen() + "è rovinato"},
        {"damaged past page 1", damagedFrom(2), CannotOpen() + "è rovinato"},
        {"cut after its schema", sample.substr(0, 15 * 4096), CannotOpen() + "è rovinato"},
        {"damaged after its schema", damagedFrom(14), unread},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        WriteBytes(DatabaseFile(), c.Bytes);
        // Open and query share one Failure, so a case passes whichever of the two raises, provided
        // the message matches.
        std::string message = Failure([&] {
            FConnection->Open();
            OpenWith(FQryInc, "SELECT * FROM INCANTESIMI");
        });
        EXPECT_EQ(message, c.Message);
        // A failed open must leave the query closed.
        EXPECT_FALSE(FQryInc->Active());
        // Close runs after a failed open too, and must write nothing, since the bytes are compared
        // next.
        FConnection->Close();
        // The file must still hold exactly the bytes written: no failure path rewrites or
        // truncates it.
        EXPECT_EQ(Bytes(DatabaseFile()), c.Bytes);
        ExpectNoCompanionFiles();
    }
}

// Runs twice, first with the file and then with its folder read-only; reads must still work, and
// each kind of write must fail with the cause.
TEST_F(DataFaults, AReadOnlyFileOrFolderIsBrowsedAndEachWriteSaysWhyItFailed) {
    const std::string before = Bytes(DatabaseFile());
    struct TCase {
        std::filesystem::path ReadOnly;
        std::string Why;
    };
    for (const TCase& c : {TCase{DatabaseFile(), "è in sola lettura"},
                           TCase{FFolder.Path(), "è in sola lettura: la sua cartella non si può scrivere"}}) {
        SCOPED_TRACE(c.ReadOnly);
        // Scoped to one iteration: write permission comes back after that iteration's checks,
        // before the next case and before the companion-file check after the loop.
        TReadOnly readOnly(c.ReadOnly);
        OpenWith(FQryInc, "SELECT * FROM INCANTESIMI WHERE BARDO = '1' ORDER BY INCANTESIMO");
        // More than 3 matching rows shows the catalogue was read despite the missing permission.
        EXPECT_GT(FQryInc->RecordCount(), 3);
        EXPECT_EQ(Failure([&] { ExecWith(FQrySel, "DELETE * FROM SELEZIONATI"); }),
                  Database() + c.Why + ": \"DELETE * FROM SELEZIONATI\" non è stato eseguito");

        // A long statement is quoted cut to a readable length.
        const std::string insert = "INSERT INTO SELEZIONATI (LIVELLO, INCANTESIMO, DESCRIZIONE1) VALUES ('1', "
                                   "'Luce', '" + std::string(300, 'x') + "')";
        // The statement is well over 300 characters; the message quotes its first 79, then an
        // ellipsis character.
        std::string message = Failure([&] { ExecWith(FQrySel, insert); });
        EXPECT_EQ(message, Database() + c.Why + ": \"" + insert.substr(0, 79) + "\u2026\" non è stato eseguito");

        // An edit through the catalogue fails at its post and stays pending.
        FQryInc->Edit();
        FQryInc->FieldByName("AREA").SetAsString("Ovunque");
        // Only the prefix with the cause must appear somewhere in the message; the rest is not
        // checked.
        EXPECT_NE(Failure([&] { FQryInc->Post(); }).find(Database() + c.Why), std::string::npos);
        // The failed post leaves the record in dsEdit; Cancel drops the change before Close, so
        // nothing is left pending for the next case.
        EXPECT_EQ(FQryInc->State(), dsEdit);
        FQryInc->Cancel();
        FConnection->Close();
        // Compared while the permission is still off, before readOnly restores it at the end of
        // the iteration.
        EXPECT_EQ(Bytes(DatabaseFile()), before);
    }
    ExpectNoCompanionFiles();
}

// Another SQLite handle holds the write lock with an uncommitted insert; this connection must
// still read, fail its write as locked, and leave the file unchanged.
TEST_F(DataFaults, ADatabaseLockedByAnotherWriterIsReadButNotWritten) {
    FConnection->Open();
    sqlite3* other = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so a wrong path fails here instead of creating a new
    // file.
    ASSERT_EQ(sqlite3_open_v2(DatabaseFile().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, and the insert stays uncommitted until the
    // ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO SELEZIONATI (INCANTESIMO) VALUES ('Altrui')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Read while the other transaction is open; after its rollback the file must match these
    // bytes.
    const std::string before = Bytes(DatabaseFile());
    OpenWith(FQrySel, "SELECT * FROM SELEZIONATI");
    EXPECT_EQ(FQrySel->RecordCount(), 0) << "the other program's row is not committed";
    EXPECT_EQ(Failure([&] { ExecWith(FQrySel, "DELETE * FROM SELEZIONATI"); }),
              Database() + "è bloccato da un altro programma: \"DELETE * FROM SELEZIONATI\" non è stato eseguito");
    // The rollback drops the other handle's insert and lock before the handle closes; the return
    // codes here are not checked.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(other);
    FConnection->Close();
    EXPECT_EQ(Bytes(DatabaseFile()), before);
}

TEST_F(DataFaults, AnEditOfARowAnotherProgramDeletedSaysSoAndKeepsTheEdit) {
    OpenWith(FQryInc, "SELECT * FROM INCANTESIMI ORDER BY INCANTESIMO");
    // The first row by INCANTESIMO; its name selects the row the other handle deletes.
    const std::string name = FQryInc->FieldByName("INCANTESIMO").AsString();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(DatabaseFile().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::string remove = "DELETE FROM INCANTESIMI WHERE INCANTESIMO = '" + name + "'";
    // Outside a transaction the delete commits at once, and the handle is closed before this query
    // edits.
    ASSERT_EQ(sqlite3_exec(other, remove.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(other);
    FQryInc->Edit();
    FQryInc->FieldByName("AREA").SetAsString("nuova area");
    // The message names the query component and the table, and says another program removed the
    // row.
    EXPECT_EQ(Failure([&] { FQryInc->Post(); }),
              "ADOQryInc: la riga da aggiornare non è più nella tabella INCANTESIMI (cancellata da un altro programma)");
    EXPECT_EQ(FQryInc->FieldByName("AREA").AsString(), "nuova area") << "the typed value is kept";
}

TEST_F(DataFaults, ADatabaseDeletedOrReplacedWhileOpenIsSaidToBeGoneNotReadOnly) {
    RawExec(DatabaseFile(), "INSERT INTO SELEZIONATI (INCANTESIMO) VALUES ('Luce')"); // a delete then writes
    const std::string sample = Bytes(DatabaseFile());
    const std::filesystem::path copy = FFolder.Path() / "copia.mdb";
    // The same message is expected whether the file was removed or replaced by a rename.
    const std::string gone = "non c'è più (cancellato o sostituito da un altro file)";
    // Runs the deleted case first, then the replaced one.
    for (bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "renamed over" : "deleted");
        OpenWith(FQrySel, "SELECT * FROM SELEZIONATI");
        if (replaced) {
            // The copy holds the same bytes as the original; the rename puts a different file at
            // the same path while the query is open.
            WriteBytes(copy, sample);
            std::filesystem::rename(copy, DatabaseFile());
        } else {
            std::filesystem::remove(DatabaseFile());
        }
        // The failing delete must report the file as gone, not as read-only.
        EXPECT_EQ(Failure([&] { ExecWith(FQrySel, "DELETE * FROM SELEZIONATI"); }),
                  Database() + gone + ": \"DELETE * FROM SELEZIONATI\" non è stato eseguito");
        FConnection->Close();
        // In the deleted case the file is written back, so the byte check and the next case have
        // one; in the replaced case the new file must still hold the copy's bytes, so the failed
        // delete wrote nothing to it.
        if (!replaced) WriteBytes(DatabaseFile(), sample);
        EXPECT_EQ(Bytes(DatabaseFile()), sample);
    }
}

TEST_F(DataFaults, AMissingTableOrColumnIsNamed) {
    // The catalogue's indexes hold every column.
    RawExec(DatabaseFile(), "DROP TABLE SELEZIONATI; "
            "DROP INDEX INCANTESIMI_BARDO; DROP INDEX INCANTESIMI_CHIERICO; DROP INDEX INCANTESIMI_DRUIDO; "
            "DROP INDEX INCANTESIMI_MAGO_STREGONE; DROP INDEX INCANTESIMI_PALADINO; DROP INDEX INCANTESIMI_RANGER; "
            "ALTER TABLE INCANTESIMI DROP COLUMN DESCRIZIONE");
    // Read after the setup changes, so the check at the end covers only the failing statements.
    const std::string before = Bytes(DatabaseFile());
    // Missing table first, then a missing column in a select, then a missing column in an insert,
    // where the table is named too.
    EXPECT_EQ(Failure([&] { OpenWith(FQrySel, "SELECT * FROM SELEZIONATI ORDER BY INCANTESIMO"); }),
              Database() + "non ha la tabella SELEZIONATI: \"SELECT * FROM SELEZIONATI ORDER BY INCANTESIMO\" non è stato eseguito");
    EXPECT_EQ(Failure([&] { OpenWith(FQryInc, "SELECT * FROM INCANTESIMI WHERE DESCRIZIONE = ''"); }),
              Database() + "non ha la colonna DESCRIZIONE: \"SELECT * FROM INCANTESIMI WHERE DESCRIZIONE = ''\" non è stato eseguito");
    EXPECT_EQ(Failure([&] { ExecWith(FQryInc, "INSERT INTO INCANTESIMI (DESCRIZIONE) VALUES ('1')"); }),
              Database() + "non ha la colonna DESCRIZIONE nella tabella INCANTESIMI: \"INSERT INTO INCANTESIMI "
                           "(DESCRIZIONE) VALUES ('1')\" non è stato eseguito");
    // What is not about the file keeps the engine's words.
    EXPECT_EQ(Failure([&] { OpenWith(FQryInc, "SELECT * FROM INCANTESIMI WHERE"); }),
              Database() + "ha rifiutato \"SELECT * FROM INCANTESIMI WHERE\": incomplete input");
    // Each failure above must have written nothing.
    FConnection->Close();
    EXPECT_EQ(Bytes(DatabaseFile()), before);
}

TEST_F(DataFaults, ANulInsideATextValueIsKeptByTheFields) {
    int64_t id = AddSpell("Nullo", "Z");
    // The two literals joined with char(0) store a NUL inside the value.
    RawExec(DatabaseFile(), "UPDATE INCANTESIMI SET DESCRIZIONE = 'prima' || char(0) || 'dopo' WHERE ID = " +
                                std::to_string(id));
    const std::string before = Bytes(DatabaseFile());
    OpenWith(FQryInc, "SELECT * FROM INCANTESIMI WHERE BARDO = 'Z'");
    ASSERT_EQ(FQryInc->RecordCount(), 1);
    // Built with an explicit length of 10 (5 for "prima", the NUL, 4 for "dopo"), since a plain
    // literal would end at the NUL.
    EXPECT_EQ(FQryInc->FieldByName("DESCRIZIONE").AsString(), std::string("prima\0dopo", 10));
    FConnection->Close();
    EXPECT_EQ(Bytes(DatabaseFile()), before);
}

} // namespace

namespace {

// A literal holding a NUL reaches the engine as its pieces joined by char(0): stored whole and found whole.
TEST_F(DataFaults, ALiteralHoldingANulIsStoredWhole) {
    using namespace std::string_literals;
    // "DELETE *" becomes "DELETE", and the literal a, NUL, an escaped quote, b, NUL is split at
    // each NUL into 'a', '''b' and a trailing empty '', joined by char(0) inside parentheses;
    // B='c' holds no NUL and stays as it is.
    EXPECT_EQ(TranslateStatement("DELETE * FROM T WHERE A='a\0''b\0' OR B='c'"s),
              "DELETE FROM T WHERE A=('a'||char(0)||'''b'||char(0)||'') OR B='c'");
    // Without a closing quote no literal is split, so the text comes back unchanged, NUL and all.
    EXPECT_EQ(TranslateStatement("SELECT 'x\0"s), "SELECT 'x\0"s) << "an open literal stays as it is";
    // The s suffix keeps the embedded NULs; from a plain literal the std::string would end at the
    // first NUL.
    ExecWith(FQrySel, "INSERT INTO SELEZIONATI (INCANTESIMO, DESCRIZIONE1) VALUES ('Nul\0lo', 'Pri\0ma''s\0')"s);
    // Read through a separate raw connection with hex(), so the 00 bytes show each NUL stored
    // inside both values, the trailing one of DESCRIZIONE1 included.
    EXPECT_EQ(RawText(DatabaseFile(), "SELECT hex(INCANTESIMO) || '/' || hex(DESCRIZIONE1) FROM SELEZIONATI"),
              "4E756C006C6F/507269006D61277300");
    // The NUL literal in the WHERE clause is translated the same way, so the lookup matches the
    // stored value exactly.
    OpenWith(FQrySel, "SELECT * FROM SELEZIONATI WHERE INCANTESIMO = 'Nul\0lo'"s);
    ASSERT_EQ(FQrySel->RecordCount(), 1);
    EXPECT_EQ(FQrySel->FieldByName("DESCRIZIONE1").AsString(), "Pri\0ma's\0"s);
}

TEST_F(DataFaults, AStatementHoldingANulIsNotRunCut) {
    const std::string before = Bytes(DatabaseFile());
    // 47 characters up to the closing quote after a, the NUL, then 8 more make 56; the length is
    // given because the text would otherwise end at the NUL.
    const std::string statement("DELETE * FROM SELEZIONATI WHERE INCANTESIMO='a'\0' OR 1=1", 56);
    // Here the NUL lies outside any literal, so nothing is joined with char(0) and the whole
    // statement is refused; the message shows the NUL as a visible symbol.
    EXPECT_EQ(Failure([&] { ExecWith(FQrySel, statement); }),
              "L'istruzione contiene un carattere NUL e non è stata eseguita: \"DELETE * FROM SELEZIONATI WHERE "
              "INCANTESIMO='a'\u2400' OR 1=1\"");
    FConnection->Close();
    // No row was deleted, not even by the part before the NUL.
    EXPECT_EQ(Bytes(DatabaseFile()), before);
}

} // namespace
