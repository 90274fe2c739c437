/*
 * The printer set-up dialog. The constructor places the controls for a heading of one line. Load
 * fills them from a printer list and an initial choice, then FitHeading shifts them for the actual
 * heading. Choice reads the controls back and Confirm checks it before closing with OK. The
 * destination list always ends with the PDF entry, so an index equal to the printer count means
 * the file.
 */
#include "report/QRPrinterSetup.h"

#include "classlib/Application.h"
#include "classlib/SysUtils.h"
#include "classlib/TextAlignment.h"
#include "report/QRChoiceList.h"
#include "report/QRFileNamePrompt.h"
#include "report/QRNumberField.h"
#include "report/QRPushButton.h"
#include "report/QRTextEntry.h"

#include <filesystem>
#include <memory>

namespace {
template <class T>
T* Place(TWinControl* parent, TRect bounds) {
    T* control = NewComponent<T>(parent);
    control->SetParent(parent);
    control->SetBoundsRect(bounds);
    return control;
}

std::string DestinationText(const TPrinterDestination& d) {
    // Example: name "lp", instance "a4", description "Office", default gives "lp/a4 (Office) *". A
    // description equal to the name is left out.
    std::string name = d.Instance.empty() ? d.Name : d.Name + "/" + d.Instance;
    if (!d.Description.empty() && d.Description != d.Name) name += " (" + d.Description + ")";
    return d.IsDefault ? name + " *" : name;
}
} // namespace

TQRPrinterSetup::TQRPrinterSetup(TComponent* owner) : TQRDialogForm(owner) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetCaption("Impostazione stampa");
    SetKeyPreview(true);
    SetClientWidth(360);
    SetClientHeight(330);
    // Tall enough for four rows plus 4 pixels of border; more destinations are left to the list
    // itself.
    FDestinations = Place<TQRChoiceList>(this, {12, 44, 348, 44 + 4 * TQRChoiceList::RowHeight + 4});
    FPdfFile = Place<TQRTextEntry>(this, {80, 126, 268, 147});
    FFolder = AddButton("Cartella...", {273, 124, 348, 149}, [this](TObject*) { ChooseFolder(); });
    FCopies = Place<TQRNumberField>(this, {12, 158, 220, 182});
    FCopies->SetLabel("Copie");
    FRange = Place<TQRChoiceList>(this, {12, 192, 348, 192 + 2 * TQRChoiceList::RowHeight + 4});
    FRange->SetItems({"Tutte le pagine", "Pagine da ... a ..."});
    FFrom = Place<TQRNumberField>(this, {12, 236, 220, 260});
    FFrom->SetLabel("Dalla pagina");
    FTo = Place<TQRNumberField>(this, {12, 264, 220, 288});
    FTo->SetLabel("Alla pagina");
    // A page chosen for the range means printing that range, not all the pages still chosen above it.
    FFrom->OnChange = FTo->OnChange = [this](TObject*) { FRange->SetItemIndex(1); };
    FOk = AddButton("OK", {188, 298, 263, 323}, [this](TObject*) { Confirm(); });
    FCancel = AddButton("Annulla", {273, 298, 348, 323}, [this](TObject*) { SetModalResult(mrCancel); });
}

std::optional<TQRPrintChoice> TQRPrinterSetup::Execute(size_t pageCount, const TQRPrintChoice& initial,
                                                       const std::string& title) {
    std::unique_ptr<TQRPrinterSetup> form(NewComponent<TQRPrinterSetup>(Application));
    form->Load(pageCount, initial, title, TPrinters::Destinations());
    if (form->ShowModal() != mrOk) return std::nullopt;
    return form->Choice();
}

std::string TQRPrinterSetup::DefaultPdfFileName(const std::string& title) {
    std::string name;
    for (char c : Trim(title))
        name += (c == '/' || c == '\\' || c == ':' || (unsigned char)c < 32) ? '-' : c;
    // An empty title, "." or ".." would not make a usable file name, so "Report" replaces it.
    if (name.empty() || name == "." || name == "..") name = "Report";
    return DocumentsFolder() + "/" + name + ".pdf";
}

void TQRPrinterSetup::Load(size_t pageCount, const TQRPrintChoice& initial, const std::string& title,
                           std::vector<TPrinterDestination> printers) {
    FPrinters = std::move(printers);
    FitHeading();
    std::vector<std::string> items;
    int selected = int(FPrinters.size()); // the file, unless a printer is chosen or the default
    for (size_t i = 0; i < FPrinters.size(); ++i) {
        items.push_back(DestinationText(FPrinters[i]));
        // A printer in the initial choice is matched by equality. With neither a printer nor a
        // file named, the default printer is selected. If nothing matches, the selection stays on
        // the file.
        bool chosen = initial.Target.Printer ? *initial.Target.Printer == FPrinters[i]
                                             : initial.Target.PdfFileName.empty() && FPrinters[i].IsDefault;
        if (chosen) selected = int(i);
    }
    items.push_back(PdfChoice);
    FDestinations->SetItems(std::move(items));
    FDestinations->SetItemIndex(selected);
    FPdfFile->SetValue(initial.Target.PdfFileName.empty() ? DefaultPdfFileName(title) : initial.Target.PdfFileName);
    // An empty document still gets page limits of 1..1.
    int pages = std::max(1, int(pageCount));
    FCopies->SetLimits(1, 999);
    FCopies->SetValue(initial.Settings.Copies);
    FFrom->SetLimits(1, pages);
    FTo->SetLimits(1, pages);
    // A 0 page means unset: From starts at 1 and To at the last page.
    FFrom->SetValue(initial.Settings.FirstPage ? initial.Settings.FirstPage : 1);
    FTo->SetValue(initial.Settings.LastPage ? initial.Settings.LastPage : pages);
    bool all = initial.Settings.FirstPage == 0 && initial.Settings.LastPage == 0;
    // This must follow the From and To values, whose OnChange would otherwise leave "Pagine da ...
    // a ..." selected.
    FRange->SetItemIndex(all ? 0 : 1);
    SetActiveControl(FDestinations);
}

