/*
 * Runs the main window's catalogue and selection of spells by keeping three strings of view state
 * (the level, the class column and the sort column) and building the SQL text of two ADO queries
 * from them: the catalogue filtered on one class column and a level, and the SELEZIONATI table
 * filtered on the level and sorted. The level and sort buttons pass through SetLivello or
 * SetOrdine into ChangeView, which sets the state and requeries, and puts the old state back if
 * the requery fails. Adding and deleting selection rows briefly replace the selection query's text
 * through WithSelectionText, which then restores the browse text and reopens it. FormCreate
 * connects, empties the selection and opens both lists in that order. FormClose posts or drops
 * pending edits before closing the queries and the connection.
 */
#include "app/UMain.h"

#include "app/UAbout.h"
#include "app/ULibro.h"
#include "classlib/Application.h"
#include "classlib/Label.h"
#include "classlib/MenuItem.h"
#include "classlib/Panel.h"
#include "classlib/SysUtils.h"
#include "classlib/data/ADOConnection.h"
#include "classlib/data/ADOQuery.h"
#include "classlib/data/DataSource.h"
#include "classlib/dbctrls/DBCtrlGrid.h"
#include "classlib/dbctrls/DBText.h"
#include "platform/Exception.h"
#include "platform/MessageBox.h"
#include "skin/TAVButton.h"
#include "skin/TAVComboBox.h"
#include "skin/TAVDBCtrls.h"
#include "skin/TAVForm.h"
#include "skin/TAVImagePanel.h"
#include "skin/TAVPopupMenu.h"

#include <algorithm>
#include <array>

// Filled in at start-up by Application->CreateForm(FrmMain); code outside this form, such as the
// benchmark, reaches the window through it.
TFrmMain* FrmMain = nullptr;

namespace {

// A level that no digit button gives, used as the marker for all levels: SelectInc, SelectSel and
// Cancellatutti1Click test for it instead of putting it into a WHERE clause.
const std::string AllLevels = "10";
// The class column names, used for two things: the list that CmBIncantatoreChange accepts, and the
// order that LevelOfCurrentClass pairs with its level edits, so the two orders must stay aligned.
// FClasse goes unquoted into SQL as a column name, so only these values should reach it.
const std::array<std::string, 6> ClassKeys{"BARDO", "CHIERICO", "DRUIDO", "MAGO_STREGONE", "PALADINO", "RANGER"};

// A value between single quotes stays one literal when each of its apostrophes is doubled.
std::string Literal(const std::string& value) {
    std::string doubled;
    doubled.reserve(value.size());
    for (char c : value) {
        doubled += c;
        // For example, dell'incantatore becomes dell''incantatore, which SQL reads back as the
        // single apostrophe.
        if (c == '\'') doubled += '\'';
    }
    return doubled;
}

// Gives an unquoted boolean literal, which InsertStatement writes as is for the yes/no columns.
std::string YesNo(const TtavDBCheckBox* box) { return box->Checked() ? "True" : "False"; }

} // namespace

