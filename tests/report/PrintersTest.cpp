/*
 * Tests printing and PDF output of report documents while the CUPS client points at a server that
 * cannot be reached, so results do not depend on the machine's printers. The NoPrintServer fixture
 * sets the CUPS_SERVER environment variable and resets the library's server in SetUp, and undoes
 * both in TearDown. Pages builds documents with one numbered text per page, and PdfText reads a
 * PDF's text back through pdftotext, which lets a test check which pages a written PDF holds.
 * Separate tests cover page selection, job options, and the errors from loading the client
 * library.
 */
#include "SpellBookLayout.h"
#include "TempFile.h"

#include "platform/Exception.h"
#include "report/CupsLibrary.h"
#include "report/Printers.h"
#include "report/ReportFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace spellbook;

namespace {

// Points the CUPS client at a server that does not exist, whatever the machine has.
class NoPrintServer : public ::testing::Test {
  protected:
    // The environment variable is set before the library's server is reset, so the reset happens
    // after the unreachable socket path is in place for the test's calls.
    void SetUp() override {
        setenv("CUPS_SERVER", "/nonexistent-folder/cups.sock", 1);
        TCupsLibrary::Required().SetServer(nullptr);
    }
    // The variable is removed before the reset, so later tests see the machine's own server
    // setting again.
    void TearDown() override {
        unsetenv("CUPS_SERVER");
        TCupsLibrary::Required().SetServer(nullptr);
    }
};

// Page i (counting from 1) holds one text, "Pagina numero i", so each page can be recognised in a
// PDF's text; Pages(0) gives a document with no pages.
TReportDocument Pages(int count) {
    TReportDocument doc;
    for (int i = 1; i <= count; ++i) {
        TReportText text;
        text.Bounds = {TMm(20.0), TMm(20.0), TMm(60.0), TMm(8.0)};
        text.Text = "Pagina numero " + std::to_string(i);
        doc.Pages.push_back({{text}});
    }
    return doc;
}

// The trailing "-" makes pdftotext write to standard output, so the returned string is the PDF's
// extracted text.
std::string PdfText(const std::string& path) {
    return CommandOutput("pdftotext '" + path + "' -");
}

} // namespace

// Finding no destinations must take under three seconds even though the server is unreachable, and
// printing to a named destination must fail with a message that quotes the destination's name.
TEST_F(NoPrintServer, NoServerMeansNoPrintersQuicklyAndPrintingToOneFails) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(TPrinters::Destinations().empty());
    EXPECT_FALSE(TPrinters::DefaultDestination());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

    // A destination with no file path, so Print has to send the job to the unreachable server.
    TPrintTarget printer{TPrinterDestination{"Ufficio", "", "", true}, ""};
    try {
        TPrinters::Print(Pages(1), printer, {}, "Libro");
        FAIL() << "printing without a server succeeded";
    } catch (const EPrinterError& e) {
        EXPECT_NE(e.Message().find("\"Ufficio\""), std::string::npos) << e.Message();
    }
}

// Each case asks for a PDF in a place that cannot hold one, expects an Italian message giving the
// target and the reason, and checks that no file is left behind.
TEST_F(NoPrintServer, AFileThatCannotBeWrittenSaysWhyInItalian) {
    TTempFile folder("-cartella");
    TTempFile file("-file");
    // Writing text to this path makes it a regular file, so using it as a folder gives the "not a
    // folder" case; the folder path is never created, which gives the missing-folder case.
    std::ofstream(file.Path()) << "un file, non una cartella";
    struct TCase {
        std::string Target, Why;
    };
    // A place that takes no file is not a missing folder: /proc answers "no such file" to a new one.
    for (const TCase& c : {TCase{folder.Path() + "/libro.pdf", "la cartella \"" + folder.Path() + "\" non esiste"},
                           TCase{file.Path() + "/libro.pdf", "\"" + file.Path() + "\" non è una cartella"},
                           TCase{"/proc/libro.pdf", "nella cartella \"/proc\" non si può scrivere"}}) {
        try {
            TPrinters::Print(Pages(1), {std::nullopt, c.Target}, {}, "Libro");
            ADD_FAILURE() << c.Target << " was written";
        } catch (const EPrinterError& e) {
            EXPECT_EQ(e.Message(), "Il file PDF \"" + c.Target + "\" non si può scrivere: " + c.Why);
        }
        EXPECT_FALSE(std::filesystem::exists(c.Target));
    }
    // A report file saved to the same place gives the same reason, wrapped in the report's own
    // "cannot create" message.
    try {
        TReportFile::Save(Pages(1), "/proc/libro.vmrrep");
        ADD_FAILURE() << "a report was saved in /proc";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Il file del report \"/proc/libro.vmrrep\" non si può creare: nella cartella "
                               "\"/proc\" non si può scrivere");
    }
}

