/*
 * Makes the floating tool window: Float creates it owned by Application, places it over the
 * requested screen rectangle, docks the control through DockDrop and shows it. WndProc releases
 * the window when its last control leaves.
 */
#include "classlib/DockForm.h"

#include "classlib/Application.h"

TCustomDockForm::TCustomDockForm(TComponent* owner) : TCustomForm(owner) {
    SetBorderStyle(bsToolWindow);
    SetBorderIcons({biSystemMenu});
    SetDockSite(true);
}

TCustomDockForm* TCustomDockForm::Float(TControl* control, const TRect& screenRect) {
    auto* host = NewComponent<TCustomDockForm>(Application);
    host->SetCaption(control->Caption());
    host->CoverRect(screenRect);
    TDragDockObject source(control);
    TPoint origin = host->ClientOrigin();
    // The dock rect is the client area on screen, so the docked control fills it.
    source.SetDockRect(Bounds(origin.X, origin.Y, screenRect.Width(), screenRect.Height()));
    host->DockDrop(&source, 0, 0);
    host->Show();
    return host;
}

void TCustomDockForm::CoverRect(const TRect& screenRect) {
    SetClientWidth(screenRect.Width());
    SetClientHeight(screenRect.Height());
    // The window's frame and caption go round the client area.
    HandleNeeded();
    // With the client origin at (108,130) and the window at (100,100), the frame is (8,30), and
    // the window moves up and left by that much.
    TPoint frame = ClientOrigin() - BoundsRect().TopLeft();
    SetBounds(screenRect.Left - frame.X, screenRect.Top - frame.Y, Width(), Height());
}

void TCustomDockForm::WndProc(TMessage& m) {
    switch (m.Msg) {
    case CM_CONTROLLISTCHANGE:
        // The last control is leaving (it is still counted): the window goes too.
        if (!m.LParam && ControlCount() == 1) Release();
        break;
    }
    TCustomForm::WndProc(m);
}
