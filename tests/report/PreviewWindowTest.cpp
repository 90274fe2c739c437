/*
 * Drives the report preview and its dialogs through the headless host the way a user would. Each
 * test selects sections, calls Preview, and inside the callback clicks, presses keys or types. It
 * then checks the page view, the recorded message boxes and the files written. The callback runs
 * for every window that shows, so a test tells the preview, the printer set-up and the file-name
 * prompt apart with dynamic_cast and answers each in turn. Screen pixels are compared with pages
 * rendered straight through TPageRenderer, and PDF output is checked with pdfinfo.
 */
#include "PreviewFixture.h"
#include "TempFile.h"

#include "classlib/Application.h"

#include "report/PageRenderer.h"
#include "report/QRChoiceList.h"
#include "report/QRNumberField.h"
#include "report/QRFileNamePrompt.h"
#include "report/QRPageView.h"
#include "report/QRPrinterSetup.h"
#include "report/QRPushButton.h"
#include "report/QRTextEntry.h"
#include "report/QRToolButton.h"
#include "report/ReportFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
using B = TQRPreviewButton;

TSurface Rendered(const TReportDocument& document, size_t page, int zoom) {
    TSurface surface;
    // Renders at the screen DPI scaled by the zoom percentage, so zoom 125 renders at 1.25 times
    // ScreenDpi, matching the view at that zoom.
    TPageRenderer::RenderPage(document, page, TPageRenderer::ScreenDpi * zoom / 100.0, surface);
    return surface;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The page count pdfinfo reads in the file; -1 when it reads none.
int PdfPages(const std::string& path) {
    const std::string info = CommandOutput("pdfinfo '" + path + "'");
    const size_t pages = info.find("Pages:");
    // Skips the 6 characters of "Pages:"; stoi passes over the spaces before the number.
    return pages == std::string::npos ? -1 : std::stoi(info.substr(pages + 6));
}
} // namespace

TEST_F(PreviewTest, PreviewShowsModallyAndReturnsWhenClosed) {
    SelectLevels(3);
    // Runs once closing by the Close button and once by Escape, and both ways must reach OnClose.
    for (bool byKey : {false, true}) {
        int shown = 0;
        bool closed = false;
        Preview([&](TCustomForm& form) {
            auto& preview = dynamic_cast<TQRPreview&>(form);
            ++shown;
            EXPECT_TRUE(preview.Modal());
            EXPECT_EQ(preview.Caption(), TQRPreview::DefaultCaption);
            EXPECT_EQ(preview.Document(), FReport->Document());
            // Three levels give three pages, since each section takes one page.
            EXPECT_EQ(preview.PageNumberText(), "Pagina 1 di 3");
            preview.OnClose = [&](TObject*, TCloseAction&) { closed = true; };
            if (byKey)
                FHost.KeyPress(VK_ESCAPE);
            else
                FHost.Click(ScreenPoint(preview.Button(B::Close), {12, 12}));
        });
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(closed) << (byKey ? "Escape" : "close button");
    }
    // The report's title names the window.
    FReport->ReportTitle = "Libro degli incantesimi";
    Preview([&](TCustomForm& form) { EXPECT_EQ(form.Caption(), "Libro degli incantesimi"); });
}

