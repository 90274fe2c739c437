// A layout that sets every name the skinned combo box, check box, track bar, scroll bar, memo and navigator
// publish (their pictures apart) loads, keeps what it set and binds every handler; the handlers then drive
// a real drag.
#include "SkinHostTest.h"

#include "classlib/LayoutReader.h"
#include "classlib/Panel.h"
#include "classlib/data/DataSource.h"
#include "platform/Input.h"
#include "skin/TAVCheckBox.h"
#include "skin/TAVComboBox.h"
#include "skin/TAVDBCtrls.h"
#include "skin/TAVMemo.h"
#include "skin/TAVPopupMenu.h"
#include "skin/TAVScrollBar.h"
#include "skin/TAVTrackBar.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A form whose handlers, one for each kind of event, log the name of the event's sender.
class TDragLayoutForm : public TForm {
    VMR_CLASS(TDragLayoutForm, TForm)

  public:
    // Each string is the name that a handler line in Layout puts on its right-hand side, for
    // example "OnEndDrag = EndDrag". The layout binds handlers by these names only, so renaming
    // one here means renaming it in every setting that uses it.
    static void PublishProperties(TPublisher<TDragLayoutForm>& p) {
        p.Method("Notify", &TDragLayoutForm::Notify)
            .Method("ContextPopup", &TDragLayoutForm::ContextPopup)
            .Method("FormDragOver", &TDragLayoutForm::FormDragOver)
            .Method("FormDragDrop", &TDragLayoutForm::FormDragDrop)
            .Method("EndDrag", &TDragLayoutForm::EndDrag)
            .Method("StartDrag", &TDragLayoutForm::StartDrag)
            .Method("StartDock", &TDragLayoutForm::StartDock)
            .Method("FormDockOver", &TDragLayoutForm::FormDockOver)
            .Method("FormDockDrop", &TDragLayoutForm::FormDockDrop)
            .Method("UnDock", &TDragLayoutForm::UnDock)
            .Method("Key", &TDragLayoutForm::Key)
            .Method("FormKeyPress", &TDragLayoutForm::FormKeyPress)
            .Method("Mouse", &TDragLayoutForm::Mouse)
            .Method("FormMouseMove", &TDragLayoutForm::FormMouseMove)
            .Method("DrawItem", &TDragLayoutForm::DrawItem)
            .Method("MeasureItem", &TDragLayoutForm::MeasureItem)
            .Method("FormCanResize", &TDragLayoutForm::FormCanResize)
            .Method("NavClick", &TDragLayoutForm::NavClick);
    }
    void Notify(TObject*) {}
    void ContextPopup(TObject*, TPoint, bool&) {}
    // Writes the drag state as a plain int, then the source's name, then the point. For the test's
    // drag this gives "Chk over 0 Mem 20,15", where the point is in the check box's client
    // coordinates. It sets accept to true so the control lets the drag drop on it, and the test
    // expects the drop event that follows.
    void FormDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept) {
        Log("over " + std::to_string(int(state)) + " " + NameOf(source) + " " + At(x, y), sender);
        accept = true;
    }
    // Records the drop on the sender with the dragged source and the point, for example "Chk drop
    // Mem 20,15".
    void FormDragDrop(TObject* sender, TObject* source, int x, int y) {
        Log("drop " + NameOf(source) + " " + At(x, y), sender);
    }
    // Bound to both OnEndDrag and OnEndDock in Shared. The target is written through NameOf, so a
    // null target logs "nil".
    void EndDrag(TObject* sender, TObject* target, int x, int y) {
        Log("end " + NameOf(target) + " " + At(x, y), sender);
    }
    // Only logs the event and leaves the drag object as it is.
    void StartDrag(TObject* sender, TDragObject*&) { Log("start", sender); }
    void StartDock(TObject* sender, TDragDockObject*&) { Log("start dock", sender); }
    // The remaining handlers do nothing. Their signatures match the events that Layout binds them
    // to, so that every handler line finds a published method.
    void FormDockOver(TObject*, TDragDockObject*, int, int, TDragState, bool&) {}
    void FormDockDrop(TObject*, TDragDockObject*, int, int) {}
    void UnDock(TObject*, TControl*, TWinControl*, bool&) {}
    void Key(TObject*, WORD&, TShiftState) {}
    void FormKeyPress(TObject*, char32_t&) {}
    void Mouse(TObject*, TMouseButton, TShiftState, int, int) {}
    void FormMouseMove(TObject*, TShiftState, int, int) {}
    void DrawItem(TWinControl*, int, const TRect&, TOwnerDrawState) {}
    void MeasureItem(TWinControl*, int, int&) {}
    void FormCanResize(TObject*, int&, int&, bool&) {}
    void NavClick(TObject*, TNavigateBtn) {}

    // One entry per logged event, in order of arrival, each "<sender> <what>", for example "Mem
    // start".
    std::vector<std::string> Events;

  protected:
    // Protected, so the test makes the form through NewComponent.
    explicit TDragLayoutForm(TComponent* owner) : TForm(owner) {}
    std::string LayoutName() const override { return {}; } // the test reads the layout itself

  private:
    // dynamic_cast of a null pointer, or of an object that is not a component, yields null, and
    // both print as "nil".
    static std::string NameOf(TObject* object) {
        auto* component = dynamic_cast<TComponent*>(object);
        return component ? component->Name() : "nil";
    }
    // No space around the comma, so At(20, 15) gives "20,15", as the expected events spell it.
    static std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    // Puts the sender's name first, so Log("start", memo) appends "Mem start".
    void Log(const std::string& what, TObject* sender) { Events.push_back(NameOf(sender) + " " + what); }
};

