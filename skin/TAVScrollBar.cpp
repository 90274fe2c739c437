/*
 * A skinned scroll bar, built as a panel holding a track bar between two image buttons. The track
 * keeps Min, Max, Position and PageSize; the bar forwards those values and relays the track's
 * OnChange. A style, theme or orientation change runs LoadStyleImages, which cuts and rotates the
 * slider pieces and button frames. It then runs LayoutParts, which places the buttons and track
 * and ends in BuildSlider. BuildSlider composes the slider image, sized from LineButton or from
 * PageSize. Notification clears the pointers to destroyed parts and to the theme, and the layout
 * and style steps skip their work while any part is missing.
 */
#include "skin/TAVScrollBar.h"

#include "classlib/Picture.h"
#include "skin/TAVButton.h"
#include "skin/TAVImagePanel.h"
#include "skin/TAVPublic.h"
#include "skin/TAVThemeSource.h"

#include <array>

namespace {
// The repeat interval given to both arrow buttons while they are held down.
constexpr int ArrowRepeatInterval = 100;
// The slider strip holds three frames: the first end, a middle that is stretched, and the last
// end.
constexpr int SliderPieces = 3;
// The button strip holds six frames: normal, mouse-on and mouse-down for the back button, then the
// same three for the forward button, in the order of targets in LoadButtonPictures.
constexpr int ButtonFrames = 6;
// The shortest slider, in pixels, allowed when LineButton fixes the length.
constexpr int ShortestSlider = 18;
// The percent of the track used for the slider when PageSize lies outside 10 to 100.
constexpr int FallbackPagePercent = 10;

using TPictureSetter = void (TtavImageButton::*)(const TPicture*);

// The local picture only wraps the frame for the duration of the setter call.
void SetButtonPicture(TtavImageButton* button, TPictureSetter set, const TBitmap& frame) {
    TPicture picture;
    picture.SetBitmap(&frame);
    (button->*set)(&picture);
}
} // namespace

TtavScrollBar::TtavScrollBar(TComponent* owner) : TCustomPanel(owner) {
    SetControlStyle(ControlStyle() - TControlStyle{csAcceptsControls});
    FTrack = NewComponent<TtavScrollTrackBar>(this);
    FTrack->SetParent(this);
    FTrack->SetShowTick(false);
    FTrack->SetTabStop(false);
    FTrack->SetTransparent(false);
    FTrack->SetMax(100);
    // This relays every position change the track reports, whether it comes from dragging, from
    // the arrow buttons or from SetPosition.
    FTrack->OnChange = [this](TObject* sender) {
        if (OnChange) OnChange(sender);
    };
    FForwardButton = MakeArrowButton(&TtavScrollBar::StepForward);
    FBackButton = MakeArrowButton(&TtavScrollBar::StepBack);
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
    // This is only a starting height. AfterConstruction's layout then fits the thickness to the
    // buttons.
    SetHeight(185);
}

TtavScrollBar::~TtavScrollBar() = default;

TtavImageButton* TtavScrollBar::MakeArrowButton(void (TtavScrollBar::*step)()) {
    auto* button = NewComponent<TtavImageButton>(this);
    button->SetParent(this);
    // step is a member pointer, so both arrows share this code. While a button is held, the button
    // calls its step repeatedly.
    button->OnMouseContinuouslyDown = [this, step](TObject*) { (this->*step)(); };
    button->SetMouseContinuouslyDownInterval(ArrowRepeatInterval);
    button->SetTabStop(false);
    return button;
}

void TtavScrollBar::AfterConstruction() {
    TCustomPanel::AfterConstruction();
    // The style is set before the first layout, so the parts already carry their images' sizes
    // when they are placed.
    SetUIStyle(GetOwnerFormStyle(Owner()));
    LayoutParts();
}