TEST_F(PreviewTest, NavigationShowsTheChosenPage) {
    SelectLevels(3);
    Preview([&](TCustomForm& form) {
        auto& preview = dynamic_cast<TQRPreview&>(form);
        TQRPageView* view = preview.PageView();
        // Full size shows the page at 100 %, so the screen can be compared with a page rendered at
        // 100.
        ClickOn(preview.Button(B::FullSize));
        const TReportDocument& doc = preview.Document();
        EXPECT_FALSE(preview.Button(B::Prior)->Enabled());
        EXPECT_TRUE(ShowsPage(view, Rendered(doc, 0, 100)));

        // The page label between the arrows, as the screen shows it.
        auto label = [&] {
            TRect prior = preview.Button(B::Prior)->BoundsRect(), next = preview.Button(B::Next)->BoundsRect();
            std::vector<TPixel> pixels;
            for (int y = prior.Top; y < prior.Bottom; ++y)
                for (int x = prior.Right; x < next.Left; ++x)
                    pixels.push_back(FHost.ScreenPixel(ScreenPoint(preview.Button(B::Prior)->Parent(), {x, y})));
            return pixels;
        };
        ClickOn(preview.Button(B::Next));
        EXPECT_EQ(preview.PageNumberText(), "Pagina 2 di 3");
        const std::vector<TPixel> secondPage = label();
        EXPECT_TRUE(ShowsPage(view, Rendered(doc, 1, 100)));
        // A check against the wrong page must fail, which shows ShowsPage does not pass
        // everything.
        EXPECT_FALSE(ShowsPage(view, Rendered(doc, 0, 100)));

        ClickOn(preview.Button(B::Last));
        EXPECT_EQ(preview.PageNumberText(), "Pagina 3 di 3");
        EXPECT_TRUE(ShowsPage(view, Rendered(doc, 2, 100)));
        EXPECT_FALSE(preview.Button(B::Next)->Enabled());
        ClickOn(preview.Button(B::Next)); // disabled: stays on the last page
        EXPECT_EQ(view->PageIndex(), 2u);

        FHost.KeyPress(VK_HOME);
        Pump();
        EXPECT_EQ(preview.PageNumberText(), "Pagina 1 di 3");
        FHost.KeyPress(VK_END);
        Pump();
        EXPECT_EQ(view->PageIndex(), 2u);
        ClickOn(preview.Button(B::Prior));
        EXPECT_EQ(preview.PageNumberText(), "Pagina 2 di 3");
        EXPECT_EQ(label(), secondPage) << "each label paints over the one before, not on it";

        // PageDown scrolls down the page first, and turns it only at its bottom.
        FHost.KeyPress(VK_NEXT);
        Pump();
        EXPECT_EQ(view->PageIndex(), 1u);
        EXPECT_GT(view->ScrollY(), 0);
        // PageDown is pressed at most 20 times until the page turns at the bottom; the bound keeps
        // a stuck view from looping forever.
        for (int i = 0; i < 20 && view->PageIndex() == 1; ++i) {
            FHost.KeyPress(VK_NEXT);
            Pump();
        }
        EXPECT_EQ(view->PageIndex(), 2u);
        // A turned page starts at its top.
        EXPECT_EQ(view->ScrollY(), 0);
        preview.Close();
    });
}

TEST_F(PreviewTest, ZoomChangesTheRenderedSize) {
    SelectLevels(1);
    Preview([&](TCustomForm& form) {
        auto& preview = dynamic_cast<TQRPreview&>(form);
        TQRPageView* view = preview.PageView();
        const TSize full = TPageRenderer::PagePixelSize(preview.Document(), TPageRenderer::ScreenDpi);
        // The whole page fits the view at first.
        TRect client = view->ClientRect();
        EXPECT_LE(view->PageRect().Height(), client.Height());
        // Fitting the whole page into the view needs a zoom under 100.
        EXPECT_LT(view->Zoom(), 100);

        ClickOn(preview.Button(B::FullSize));
        EXPECT_EQ(view->PageRect().Size(), full);
        ClickOn(preview.Button(B::ZoomIn));
        // Zoom steps by 25: ZoomIn goes from 100 to 125, and each "-" below goes down one step, to
        // 100 and then 75.
        EXPECT_EQ(view->Zoom(), 125);
        EXPECT_GT(view->PageRect().Width(), full.cx);
        FHost.TypeText("-");
        Pump();
        EXPECT_EQ(view->Zoom(), 100);
        FHost.TypeText("-");
        Pump();
        EXPECT_EQ(view->Zoom(), 75);

        // Ctrl with the wheel zooms; the wheel alone scrolls.
        TPoint middle = ScreenPoint(view, {50, 50});
        FHost.KeyDown(VK_CONTROL);
        FHost.Wheel(middle, 120);
        FHost.KeyUp(VK_CONTROL);
        Pump();
        EXPECT_EQ(view->Zoom(), 100);
        // Without Ctrl, a negative wheel delta scrolls down and leaves the zoom as it was.
        FHost.Wheel(middle, -120);
        Pump();
        EXPECT_EQ(view->Zoom(), 100);
        EXPECT_GT(view->ScrollY(), 0);

        ClickOn(preview.Button(B::PageWidth));
        // Page width fits the client width less a margin on each side, within 8 pixels to allow
        // for rounding.
        EXPECT_NEAR(view->PageRect().Width(), view->ClientRect().Width() - 2 * TQRPageView::Margin, 8);
        // Twenty steps are more than enough to reach the lower limit, where the zoom then stays.
        for (int i = 0; i < 20; ++i)
            ClickOn(preview.Button(B::ZoomOut));
        EXPECT_EQ(view->Zoom(), TQRPageView::MinZoom);
        preview.Close();
    });
}

