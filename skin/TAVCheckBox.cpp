/*
 * A skinned check box that draws its box from a four-frame state image, taken from a linked file
 * theme or a built-in style, beside its caption. Mouse clicks, Space or Enter on key release, and
 * the caption's accelerator all lead to Click, which focuses the box and toggles Checked.
 * SetChecked repaints and fires OnClick unless the component is loading. Paint draws into an
 * off-screen bitmap and copies it to the screen. When the linked theme is removed, the box falls
 * back to the DeepBlue style.
 */
#include "skin/TAVCheckBox.h"

#include "classlib/Bitmap.h"
#include "classlib/TextAlignment.h"
#include "skin/TAVMgr.h"
#include "skin/TAVPublic.h"

#include <algorithm>

TtavCheckBox::TtavCheckBox(TComponent* owner) : TCustomControl(owner) {
    // Keeps the current position and gives a default size of 93 by 17.
    SetBounds(Left(), Top(), 93, 17);
    // The second press of a double click arrives as an ordinary press, so it toggles again.
    SetControlStyle(ControlStyle() - TControlStyle{csDoubleClicks});
    SetTabStop(true);
    // Starts from the owner form's style instead of the field's default.
    FUIStyle = GetOwnerFormStyle(owner);
}

void TtavCheckBox::PublishProperties(TPublisher<TtavCheckBox>& p) {
    p.Enum("UIStyle", &TtavCheckBox::UIStyle, &TtavCheckBox::SetUIStyle, TtavUIStyle::DeepBlue)
        .Component("FileTheme", &TtavCheckBox::FileTheme, &TtavCheckBox::SetFileTheme)
        .Boolean("AutoSize", &TtavCheckBox::AutoSize, &TtavCheckBox::SetAutoSize, true)
        .Boolean("Checked", &TtavCheckBox::Checked, &TtavCheckBox::SetChecked, false)
        .String("Caption", &TtavCheckBox::Caption, &TtavCheckBox::SetCaption)
        .Enum("State", &TtavCheckBox::State, &TtavCheckBox::SetState, cbUnchecked)
        .Boolean("Transparent", &TtavCheckBox::Transparent, &TtavCheckBox::SetTransparent, false);
    PublishDragEvents(p);
}

void TtavCheckBox::SetChecked(bool value) {
    // An equal value returns early, so setting the same state neither repaints nor fires OnClick.
    if (FChecked == value) return;
    FChecked = value;
    Repaint();
    NotifyCheckedChange();
}

void TtavCheckBox::SetAutoSize(bool value) {
    FAutoSize = value;
    Repaint();
}

void TtavCheckBox::SetTransparent(bool value) {
    FTransparent = value;
    Repaint();
}

void TtavCheckBox::SetUIStyle(TtavUIStyle value) {
    FUIStyle = value;
    Repaint();
}

void TtavCheckBox::SetFileTheme(TtavFileTheme* value) {
    // LinkFileTheme returns the field's new value. SetUIStyle is then called with the current
    // style, which repaints under the new theme.
    FFileTheme = LinkFileTheme(this, FFileTheme, value);
    SetUIStyle(FUIStyle);
}

void TtavCheckBox::SetEnabled(bool value) {
    TCustomControl::SetEnabled(value);
    Repaint();
}

void TtavCheckBox::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    // Clearing the pointer keeps Paint from using a theme that is being destroyed.
    if (operation == opRemove && component && component == FFileTheme) {
        FFileTheme = nullptr;
        SetUIStyle(TtavUIStyle::DeepBlue);
    }
}

bool TtavCheckBox::NeedsFocusRect() {
    return TabStop() && Focused();
}

void TtavCheckBox::NotifyCheckedChange() {
    // While the component is loading, setting Checked does not fire OnClick.
    if (!ComponentState().Contains(csLoading) && OnClick) OnClick(this);
}

void TtavCheckBox::ToggleChecked() {
    // BeforeToggle runs while FChecked still holds the old value.
    BeforeToggle();
    SetChecked(!FChecked);
}

void TtavCheckBox::Click() {
    if (CanFocus()) SetFocus();
    ToggleChecked();
}

// ---- messages --------------------------------------------------------------------------------------------

