#pragma once
#include "report/QRDialogControl.h"

#include <string>

// A whole number shown after its label, changed within Min and Max with its - and + buttons, or from the
// keyboard: Up and Down step it, digits typed one after the other write it, Backspace takes the
// last one off.
class TQRNumberField : public TQRDialogControl {
    VMR_CLASS(TQRNumberField, TQRDialogControl)

  public:
    void SetLabel(const std::string& label);
    void SetLimits(int min, int max);
    int Value() const { return FValue; }
    void SetValue(int value);
    class TQRToolButton* MinusButton() const { return FMinus; }
    class TQRToolButton* PlusButton() const { return FPlus; }
    // Fired when the value changes, from the keyboard, a button or code.
    TNotifyEvent OnChange;

  protected:
    explicit TQRNumberField(TComponent* owner);
    void Paint() override;
    void Resize() override;
    void WndProc(TMessage& message) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;

  private:
    // Where the number shows, between the label and the buttons.
    TRect NumberRect() const;
    // The value the typed digits write, within the limits.
    void SetTyped();
    std::string FLabel;
    int FMin = 1;
    int FMax = 999;
    int FValue = 1;
    std::string FTyped; // the digits typed since the focus came or the number last stepped
    TQRToolButton* FMinus = nullptr;
    TQRToolButton* FPlus = nullptr;
};