TEST_F(PreviewTest, EachPageIsRenderedOncePerZoom) {
    SelectLevels(2);
    Preview([&](TCustomForm& form) {
        auto& preview = dynamic_cast<TQRPreview&>(form);
        TQRPageView* view = preview.PageView();
        ClickOn(preview.Button(B::FullSize));
        // Counting starts after full size, so only renders caused by the steps below are counted.
        const int start = view->RenderCount();
        ClickOn(preview.Button(B::Next));  // page 2 at 100
        ClickOn(preview.Button(B::First)); // page 1 at 100 again
        ClickOn(preview.Button(B::ZoomIn)); // page 1 at 125
        ClickOn(preview.Button(B::ZoomOut)); // page 1 at 100 again
        ClickOn(preview.Button(B::Last));   // page 2 at 100 again
        // A forced repaint of a page already rendered at 100 must be served without rendering
        // again.
        view->Invalidate();
        Pump();
        EXPECT_EQ(view->RenderCount() - start, 2) << "page 2 at 100 % and page 1 at 125 % are new";
        preview.Close();
    });
}

TEST_F(PreviewTest, PrinterSetupPrintsTheChosenPagesToAPdfFile) {
    SelectLevels(3);
    TTempFile pdf(".pdf");
    bool setupShown = false;
    // The temp PDF's folder, used to answer the folder prompt and check what the folder button
    // does to the name.
    const std::string folder = std::filesystem::path(pdf.Path()).parent_path().string();
    Preview([&](TCustomForm& form) {
        // The dialogs' controls fit them: the forms show no scroll bars of their own.
        EXPECT_EQ(GetWindowStyle(form.Handle()) & (WS_HSCROLL | WS_VSCROLL), 0u) << form.ClassName();
        // The callback runs for the preview first, then for the prompt and the set-up as they
        // open; the preview only clicks Print and returns so its loop can run.
        if (auto* preview = dynamic_cast<TQRPreview*>(&form)) {
            FHost.Click(ScreenPoint(preview->Button(B::Print), {12, 12}));
            return;
        }
        if (auto* prompt = dynamic_cast<TQRFileNamePrompt*>(&form)) {
            // The prompt here chooses a folder, and Enter accepts it.
            prompt->Entry()->SetValue(folder);
            FHost.KeyPress(VK_RETURN);
            return;
        }
        auto& setup = dynamic_cast<TQRPrinterSetup&>(form);
        setupShown = true;
        // The heading wraps inside the margins: its two lines and the label under it stay apart, above the list.
        Pump();
        const int top = setup.DestinationList()->Top(), width = setup.ClientWidth();
        // Two heading lines plus the label above the destination list make three runs of text.
        EXPECT_EQ(TextLines(&setup, 0, width, top).size(), 3u);
        // The strip inside the right margin holds no ink, so the heading wraps before reaching it.
        EXPECT_TRUE(TextLines(&setup, width - TQRPrinterSetup::Margin, width, top).empty());
        // No print server: it says so, and the file is what is left.
        EXPECT_TRUE(setup.SaysNoPrinter());
        EXPECT_EQ(setup.DestinationList()->Items(), std::vector<std::string>{TQRPrinterSetup::PdfChoice});
        EXPECT_EQ(setup.DestinationList()->ItemIndex(), 0);
        // The file line starts in the documents folder; emptied, OK asks for a name and the set-up stays.
        EXPECT_EQ(setup.PdfFileEntry()->Value(), TQRPrinterSetup::DefaultPdfFileName(TQRPreview::DefaultCaption));
        // Another folder keeps the file's name.
        ClickOn(setup.FolderButton());
        EXPECT_EQ(setup.PdfFileEntry()->Value(), folder + "/" + TQRPreview::DefaultCaption + ".pdf");
        setup.PdfFileEntry()->SetValue("");
        ClickOn(setup.OkButton());
        // The empty name raised one box, and the set-up stays open.
        ASSERT_EQ(FBoxes.size(), 1u);
        EXPECT_TRUE(setup.Visible());
        // The line is edited as any: what is selected, the typing replaces.
        ClickOn(setup.PdfFileEntry());
        FHost.TypeText("bozza.pdf");
        // Home then Shift+End selects the whole line, so the typed path replaces "bozza.pdf".
        FHost.KeyPress(VK_HOME);
        FHost.KeyDown(VK_SHIFT);
        FHost.KeyPress(VK_END);
        FHost.KeyUp(VK_SHIFT);
        FHost.TypeText(pdf.Path());
        Pump();
        EXPECT_EQ(setup.PdfFileEntry()->Value(), pdf.Path());
        // A first page chosen chooses the range; the list chooses again.
        EXPECT_EQ(setup.RangeList()->ItemIndex(), 0);
        // Raising the From page switches the range list to its second item.
        ClickOn(setup.FromField()->PlusButton());
        EXPECT_EQ(setup.RangeList()->ItemIndex(), 1);
        FHost.Click(ScreenPoint(setup.RangeList(), setup.RangeList()->ItemRect(0).TopLeft() + TPoint{5, 5}));
        Pump();
        EXPECT_EQ(setup.RangeList()->ItemIndex(), 0);
        // Back on the second item, the fields hold pages 2 to 3, so the PDF checked at the end has
        // two pages.
        FHost.Click(ScreenPoint(setup.RangeList(), setup.RangeList()->ItemRect(1).TopLeft() + TPoint{5, 5}));
        Pump();
        EXPECT_EQ(setup.FromField()->Value(), 2);
        EXPECT_EQ(setup.ToField()->Value(), 3);
        ClickOn(setup.OkButton());
    });
    EXPECT_TRUE(setupShown);
    // The finished file says where it went.
    ASSERT_EQ(FBoxes.size(), 2u) << FBoxes.back().Text;
    EXPECT_NE(FBoxes[1].Text.find(pdf.Path()), std::string::npos) << FBoxes[1].Text;
    EXPECT_EQ(FBoxes[1].Type & MB_ICONINFORMATION, UINT(MB_ICONINFORMATION));
    EXPECT_EQ(PdfPages(pdf.Path()), 2);
}

