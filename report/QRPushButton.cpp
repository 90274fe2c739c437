/*
 * Draws and drives a framed push button with the edge and caption helpers from the tool button
 * file. A left press sets FPressed, and FDown shows the button sunken only while the pointer stays
 * inside, with a repaint on each change. Space and Enter call Click directly.
 */
#include "report/QRPushButton.h"

#include "report/QRToolButton.h"

TQRPushButton::TQRPushButton(TComponent* owner) : TQRDialogControl(owner) {
    // Quick presses are each a click.
    SetControlStyle(ControlStyle() - TControlStyle{csDoubleClicks});
    SetBounds(0, 0, 75, 25);
}

void TQRPushButton::Paint() {
    TCanvas& c = *Canvas();
    const TRect r = ClientRect();
    c.Brush()->SetColor(clBtnFace);
    c.FillRect(r);
    DrawButtonEdge(c, r, FDown);
    DrawButtonCaption(c, r, Caption(), Enabled(), FDown);
    if (Focused()) c.DrawFocusRect({r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3});
}

void TQRPushButton::KeyDown(WORD& key, TShiftState shift) {
    TQRDialogControl::KeyDown(key, shift);
    // Any other key is left to the base handler. These two are cleared so nothing after this sees
    // them.
    if (key != VK_SPACE && key != VK_RETURN) return;
    key = 0;
    Click();
}

void TQRPushButton::SetDown(bool down) {
    if (down == FDown) return;
    FDown = down;
    Invalidate();
}

void TQRPushButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        FPressed = true;
        SetDown(true);
    }
    TQRDialogControl::MouseDown(button, shift, x, y);
}

void TQRPushButton::MouseMove(TShiftState shift, int x, int y) {
    // While the left button is held, leaving the client area raises the button and coming back
    // sinks it again. FPressed, not FDown, keeps the press alive outside.
    if (FPressed) SetDown(ClientRect().Contains({x, y}));
    TQRDialogControl::MouseMove(shift, x, y);
}

void TQRPushButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        FPressed = false;
        SetDown(false);
    }
    TQRDialogControl::MouseUp(button, shift, x, y);
}
