/*
 * Tests forms and the application's loop: a form class that reads its layout, found as a
 * registered resource, before OnCreate runs; exceptions from handlers shown in a box; ShowModal;
 * window ownership; close actions; and timers. TLayoutForm publishes methods and fields by name,
 * so the layout can bind its events and fill its component fields. TFormsTest registers the layout
 * text and the class before each test. Tests queue input through FHost and run it with Pump or
 * Application->Run; FBoxes holds the message boxes shown.
 */
#include "ControlsTestSupport.h"

#include "classlib/Timer.h"
#include "platform/Resources.h"

#include <cstring>

namespace {
// A form class read from its embedded layout, with handlers bound by name.
class TLayoutForm : public TForm {
    // The class is a TForm subclass, and the layout names TLayoutForm as the root's class.
    VMR_CLASS(TLayoutForm, TForm)

  public:
    // The names published here are the ones the layout uses: OnClick = OkClick and OnCreate =
    // FormCreate, while the Inner and Ok fields are set to the components of those names. Outer is
    // not published, so the test finds it with FindComponent.
    static void PublishProperties(TPublisher<TLayoutForm>& p) {
        p.Method("OkClick", &TLayoutForm::OkClick)
            .Method("FormCreate", &TLayoutForm::FormCreate)
            .Field("Inner", &TLayoutForm::Inner)
            .Field("Ok", &TLayoutForm::Ok);
    }
    void OkClick(TObject*) { ++OkClicks; }
    // This records whether the layout was complete when OnCreate ran: Ok is already inside Inner,
    // and Inner is already 100 pixels wide.
    void FormCreate(TObject*) { CreateSawLayout = Ok && Ok->Parent() == Inner && Inner->Width() == 100; }

    TTestPanel* Inner = nullptr;
    TTestButton* Ok = nullptr;
    int OkClicks = 0;
    bool CreateSawLayout = false;

  protected:
    // The constructor is protected; the tests make this form through Application->CreateForm.
    explicit TLayoutForm(TComponent* owner) : TForm(owner) {}
};

// Inner is anchored on the right as well, so widening the form widens Inner by the same amount.
const char* const LayoutText = R"(object LayoutForm: TLayoutForm
  Left = 100
  Top = 100
  Width = 300
  Height = 200
  BorderStyle = bsNone
  Caption = 'Prova'
  OnCreate = FormCreate
  object Outer: TTestPanel
    Align = alClient
    object Inner: TTestPanel
      Left = 10
      Top = 10
      Width = 100
      Height = 80
      Anchors = [akLeft, akTop, akRight]
      object Ok: TTestButton
        Left = 5
        Top = 5
        Caption = '&Ok'
        OnClick = OkClick
      end
    end
  end
end
)";

class TFormsTest : public TControlsTest {
  protected:
    void SetUp() override {
        TControlsTest::SetUp();
        // The table is static, so it lasts as long as the program. Its key is the class name in
        // upper case, and the text length comes from strlen, so no terminating NUL is counted.
        static const TResourceEntry entries[] = {
            {"TLAYOUTFORM", reinterpret_cast<const uint8_t*>(LayoutText), std::strlen(LayoutText)}};
        RegisterResources(entries, 1);
        RegisterClass<TLayoutForm>();
    }
};
} // namespace

TEST_F(TFormsTest, AFormClassReadsItsLayoutBeforeOnCreate) {
    TLayoutForm* form = nullptr;
    Application->CreateForm(form);
    // CreateForm fills in the pointer; the first form created also becomes MainForm.
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Application->MainForm(), form);
    EXPECT_TRUE(form->CreateSawLayout);
    EXPECT_EQ(form->Caption(), "Prova");
    EXPECT_EQ(Screen->FormCount(), 1);

    form->Show();
    Pump();
    // The nested panels are placed, the anchors follow a resize, and the bound handler runs on a click.
    auto* outer = static_cast<TTestPanel*>(form->FindComponent("Outer"));
    // With no border, the alClient panel fills the whole 300 by 200 form.
    EXPECT_EQ(outer->BoundsRect(), (TRect{0, 0, 300, 200}));
    form->SetWidth(400);
    // The form grows by 100 and the right-anchored Inner grows from 100 to 200.
    EXPECT_EQ(form->Inner->Width(), 200);
    FHost.Click(form->Ok->ClientToScreen({2, 2}));
    Pump();
    EXPECT_EQ(form->OkClicks, 1);
    // Both counts rise: the form's bound OkClick and the button's own click count.
    EXPECT_EQ(form->Ok->Clicks, 1);
}