// The layout's lines of an object's properties, one for each setting given.
std::string Lines(std::initializer_list<std::string_view> settings) {
    // Indents each setting by four spaces and ends it with a newline, so {"A = 1", "B = 2"}
    // becomes "    A = 1\n    B = 2\n". That depth places the lines as properties of a child
    // object whose own header sits at two spaces.
    std::string text;
    for (std::string_view setting : settings)
        text.append("    ").append(setting).append("\n");
    return text;
}

// What all six controls set alike: each is themed, shown, dragged, docked, focused and has a popup.
const std::string Shared =
    Lines({"FileTheme = Thm", "UIStyle = Protein", "Enabled = True", "Visible = True",
           "ParentShowHint = False", "OnContextPopup = ContextPopup", "OnDragDrop = FormDragDrop",
           "OnDragOver = FormDragOver", "OnEndDock = EndDrag", "OnEndDrag = EndDrag", "OnEnter = Notify",
           "OnExit = Notify", "OnStartDock = StartDock", "OnStartDrag = StartDrag"});
// Groups of handler lines that are appended only to the controls that take them. The scroll bar
// gets none of Clicks, Keys or Mice, the track bar gets no Keys, and the navigator gets only its
// own lines.
const std::string Clicks = Lines({"OnClick = Notify", "OnDblClick = Notify"});
const std::string Keys = Lines({"OnKeyDown = Key", "OnKeyPress = FormKeyPress", "OnKeyUp = Key"});
const std::string Mice = Lines({"OnMouseDown = Mouse", "OnMouseMove = FormMouseMove", "OnMouseUp = Mouse"});
const std::string LeftToRight = Lines({"BiDiMode = bdLeftToRight", "ParentBiDiMode = False"});

// Writes one child object of the form: the header, then the bounds, then Shared, then the
// control's own settings, then "  end". For example, Control("Chk: TtavCheckBox", 5, 40, 120, 40,
// own) starts with "  object Chk: TtavCheckBox\n    Left = 5\n".
std::string Control(std::string_view header, int left, int top, int width, int height,
                    const std::string& own) {
    return "  object " + std::string(header) + "\n" +
           Lines({"Left = " + std::to_string(left), "Top = " + std::to_string(top),
                  "Width = " + std::to_string(width), "Height = " + std::to_string(height)}) +
           Shared + own + "  end\n";
}