// Binds each name string to a field or handler by name, so each string must match the name the
// layout uses for that component or event.
void TFrmMain::PublishProperties(TPublisher<TFrmMain>& p) {
    p.Field("tavForm1", &TFrmMain::tavForm1);
    p.Field("Panel1", &TFrmMain::Panel1);
    p.Field("Classe", &TFrmMain::Classe);
    p.Field("CmBIncantatore", &TFrmMain::CmBIncantatore);
    p.Field("BttT", &TFrmMain::BttT);
    p.Field("Btt0", &TFrmMain::Btt0);
    p.Field("Btt1", &TFrmMain::Btt1);
    p.Field("Btt2", &TFrmMain::Btt2);
    p.Field("Btt3", &TFrmMain::Btt3);
    p.Field("Btt4", &TFrmMain::Btt4);
    p.Field("Btt5", &TFrmMain::Btt5);
    p.Field("Btt6", &TFrmMain::Btt6);
    p.Field("Btt7", &TFrmMain::Btt7);
    p.Field("Btt8", &TFrmMain::Btt8);
    p.Field("Btt9", &TFrmMain::Btt9);
    p.Field("tavPanel4", &TFrmMain::tavPanel4);
    p.Field("DBLLBInc", &TFrmMain::DBLLBInc);
    p.Field("Panel2", &TFrmMain::Panel2);
    p.Field("tavPanel2", &TFrmMain::tavPanel2);
    p.Field("DBTInc", &TFrmMain::DBTInc);
    p.Field("DBTScuola", &TFrmMain::DBTScuola);
    p.Field("Label8", &TFrmMain::Label8);
    p.Field("Label9", &TFrmMain::Label9);
    p.Field("Label10", &TFrmMain::Label10);
    p.Field("Label11", &TFrmMain::Label11);
    p.Field("Label12", &TFrmMain::Label12);
    p.Field("Label13", &TFrmMain::Label13);
    p.Field("Label1", &TFrmMain::Label1);
    p.Field("Label2", &TFrmMain::Label2);
    p.Field("Label3", &TFrmMain::Label3);
    p.Field("Label4", &TFrmMain::Label4);
    p.Field("Label5", &TFrmMain::Label5);
    p.Field("Label6", &TFrmMain::Label6);
    p.Field("Label7", &TFrmMain::Label7);
    p.Field("DBEBersaglio", &TFrmMain::DBEBersaglio);
    p.Field("DBETempo", &TFrmMain::DBETempo);
    p.Field("DBEDurata", &TFrmMain::DBEDurata);
    p.Field("DBERaggio", &TFrmMain::DBERaggio);
    p.Field("DBEArea", &TFrmMain::DBEArea);
    p.Field("DBETS", &TFrmMain::DBETS);
    p.Field("DBEPagina", &TFrmMain::DBEPagina);
    p.Field("DBELivBar", &TFrmMain::DBELivBar);
    p.Field("DBELivChi", &TFrmMain::DBELivChi);
    p.Field("DBELivDru", &TFrmMain::DBELivDru);
    p.Field("DBELivM_S", &TFrmMain::DBELivM_S);
    p.Field("DBELivPal", &TFrmMain::DBELivPal);
    p.Field("DBELivRan", &TFrmMain::DBELivRan);
    p.Field("DBCBRI", &TFrmMain::DBCBRI);
    p.Field("DBCBV", &TFrmMain::DBCBV);
    p.Field("DBCBS", &TFrmMain::DBCBS);
    p.Field("DBCBM", &TFrmMain::DBCBM);
    p.Field("DBCBF", &TFrmMain::DBCBF);
    p.Field("DBCBFD", &TFrmMain::DBCBFD);
    p.Field("DBCBPE", &TFrmMain::DBCBPE);
    p.Field("DBMDescrizione", &TFrmMain::DBMDescrizione);
    p.Field("tavPanel1", &TFrmMain::tavPanel1);
    p.Field("Panel3", &TFrmMain::Panel3);
    p.Field("BttOrdLivello", &TFrmMain::BttOrdLivello);
    p.Field("BttOrdInc", &TFrmMain::BttOrdInc);
    p.Field("BttOrdScuola", &TFrmMain::BttOrdScuola);
    p.Field("DBCGSelezionati", &TFrmMain::DBCGSelezionati);
    p.Field("DBTLivello", &TFrmMain::DBTLivello);
    p.Field("DBTIncSel", &TFrmMain::DBTIncSel);
    p.Field("DBTScuSel", &TFrmMain::DBTScuSel);
    p.Field("tavButton1", &TFrmMain::tavButton1);
    p.Field("tavButton2", &TFrmMain::tavButton2);
    p.Field("ADOConnection", &TFrmMain::ADOConnection);
    p.Field("ADOQryInc", &TFrmMain::ADOQryInc);
    p.Field("DtSInc", &TFrmMain::DtSInc);
    p.Field("ADOQrySel", &TFrmMain::ADOQrySel);
    p.Field("DtSSel", &TFrmMain::DtSSel);
    p.Field("tavPopupMenu1", &TFrmMain::tavPopupMenu1);
    p.Field("Cancellaselezione1", &TFrmMain::Cancellaselezione1);
    p.Field("Cancellatutti1", &TFrmMain::Cancellatutti1);
    p.Method("FormCreate", &TFrmMain::FormCreate);
    p.Method("FormClose", &TFrmMain::FormClose);
    p.Method("SelectInc", &TFrmMain::SelectInc);
    p.Method("CmBIncantatoreChange", &TFrmMain::CmBIncantatoreChange);
    p.Method("BttTClick", &TFrmMain::BttTClick);
    p.Method("Btt0Click", &TFrmMain::Btt0Click);
    p.Method("Btt1Click", &TFrmMain::Btt1Click);
    p.Method("Btt2Click", &TFrmMain::Btt2Click);
    p.Method("Btt3Click", &TFrmMain::Btt3Click);
    p.Method("Btt4Click", &TFrmMain::Btt4Click);
    p.Method("Btt5Click", &TFrmMain::Btt5Click);
    p.Method("Btt6Click", &TFrmMain::Btt6Click);
    p.Method("Btt7Click", &TFrmMain::Btt7Click);
    p.Method("Btt8Click", &TFrmMain::Btt8Click);
    p.Method("Btt9Click", &TFrmMain::Btt9Click);
    p.Method("DBEBersaglioKeyPress", &TFrmMain::DBEBersaglioKeyPress);
    p.Method("DBETempoKeyPress", &TFrmMain::DBETempoKeyPress);
    p.Method("DBEDurataKeyPress", &TFrmMain::DBEDurataKeyPress);
    p.Method("DBERaggioKeyPress", &TFrmMain::DBERaggioKeyPress);
    p.Method("DBEAreaKeyPress", &TFrmMain::DBEAreaKeyPress);
    p.Method("DBETSKeyPress", &TFrmMain::DBETSKeyPress);
    p.Method("DBEPaginaKeyPress", &TFrmMain::DBEPaginaKeyPress);
    p.Method("DBELivBarKeyPress", &TFrmMain::DBELivBarKeyPress);
    p.Method("DBELivChiKeyPress", &TFrmMain::DBELivChiKeyPress);
    p.Method("DBELivDruKeyPress", &TFrmMain::DBELivDruKeyPress);
    p.Method("DBELivM_SKeyPress", &TFrmMain::DBELivM_SKeyPress);
    p.Method("DBELivPalKeyPress", &TFrmMain::DBELivPalKeyPress);
    p.Method("DBELivRanKeyPress", &TFrmMain::DBELivRanKeyPress);
    p.Method("DBMDescrizioneKeyPress", &TFrmMain::DBMDescrizioneKeyPress);
    p.Method("CambiaCarattere", &TFrmMain::CambiaCarattere);
    p.Method("SelectSel", &TFrmMain::SelectSel);
    p.Method("DBLLBIncDblClick", &TFrmMain::DBLLBIncDblClick);
    p.Method("DBLLBIncKeyUp", &TFrmMain::DBLLBIncKeyUp);
    p.Method("BttOrdLivelloClick", &TFrmMain::BttOrdLivelloClick);
    p.Method("BttOrdIncClick", &TFrmMain::BttOrdIncClick);
    p.Method("BttOrdScuolaClick", &TFrmMain::BttOrdScuolaClick);
    p.Method("Cancellaselezione1Click", &TFrmMain::Cancellaselezione1Click);
    p.Method("Cancellatutti1Click", &TFrmMain::Cancellatutti1Click);
    p.Method("tavButton1Click", &TFrmMain::tavButton1Click);
    p.Method("tavButton2Click", &TFrmMain::tavButton2Click);
}