TEST_F(PreviewTest, AFileThatIsThereIsReplacedOnlyWhenTheUserSaysYes) {
    SelectLevels(2);
    TTempFile pdf(".pdf");
    TTempFile saved(".vmrrep");
    const std::string earlier = "un libro stampato prima";
    // Both files hold known text before the preview starts, so any replacement can be detected.
    for (const std::string& path : {pdf.Path(), saved.Path()}) std::ofstream(path) << earlier;
    std::vector<int> answers; // the Yes/No boxes' answers, in turn
    // This hook replaces the fixture's. Yes/No boxes take their answers from the front of the
    // queue in turn, and other boxes get OK. An empty queue answers No and fails the test.
    SetMessageBoxHook([&](const TMessageBoxRequest& r) -> std::optional<int> {
        FBoxes.push_back(r);
        if ((r.Type & MB_YESNO) != MB_YESNO) return IDOK;
        EXPECT_FALSE(answers.empty()) << "asked once too often: " << r.Text;
        const int answer = answers.empty() ? IDNO : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return answer;
    });
    auto askedAbout = [&](const std::string& path) {
        // Both the text and the caption of the latest box must match.
        return !FBoxes.empty() && FBoxes.back().Text == "Il file \"" + path + "\" esiste già. Sostituirlo?" &&
               FBoxes.back().Caption == Application->Title();
    };
    int prompts = 0;
    Preview([&](TCustomForm& form) {
        if (auto* setup = dynamic_cast<TQRPrinterSetup*>(&form)) {
            setup->PdfFileEntry()->SetValue(pdf.Path());
            // No keeps the existing file and leaves the set-up open.
            answers = {IDNO};
            ClickOn(setup->OkButton());
            EXPECT_TRUE(askedAbout(pdf.Path()));
            EXPECT_TRUE(setup->Visible()) << "No goes back to the set-up";
            EXPECT_EQ(FileText(pdf.Path()), earlier);
            answers = {IDYES};
            // Yes accepts the replacement; the set-up closes and printing goes ahead from the
            // preview's Print click below.
            ClickOn(setup->OkButton());
            return;
        }
        if (auto* prompt = dynamic_cast<TQRFileNamePrompt*>(&form)) {
            ++prompts;
            prompt->Entry()->SetValue(saved.Path());
            FHost.KeyPress(VK_RETURN);
            return;
        }
        auto& preview = dynamic_cast<TQRPreview&>(form);
        ClickOn(preview.Button(B::Print));
        EXPECT_NE(FileText(pdf.Path()), earlier) << "Yes in the set-up prints without asking again";
        ASSERT_EQ(FBoxes.size(), 3u); // No, Yes, and where the file went
        EXPECT_EQ(FBoxes[2].Type & MB_ICONINFORMATION, UINT(MB_ICONINFORMATION)) << FBoxes[2].Text;
        // Printing again to the same file asks again; No prints nothing.
        std::ofstream(pdf.Path()) << earlier;
        FBoxes.clear();
        answers = {IDNO};
        ClickOn(preview.Button(B::Print));
        EXPECT_TRUE(askedAbout(pdf.Path()));
        EXPECT_EQ(FBoxes.size(), 1u);
        EXPECT_EQ(FileText(pdf.Path()), earlier);
        // Saving: No asks for the name again, Yes replaces.
        answers = {IDNO, IDYES};
        ClickOn(preview.Button(B::Save));
        EXPECT_EQ(prompts, 2);
        // The saved file must load back equal to the document being previewed.
        EXPECT_EQ(TReportFile::Load(saved.Path()), preview.Document());
        EXPECT_TRUE(answers.empty());
        preview.Close();
    });
}

