/*
 * Holds a list of strings with one selected index and draws them as fixed-height rows inside a
 * one-pixel frame. SetItems and SetItemIndex both clamp the index into the list, so -1 remains
 * only while the list is empty. Clicks and the up and down keys go through SetItemIndex.
 */
#include "report/QRChoiceList.h"

#include <algorithm>

TQRChoiceList::TQRChoiceList(TComponent* owner) : TQRDialogControl(owner) {
    // Four rows plus a 2-pixel border on each side: 4 * 18 + 4 = 76 pixels.
    SetBounds(0, 0, 200, 4 * RowHeight + 4);
}

void TQRChoiceList::SetItems(std::vector<std::string> items) {
    FItems = std::move(items);
    // The index is clamped again here without firing OnChange, even when the clamp changes it.
    FItemIndex = FItems.empty() ? -1 : std::clamp(FItemIndex, 0, int(FItems.size()) - 1);
    Invalidate();
}

void TQRChoiceList::SetItemIndex(int index) {
    if (FItems.empty()) return;
    index = std::clamp(index, 0, int(FItems.size()) - 1);
    if (index == FItemIndex) return;
    FItemIndex = index;
    Invalidate();
    if (OnChange) OnChange(this);
}

TRect TQRChoiceList::ItemRect(int index) const {
    // Rows start 2 pixels in, so row 1 spans y 20 to 38.
    return {2, 2 + index * RowHeight, Width() - 2, 2 + (index + 1) * RowHeight};
}

void TQRChoiceList::Paint() {
    TCanvas& c = *Canvas();
    TRect r = ClientRect();
    c.Brush()->SetColor(clWindow);
    c.FillRect(r);
    c.Pen()->SetColor(clBtnShadow);
    c.Brush()->SetStyle(TBrushStyle::Clear);
    c.Rectangle(r);
    for (int i = 0; i < int(FItems.size()); ++i) {
        TRect row = ItemRect(i);
        bool selected = i == FItemIndex;
        c.Brush()->SetStyle(TBrushStyle::Solid);
        c.Brush()->SetColor(selected ? clHighlight : clWindow);
        c.FillRect(row);
        c.Font()->SetColor(selected ? clHighlightText : clWindowText);
        c.Brush()->SetStyle(TBrushStyle::Clear);
        // The text is centred vertically: a 14-pixel text sits 2 pixels below the row top.
        c.TextRect(row, row.Left + 4, row.Top + (RowHeight - c.TextHeight(FItems[i])) / 2, FItems[i]);
    }
    if (Focused() && FItemIndex >= 0) c.DrawFocusRect(ItemRect(FItemIndex));
}

void TQRChoiceList::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    for (int i = 0; i < int(FItems.size()); ++i)
        if (ItemRect(i).Contains({x, y})) SetItemIndex(i);
    TQRDialogControl::MouseDown(button, shift, x, y);
}

void TQRChoiceList::KeyDown(WORD& key, TShiftState shift) {
    TQRDialogControl::KeyDown(key, shift);
    if (key != VK_UP && key != VK_DOWN) return;
    // Up on the first row clamps back to the same index, so nothing repaints and OnChange does not
    // fire.
    SetItemIndex(FItemIndex + (key == VK_UP ? -1 : 1));
    key = 0; // the arrows choose here rather than move the focus
}