// The selection {1, 2, 3} is one copy of pages 2 to 3 out of 4; a PDF target returns 0, and the
// text check shows that pages 1 and 4 were left out.
TEST_F(NoPrintServer, PrintingToAPdfFileWritesTheChosenPages) {
    TTempFile pdf(".pdf");
    EXPECT_EQ(TPrinters::Print(Pages(4), {std::nullopt, pdf.Path()}, {1, 2, 3}, "Libro"), 0);
    const std::string text = PdfText(pdf.Path());
    EXPECT_EQ(text.find("Pagina numero 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Pagina numero 2"), std::string::npos) << text;
    EXPECT_NE(text.find("Pagina numero 3"), std::string::npos) << text;
    EXPECT_EQ(text.find("Pagina numero 4"), std::string::npos) << text;

    // 0 means the first or the last page; a last page past the end stops at the end.
    EXPECT_EQ(TPrinters::SelectPages(Pages(4), {}).Pages, Pages(4).Pages);
    // {1, 3, 0} runs from page 3 to the end of four pages, which leaves pages 3 and 4.
    EXPECT_EQ(TPrinters::SelectPages(Pages(4), {1, 3, 0}).Pages.size(), 2u);
    // {1, 0, 9}: a first page of 0 means page 1 and a last page of 9 stops at 4, so all four pages
    // remain.
    EXPECT_EQ(TPrinters::SelectPages(Pages(4), {1, 0, 9}).Pages.size(), 4u);
    // Each of these throws: a first page past the end, a last page before the first, a negative
    // page, zero copies, and a document with no pages.
    EXPECT_THROW(TPrinters::SelectPages(Pages(4), {1, 5, 0}), EPrinterError);
    EXPECT_THROW(TPrinters::SelectPages(Pages(4), {1, 3, 2}), EPrinterError);
    EXPECT_THROW(TPrinters::SelectPages(Pages(4), {1, -1, 2}), EPrinterError);
    EXPECT_THROW(TPrinters::SelectPages(Pages(4), {0, 0, 0}), EPrinterError);
    EXPECT_THROW(TPrinters::SelectPages(Pages(0), {}), EPrinterError);
    // Print also throws for an empty file path, for a first page of 4 in a three-page document,
    // and for a folder that does not exist.
    EXPECT_THROW(TPrinters::Print(Pages(1), {std::nullopt, ""}, {}, "Libro"), EPrinterError);
    EXPECT_THROW(TPrinters::Print(Pages(3), {std::nullopt, pdf.Path()}, {1, 4, 4}, "Libro"), EPrinterError);
    EXPECT_THROW(TPrinters::Print(Pages(1), {std::nullopt, "/nonexistent-folder/x.pdf"}, {}, "Libro"),
                 EPrinterError);
}

// The first field of a selection is the number of copies, the second and third are the first and
// last page; an empty selection gives one copy and no page range.
TEST(PrintJob, OptionsCarryTheCopiesAndAPageRangeOnlyWhenOneIsChosen) {
    using TOptions = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(TPrinters::JobOptions({}), (TOptions{{"copies", "1"}}));
    EXPECT_EQ(TPrinters::JobOptions({3, 2, 5}), (TOptions{{"copies", "3"}, {"page-ranges", "2-5"}}));
    // A first page of 0 is written as page 1.
    EXPECT_EQ(TPrinters::JobOptions({1, 0, 4}), (TOptions{{"copies", "1"}, {"page-ranges", "1-4"}}));
    // A last page of 0 leaves the range open at the end, written as "3-".
    EXPECT_EQ(TPrinters::JobOptions({1, 3, 0}), (TOptions{{"copies", "1"}, {"page-ranges", "3-"}}));
    // SelectedRange closes an open end against a known page count: 7 pages with {2, 3, 0} gives
    // pages 3 to 7.
    const TPrinters::TPageRange range = TPrinters::SelectedRange(7, {2, 3, 0});
    EXPECT_EQ(range.First, 3);
    EXPECT_EQ(range.Last, 7);
}

// A library that is not there fails with a message that names it and includes the loader's own
// reason text.
TEST(PrintLibrary, ALibraryThatCannotBeLoadedSaysWhichAndWhy) {
    try {
        TCupsLibrary missing("libvmr-missing-print-client.so.2");
        FAIL() << "a missing library was loaded";
    } catch (const EPrinterError& e) {
        EXPECT_NE(e.Message().find("libvmr-missing-print-client.so.2"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("cannot open shared object file"), std::string::npos) << e.Message();
    }
    // A library without the print calls names the first one it lacks.
    try {
        // The mathematics library loads but lacks the print calls, so the message names it and
        // cupsServer, the first call it lacks.
        TCupsLibrary wrong("libm.so.6");
        FAIL() << "the mathematics library was taken for the print client";
    } catch (const EPrinterError& e) {
        EXPECT_NE(e.Message().find("libm.so.6"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("cupsServer"), std::string::npos) << e.Message();
    }
    // The system's library has every call, and the program does not map it before printing.
    const TCupsLibrary& cups = TCupsLibrary::Required();
    // Required hands back the same instance that Available reports, and its Server() gives a name.
    EXPECT_EQ(&cups, TCupsLibrary::Available());
    EXPECT_NE(cups.Server(), nullptr);
}
