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

#include <string>
#include <vector>

namespace {

// A form whose handlers, one for each kind of event, log the name of the event's sender.
class TDragLayoutForm : public TForm {
    VMR_CLASS(TDragLayoutForm, TForm)

  public:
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
    void FormDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept) {
        Log("over " + std::to_string(int(state)) + " " + NameOf(source) + " " + At(x, y), sender);
        accept = true;
    }
    void FormDragDrop(TObject* sender, TObject* source, int x, int y) {
        Log("drop " + NameOf(source) + " " + At(x, y), sender);
    }
    void EndDrag(TObject* sender, TObject* target, int x, int y) {
        Log("end " + NameOf(target) + " " + At(x, y), sender);
    }
    void StartDrag(TObject* sender, TDragObject*&) { Log("start", sender); }
    void StartDock(TObject* sender, TDragDockObject*&) { Log("start dock", sender); }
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

    std::vector<std::string> Events;

  protected:
    explicit TDragLayoutForm(TComponent* owner) : TForm(owner) {}
    std::string LayoutName() const override { return {}; } // the test reads the layout itself

  private:
    static std::string NameOf(TObject* object) {
        auto* component = dynamic_cast<TComponent*>(object);
        return component ? component->Name() : "nil";
    }
    static std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    void Log(const std::string& what, TObject* sender) { Events.push_back(NameOf(sender) + " " + what); }
};