TEST_F(PreviewTest, EveryCommandOfTheToolBarHasItsKey) {
    SelectLevels(3);
    std::vector<std::string> dialogs; // the windows the keys opened, by caption
    bool closed = false;
    Preview([&](TCustomForm& form) {
        auto* preview = dynamic_cast<TQRPreview*>(&form);
        if (!preview) {
            dialogs.push_back(form.Caption());
            FHost.KeyPress(VK_ESCAPE);
            return;
        }
        preview->OnClose = [&](TObject*, TCloseAction&) { closed = true; };
        TQRPageView* view = preview->PageView();
        Press('1', VK_CONTROL);
        EXPECT_EQ(view->Zoom(), 100);
        Press('2', VK_CONTROL);
        EXPECT_EQ(view->ZoomMode(), TQRZoomMode::PageWidth);
        Press('0', VK_CONTROL);
        EXPECT_EQ(view->ZoomMode(), TQRZoomMode::WholePage);

        Press(VK_NEXT, VK_CONTROL);
        EXPECT_EQ(preview->PageNumberText(), "Pagina 2 di 3");
        Press(VK_NEXT, VK_CONTROL);
        Press(VK_NEXT, VK_CONTROL);
        EXPECT_EQ(view->PageIndex(), 2u) << "the last page stays";
        Press(VK_PRIOR, VK_CONTROL);
        EXPECT_EQ(view->PageIndex(), 1u);
        Press(VK_HOME);
        EXPECT_EQ(view->PageIndex(), 0u);
        Press(VK_END);
        EXPECT_EQ(view->PageIndex(), 2u);

        for (WORD key : {'I', 'P', 'S', 'O'}) Press(key, VK_CONTROL);
        EXPECT_EQ(preview->Button(B::Print)->Hint(), "Stampa (Ctrl+P)");
        EXPECT_EQ(preview->Button(B::Close)->Hint(), "Chiudi (Esc)");
        Press(VK_ESCAPE);
    });
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Impostazione stampa", "Impostazione stampa", "Salva il report",
                                                 "Apri un report"}));
    EXPECT_TRUE(closed);
}