// The root is Frm, a TDragLayoutForm. Thm, Pop and Src are the objects named by the FileTheme,
// PopupMenu and DataSource settings, and Mem's VScrollBar names Scb. The memo at 250,5 uses
// dmAutomatic with dkDrag, so a press on it starts a drag rather than a dock. The check box at
// 5,40, sized 120x40, is where the test drops it.
const std::string Layout =
    R"(object Frm: TDragLayoutForm
  Left = 100
  Top = 100
  Width = 600
  Height = 400
  BorderStyle = bsNone
  object Thm: TtavFileTheme
  end
  object Pop: TtavPopupMenu
  end
  object Src: TDataSource
  end
)" +
    Control("CmB: TtavComboBox", 5, 5, 150, 21,
            Lines({"BorderColor = clBlack", "ButtonColor = 16514043", "ArrowColor = clNavy",
                   "AutoComplete = False", "AutoDropDown = True", "Style = csDropDown",
                   "Anchors = [akLeft, akTop, akRight]", "CharCase = ecUpperCase", "Color = clWhite"}) +
                Lines({"Constraints.MinWidth = 40", "Ctl3D = False", "DragCursor = crHandPoint",
                       "DragKind = dkDock", "DragMode = dmAutomatic", "DropDownCount = 5",
                       "Font.Color = clMaroon", "ImeMode = imClose", "ImeName = 'Pinyin'", "ItemHeight = 13",
                       "ItemIndex = -1"}) +
                Lines({"MaxLength = 20", "ParentColor = False", "ParentCtl3D = False", "ParentFont = False",
                       "PopupMenu = Pop", "ShowHint = True", "Sorted = False", "TabOrder = 0",
                       "TabStop = True", "Text = 'Bardo'", "Items.Strings = ('Bardo' 'Chierico')",
                       "OnChange = Notify", "OnDrawItem = DrawItem", "OnDropDown = Notify",
                       "OnMeasureItem = MeasureItem", "OnSelect = Notify"}) +
                LeftToRight + Clicks + Keys) +
    Control("Chk: TtavCheckBox", 5, 40, 120, 40,
            Lines({"AutoSize = False", "Checked = True", "Caption = 'R.I.'", "State = cbChecked",
                   "Transparent = False", "TabStop = True", "Color = clWhite", "Font.Color = clBlack",
                   "TabOrder = 1", "ParentColor = False", "ParentFont = False", "Anchors = [akLeft, akTop]",
                   "PopupMenu = Pop", "ShowHint = False"}) +
                LeftToRight + Clicks + Keys + Mice) +
    Control("Trk: TtavTrackBar", 5, 90, 150, 30,
            Lines({"Orientation = tavHorizontal",
                   "Max = 20",
                   "Min = 2",
                   "Position = 7",
                   "PageSize = 3",
                   "LineSize = 2",
                   "ShowTick = False",
                   "Transparent = False",
                   "Frequency = 2",
                   "OnChange = Notify",
                   "Align = alNone",
                   "Alignment = taLeftJustify",
                   "Anchors = [akLeft, akTop]",
                   "Color = clSilver",
                   "DragKind = dkDock",
                   "DragMode = dmAutomatic",
                   "ParentColor = False",
                   "ParentFont = True",
                   "ShowHint = False",
                   "TabOrder = 2",
                   "TabStop = True",
                   "OnCanResize = FormCanResize",
                   "OnDockDrop = FormDockDrop",
                   "OnDockOver = FormDockOver",
                   "OnResize = Notify",
                   "OnUnDock = UnDock"}) +
                LeftToRight + Clicks + Mice) +
    Control("Scb: TtavScrollBar", 200, 5, 20, 150,
            Lines({"LineButton = 0", "Orientation = tavVertical", "Max = 50", "Min = 0", "Position = 5",
                   "SmallChange = 2", "LargeChange = 5", "PageSize = 5", "OnChange = Notify",
                   "Align = alNone", "Anchors = [akLeft, akTop]", "Color = clSilver",
                   "Constraints.MinHeight = 60", "DragCursor = crMultiDrag", "DragKind = dkDrag",
                   "DragMode = dmManual", "ParentColor = False", "PopupMenu = Pop", "ShowHint = False"}) +
                LeftToRight) +
    Control("Mem: TtavMemo", 250, 5, 200, 100,
            Lines({"BorderColor = clBlack",
                   "VScrollBar = Scb",
                   "Align = alNone",
                   "Alignment = taLeftJustify",
                   "Anchors = [akLeft, akTop]",
                   "Color = clWindow",
                   "Constraints.MinWidth = 50",
                   "Ctl3D = False",
                   "DragCursor = crHandPoint",
                   "DragKind = dkDrag",
                   "DragMode = dmAutomatic",
                   "Font.Color = clBlack",
                   "HideSelection = False",
                   "ImeMode = imOpen",
                   "ImeName = 'Hangul'",
                   "Lines.Strings = ('Prima riga' 'Seconda riga')",
                   "MaxLength = 500",
                   "OEMConvert = True",
                   "ParentColor = False",
                   "ParentCtl3D = False",
                   "ParentFont = False",
                   "PopupMenu = Pop",
                   "ReadOnly = True",
                   "ScrollBars = ssVertical",
                   "ShowHint = False",
                   "TabOrder = 3",
                   "TabStop = True",
                   "WantReturns = False",
                   "WantTabs = True",
                   "WordWrap = True",
                   "OnChange = Notify"}) +
                LeftToRight + Clicks + Keys + Mice) +
    Control(
        "Nav: TtavDBNavigator", 250, 200, 240, 25,
        Lines({"DataSource = Src", "VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast]", "Align = alNone",
               "Anchors = [akLeft, akTop]", "Constraints.MinHeight = 18", "DragCursor = crDrag",
               "DragKind = dkDock", "DragMode = dmManual", "Hints.Strings = ('Primo')", "ParentCtl3D = False",
               "PopupMenu = Pop", "ConfirmDelete = False", "ShowHint = True", "TabOrder = 4",
               "TabStop = True", "BeforeAction = NavClick", "OnClick = NavClick", "OnDblClick = Notify",
               "OnResize = Notify"})) +
    "end\n";

