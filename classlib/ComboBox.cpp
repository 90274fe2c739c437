/*
 * Implements a combo box that draws itself: a box with a drop button, an optional child edit
 * (TComboEdit) for the editable styles, and a list window of its own class, which is a popup for
 * the drop-down styles and a child below the edit for csSimple. The list's window procedure
 * forwards to ListMessage, which scrolls, highlights and picks. Keys and characters from either
 * the edit or the box go through ComboKey and ComboChar. A choice goes through Pick, which sets
 * the index and text and then fires Change, Click and Select, checking after each that the box
 * still exists. FSettingText marks edit text the box writes itself, so that only typing reaches
 * TypedTextChanged. Variable item heights are measured lazily into FHeights and remeasured once
 * FMeasured is cleared.
 */
#include "classlib/ComboBox.h"

#include "classlib/SysUtils.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/ScrollBar.h"
#include "platform/Services.h"
#include "platform/WindowSystem.h"

#include <algorithm>
#include <vector>

namespace {
// Registered on first use by EnsureList.
const char* const ListClassName = "VmrComboLBox";
constexpr int ListBorder = 1;
// A drop-down box draws its sunken edge in its client area, and its parts lie inside it.
constexpr int BoxEdge = 2;

// A case-insensitive prefix test; the size check comes first so substr never reaches past the
// item, e.g. "ap" matches "Apple" but "apples" does not.
bool StartsWithText(std::string_view item, std::string_view prefix) {
    return item.size() >= prefix.size() && CompareText(item.substr(0, prefix.size()), prefix) == 0;
}
} // namespace

// ---- the edit part ---------------------------------------------------------------------------------------

TComboEdit::TComboEdit(TComponent* owner) : TCustomEdit(owner) {
    // The box draws the edge and takes the tab stop, so the edit has neither.
    SetBorderStyle(bsNone);
    SetTabStop(false);
    SetAutoSelect(true);
}

void TComboEdit::DefaultHandler(TMessage& m) {
    if (FCombo && HandleAllocated()) {
        switch (m.Msg) {
        case WM_GETDLGCODE:
            TCustomEdit::DefaultHandler(m);
            // While the list is open, the edit asks for every key, so Enter and Escape reach
            // ComboChar instead of the dialog.
            if (FCombo->DroppedDown()) m.Result |= DLGC_WANTALLKEYS;
            return;
        case WM_SYSKEYDOWN:
            // Alt with a key goes to the box first, so Alt+Down and Alt+Up open and close the
            // list.
            if (FCombo->ComboKey(WORD(m.WParam), true)) return;
            break;
        }
    }
    TCustomEdit::DefaultHandler(m);
}

bool TComboEdit::EditKey(WORD key, bool, bool) {
    return FCombo && FCombo->ComboKey(key, false);
}

bool TComboEdit::EditChar(char32_t ch) {
    return FCombo && FCombo->ComboChar(ch);
}

void TComboEdit::Change() {
    TCustomEdit::Change();
    // Only typing reaches TypedTextChanged; text the box writes itself is set with FSettingText
    // raised.
    if (FCombo && !FCombo->FSettingText) FCombo->TypedTextChanged();
}

// ---- the combo box ---------------------------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetColor(clWindow);
    // OnClick reports a picked item, not a click on the box.
    SetControlStyle(ControlStyle() - TControlStyle{csClickEvents});
    FItems.OnChange = [this](TObject*) { ItemsChanged(); };
    // Makes the edit part now if the initial style has one.
    UpdateEditPart();
}

TCustomComboBox::~TCustomComboBox() {
    Destroying();
    DestroyList();
    // The edit's back pointer is cleared so its handlers stop calling into the box being
    // destroyed.
    if (FEdit) FEdit->FCombo = nullptr;
}

