/*
 * Shows one record per panel in a grid of ColCount x RowCount panels, with a single real child
 * window, the panel, carrying the controls live at the current record's slot. Every other slot is
 * painted by pointing the data link's active record at that slot's buffered record and having each
 * control paint itself onto the grid's DC. The data link turns data source notifications into
 * DataChanged, which moves the panel, updates the scroll bar and repaints. Keys, wheel, scroll bar
 * and clicks all end in moves of the data set, and those moves come back through the link as
 * repaints. FitToPanels sizes the grid from the panel sizes, and SetBounds derives the panel sizes
 * from the grid; FSizing keeps the two from feeding each other.
 */
#include "classlib/dbctrls/DBCtrlGrid.h"

#include "classlib/data/DataSource.h"
#include "platform/ScrollBar.h"
#include "platform/Services.h"

#include <algorithm>
#include <cstdlib>

// The grid's link: every change of the data source moves the live panel, the scroll bar and the copies.
class TDBCtrlGrid::TGridDataLink : public TDataLink {
  public:
    explicit TGridDataLink(TDBCtrlGrid* grid) : FGrid(grid) { SetVisualControl(true); }

  protected:
    // Activation, a data set change and a scroll can each move the current record, so all three
    // re-place the panel. An edit inside one record only needs the copies repainted.
    void ActiveChanged() override { FGrid->DataChanged(); }
    void DataSetChanged() override { FGrid->DataChanged(); }
    void DataSetScrolled(int) override { FGrid->DataChanged(); }
    void RecordChanged(TField*) override { FGrid->Invalidate(); }

  private:
    TDBCtrlGrid* FGrid;
};

namespace {

// The room the scroll bar takes beside (vertical) or below (horizontal) the panels.
TSize ScrollBarRoom(TDBCtrlGridOrientation orientation) {
    // The vertical bar's width goes into cx and the horizontal bar's height into cy. With the
    // defaults, FitToPanels asks for 200 plus the bar width by 3 x 72 = 216.
    if (orientation == goVertical) return {GetSystemMetrics(SM_CXVSCROLL), 0};
    return {0, GetSystemMetrics(SM_CYHSCROLL)};
}

// Paints from the origin, so the caller moves the viewport to the panel's corner first. The shadow
// edges are drawn last, so the bottom-left and top-right corner pixels take the dark colour.
void FillPanel(TDC& dc, TSize size, TColor color, TDBCtrlGridBorder border) {
    TRect r{0, 0, size.cx, size.cy};
    dc.FillRect(r, TBrushDesc::SolidColor(color));
    if (border != gbRaised) return;
    auto light = TBrushDesc::SolidColor(clBtnHighlight);
    auto dark = TBrushDesc::SolidColor(clBtnShadow);
    dc.FillRect({r.Left, r.Top, r.Right, r.Top + 1}, light);
    dc.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, light);
    dc.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, dark);
    dc.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, dark);
}

} // namespace

// ---- the live panel ---------------------------------------------------------------------------------------

TDBCtrlPanel::TDBCtrlPanel(TComponent* owner) : TWinControl(owner) {
    // Controls can be dropped on the panel. It is opaque because PaintWindow fills all of it.
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls, csOpaque});
}

void TDBCtrlPanel::PaintWindow(HDC dc) {
    if (!FGrid) return;
    // The live panel uses SelectedColor; the painted copies use the grid's Color.
    FillPanel(*dc, {Width(), Height()}, FGrid->SelectedColor(), FGrid->PanelBorder());
    // The rectangle is inset by 2 pixels and only drawn while the grid itself, not a control on
    // the panel, has the focus.
    if (FGrid->ShowFocus() && FGrid->Focused()) dc->DrawFocusRect({2, 2, Width() - 2, Height() - 2});
    if (FGrid->OnPaintPanel) {
        // The grid's Canvas is aimed at the panel's DC, so a handler draws with the same Canvas on
        // the live panel as on the copies.
        FGrid->Canvas()->PaintOn(dc, [this] { FGrid->OnPaintPanel(FGrid, FGrid->PanelIndex()); });
    }
}

