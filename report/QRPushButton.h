#pragma once
#include "report/QRDialogControl.h"

// A push button of the preview's dialogs: framed, sunken while pressed under the mouse, with a focus
// rectangle; Space and Enter press it as a click does.
class TQRPushButton : public TQRDialogControl {
    VMR_CLASS(TQRPushButton, TQRDialogControl)

  protected:
    explicit TQRPushButton(TComponent* owner);
    void Paint() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

  private:
    void SetDown(bool down);
    bool FPressed = false;
    bool FDown = false; // pressed with the mouse over it
};
