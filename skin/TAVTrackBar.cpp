/*
 * A skinned track bar: a panel that draws a bar bitmap and hosts an image panel as its movable
 * slider, mapping an integer position between FMin and FMax to a pixel offset along its length.
 * Property setters lead either to Restyle (load the theme images, fit the thickness, place the
 * slider, repaint) or to UpdateSlider (place, repaint, then fire OnChange once per new position).
 * A press beside the slider pages toward the pointer and starts a repeat timer, a press on the
 * slider starts a drag, and keys step by line or page size. Handlers that can run outside code
 * check an alive mark before touching members again. The small subclass at the end exposes the
 * slider's visibility and auto-size.
 */
#include "skin/TAVTrackBar.h"

#include "classlib/Timer.h"
#include "platform/Input.h"
#include "skin/TAVImagePanel.h"
#include "skin/TAVPublic.h"
#include "skin/TAVThemeSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr unsigned RepeatInterval = 100;
// Length in pixels of each tick mark, drawn inward from the edge of the bar.
constexpr int TickLength = 3;

// The products of a value by a length are taken in 64 bits: a range of millions on a long bar stays right.
int ScaleValue(int value, int64_t length, int range) {
    // Truncates toward zero, and range must not be zero, so callers test FMin == FMax first; e.g.
    // value 3, length 190, range 7 gives 570 / 7 = 81.
    return int(int64_t(value) * length / range);
}
} // namespace

TtavTrackBar::TtavTrackBar(TComponent* owner) : TCustomPanel(owner) {
    // Removing csAcceptsControls keeps other controls from being placed on the bar; the slider is
    // parented explicitly just below.
    SetControlStyle(ControlStyle() - TControlStyle{csAcceptsControls});
    FSlider = NewComponent<TtavImagePanel>(this);
    FSlider->SetParent(this);
    // Any press on the slider itself goes to SliderMouseDown, which begins a drag; the button and
    // coordinates are not used.
    FSlider->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int, int) { SliderMouseDown(button); };
    SetParentColor(true);
    SetTabStop(true);
}

TtavTrackBar::~TtavTrackBar() = default;

void TtavTrackBar::AfterConstruction() {
    TCustomPanel::AfterConstruction();
    // SetUIStyle runs Restyle, which loads the images and fits the thickness; UpdateSlider then
    // places the slider for the current position.
    SetUIStyle(GetOwnerFormStyle(Owner()));
    UpdateSlider();
}

void TtavTrackBar::PublishProperties(TPublisher<TtavTrackBar>& p) {
    // Stored always, as the values after construction depend on the style.
    p.Enum("Orientation", &TtavTrackBar::Orientation, &TtavTrackBar::SetOrientation, tavHorizontal)
        .Component("FileTheme", &TtavTrackBar::FileTheme, &TtavTrackBar::SetFileTheme)
        .Enum("UIStyle", &TtavTrackBar::UIStyle, &TtavTrackBar::SetUIStyle, TtavUIStyle::DeepBlue)
        .Persistent("BarImage", &TtavTrackBar::BarImage, &TtavTrackBar::SetBarImage)
        .Persistent("SliderImage", &TtavTrackBar::SliderImage, &TtavTrackBar::SetSliderImage)
        .Integer("Max", &TtavTrackBar::Max, &TtavTrackBar::SetMax, 10)
        .Integer("Min", &TtavTrackBar::Min, &TtavTrackBar::SetMin)
        .Integer("Position", &TtavTrackBar::Position, &TtavTrackBar::SetPosition)
        .Integer("PageSize", &TtavTrackBar::PageSize, &TtavTrackBar::SetPageSize, 2)
        .Integer("LineSize", &TtavTrackBar::LineSize, &TtavTrackBar::SetLineSize, 1)
        .Boolean("ShowTick", &TtavTrackBar::ShowTick, &TtavTrackBar::SetShowTick, true)
        .Boolean("Transparent", &TtavTrackBar::Transparent, &TtavTrackBar::SetTransparent)
        .Integer("Frequency", &TtavTrackBar::Frequency, &TtavTrackBar::SetFrequency, 1)
        .Event("OnChange", &TtavTrackBar::OnChange);
    PublishDragKindAndMode(p);
    PublishDragEvents(p);
    PublishDockSiteEvents(p);
}