// ---- start and end ---------------------------------------------------------------------------------------

void TFrmMain::FormCreate(TObject* sender) {
    // FClasse is set to BARDO just below rather than read from the combo, so the first item and
    // that key must name the same class for the list to match what the combo shows.
    CmBIncantatore->SetItemIndex(0);
    FLivello = AllLevels;
    FClasse = "BARDO";
    FOrdine = "INCANTESIMO";
    // Connecting is not guarded, unlike the two steps below, so a database that cannot be opened
    // makes FormCreate fail.
    ADOConnection->SetConnected(true);
    // Each step is shown its own failure and the next still runs: a read-only database, whose emptying of
    // the selection fails, can still be browsed.
    GuardBoundary(this, [&] { Cancellatutti1Click(sender); });
    GuardBoundary(this, [&] { SelectInc(); });
    // Left outside a guard, so a selection that cannot be read makes FormCreate fail.
    SelectSel();
}

void TFrmMain::FormClose(TObject*, TCloseAction& action) {
    if (!SaveOrDropPendingEdits()) {
        // caNone keeps the window open with the edit still pending, so the user can try to close
        // again.
        action = caNone;
        return;
    }
    // Both queries are closed before the connection they use.
    if (ADOQrySel->Active()) ADOQrySel->Close();
    if (ADOQryInc->Active()) ADOQryInc->Close();
    if (ADOConnection->Connected()) ADOConnection->SetConnected(false);
}

