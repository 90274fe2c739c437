/*
 * Makes each dialog control a tab stop that takes the focus on a left click and repaints as focus
 * comes or goes.
 */
#include "report/QRDialogControl.h"

TQRDialogControl::TQRDialogControl(TComponent* owner) : TCustomControl(owner) {
    SetTabStop(true);
}

void TQRDialogControl::WndProc(TMessage& m) {
    if (m.Msg == WM_SETFOCUS || m.Msg == WM_KILLFOCUS) Invalidate();
    TCustomControl::WndProc(m);
}

void TQRDialogControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && CanFocus()) SetFocus();
    TCustomControl::MouseDown(button, shift, x, y);
}