// ---- properties ------------------------------------------------------------------------------------------

void TtavTrackBar::SetOrientation(TtavProgressBarOrientation value) {
    // Orientation decides which side is the length and which slider image key is loaded, so a
    // change restyles everything.
    if (FOrientation == value) return;
    FOrientation = value;
    Restyle();
}

void TtavTrackBar::SetFileTheme(TtavFileTheme* value) {
    // LinkFileTheme returns the stored link; re-applying the current style then reloads the images
    // from the new theme, or from the style alone when the theme is null.
    FFileTheme = LinkFileTheme(this, FFileTheme, value);
    SetUIStyle(FUIStyle);
}

void TtavTrackBar::SetUIStyle(TtavUIStyle value) {
    FUIStyle = value;
    Restyle();
    // MacOS turns Transparent on; other styles leave it as it was.
    if (value == TtavUIStyle::MacOS) SetTransparent(true);
}

void TtavTrackBar::SetBarImage(const TPicture* value) {
    FBarImage.Assign(value);
    Restyle();
}

TPicture* TtavTrackBar::SliderImage() const {
    return FSlider->Picture();
}

void TtavTrackBar::SetSliderImage(const TPicture* value) {
    // Only repaints: the bar's thickness is not refitted to the new slider until the next Restyle.
    FSlider->Picture()->Assign(value);
    Repaint();
}

void TtavTrackBar::SetMax(int value) {
    if (FMax == value) return;
    // Max never drops below Min, and Position is pulled down with it: Min 0, Max 10, Position 8,
    // then SetMax(6) gives Max 6 and Position 6.
    FMax = std::max(value, FMin);
    FPosition = std::min(FPosition, FMax);
    UpdateSlider();
}

void TtavTrackBar::SetMin(int value) {
    if (FMin == value) return;
    // Mirrors SetMax: Min never rises above Max, and Position is pushed up to it.
    FMin = std::min(value, FMax);
    FPosition = std::max(FPosition, FMin);
    UpdateSlider();
}

void TtavTrackBar::SetPosition(int value) {
    // Runs UpdateSlider even when the value is unchanged; NotifyChange keeps OnChange from firing
    // twice for the same position.
    FPosition = std::clamp(value, FMin, FMax);
    UpdateSlider();
}

void TtavTrackBar::SetPageSize(int value) {
    // Values outside 0..FMax are dropped and the old size kept; the bound is FMax, not the width
    // of the range.
    if (value >= 0 && value <= FMax) FPageSize = value;
}

void TtavTrackBar::SetLineSize(int value) {
    if (value >= 0 && value <= FMax) FLineSize = value;
}

void TtavTrackBar::SetShowTick(bool value) {
    FShowTick = value;
    Repaint();
}

void TtavTrackBar::SetTransparent(bool value) {
    FTransparent = value;
    Repaint();
}

void TtavTrackBar::SetFrequency(int value) {
    FFrequency = value;
    Repaint();
}

void TtavTrackBar::Notification(TComponent* component, TOperation operation) {
    TCustomPanel::Notification(component, operation);
    if (operation != opRemove || !component) return;
    // The slider can be freed elsewhere, so the geometry helpers test FSlider for null.
    if (component == FSlider) FSlider = nullptr;
    if (component != FFileTheme) return;
    FFileTheme = nullptr;
    // A lost theme falls back to the DeepBlue style, but not while the bar itself is being
    // destroyed.
    if (!ComponentState().Contains(csDestroying)) SetUIStyle(TtavUIStyle::DeepBlue);
}

// ---- geometry --------------------------------------------------------------------------------------------

int TtavTrackBar::Length() const {
    return FOrientation == tavHorizontal ? Width() : Height();
}

int TtavTrackBar::Thickness() const {
    return FOrientation == tavHorizontal ? Height() : Width();
}

int TtavTrackBar::SliderLength() const {
    if (!FSlider) return 0;
    return FOrientation == tavHorizontal ? FSlider->Width() : FSlider->Height();
}

int TtavTrackBar::SliderThickness() const {
    if (!FSlider) return 0;
    return FOrientation == tavHorizontal ? FSlider->Height() : FSlider->Width();
}

