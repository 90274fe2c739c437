/*
 * The report preview: a modal window with a tool bar over a page view. BuildToolBar links each
 * button to its action and, in FKeys, to its shortcut; KeyDown sends keys through PressKey, so a
 * key and its button run the same code. Register installs Execute as the preview the report
 * component calls, seeding the print choice with the report's copies and page range. Every page
 * move goes through GoToPage and PageChanged, which keep the "Pagina N di M" text and the enabled
 * state of the four navigation buttons in step. Printing, saving and loading report failures
 * through ShowError and successes through ShowDone.
 */
#include "report/QRPreview.h"

#include "classlib/Application.h"
#include "classlib/ShortCut.h"
#include "report/QRFileNamePrompt.h"
#include "report/QRPageView.h"
#include "report/QRToolBar.h"
#include "report/QRToolButton.h"
#include "report/QuickRep.h"
#include "report/ReportFile.h"

#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <utility>

namespace {
using TGlyph = TQRToolButton::TGlyphPainter;

// A cause told after a colon goes on the sentence, so the capital that began it on its own is dropped; a
// word in capitals (PDF) keeps them.
std::string AfterColon(std::string cause) {
    // The second letter being lower case tells a sentence start ("Cannot open" becomes "cannot
    // open") from a word in capitals. A one-character cause is returned as it is.
    if (cause.size() > 1 && std::isupper(static_cast<unsigned char>(cause[0])) &&
        std::islower(static_cast<unsigned char>(cause[1])))
        cause[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(cause[0])));
    return cause;
}

void Triangle(TCanvas& c, TPoint a, TPoint b, TPoint d) {
    std::array<TPoint, 3> points{a, b, d};
    c.Polygon(points);
}

// A page outline with the part that the zoom shows filled.
TGlyph PageGlyph(int inset) {
    // Insets 0, 1 and 2 draw the bars for 100 %, page width and whole page. A larger inset moves
    // the two bars down and in from the page outline.
    return [inset](TCanvas& c, const TRect& r) {
        c.FrameRect({r.Left + 3, r.Top, r.Right - 3, r.Bottom});
        c.FillRect({r.Left + 3 + inset, r.Top + inset, r.Right - 3 - inset, r.Top + inset + 2});
        c.FillRect({r.Left + 3 + inset, r.Top + inset + 4, r.Right - 3 - inset, r.Top + inset + 6});
    };
}

TGlyph MagnifierGlyph(bool plus) {
    return [plus](TCanvas& c, const TRect& r) {
        c.Brush()->SetStyle(TBrushStyle::Clear);
        // An 11-pixel lens at the top left, with a handle from (9, 9) to the bottom-right corner.
        // The bar across the lens is the minus; plus adds the upright bar.
        c.Ellipse(r.Left, r.Top, r.Left + 11, r.Top + 11);
        c.MoveTo(r.Left + 9, r.Top + 9);
        c.LineTo(r.Right, r.Bottom);
        c.MoveTo(r.Left + 3, r.Top + 5);
        c.LineTo(r.Left + 8, r.Top + 5);
        if (!plus) return;
        c.MoveTo(r.Left + 5, r.Top + 3);
        c.LineTo(r.Left + 5, r.Top + 8);
    };
}

// An arrow pointing left or right, with a bar for the first and last page.
TGlyph ArrowGlyph(bool right, bool bar) {
    return [right, bar](TCanvas& c, const TRect& r) {
        int mid = (r.Top + r.Bottom) / 2, cx = (r.Left + r.Right) / 2;
        // With a right arrow the tip is 3 pixels right of centre and the base 2 left; a left arrow
        // mirrors this. The 2-pixel bar sits just beyond the tip.
        int tip = right ? cx + 3 : cx - 3, base = right ? cx - 2 : cx + 2;
        Triangle(c, {base, mid - 5}, {base, mid + 5}, {tip, mid});
        if (!bar) return;
        int x = right ? tip + 1 : tip - 2;
        c.FillRect({x, mid - 5, x + 2, mid + 6});
    };
}

TGlyph PrinterGlyph(bool setup) {
    return [setup](TCanvas& c, const TRect& r) {
        c.FrameRect({r.Left + 4, r.Top, r.Right - 4, r.Top + 6});
        c.FillRect({r.Left, r.Top + 6, r.Right, r.Bottom - 4});
        c.FrameRect({r.Left + 3, r.Bottom - 5, r.Right - 3, r.Bottom});
        if (setup) c.FillRect({r.Right - 5, r.Top, r.Right, r.Top + 3});
    };
}

