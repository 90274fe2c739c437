/*
 * Lists the print destinations of the CUPS server, and sends a report either to a printer or to a
 * PDF file. Print checks the page range first. For a printer it renders every page to a temporary
 * PDF and leaves page selection to the server through job options. For a file it copies only the
 * selected pages into a new document and writes that. Before any CUPS call that can wait a long
 * time, ServerAnswers makes one short connection attempt. An EStreamError raised inside Print
 * comes back out as an EPrinterError with the same message.
 */
#include "report/Printers.h"

#include "platform/Exception.h"
#include "report/CupsLibrary.h"
#include "report/SystemReason.h"
#include "report/PageRenderer.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// cupsGetDests2 and cupsPrintFile2 wait on a print server much longer than a user would; a short connection
// attempt first tells whether there is one at all.
bool ServerAnswers(const TCupsLibrary& cups) {
    // The connection is blocking but limited to ServerTimeoutMs, and it is closed at once: it only
    // tests whether a server is there.
    http_t* http = cups.HttpConnect2(cups.Server(), cups.IppPort(), nullptr, AF_UNSPEC, cups.Encryption(), 1,
                                     TPrinters::ServerTimeoutMs, nullptr);
    if (!http) return false;
    cups.HttpClose(http);
    return true;
}

std::string Option(const TCupsLibrary& cups, const cups_dest_t& dest, const char* name) {
    // A missing option gives an empty string, because a std::string cannot be built from a null
    // pointer.
    const char* value = cups.GetOption(name, dest.num_options, dest.options);
    return value ? value : "";
}

// A temporary file removed when it goes out of scope.
class TTemporaryPdf {
  public:
    TTemporaryPdf() {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        // If no temporary folder can be found, /tmp is used instead.
        if (error) folder = "/tmp";
        std::string pattern = (folder / "vmr-report-XXXXXX.pdf").string();
        // mkstemps replaces the six X's and keeps the last 4 characters, ".pdf", as the suffix.
        // Creating the file reserves the name, and the descriptor is closed because WritePdf opens
        // the file again by name.
        const int fd = mkstemps(pattern.data(), 4);
        if (fd < 0) throw EPrinterError("La stampa non può creare il suo file temporaneo in " + folder.string() + ": " +
                                         SystemReason(errno));
        close(fd);
        FName = pattern;
    }
    ~TTemporaryPdf() { std::remove(FName.c_str()); }
    TTemporaryPdf(const TTemporaryPdf&) = delete;
    TTemporaryPdf& operator=(const TTemporaryPdf&) = delete;
    const std::string& Name() const { return FName; }

  private:
    std::string FName;
};

// A file that cannot be made says why before any page is drawn.
void CheckWritable(const std::string& fileName) {
    // Append mode creates a missing file and leaves an existing one as it is, so the check itself
    // empties nothing.
    std::FILE* file = std::fopen(fileName.c_str(), "ab");
    if (!file) {
        const int error = errno;
        throw EPrinterError("Il file PDF \"" + fileName + "\" non si può scrivere: " +
                            WriteFailureReason(fileName, error));
    }
    std::fclose(file);
}

} // namespace

std::vector<TPrinterDestination> TPrinters::Destinations() {
    std::vector<TPrinterDestination> result;
    const TCupsLibrary* cups = TCupsLibrary::Available();
    // Without the CUPS library or an answering server, the list is empty rather than an error.
    if (!cups || !ServerAnswers(*cups)) return result;
    cups_dest_t* dests = nullptr;
    const int count = cups->GetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        // A destination without an instance gets an empty instance string.
        result.push_back({dest.name, dest.instance ? dest.instance : "", Option(*cups, dest, "printer-info"),
                          dest.is_default != 0});
    }
    cups->FreeDests(count, dests);
    return result;
}

std::optional<TPrinterDestination> TPrinters::DefaultDestination() {
    // The first destination marked default wins. The temporary vector lives until the loop ends,
    // so moving out of it is valid.
    for (TPrinterDestination& dest : Destinations())
        if (dest.IsDefault) return std::move(dest);
    return std::nullopt;
}

