/*
 * A number field whose - and + buttons, Up and Down keys, and typed digits all change the value
 * through SetValue. SetValue clamps the value to the limits, repaints, and fires OnChange only
 * when the value really changes. FTyped collects the digits typed in a row. It is cleared on focus
 * and on each step, so the next digit starts a new number. Resize puts + at the right edge and -
 * just left of the number box.
 */
#include "report/QRNumberField.h"

#include "report/QRToolButton.h"

#include <algorithm>

TQRNumberField::TQRNumberField(TComponent* owner) : TQRDialogControl(owner) {
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls} - TControlStyle{csDoubleClicks});
    auto add = [this](const char* caption, int step) {
        auto* button = NewComponent<TQRToolButton>(this);
        button->SetParent(this);
        button->SetCaption(caption);
        button->OnClick = [this, step](TObject*) { SetValue(FValue + step); };
        return button;
    };
    FMinus = add("-", -1);
    FPlus = add("+", 1);
    SetBounds(0, 0, 180, 24); // places the buttons
}

void TQRNumberField::SetLabel(const std::string& label) {
    FLabel = label;
    Invalidate();
}

void TQRNumberField::SetLimits(int min, int max) {
    FMin = min;
    // A max below min is raised to it, so limits (5, 3) become 5..5. The current value is then
    // clamped again, which can fire OnChange.
    FMax = std::max(min, max);
    SetValue(FValue);
}

void TQRNumberField::SetValue(int value) {
    value = std::clamp(value, FMin, FMax);
    // The early return keeps OnChange silent when a clamp leaves the number as it was, e.g.
    // pressing + while at FMax.
    if (value == FValue) return;
    FValue = value;
    Invalidate();
    if (OnChange) OnChange(this);
}

void TQRNumberField::Resize() {
    int side = Height();
    FPlus->SetBounds(Width() - side, 0, side, side);
    // Example at 180 by 24: + takes 156..180, the number box 116..156, and - 92..116.
    FMinus->SetBounds(NumberRect().Left - side, 0, side, side);
    TQRDialogControl::Resize();
}

TRect TQRNumberField::NumberRect() const {
    const int left = Width() - Height() - 40;
    return {left, 0, left + 40, Height()};
}

void TQRNumberField::WndProc(TMessage& m) {
    if (m.Msg == WM_GETDLGCODE) {
        // The control asks for arrows and characters, so Up and Down reach KeyDown instead of
        // moving the dialog's focus, and digits reach KeyPress.
        m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    }
    if (m.Msg == WM_SETFOCUS) FTyped.clear();
    TQRDialogControl::WndProc(m);
}

void TQRNumberField::KeyDown(WORD& key, TShiftState shift) {
    TQRDialogControl::KeyDown(key, shift);
    const int step = key == VK_UP ? 1 : key == VK_DOWN ? -1 : 0;
    if (step) {
        SetValue(FValue + step);
        FTyped.clear();
        key = 0;
    } else if (key == VK_BACK && !FTyped.empty()) {
        FTyped.pop_back();
        SetTyped();
        key = 0;
    }
}

void TQRNumberField::KeyPress(char32_t& key) {
    TQRDialogControl::KeyPress(key);
    if (key < '0' || key > '9') return;
    // A fifth digit is dropped, but the value is still rewritten. Typing 1, 2 gives 12, which
    // limits of 1..10 turn into 10.
    if (FTyped.size() < 4) FTyped += char(key);
    SetTyped();
    key = 0;
}

void TQRNumberField::SetTyped() {
    // Emptied by Backspace, the typed number falls back to FMin. At most four digits, so stoi's
    // result always fits an int.
    SetValue(FTyped.empty() ? FMin : std::stoi(FTyped));
}

void TQRNumberField::Paint() {
    TCanvas& c = *Canvas();
    TRect r = ClientRect();
    c.Brush()->SetColor(clBtnFace);
    c.FillRect(r);
    c.Brush()->SetStyle(TBrushStyle::Clear);
    c.Font()->SetColor(clBtnText);
    // Measuring with a "0" appended gives a line's height even for an empty label, so the text
    // stays vertically centred.
    int textY = (r.Height() - c.TextHeight(FLabel + "0")) / 2;
    c.TextOut(0, textY, FLabel);
    const std::string number = std::to_string(FValue);
    const TRect box = NumberRect();
    c.TextOut(box.Left + (box.Width() - c.TextWidth(number)) / 2, textY, number);
    if (Focused()) c.DrawFocusRect({box.Left, box.Top + 2, box.Right, box.Bottom - 2});
}
