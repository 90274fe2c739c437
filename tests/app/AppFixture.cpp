/*
 * Builds and tears down the whole-program fixture and gives the tests their input drivers. The
 * constructor copies the sample database into the fixture's folder, makes that folder current,
 * starts the window system on the headless host and installs the message-box and preview hooks.
 * The destructor frees the application and puts the earlier hooks back. Click and DoubleClick
 * press at a control's centre through the host and then pump, so a test sees the effects as soon
 * as either returns.
 */
#include "AppFixture.h"

#include "app/Vmr.h"
#include "classlib/data/ADOConnection.h"
#include "classlib/data/ADOQuery.h"
#include "classlib/data/Field.h"
#include "platform/MessageLoop.h"

AppTest::AppTest() {
    std::filesystem::copy_file(VMR_SAMPLE_DATABASE, DatabaseFile());
    // Kept for the fixture's whole life: DatabaseFaults builds its expected messages from
    // current_path joined with the file name, which names DatabaseFile only while this folder is
    // current.
    FCurrent = std::make_unique<TCurrentFolder>(FFolder.Path());
    InitWindowSystem(FHost);
    RegisterVmrClasses();
    // Returning a value answers the box without showing it: a yes/no box gets FYesNoAnswer and any
    // other box gets IDOK. The hook that was in place before is saved so the destructor can
    // restore it.
    FPreviousBoxHook = SetMessageBoxHook([this](const TMessageBoxRequest& r) -> std::optional<int> {
        FBoxes.push_back(r);
        return (r.Type & MB_TYPEMASK) == MB_YESNO ? FYesNoAnswer : IDOK;
    });
    FPreviousPreview = TQuickRep::SetPreviewFactory(
        [this](TQuickRep&, const TReportDocument& document) { FPreviews.push_back(document); });
}

AppTest::~AppTest() {
    // The application goes first, while the hooks are still in place, and the window system is
    // shut down last.
    delete Application;
    FrmMain = nullptr;
    frmLibro = nullptr;
    FrmAbout = nullptr;
    TQuickRep::SetPreviewFactory(std::move(FPreviousPreview));
    SetMessageBoxHook(std::move(FPreviousBoxHook));
    ShutdownWindowSystem();
}

void AppTest::Start() {
    CreateVmrWindows();
    Application->Run();
    Pump();
}

void AppTest::Pump() { RunUntilIdle(); }

std::vector<std::string> AppTest::TakeStatements() {
    // Copies the log and then empties it, so each call returns only what ran since the call
    // before.
    std::vector<std::string> statements = FrmMain->ADOConnection->StatementLog();
    FrmMain->ADOConnection->ClearStatementLog();
    return statements;
}

TPoint AppTest::CentreOf(TControl* control) const {
    return control->ClientToScreen({control->Width() / 2, control->Height() / 2});
}

// Button 1 is the default; the tests pass 2 to get a right click that opens a popup menu.
void AppTest::Click(TControl* control, int button) {
    FHost.Click(CentreOf(control), button);
    Pump();
}

void AppTest::DoubleClick(TControl* control) {
    FHost.Click(CentreOf(control));
    FHost.Click(CentreOf(control));
    Pump();
}

void AppTest::ChooseSpell(const std::string& name) {
    TADOQuery* query = FrmMain->ADOQryInc;
    // Walks the query from its first row and returns with the cursor on the match. With no match
    // the cursor ends at Eof and FAIL stops only this function, so the calling test carries on.
    for (query->First(); !query->Eof(); query->Next())
        if (query->FieldByName("INCANTESIMO").AsString() == name) return;
    FAIL() << name << " is not in the spell list";
}

std::vector<std::string> AppTest::SelectedNames() const {
    std::vector<std::string> names;
    for (const auto& name : RawColumn(DatabaseFile(), "SELECT INCANTESIMO FROM SELEZIONATI ORDER BY INCANTESIMO"))
        names.push_back(name.value_or("(NULL)"));
    return names;
}