void TtavCheckBox::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_ERASEBKGND: // the paint covers every pixel from its buffer
        m.Result = 1;
        return;
    case CM_FONTCHANGED:
        Repaint();
        return;
    case CM_DIALOGCHAR:
        return DialogChar(m);
    case WM_KEYUP: {
        auto alive = AliveMark();
        TCustomControl::WndProc(m); // OnKeyUp may take the key away, or free the check box
        // Toggling on key release means a held key toggles once, not on every repeat.
        if (!alive.expired()) ToggleByKey(WORD(m.WParam));
        return;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_FOCUSCHANGED:
    case CM_TEXTCHANGED:
        TCustomControl::WndProc(m);
        Repaint();
        return;
    }
    TCustomControl::WndProc(m);
}

void TtavCheckBox::ToggleByKey(WORD key) {
    if (!KeyToggleAllowed() || (key != VK_SPACE && key != VK_RETURN)) return;
    if (!Focused() || !Enabled()) return;
    Repaint();
    Click();
}

void TtavCheckBox::DialogChar(TMessage& m) {
    TCustomControl::WndProc(m);
    // A result of 0 leaves the character unclaimed for other controls' accelerators, and 1 marks
    // it as handled.
    if (!IsAccel(char32_t(m.WParam), Caption()) || !Enabled()) {
        m.Result = 0;
        return;
    }
    Click();
    m.Result = 1;
}

// ---- painting --------------------------------------------------------------------------------------------

int TtavCheckBox::StateFrame() const {
    // Frames are numbered 1 to 4: checked and unchecked when enabled, then checked and unchecked
    // when disabled.
    if (Enabled()) return FChecked ? 1 : 2;
    return FChecked ? 3 : 4;
}

void TtavCheckBox::LoadStateImage(TBitmap& image) const {
    TtavUIStyle style;
    // When this returns true the file theme supplies the image. Otherwise the built-in image of
    // the resolved style is used. Both take frame StateFrame() of 4.
    if (ResolveFileThemeStyle(FFileTheme, FUIStyle, style))
        FFileTheme->GetThemeImageFrame(StateImageKey(), &image, 4, StateFrame());
    else
        GetBuiltinThemeImage(style, StateImageKey(), &image, 4, StateFrame());
}

void TtavCheckBox::PaintBackground(TCanvas& canvas) {
    if (FTransparent) {
        if (Parent() && InheritsFromClassNamed(*Parent(), "TTabSheet"))
            PaintBackgroundBehindParent(&canvas, this);
        else
            PaintParentBackground(&canvas, this);
        return;
    }
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(ClientRect());
}

void TtavCheckBox::Paint() {
    TBitmap buffer;
    TBitmap image;
    image.SetTransparent(StateImageTransparent());
    TCanvas& canvas = *buffer.Canvas();
    canvas.SetFont(Font());
    LoadStateImage(image);

    const int textHeight = canvas.TextHeight("W");
    if (FAutoSize) {
        // The height is the larger of the text height plus 2 and the image height, plus 4. For
        // example, 13-pixel text and a 15-pixel image give 19. The width is the image width plus
        // the caption width plus 8.
        const int height = std::max(textHeight + 2, image.Height()) + 4;
        // Because fonts and captions repaint when they change, resizing inside Paint keeps the
        // size in step with them.
        SetBounds(Left(), Top(), image.Width() + canvas.TextWidth(Caption()) + 8, height);
    }
    // The buffer is sized after any autosize, so it matches the new bounds.
    buffer.SetSize(Width(), Height());
    PaintBackground(canvas);
    canvas.Draw(1, (ClientHeight() - image.Height()) / 2, &image);

    canvas.Brush()->SetStyle(bsClear);
    const int textX = image.Width() + 4;
    const int textY = (ClientHeight() - textHeight) / 2;
    TRect textRect{textX, textY, Width(), Height()};
    canvas.Handle()->DrawText(Caption(), textRect, DT_SINGLELINE | DT_LEFT | DT_TOP);
    if (NeedsFocusRect()) {
        canvas.Brush()->SetStyle(bsSolid);
        // The focus rectangle starts one pixel left of the caption, runs to the right edge, and is
        // two pixels taller than the text.
        canvas.DrawFocusRect({textX - 1, textY, Width(), textY + textHeight + 2});
    }
    // The finished picture reaches the screen in a single draw.
    Canvas()->Draw(0, 0, &buffer);
}
