/*
 * A popup menu that always draws its own items in the skinned look. The constructor and
 * SetOwnerDraw keep owner drawing on, and the property setters keep the values in FLook.
 * HookMenuItems gives every item handlers bound to this menu, and those handlers pass FLook to the
 * shared measure and draw functions. The check-mark image list is built once and shared by all
 * menus. Items read from a layout are hooked in Loaded, and a removed file theme sends the menu
 * back to DeepBlue.
 */
#include "skin/TAVPopupMenu.h"

#include "classlib/ImageList.h"
#include "skin/TAVMgr.h"

#include <functional>

// The list is built on the first call and kept for the rest of the program, so every skinned popup
// draws its checked items from this one list.
const TImageList& CheckMarkImages() {
    static const std::unique_ptr<TImageList> images = NewCheckMarkImages();
    return *images;
}

TtavPopupMenu::TtavPopupMenu(TComponent* owner) : TPopupMenu(owner) {
    SetOwnerDraw(true);
}

// The argument is ignored. Owner drawing stays on whatever is set, including a published
// "OwnerDraw" value of false read from a layout.
void TtavPopupMenu::SetOwnerDraw(bool) {
    TPopupMenu::SetOwnerDraw(true);
}

void TtavPopupMenu::PublishProperties(TPublisher<TtavPopupMenu>& p) {
    p.Boolean("OwnerDraw", &TtavPopupMenu::OwnerDraw, &TtavPopupMenu::SetOwnerDraw, false)
        .Component("FileTheme", &TtavPopupMenu::FileTheme, &TtavPopupMenu::SetFileTheme)
        .Enum("UIStyle", &TtavPopupMenu::UIStyle, &TtavPopupMenu::SetUIStyle, TtavUIStyle::DeepBlue)
        .Integer("MenuItemHeight", &TtavPopupMenu::MenuItemHeight, &TtavPopupMenu::SetMenuItemHeight, 21)
        .Integer("SeparatorHeight", &TtavPopupMenu::SeparatorHeight, &TtavPopupMenu::SetSeparatorHeight, 21)
        .Boolean(
            "UseSystemFont", [](const TtavPopupMenu& m) { return m.Look().UseSystemFont; },
            [](TtavPopupMenu& m, bool v) { m.FLook.UseSystemFont = v; }, true);
    PublishMenuLookValues(p);
}

void TtavPopupMenu::AfterConstruction() {
    TPopupMenu::AfterConstruction();
    SetUIStyle(GetOwnerFormStyle(Owner()));
}

void TtavPopupMenu::Loaded() {
    TPopupMenu::Loaded();
    // Items read from a layout exist only after loading, so they get their handlers here.
    HookMenuItems();
}

void TtavPopupMenu::SetFileTheme(TtavFileTheme* value) {
    FLook.FileTheme = LinkFileTheme(this, FLook.FileTheme, value);
    // Applies the current style again, so its values are read once more with the new theme in
    // place.
    SetUIStyle(FLook.UIStyle);
}

void TtavPopupMenu::SetMenuItemHeight(int value) {
    // Under MacOS the heights set by the style stay, and a value given then is dropped.
    if (FLook.UIStyle != TtavUIStyle::MacOS) FLook.MenuItemHeight = value;
}

void TtavPopupMenu::SetSeparatorHeight(int value) {
    if (FLook.UIStyle != TtavUIStyle::MacOS) FLook.SeparatorHeight = value;
}

void TtavPopupMenu::Notification(TComponent* component, TOperation operation) {
    TPopupMenu::Notification(component, operation);
    // Only the removal of the linked theme matters here. The pointer is cleared before falling
    // back to DeepBlue, so the restyle never reads the freed theme.
    if (operation != opRemove || component != FLook.FileTheme) return;
    FLook.FileTheme = nullptr;
    SetUIStyle(TtavUIStyle::DeepBlue);
}

void TtavPopupMenu::HookMenuItems() {
    HookSkinnedMenuItems(*this, std::bind_front(&TtavPopupMenu::DrawSkinnedItem, this),
                         std::bind_front(&TtavPopupMenu::MeasureSkinnedItem, this));
}

void TtavPopupMenu::MeasureSkinnedItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height) {
    // Sender is the item being measured. The cast relies on these handlers being installed only on
    // menu items.
    MeasureSkinnedMenuItem(FLook, static_cast<const TMenuItem&>(*Sender), *ACanvas, Width, Height);
}

void TtavPopupMenu::DrawSkinnedItem(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected) {
    DrawSkinnedMenuItem(FLook, CheckMarkImages(), Images(), static_cast<const TMenuItem&>(*Sender), *ACanvas,
                        ARect, Selected);
}
