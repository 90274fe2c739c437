/*
 * Draws a container control framed, from the outside in, by an optional single border, an outer
 * bevel, a face-coloured BorderWidth band and an inner bevel, with a one-line caption in what
 * remains. AdjustClientRect shrinks the client area by the border and bevel widths so aligned
 * children sit inside the frame. Paint draws the same layers outermost first, passing one
 * rectangle through each step by reference. Each setter that changes an inset calls InsetsChanged,
 * which realigns the children and then repaints, while an alignment change only repaints.
 */
#include "classlib/Panel.h"

#include "classlib/Frame3D.h"

// The last argument of each entry matches the field's initial value in the header.
void TCustomPanel::PublishProperties(TPublisher<TCustomPanel>& p) {
    p.String("Caption", &TCustomPanel::Caption, &TCustomPanel::SetCaption)
        .Enum("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter, bvRaised)
        .Enum("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner, bvNone)
        .Integer("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth, 1)
        .Enum("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle, bsNone)
        .Enum("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment, taCenter)
        .Boolean("FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint, true);
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
    // csOpaque goes with the WM_ERASEBKGND handling below, since Paint fills the whole face
    // itself.
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls, csOpaque, csSetCaption});
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
}

void TCustomPanel::InsetsChanged() {
    Realign();
    Invalidate();
}

void TPanel::PublishProperties(TPublisher<TPanel>& p) {
    PublishCtl3D(p);
    PublishDragCursor(p);
    PublishDragKindAndMode(p);
    PublishDragEvents(p);
    PublishDockSiteEvents(p);
    p.Boolean("DockSite", &TPanel::DockSite, &TPanel::SetDockSite, false)
        .Event("OnGetSiteInfo", &TPanel::OnGetSiteInfo);
}

void TCustomPanel::SetBevelOuter(TPanelBevel value) {
    if (FBevelOuter == value) return;
    FBevelOuter = value;
    InsetsChanged();
}

void TCustomPanel::SetBevelInner(TPanelBevel value) {
    if (FBevelInner == value) return;
    FBevelInner = value;
    InsetsChanged();
}

void TCustomPanel::SetBevelWidth(int value) {
    // Widths below 1 clamp to 1, so setting 0 on a panel already at width 1 changes nothing and
    // returns early.
    value = std::max(value, 1);
    if (FBevelWidth == value) return;
    FBevelWidth = value;
    InsetsChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle value) {
    // Any style other than bsNone collapses to bsSingle, so a second non-none style on a bordered
    // panel does nothing.
    if (value != bsNone) value = bsSingle; // a panel has no caption bar or sizing frame
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    InsetsChanged();
}

void TCustomPanel::SetAlignment(TAlignment value) {
    if (FAlignment == value) return;
    FAlignment = value;
    Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect& rect) {
    TCustomControl::AdjustClientRect(rect); // BorderWidth
    // For example, a Ctl3D single border with a raised outer and a lowered inner bevel at width 2
    // takes 2 + 2 + 2 = 6 pixels from each side.
    int inset = BorderInset() + BevelInset(FBevelOuter) + BevelInset(FBevelInner);
    rect = TRect{rect.Left + inset, rect.Top + inset, rect.Right - inset, rect.Bottom - inset};
}

void TCustomPanel::PaintBevel(TRect& rect, TPanelBevel bevel) {
    TCanvas* canvas = Canvas();
    switch (bevel) {
    case bvNone: return;
    case bvRaised: return Frame3D(canvas, rect, clBtnHighlight, clBtnShadow, FBevelWidth);
    case bvLowered: return Frame3D(canvas, rect, clBtnShadow, clBtnHighlight, FBevelWidth);
    // bvSpace reserves its width like the other bevels but draws it in the face colour.
    case bvSpace: return Frame3D(canvas, rect, Color(), Color(), FBevelWidth);
    }
}

int TCustomPanel::BorderInset() const {
    if (FBorderStyle != bsSingle) return 0;
    // Two pixels match the two one-pixel frames PaintBorder draws with Ctl3D, and one matches its
    // single flat line.
    return Ctl3D() ? 2 : 1;
}

// Sunken as the platform's client edge with Ctl3D, else a flat line.
void TCustomPanel::PaintBorder(TRect& rect) {
    if (FBorderStyle != bsSingle) return;
    TCanvas* canvas = Canvas();
    if (!Ctl3D()) return Frame3D(canvas, rect, clWindowFrame, clWindowFrame, 1);
    Frame3D(canvas, rect, clBtnShadow, clBtnHighlight, 1);
    Frame3D(canvas, rect, cl3DDkShadow, cl3DLight, 1);
}

void TCustomPanel::Paint() {
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    PaintBorder(rect);
    PaintBevel(rect, FBevelOuter);
    // BorderWidth is the face colour between the bevels.
    Frame3D(canvas, rect, Color(), Color(), BorderWidth());
    PaintBevel(rect, FBevelInner);
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(rect);
    if (Caption().empty()) return;
    // A clear brush keeps the caption's text cell from overpainting the face just filled.
    canvas->Brush()->SetStyle(bsClear);
    TDC* dc = canvas->Handle();
    if (!Enabled()) dc->SetTextColor(clGrayText);
    dc->DrawText(Caption(), rect, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | AlignmentFlag(FAlignment));
}

void TCustomPanel::Resize() {
    if (FFullRepaint) Invalidate();
    TCustomControl::Resize();
}

void TCustomPanel::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_ERASEBKGND: // Paint covers every pixel
        // A non-zero result tells the platform the background is already erased, so it does not
        // fill it before Paint.
        m.Result = 1;
        return;
    case CM_CTL3DCHANGED:
        TCustomControl::WndProc(m);
        // The base handles the message first, and since only a bsSingle border's inset depends on
        // Ctl3D, other panels need no relayout.
        if (FBorderStyle == bsSingle) InsetsChanged();
        return;
    }
    TCustomControl::WndProc(m);
}