TGlyph DiskGlyph() {
    return [](TCanvas& c, const TRect& r) {
        c.FillRect(r);
        c.Brush()->SetColor(clWhite);
        c.FillRect({r.Left + 3, r.Top + 1, r.Right - 3, r.Top + 7});
    };
}

TGlyph FolderGlyph() {
    return [](TCanvas& c, const TRect& r) {
        c.FillRect({r.Left, r.Top + 2, r.Left + 6, r.Top + 4});
        c.FrameRect({r.Left, r.Top + 4, r.Right, r.Bottom - 1});
    };
}

TGlyph CloseGlyph() {
    return [](TCanvas& c, const TRect& r) {
        for (int d = 0; d < 2; ++d) {
            c.MoveTo(r.Left + 2 + d, r.Top + 2);
            c.LineTo(r.Right - 2 + d, r.Bottom - 2);
            c.MoveTo(r.Right - 3 + d, r.Top + 2);
            c.LineTo(r.Left + 1 + d, r.Bottom - 2);
        }
    };
}

// Only copies and the page range come from the report. The target stays unset, so the first set-up
// selects the default printer.
TQRPrintChoice ChoiceOf(TQuickRep& report) {
    TQRPrintChoice choice;
    const TQRPrinterSettings& s = *report.PrinterSettings();
    choice.Settings = {s.Copies, s.FirstPage, s.LastPage};
    return choice;
}
} // namespace

TQRPreview::TQRPreview(TComponent* owner) : TQRDialogForm(owner) {
    SetBorderStyle(bsSizeable);
    SetPosition(poScreenCenter);
    SetCaption(DefaultCaption);
    // With key preview the form's KeyDown and KeyPress see keys before the focused control, so the
    // shortcuts work wherever the focus is.
    SetKeyPreview(true);
    SetClientWidth(760);
    SetClientHeight(600);
    FToolBar = NewComponent<TQRToolBar>(this);
    FToolBar->SetParent(this);
    FView = NewComponent<TQRPageView>(this);
    FView->SetParent(this);
    FView->SetAlign(alClient);
    BuildToolBar();
    SetActiveControl(FView);
}

// Every button has its key, named in its hint; + and - zoom as typed characters, whatever key makes them.
void TQRPreview::BuildToolBar() {
    auto add = [this](TQRPreviewButton which, std::string hint, TShortCut key, TGlyph glyph,
                      std::function<void()> act) {
        // A button without a key keeps its hint as it is and gets no entry in FKeys. Zoom in and
        // out rely on KeyPress for + and - instead.
        if (key != scNone) {
            hint += " (" + ShortCutToText(key) + ")";
            // All twelve keys given below differ, so no key replaces another's button.
            FKeys[key] = which;
        }
        // The click lambda keeps its own copy of act, so the action outlives this call.
        FButtons[which] = FToolBar->AddButton(hint, std::move(glyph), [act](TObject*) { act(); });
    };
    using B = TQRPreviewButton;
    add(B::WholePage, "Pagina intera", scCtrl | '0', PageGlyph(2),
        [this] { FView->SetZoomMode(TQRZoomMode::WholePage); });
    add(B::FullSize, "100 %", scCtrl | '1', PageGlyph(0), [this] { FView->SetZoom(100); });
    add(B::PageWidth, "Larghezza pagina", scCtrl | '2', PageGlyph(1),
        [this] { FView->SetZoomMode(TQRZoomMode::PageWidth); });
    add(B::ZoomIn, "Ingrandisci (+)", scNone, MagnifierGlyph(true), [this] { FView->ZoomIn(); });
    add(B::ZoomOut, "Riduci (-)", scNone, MagnifierGlyph(false), [this] { FView->ZoomOut(); });
    FToolBar->AddSeparator();
    add(B::First, "Prima pagina", VK_HOME, ArrowGlyph(false, true), [this] { GoToPage(0); });
    add(B::Prior, "Pagina precedente", scCtrl | VK_PRIOR, ArrowGlyph(false, false),
        [this] { GoToPage(FView->PageIndex() ? FView->PageIndex() - 1 : 0); });
    // FPageText is the tool bar's index for the page text, placed between Prior and Next.
    // PageChanged and PageNumberText use it.
    FPageText = FToolBar->AddText(110);
    add(B::Next, "Pagina successiva", scCtrl | VK_NEXT, ArrowGlyph(true, false),
        [this] { GoToPage(FView->PageIndex() + 1); });
    add(B::Last, "Ultima pagina", VK_END, ArrowGlyph(true, true),
        [this] { GoToPage(FView->PageCount() ? FView->PageCount() - 1 : 0); });
    FToolBar->AddSeparator();
    add(B::PrinterSetup, "Impostazione stampa", scCtrl | 'I', PrinterGlyph(true), [this] { PrinterSetup(); });
    add(B::Print, "Stampa", scCtrl | 'P', PrinterGlyph(false), [this] { PrintReport(); });
    FToolBar->AddSeparator();
    add(B::Save, "Salva il report", scCtrl | 'S', DiskGlyph(), [this] { SaveReport(); });
    add(B::Load, "Apri un report", scCtrl | 'O', FolderGlyph(), [this] { LoadReport(); });
    FToolBar->AddSeparator();
    add(B::Close, "Chiudi", VK_ESCAPE, CloseGlyph(), [this] { Close(); });
}

