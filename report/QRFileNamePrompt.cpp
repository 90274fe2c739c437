/*
 * A one-line text prompt for a file or folder name, shown modally. The constructor lays out the
 * entry and the OK and Annulla buttons. Ask creates a prompt owned by the unique_ptr, fills it,
 * shows it and reads the entry back. KeyDown lets Enter and Escape close it from the entry as the
 * buttons would.
 */
#include "report/QRFileNamePrompt.h"

#include "classlib/Application.h"
#include "report/QRTextEntry.h"

#include <memory>

TQRFileNamePrompt::TQRFileNamePrompt(TComponent* owner) : TQRDialogForm(owner) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    SetClientWidth(360);
    SetClientHeight(96);
    FEntry = NewComponent<TQRTextEntry>(this);
    FEntry->SetParent(this);
    FEntry->SetBounds(12, 30, 336, 21);
    AddButton("OK", {188, 62, 263, 87}, [this](TObject*) { SetModalResult(mrOk); });
    AddButton("Annulla", {273, 62, 348, 87}, [this](TObject*) { SetModalResult(mrCancel); });
}

std::optional<std::string> TQRFileNamePrompt::Ask(const std::string& caption, const std::string& prompt,
                                                  const std::string& initial) {
    std::unique_ptr<TQRFileNamePrompt> form(NewComponent<TQRFileNamePrompt>(Application));
    form->SetCaption(caption);
    form->FPrompt = prompt;
    form->FEntry->SetValue(initial);
    form->SetActiveControl(form->FEntry);
    // OK with an empty entry counts as cancelling, so a caller gets either nothing or a name of at
    // least one character.
    if (form->ShowModal() != mrOk || form->FEntry->Value().empty()) return std::nullopt;
    return form->FEntry->Value();
}

void TQRFileNamePrompt::KeyDown(WORD& key, TShiftState shift) {
    // With focus on OK or Annulla, Enter is left to that button, so it never runs both actions.
    if (key == VK_RETURN && !ButtonFocused()) SetModalResult(mrOk);
    if (key == VK_ESCAPE) SetModalResult(mrCancel);
    TQRDialogForm::KeyDown(key, shift);
}

void TQRFileNamePrompt::Paint() {
    Canvas()->Brush()->SetStyle(TBrushStyle::Clear);
    Canvas()->TextOut(12, 10, FPrompt);
}
