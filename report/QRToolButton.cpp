/*
 * Draws a flat tool button that follows hover and left presses, and holds two free helpers,
 * DrawButtonEdge and DrawButtonCaption, which the push button also uses. FHot follows mouse enter
 * and leave, and FPressed follows the left button. Paint shows the button sunken only when both
 * are set. Every state change invalidates, so Paint redraws from the flags alone.
 */
#include "report/QRToolButton.h"

TQRToolButton::TQRToolButton(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, Size, Size);
    SetShowHint(true);
    // Quick presses are each a click (next, next, next), never a double click.
    SetControlStyle(ControlStyle() - TControlStyle{csDoubleClicks});
}

void TQRToolButton::SetGlyph(TGlyphPainter painter) {
    FGlyph = std::move(painter);
    Invalidate();
}

void DrawButtonEdge(TCanvas& c, const TRect& r, bool sunken) {
    c.Pen()->SetColor(sunken ? clBtnShadow : clBtnHighlight);
    // The top and left lines are light and the bottom and right lines dark when raised, and the
    // colours swap when sunken. The bottom and right lines sit one pixel inside the rectangle so
    // they stay within it.
    c.MoveTo(r.Left, r.Bottom - 1);
    c.LineTo(r.Left, r.Top);
    c.LineTo(r.Right - 1, r.Top);
    c.Pen()->SetColor(sunken ? clBtnHighlight : clBtnShadow);
    c.LineTo(r.Right - 1, r.Bottom - 1);
    c.LineTo(r.Left, r.Bottom - 1);
}

void DrawButtonCaption(TCanvas& c, const TRect& r, const std::string& caption, bool enabled, bool down) {
    TSize size = c.TextExtent(caption);
    c.Brush()->SetStyle(TBrushStyle::Clear);
    c.Font()->SetColor(enabled ? clBtnText : clGrayText);
    // Centres the text and adds the bool `down` as a one-pixel shift. For example, a 75 by 25
    // rectangle with 40 by 13 text starts at (17, 6), or at (18, 7) when down.
    c.TextOut(r.Left + (r.Width() - size.cx) / 2 + down, r.Top + (r.Height() - size.cy) / 2 + down, caption);
    c.Brush()->SetStyle(TBrushStyle::Solid);
}

void TQRToolButton::Paint() {
    TCanvas& c = *Canvas();
    c.Brush()->SetColor(clBtnFace);
    c.FillRect(ClientRect());
    bool down = FPressed && FHot;
    // A button with a caption is a push button and always shows its frame.
    if (FHot || FPressed || !Caption().empty()) DrawButtonEdge(c, ClientRect(), down);
    if (!Caption().empty()) DrawButtonCaption(c, ClientRect(), Caption(), Enabled(), down);
    if (!FGlyph) return;
    int shift = down ? 1 : 0;
    // The glyph keeps a 4-pixel margin and moves one pixel right and down when sunken. On a
    // 24-pixel button it spans 4 to 20, or 5 to 21.
    TRect glyph{4 + shift, 4 + shift, Width() - 4 + shift, Height() - 4 + shift};
    TColor ink = Enabled() ? clBlack : clGray;
    c.Pen()->SetColor(ink);
    c.Brush()->SetColor(ink);
    FGlyph(c, glyph);
}

void TQRToolButton::MouseEnter() {
    FHot = true;
    Invalidate();
    TGraphicControl::MouseEnter();
}

void TQRToolButton::MouseLeave() {
    FHot = false;
    Invalidate();
    TGraphicControl::MouseLeave();
}

void TQRToolButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        FPressed = true;
        // Hot is set too, so a press counts as over the button even if no enter notice came first.
        FHot = true;
        Invalidate();
    }
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TQRToolButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        FPressed = false;
        Invalidate();
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}