void TDBCtrlPanel::WndProc(TMessage& m) {
    // Controls added to or removed from the panel get their data links fixed or freed just as
    // those on the grid do.
    if (m.Msg == CM_CONTROLLISTCHANGE && FGrid) return FGrid->ControlListChange(m);
    // A click anywhere on the panel, its texts included, gives the grid the keys (the right button too, as on
    // the other records); a windowed control clicked takes the focus itself.
    if ((m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK || m.Msg == WM_RBUTTONDOWN) && FGrid &&
        FGrid->CanFocus()) {
        FGrid->SetFocus();
    }
    TWinControl::WndProc(m);
}

// ---- the grid ---------------------------------------------------------------------------------------------

TDBCtrlGrid::TDBCtrlGrid(TComponent* owner)
    : TCustomControl(owner), FDataLink(std::make_unique<TGridDataLink>(this)) {
    // The grid itself takes no controls, so designers put them on the panel. The tab stop lets the
    // grid get keys.
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque} - TControlStyle{csAcceptsControls});
    SetTabStop(true);
    FPanel = NewComponent<TDBCtrlPanel>(this);
    FPanel->FGrid = this;
    FPanel->SetParent(this);
    // One buffered record per panel; every count change resets this.
    FDataLink->SetBufferCount(PanelCount());
    FitToPanels();
}

TDBCtrlGrid::~TDBCtrlGrid() {
    // The panel goes first, while the grid is still whole, and nothing places it again.
    FPanel = nullptr;
    // With FPanel already null, DataChanged, PlacePanel and SetBounds return early while the
    // components go.
    DestroyComponents();
    // Detaching may still notify the link; DataChanged returns at once because FPanel is null.
    FDataLink->SetDataSource(nullptr);
}

void TDBCtrlGrid::PublishProperties(TPublisher<TDBCtrlGrid>& p) {
    // The defaults given here match the member initialisers in the class.
    p.Boolean("AllowDelete", &TDBCtrlGrid::AllowDelete, &TDBCtrlGrid::SetAllowDelete, true)
        .Boolean("AllowInsert", &TDBCtrlGrid::AllowInsert, &TDBCtrlGrid::SetAllowInsert, true)
        .Integer("ColCount", &TDBCtrlGrid::ColCount, &TDBCtrlGrid::SetColCount, 1)
        .Component("DataSource", &TDBCtrlGrid::DataSource, &TDBCtrlGrid::SetDataSource)
        .Enum("Orientation", &TDBCtrlGrid::Orientation, &TDBCtrlGrid::SetOrientation, goVertical)
        .Enum("PanelBorder", &TDBCtrlGrid::PanelBorder, &TDBCtrlGrid::SetPanelBorder, gbRaised)
        .Integer("PanelHeight", &TDBCtrlGrid::PanelHeight, &TDBCtrlGrid::SetPanelHeight, 72)
        .Integer("PanelWidth", &TDBCtrlGrid::PanelWidth, &TDBCtrlGrid::SetPanelWidth, 200)
        .Integer("RowCount", &TDBCtrlGrid::RowCount, &TDBCtrlGrid::SetRowCount, 3)
        .Color("SelectedColor", &TDBCtrlGrid::SelectedColor, &TDBCtrlGrid::SetSelectedColor, clWindow)
        .Boolean("ShowFocus", &TDBCtrlGrid::ShowFocus, &TDBCtrlGrid::SetShowFocus, true)
        .Event("OnPaintPanel", &TDBCtrlGrid::OnPaintPanel);
}

void TDBCtrlGrid::SetDataSource(TDataSource* value) {
    FDataLink->SetDataSource(value);
    // Controls already on the grid or the panel switch to the new source before the repaint.
    FixDataLinks();
    DataChanged();
}