// When the database will not take what was typed, the user chooses: keep the window and the edit (a lock may
// go away), or close without it, so that a read-only database never keeps the program from ending. An end
// asked from outside cannot ask: its failure goes on to the error output.
bool TFrmMain::SaveOrDropPendingEdits() {
    // The selection is checked before the catalogue; if the user refuses to drop an edit in the
    // selection, the catalogue is not checked at all.
    for (TADOQuery* query : {ADOQrySel, ADOQryInc}) {
        if (!query->Active()) continue;
        try {
            // Posts a pending edit; if the database refuses it, this throws.
            query->CheckBrowseMode();
        } catch (const std::exception& e) {
            // There is no dialog while the application is missing or ending, so the failure is
            // rethrown.
            if (!Application || Application->Terminated()) throw;
            const std::string text = std::string(e.what()) +
                                     "\n\nChiudere comunque? Quello che è stato scritto e non salvato andrà perso.";
            // MB_DEFBUTTON2 makes No the default, so Enter keeps the window; only Yes cancels this
            // query's edit and moves on to the next query.
            if (MessageBox(Handle(), text, Application->Title(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
                return false;
            query->Cancel();
        }
    }
    return true;
}

// ---- catalogue -------------------------------------------------------------------------------------------

void TFrmMain::SelectInc() {
    // With no class column there is nothing to filter on, and the query is left as it was.
    if (FClasse.empty()) return;
    if (ADOQryInc->Active()) ADOQryInc->Close();
    ADOQryInc->SQL()->Clear();
    // Example: FClasse MAGO_STREGONE and FLivello 3 give WHERE MAGO_STREGONE = '3'. For all
    // levels, the text range '0' to '9' keeps rows that have a value for the class, and leaves out
    // rows whose value is empty or null.
    if (FLivello != AllLevels)
        ADOQryInc->SQL()->Add("SELECT * FROM INCANTESIMI WHERE " + FClasse + " = '" + FLivello +
                              "' ORDER BY INCANTESIMO");
    else
        ADOQryInc->SQL()->Add("SELECT * FROM INCANTESIMI WHERE " + FClasse + " >= '0' AND " + FClasse +
                              " <= '9' ORDER BY INCANTESIMO");
    ADOQryInc->Open();
}

void TFrmMain::CmBIncantatoreChange(TObject*) {
    // A typed druido becomes DRUIDO and is accepted.
    const std::string key = UpperCase(CmBIncantatore->Text());
    // Text that is not a whole key, such as a name still being typed, is ignored, so FClasse keeps
    // its previous column.
    if (std::find(ClassKeys.begin(), ClassKeys.end(), key) == ClassKeys.end()) return;
    // Choosing the same class again does not requery.
    if (key == FClasse) return;
    FClasse = key;
    SelectInc();
}

void TFrmMain::SetLivello(const std::string& livello) {
    // The button is skipped only when both lists are open; after a failed requery has left one
    // closed, pressing the same button rebuilds both.
    if (FLivello == livello && ADOQryInc->Active() && ADOQrySel->Active()) return;
    ChangeView(FLivello, livello, [this] {
        SelectInc();
        SelectSel();
    });
}

void TFrmMain::ChangeView(std::string& state, const std::string& value, const std::function<void()>& requery) {
    // Example: FLivello 3, button 5 pressed. The state becomes 5; if the requery throws, the state
    // goes back to 3, the queries are rebuilt for 3, and the first failure is rethrown. In
    // SetLivello, SelectInc may already have shown level 5 before SelectSel failed, which is why
    // both are rebuilt.
    const std::string previous = state;
    state = value;
    try {
        requery();
    } catch (...) {
        // A change that failed is not in force: the same button tries again, and the lists show the previous
        // view where the database lets it be read.
        state = previous;
        try {
            // A failure of type Exception from this second attempt is dropped, so the caller sees
            // the original one.
            requery();
        } catch (const Exception&) {
        }
        throw;
    }
}

// BttT gives the all-levels marker; the others give their digit.
void TFrmMain::BttTClick(TObject*) { SetLivello(AllLevels); }
void TFrmMain::Btt0Click(TObject*) { SetLivello("0"); }
void TFrmMain::Btt1Click(TObject*) { SetLivello("1"); }
void TFrmMain::Btt2Click(TObject*) { SetLivello("2"); }
void TFrmMain::Btt3Click(TObject*) { SetLivello("3"); }
void TFrmMain::Btt4Click(TObject*) { SetLivello("4"); }
void TFrmMain::Btt5Click(TObject*) { SetLivello("5"); }
void TFrmMain::Btt6Click(TObject*) { SetLivello("6"); }
void TFrmMain::Btt7Click(TObject*) { SetLivello("7"); }
void TFrmMain::Btt8Click(TObject*) { SetLivello("8"); }
void TFrmMain::Btt9Click(TObject*) { SetLivello("9"); }

void TFrmMain::CambiaCarattere(char32_t& key) {
    // The key is replaced before it reaches the edit, so the stored text holds U+2019 instead of
    // an apostrophe.
    if (key == U'\'') key = U'\u2019';
}

// Every edit and the memo share the one rule in CambiaCarattere.
void TFrmMain::DBEBersaglioKeyPress(TObject*, char32_t& key) { CambiaCarattere(key); }
void TFrmMain::DBETempoKeyPress(TObject*, char32_t& key) { CambiaCarattere(key); }
void TFrmMain::DBEDurataKeyPress(TObject*, char32_t& key) { CambiaCarattere(key); }
void TFrmMain::DBERaggioKeyPress(TObject*, char32_t& key) { CambiaCarattere(key); }
void TFrmMain::DBEAreaKeyPress(TObject*, char32_t& key) { CambiaCarattere(key); }
void TFrmMain::DBETSKeyPress(TObject*, char32_t& key) { CambiaCarattere(key); }
void TFrmMain::DBEPaginaKeyPress(TObject*, char32_t& key) { CambiaCarattere(key); }
void TFrmMain::DBELivBarKeyPress(TObject*, char32_t& key) { CambiaCarattere(key); }
void TFrmMain::DBELivChiKeyPress(TObject*, char32_t& key) { CambiaCarattere(key); }
void TFrmMain::DBELivDruKeyPress(TObject*, char32_t& key) { CambiaCarattere(key); }
void TFrmMain::DBELivM_SKeyPress(TObject*, char32_t& key) { CambiaCarattere(key); }
void TFrmMain::DBELivPalKeyPress(TObject*, char32_t& key) { CambiaCarattere(key); }
void TFrmMain::DBELivRanKeyPress(TObject*, char32_t& key) { CambiaCarattere(key); }
void TFrmMain::DBMDescrizioneKeyPress(TObject*, char32_t& key) { CambiaCarattere(key); }

// ---- selection -------------------------------------------------------------------------------------------

void TFrmMain::SelectSel() {
    if (FClasse.empty()) return;
    if (ADOQrySel->Active()) ADOQrySel->Close();
    ADOQrySel->SQL()->Clear();
    // Example: FLivello 2 and FOrdine SCUOLA give WHERE LIVELLO = '2' ORDER BY SCUOLA. FOrdine
    // goes in unquoted; it comes only from the fixed strings of the sort buttons and
    // tavButton1Click.
    if (FLivello != AllLevels)
        ADOQrySel->SQL()->Add("SELECT * FROM SELEZIONATI WHERE LIVELLO = '" + FLivello + "' ORDER BY " + FOrdine);
    else
        ADOQrySel->SQL()->Add("SELECT * FROM SELEZIONATI ORDER BY " + FOrdine);
    ADOQrySel->Open();
}

void TFrmMain::DBLLBIncDblClick(TObject*) {
    // Without a current spell there is nothing to add.
    if (!ADOQryInc->Active() || ADOQryInc->IsEmpty()) return;
    AddCurrentSpell();
}

void TFrmMain::DBLLBIncKeyUp(TObject* sender, WORD& key, TShiftState) {
    // 13 is the Enter key, so Enter adds the current spell as a double click does.
    if (key == 13) DBLLBIncDblClick(sender);
}

void TFrmMain::AddCurrentSpell() {
    // Closed first, so the text that WithSelectionText saves and restores is the browse query
    // built by SelectSel.
    if (ADOQrySel->Active()) ADOQrySel->Close();
    WithSelectionText([this] {
        ADOQrySel->SQL()->Clear();
        // The trimmed name, as the insert stores it: a name with blanks around it is added once.
        const std::string name = Trim(DBTInc->FieldText());
        ADOQrySel->SQL()->Add("SELECT * FROM SELEZIONATI WHERE INCANTESIMO='" + Literal(name) + "'");
        ADOQrySel->Open();
        // Example: FClasse DRUIDO reads the text of DBELivDru.
        const std::string livello = LevelOfCurrentClass();
        // Eof right after Open means no row has this name, so a spell already in the selection is
        // not inserted again; only the list is reopened.
        if (ADOQrySel->Eof()) {
            // The existence check left the query open, and it is closed before its text is
            // replaced with the insert.
            if (ADOQrySel->Active()) ADOQrySel->Close();
            ADOQrySel->SQL()->Clear();
            ADOQrySel->SQL()->Add(InsertStatement(livello));
            ADOQrySel->ExecSQL();
        }
    });
}

void TFrmMain::WithSelectionText(const std::function<void()>& statements) {
    // Restoring happens on success too, so the grid is reopened on the browse text and shows the
    // change just made.
    const std::string saved = ADOQrySel->SQL()->Text();
    auto restore = [&] {
        ADOQrySel->SQL()->Clear();
        ADOQrySel->SQL()->SetText(saved);
        ADOQrySel->Open();
    };
    try {
        statements();
    } catch (...) {
        // The statement's own failure is the one the user is told of; the grid shows the selection again
        // when the database lets it be read.
        try {
            restore();
        } catch (const Exception&) {
        }
        throw;
    }
    // On success, a failure to reopen the list is not caught here and goes to the caller.
    restore();
}

std::string TFrmMain::LevelOfCurrentClass() const {
    const std::array<TtavDBEdit*, 6> levelEdits{DBELivBar, DBELivChi, DBELivDru, DBELivM_S, DBELivPal, DBELivRan};
    // Parallel arrays: PALADINO is index 4 in ClassKeys, so it reads DBELivPal. A class not in the
    // list gives an empty string.
    for (size_t i = 0; i < ClassKeys.size(); ++i)
        if (FClasse == ClassKeys[i]) return levelEdits[i]->Text();
    return {};
}

std::string TFrmMain::InsertStatement(const std::string& livello) const {
    // The two lines of the printed card hold 102 and 91 characters.
    const std::string description = DBMDescrizione->Text();
    const std::string part1 = Utf8Copy(description, 1, 102);
    // The second part starts where the first part's 102 end and takes 91 more, so 193 characters
    // are stored in all; any text after that is not in the insert.
    const std::string part2 = Utf8Copy(description, 103, 91);
    // Text values go through Literal inside quotes; the check boxes go in as bare True or False.
    return "INSERT INTO SELEZIONATI (LIVELLO, SCUOLA, INCANTESIMO,DESCRIZIONE1, DESCRIZIONE2, BERSAGLIO, "
           "TEMPODILANCIO, DURATA, RAGGIO,AREA, TS, RI, V, S, M, F, FD, PE, PAGINA)VALUES('" +
           Literal(livello) + "','" + Literal(DBTScuola->FieldText()) + "','" + Literal(Trim(DBTInc->FieldText())) +
           "', '" + Literal(part1) + "', '" + Literal(part2) + "', '" + Literal(DBEBersaglio->Text()) + "', '" +
           Literal(DBETempo->Text()) + "', '" + Literal(DBEDurata->Text()) + "', '" + Literal(DBERaggio->Text()) +
           "',  '" + Literal(DBEArea->Text()) + "', '" + Literal(DBETS->Text()) + "', " + YesNo(DBCBRI) + ", " +
           YesNo(DBCBV) + ", " + YesNo(DBCBS) + ", " + YesNo(DBCBM) + ", " + YesNo(DBCBF) + ", " + YesNo(DBCBFD) +
           ", " + YesNo(DBCBPE) + ", '" + Literal(DBEPagina->Text()) + "')";
}

void TFrmMain::SetOrdine(const std::string& ordine) {
    // As in SetLivello, the same order is skipped only while the list is open.
    if (FOrdine == ordine && ADOQrySel->Active()) return;
    ChangeView(FOrdine, ordine, [this] { SelectSel(); });
}

void TFrmMain::BttOrdLivelloClick(TObject*) { SetOrdine("LIVELLO"); }
void TFrmMain::BttOrdIncClick(TObject*) { SetOrdine("INCANTESIMO"); }
void TFrmMain::BttOrdScuolaClick(TObject*) { SetOrdine("SCUOLA"); }

void TFrmMain::ExecuteOnSelection(const std::string& statement) {
    WithSelectionText([&] {
        if (ADOQrySel->Active()) ADOQrySel->Close();
        ADOQrySel->SQL()->Clear();
        ADOQrySel->SQL()->Add(statement);
        ADOQrySel->ExecSQL();
    });
}

void TFrmMain::Cancellaselezione1Click(TObject*) {
    // Without a current selection row there is nothing to remove.
    if (!ADOQrySel->Active() || ADOQrySel->IsEmpty()) return;
    // Deletes by name, not by row, so every selection row with that name goes.
    ExecuteOnSelection("DELETE * FROM SELEZIONATI WHERE INCANTESIMO='" + Literal(DBTIncSel->FieldText()) + "'");
}

void TFrmMain::Cancellatutti1Click(TObject*) {
    // Under the all-levels marker every row is deleted, otherwise only the current level's rows.
    // FLivello is put in without Literal because it only comes from the level buttons.
    ExecuteOnSelection(FLivello != AllLevels ? "DELETE * FROM SELEZIONATI WHERE LIVELLO='" + FLivello + "'"
                                             : "DELETE * FROM SELEZIONATI");
}

// ---- print and About -------------------------------------------------------------------------------------

void TFrmMain::tavButton1Click(TObject*) {
    // Unlike SetOrdine, there is no check for the same order, so the list is always rebuilt before
    // the preview. The new order stays in force afterwards, and the selection grid keeps showing
    // it.
    ChangeView(FOrdine, "LIVELLO, INCANTESIMO", [this] { SelectSel(); });
    frmLibro->Preview();
}

// FrmAbout is created at start-up with the other windows, so this only shows it.
void TFrmMain::tavButton2Click(TObject*) { FrmAbout->Show(); }
