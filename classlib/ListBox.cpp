/*
 * Implements a list box that draws and scrolls itself. Items are rows of one height, FTopIndex
 * names the first row shown and FItemIndex the selection. Every change to items, height, style or
 * size clamps both indices, updates the window's vertical scroll bar and repaints. Keyboard,
 * mouse, wheel and scroll-bar messages all end in SetTopIndex or SelectByUser, and only a
 * selection changed by the user raises Click. Painting walks the visible rows, builds each row's
 * selected, focused and disabled state, lets DrawItem or OnDrawItem draw it, then fills the space
 * below.
 */
#include "classlib/ListBox.h"

#include "platform/Painting.h"
#include "platform/ScrollBar.h"

#include <algorithm>

namespace {
// Rows scrolled per wheel notch of 120.
constexpr int WheelLines = 3;
}

void TCustomListBox::PublishProperties(TPublisher<TCustomListBox>& p) {
    p.Strings("Items", &TCustomListBox::Items, &TCustomListBox::SetItems)
        .Integer("ItemIndex", &TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex, -1)
        .Integer("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight, 16)
        .Enum("Style", &TCustomListBox::Style, &TCustomListBox::SetStyle, lbStandard)
        .Boolean("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted, false)
        .Enum("BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle, bsSingle)
        .Event("OnDrawItem", &TCustomListBox::OnDrawItem);
}

TCustomListBox::TCustomListBox(TComponent* owner) : TWinControl(owner) {
    // OnClick follows the selection, not the mouse button.
    SetControlStyle(ControlStyle() - TControlStyle{csClickEvents} + TControlStyle{csOpaque});
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 121, 97);
    // Any change to FItems, however it is made, re-clamps the indices and repaints through
    // ItemsChanged.
    FItems.OnChange = [this](TObject*) { ItemsChanged(); };
}

TCustomListBox::~TCustomListBox() {
    // Detached in the destructor body, so a change notice raised while FItems is destroyed
    // afterwards cannot reach ItemsChanged.
    FItems.OnChange = nullptr;
}

// WS_VSCROLL is always requested; the border is added only for bsSingle.
void TCustomListBox::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.Style |= WS_VSCROLL;
    SingleBorderParams(params, FBorderStyle == bsSingle);
}

// Once the window exists, the scroll bar is set from the current count and top index.
// UpdateScrollInfo skips this while there is no handle.
void TCustomListBox::CreateHandleDone() {
    UpdateScrollInfo();
}

int TCustomListBox::ItemHeight() {
    // Only the owner-draw fixed style uses the ItemHeight property. Every other style takes the
    // height of "Wg" in the current font, at least 1.
    if (FStyle == lbOwnerDrawFixed) return FItemHeight;
    // Asked several times for every item placed or painted: measured again only when the font changed.
    const TFontDesc font = Font()->Desc();
    if (FMeasuredFont != font) {
        FMeasuredHeight = std::max(1, MeasureText(Font(), "Wg", TRect{}, DT_SINGLELINE | DT_NOPREFIX).Height());
        FMeasuredFont = font;
    }
    return FMeasuredHeight;
}

// Heights below 1 become 1, which keeps the divisions in VisibleCount and ItemAtPos away from
// zero. Layout is redone even when the style ignores this value.
void TCustomListBox::SetItemHeight(int value) {
    value = std::max(value, 1);
    if (FItemHeight == value) return;
    FItemHeight = value;
    ItemsChanged();
}

void TCustomListBox::SetStyle(TListBoxStyle value) {
    if (FStyle == value) return;
    FStyle = value;
    ItemsChanged();
}

// Any style other than bsNone is stored as bsSingle. The border is a creation parameter, so an
// existing window is recreated.
void TCustomListBox::SetBorderStyle(TBorderStyle value) {
    if (value != bsNone) value = bsSingle;
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    if (HandleAllocated()) RecreateWnd();
}

int TCustomListBox::VisibleCount() {
    // Before the window exists the client area is not known; the bounds are near enough until it does.
    int height = HandleAllocated() ? ClientHeight() : Height();
    // Counts only whole rows, at least one: a height of 97 with rows of 16 gives 6.
    return std::max(1, height / ItemHeight());
}

// The largest top index that still fills the view: 10 items with 6 visible give 4, and fewer items
// than rows give 0.
int TCustomListBox::MaxTopIndex() {
    return std::max(0, Count() - VisibleCount());
}

// Rows above the top index get negative tops; every row spans the full client width.
TRect TCustomListBox::ItemRect(int index) {
    int h = ItemHeight();
    int top = (index - FTopIndex) * h;
    return TRect{0, top, ClientWidth(), top + h};
}

// With existing set, a point outside the rows gives -1; otherwise it is clamped to the top row or
// the last item, as dragging needs. With a top index of 4 and rows of 16, y = 40 gives 4 + 2 = 6.
int TCustomListBox::ItemAtPos(TPoint client, bool existing) {
    if (client.Y < 0) return existing ? -1 : FTopIndex;
    int index = FTopIndex + client.Y / ItemHeight();
    if (index < Count()) return index;
    return existing ? -1 : Count() - 1;
}

// A selection past the new end moves to the last item, or -1 when the list is empty, and the top
// index is clamped so the view stays full. Click is not raised.
void TCustomListBox::ItemsChanged() {
    if (FItemIndex >= Count()) FItemIndex = Count() - 1;
    FTopIndex = std::clamp(FTopIndex, 0, MaxTopIndex());
    UpdateScrollInfo();
    Invalidate();
}

void TCustomListBox::SetItemCount(int count) {
    FDataCount = std::max(count, -1);
    ItemsChanged();
}

// The range covers the item indices and the page covers the whole rows shown, so the thumb
// position is the top index. With no items, nMax is -1.
void TCustomListBox::UpdateScrollInfo() {
    if (!HandleAllocated()) return;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = Count() - 1;
    info.nPage = UINT(VisibleCount());
    info.nPos = FTopIndex;
    SetScrollInfo(Handle(), SB_VERT, info, true);
}

// Clamped to 0..MaxTopIndex, so scroll codes and wheel steps may overshoot freely. A changed top
// index repaints the whole client.
void TCustomListBox::SetTopIndex(int value) {
    value = std::clamp(value, 0, MaxTopIndex());
    if (FTopIndex == value) return;
    FTopIndex = value;
    UpdateScrollInfo();
    Invalidate();
}

// Scrolls as little as needed. An item below the view becomes the last whole row, one above it
// becomes the top row, and -1 leaves the view as it is.
void TCustomListBox::MakeVisible(int index) {
    if (index < 0) return;
    if (index < FTopIndex) SetTopIndex(index);
    else if (index >= FTopIndex + VisibleCount()) SetTopIndex(index - VisibleCount() + 1);
}

// Clamped to -1..Count()-1, so with 10 items a value of 15 becomes 9. Only the old and new rows
// are repainted, unless MakeVisible scrolled.
void TCustomListBox::SetItemIndex(int value) {
    value = std::clamp(value, -1, Count() - 1);
    if (FItemIndex == value) return;
    const int previous = FItemIndex, top = FTopIndex;
    FItemIndex = value;
    MakeVisible(value);
    if (FTopIndex != top) return; // the scroll repaints every item
    InvalidateItem(previous);
    InvalidateItem(value);
}

// Does nothing before the window exists or for index -1. The background is erased only when the
// control is not opaque.
void TCustomListBox::InvalidateItem(int index) {
    if (!HandleAllocated() || index < 0) return;
    const TRect item = ItemRect(index);
    InvalidateRect(Handle(), &item, !ControlStyle().Contains(csOpaque));
}

// Keyboard and mouse selection come through here. The index is clamped into the list, and Click is
// raised only when the selection changes; an empty list ignores the call.
void TCustomListBox::SelectByUser(int index) {
    if (Count() == 0) return;
    index = std::clamp(index, 0, Count() - 1);
    if (index == FItemIndex) return;
    SetItemIndex(index);
    Click();
}

// Each code maps to a new top index that SetTopIndex clamps. Page moves use the number of whole
// rows shown, and unknown codes are ignored.
void TCustomListBox::Scroll(WORD code, int thumb) {
    switch (code) {
    case SB_LINEUP: return SetTopIndex(FTopIndex - 1);
    case SB_LINEDOWN: return SetTopIndex(FTopIndex + 1);
    case SB_PAGEUP: return SetTopIndex(FTopIndex - VisibleCount());
    case SB_PAGEDOWN: return SetTopIndex(FTopIndex + VisibleCount());
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return SetTopIndex(thumb);
    case SB_TOP: return SetTopIndex(0);
    case SB_BOTTOM: return SetTopIndex(MaxTopIndex());
    case SB_ENDSCROLL: return;
    }
}

// Page keys move one row fewer than the view holds, so one row stays in view: with 6 rows, PgDn
// from item 2 selects item 7. Handled keys are set to 0 so they go no further.
void TCustomListBox::KeyDown(WORD& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    int target;
    switch (key) {
    case VK_UP: target = FItemIndex - 1; break;
    case VK_DOWN: target = FItemIndex + 1; break;
    case VK_PRIOR: target = FItemIndex - (VisibleCount() - 1); break;
    case VK_NEXT: target = FItemIndex + (VisibleCount() - 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count() - 1; break;
    default: return;
    }
    key = 0;
    // With nothing selected, the first move selects the first item.
    SelectByUser(FItemIndex < 0 ? 0 : target);
}

// Focus is taken before selecting, and the base handler runs afterwards. A click below the last
// item leaves the selection as it is.
void TCustomListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        if (CanFocus()) SetFocus();
        int index = ItemAtPos(TPoint{x, y});
        if (index >= 0) SelectByUser(index);
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TCustomListBox::MouseMove(TShiftState shift, int x, int y) {
    // Dragging with the button down moves the selection, scrolling past either edge.
    if (shift.Contains(ssLeft) && MouseCapture()) {
        if (y < 0) SetTopIndex(FTopIndex - 1);
        else if (y >= ClientHeight()) SetTopIndex(FTopIndex + 1);
        // y is clamped into the client area, so a pointer above or below selects the top or bottom
        // visible row after the scroll.
        SelectByUser(ItemAtPos(TPoint{x, std::clamp(y, 0, ClientHeight() - 1)}, false));
    }
    TWinControl::MouseMove(shift, x, y);
}

// A new size changes how many rows fit, so the top index is re-clamped and the scroll page updated
// before the base class handles the resize.
void TCustomListBox::Resize() {
    FTopIndex = std::clamp(FTopIndex, 0, MaxTopIndex());
    UpdateScrollInfo();
    Invalidate();
    TWinControl::Resize();
}

// OnDrawItem draws only in the owner-draw fixed style. Otherwise the rect is filled with the brush
// PaintWindow chose, and the text is drawn 2 pixels in, centred vertically, with & shown as it is.
void TCustomListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    if (FStyle == lbOwnerDrawFixed && OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    FCanvas.FillRect(rect);
    TRect text{rect.Left + 2, rect.Top, rect.Right, rect.Bottom};
    FCanvas.Brush()->SetStyle(bsClear);
    FCanvas.Handle()->DrawText(ItemText(index), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TCustomListBox::PaintWindow(HDC dc) {
    FCanvas.PaintOn(dc, [this] {
        TRect client = ClientRect();
        bool focused = Focused();
        int h = ItemHeight();
        // Rounds the client height up to whole rows so a partly shown last row is drawn: a height
        // of 97 with rows of 16 gives 7 rows, the last being FTopIndex + 6, capped at the last
        // item.
        int last = std::min(Count() - 1, FTopIndex + (client.Height() + h - 1) / h - 1); // may show in part
        for (int i = FTopIndex; i <= last; ++i) {
            if (!FCanvas.Handle()->RectVisible(ItemRect(i))) continue; // nothing of it to repaint
            TOwnerDrawState state;
            if (i == FItemIndex) state.Include(odSelected);
            if (i == FItemIndex && focused) state.Include(odFocused);
            if (!Enabled()) state.Include(odDisabled);
            FCanvas.Font()->Assign(Font());
            FCanvas.Brush()->SetStyle(bsSolid);
            FCanvas.Brush()->SetColor(state.Contains(odSelected) ? clHighlight : Color());
            if (state.Contains(odSelected)) FCanvas.Font()->SetColor(clHighlightText);
            if (!Enabled()) FCanvas.Font()->SetColor(clGrayText);
            TRect rect = ItemRect(i);
            DrawItem(i, rect, state);
            if (state.Contains(odFocused)) FCanvas.DrawFocusRect(rect);
        }
        // What lies below the last item.
        int bottom = Count() > 0 ? std::max(0, ItemRect(last).Bottom) : 0;
        FCanvas.Brush()->SetStyle(bsSolid);
        FCanvas.Brush()->SetColor(Color());
        // With fewer rows than fit, this fills from the last row down. When the last row runs past
        // the client area, the rect is empty.
        FCanvas.FillRect(TRect{0, bottom, client.Right, client.Bottom});
    });
}

void TCustomListBox::WndProc(TMessage& m) {
    switch (m.Msg) {
    // The list keeps the arrow keys and characters rather than letting the dialog move focus with
    // them.
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_ERASEBKGND: m.Result = 1; return; // PaintWindow covers every pixel
    case WM_VSCROLL: return Scroll(LOWORD(m.WParam), int(HIWORD(m.WParam)));
    // Each notch of 120 scrolls WheelLines rows, upward for a positive delta: 120 gives -3 and
    // -240 gives +6. Integer division makes a delta of 40 give 1.
    case WM_MOUSEWHEEL: return SetTopIndex(FTopIndex - GET_WHEEL_DELTA_WPARAM(m.WParam) * WheelLines / 120);
    case WM_LBUTTONDBLCLK: {
        // The class's click events are off (OnClick follows the selection), so the double click is ours.
        auto alive = AliveMark();
        TWinControl::WndProc(m);
        if (!alive.expired()) DblClick();
        return;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TWinControl::WndProc(m);
        InvalidateItem(FItemIndex); // the focus rectangle
        return;
    case CM_CTL3DCHANGED:
        TWinControl::WndProc(m);
        // The border is applied again from the current BorderStyle when the 3D setting changes.
        UpdateSingleBorder(FBorderStyle == bsSingle);
        return;
    }
    TWinControl::WndProc(m);
}
