/*
 * Draws a skinned window title bar as a panel. It lays out picture sections to the left, the right
 * and the client area, places a row of buttons from the right edge, puts an optional control box
 * or application icon on the left, and fits the caption between them. Buttons and sections live in
 * two collections owned by the bar, and their setters and the collections' Update repaint the bar
 * unless it is being destroyed. Unless Custom is set, SetUIStyle rebuilds three sections and the
 * button pictures from the theme, and it restyles the bar's own system menu. Painting records the
 * button under the cursor, which later mouse and double-click handling act on. Several handlers
 * check AliveMark, because an action can destroy the bar.
 */
#include "skin/TAVTitleBar.h"

#include "classlib/Application.h"
#include "classlib/Bitmap.h"
#include "classlib/Icon.h"
#include "classlib/MenuItem.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Utf8.h"
#include "skin/TAVForm.h"
#include "skin/TAVPublic.h"
#include "skin/TAVThemeSource.h"

#include <vector>

namespace {

// Three frames per picture: control box 1–3, help 4–6, max 7–9, restore 10–12, min 13–15 and close
// 16–18.
constexpr int TitleButtonFrames = 18;
// The height, in pixels, of the band along the bar's top where HitTest reports sizing edges.
constexpr int SizingBand = 5;

void ShowDesignRuleError(const std::string& text) {
    MessageBox(nullptr, text, "Error", MB_OK | MB_ICONERROR);
}

// The first of the three frames (normal, mouse on, mouse down) of a button kind in the title-button strip.
int FirstFrameOf(TtavTitleBarBtnType type) {
    switch (type) {
    case tavMax: return 7;
    case tavMin: return 13;
    case tavClose: return 16;
    case tavHelp: return 4;
    case tavControlBox: return 1;
    case tavCustom: break;
    }
    return 0;
}
// The max button shows the restore pictures while the form is maximized.
constexpr int RestoreFirstFrame = 10;

void MinimizeForm(TCustomForm* form) {
    // The main form is minimized through a system command to its own window; any other form's
    // window is shown minimized directly.
    if (Application && Application->MainForm() == form)
        SendMessage(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else
        ShowWindow(form->Handle(), SW_SHOWMINIMIZED);
}

// The byte offsets at which the text's characters start.
std::vector<size_t> CharacterStarts(std::string_view text) {
    std::vector<size_t> starts;
    // DecodeUtf8 moves pos past one character, so each start found is a character boundary.
    for (size_t pos = 0; pos < text.size();) {
        starts.push_back(pos);
        DecodeUtf8(text, pos);
    }
    return starts;
}

// The caption as it fits into `space` pixels: whole, or its longest beginning followed by "...".
std::string FittedCaption(TCanvas* canvas, const std::string& caption, int space) {
    if (canvas->TextWidth(caption) <= space) return caption;
    const std::vector<size_t> starts = CharacterStarts(caption);
    // Cutting only at character starts keeps multibyte characters whole. For example, if "Hello"
    // does not fit, the loop tries "Hello...", then "Hell...", and so on, stopping at the first
    // that fits. When count reaches 0 the result is "..." even if that does not fit either.
    size_t count = starts.size();
    std::string shown = caption + "...";
    while (count > 0 && canvas->TextWidth(shown) > space) {
        --count;
        shown = caption.substr(0, starts[count]) + "...";
    }
    return shown;
}

} // namespace

// ---- buttons -------------------------------------------------------------------------------------------

TtavTitleBarButton::TtavTitleBarButton(TCollection* collection) : TCollectionItem(collection) {
    // A change to any of the three pictures repaints the bar.
    for (TPicture* picture : {&FPicNormal, &FPicMouseOn, &FPicMouseDown})
        picture->OnChange = [this](TObject*) { TitleBarRepaint(); };
}

void TtavTitleBarButton::PublishProperties(TPublisher<TtavTitleBarButton>& p) {
    p.Enum("UIStyle", &TtavTitleBarButton::UIStyle, &TtavTitleBarButton::SetUIStyle, TtavUIStyle::DeepBlue)
        .Enum("ButtonType", &TtavTitleBarButton::ButtonType, &TtavTitleBarButton::SetButtonType, tavCustom)
        .Boolean("Transparent", &TtavTitleBarButton::Transparent, &TtavTitleBarButton::SetTransparent, false)
        .Integer("Top", &TtavTitleBarButton::Top, &TtavTitleBarButton::SetTop, 2)
        .Component("ControlBoxMenu", &TtavTitleBarButton::ControlBoxMenu, &TtavTitleBarButton::SetControlBoxMenu)
        .Boolean("Visible", &TtavTitleBarButton::Visible, &TtavTitleBarButton::SetVisible, true)
        .Persistent("PicNormal", &TtavTitleBarButton::PicNormal, &TtavTitleBarButton::SetPicNormal)
        .Persistent("PicMouseOn", &TtavTitleBarButton::PicMouseOn, &TtavTitleBarButton::SetPicMouseOn)
        .Persistent("PicMouseDown", &TtavTitleBarButton::PicMouseDown, &TtavTitleBarButton::SetPicMouseDown);
}

TtavTitleBar* TtavTitleBarButton::TitleBar() const {
    // An item whose collection is not a title-bar button collection has no bar.
    auto* buttons = dynamic_cast<TtavTitleBarButtons*>(Collection());
    return buttons ? buttons->TitleBar() : nullptr;
}

void TtavTitleBarButton::TitleBarRepaint() const {
    // Repaints are skipped while the bar is being destroyed.
    if (TtavTitleBar* bar = TitleBar(); bar && !bar->ComponentState().Contains(csDestroying)) bar->Repaint();
}

void TtavTitleBarButton::SetUIStyle(TtavUIStyle value) {
    FUIStyle = value;
    LoadStylePictures();
}

void TtavTitleBarButton::SetButtonType(TtavTitleBarBtnType value) {
    // The check covers every item, this one included, so setting tavControlBox again on the
    // existing control box also shows the error. In either case the type is left unchanged.
    if (value == tavControlBox && Collection()) {
        for (int i = 0; i < Collection()->Count(); ++i)
            if (static_cast<TtavTitleBarButton*>(Collection()->Items(i))->ButtonType() == tavControlBox)
                return ShowDesignRuleError("Sorry, only one button's ButtonType property can be \"tavControlBox\"");
    }
    FButtonType = value;
    LoadStylePictures();
    TitleBarRepaint();
}

void TtavTitleBarButton::SetTransparent(bool value) {
    FTransparent = value;
    TitleBarRepaint();
}

void TtavTitleBarButton::SetTop(int value) {
    FTop = value;
    TitleBarRepaint();
}

void TtavTitleBarButton::SetControlBoxMenu(TPopupMenu* value) {
    // The bar receives the menu's destruction notice, and its Notification clears this reference.
    // An item with no bar registers nothing.
    FControlBoxMenu = value;
    // The bar hears of the menu's destruction and clears the reference.
    if (TtavTitleBar* bar = TitleBar(); bar && value) value->FreeNotification(bar);
}

void TtavTitleBarButton::SetVisible(bool value) {
    FVisible = value;
    TitleBarRepaint();
}

void TtavTitleBarButton::LoadPictures(int firstFrame) {
    TtavTitleBar* bar = TitleBar();
    // With no bar, the source has no file theme and uses the style's built-in images.
    const TtavThemeSource source(bar ? bar->FileTheme() : nullptr, FUIStyle);
    source.ImageFrame(tavkey::TitleBarButtonImage, FPicNormal.Bitmap(), TitleButtonFrames, firstFrame);
    source.ImageFrame(tavkey::TitleBarButtonImage, FPicMouseOn.Bitmap(), TitleButtonFrames, firstFrame + 1);
    source.ImageFrame(tavkey::TitleBarButtonImage, FPicMouseDown.Bitmap(), TitleButtonFrames, firstFrame + 2);
}

void TtavTitleBarButton::LoadStylePictures() {
    TtavTitleBar* bar = TitleBar();
    const TtavThemeSource source(bar ? bar->FileTheme() : nullptr, FUIStyle);
    // Transparency comes from the theme for every type. Custom buttons keep their own pictures and
    // top.
    SetTransparent(source.Bool(tavkey::TitleBarButtonTransparentBool));
    if (FButtonType == tavCustom) return;
    LoadPictures(FirstFrameOf(FButtonType));
    SetTop(source.Int(tavkey::TitleBarButtonTopInt));
    if (FButtonType == tavMax) UpdateMaxPictures();
}

void TtavTitleBarButton::UpdateMaxPictures() {
    TtavTitleBar* bar = TitleBar();
    // On a Custom bar the max button keeps whatever pictures it was given.
    if (FButtonType != tavMax || (bar && bar->Custom())) return;
    TCustomForm* form = bar ? bar->OwnerForm() : nullptr;
    LoadPictures(form && form->WindowState() == wsMaximized ? RestoreFirstFrame : FirstFrameOf(tavMax));
}

void TtavTitleBarButton::PerformAction() {
    TtavTitleBar* bar = TitleBar();
    TCustomForm* form = bar ? bar->OwnerForm() : nullptr;
    if (!form) return;
    switch (FButtonType) {
    case tavMax:
        if (form->WindowState() == wsMaximized) {
            form->SetWindowState(wsNormal);
        } else {
            form->SetWindowState(wsMaximized);
            TRect area;
            // When the bar's parent is not a skinned form, the maximized form is also given the
            // work area's bounds.
            if (!bar->Frame() && GetWorkArea(area)) SetFormBounds(form, area);
        }
        // The pictures follow the new window state.
        UpdateMaxPictures();
        break;
    case tavMin: MinimizeForm(form); break;
    case tavClose: form->Close(); break;
    case tavControlBox:
        if (FControlBoxMenu) {
            // The menu opens at the bar's bottom-left corner, in screen coordinates.
            const TPoint corner = bar->ClientToScreen({0, bar->Height()});
            FControlBoxMenu->Popup(corner.X, corner.Y);
        }
        break;
    case tavHelp:
    case tavCustom: break;
    }
}

void TtavTitleBarButton::Assign(const TPersistent* source) {
    const auto* other = dynamic_cast<const TtavTitleBarButton*>(source);
    if (!other) return TCollectionItem::Assign(source);
    // SetUIStyle runs after SetTransparent and SetTop. So the theme's transparency and, for
    // non-custom buttons, its top replace the copied values. The pictures copied afterwards then
    // replace the ones it loaded.
    SetVisible(other->FVisible);
    SetButtonType(other->FButtonType);
    SetTransparent(other->FTransparent);
    SetTop(other->FTop);
    SetUIStyle(other->FUIStyle);
    FPicNormal.Assign(&other->FPicNormal);
    FPicMouseOn.Assign(&other->FPicMouseOn);
    FPicMouseDown.Assign(&other->FPicMouseDown);
    SetControlBoxMenu(other->FControlBoxMenu);
}

// ---- sections ------------------------------------------------------------------------------------------

TtavTitleBarSection::TtavTitleBarSection(TCollection* collection) : TCollectionItem(collection) {
    FPicture.OnChange = [this](TObject*) { PictureChanged(); };
}

void TtavTitleBarSection::PublishProperties(TPublisher<TtavTitleBarSection>& p) {
    p.Boolean("AutoSize", &TtavTitleBarSection::AutoSize, &TtavTitleBarSection::SetAutoSize, false)
        .Integer("Width", &TtavTitleBarSection::Width, &TtavTitleBarSection::SetWidth, 10)
        .Enum("Align", &TtavTitleBarSection::Align, &TtavTitleBarSection::SetAlign, tavLeft)
        .Persistent("Picture", &TtavTitleBarSection::Picture, &TtavTitleBarSection::SetPicture)
        .Boolean("Stretch", &TtavTitleBarSection::Stretch, &TtavTitleBarSection::SetStretch, false);
}

TtavTitleBar* TtavTitleBarSection::TitleBar() const {
    auto* sections = dynamic_cast<TtavTitleBarSections*>(Collection());
    return sections ? sections->TitleBar() : nullptr;
}

void TtavTitleBarSection::TitleBarRepaint() const {
    if (TtavTitleBar* bar = TitleBar(); bar && !bar->ComponentState().Contains(csDestroying)) bar->Repaint();
}

// Whatever way the picture changed (assigned, or its data read from a layout), an auto-sized section takes
// its width.
void TtavTitleBarSection::PictureChanged() {
    // For example, if a section has AutoSize on and gets a 40-pixel-wide picture, FWidth becomes
    // 40.
    if (FAutoSize && FPicture.Graphic()) FWidth = FPicture.Width();
    TitleBarRepaint();
}

void TtavTitleBarSection::SetAutoSize(bool value) {
    FAutoSize = value;
    // The width is taken from the picture whenever there is one, even when AutoSize is being
    // turned off.
    if (FPicture.Graphic()) FWidth = FPicture.Width();
    TitleBarRepaint();
}

void TtavTitleBarSection::SetWidth(int value) {
    FWidth = value;
    TitleBarRepaint();
}

void TtavTitleBarSection::SetAlign(TtavTitleBarAlign value) {
    if (value == tavClient) {
        if (Collection()) {
            // As with buttons, the check includes this section, so setting tavClient on the
            // existing client section again shows the error.
            for (int i = 0; i < Collection()->Count(); ++i)
                if (static_cast<TtavTitleBarSection*>(Collection()->Items(i))->Align() == tavClient)
                    return ShowDesignRuleError("Sorry, only one section's Align property can be \"tavClient\"");
        }
        FStretch = true;
    }
    FAlign = value;
    TitleBarRepaint();
}

void TtavTitleBarSection::SetStretch(bool value) {
    // The client section always stays stretched.
    FStretch = value || FAlign == tavClient;
    TitleBarRepaint();
}

void TtavTitleBarSection::Assign(const TPersistent* source) {
    const auto* other = dynamic_cast<const TtavTitleBarSection*>(source);
    if (!other) return TCollectionItem::Assign(source);
    // SetAlign runs before SetStretch, so a client section stays stretched. SetAutoSize runs last,
    // so a copied picture's width replaces the copied Width.
    SetWidth(other->FWidth);
    SetAlign(other->FAlign);
    FPicture.Assign(&other->FPicture);
    SetStretch(other->FStretch);
    SetAutoSize(other->FAutoSize);
}

// ---- collections ---------------------------------------------------------------------------------------

TtavTitleBarButtons::TtavTitleBarButtons(TtavTitleBar* titleBar)
    : TCollection(titleBar, ItemFactory<TtavTitleBarButton>()), FTitleBar(titleBar) {}

TtavTitleBarButtons::~TtavTitleBarButtons() {
    FTitleBar = nullptr;
}

void TtavTitleBarButtons::Update(TCollectionItem*) {
    // Any item change repaints the bar.
    if (FTitleBar && !FTitleBar->ComponentState().Contains(csDestroying)) FTitleBar->Repaint();
}

TtavTitleBarSections::TtavTitleBarSections(TtavTitleBar* titleBar)
    : TCollection(titleBar, ItemFactory<TtavTitleBarSection>()), FTitleBar(titleBar) {}

TtavTitleBarSections::~TtavTitleBarSections() {
    FTitleBar = nullptr;
}

void TtavTitleBarSections::Update(TCollectionItem*) {
    if (FTitleBar && !FTitleBar->ComponentState().Contains(csDestroying)) FTitleBar->Repaint();
}

// ---- system menu ---------------------------------------------------------------------------------------

TtavTitleBarPopupMenu::TtavTitleBarPopupMenu(TComponent* owner) : TtavPopupMenu(owner) {
    // Hotkeys are left as written in the captions.
    SetAutoHotkeys(maManual);
    AddCommand("Mi&nimize", [this](TObject*) { Minimize(); });
    AddCommand("Ma&ximize/Restore", [this](TObject*) { MaximizeRestore(); });
    // The separator sits at index 2, so Close is at index 3, which is the index Popup uses.
    AddCommand("-", nullptr);
    AddCommand("&Close", [this](TObject*) { CloseForm(); });
    // These items are made here rather than read from a layout, so they are hooked here and not in
    // Loaded.
    HookMenuItems();
}

void TtavTitleBarPopupMenu::AddCommand(const std::string& caption, TNotifyEvent click) {
    TMenuItem* item = NewComponent<TMenuItem>(this);
    item->SetCaption(caption);
    item->OnClick = std::move(click);
    Items()->Add(item);
}

void TtavTitleBarPopupMenu::Popup(int X, int Y) {
    // Each command is enabled only when the bar has a button of that type. Hidden buttons count
    // too, because visibility is not checked.
    bool hasMin = false, hasMax = false, hasClose = false;
    if (FTitleBar) {
        for (int i = 0; i < FTitleBar->Buttons()->Count(); ++i) {
            const TtavTitleBarBtnType type = FTitleBar->Buttons()->Items(i)->ButtonType();
            hasMin = hasMin || type == tavMin;
            hasMax = hasMax || type == tavMax;
            hasClose = hasClose || type == tavClose;
        }
    }
    Items()->Items(0)->SetEnabled(hasMin);
    Items()->Items(1)->SetEnabled(hasMax);
    Items()->Items(3)->SetEnabled(hasClose);
    TPopupMenu::Popup(X, Y);
}

void TtavTitleBarPopupMenu::Minimize() {
    if (TCustomForm* form = FTitleBar ? FTitleBar->OwnerForm() : nullptr) MinimizeForm(form);
}

void TtavTitleBarPopupMenu::MaximizeRestore() {
    if (!FTitleBar) return;
    // The command goes through the max button's action so that its pictures follow the new state.
    // Without a max button nothing happens.
    for (int i = 0; i < FTitleBar->Buttons()->Count(); ++i)
        if (TtavTitleBarButton* button = FTitleBar->Buttons()->Items(i); button->ButtonType() == tavMax)
            button->PerformAction();
}

void TtavTitleBarPopupMenu::CloseForm() {
    if (TCustomForm* form = FTitleBar ? FTitleBar->OwnerForm() : nullptr) form->Close();
}

// ---- title bar -----------------------------------------------------------------------------------------

TtavTitleBar::TtavTitleBar(TComponent* owner) : TCustomPanel(owner) {
    SetControlStyle(ControlStyle() - TControlStyle{csAcceptsControls});
    FSystemMenu = NewComponent<TtavTitleBarPopupMenu>(this);
    // The back link lets the menu look at the bar's buttons and reach its form.
    FSystemMenu->SetTitleBar(this);
    FSections = std::make_unique<TtavTitleBarSections>(this);
    FButtons = std::make_unique<TtavTitleBarButtons>(this);
    // The buttons are placed from the right in list order, so Close is rightmost, then Max, then
    // Min. The control box is drawn on the left.
    for (TtavTitleBarBtnType type : {tavControlBox, tavClose, tavMax, tavMin})
        FButtons->Add()->SetButtonType(type);
    SetAlign(alTop);
    Font()->SetColor(clWhite);
    Font()->SetName("Tahoma");
    Font()->SetStyle(TFontStyles{fsBold});
}

TtavTitleBar::~TtavTitleBar() {
    // This marks the bar as destroying, so the repaint calls made while the collections free their
    // items are skipped.
    Destroying();
    FButtons.reset();
    FSections.reset();
}

void TtavTitleBar::AfterConstruction() {
    TCustomPanel::AfterConstruction();
    SetUIStyle(GetOwnerFormStyle(Owner()));
}

void TtavTitleBar::PublishProperties(TPublisher<TtavTitleBar>& p) {
    p.Boolean("Custom", &TtavTitleBar::Custom, &TtavTitleBar::SetCustom, false)
        .Component("FileTheme", &TtavTitleBar::FileTheme, &TtavTitleBar::SetFileTheme)
        .Enum("UIStyle", &TtavTitleBar::UIStyle, &TtavTitleBar::SetUIStyle, TtavUIStyle::DeepBlue)
        .Boolean("AutoSize", &TtavTitleBar::AutoSize, &TtavTitleBar::SetAutoSize, false)
        .Collection("Sections", &TtavTitleBar::Sections, &TtavTitleBar::SetSections)
        .Collection("Buttons", &TtavTitleBar::Buttons, &TtavTitleBar::SetButtons)
        .Integer("ButtonInterval", &TtavTitleBar::ButtonInterval, &TtavTitleBar::SetButtonInterval, 0)
        .Boolean("FormActive", &TtavTitleBar::FormActive, &TtavTitleBar::SetFormActive, true)
        .Integer("LeftBtnXOffset", &TtavTitleBar::LeftBtnXOffset, &TtavTitleBar::SetLeftBtnXOffset, 0)
        .Integer("RightBtnXOffset", &TtavTitleBar::RightBtnXOffset, &TtavTitleBar::SetRightBtnXOffset, 0)
        .Boolean("DrawAppIcon", &TtavTitleBar::DrawAppIcon, &TtavTitleBar::SetDrawAppIcon, false)
        .Integer("RoundCorner", &TtavTitleBar::RoundCorner, &TtavTitleBar::SetRoundCorner, 0)
        .Event("OnCustomBtnsClick", &TtavTitleBar::OnCustomBtnsClick)
        .Event("OnHelpBtnClick", &TtavTitleBar::OnHelpBtnClick);
}

TCustomForm* TtavTitleBar::OwnerForm() const {
    const TControl* top = this;
    while (top->Parent()) top = top->Parent();
    // The walk goes up to the topmost parent. A bar with no parent, or whose top is not a form,
    // has no form.
    return top == this ? nullptr : dynamic_cast<TCustomForm*>(const_cast<TControl*>(top));
}

TtavForm* TtavTitleBar::Frame() const {
    // Only a direct skinned-form parent counts.
    return dynamic_cast<TtavForm*>(Parent());
}

void TtavTitleBar::SetFileTheme(TtavFileTheme* value) {
    FFileTheme = LinkFileTheme(this, FFileTheme, value);
    // During a theme change the font colour set by the user is kept; a change of style alone
    // resets it.
    FKeepFontColor = true;
    SetUIStyle(FUIStyle);
    FKeepFontColor = false;
}

void TtavTitleBar::SetUIStyle(TtavUIStyle value) {
    FUIStyle = value;
    // With Custom set, only the style is stored, and sections, buttons and menu are left as they
    // are.
    if (FCustom) return;
    FSections->BeginUpdate();
    FSections->Clear();
    const TtavThemeSource source(FFileTheme, FUIStyle);
    FillFromTheme(source);
    FSections->EndUpdate();
    for (int i = 0; i < FButtons->Count(); ++i)
        FButtons->Items(i)->SetUIStyle(source.EffectiveStyle());
    if (FSystemMenu) {
        FSystemMenu->SetFileTheme(FFileTheme);
        FSystemMenu->SetUIStyle(source.EffectiveStyle());
    }
    if (Frame()) ApplyRoundCorner(FRoundCorner);
    if (!FKeepFontColor) Font()->SetColor(FUIStyle == TtavUIStyle::MacOS ? clBlack : clWhite);
    // The height comes from the first section's picture.
    SetAutoSize(true);
    Repaint();
}

void TtavTitleBar::FillFromTheme(const TtavThemeSource& source) {
    // Three sections are built: left and right auto-sized to their pictures, and a stretched
    // client between them. The left one is added first because SetAutoSize reads item 0.
    TtavTitleBarSection* left = FSections->Add();
    source.Image(tavkey::TitleBarLeftImage, left->Picture()->Bitmap());
    left->SetAutoSize(true);
    TtavTitleBarSection* right = FSections->Add();
    source.Image(tavkey::TitleBarRightImage, right->Picture()->Bitmap());
    right->SetAutoSize(true);
    right->SetAlign(tavRight);
    TtavTitleBarSection* client = FSections->Add();
    source.Image(tavkey::TitleBarClientImage, client->Picture()->Bitmap());
    client->SetAlign(tavClient);
    FLeftBtnXOffset = source.Int(tavkey::TitleBarButtonLeftOffsetInt);
    FRightBtnXOffset = source.Int(tavkey::TitleBarButtonRightOffsetInt);
    FOutlineColor = source.Color(tavkey::FormBorderColor);
    TBitmap strip;
    source.Image(tavkey::TitleBarButtonImage, &strip);
    // The button strip's height is the row in which the caption is centred.
    FButtonRowHeight = strip.Height();
    FCaptionBaseTop = source.Int(tavkey::TitleBarButtonTopInt);
    if (TCustomForm* form = OwnerForm()) form->Constraints()->SetMinWidth(source.Int(tavkey::FormMinWidthInt));
    FRoundCorner = source.Int(tavkey::FormRoundCornerInt);
}

void TtavTitleBar::SetAutoSize(bool value) {
    FAutoSize = value;
    // With no sections, AutoSize is turned off and the height is kept.
    if (FSections->Count() == 0) {
        FAutoSize = false;
        return;
    }
    // The height is set from the first section's picture even when the value is false.
    SetHeight(FSections->Items(0)->Picture()->Height());
}

void TtavTitleBar::SetButtonInterval(int value) {
    FButtonInterval = value;
    Repaint();
}

void TtavTitleBar::SetText(const std::string& value) {
    TCustomPanel::SetText(value);
    Repaint();
}

void TtavTitleBar::SetFormActive(bool value) {
    FFormActive = value;
    Repaint();
}

void TtavTitleBar::SetLeftBtnXOffset(int value) {
    FLeftBtnXOffset = value;
    Repaint();
}

void TtavTitleBar::SetRightBtnXOffset(int value) {
    FRightBtnXOffset = value;
    Repaint();
}

void TtavTitleBar::SetDrawAppIcon(bool value) {
    FDrawAppIcon = value;
    Repaint();
}

void TtavTitleBar::SetRoundCorner(int value) {
    FRoundCorner = value;
    UpdateRoundCorner();
}

void TtavTitleBar::UpdateRoundCorner() {
    if (Frame()) ApplyRoundCorner(FRoundCorner);
}

void TtavTitleBar::UpdateMaxButtons() {
    for (int i = 0; i < FButtons->Count(); ++i)
        if (FButtons->Items(i)->ButtonType() == tavMax) FButtons->Items(i)->UpdateMaxPictures();
}

// Rounds the two top corners of the form's window; the bottom corners stay square.
void TtavTitleBar::ApplyRoundCorner(int radius) {
    TCustomForm* form = OwnerForm();
    if (!form) return;
    const TRect client = form->ClientRect();
    // For example, with a radius of 8, two 16 × 16 squares fill the bottom corners back in, so
    // only the top two corners stay rounded.
    TRegion region = TRegion::RoundRect({client.Left, client.Top, client.Right + 1, client.Bottom + 1}, radius,
                                        radius);
    region |= TRegion({client.Left, client.Bottom - 2 * radius, client.Left + 2 * radius, client.Bottom});
    region |= TRegion({client.Right - 2 * radius, client.Bottom - 2 * radius, client.Right, client.Bottom});
    // A form being designed keeps its whole window.
    if (ComponentState().Contains(csDesigning)) return;
    // The region is built either way, but only a running form gets it.
    SetWindowRgn(form->Handle(), region, true);
}

void TtavTitleBar::Notification(TComponent* component, TOperation operation) {
    TCustomPanel::Notification(component, operation);
    if (operation != opRemove || !component) return;
    if (FButtons) {
        // Any button whose control-box menu was just destroyed drops its reference.
        for (int i = 0; i < FButtons->Count(); ++i)
            if (FButtons->Items(i)->ControlBoxMenu() == component) FButtons->Items(i)->SetControlBoxMenu(nullptr);
    }
    if (component == FSystemMenu) FSystemMenu = nullptr;
    if (component == FFileTheme) {
        FFileTheme = nullptr;
        // While the bar itself is being destroyed, no restyle is run.
        if (!ComponentState().Contains(csDestroying)) SetUIStyle(TtavUIStyle::DeepBlue);
    }
}

// ---- painting ------------------------------------------------------------------------------------------

void TtavTitleBar::Paint() {
    TBitmap bitmap;
    // Everything is drawn off screen and copied to the bar in one draw.
    bitmap.SetSize(Width(), Height());
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->Assign(Font());
    DrawSections(&bitmap);
    DrawButtons(&bitmap);
    if (FUIStyle != TtavUIStyle::WinXP && FRoundCorner != 0 && Frame()) {
        canvas->Pen()->SetColor(FOutlineColor);
        canvas->Brush()->SetStyle(bsClear);
        // The left edge at -1, the right edge past the width and the bottom 50 pixels below keep
        // the sides and bottom out of the bitmap. Only the top edge and its two rounded corners
        // are drawn.
        canvas->RoundRect(-1, 0, bitmap.Width() + 1, bitmap.Height() + 50, FRoundCorner + 1, FRoundCorner);
    }
    Canvas()->Draw(0, 0, &bitmap);
}

void TtavTitleBar::DrawSections(TBitmap* bitmap) {
    TCanvas* canvas = bitmap->Canvas();
    const int W = bitmap->Width(), H = bitmap->Height();
    // A stretched picture fills its rectangle. Any other picture is drawn at its own size, clipped
    // to the rectangle, and the saver restores the clip afterwards.
    auto draw = [&](TtavTitleBarSection* section, const TRect& rect) {
        const TGraphic* graphic = section->Picture()->Graphic();
        if (!graphic) return;
        if (section->Stretch()) return canvas->StretchDraw(rect, graphic);
        TDC* dc = canvas->Handle();
        TDCStateSaver saved(*dc);
        dc->IntersectClipRect(rect);
        canvas->Draw(rect.Left, rect.Top, graphic);
    };
    // Left sections pack from the left and right sections from the right. The client section fills
    // what remains between them.
    int left = 0, right = W;
    TtavTitleBarSection* client = nullptr;
    for (int i = 0; i < FSections->Count(); ++i) {
        TtavTitleBarSection* section = FSections->Items(i);
        const int width = section->Width();
        switch (section->Align()) {
        case tavLeft:
            draw(section, {left, 0, left + width, H});
            left += width;
            break;
        case tavRight:
            // The test uses the full width, not the current right edge. For example, with W 300,
            // left 290 and width 20, 11 < 20, so the section is skipped.
            if (W - left + 1 < width) break;
            draw(section, {right - width, 0, right, H});
            right -= width;
            break;
        case tavClient: client = section; break;
        }
    }
    // The client picture is always stretched, whatever its Stretch value says.
    if (client && client->Picture()->Graphic()) canvas->StretchDraw({left, 0, right, H}, client->Picture()->Graphic());
}

bool TtavTitleBar::DrawButton(TBitmap* target, TBitmap* buffer, TtavTitleBarButton* button, int x,
                              TPoint cursor) {
    TPicture* normal = button->PicNormal();
    const int width = normal->Width(), height = normal->Height();
    // The hot test uses the normal picture's size, whichever picture is shown.
    const bool hot = PointInRect(cursor, {x, button->Top(), x + width, button->Top() + height});
    TPicture* shown = hot ? (FPressed ? button->PicMouseDown() : button->PicMouseOn()) : normal;
    // A missing hot or pressed picture shows the normal one.
    if (!shown->Graphic() || shown->Graphic()->Empty()) shown = normal;
    // hot is returned even when nothing is drawn, so a button without a picture can still be
    // clicked.
    if (!shown->Graphic() || width <= 0 || height <= 0) return hot;
    buffer->SetSize(width, height);
    buffer->SetTransparent(button->Transparent());
    // The buffer is cleared to white before each button, since its size changes from one button to
    // the next.
    buffer->Canvas()->Brush()->SetColor(clWhite);
    buffer->Canvas()->FillRect({0, 0, width, height});
    buffer->Canvas()->Draw(0, 0, shown->Graphic());
    target->Canvas()->Draw(x, button->Top(), buffer);
    return hot;
}

void TtavTitleBar::DrawButtons(TBitmap* bitmap) {
    // The hot button is found from the live cursor during painting. MouseUp, MouseDown and
    // DblClick act on the value left by the last paint, which is why mouse moves repaint.
    const TPoint cursor = ScreenToClient(GetCursorPos());
    FHotButton = -1;
    TBitmap buffer;
    // Each button takes its width plus the interval plus 1. For example, with a width of 300, no
    // offset and a 20-pixel close button, close goes at 301 - 21 = 280.
    int x = bitmap->Width() + 1 + FRightBtnXOffset;
    int controlBox = -1;
    for (int i = 0; i < FButtons->Count(); ++i) {
        TtavTitleBarButton* button = FButtons->Items(i);
        if (!button->Visible()) continue;
        if (button->ButtonType() == tavControlBox) {
            controlBox = i;
            continue;
        }
        x -= button->PicNormal()->Width() + FButtonInterval + 1;
        if (DrawButton(bitmap, &buffer, button, x, cursor)) FHotButton = i;
    }
    int captionLeft = FLeftBtnXOffset;
    if (controlBox >= 0) {
        TtavTitleBarButton* box = FButtons->Items(controlBox);
        if (!FDrawAppIcon) {
            if (DrawButton(bitmap, &buffer, box, captionLeft, cursor)) FHotButton = controlBox;
            // The caption starts 5 pixels past the control box.
            captionLeft += box->PicNormal()->Width() + 5;
        } else {
            const TRect rect{captionLeft, box->Top(), captionLeft + box->PicNormal()->Width(),
                             box->Top() + box->PicNormal()->Height()};
            if (PointInRect(cursor, rect)) FHotButton = controlBox;
            TIcon icon;
            icon.LoadFromResourceName("MAINICON", 16, 16);
            bitmap->Canvas()->Draw(captionLeft + 3, box->Top(), &icon);
            // The icon is drawn 3 pixels in and is 16 pixels wide; the caption then starts 21
            // pixels further on.
            captionLeft += 21;
        }
    }
    // A caption start of 0 gets a 6-pixel margin.
    if (captionLeft == 0) captionLeft = 6;
    // x is now the left edge of the leftmost right-side button, so the caption ends there.
    DrawCaption(bitmap->Canvas(), captionLeft, x);
}

void TtavTitleBar::DrawCaption(TCanvas* canvas, int left, int right) {
    canvas->Font()->Assign(Font());
    if (!FFormActive) canvas->Font()->SetColor(clInactiveCaption);
    const std::string text = FittedCaption(canvas, Caption(), right - left);
    canvas->Brush()->SetStyle(bsClear);
    // The caption is centred on the button row. For example, with a top of 4, a row of 18 and text
    // 13 high, the text goes at 4 + 2 = 6.
    canvas->TextOut(left, FCaptionBaseTop + (FButtonRowHeight - canvas->TextHeight(text)) / 2, text);
}

// ---- mouse and messages --------------------------------------------------------------------------------

void TtavTitleBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomPanel::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    // Pressed is set before the repaint, so the hot button shows its pressed picture.
    FPressed = true;
    Repaint();
    TCustomForm* form = OwnerForm();
    // Pressing a button, having no form, or pressing on a maximized form starts no drag.
    if (FHotButton >= 0 || !form || form->WindowState() == wsMaximized) return;
    // The window system's move loop follows the mouse until the button is released.
    ReleaseCapture();
    auto alive = AliveMark();
    SendMessage(form->Handle(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
    // SendMessage returns only after the move ends, and the bar may have been destroyed by then.
    if (!alive.expired()) FPressed = false;
}

void TtavTitleBar::MouseMove(TShiftState shift, int x, int y) {
    TCustomPanel::MouseMove(shift, x, y);
    Repaint();
}

void TtavTitleBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomPanel::MouseUp(button, shift, x, y);
    if (button != mbLeft) return;
    auto alive = AliveMark();
    // The action can close the form and destroy the bar, so FPressed is reset only if the bar is
    // still alive.
    if (FHotButton >= 0) ClickButton(FHotButton);
    if (alive.expired()) return;
    FPressed = false;
    Repaint();
}

void TtavTitleBar::ClickButton(int index) {
    TtavTitleBarButton* button = FButtons->Items(index);
    // A control box without a menu of its own opens the bar's system menu.
    if (button->ButtonType() == tavControlBox && !button->ControlBoxMenu()) return PopupSystemMenu();
    // The type is read before the action, since the action can destroy the bar.
    const TtavTitleBarBtnType type = button->ButtonType();
    auto alive = AliveMark();
    button->PerformAction();
    if (alive.expired()) return;
    if (type == tavCustom && OnCustomBtnsClick)
        OnCustomBtnsClick(this, index);
    else if (type == tavHelp && OnHelpBtnClick)
        OnHelpBtnClick(this, index);
}

void TtavTitleBar::PopupSystemMenu() {
    if (!FSystemMenu) return;
    const TPoint corner = ClientToScreen({0, Height()});
    FSystemMenu->Popup(corner.X, corner.Y);
}

void TtavTitleBar::DblClick() {
    TCustomPanel::DblClick();
    // A double-click on an empty part of the bar runs the first max button's action; with no max
    // button it does nothing.
    if (FHotButton < 0) {
        for (int i = 0; i < FButtons->Count(); ++i)
            if (FButtons->Items(i)->ButtonType() == tavMax) return FButtons->Items(i)->PerformAction();
        return;
    }
    // A double-click on the control box closes the form.
    if (FButtons->Items(FHotButton)->ButtonType() == tavControlBox) {
        if (TCustomForm* form = OwnerForm()) form->Close();
    }
}

void TtavTitleBar::HitTest(TMessage& m) {
    TCustomForm* form = OwnerForm();
    // An MDI parent's bar keeps its points as any other does: passed on to what lies beneath, its buttons,
    // drag and double-click would be dead.
    if (!form || form->WindowState() == wsMaximized) return;
    TtavForm* frame = Frame();
    // Only a sizeable border gets top sizing edges.
    if (!frame || frame->OwnerBorderStyle() != bsSizeable) return;
    const TPoint p = ScreenToClient(LParamToPoint(m.LParam));
    // For example, with the band of 5, points with Y from 0 to 4 are in it: X below 5 gives
    // top-left, and X above the client width minus 5 gives top-right.
    if (p.Y >= SizingBand) return;
    if (p.X < SizingBand)
        m.Result = HTTOPLEFT;
    else if (p.X > form->ClientWidth() - SizingBand)
        m.Result = HTTOPRIGHT;
    else
        m.Result = HTTOP;
}

void TtavTitleBar::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_NCHITTEST:
        // The base handler runs first, and HitTest changes the result only inside the sizing band.
        TCustomPanel::WndProc(m);
        return HitTest(m);
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
        // Non-client mouse input goes to the form, so its own sizing and moving run.
        if (TCustomForm* form = OwnerForm()) m.Result = SendMessage(form->Handle(), m.Msg, m.WParam, m.LParam);
        return;
    case CM_FONTCHANGED:
        TCustomPanel::WndProc(m);
        return Repaint();
    case CM_MOUSELEAVE: {
        auto alive = AliveMark();
        // The base handling can destroy the bar, so the repaint runs only if the bar is still
        // alive.
        TCustomPanel::WndProc(m);
        if (!alive.expired()) Repaint();
        return;
    }
    }
    TCustomPanel::WndProc(m);
}