TPoint TtavTrackBar::GetSliderOrigin() const {
    // Centres the slider across the bar; max(0, ...) keeps a slider thicker than the bar at the
    // edge. Thickness 20 and slider 12 give 4.
    const int across = std::max(0, Thickness() - SliderThickness()) / 2;
    // Min 0, Max 10, Position 5, Length 200, slider 20 give ScaleValue(5, 180, 10) = 90; an empty
    // range pins the slider to the start and avoids dividing by zero.
    const int along = FMin == FMax ? 0 : ScaleValue(FPosition - FMin, Length() - SliderLength(), FMax - FMin);
    return FOrientation == tavHorizontal ? TPoint{along, across} : TPoint{across, along};
}

int TtavTrackBar::GetValueAtPoint(int x, int y) const {
    const int free = Length() - SliderLength();
    // With no free length the result is 0; the callers clamp it into range.
    if (free == 0) return 0;
    // Half the slider length is subtracted so the value is read at the slider's centre: Length
    // 200, slider 20, range 0..10, pointer at 100 gives 90 * 10 / 180 = 5.
    const int64_t numerator = int64_t(Along(x, y) - SliderLength() / 2) * (int64_t(FMax) - FMin);
    // The default rounding of the floating-point unit: halves go to the even neighbour.
    return int(std::nearbyint(double(numerator) / free)) + FMin;
}

void TtavTrackBar::SetPositionAtPoint(int x, int y, bool throughSetter) {
    const int value = std::clamp(GetValueAtPoint(x, y), FMin, FMax);
    // Through the setter the slider moves, repaints and notifies; otherwise only the field changes
    // and the caller does the rest, as MouseMove does.
    if (throughSetter)
        SetPosition(value);
    else
        FPosition = value;
}

// ---- slider, style and bar -------------------------------------------------------------------------------

void TtavTrackBar::MoveSlider() {
    if (FSlider) MoveControlTo(FSlider, GetSliderOrigin());
}

void TtavTrackBar::NotifyChange() {
    // OnChange fires only when the position differs from the last one reported.
    if (FPosition == FNotifiedPosition) return;
    FNotifiedPosition = FPosition;
    if (OnChange) OnChange(this);
}

void TtavTrackBar::UpdateSlider() {
    // The slider is moved and painted before the handler runs, so the handler sees it in place.
    MoveSlider();
    Repaint();
    NotifyChange();
}

void TtavTrackBar::FitToImages() {
    // The thickness fits the larger of the bar image and the slider: bar 8 and slider 18 give 18.
    const int thickness = std::max(FBarImage.Height(), SliderThickness());
    if (FOrientation == tavHorizontal)
        SetHeight(thickness);
    else
        SetWidth(thickness);
    Repaint();
}

void TtavTrackBar::Restyle() {
    // Images come first and fitting second, because the slider's placement depends on the fitted
    // size.
    ApplyStyleImages();
    FitToImages();
    UpdateSlider();
    Repaint();
}

void TtavTrackBar::ApplyStyleImages() {
    // The theme is not loaded when ImagesFromOwner is true or the slider is gone.
    if (ImagesFromOwner() || !FSlider) return;
    const TtavThemeSource source(FFileTheme, FUIStyle);
    source.Image(tavkey::TrackBarBarImage, FBarImage.Bitmap());
    source.Image(FOrientation == tavHorizontal ? tavkey::TrackBarSliderImage : tavkey::TrackBarSliderVImage,
                 FSlider->Picture()->Bitmap());
    BuildBarBitmap();
    FSlider->SetTransparent(SliderTransparent());
    FSlider->SetAutoSize(true);
}

void TtavTrackBar::BuildBarBitmap() {
    // The bar is always built as a horizontal strip the full length of the control and filled with
    // the control colour before the image is drawn over it.
    FBarBitmap.SetSize(Length(), FBarImage.Height());
    TCanvas* canvas = FBarBitmap.Canvas();
    canvas->Brush()->SetColor(Color());
    canvas->FillRect({0, 0, FBarBitmap.Width(), FBarBitmap.Height()});
    if (TBitmap* strip = dynamic_cast<TBitmap*>(FBarImage.Graphic()))
        DrawThreeSlice(strip, canvas, {0, 0, FBarBitmap.Width(), FBarBitmap.Height()}, false);
    // Rotating turns the strip upright for a vertical bar, so its height becomes the length.
    if (FOrientation == tavVertical) RotateBitmapCounterClockwise(&FBarBitmap);
}