TEST_F(PreviewTest, ASpellBookPrintsToAFileWithoutTheMouse) {
    SelectLevels(3);
    TTempFile pdf(".pdf");
    int folderPrompts = 0;
    bool closed = false;
    Preview([&](TCustomForm& form) {
        if (auto* preview = dynamic_cast<TQRPreview*>(&form)) {
            preview->OnClose = [&](TObject*, TCloseAction&) { closed = true; };
            // Ctrl+P opens the set-up and runs its loop; once that returns, Escape closes the
            // preview.
            Press('P', VK_CONTROL);
            Press(VK_ESCAPE);
            return;
        }
        if (dynamic_cast<TQRFileNamePrompt*>(&form)) {
            ++folderPrompts;
            FHost.KeyPress(VK_ESCAPE);
            return;
        }
        auto& setup = dynamic_cast<TQRPrinterSetup&>(form);
        // Tab goes through every control from the top, and round; Shift+Tab back.
        ASSERT_EQ(setup.ActiveControl(), setup.DestinationList());
        const std::vector<TWinControl*> order{setup.PdfFileEntry(), setup.FolderButton(), setup.CopiesField(),
                                              setup.RangeList(),    setup.FromField(),    setup.ToField(),
                                              setup.OkButton(),     setup.CancelButton(), setup.DestinationList()};
        std::vector<TWinControl*> reached;
        // One Tab per control, nine presses in all; the last one wraps round to the destination
        // list.
        for (size_t i = 0; i < order.size(); ++i) {
            Press(VK_TAB);
            reached.push_back(setup.ActiveControl());
        }
        EXPECT_EQ(reached, order);
        Press(VK_TAB, VK_SHIFT);
        EXPECT_EQ(setup.ActiveControl(), setup.CancelButton());
        Press(VK_TAB);

        // The first Tab returns to the destination list and the second reaches the file entry,
        // where Home and Shift+End select the line so the typed path replaces it.
        Press(VK_TAB);
        Press(VK_HOME);
        Press(VK_END, VK_SHIFT);
        FHost.TypeText(pdf.Path());
        // Enter on the folder button asks for the folder; the set-up stays.
        Press(VK_TAB);
        Press(VK_RETURN);
        EXPECT_EQ(folderPrompts, 1);
        EXPECT_TRUE(setup.Visible());
        Press(VK_TAB);
        FHost.TypeText("12");
        Pump();
        EXPECT_EQ(setup.CopiesField()->Value(), 12);
        // Worked: Backspace leaves 1 of the typed "12", and Up raises it to 2.
        Press(VK_BACK);
        Press(VK_UP);
        EXPECT_EQ(setup.CopiesField()->Value(), 2);
        Press(VK_TAB);
        // Down on the range list chooses its second item, the page range.
        Press(VK_DOWN);
        EXPECT_EQ(setup.RangeList()->ItemIndex(), 1);
        EXPECT_EQ(setup.ActiveControl(), setup.RangeList()) << "the arrows choose, they do not move on";
        Press(VK_TAB);
        // Types 2 into From; two more Tabs pass To and reach OK, and Space presses it.
        FHost.TypeText("2");
        Press(VK_TAB);
        Press(VK_TAB);
        Press(VK_SPACE);
    });
    EXPECT_EQ(folderPrompts, 1);
    EXPECT_TRUE(closed);
    // Only one box: the one saying where the file went, since the folder prompt was cancelled with
    // Escape.
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_NE(FBoxes[0].Text.find(pdf.Path()), std::string::npos) << FBoxes[0].Text;
    EXPECT_EQ(FBoxes[0].Caption, Application->Title()) << "titled as the program's other boxes";
    EXPECT_EQ(PdfPages(pdf.Path()), 2);
}

TEST_F(PreviewTest, WithPrintersTheSetUpStartsWithTheirList) {
    // Built on its own rather than through Preview, so Load can be given a printer list.
    std::unique_ptr<TQRPrinterSetup> setup(NewComponent<TQRPrinterSetup>(Application));
    // Measured before Load, to see how far the layout moves once printers are known.
    const int height = setup->ClientHeight(), top = setup->DestinationList()->Top();
    setup->Load(3, {}, "Libro", {{"Ufficio", "", "Stampante dell'ufficio", true}});
    setup->Show();
    Pump();
    EXPECT_FALSE(setup->SaysNoPrinter());
    EXPECT_EQ(setup->DestinationList()->Items(),
              (std::vector<std::string>{"Ufficio (Stampante dell'ufficio) *", TQRPrinterSetup::PdfChoice}));
    EXPECT_EQ(setup->DestinationList()->ItemIndex(), 0);
    // No heading over the printers: the label of the list comes first, and everything moves up a line.
    const int shift = top - setup->DestinationList()->Top();
    EXPECT_GT(shift, 10);
    // The form shrinks by exactly the distance the list moved up.
    EXPECT_EQ(setup->ClientHeight(), height - shift);
    // Only the list's own label is left above it, a single line of text.
    EXPECT_EQ(TextLines(setup.get(), 0, setup->ClientWidth(), setup->DestinationList()->Top()).size(), 1u);
}