// A key does what its button does, and nothing while the button is disabled.
bool TQRPreview::PressKey(TShortCut key) {
    const auto found = FKeys.find(key);
    if (found == FKeys.end()) return false;
    TQRToolButton* button = Button(found->second);
    // A disabled button still takes its key (true is returned), so e.g. Home on the first page is
    // zeroed in KeyDown and not passed on.
    if (button->Enabled() && button->OnClick) button->OnClick(button);
    return true;
}

void TQRPreview::Register() {
    TQuickRep::SetPreviewFactory([](TQuickRep& report, const TReportDocument& document) {
        Execute(document, report.ReportTitle, ChoiceOf(report));
    });
}

void TQRPreview::Execute(const TReportDocument& document, const std::string& title, const TQRPrintChoice& print) {
    std::unique_ptr<TQRPreview> form(NewComponent<TQRPreview>(Application));
    form->SetTitle(title);
    form->FPrint = print;
    form->SetDocument(document);
    form->ShowModal();
}

void TQRPreview::SetDocument(TReportDocument document) {
    FDocument = std::move(document);
    // The view gets the address of this member, which stays the same across loads. Calling it
    // again after each move, then PageChanged, brings the page text and buttons up to date with
    // the new document.
    FView->SetDocument(&FDocument);
    PageChanged();
}

void TQRPreview::SetTitle(const std::string& title) {
    FTitle = title;
    SetCaption(title.empty() ? DefaultCaption : title);
}

const std::string& TQRPreview::PageNumberText() const { return FToolBar->BarText(FPageText); }

void TQRPreview::GoToPage(size_t index) {
    FView->SetPageIndex(index);
    PageChanged();
}

void TQRPreview::PageChanged() {
    size_t count = FView->PageCount();
    size_t page = FView->PageIndex();
    // Example: 3 pages on index 0 gives "Pagina 1 di 3", with First and Prior disabled. An empty
    // document gives "Pagina 0 di 0" with all four disabled.
    FToolBar->SetBarText(FPageText, "Pagina " + std::to_string(count ? page + 1 : 0) + " di " + std::to_string(count));
    bool notFirst = page > 0, notLast = page + 1 < count;
    Button(TQRPreviewButton::First)->SetEnabled(notFirst);
    Button(TQRPreviewButton::Prior)->SetEnabled(notFirst);
    Button(TQRPreviewButton::Next)->SetEnabled(notLast);
    Button(TQRPreviewButton::Last)->SetEnabled(notLast);
}

void TQRPreview::PrinterSetup() {
    if (auto choice = TQRPrinterSetup::Execute(FDocument.Pages.size(), FPrint, FTitle.empty() ? DefaultCaption : FTitle)) {
        FPrint = *choice;
        FPrintChosen = true;
        // The set-up's Confirm already ran MayWriteFile for a file target, so PrintReport must not
        // ask again.
        FReplaceAgreed = true; // the set-up asked before choosing a file that is there
    }
}