TPrinters::TPageRange TPrinters::SelectedRange(size_t pageCount, const TPrintSettings& settings) {
    if (settings.Copies < 1)
        throw EPrinterError("Non si possono stampare " + std::to_string(settings.Copies) + " copie");
    // The count is capped at INT32_MAX so the conversion to int cannot overflow.
    const int pages = int(std::min<size_t>(pageCount, INT32_MAX));
    // A zero bound means open. With 12 pages: 0..0 gives 1..12, and 3..20 gives 3..12. 15..0 gives
    // 15..12 and throws, and an empty report gives 1..0 and throws.
    const TPageRange range{settings.FirstPage == 0 ? 1 : settings.FirstPage,
                           settings.LastPage == 0 ? pages : std::min(settings.LastPage, pages)};
    if (range.First < 1 || range.First > range.Last)
        throw EPrinterError("Le pagine da " + std::to_string(settings.FirstPage) + " a " +
                            std::to_string(settings.LastPage) + " non sono tra le " + std::to_string(pages) +
                            " pagine del report");
    return range;
}

TReportDocument TPrinters::SelectPages(const TReportDocument& document, const TPrintSettings& settings) {
    const TPageRange range = SelectedRange(document.Pages.size(), settings);
    TReportDocument selected{document.Paper, document.Orientation, {}};
    // The range is inclusive: pages 3..5 copy indexes 2, 3 and 4.
    selected.Pages.assign(document.Pages.begin() + (range.First - 1), document.Pages.begin() + range.Last);
    return selected;
}

std::vector<std::pair<std::string, std::string>> TPrinters::JobOptions(const TPrintSettings& settings) {
    std::vector<std::pair<std::string, std::string>> options{{"copies", std::to_string(settings.Copies)}};
    // page-ranges is sent only when a bound is set. 0..5 becomes "1-5", and 3..0 becomes the
    // open-ended "3-".
    if (settings.FirstPage != 0 || settings.LastPage != 0)
        options.emplace_back("page-ranges",
                             std::to_string(std::max(settings.FirstPage, 1)) + "-" +
                                 (settings.LastPage == 0 ? "" : std::to_string(settings.LastPage)));
    return options;
}

int TPrinters::PrintPdfFile(const TPrinterDestination& printer, const std::string& pdfFileName,
                            const std::string& title, const TPrintSettings& settings) {
    const TCupsLibrary& cups = TCupsLibrary::Required();
    if (!ServerAnswers(cups))
        throw EPrinterError("La stampante \"" + printer.Name + "\" non risponde: il servizio di stampa non è raggiungibile");
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : JobOptions(settings))
        count = cups.AddOption(name.c_str(), value.c_str(), count, &options);
    const int job = cups.PrintFile2(CUPS_HTTP_DEFAULT, printer.Name.c_str(), pdfFileName.c_str(),
                                    title.c_str(), count, options);
    cups.FreeOptions(count, options);
    // A job id of 0 means the server did not accept the job.
    if (job == 0)
        throw EPrinterError("La stampante \"" + printer.Name + "\" ha rifiutato il lavoro: " +
                            cups.LastErrorString());
    return job;
}

int TPrinters::Print(const TReportDocument& document, const TPrintTarget& target,
                     const TPrintSettings& settings, const std::string& title) {
    const TPageRange range = SelectedRange(document.Pages.size(), settings);
    try {
        if (target.Printer) {
            TTemporaryPdf pdf;
            TPageRenderer::WritePdf(document, pdf.Name());
            // When the range covers every page, both bounds go out as 0, so no page-ranges option
            // is sent.
            const bool everyPage = range.First == 1 && size_t(range.Last) == document.Pages.size();
            const TPrintSettings job{settings.Copies, everyPage ? 0 : range.First,
                                     everyPage ? 0 : range.Last};
            return PrintPdfFile(*target.Printer, pdf.Name(), title, job);
        }
        if (target.PdfFileName.empty()) throw EPrinterError("Manca il nome del file PDF");
        CheckWritable(target.PdfFileName);
        TPageRenderer::WritePdf(SelectPages(document, settings), target.PdfFileName);
        return 0;
    } catch (const EStreamError& e) {
        throw EPrinterError(e.Message());
    }
}