void TtavScrollBar::PublishProperties(TPublisher<TtavScrollBar>& p) {
    // Stored always, as the values after construction depend on the style.
    p.Component("FileTheme", &TtavScrollBar::FileTheme, &TtavScrollBar::SetFileTheme)
        .Integer("LineButton", &TtavScrollBar::LineButton, &TtavScrollBar::SetLineButton)
        .Enum("Orientation", &TtavScrollBar::Orientation, &TtavScrollBar::SetOrientation, tavHorizontal)
        .Enum("UIStyle", &TtavScrollBar::UIStyle, &TtavScrollBar::SetUIStyle, TtavUIStyle::DeepBlue)
        .Integer("Max", &TtavScrollBar::Max, &TtavScrollBar::SetMax, 100)
        .Integer("Min", &TtavScrollBar::Min, &TtavScrollBar::SetMin)
        .Integer("Position", &TtavScrollBar::Position, &TtavScrollBar::SetPosition)
        .Integer("SmallChange", &TtavScrollBar::SmallChange, &TtavScrollBar::SetSmallChange, 1)
        .Integer("LargeChange", &TtavScrollBar::LargeChange, &TtavScrollBar::SetLargeChange, 2)
        .Integer("PageSize", &TtavScrollBar::PageSize, &TtavScrollBar::SetPageSize, 2)
        .Event("OnChange", &TtavScrollBar::OnChange);
    PublishDragCursor(p);
    PublishDragKindAndMode(p);
    PublishDragEvents(p);
}

// ---- properties ------------------------------------------------------------------------------------------

void TtavScrollBar::SetFileTheme(TtavFileTheme* value) {
    FFileTheme = LinkFileTheme(this, FFileTheme, value);
    SetUIStyle(FUIStyle);
}

void TtavScrollBar::SetUIStyle(TtavUIStyle value) {
    FUIStyle = value;
    if (FTrack) FTrack->SetColor(Color());
    LoadStyleImages();
    LayoutParts();
}

void TtavScrollBar::SetOrientation(TtavProgressBarOrientation value) {
    if (FOrientation == value) return;
    FOrientation = value;
    LoadStyleImages();
    LayoutParts();
}

void TtavScrollBar::SetLineButton(int value) {
    // A fixed slider longer than the space between the buttons is refused. A value of zero or less
    // makes BuildSlider derive the length from PageSize again.
    if (FLineButton == value || value > FreeLength()) return;
    FLineButton = value;
    BuildSlider();
}

int TtavScrollBar::Min() const {
    return FTrack ? FTrack->Min() : 0;
}

void TtavScrollBar::SetMin(int value) {
    if (FTrack) FTrack->SetMin(value);
}

int TtavScrollBar::Max() const {
    return FTrack ? FTrack->Max() : 0;
}

void TtavScrollBar::SetMax(int value) {
    if (FTrack) FTrack->SetMax(value);
}

int TtavScrollBar::Position() const {
    return FTrack ? FTrack->Position() : 0;
}

void TtavScrollBar::SetPosition(int value) {
    if (FTrack && FTrack->Position() != value) FTrack->SetPosition(value);
}

// LargeChange is PageSize truncated to 16 bits. Both setters change the track's page size, but
// only SetPageSize rebuilds the slider.
uint16_t TtavScrollBar::LargeChange() const {
    return uint16_t(PageSize());
}

void TtavScrollBar::SetLargeChange(uint16_t value) {
    if (FTrack) FTrack->SetPageSize(value);
}

int TtavScrollBar::PageSize() const {
    return FTrack ? FTrack->PageSize() : 0;
}

void TtavScrollBar::SetPageSize(int value) {
    if (!FTrack) return;
    FTrack->SetPageSize(value);
    BuildSlider();
}

void TtavScrollBar::SetSliderVisible(bool value) {
    if (FTrack && FTrack->GetSliderVisible() != value) FTrack->SetSliderVisible(value);
}

void TtavScrollBar::StepBack() {
    // Called repeatedly while the back button is held; it moves by FSmallChange.
    FTrack->SetPosition(FTrack->Position() - FSmallChange);
}

void TtavScrollBar::StepForward() {
    FTrack->SetPosition(FTrack->Position() + FSmallChange);
}