const char* const Layout = R"(object Frm: TDragLayoutForm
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
  object CmB: TtavComboBox
    Left = 5
    Top = 5
    Width = 150
    Height = 21
    UIStyle = Protein
    FileTheme = Thm
    BorderColor = clBlack
    ButtonColor = 16514043
    ArrowColor = clNavy
    AutoComplete = False
    AutoDropDown = True
    Style = csDropDown
    Anchors = [akLeft, akTop, akRight]
    BiDiMode = bdLeftToRight
    CharCase = ecUpperCase
    Color = clWhite
    Constraints.MinWidth = 40
    Ctl3D = False
    DragCursor = crHandPoint
    DragKind = dkDock
    DragMode = dmAutomatic
    DropDownCount = 5
    Enabled = True
    Font.Color = clMaroon
    ImeMode = imClose
    ImeName = 'Pinyin'
    ItemHeight = 13
    ItemIndex = -1
    MaxLength = 20
    ParentBiDiMode = False
    ParentColor = False
    ParentCtl3D = False
    ParentFont = False
    ParentShowHint = False
    PopupMenu = Pop
    ShowHint = True
    Sorted = False
    TabOrder = 0
    TabStop = True
    Text = 'Bardo'
    Visible = True
    Items.Strings = (
      'Bardo'
      'Chierico')
    OnChange = Notify
    OnClick = Notify
    OnContextPopup = ContextPopup
    OnDblClick = Notify
    OnDragDrop = FormDragDrop
    OnDragOver = FormDragOver
    OnDrawItem = DrawItem
    OnDropDown = Notify
    OnEndDock = EndDrag
    OnEndDrag = EndDrag
    OnEnter = Notify
    OnExit = Notify
    OnKeyDown = Key
    OnKeyPress = FormKeyPress
    OnKeyUp = Key
    OnMeasureItem = MeasureItem
    OnStartDock = StartDock
    OnStartDrag = StartDrag
    OnSelect = Notify
  end
  object Chk: TtavCheckBox
    Left = 5
    Top = 40
    Width = 120
    Height = 40
    UIStyle = Protein
    FileTheme = Thm
    AutoSize = False
    Checked = True
    Caption = 'R.I.'
    State = cbChecked
    Transparent = False
    TabStop = True
    Color = clWhite
    Enabled = True
    Font.Color = clBlack
    TabOrder = 1
    ParentColor = False
    ParentFont = False
    ParentShowHint = False
    ParentBiDiMode = False
    BiDiMode = bdLeftToRight
    Anchors = [akLeft, akTop]
    PopupMenu = Pop
    ShowHint = False
    Visible = True
    OnClick = Notify
    OnDblClick = Notify
    OnMouseMove = FormMouseMove
    OnMouseDown = Mouse
    OnMouseUp = Mouse
    OnKeyDown = Key
    OnKeyUp = Key
    OnKeyPress = FormKeyPress
    OnContextPopup = ContextPopup
    OnDragDrop = FormDragDrop
    OnDragOver = FormDragOver
    OnEndDock = EndDrag
    OnEndDrag = EndDrag
    OnEnter = Notify
    OnExit = Notify
    OnStartDock = StartDock
    OnStartDrag = StartDrag
  end
  object Trk: TtavTrackBar
    Left = 5
    Top = 90
    Width = 150
    Height = 30
    Orientation = tavHorizontal
    FileTheme = Thm
    UIStyle = Protein
    Max = 20
    Min = 2
    Position = 7
    PageSize = 3
    LineSize = 2
    ShowTick = False
    Transparent = False
    Frequency = 2
    OnChange = Notify
    Align = alNone
    Alignment = taLeftJustify
    Anchors = [akLeft, akTop]
    BiDiMode = bdLeftToRight
    Color = clSilver
    DragKind = dkDock
    DragMode = dmAutomatic
    Enabled = True
    ParentBiDiMode = False
    ParentColor = False
    ParentFont = True
    ParentShowHint = False
    ShowHint = False
    TabOrder = 2
    TabStop = True
    Visible = True
    OnCanResize = FormCanResize
    OnClick = Notify
    OnContextPopup = ContextPopup
    OnDblClick = Notify
    OnDockDrop = FormDockDrop
    OnDockOver = FormDockOver
    OnDragDrop = FormDragDrop
    OnDragOver = FormDragOver
    OnEndDock = EndDrag
    OnEndDrag = EndDrag
    OnEnter = Notify
    OnExit = Notify
    OnMouseDown = Mouse
    OnMouseMove = FormMouseMove
    OnMouseUp = Mouse
    OnResize = Notify
    OnStartDock = StartDock
    OnStartDrag = StartDrag
    OnUnDock = UnDock
  end
  object Scb: TtavScrollBar
    Left = 200
    Top = 5
    Width = 20
    Height = 150
    FileTheme = Thm
    LineButton = 0
    Orientation = tavVertical
    UIStyle = Protein
    Max = 50
    Min = 0
    Position = 5
    SmallChange = 2
    LargeChange = 5
    PageSize = 5
    OnChange = Notify
    Align = alNone
    Anchors = [akLeft, akTop]
    BiDiMode = bdLeftToRight
    Color = clSilver
    Constraints.MinHeight = 60
    DragCursor = crMultiDrag
    DragKind = dkDrag
    DragMode = dmManual
    Enabled = True
    ParentBiDiMode = False
    ParentColor = False
    ParentShowHint = False
    PopupMenu = Pop
    ShowHint = False
    Visible = True
    OnContextPopup = ContextPopup
    OnDragDrop = FormDragDrop
    OnDragOver = FormDragOver
    OnEndDock = EndDrag
    OnEndDrag = EndDrag
    OnEnter = Notify
    OnExit = Notify
    OnStartDock = StartDock
    OnStartDrag = StartDrag
  end
  object Mem: TtavMemo
    Left = 250
    Top = 5
    Width = 200
    Height = 100
    FileTheme = Thm
    UIStyle = Protein
    BorderColor = clBlack
    VScrollBar = Scb
    Align = alNone
    Alignment = taLeftJustify
    Anchors = [akLeft, akTop]
    BiDiMode = bdLeftToRight
    Color = clWindow
    Constraints.MinWidth = 50
    Ctl3D = False
    DragCursor = crHandPoint
    DragKind = dkDrag
    DragMode = dmAutomatic
    Enabled = True
    Font.Color = clBlack
    HideSelection = False
    ImeMode = imOpen
    ImeName = 'Hangul'
    Lines.Strings = (
      'Prima riga'
      'Seconda riga')
    MaxLength = 500
    OEMConvert = True
    ParentBiDiMode = False
    ParentColor = False
    ParentCtl3D = False
    ParentFont = False
    ParentShowHint = False
    PopupMenu = Pop
    ReadOnly = True
    ScrollBars = ssVertical
    ShowHint = False
    TabOrder = 3
    TabStop = True
    Visible = True
    WantReturns = False
    WantTabs = True
    WordWrap = True
    OnChange = Notify
    OnClick = Notify
    OnDblClick = Notify
    OnDragDrop = FormDragDrop
    OnDragOver = FormDragOver
    OnEndDock = EndDrag
    OnEndDrag = EndDrag
    OnEnter = Notify
    OnExit = Notify
    OnKeyDown = Key
    OnKeyPress = FormKeyPress
    OnKeyUp = Key
    OnMouseDown = Mouse
    OnMouseMove = FormMouseMove
    OnMouseUp = Mouse
    OnStartDock = StartDock
    OnStartDrag = StartDrag
  end
  object Nav: TtavDBNavigator
    Left = 250
    Top = 200
    Width = 240
    Height = 25
    FileTheme = Thm
    UIStyle = Protein
    DataSource = Src
    VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast]
    Align = alNone
    Anchors = [akLeft, akTop]
    Constraints.MinHeight = 18
    DragCursor = crDrag
    DragKind = dkDock
    DragMode = dmManual
    Enabled = True
    Hints.Strings = (
      'Primo')
    ParentCtl3D = False
    ParentShowHint = False
    PopupMenu = Pop
    ConfirmDelete = False
    ShowHint = True
    TabOrder = 4
    TabStop = True
    Visible = True
    BeforeAction = NavClick
    OnClick = NavClick
    OnContextPopup = ContextPopup
    OnDblClick = Notify
    OnDragDrop = FormDragDrop
    OnDragOver = FormDragOver
    OnEndDock = EndDrag
    OnEndDrag = EndDrag
    OnEnter = Notify
    OnExit = Notify
    OnResize = Notify
    OnStartDock = StartDock
    OnStartDrag = StartDrag
  end