TEST_F(TFormsTest, AnExceptionInAHandlerIsShownAndTheLoopGoesOn) {
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 300, 200);
    TTestButton* faulty = Make<TTestButton>(form, {10, 10, 70, 30});
    TTestButton* fine = Make<TTestButton>(form, {100, 10, 170, 30});
    faulty->OnClick = [](TObject*) { throw EConvertError("Valore non valido: 'x'"); };
    TTimer* timer = NewComponent<TTimer>(form);
    timer->SetInterval(100);
    timer->OnTimer = [timer](TObject*) {
        // The timer disables itself before raising, so it fires only once.
        timer->SetEnabled(false);
        throw Exception("Guasto nel timer");
    };
    // All the input is queued before Run: a click on the faulty button, 150 ms that lets the 100
    // ms timer fire, then a click on the working button.
    FHost.Click({15, 15});
    FHost.Pause(150);
    FHost.Click({105, 15});
    Application->Run();
    // One box per raised exception, in order, and the click after them still reaches its button.
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(FBoxes[0].Text, "Valore non valido: 'x'");
    EXPECT_EQ(FBoxes[0].Caption, "Prova");
    EXPECT_EQ(FBoxes[0].Type, UINT(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(FBoxes[1].Text, "Guasto nel timer");
    EXPECT_EQ(fine->Clicks, 1);

    // OnException takes over from the box.
    std::string handled;
    // Once OnException is set, it receives the raising sender and the exception, and no box is
    // added.
    Application->OnException = [&](TObject* sender, const std::exception& e) {
        handled = std::string(e.what()) + (sender == faulty ? " from faulty" : "");
    };
    FHost.Click({15, 15});
    Pump();
    EXPECT_EQ(handled, "Valore non valido: 'x' from faulty");
    EXPECT_EQ(FBoxes.size(), 2u);
}

TEST_F(TFormsTest, ShowModalEndsOnModalResultWithOtherFormsDisabled) {
    TForm* main = ShownForm({0, 0, 300, 200});
    TForm* dialog = NewComponent<TForm>(Application);
    dialog->SetBorderStyle(bsNone);
    dialog->SetBounds(400, 0, 200, 100);
    TTestButton* ok = Make<TTestButton>(dialog, {10, 10, 70, 30});
    bool mainEnabledMeanwhile = true;
    ok->OnClick = [&](TObject*) {
        // Checked inside the modal loop, while the dialog is still showing.
        mainEnabledMeanwhile = IsWindowEnabled(main->Handle());
        dialog->SetModalResult(mrOk);
    };
    // The first close is refused (refusals becomes 1) and the second is allowed (2 is greater than
    // 1).
    int refusals = 0;
    dialog->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++refusals > 1; };
    FHost.Click({415, 15}); // refused by OnCloseQuery: the dialog stays
    FHost.Pause(1000);      // not a double click
    FHost.Click({415, 15});
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(refusals, 2);
    EXPECT_FALSE(mainEnabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
    EXPECT_FALSE(dialog->Visible());
    EXPECT_THROW(main->ShowModal(), EInvalidOperation); // already visible

    // Without any more input the modal loop ends as cancelled.
    refusals = 5;
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
}

TEST_F(TFormsTest, FormsBelongToTheMainFormAndAModalOneToTheWindowThatWasActive) {
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetBorderStyle(bsNone);
    main->Show();
    TForm* tool = ShownForm({400, 0, 200, 100});
    // The main form has no owner, while every other form is owned by the main form.
    EXPECT_EQ(GetWindow(main->Handle(), GW_OWNER), nullptr);
    EXPECT_EQ(GetWindow(tool->Handle(), GW_OWNER), main->Handle());
    ASSERT_EQ(GetActiveWindow(), tool->Handle());
    TForm* dialog = NewComponent<TForm>(Application);
    dialog->SetBorderStyle(bsNone);
    dialog->SetBounds(100, 300, 200, 100);
    HWND owner = nullptr;
    bool modal = false;
    // The handler reads the owner and the modal flag while the dialog is active, then ends the
    // modal loop at once.
    dialog->OnActivate = [&](TObject*) {
        owner = GetWindow(dialog->Handle(), GW_OWNER);
        modal = static_cast<THeadlessSurface*>(GetHostSurface(dialog->Handle()))->Modal();
        dialog->SetModalResult(mrOk);
    };
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    // The modal dialog is owned by the window that was active, the tool form, not by the main
    // form.
    EXPECT_EQ(owner, tool->Handle());
    EXPECT_TRUE(modal);
}

TEST_F(TFormsTest, CloseActionsAndTheMainFormEndingTheProgram) {
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetBorderStyle(bsNone);
    TForm* other = ShownForm({400, 0, 600, 100});
    // With no OnClose handler, Close just hides the form.
    other->Close();
    EXPECT_FALSE(other->Visible());

    TCloseAction next = caNone;
    other->OnClose = [&](TObject*, TCloseAction& action) { action = next; };
    other->Show();
    other->Close();
    // caNone keeps the form shown.
    EXPECT_TRUE(other->Visible());
    next = caMinimize;
    other->Close();
    EXPECT_EQ(other->WindowState(), wsMinimized);

    // caFree frees it later, through the queue; Release is safe from its own handler.
    next = caFree;
    auto alive = other->AliveMark();
    TTestButton* button = Make<TTestButton>(other, {10, 10, 70, 30});
    button->OnClick = [other](TObject*) { other->Close(); };
    // Perform sends the messages straight to the button, so Close runs inside the button's own
    // click handler, and the freeing must wait for the queue.
    button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    button->Perform(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    // Still alive until the queue runs; after Pump the form is gone and only the main form counts.
    EXPECT_FALSE(alive.expired());
    Pump();
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(Screen->FormCount(), 1);

    bool closed = false;
    main->OnClose = [&](TObject*, TCloseAction&) { closed = true; };
    main->Show();
    Pump();
    // A close request from the host on the main form runs its OnClose and ends the program, so Run
    // returns with Terminated set.
    FHost.RequestClose(GetHostSurface(main->Handle()));
    FHost.Click({10, 10}); // never reached: the program ends first
    Application->Run();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(TFormsTest, TimersFireByIntervalAndMayBeFreedInTheirOwnTick) {
    TForm* form = ShownForm();
    int ticks = 0;
    TTimer* owned = NewComponent<TTimer>(form);
    owned->SetInterval(50);
    // The handler deletes its own timer inside the tick; afterwards the form owns no components
    // and the tick ran once.
    owned->OnTimer = [&](TObject*) {
        ++ticks;
        delete owned;
    };
    TTimer* never = NewComponent<TTimer>(nullptr);
    // An interval of 0 means the timer never fires.
    never->SetInterval(0);
    int neverTicks = 0;
    never->OnTimer = [&](TObject*) { ++neverTicks; };
    TTimer* repeating = NewComponent<TTimer>(nullptr);
    repeating->SetInterval(100);
    int repeats = 0;
    repeating->OnTimer = [&](TObject*) { ++repeats; };

    // 360 ms of virtual time in three steps: the 100 ms timer fires three times and the 50 ms one
    // only once, because it is gone.
    FHost.Pause(120);
    FHost.Pause(120);
    FHost.Pause(120);
    Pump();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(form->ComponentCount(), 0);
    EXPECT_EQ(neverTicks, 0);
    EXPECT_EQ(repeats, 3);

    // Disabled, the timer stays silent for 500 ms. The two timers made with no owner are deleted
    // by the test.
    repeating->SetEnabled(false);
    FHost.Pause(500);
    Pump();
    EXPECT_EQ(repeats, 3);
    delete repeating;
    delete never;
}