void TtavScrollBar::Notification(TComponent* component, TOperation operation) {
    TCustomPanel::Notification(component, operation);
    if (operation != opRemove || !component) return;
    // The parts are owned components. Clearing a pointer when its part is destroyed makes the
    // later layout and style calls skip their work.
    if (component == FTrack) FTrack = nullptr;
    if (component == FBackButton) FBackButton = nullptr;
    if (component == FForwardButton) FForwardButton = nullptr;
    if (component != FFileTheme) return;
    FFileTheme = nullptr;
    // While the bar itself is being destroyed, no restyle is run.
    if (!ComponentState().Contains(csDestroying)) SetUIStyle(TtavUIStyle::DeepBlue);
}

// ---- style and layout ------------------------------------------------------------------------------------

void TtavScrollBar::LoadStyleImages() {
    // Calls made before all three parts exist do nothing, as do calls made after one of them is
    // gone.
    if (!FTrack || !FBackButton || !FForwardButton) return;
    FTrack->SetBarImage(nullptr);
    const TtavThemeSource source(FFileTheme, FUIStyle);
    // The colour-changed notification passes it on to the track.
    SetColor(source.Color(tavkey::ScrollBarBackgroundColor));
    // Frames are numbered from 1.
    source.ImageFrame(tavkey::ScrollBarSliderImage, &FFirstPiece, SliderPieces, 1);
    source.ImageFrame(tavkey::ScrollBarSliderImage, &FMiddlePiece, SliderPieces, 2);
    source.ImageFrame(tavkey::ScrollBarSliderImage, &FLastPiece, SliderPieces, 3);
    LoadButtonPictures(source);
    // The slider strip is drawn for the horizontal bar, the arrow strip for the vertical one.
    if (FOrientation == tavVertical) {
        RotateBitmapClockwise(&FFirstPiece);
        RotateBitmapClockwise(&FMiddlePiece);
        RotateBitmapClockwise(&FLastPiece);
    }
    // The buttons take the size of their new pictures, and LayoutParts uses those sizes to place
    // everything.
    FBackButton->SetAutoSize(true);
    FForwardButton->SetAutoSize(true);
    Repaint();
}

void TtavScrollBar::LoadButtonPictures(const TtavThemeSource& source) {
    const std::array<std::pair<TtavImageButton*, TPictureSetter>, ButtonFrames> targets{{
        {FBackButton, &TtavImageButton::SetPicNormal},
        {FBackButton, &TtavImageButton::SetPicMouseOn},
        {FBackButton, &TtavImageButton::SetPicMouseDown},
        {FForwardButton, &TtavImageButton::SetPicNormal},
        {FForwardButton, &TtavImageButton::SetPicMouseOn},
        {FForwardButton, &TtavImageButton::SetPicMouseDown},
    }};
    for (int k = 0; k < ButtonFrames; ++k) {
        TBitmap frame;
        source.ImageFrame(tavkey::ScrollBarButtonImage, &frame, ButtonFrames, k + 1);
        // The arrow strip is drawn for the vertical bar, so a horizontal bar turns each frame
        // counter-clockwise.
        if (FOrientation == tavHorizontal) RotateBitmapCounterClockwise(&frame);
        SetButtonPicture(targets[size_t(k)].first, targets[size_t(k)].second, frame);
    }
}

void TtavScrollBar::LayoutParts() {
    if (!FTrack || !FBackButton || !FForwardButton) return;
    FTrack->SetOrientation(FOrientation);
    if (FOrientation == tavVertical) {
        MoveControlTo(FBackButton, {0, 0});
        FTrack->SetTop(FBackButton->Height());
        // The track ends one pixel short of the forward button.
        FTrack->SetHeight(Height() - FForwardButton->Height() - FBackButton->Height() - 1);
        FTrack->SetLeft(0);
        FForwardButton->SetTop(Height() - FForwardButton->Height());
        FForwardButton->SetLeft(0);
        // The bar is made as thick as the back button.
        SetWidth(FBackButton->Width());
    } else {
        FBackButton->SetLeft(0);
        FBackButton->SetTop(0);
        FTrack->SetLeft(FBackButton->Width());
        // Horizontally the track fills the whole gap between the buttons, with no one-pixel
        // shortfall.
        FTrack->SetWidth(Width() - FForwardButton->Width() - FBackButton->Width());
        FTrack->SetTop(0);
        FForwardButton->SetLeft(Width() - FForwardButton->Width());
        FForwardButton->SetTop(0);
        SetHeight(FBackButton->Height());
    }
    // The track length may have changed, so the slider is rebuilt.
    BuildSlider();
}