TQRPrintChoice TQRPrinterSetup::Choice() const {
    TQRPrintChoice choice;
    size_t index = size_t(FDestinations->ItemIndex());
    if (index < FPrinters.size())
        choice.Target.Printer = FPrinters[index];
    else
        choice.Target.PdfFileName = FPdfFile->Value();
    choice.Settings.Copies = FCopies->Value();
    // With "Tutte le pagine" the range is left as TPrintSettings starts it.
    if (FRange->ItemIndex() == 1) {
        choice.Settings.FirstPage = FFrom->Value();
        choice.Settings.LastPage = FTo->Value();
    }
    return choice;
}

// A file target needs its name, and a range must hold a page, before the set-up can close; a file that is
// there already is replaced only when the user agrees.
void TQRPrinterSetup::Confirm() {
    TQRPrintChoice choice = Choice();
    if (!choice.Target.Printer && choice.Target.PdfFileName.empty()) {
        Tell("Scrivere il nome del file PDF.", MB_OK | MB_ICONWARNING);
        return;
    }
    // Example: From 5 and To 3 is refused and the dialog stays open.
    if (choice.Settings.FirstPage > choice.Settings.LastPage) {
        Tell("La prima pagina viene dopo l'ultima.", MB_OK | MB_ICONWARNING);
        return;
    }
    // The replace question comes last, after the other checks pass. A refusal leaves the dialog
    // open to change the name.
    if (!choice.Target.Printer && !MayWriteFile(choice.Target.PdfFileName)) return;
    SetModalResult(mrOk);
}

void TQRPrinterSetup::ChooseFolder() {
    const std::string current = FPdfFile->Value();
    std::string folder = ExtractFilePath(current);
    // The trailing slash goes, except on a lone "/", which keeps it.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    auto chosen = TQRFileNamePrompt::Ask("Cartella del file PDF", "Cartella:", folder.empty() ? DocumentsFolder() : folder);
    if (!chosen) return;
    std::error_code error;
    if (!std::filesystem::is_directory(*chosen, error)) {
        Tell("La cartella " + *chosen + " non esiste.", MB_OK | MB_ICONWARNING);
        return;
    }
    std::string name = ExtractFileName(current);
    if (name.empty()) name = "Report.pdf";
    // A separator is added unless the folder ends with one: "/tmp" and "Report.pdf" give
    // "/tmp/Report.pdf".
    FPdfFile->SetValue(*chosen + (chosen->back() == '/' ? "" : "/") + name);
}

void TQRPrinterSetup::KeyDown(WORD& key, TShiftState shift) {
    if (key == VK_RETURN && !ButtonFocused()) Confirm();
    if (key == VK_ESCAPE) SetModalResult(mrCancel);
    TQRDialogForm::KeyDown(key, shift);
}

std::string TQRPrinterSetup::Heading() const {
    return FPrinters.empty() ? TPrinters::NoPrinterMessage : "";
}

TRect TQRPrinterSetup::HeadingRect() {
    TRect rect{Margin, HeadingTop, ClientWidth() - Margin, HeadingTop};
    rect.Bottom += MeasureText(Font(), Heading(), rect, DT_WORDBREAK).Height();
    return rect;
}

// The controls are placed for a heading of one line. A longer one wraps inside the margins and moves
// everything under it down; without one, the destinations take its place.
void TQRPrinterSetup::FitHeading() {
    const int oneLine = MeasureText(Font(), "Destinazione:", {}, 0).Height();
    // Without a heading the room is 8 - 26 = -18, so everything moves up 18. A one-line heading
    // gives 0, and each further wrapped line adds its height.
    const int room = Heading().empty() ? HeadingTop - DestinationTop : HeadingRect().Height() - oneLine;
    // FShift holds the moves already made, so running this again, as each Load does, moves only by
    // the difference.
    const int shift = room - FShift;
    if (shift == 0) return;
    FShift += shift;
    // Every child control moves, the buttons included, and the window grows or shrinks by the same
    // amount.
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->SetTop(Controls(i)->Top() + shift);
    SetClientHeight(ClientHeight() + shift);
    Invalidate();
}

void TQRPrinterSetup::Paint() {
    TCanvas& c = *Canvas();
    c.Brush()->SetStyle(TBrushStyle::Clear);
    TRect heading = HeadingRect();
    c.Handle()->DrawText(Heading(), heading, DT_WORDBREAK);
    // The labels are painted rather than being controls, so FShift is added to them here by hand.
    c.TextOut(Margin, DestinationTop + FShift, "Destinazione:");
    // 129 lines the label up with the file entry, whose top is 126.
    c.TextOut(Margin, 129 + FShift, "File PDF:");
}