end
)";

class DragDockLayoutTest : public TSkinHostTest {};

TEST_F(DragDockLayoutTest, ALayoutSettingEveryPublishedNameLoadsAndItsHandlersDrag) {
    RegisterClass<TDragLayoutForm>();
    RegisterClass<TDataSource>();
    auto* form = NewComponent<TDragLayoutForm>(Application);
    ReadLayoutInto(*form, Layout, "TDRAGLAYOUTFORM");
    auto* combo = static_cast<TtavComboBox*>(form->FindComponent("CmB"));
    auto* check = static_cast<TtavCheckBox*>(form->FindComponent("Chk"));
    auto* track = static_cast<TtavTrackBar*>(form->FindComponent("Trk"));
    auto* scroll = static_cast<TtavScrollBar*>(form->FindComponent("Scb"));
    auto* memo = static_cast<TtavMemo*>(form->FindComponent("Mem"));
    auto* nav = static_cast<TtavDBNavigator*>(form->FindComponent("Nav"));
    ASSERT_TRUE(combo && check && track && scroll && memo && nav);

    EXPECT_FALSE(combo->Ctl3D());
    EXPECT_FALSE(combo->ParentCtl3D());
    EXPECT_EQ(combo->DragCursor(), crHandPoint);
    EXPECT_EQ(combo->DragKind(), dkDock);
    EXPECT_EQ(combo->DragMode(), dmAutomatic);
    EXPECT_EQ(combo->ImeMode(), imClose);
    EXPECT_EQ(combo->ImeName(), "Pinyin");
    EXPECT_EQ(track->DragKind(), dkDock);
    EXPECT_TRUE(track->OnCanResize && track->OnDockDrop && track->OnDockOver && track->OnUnDock);
    EXPECT_EQ(scroll->DragCursor(), crMultiDrag);
    EXPECT_EQ(memo->ImeMode(), imOpen);
    EXPECT_EQ(memo->ImeName(), "Hangul");
    EXPECT_TRUE(memo->OEMConvert());
    EXPECT_FALSE(memo->Ctl3D());
    EXPECT_EQ(memo->VScrollBar(), scroll);
    EXPECT_FALSE(nav->ParentCtl3D());
    EXPECT_EQ(nav->DragKind(), dkDock);
    EXPECT_EQ(nav->DataSource(), form->FindComponent("Src"));
    EXPECT_EQ(GetEnumProp(nav, "DragCursor"), "crDrag");

    // The memo drags itself onto the check box: every event reaches the form's handler bound by name.
    form->Show();
    RunUntilIdle();
    FHost.MouseDown(memo->ClientToScreen({10, 10}));
    FHost.MouseMove(check->ClientToScreen({20, 15}));
    FHost.MouseUp(check->ClientToScreen({20, 15}));
    RunUntilIdle();
    EXPECT_EQ(form->Events, (std::vector<std::string>{"Mem start", "Chk over 0 Mem 20,15", "Chk drop Mem 20,15",
                                                      "Mem end Chk 20,15"}));
    EXPECT_EQ(memo->SelLength(), 0) << "the press and the moves dragged the memo, they selected nothing";
    EXPECT_FALSE(memo->Focused());
}

} // namespace