void TtavTrackBar::Resize() {
    TCustomPanel::Resize();
    // Any resize rebuilds the bar bitmap at the new length and places the slider again.
    Restyle();
}

// ---- painting --------------------------------------------------------------------------------------------

void TtavTrackBar::Paint() {
    // Everything is drawn off-screen first, and the visible canvas is written once at the end.
    TBitmap buffer;
    buffer.SetSize(Width(), Height());
    TCanvas* canvas = buffer.Canvas();
    if (FTransparent) {
        PaintParentBackground(canvas, this);
    } else {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(ClientRect());
    }
    const int barThickness = FBarImage.Height();
    if (FOrientation == tavHorizontal)
        canvas->Draw(0, (Height() - barThickness) / 2, &FBarBitmap);
    else
        canvas->Draw((Width() - barThickness) / 2, 0, &FBarBitmap);
    if (Focused() && TabStop()) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->DrawFocusRect({0, 0, Width(), Height()});
    }
    if (FShowTick) DrawTicks(canvas);
    Canvas()->Draw(0, 0, &buffer);
}

void TtavTrackBar::DrawTicks(TCanvas* canvas) const {
    // An empty range draws no ticks and avoids dividing by zero in ScaleValue.
    if (FMin == FMax) return;
    const int free = Length() - SliderLength();
    const int centre = SliderLength() / 2;
    int counter = 0;
    // Ticks go at FMin, every FFrequency values after it, and always at FMax. Min 0, Max 7 and
    // Frequency 3 give 0, 3, 6, 7; Frequency 1 marks every value; 0 or less marks only the two
    // ends.
    for (int i = FMin;; ++i) {
        bool draw = i == FMax;
        if (!draw) {
            if (counter == FFrequency) {
                counter = 1;
                draw = true;
            } else {
                draw = ++counter == 1;
            }
        }
        if (draw) {
            // Each tick sits under the slider's centre for that value, matching GetSliderOrigin
            // plus half the slider length.
            const int at = ScaleValue(i - FMin, free, FMax - FMin) + centre;
            if (FOrientation == tavHorizontal) {
                // Horizontal ticks go along the bottom edge only; vertical ticks go on both sides.
                canvas->MoveTo(at, Height() - TickLength);
                canvas->LineTo(at, Height());
            } else {
                canvas->MoveTo(0, at);
                canvas->LineTo(TickLength, at);
                canvas->MoveTo(Width() - TickLength, at);
                canvas->LineTo(Width(), at);
            }
        }
        if (i == FMax) break;
    }
}

// ---- mouse -----------------------------------------------------------------------------------------------

int TtavTrackBar::StepTowards(int x, int y, int step) const {
    const int pressed = Along(x, y);
    const int slider = Along(GetSliderOrigin().X, GetSliderOrigin().Y);
    // Steps toward the pointer but never past the value under it: Position 2, step 2 and pointer
    // value 3 give min(4, 3) = 3.
    if (pressed > slider) return std::min(FPosition + step, GetValueAtPoint(x, y));
    if (pressed < slider) return std::max(FPosition - step, GetValueAtPoint(x, y));
    return FPosition;
}

void TtavTrackBar::TakeFocus() {
    if (CanFocus() && Enabled()) SetFocus();
}

void TtavTrackBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Checked after each call that can run outside code; once expired, the method returns without
    // touching members.
    auto alive = AliveMark();
    TCustomPanel::MouseDown(button, shift, x, y);
    if (alive.expired() || button != mbLeft) return;
    // The first press jumps one page toward the pointer; the timer keeps paging while the button
    // is held.
    const int target = StepTowards(x, y, FPageSize);
    if (target != FPosition) SetPosition(target);
    if (alive.expired()) return;
    StartRepeat();
    TakeFocus();
}

void TtavTrackBar::StartRepeat() {
    // Only one timer at a time; MouseUp, or leaving the bounds while not dragging, releases it.
    if (FRepeatTimer) return;
    FRepeatTimer.reset(NewComponent<TTimer>(nullptr));
    FRepeatTimer->SetInterval(RepeatInterval);
    FRepeatTimer->OnTimer = [this](TObject*) { RepeatTimerTick(); };
    FRepeatTimer->SetEnabled(true);
}