TEST(PrinterSetup, TheDefaultPdfIsTheTitleInTheUsersDocumentsFolder) {
    TTempFile home("-home");
    std::filesystem::create_directories(home.Path() + "/.config");
    std::filesystem::create_directories(home.Path() + "/Carte");
    std::ofstream(home.Path() + "/.config/user-dirs.dirs") << "# desktop folders\nXDG_DOCUMENTS_DIR=\"$HOME/Carte\"\n";
    const char* oldHome = std::getenv("HOME");
    // Kept so HOME can be restored at the end.
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.Path().c_str(), 1);
    // Cleared so that only the file under HOME decides the folder.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(TQRPrinterSetup::DefaultPdfFileName("Libro degli incantesimi"),
              home.Path() + "/Carte/Libro degli incantesimi.pdf");
    // Worked: the outer spaces are trimmed and "/" and ":" each become "-", so " Bardo/Mago: 1 "
    // gives "Bardo-Mago- 1".
    EXPECT_EQ(TQRPrinterSetup::DefaultPdfFileName(" Bardo/Mago: 1 "), home.Path() + "/Carte/Bardo-Mago- 1.pdf");
    // Without the desktop's list, the home folder's Documenti, and else the home folder itself.
    std::filesystem::remove(home.Path() + "/.config/user-dirs.dirs");
    // An empty title falls back to "Report"; with no user-dirs file and no Documenti folder yet,
    // the file goes in the home folder itself.
    EXPECT_EQ(TQRPrinterSetup::DefaultPdfFileName(""), home.Path() + "/Report.pdf");
    std::filesystem::create_directories(home.Path() + "/Documenti");
    EXPECT_EQ(TQRPrinterSetup::DefaultPdfFileName("Libro"), home.Path() + "/Documenti/Libro.pdf");
    setenv("HOME", savedHome.c_str(), 1);
    std::filesystem::remove_all(home.Path());
}

TEST_F(PreviewTest, SavedReportLoadsAgainAndADamagedOneIsRefused) {
    SelectLevels(2);
    TTempFile saved(".vmrrep");
    TTempFile damaged("-damaged.vmrrep");
    // Bytes that do not make a valid report, for the load below to refuse.
    std::ofstream(damaged.Path(), std::ios::binary) << "VMRREPT\x1A garbage that is no report";
    std::string nameToType;
    int prompts = 0;
    Preview([&](TCustomForm& form) {
        if (auto* prompt = dynamic_cast<TQRFileNamePrompt*>(&form)) {
            // The entry is emptied first, so the typed name is the whole value.
            prompt->Entry()->SetValue("");
            ++prompts;
            FHost.TypeText(nameToType);
            FHost.KeyPress(VK_RETURN);
            return;
        }
        auto& preview = dynamic_cast<TQRPreview&>(form);
        const TReportDocument original = preview.Document();
        nameToType = saved.Path();
        ClickOn(preview.Button(B::Save));
        EXPECT_EQ(TReportFile::Load(saved.Path()), original);
        // The saved file says where it went.
        ASSERT_EQ(FBoxes.size(), 1u);
        EXPECT_NE(FBoxes[0].Text.find(saved.Path()), std::string::npos) << FBoxes[0].Text;
        FBoxes.clear();

        nameToType = damaged.Path();
        // Moving to the last page first shows that a refused load keeps the page being shown.
        ClickOn(preview.Button(B::Last));
        ClickOn(preview.Button(B::Load));
        ASSERT_EQ(FBoxes.size(), 1u);
        // rfind at position 0 checks that the message begins with this text.
        EXPECT_EQ(FBoxes[0].Text.rfind("Il report non è stato aperto: il file \"" + damaged.Path() + "\"", 0), 0u)
            << FBoxes[0].Text;
        EXPECT_NE(FBoxes[0].Text.find("non è un report"), std::string::npos) << FBoxes[0].Text;
        EXPECT_EQ(FBoxes[0].Type & MB_ICONERROR, UINT(MB_ICONERROR));
        EXPECT_EQ(preview.Document(), original);
        EXPECT_EQ(preview.PageNumberText(), "Pagina 2 di 2");

        // A good file replaces the pages and starts at the first.
        TReportDocument other = original;
        other.Pages.resize(1);
        TReportFile::Save(other, saved.Path());
        nameToType = saved.Path();
        ClickOn(preview.Button(B::Load));
        // Three prompts: the save, the damaged load and the good load.
        EXPECT_EQ(prompts, 3);
        EXPECT_EQ(preview.Document(), other);
        EXPECT_EQ(preview.PageNumberText(), "Pagina 1 di 1");
        // A good load raises no box; the one still counted came from the damaged load.
        EXPECT_EQ(FBoxes.size(), 1u);
        preview.Close();
    });
}