// Printing goes where the set-up said; before any set-up the set-up shows first. A file that is there is
// replaced only with the user's word, given in the set-up just confirmed or asked for here.
void TQRPreview::PrintReport() {
    if (!FPrintChosen) PrinterSetup();
    if (!FPrintChosen) return;
    // The agreement is used up by this print. A later print asks again, since by then the file
    // exists.
    const bool agreed = std::exchange(FReplaceAgreed, false);
    // A printer target writes no file, so only a file target is checked.
    if (!agreed && !FPrint.Target.Printer && !MayWriteFile(FPrint.Target.PdfFileName)) return;
    try {
        TPrinters::Print(FDocument, FPrint.Target, FPrint.Settings, FTitle.empty() ? DefaultCaption : FTitle);
    } catch (const std::exception& e) {
        ShowError("La stampa non è riuscita", e);
        return;
    }
    ShowDone(FPrint.Target.Printer ? "Il report è stato mandato alla stampante \"" + FPrint.Target.Printer->Name + "\"."
                                   : "Il report è stato stampato nel file " + FPrint.Target.PdfFileName + ".");
}

void TQRPreview::SaveReport() {
    // The prompt starts from the last name saved or loaded, empty the first time.
    std::optional<std::string> name = FFileName;
    do {
        name = TQRFileNamePrompt::Ask("Salva il report", "Nome del file:", *name);
        if (!name) return;
    } while (!MayWriteFile(*name));
    try {
        TReportFile::Save(FDocument, *name);
        // The name is remembered only after a successful save, so a failed one keeps the previous
        // default.
        FFileName = *name;
    } catch (const std::exception& e) {
        ShowError("Il report non è stato salvato", e);
        return;
    }
    ShowDone("Il report è stato salvato nel file " + *name + ".");
}

// A file that cannot be read leaves the report shown as it was.
void TQRPreview::LoadReport() {
    auto name = TQRFileNamePrompt::Ask("Apri un report", "Nome del file:", FFileName);
    if (!name) return;
    try {
        SetDocument(TReportFile::Load(*name));
        // SetDocument runs only if Load returns, and the name is kept only then.
        FFileName = *name;
    } catch (const std::exception& e) {
        ShowError("Il report non è stato aperto", e);
    }
}

void TQRPreview::ShowError(const std::string& what, const std::exception& e) {
    // Gives e.g. "Il report non è stato salvato: cannot open file".
    Tell(what + ": " + AfterColon(e.what()), MB_OK | MB_ICONERROR);
}

void TQRPreview::ShowDone(const std::string& where) {
    Tell(where, MB_OK | MB_ICONINFORMATION);
}

void TQRPreview::TurnOrScroll(int direction) {
    // A true result from ScrollLines ends here. Otherwise the page turns if there is one that way,
    // so at the first or last page the key does nothing more.
    if (FView->ScrollLines(direction * 10)) return;
    size_t page = FView->PageIndex();
    if (direction < 0 && page > 0) {
        GoToPage(page - 1);
    } else if (direction > 0 && page + 1 < FView->PageCount()) {
        GoToPage(page + 1);
    }
}

void TQRPreview::KeyDown(WORD& key, TShiftState shift) {
    // Only unmodified PageUp and PageDown scroll or turn. Ctrl with them reaches PressKey as Prior
    // and Next.
    const bool plain = !shift.Contains(ssCtrl) && !shift.Contains(ssAlt) && !shift.Contains(ssShift);
    if (plain && (key == VK_PRIOR || key == VK_NEXT)) {
        TurnOrScroll(key == VK_PRIOR ? -1 : 1);
    } else if (!PressKey(ShortCut(key, shift))) {
        // A key no button has goes on unchanged. Handled keys are zeroed below so no control acts
        // on them too.
        return TQRDialogForm::KeyDown(key, shift);
    }
    key = 0;
}

void TQRPreview::KeyPress(char32_t& key) {
    // Unlike the keys in KeyDown, + and - are still passed on after zooming.
    if (key == '+') FView->ZoomIn();
    if (key == '-') FView->ZoomOut();
    TQRDialogForm::KeyPress(key);
}

// The wheel turns on the page wherever the focus is.
void TQRPreview::WndProc(TMessage& m) {
    // Until the view has a window the wheel goes on to the form; after that its result is the
    // view's.
    if (m.Msg == WM_MOUSEWHEEL && FView->HandleAllocated()) {
        m.Result = SendMessage(FView->Handle(), m.Msg, m.WParam, m.LParam);
        return;
    }
    TQRDialogForm::WndProc(m);
}
