/*
 * A main menu whose top-level items appear as buttons on a skinned frame's menu bar, and whose
 * sub-menu items are measured and drawn from a shared look. The constructor creates a private
 * check-mark image list and makes it the base menu's images. Images and SetImages put that list
 * back whenever the user list is cleared, and report null while it is in use. AfterConstruction
 * removes the form's own menu and hands the menu to a frame. Loaded then hooks the item handlers
 * and has the frame rebuild its bar. Style and theme changes rewrite FLook, which the draw and
 * measure handlers read on every call.
 */
#include "skin/TAVMainMenu.h"

#include "classlib/Forms.h"
#include "classlib/ImageList.h"
#include "skin/TAVForm.h"
#include "skin/TAVMgr.h"

#include <functional>

// The check-mark list exists before SetImages, so the base menu always holds some image list. The
// look starts from the owner form's style.
TtavMainMenu::TtavMainMenu(TComponent* owner) : TMainMenu(owner), FCheckMarks(NewCheckMarkImages()) {
    TMainMenu::SetImages(FCheckMarks.get());
    ApplyMenuStyle(FLook, GetOwnerFormStyle(owner));
}

TtavMainMenu::~TtavMainMenu() {
    // The base menu is pointed away from the check-mark list before that list is freed, so it
    // never refers to a destroyed list.
    Destroying();
    TMainMenu::SetImages(nullptr);
    FCheckMarks.reset();
}

void TtavMainMenu::PublishProperties(TPublisher<TtavMainMenu>& p) {
    p.Component("Images", &TtavMainMenu::Images, &TtavMainMenu::SetImages)
        // The items are drawn by their handlers whatever a layout stores.
        .Boolean(
            "OwnerDraw", [](const TtavMainMenu&) { return true; }, [](TtavMainMenu&, bool) {}, false)
        .Component("FileTheme", &TtavMainMenu::FileTheme, &TtavMainMenu::SetFileTheme)
        .Enum("UIStyle", &TtavMainMenu::UIStyle, &TtavMainMenu::SetUIStyle, TtavUIStyle::DeepBlue)
        .Integer("MenuItemHeight", &TtavMainMenu::MenuItemHeight, &TtavMainMenu::SetMenuItemHeight, 21)
        .Integer("SeparatorHeight", &TtavMainMenu::SeparatorHeight, &TtavMainMenu::SetSeparatorHeight, 21)
        .Boolean("UseSystemFont", &TtavMainMenu::UseSystemFont, &TtavMainMenu::SetUseSystemFont, true);
    // The look fields shared with the popup menu are published after this class's own properties.
    PublishMenuLookValues(p);
}

// A form shows the menu only through its frame: the form's own menu bar is taken away.
void TtavMainMenu::AfterConstruction() {
    TMainMenu::AfterConstruction();
    // With an owner that is not a form, nothing is detached or attached.
    auto* form = dynamic_cast<TCustomForm*>(Owner());
    if (!form) return;
    form->SetMenu(nullptr);
    // Only the first TtavForm among the form's direct controls gets the menu; the return ends the
    // loop there.
    for (int i = 0; i < form->ControlCount(); ++i)
        if (auto* frame = dynamic_cast<TtavForm*>(form->Controls(i))) return frame->SetMenu(this);
}

void TtavMainMenu::Loaded() {
    TMainMenu::Loaded();
    // Loaded runs after the items have been streamed in, and the hook reaches only items that
    // exist at the time of the call.
    HookMenuItems();
    if (FFrame) FFrame->RebuildMenuBar();
}

TImageList* TtavMainMenu::Images() const {
    TImageList* images = TMainMenu::Images();
    // With no user list the base holds FCheckMarks, so callers get null.
    return images == FCheckMarks.get() ? nullptr : images;
}

void TtavMainMenu::SetImages(TImageList* value) {
    TMainMenu::SetImages(value ? value : FCheckMarks.get());
}

void TtavMainMenu::SetFileTheme(TtavFileTheme* value) {
    // SetUIStyle re-runs ApplyMenuStyle so the colours come from the new theme; this also resets
    // both heights to the style's defaults.
    FLook.FileTheme = LinkFileTheme(this, FLook.FileTheme, value);
    SetUIStyle(FLook.UIStyle);
}

void TtavMainMenu::SetMenuItemHeight(int value) {
    if (FLook.UIStyle != TtavUIStyle::MacOS) FLook.MenuItemHeight = value;
}

void TtavMainMenu::SetSeparatorHeight(int value) {
    if (FLook.UIStyle != TtavUIStyle::MacOS) FLook.SeparatorHeight = value;
}

void TtavMainMenu::SetUseSystemFont(bool value) {
    FLook.UseSystemFont = value;
    if (FFrame) FFrame->UpdateMenuBarFont();
}

void TtavMainMenu::Notification(TComponent* component, TOperation operation) {
    TMainMenu::Notification(component, operation);
    // Only the removal of the linked theme matters. The link is cleared before restyling so
    // LookColor never reads the removed theme.
    if (operation != opRemove || component != FLook.FileTheme) return;
    FLook.FileTheme = nullptr;
    SetUIStyle(TtavUIStyle::DeepBlue);
}

void TtavMainMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) {
    TMainMenu::MenuChanged(Sender, Source, Rebuild);
    // The frame is updated only while the owner is a form. At design time outside loading the
    // whole bar is rebuilt; during loading, Loaded does the rebuild.
    if (!FFrame || !dynamic_cast<TCustomForm*>(Owner())) return;
    FFrame->UpdateMenuBarItems();
    const TComponentState state = ComponentState();
    if (state.Contains(csDesigning) && !state.Contains(csLoading)) FFrame->RebuildMenuBar();
}

void TtavMainMenu::HookMenuItems() {
    // While a sub-menu is dropped down its items sit in the menu bar's own popup, still drawn by this menu.
    HookSkinnedMenuItems(*this, std::bind_front(&TtavMainMenu::DrawSkinnedItem, this),
                         std::bind_front(&TtavMainMenu::MeasureSkinnedItem, this));
}

void TtavMainMenu::MeasureSkinnedItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height) {
    // Sender is the menu item the handler was installed on, so the cast holds.
    MeasureSkinnedMenuItem(FLook, static_cast<const TMenuItem&>(*Sender), *ACanvas, Width, Height);
}

void TtavMainMenu::DrawSkinnedItem(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected) {
    // Images() is null while only check marks are held, so no item image is drawn then.
    DrawSkinnedMenuItem(FLook, *FCheckMarks, Images(), static_cast<const TMenuItem&>(*Sender), *ACanvas, ARect,
                        Selected);
}