void TCustomComboBox::PublishProperties(TPublisher<TCustomComboBox>& p) {
    p.Enum("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle, csDropDown)
        .Strings("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems)
        .Integer("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex, -1)
        .String("Text", &TCustomComboBox::Text, &TCustomComboBox::SetText)
        .Integer("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount, 8)
        .Integer("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight, 13)
        .Boolean("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted, false)
        .Enum("CharCase", &TCustomComboBox::CharCase, &TCustomComboBox::SetCharCase, ecNormal)
        .Integer("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength, 0)
        .Boolean("AutoComplete", &TCustomComboBox::AutoComplete, &TCustomComboBox::SetAutoComplete, true)
        .Boolean("AutoDropDown", &TCustomComboBox::AutoDropDown, &TCustomComboBox::SetAutoDropDown, false)
        .Event("OnChange", &TCustomComboBox::OnChange)
        .Event("OnSelect", &TCustomComboBox::OnSelect)
        .Event("OnDropDown", &TCustomComboBox::OnDropDown)
        .Event("OnCloseUp", &TCustomComboBox::OnCloseUp)
        .Event("OnDrawItem", &TCustomComboBox::OnDrawItem)
        .Event("OnMeasureItem", &TCustomComboBox::OnMeasureItem);
}

// ---- properties ------------------------------------------------------------------------------------------

void TCustomComboBox::SetStyle(TComboBoxStyle value) {
    if (FStyle == value) return;
    // The list is closed and destroyed before the style changes, because its window kind depends
    // on the style.
    SetDroppedDown(false);
    DestroyList(); // a popup list or a child one, as the style says
    FStyle = value;
    FMeasured = false;
    UpdateEdge();
    UpdateEditPart();
    if (FStyle == csSimple) EnsureList();
    Arrange();
    Invalidate();
}

void TCustomComboBox::UpdateEditPart() {
    if (!HasEdit()) {
        // The edit is made with no owner, so the box deletes it itself.
        delete FEdit;
        FEdit = nullptr;
        return;
    }
    if (FEdit) return;
    FEdit = NewComponent<TComboEdit>(nullptr);
    FEdit->FCombo = this;
    FEdit->SetMaxLength(FMaxLength);
    FEdit->SetCharCase(FCharCase);
    FEdit->SetParentColor(true);
    // Copying the text into the new edit is flagged as the box's own write, not typing.
    FSettingText = true;
    FEdit->SetText(Text());
    FSettingText = false;
    FEdit->SetParent(this);
    // Sizes the new edit to the item area.
    Arrange();
}

void TCustomComboBox::SetItemIndex(int value) {
    if (ComponentState().Contains(csLoading)) {
        FLoadedIndex = value; // layouts may name the index before the items
        return;
    }
    // Any index outside the items becomes -1, e.g. 5 with three items.
    if (value < -1 || value >= FItems.Count()) value = -1;
    FItemIndex = value;
    std::string text = value >= 0 ? FItems.Strings(value) : std::string();
    // A picked item sets the text as well; -1 clears it only for a drop-down list, as the platform does.
    if (value >= 0 || !HasEdit()) {
        FSettingText = true;
        if (FEdit) FEdit->SetText(text);
        // The box's text is read back from the edit, so it matches what the edit stored.
        TWinControl::SetText(FEdit ? FEdit->Text() : text);
        FSettingText = false;
    }
    // The list's highlight follows the chosen item.
    FHighlight = value;
    if (FEdit) FEdit->SelectAll();
    Invalidate();
    if (FList) InvalidateRect(FList, nullptr, true);
}

void TCustomComboBox::SetText(const std::string& value) {
    if (!HasEdit()) {
        // A drop-down list shows only its items: the text picks the item of that text.
        int index = FItems.IndexOf(value);
        if (index >= 0) SetItemIndex(index);
        return;
    }
    FSettingText = true;
    FEdit->SetText(value);
    FSettingText = false;
    TWinControl::SetText(FEdit->Text());
    // The index follows an exact text match, or -1, and OnChange fires for every set.
    FItemIndex = FItems.IndexOf(Text());
    Change();
}

void TCustomComboBox::Loaded() {
    TWinControl::Loaded();
    // Applies the index named during loading, now that the items are in, and forgets it.
    if (FLoadedIndex >= 0) SetItemIndex(FLoadedIndex);
    FLoadedIndex = -1;
}

void TCustomComboBox::SetItemHeight(int value) {
    // Heights below 1 are raised to 1.
    value = std::max(value, 1);
    if (FItemHeight == value) return;
    FItemHeight = value;
    FMeasured = false;
    if (FDropped || FStyle == csSimple) PlaceList();
    Invalidate();
}

void TCustomComboBox::SetCharCase(TEditCharCase value) {
    FCharCase = value;
    if (FEdit) FEdit->SetCharCase(value);
}

void TCustomComboBox::SetMaxLength(int value) {
    FMaxLength = std::max(value, 0);
    if (FEdit) FEdit->SetMaxLength(FMaxLength);
}

void TCustomComboBox::ItemsChanged() {
    FMeasured = false;
    // Indexes that now point past the last item are reset to -1.
    if (FItemIndex >= FItems.Count()) FItemIndex = -1;
    if (FHighlight >= FItems.Count()) FHighlight = -1;
    if (FDropped || FStyle == csSimple) PlaceList();
    Invalidate();
}

// ---- events ----------------------------------------------------------------------------------------------

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
    if (OnSelect) OnSelect(this);
}

void TCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    FCanvas.FillRect(rect);
    FCanvas.TextOut(rect.Left + 2, rect.Top, FItems.Strings(index));
}

void TCustomComboBox::MeasureItem(int index, int& height) {
    if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TCustomComboBox::Pick(int index) {
    if (index < 0 || index >= FItems.Count()) return;
    // Worked out before SetItemIndex, which overwrites both the index and the text.
    bool changed = index != FItemIndex || Text() != FItems.Strings(index);
    SetItemIndex(index);
    // Handlers may free the box, so each later event fires only while it still exists.
    auto alive = AliveMark();
    if (changed) Change();
    if (!alive.expired()) Click();
    if (!alive.expired()) Select();
}

void TCustomComboBox::TypedTextChanged() {
    std::string typed = FEdit->Text();
    FItemIndex = FItems.IndexOf(typed);
    // Completion only while the text grows at its end, so Backspace and Delete still remove characters.
    bool grows = typed.size() > Text().size() && FEdit->SelStart() == int(Utf8Length(typed));
    if (FAutoComplete && grows && !typed.empty()) {
        for (int i = 0; i < FItems.Count(); ++i) {
            std::string item = FItems.Strings(i);
            if (!StartsWithText(item, typed)) continue;
            FItemIndex = i;
            FSettingText = true;
            // Keeps the typed characters and appends the rest of the first matching item,
            // selecting the added part so the next key replaces it; e.g. "ap" with "Apple" gives
            // "apple", with characters 2 to 5 selected.
            FEdit->SetText(typed + item.substr(typed.size()));
            FEdit->SetSelStart(int(Utf8Length(typed)));
            FEdit->SetSelLength(int(Utf8Length(FEdit->Text())) - FEdit->SelStart());
            FSettingText = false;
            break;
        }
    }
    // The box text follows the edit, and the list highlights the matched item or none.
    TWinControl::SetText(FEdit->Text());
    SetHighlight(FItemIndex);
    auto alive = AliveMark();
    // Opening runs OnDropDown, which may free the box, so Change fires only if it still exists.
    if (FAutoDropDown && !FDropped) SetDroppedDown(true);
    if (!alive.expired()) Change();
}

// ---- geometry --------------------------------------------------------------------------------------------

TRect TCustomComboBox::ButtonRect() {
    if (FStyle == csSimple || !HandleAllocated()) return {};
    const TRect inside = ::GetClientRect(Handle()).Inflated(-BoxEdge, -BoxEdge);
    // The button is a scroll bar's width at the right inside the edge; the max calls keep it
    // inside the edge when the box is narrower than that.
    return {std::max(inside.Right - GetSystemMetrics(SM_CXVSCROLL), inside.Left), inside.Top, inside.Right,
            std::max(inside.Bottom, inside.Top)};
}

TRect TCustomComboBox::ItemRect() {
    if (!HandleAllocated()) return {};
    TRect client = ::GetClientRect(Handle());
    if (FStyle == csSimple) {
        // A simple box's item area is the top strip, six pixels taller than an item but no taller
        // than the box.
        client.Bottom = client.Top + std::min(FItemHeight + 6, client.Height());
        return client.Inflated(-1, -1);
    }
    const TRect inside = client.Inflated(-BoxEdge - 1, -BoxEdge - 1);
    // The item area stops one pixel left of the button.
    return {inside.Left, inside.Top, std::max(ButtonRect().Left - 1, inside.Left), inside.Bottom};
}

void TCustomComboBox::Arrange() {
    if (!HandleAllocated()) return;
    if (FEdit) FEdit->SetBoundsRect(ItemRect());
    // A simple box's list fills the space below the edit.
    if (FStyle == csSimple) PlaceList();
}

TComboBoxInfo TCustomComboBox::ComboBoxInfo() {
    EnsureList();
    TComboBoxInfo info;
    info.rcItem = ItemRect();
    info.rcButton = ButtonRect();
    // The button is invisible for a simple box and pressed while the list is open.
    info.stateButton = FStyle == csSimple ? DWORD(STATE_SYSTEM_INVISIBLE) : FDropped ? DWORD(STATE_SYSTEM_PRESSED) : 0;
    info.hwndCombo = HandleAllocated() ? Handle() : nullptr;
    // With no edit window, the item window is the box itself.
    info.hwndItem = FEdit && FEdit->HandleAllocated() ? FEdit->Handle() : info.hwndCombo;
    info.hwndList = FList;
    return info;
}

bool GetComboBoxInfo(HWND hwnd, TComboBoxInfo& info) {
    auto* combo = dynamic_cast<TCustomComboBox*>(TWinControl::FindControl(hwnd));
    // False for a window that is not a combo box of this library.
    if (!combo) return false;
    info = combo->ComboBoxInfo();
    return true;
}

// ---- the list window -------------------------------------------------------------------------------------

LRESULT ComboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* combo = static_cast<TCustomComboBox*>(GetWindowUserData(hwnd));
    // DestroyList clears the user data first, so messages that arrive during or after destruction
    // get the default handling.
    if (!combo) return DefWindowProc(hwnd, msg, wParam, lParam);
    LRESULT result = 0;
    // Anything ListMessage raises goes to GuardBoundary, and the result then stays 0.
    GuardBoundary(combo, [&] { result = combo->ListMessage(msg, wParam, lParam); });
    return result;
}

void TCustomComboBox::EnsureList() {
    if (!HandleAllocated()) return;
    if (FList && IsWindow(FList)) return;
    RegisterClass(WNDCLASS{ListClassName, CS_DBLCLKS, ComboListProc, clWindow});
    DWORD style = FStyle == csSimple ? WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL
                                     : WS_POPUP | WS_BORDER | WS_VSCROLL;
    // The drop-down list is an owned popup tool window that never activates, so focus and keys
    // stay with the box.
    FList = CreateWindowEx(FStyle == csSimple ? 0 : WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, ListClassName, "",
                           style, 0, 0, 10, 10, Handle());
    SetWindowUserData(FList, this);
    PlaceList();
}

void TCustomComboBox::DestroyList() {
    if (FList && IsWindow(FList)) {
        SetWindowUserData(FList, nullptr);
        DestroyWindow(FList);
    }
    FList = nullptr;
}

void TCustomComboBox::MeasureItems() {
    if (FMeasured) return;
    // Set before measuring, so a later call skips the work until something clears it.
    FMeasured = true;
    FHeights.clear();
    // Only the variable style measures; for the others FHeights stays empty and every row has
    // FItemHeight.
    if (FStyle != csOwnerDrawVariable) return;
    FHeights.resize(size_t(FItems.Count()), FItemHeight);
    for (int i = 0; i < FItems.Count(); ++i) {
        int height = FItemHeight;
        MeasureItem(i, height);
        // An OnMeasureItem answer below 1 becomes 1.
        FHeights[size_t(i)] = std::max(height, 1);
    }
}

int TCustomComboBox::ListItemHeight(int index) const {
    if (index >= 0 && index < int(FHeights.size())) return FHeights[size_t(index)];
    return FItemHeight;
}

int TCustomComboBox::ListRows() {
    int space = FList ? ::GetClientRect(FList).Height() : 0;
    int rows = 0;
    // Counts whole rows that fit from the top item, at least one; e.g. 40 pixels of 13-pixel rows
    // leaves 27, 14 and 1, then goes negative, giving 3.
    for (int i = FListTop; i < FItems.Count() && (space -= ListItemHeight(i)) >= 0; ++i) ++rows;
    return std::max(rows, 1);
}

int TCustomComboBox::TopShowing(int index, int space) const {
    int top = index + 1;
    while (top > 0 && (space -= ListItemHeight(top - 1)) >= 0) --top;
    return std::clamp(top, 0, std::max(index, 0));
}

int TCustomComboBox::MaxListTop() {
    int count = FItems.Count();
    // The largest top that still fills the list: the one that shows the last item at the bottom.
    return count == 0 ? 0 : TopShowing(count - 1, ::GetClientRect(FList).Height());
}

void TCustomComboBox::PlaceList() {
    if (!FList || !IsWindow(FList)) return;
    MeasureItems();
    int count = FItems.Count();
    if (FStyle == csSimple) {
        TRect client = ::GetClientRect(Handle());
        int top = ItemRect().Bottom + 1;
        MoveWindow(FList, 0, top, client.Width(), std::max(client.Bottom - top, 0));
    } else {
        // As high as the first DropDownCount items; an empty list shows one empty row.
        int height = 2 * ListBorder;
        // The count is clamped to between 1 and DropDownCount; e.g. 20 items of 13 pixels with a
        // count of 8 give 2 + 104 = 106 pixels.
        for (int i = 0, shown = std::clamp(count, 1, FDropDownCount); i < shown; ++i) height += ListItemHeight(i);
        TRect box = GetWindowRect(Handle());
        TRect work;
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work);
        // The list keeps the box's left edge, moved only as far as needed to stay inside the work
        // area.
        int x = std::clamp(box.Left, work.Left, std::max(work.Right - box.Width(), work.Left));
        int y = box.Bottom;
        // Opens above the box when below does not fit but above does, and is then clamped into the
        // work area either way.
        if (y + height > work.Bottom && box.Top - height >= work.Top) y = box.Top - height; // above instead
        y = std::clamp(y, work.Top, std::max(work.Bottom - height, work.Top));
        MoveWindow(FList, x, y, box.Width(), height);
    }
    int maxTop = MaxListTop();
    // After the list is resized, the top is pulled back so no empty space shows below the last
    // item.
    FListTop = std::clamp(FListTop, 0, maxTop);
    UpdateListScroll();
    // The scroll bar shows only when the items do not all fit.
    ShowScrollBar(FList, SB_VERT, maxTop > 0);
    InvalidateRect(FList, nullptr, true);
}

// The page is what shows below the top item, which varies with the top when items differ in height.
void TCustomComboBox::UpdateListScroll() {
    // The range covers every item, the page is the number of rows that show now, and the position
    // is the top item.
    SCROLLINFO info{SIF_ALL, 0, std::max(FItems.Count() - 1, 0), UINT(ListRows()), FListTop, 0};
    SetScrollInfo(FList, SB_VERT, info, true);
}

TRect TCustomComboBox::ListItemRect(int index) {
    TRect client = FList ? ::GetClientRect(FList) : TRect{};
    int top = 0;
    for (int i = FListTop; i < index; ++i) top += ListItemHeight(i);
    // Positions are relative to the top item, so items above it get negative tops.
    for (int i = index; i < FListTop; ++i) top -= ListItemHeight(i);
    return {client.Left, top, client.Right, top + ListItemHeight(index)};
}

int TCustomComboBox::ListItemAt(TPoint p) {
    TRect client = ::GetClientRect(FList);
    if (!client.Contains(p)) return -1;
    // Walks down from the top item; a point below the last item gives -1.
    for (int i = FListTop, bottom = 0; i < FItems.Count(); ++i) {
        bottom += ListItemHeight(i);
        if (p.Y < bottom) return i;
    }
    return -1;
}

void TCustomComboBox::SetHighlight(int index) {
    FHighlight = index;
    if (!FList || !IsWindow(FList) || index < 0) return;
    // Scrolls just enough: up so the item is the top one, or down so it is the bottom row.
    if (index < FListTop) FListTop = index;
    else FListTop = std::max(FListTop, TopShowing(index, ::GetClientRect(FList).Height()));
    UpdateListScroll();
    InvalidateRect(FList, nullptr, true);
}

void TCustomComboBox::SetDroppedDown(bool value) {
    if (FStyle == csSimple || value == FDropped || !HandleAllocated()) return;
    if (value) {
        auto alive = AliveMark();
        DropDown(); // the handler may fill the items
        if (alive.expired()) return;
        // The list is created and measured only after the handler returns, so items it adds are
        // included.
        FMeasured = false; // the handler may answer differently now
        EnsureList();
        FDropped = true;
        FHighlight = FItemIndex;
        PlaceList();
        SetHighlight(FItemIndex);
        ShowWindow(FList, SW_SHOWNA);
        SetWindowPos(FList, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Capture sends every mouse press to the list, which is how a press outside closes it.
        SetCapture(FList);
    } else {
        FDropped = false;
        // Capture is released only if the list still holds it.
        if (GetCapture() == FList) ReleaseCapture();
        ShowWindow(FList, SW_HIDE);
        CloseUp();
    }
    Invalidate();
}

LRESULT TCustomComboBox::ListMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    TPoint p = LParamToPoint(lParam);
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(FList, ps)) PaintList(*dc);
        EndPaint(FList, ps);
        return 0;
    }
    // Erasing is skipped, since the paint fills the whole list.
    case WM_ERASEBKGND: return 1;
    // A click leaves focus in the box.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
        if (int index = ListItemAt(p); index >= 0 && index != FHighlight) SetHighlight(index);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (FStyle == csSimple) {
            if (int index = ListItemAt(p); index >= 0) Pick(index);
            return 0;
        }
        // A press outside the list closes it; on the box's own button it only closes.
        if (!::GetClientRect(FList).Contains(p)) {
            TPoint screen = ::ClientToScreen(FList, p);
            // A press on the list's border or scroll bar leaves it open.
            if (!GetWindowRect(FList).Contains(screen)) SetDroppedDown(false);
        }
        return 0;
    case WM_LBUTTONUP:
        if (FStyle != csSimple && FDropped) {
            if (int index = ListItemAt(p); index >= 0) {
                // Closed before Pick, so the pick's handlers see the list closed.
                SetDroppedDown(false);
                Pick(index);
            }
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Losing capture to any other window closes the list.
        if (FDropped && HWND(lParam) != FList) SetDroppedDown(false);
        return 0;
    case WM_MOUSEWHEEL:
        // One row per 120 wheel units, e.g. a delta of -240 moves the top down two rows; PlaceList
        // then clamps it to MaxListTop.
        FListTop = std::clamp(FListTop - GET_WHEEL_DELTA_WPARAM(wParam) / 120, 0, std::max(FItems.Count() - 1, 0));
        PlaceList();
        return 0;
    case WM_VSCROLL: {
        int rows = ListRows();
        int top = FListTop;
        switch (int(LOWORD(wParam))) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= rows; break;
        case SB_PAGEDOWN: top += rows; break;
        case SB_THUMBPOSITION:
        // The thumb position is the top item itself, as UpdateListScroll sets it.
        case SB_THUMBTRACK: top = HIWORD(wParam); break;
        case SB_TOP: top = 0; break;
        // Past the end on purpose: the clamp below brings it to MaxListTop.
        case SB_BOTTOM: top = FItems.Count(); break;
        }
        FListTop = std::clamp(top, 0, MaxListTop());
        UpdateListScroll();
        InvalidateRect(FList, nullptr, true);
        return 0;
    }
    }
    return DefWindowProc(FList, msg, wParam, lParam);
}

void TCustomComboBox::PaintList(TDC& dc) {
    TRect client = ::GetClientRect(FList);
    dc.FillRect(client, TBrushDesc::SolidColor(Color()));
    if (IsOwnerDraw()) {
        for (int i = FListTop; i < FItems.Count(); ++i) {
            TRect r = ListItemRect(i);
            // Stops at the first row that starts below the list.
            if (r.Top >= client.Bottom) break;
            TOwnerDrawState state;
            if (i == FHighlight) state += TOwnerDrawState{odSelected, odFocused};
            if (!Enabled()) state.Include(odDisabled);
            PaintOwnerItem(dc, i, r, state);
        }
        return;
    }
    dc.SetFont(Font()->Desc());
    dc.SetBkMode(TBkMode::Transparent);
    for (int i = FListTop; i < FItems.Count(); ++i) {
        TRect r = ListItemRect(i);
        if (r.Top >= client.Bottom) break;
        bool hot = i == FHighlight;
        if (hot) dc.FillRect(r, TBrushDesc::SolidColor(clHighlight));
        dc.SetTextColor(hot ? clHighlightText : Font()->Color());
        TRect text{r.Left + 2, r.Top, r.Right - 2, r.Bottom};
        dc.DrawText(FItems.Strings(i), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    }
}

// ---- the box ---------------------------------------------------------------------------------------------

void TCustomComboBox::CreateHandleDone() {
    TWinControl::CreateHandleDone();
    UpdateEdge();
    if (FStyle == csSimple) EnsureList();
    Arrange();
}

// A simple box is an edit above a list, in a sunken edge round both; a drop-down box draws its own edge.
void TCustomComboBox::UpdateEdge() {
    if (!HandleAllocated()) return;
    UpdateSingleBorder(FStyle == csSimple);
}

void TCustomComboBox::Paint(TDC& dc) {
    TRect client = ::GetClientRect(Handle());
    dc.FillRect(client, TBrushDesc::SolidColor(Color()));
    // Drop-down styles draw their own edge, sunken with Ctl3D or a flat frame without it; a simple
    // box's edge comes from UpdateEdge.
    if (FStyle != csSimple && Ctl3D())
        DrawEdge(dc, client, clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight);
    else if (FStyle != csSimple)
        dc.FrameRect(client, TBrushDesc::SolidColor(clWindowFrame));
    if (TRect button = ButtonRect(); !button.IsEmpty()) PaintButton(dc, button);
    // An editable box leaves the text to its edit.
    if (HasEdit()) return;
    TRect item = ItemRect();
    // The item shows as focused only while the list is closed.
    bool focused = Focused() && !FDropped;
    if (IsOwnerDraw()) {
        TOwnerDrawState state{odComboBoxEdit};
        if (focused) state += TOwnerDrawState{odSelected, odFocused};
        if (!Enabled()) state.Include(odDisabled);
        // With no item chosen, FItemIndex is -1 and the area is only filled.
        return PaintOwnerItem(dc, FItemIndex, item, state);
    }
    if (focused) dc.FillRect(item, TBrushDesc::SolidColor(clHighlight));
    dc.SetFont(Font()->Desc());
    dc.SetBkMode(TBkMode::Transparent);
    dc.SetTextColor(!Enabled() ? clGrayText : focused ? clHighlightText : Font()->Color());
    TRect text{item.Left + 2, item.Top, item.Right, item.Bottom};
    dc.DrawText(Text(), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    if (focused) dc.DrawFocusRect(item);
}

void TCustomComboBox::PaintOwnerItem(TDC& dc, int index, const TRect& rect, TOwnerDrawState state) {
    FCanvas.PaintOn(&dc, [&] {
        FCanvas.Font()->Assign(Font());
        FCanvas.Brush()->SetStyle(bsSolid);
        FCanvas.Brush()->SetColor(Color());
        // Highlight colours apply only to a real item.
        if (index >= 0 && state.Contains(odSelected)) {
            FCanvas.Brush()->SetColor(clHighlight);
            FCanvas.Font()->SetColor(clHighlightText);
        }
        if (state.Contains(odDisabled)) FCanvas.Font()->SetColor(clGrayText);
        // No item chosen: the edit part is only filled.
        if (index >= 0) DrawItem(index, rect, state);
        else FCanvas.FillRect(rect);
        if (state.Contains(odFocused)) FCanvas.DrawFocusRect(rect);
    });
}

void TCustomComboBox::PaintButton(TDC& dc, const TRect& r) {
    dc.FillRect(r, TBrushDesc::SolidColor(clBtnFace));
    auto line = [&](TColor c, TPoint a, TPoint b) {
        dc.SetPen(TPenDesc{TPenStyle::Solid, 1, c});
        dc.MoveTo(a);
        dc.LineTo(b);
    };
    bool pressed = FDropped;
    // The classic raised edge: light top-left, dark bottom-right; pressed shows one shadow line.
    if (pressed) {
        dc.FrameRect(r, TBrushDesc::SolidColor(clBtnShadow));
    } else {
        line(cl3DLight, {r.Left, r.Bottom - 1}, {r.Left, r.Top});
        line(cl3DLight, {r.Left, r.Top}, {r.Right - 1, r.Top});
        line(cl3DDkShadow, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1});
        line(cl3DDkShadow, {r.Left, r.Bottom - 1}, {r.Right, r.Bottom - 1});
        line(clBtnHighlight, {r.Left + 1, r.Bottom - 2}, {r.Left + 1, r.Top + 1});
        line(clBtnHighlight, {r.Left + 1, r.Top + 1}, {r.Right - 2, r.Top + 1});
        line(clBtnShadow, {r.Right - 2, r.Top + 1}, {r.Right - 2, r.Bottom - 2});
        line(clBtnShadow, {r.Left + 1, r.Bottom - 2}, {r.Right - 1, r.Bottom - 2});
    }
    // The arrow is four rows of 7, 5, 3 and 1 pixels, moved one pixel down and right while
    // pressed.
    int cx = (r.Left + r.Right) / 2 + (pressed ? 1 : 0), cy = (r.Top + r.Bottom) / 2 - 1 + (pressed ? 1 : 0);
    TColor arrow = Enabled() ? clBtnText : clBtnShadow;
    for (int row = 0; row < 4; ++row)
        dc.FillRect({cx - 3 + row, cy + row, cx + 4 - row, cy + row + 1}, TBrushDesc::SolidColor(arrow));
}

bool TCustomComboBox::ComboKey(WORD key, bool alt) {
    // Alt with Up or Down toggles the list.
    if ((key == VK_DOWN || key == VK_UP) && alt) {
        SetDroppedDown(!FDropped);
        return true;
    }
    switch (key) {
    case VK_F4:
        // Alt+F4 is left for the window system.
        if (alt) return false;
        SetDroppedDown(!FDropped);
        return true;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        // PageUp and PageDown move by DropDownCount rows.
        int step = key == VK_UP ? -1 : key == VK_DOWN ? 1 : key == VK_PRIOR ? -FDropDownCount : FDropDownCount;
        // While open, moves the highlight; while closed, moves the chosen item. With none, Down
        // starts at the first item and Up at the last.
        int from = FDropped ? FHighlight : FItemIndex;
        int target = std::clamp(from < 0 ? (step > 0 ? 0 : FItems.Count() - 1) : from + step, 0,
                                FItems.Count() - 1);
        if (FItems.Count() == 0) return true;
        if (FDropped)
            SetHighlight(target);
        else
            Pick(target);
        return true;
    }
    case VK_HOME:
    case VK_END:
        // Home and End pick only in a drop-down list; an editable box leaves them to the edit's
        // caret.
        if (HasEdit() || FItems.Count() == 0) return false;
        Pick(key == VK_HOME ? 0 : FItems.Count() - 1);
        return true;
    }
    return false;
}

bool TCustomComboBox::ComboChar(char32_t ch) {
    if (ch == '\r' || ch == 27) {
        if (!FDropped) return false;
        // Enter picks the highlighted item; Escape closes without picking.
        int pick = ch == '\r' ? FHighlight : -1;
        SetDroppedDown(false);
        if (pick >= 0) Pick(pick);
        return true;
    }
    // Control characters and typing in an editable box go on to the default handling.
    if (HasEdit() || ch < 0x20) return false;
    // A drop-down list picks the next item starting with the typed letter.
    std::string letter = Utf8Encode(ch);
    for (int step = 1; step <= FItems.Count(); ++step) {
        // The search starts after the current item and wraps; e.g. five items from index 3 tries 4
        // and then 0. An empty list runs no loop.
        int i = (std::max(FItemIndex, -1) + step) % FItems.Count();
        if (StartsWithText(FItems.Strings(i), letter)) {
            // While open, the letter only moves the highlight.
            FDropped ? SetHighlight(i) : Pick(i);
            break;
        }
    }
    return true;
}

void TCustomComboBox::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        auto alive = AliveMark();
        TWinControl::WndProc(m);
        // The base handler may free the box, and a simple box or a drag needs nothing more.
        if (alive.expired() || FStyle == csSimple || Dragging()) return;
        // Takes focus unless the box or its edit already has it.
        if (CanFocus() && !Focused() && !(FEdit && FEdit->Focused())) SetFocus();
        // The whole box of a drop-down list opens it; an editable one opens from its button.
        if (!HasEdit() || ButtonRect().Contains(LParamToPoint(m.LParam))) SetDroppedDown(!FDropped);
        return;
    }
    case WM_SETFOCUS:
        TWinControl::WndProc(m);
        // Focus goes on to the edit, where typing happens.
        if (FEdit && FEdit->HandleAllocated()) ::SetFocus(FEdit->Handle());
        Invalidate();
        return;
    case WM_KILLFOCUS:
        TWinControl::WndProc(m);
        Invalidate();
        return;
    case WM_SIZE:
        TWinControl::WndProc(m);
        Arrange();
        return;
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_ENABLEDCHANGED:
        TWinControl::WndProc(m);
        // The edit takes the box's colour, so it repaints too.
        if (FEdit) FEdit->Invalidate();
        return;
    case CM_CTL3DCHANGED:
        TWinControl::WndProc(m);
        UpdateEdge();
        Invalidate();
        return;
    }
    TWinControl::WndProc(m);
}

void TCustomComboBox::DefaultHandler(TMessage& m) {
    if (!HandleAllocated()) return TWinControl::DefaultHandler(m);
    switch (m.Msg) {
    case WM_PAINT:
        if (m.WParam) {
            // A device context passed in WParam is painted into directly; otherwise the default
            // paint runs.
            Paint(*reinterpret_cast<HDC>(m.WParam));
            return;
        }
        break;
    // Erasing is skipped, since Paint fills the whole client area.
    case WM_ERASEBKGND: m.Result = 1; return;
    // The box always wants arrows and characters, and every key while the list is open.
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (FDropped ? LRESULT(DLGC_WANTALLKEYS) : 0); return;
    case WM_KEYDOWN:
        if (ComboKey(WORD(m.WParam), false)) return;
        break;
    case WM_SYSKEYDOWN:
        if (ComboKey(WORD(m.WParam), true)) return;
        break;
    case WM_CHAR:
        if (ComboChar(char32_t(m.WParam))) return;
        break;
    }
    TWinControl::DefaultHandler(m);
}