void TDBCtrlGrid::FixDataLink(TControl* control, bool fix) {
    // The message's result is the control's link pointer, or zero for a control without one.
    auto* link = reinterpret_cast<TDataLink*>(control->Perform(CM_GETDATALINK));
    if (!link) return;
    // The link is unfixed first so the new source is accepted. When a control is taken off, its
    // link stays unfixed with whatever source it had.
    link->SetDataSourceFixed(false);
    if (!fix) return;
    link->SetDataSource(DataSource());
    link->SetDataSourceFixed(true);
}

void TDBCtrlGrid::FixDataLinks() {
    // Both holders are walked because, until Loaded moves them, loaded controls still sit on the
    // grid. The panel itself is skipped.
    for (TWinControl* holder : {static_cast<TWinControl*>(this), static_cast<TWinControl*>(FPanel)}) {
        if (!holder) continue;
        for (int i = 0; i < holder->ControlCount(); ++i)
            if (holder->Controls(i) != FPanel) FixDataLink(holder->Controls(i), true);
    }
}

void TDBCtrlGrid::ControlListChange(TMessage& m) {
    // WParam carries the control, and a nonzero LParam means it was inserted.
    auto* control = reinterpret_cast<TControl*>(m.WParam);
    if (control && control != FPanel) FixDataLink(control, m.LParam != 0);
}

void TDBCtrlGrid::SetColCount(int value) {
    // Counts are at least 1, so PanelCount is never zero and the divisions by FColCount and
    // FRowCount stay defined.
    value = std::max(value, 1);
    if (value == FColCount) return;
    int panelWidth = FPanelWidth;
    FColCount = value;
    FDataLink->SetBufferCount(PanelCount());
    // Re-applying the old width makes the grid, not the panels, change size. Going from 1 to 2
    // columns of 200 makes the grid 400 wide plus the vertical bar.
    SetPanelWidth(panelWidth);
    DataChanged();
}

void TDBCtrlGrid::SetRowCount(int value) {
    value = std::max(value, 1);
    if (value == FRowCount) return;
    int panelHeight = FPanelHeight;
    FRowCount = value;
    FDataLink->SetBufferCount(PanelCount());
    SetPanelHeight(panelHeight);
    DataChanged();
}

void TDBCtrlGrid::SetPanelWidth(int value) {
    FPanelWidth = std::max(value, 1);
    FitToPanels();
}

void TDBCtrlGrid::SetPanelHeight(int value) {
    FPanelHeight = std::max(value, 1);
    FitToPanels();
}

void TDBCtrlGrid::FitToPanels() {
    TSize bar = ScrollBarRoom(FOrientation);
    // Without the flag, SetBounds would recompute the panel sizes from this very size.
    FSizing = true;
    SetBounds(Left(), Top(), FPanelWidth * FColCount + bar.cx, FPanelHeight * FRowCount + bar.cy);
    FSizing = false;
    PlacePanel();
}

void TDBCtrlGrid::SetBounds(int left, int top, int width, int height) {
    TCustomControl::SetBounds(left, top, width, height);
    if (FSizing || !FPanel) return;
    // The panels share what the grid's size leaves beside the scroll bar.
    TSize bar = ScrollBarRoom(FOrientation);
    // Integer division leaves the remainder unused: 400 pixels beside the bar over 3 columns gives
    // 133-pixel panels and 1 spare pixel. Sizes never drop below 1.
    FPanelWidth = std::max((Width() - bar.cx) / FColCount, 1);
    FPanelHeight = std::max((Height() - bar.cy) / FRowCount, 1);
    PlacePanel();
    Invalidate();
}

void TDBCtrlGrid::SetPanelBorder(TDBCtrlGridBorder value) {
    FPanelBorder = value;
    Invalidate();
    FPanel->Invalidate();
}

void TDBCtrlGrid::SetOrientation(TDBCtrlGridOrientation value) {
    if (value == FOrientation) return;
    FOrientation = value;
    // The scroll bar moves to the other side: a new window with the other style.
    if (HandleAllocated()) RecreateWnd();
    // The bar's room moves between width and height, so the grid is sized again.
    FitToPanels();
    DataChanged();
}