// Adds nothing to TSkinHostTest; it exists to name the test.
class DragDockLayoutTest : public TSkinHostTest {};

TEST_F(DragDockLayoutTest, ALayoutSettingEveryPublishedNameLoadsAndItsHandlersDrag) {
    // Registers the root form's class and TDataSource, the class of Src, so the reader can create
    // the objects that Layout names by class.
    RegisterClass<TDragLayoutForm>();
    RegisterClass<TDataSource>();
    auto* form = NewComponent<TDragLayoutForm>(Application);
    ReadLayoutInto(*form, Layout, "TDRAGLAYOUTFORM");
    // Each lookup uses a name from Layout. FindComponent's null for a name it lacks is caught by
    // the assertion below.
    auto* combo = static_cast<TtavComboBox*>(form->FindComponent("CmB"));
    auto* check = static_cast<TtavCheckBox*>(form->FindComponent("Chk"));
    auto* track = static_cast<TtavTrackBar*>(form->FindComponent("Trk"));
    auto* scroll = static_cast<TtavScrollBar*>(form->FindComponent("Scb"));
    auto* memo = static_cast<TtavMemo*>(form->FindComponent("Mem"));
    auto* nav = static_cast<TtavDBNavigator*>(form->FindComponent("Nav"));
    // Stops the test if any control is missing, so no later line dereferences a null pointer.
    ASSERT_TRUE(combo && check && track && scroll && memo && nav);

    // Each check pairs with a setting in Layout, for example CmB's "Ctl3D = False" and "DragCursor
    // = crHandPoint". This shows that the value read is the value that was set.
    EXPECT_FALSE(combo->Ctl3D());
    EXPECT_FALSE(combo->ParentCtl3D());
    EXPECT_EQ(combo->DragCursor(), crHandPoint);
    EXPECT_EQ(combo->DragKind(), dkDock);
    EXPECT_EQ(combo->DragMode(), dmAutomatic);
    EXPECT_EQ(combo->ImeMode(), imClose);
    EXPECT_EQ(combo->ImeName(), "Pinyin");
    EXPECT_EQ(track->DragKind(), dkDock);
    // Checks that the four dock and resize events of the track bar were bound, not only parsed.
    EXPECT_TRUE(track->OnCanResize && track->OnDockDrop && track->OnDockOver && track->OnUnDock);
    EXPECT_EQ(scroll->DragCursor(), crMultiDrag);
    EXPECT_EQ(memo->ImeMode(), imOpen);
    EXPECT_EQ(memo->ImeName(), "Hangul");
    EXPECT_TRUE(memo->OEMConvert());
    EXPECT_FALSE(memo->Ctl3D());
    // The scroll bar reference, given by name, must resolve to the same object as the Scb found
    // above.
    EXPECT_EQ(memo->VScrollBar(), scroll);
    EXPECT_FALSE(nav->ParentCtl3D());
    EXPECT_EQ(nav->DragKind(), dkDock);
    EXPECT_EQ(nav->DataSource(), form->FindComponent("Src"));
    // Reads the cursor by name through the enum property and compares the published name "crDrag"
    // rather than the value.
    EXPECT_EQ(GetEnumProp(nav, "DragCursor"), "crDrag");

    // The memo drags itself onto the check box: every event reaches the form's handler bound by name.
    form->Show();
    // Lets the shown window settle before the host sends input to it.
    RunUntilIdle();
    // A press inside the memo at client point 10,10. Because the memo's DragMode is dmAutomatic,
    // the press starts a drag, which gives "Mem start" as the first event.
    FHost.MouseDown(memo->ClientToScreen({10, 10}));
    // Moving over the check box at its client point 20,15 makes the check box's OnDragOver log
    // "Chk over 0 Mem 20,15".
    FHost.MouseMove(check->ClientToScreen({20, 15}));
    // Releasing at the same point drops on the check box and then ends the drag on the memo with
    // the check box as the target.
    FHost.MouseUp(check->ClientToScreen({20, 15}));
    RunUntilIdle();
    // The order matters: start, over, drop, then end. Each event comes from the control named
    // first, reaching the one form handler bound by name.
    EXPECT_EQ(form->Events, (std::vector<std::string>{"Mem start", "Chk over 0 Mem 20,15",
                                                      "Chk drop Mem 20,15", "Mem end Chk 20,15"}));
    EXPECT_EQ(memo->SelLength(), 0) << "the press and the moves dragged the memo, they selected nothing";
    // The drag, started by a press, leaves the memo without focus.
    EXPECT_FALSE(memo->Focused());
}

} // namespace