void TtavTrackBar::RepeatTimerTick() {
    const TPoint cursor = ScreenToClient(GetCursorPos());
    // The pointer is read anew on each tick, so paging follows it and stops once the pointer's
    // value is reached. Horizontal bars step three pages a tick: PageSize 2 gives 6, vertical 2.
    const int step = FOrientation == tavHorizontal ? 3 * FPageSize : FPageSize;
    const int target = StepTowards(cursor.X, cursor.Y, step);
    if (target != FPosition) SetPosition(target);
}

void TtavTrackBar::SliderMouseDown(TMouseButton) {
    FDragging = true;
    TakeFocus();
    // Capture keeps mouse moves coming to the bar while the drag leaves its bounds.
    SetMouseCapture(true);
}

void TtavTrackBar::MouseMove(TShiftState shift, int x, int y) {
    auto alive = AliveMark();
    TCustomPanel::MouseMove(shift, x, y);
    if (alive.expired()) return;
    if (FDragging) {
        // The drag sets the field and moves only the slider, without repainting the bar.
        SetPositionAtPoint(x, y, false);
        MoveSlider();
        if (FPosition != FNotifiedPosition && OnChange) OnChange(this);
        // The reported position is recorded after the handler, and only while the bar still
        // exists.
        if (!alive.expired()) FNotifiedPosition = FPosition;
    } else if (!PointInRect(x, y, {0, 0, Width(), Height()})) {
        // Moving outside the bar without a drag stops the paging.
        FRepeatTimer.reset();
    }
}

void TtavTrackBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    auto alive = AliveMark();
    TCustomPanel::MouseUp(button, shift, x, y);
    if (alive.expired()) return;
    // Any button's release stops both the paging and the drag.
    FRepeatTimer.reset();
    FDragging = false;
    SetMouseCapture(false);
}

// ---- keys and messages -----------------------------------------------------------------------------------

void TtavTrackBar::KeyDown(WORD& key, TShiftState shift) {
    auto alive = AliveMark();
    TCustomPanel::KeyDown(key, shift);
    if (alive.expired()) return;
    switch (key) {
    // Overshoots are left to SetPosition's clamp: Position 1, PageSize 2, Page Up gives -1,
    // clamped to Min 0. Up decreases like Left; Down increases like Right.
    case VK_PRIOR: SetPosition(FPosition - FPageSize); break;
    case VK_NEXT: SetPosition(FPosition + FPageSize); break;
    case VK_END: SetPosition(FMax); break;
    case VK_HOME: SetPosition(FMin); break;
    case VK_LEFT:
    case VK_UP: SetPosition(FPosition - FLineSize); break;
    case VK_RIGHT:
    case VK_DOWN: SetPosition(FPosition + FLineSize); break;
    }
}

void TtavTrackBar::WndProc(TMessage& m) {
    switch (m.Msg) {
    // The paint covers every pixel from its own buffer.
    case WM_ERASEBKGND: m.Result = 1; return;
    case WM_GETDLGCODE:
        TCustomPanel::WndProc(m);
        // Replaces the base result so arrow keys reach KeyDown instead of moving focus.
        m.Result = DLGC_WANTARROWS;
        return;
    case CM_FOCUSCHANGED: {
        auto alive = AliveMark();
        TCustomPanel::WndProc(m);
        // Repaints to draw or clear the focus rectangle.
        if (!alive.expired()) Repaint();
        return;
    }
    }
    TCustomPanel::WndProc(m);
}

// ---- TtavScrollTrackBar ----------------------------------------------------------------------------------

bool TtavScrollTrackBar::GetSliderVisible() const {
    // A missing slider reads as hidden.
    return Slider() && Slider()->Visible();
}

void TtavScrollTrackBar::SetSliderVisible(bool value) {
    if (Slider() && Slider()->Visible() != value) Slider()->SetVisible(value);
}

void TtavScrollTrackBar::RefitSlider() {
    // Turning auto-size back on makes the slider take its image's size again.
    if (Slider()) Slider()->SetAutoSize(true);
}