void TDBCtrlGrid::SetShowFocus(bool value) {
    if (FShowFocus == value) return;
    FShowFocus = value;
    if (FPanel) FPanel->Invalidate();
}

void TDBCtrlGrid::SetSelectedColor(TColor value) {
    FSelectedColor = value;
    // Only the live panel uses this colour.
    FPanel->Invalidate();
}

void TDBCtrlGrid::Loaded() {
    TCustomControl::Loaded();
    // A layout nests the panel's controls in the grid itself.
    std::vector<TControl*> children;
    // The controls are collected first because SetParent takes each one out of the list being
    // walked.
    for (int i = 0; i < ControlCount(); ++i)
        if (Controls(i) != FPanel) children.push_back(Controls(i));
    for (TControl* c : children) c->SetParent(FPanel);
    DataChanged();
}

TRect TDBCtrlGrid::PanelBounds(int index) const {
    // Vertical with 2 columns: index 3 gives column 1, row 1. Horizontal with 3 rows: index 4
    // gives column 1, row 1.
    int col = FOrientation == goVertical ? index % FColCount : index / FRowCount;
    int row = FOrientation == goVertical ? index / FColCount : index % FRowCount;
    return {col * FPanelWidth, row * FPanelHeight, (col + 1) * FPanelWidth, (row + 1) * FPanelHeight};
}

int TDBCtrlGrid::PanelAt(TPoint client) const {
    // Returns -1 for the spare pixels that the integer panel sizes leave at the right and bottom.
    for (int i = 0; i < PanelCount(); ++i)
        if (PanelBounds(i).Contains(client)) return i;
    return -1;
}

TDataSet* TDBCtrlGrid::ActiveDataSet() const {
    // Every move goes through this, so an inactive link makes all keys and scrolls do nothing.
    return FDataLink->Active() ? FDataLink->DataSet() : nullptr;
}

void TDBCtrlGrid::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    params.Style |= FOrientation == goVertical ? WS_VSCROLL : WS_HSCROLL;
}

void TDBCtrlGrid::CreateHandleDone() {
    TCustomControl::CreateHandleDone();
    // The scroll bar needs a window, so the first update comes as soon as one exists.
    UpdateScrollBar();
}

void TDBCtrlGrid::DataChanged() {
    // FPanel is null only during destruction.
    if (!FPanel) return;
    PlacePanel();
    UpdateScrollBar();
    Invalidate();
    FPanel->Invalidate();
}

void TDBCtrlGrid::PlacePanel() {
    // Clamping keeps the live panel on one of the visible slots.
    if (FPanel) FPanel->SetBoundsRect(PanelBounds(std::clamp(PanelIndex(), 0, PanelCount() - 1)));
}

void TDBCtrlGrid::UpdateScrollBar() {
    if (!HandleAllocated()) return;
    SCROLLINFO info;
    info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    TDataSet* dataSet = ActiveDataSet();
    // The range is record numbers with a page of 1. At record 7 of 50, the thumb sits at 7 on a
    // 1..50 bar.
    if (dataSet && !dataSet->IsEmpty()) {
        info.nMin = 1;
        info.nMax = dataSet->RecordCount();
        info.nPage = 1;
        info.nPos = dataSet->RecNo();
    }
    SetScrollInfo(Handle(), ScrollBar(), info, true);
}

int TDBCtrlGrid::ScrollBar() const {
    return FOrientation == goVertical ? SB_VERT : SB_HORZ;
}

void TDBCtrlGrid::MoveBy(int distance) {
    if (TDataSet* dataSet = ActiveDataSet()) dataSet->MoveBy(distance);
}

void TDBCtrlGrid::MoveToPanel(int index) {
    // A slot past the buffered records is ignored. Otherwise the move is relative: from slot 1, a
    // click on slot 4 moves 3 records.
    if (index >= 0 && index < FDataLink->RecordCount()) MoveBy(index - PanelIndex());
}

