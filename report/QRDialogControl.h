#pragma once
#include "classlib/CustomControl.h"

// A control of the preview's dialogs that Tab reaches: a left click gives it the focus, and it repaints as the
// focus comes and goes, so that the focus rectangle it paints follows the keys.
class TQRDialogControl : public TCustomControl {
    VMR_CLASS(TQRDialogControl, TCustomControl)

  protected:
    explicit TQRDialogControl(TComponent* owner);
    void WndProc(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
};