int TtavScrollBar::FreeLength() const {
    if (!FBackButton || !FForwardButton) return 0;
    // FreeLength measures the gap from the bar's size. TrackLength below measures the track
    // itself, which is one pixel shorter when vertical.
    if (FOrientation == tavVertical) return Height() - FBackButton->Height() - FForwardButton->Height();
    return Width() - FBackButton->Width() - FForwardButton->Width();
}

int TtavScrollBar::TrackLength() const {
    if (!FTrack) return 0;
    return FOrientation == tavVertical ? FTrack->Height() : FTrack->Width();
}

void TtavScrollBar::BuildSlider() {
    if (!FTrack) return;
    const bool vertical = FOrientation == tavVertical;
    // The thickness across the bar comes from the first piece, and the pieces are already rotated
    // for vertical bars.
    const int thickness = vertical ? FFirstPiece.Width() : FFirstPiece.Height();
    int length;
    if (FLineButton > 0) {
        // A positive LineButton below 18 is raised to 18, and the raised value is stored.
        FLineButton = std::max(FLineButton, ShortestSlider);
        length = FLineButton;
    } else {
        int percent = PageSize();
        if (percent < 10 || percent > 100) percent = FallbackPagePercent;
        // For example, a PageSize of 25 on a 150-pixel track gives 37 pixels. The default PageSize
        // of 2 falls back to 10% and gives 15 pixels.
        length = percent * TrackLength() / 100;
    }
    TBitmap slider;
    if (vertical)
        slider.SetSize(thickness, length);
    else
        slider.SetSize(length, thickness);
    TCanvas* canvas = slider.Canvas();
    // The first piece is drawn at the start and the last at the end, and the middle piece is
    // stretched over the space between them.
    canvas->Draw(0, 0, &FFirstPiece);
    if (vertical) {
        canvas->Draw(0, length - FLastPiece.Height(), &FLastPiece);
        canvas->StretchDraw({0, FFirstPiece.Height(), thickness, length - FLastPiece.Height()}, &FMiddlePiece);
    } else {
        canvas->Draw(length - FLastPiece.Width(), 0, &FLastPiece);
        canvas->StretchDraw({FFirstPiece.Width(), 0, length - FLastPiece.Width(), thickness}, &FMiddlePiece);
    }
    TPicture picture;
    picture.SetBitmap(&slider);
    FTrack->SetSliderImage(&picture);
    FTrack->RefitSlider();
}

void TtavScrollBar::Resize() {
    TCustomPanel::Resize();
    LayoutParts();
}

void TtavScrollBar::WndProc(TMessage& m) {
    switch (m.Msg) {
    // The background is reported as erased without being painted.
    case WM_ERASEBKGND: m.Result = 1; return;
    case WM_MOUSEWHEEL:
        // Wheel input goes to FWheelTarget while it has a window; otherwise the panel handles it.
        if (FWheelTarget && FWheelTarget->HandleAllocated()) {
            m.Result = FWheelTarget->Perform(m.Msg, m.WParam, m.LParam);
            return;
        }
        break;
    case CM_COLORCHANGED: {
        // The base handler runs first, so Color() already holds the new colour when the track
        // copies it.
        TCustomPanel::WndProc(m);
        if (FTrack) FTrack->SetColor(Color());
        return;
    }
    case WM_SIZE: {
        // The base handling can destroy the bar, so the layout runs only if the bar is still
        // alive.
        auto alive = AliveMark();
        TCustomPanel::WndProc(m);
        if (!alive.expired()) LayoutParts();
        return;
    }
    }
    TCustomPanel::WndProc(m);
}