void TDBCtrlGrid::Scroll(int code) {
    TDataSet* dataSet = ActiveDataSet();
    if (!dataSet) return;
    // A line of panels across the direction the grid scrolls.
    int line = FOrientation == goVertical ? FColCount : FRowCount;
    switch (code) {
    case SB_LINEUP: return MoveBy(-line);
    case SB_LINEDOWN: return MoveBy(line);
    case SB_PAGEUP: return MoveBy(-PanelCount());
    case SB_PAGEDOWN: return MoveBy(PanelCount());
    case SB_TOP: return dataSet->First();
    case SB_BOTTOM: return dataSet->Last();
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        SCROLLINFO info;
        info.fMask = SIF_TRACKPOS;
        // The track position is a record number, because the range was set to 1..RecordCount.
        GetScrollInfo(Handle(), ScrollBar(), info);
        return dataSet->SetRecNo(info.nTrackPos);
    }
    default: return;
    }
}

void TDBCtrlGrid::WndProc(TMessage& m) {
    switch (m.Msg) {
    // Dialog navigation leaves the arrow keys to the grid.
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS; return;
    case CM_CONTROLLISTCHANGE: return ControlListChange(m);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The live panel repaints to show or drop its focus rectangle.
        if (FPanel) FPanel->Invalidate();
        break;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // Only the bar the orientation shows is handled; a message from the other one is passed
        // on.
        if ((m.Msg == WM_VSCROLL) != (FOrientation == goVertical)) break;
        return GuardBoundary(this, [&] { Scroll(int(LOWORD(m.WParam))); });
    case WM_MOUSEWHEEL: {
        // A notch away from the user goes a line of panels back, as the scroll bar's arrow would.
        int notches = GET_WHEEL_DELTA_WPARAM(m.WParam) / WHEEL_DELTA;
        GuardBoundary(this, [&] {
            for (int i = 0; i < std::abs(notches); ++i)
                Scroll(notches > 0 ? SB_LINEUP : SB_LINEDOWN);
        });
        m.Result = 1;
        return;
    }
    case CM_CHILDKEY: {
        // A key typed into a control of the live panel: the grid's keys are the grid's.
        auto* sender = reinterpret_cast<TWinControl*>(m.LParam);
        bool caretKeysTaken = sender && (sender->Perform(WM_GETDLGCODE) & DLGC_WANTARROWS);
        // A key whose action failed was still the grid's: the control does not get it as well.
        bool taken = true;
        GuardBoundary(this, [&] { taken = GridKey(WORD(m.WParam), KeyboardShiftState(), caretKeysTaken); });
        if (taken) {
            m.Result = 1;
            return;
        }
        break;
    }
    }
    TCustomControl::WndProc(m);
}

void TDBCtrlGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The left button chooses a record; the right one chooses the record it lands on, so that the popup menu
    // that opens on its release acts on the record pointed at.
    const int panel = PanelAt({x, y});
    // A slot counts as a record only if it holds a buffered record.
    const bool onRecord = panel >= 0 && panel < FDataLink->RecordCount();
    if (button == mbLeft || (button == mbRight && onRecord)) {
        if (CanFocus()) SetFocus();
        // A left press off any record still focuses the grid, but MoveToPanel ignores the slot.
        MoveToPanel(panel);
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

TPoint TDBCtrlGrid::KeyboardPopupPoint() {
    const TPoint corner = TCustomControl::KeyboardPopupPoint();
    // The base point is moved to the live panel's corner in grid client coordinates.
    return FPanel ? corner + FPanel->BoundsRect().TopLeft() : corner;
}

void TDBCtrlGrid::KeyDown(WORD& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    // The base class runs first, so an OnKeyDown handler that clears the key stops the grid from
    // acting on it. A handled key is cleared so it is not acted on again.
    if (key && GridKey(key, shift, false)) key = 0;
}

bool TDBCtrlGrid::GridKey(WORD key, TShiftState shift, bool caretKeysTaken) {
    TDataSet* dataSet = ActiveDataSet();
    if (!dataSet) return false;
    bool ctrl = shift.Contains(ssCtrl);
    bool plain = !ctrl && !shift.Contains(ssShift) && !shift.Contains(ssAlt);
    bool caretKey = key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END;
    // Left, Right, Home and End go to a control that wants them, and the grid leaves them alone.
    if (caretKey && caretKeysTaken) return false;
    switch (key) {
    // A vertical grid with 2 columns moves 2 records on Up; a horizontal one moves 1.
    case VK_UP: MoveBy(-StepDown()); break;
    case VK_DOWN: MoveBy(StepDown()); break;
    case VK_LEFT: MoveBy(-StepRight()); break;
    case VK_RIGHT: MoveBy(StepRight()); break;
    case VK_PRIOR: MoveBy(-PanelCount()); break;
    case VK_NEXT: MoveBy(PanelCount()); break;
    case VK_HOME: dataSet->First(); break;
    case VK_END: dataSet->Last(); break;
    case VK_INSERT:
        // Insert with any modifier is left to other handlers.
        if (!plain) return false;
        if (FAllowInsert && dataSet->CanModify()) dataSet->Insert();
        break;
    case VK_DELETE:
        // Only Ctrl+Delete deletes; a plain Delete is left to the controls.
        if (!ctrl) return false;
        if (FAllowDelete && dataSet->CanModify() && !dataSet->IsEmpty()) dataSet->Delete();
        break;
    default: return false;
    }
    return true;
}

void TDBCtrlGrid::Paint() {
    TDC& dc = *Canvas()->Handle();
    // The whole client area is filled first, including the spare pixels between panels.
    dc.FillRect(TRect{0, 0, Width(), Height()}, TBrushDesc::SolidColor(Color()));
    int records = FDataLink->RecordCount();
    int active = PanelIndex();
    for (int i = 0; i < PanelCount(); ++i) {
        // With no records, the live panel's slot is painted like the others.
        if (i == active && records > 0) continue; // the live panel shows it
        TRect r = PanelBounds(i);
        // The saver restores the viewport and clip after each slot, so the offsets never add up
        // across panels.
        TDCStateSaver saver(dc);
        dc.OffsetViewportOrg(r.Left, r.Top);
        dc.IntersectClipRect({0, 0, r.Width(), r.Height()});
        FillPanel(dc, {r.Width(), r.Height()}, Color(), FPanelBorder);
        // Slots past the last buffered record stay blank.
        if (i >= records) continue;
        // The viewport is at the slot's corner here, so the handler draws in panel coordinates, as
        // it does on the live panel.
        if (OnPaintPanel) OnPaintPanel(this, i);
        PaintPanelCopy(dc, i);
    }
}

void TDBCtrlGrid::PaintPanelCopy(TDC& dc, int index) {
    int active = PanelIndex();
    // The controls' fields now read the slot's record. The active record is set back at the end,
    // before anything else reads the link.
    FDataLink->SetActiveRecord(index);
    for (int i = 0; i < FPanel->ControlCount(); ++i) {
        TControl* c = FPanel->Controls(i);
        if (!c->Visible()) continue;
        TRect bounds = c->BoundsRect();
        TDCStateSaver saver(dc);
        // The clip is set before the offset, so the control's bounds apply in panel coordinates.
        dc.IntersectClipRect(bounds);
        dc.OffsetViewportOrg(bounds.Left, bounds.Top);
        // The flag is set only for this one paint and cleared right after it.
        c->SetControlState(c->ControlState() + TControlState{csPaintCopy});
        GuardBoundary(c, [&] { c->Perform(WM_PAINT, WPARAM(&dc), 0); });
        c->SetControlState(c->ControlState() - TControlState{csPaintCopy});
    }
    FDataLink->SetActiveRecord(active);
}
