#include "report/QRDialogForm.h"

#include "classlib/Application.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "report/QRPushButton.h"

#include <filesystem>
#include <utility>

namespace {
constexpr UINT QRM_SHOWN = WM_APP + 0x104;

TQRDialogShownHook& ShownHook() {
    static TQRDialogShownHook hook;
    return hook;
}
} // namespace

TQRDialogShownHook SetQRDialogShownHook(TQRDialogShownHook hook) {
    return std::exchange(ShownHook(), std::move(hook));
}

// Posted, so that the hook runs from the loop after the window is on screen and placed.
void TQRDialogForm::VisibleChanged() {
    TForm::VisibleChanged();
    if (Visible() && ShownHook()) PostMessage(Handle(), QRM_SHOWN);
}

void TQRDialogForm::WndProc(TMessage& m) {
    if (m.Msg == QRM_SHOWN) {
        if (const TQRDialogShownHook hook = ShownHook()) hook(*this);
        return;
    }
    TForm::WndProc(m);
}

TQRPushButton* TQRDialogForm::AddButton(const std::string& caption, const TRect& bounds, TNotifyEvent onClick) {
    auto* button = NewComponent<TQRPushButton>(this);
    button->SetParent(this);
    button->SetBoundsRect(bounds);
    button->SetCaption(caption);
    button->OnClick = std::move(onClick);
    return button;
}

bool TQRDialogForm::ButtonFocused() const {
    return dynamic_cast<TQRPushButton*>(ActiveControl()) != nullptr;
}

int TQRDialogForm::Tell(const std::string& text, UINT type) {
    return MessageBox(Handle(), text, Application ? Application->Title() : Caption(), type);
}

bool TQRDialogForm::MayWriteFile(const std::string& path) {
    std::error_code error;
    // Only a file can be replaced; a folder of that name is refused by the write itself, which says why.
    if (!std::filesystem::is_regular_file(path, error)) return true;
    return Tell("Il file \"" + path + "\" esiste già. Sostituirlo?", MB_YESNO | MB_ICONQUESTION) == IDYES;
}
