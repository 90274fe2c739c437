/*
 * Tests the binary report file format: encoding and decoding round trips, saving and loading
 * through disk, and rejection of damaged input. Sample builds a document in which each field
 * differs from its default, so a field that Encode or Decode drops breaks equality. ExpectRejected
 * decodes bytes and requires an EReadError that quotes the source name and, when asked, a given
 * Italian reason after "non è un report (". PutU32 overwrites four bytes at an offset, and the
 * tests use it to plant huge counts and out-of-range values at offsets added up from the header's
 * byte layout.
 */
#include "SpellBookLayout.h"
#include "TempFile.h"

#include "platform/Exception.h"
#include "report/ReportFile.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace spellbook;

namespace {

// Every kind of item with values away from the defaults, so that a field lost on the way shows.
TReportDocument Sample() {
    TReportDocument doc;
    doc.Orientation = TPageOrientation::Landscape;
    TReportText text;
    // Negative, fractional and sub-millimetre measures check that positions come back exactly
    // after the round trip.
    text.Bounds = {TMm(-1.5), TMm(2.25), TMm(30.001), TMm(4.0)};
    text.Text = "Sfera d\xE2\x80\x99infiammabilit\xC3\xA0";
    text.Font = {"Monotype Corsiva", 9.5, true, true, true, true, clWindowText};
    text.Alignment = TTextAlign::Center;
    text.WordWrap = true;
    text.Transparent = false;
    text.Color = clYellow;
    TReportShape shape;
    shape.Bounds = {TMm(4.5), TMm(-0.5), TMm(195.3), TMm(31.2)};
    shape.Kind = TReportShapeKind::VertLine;
    // The pen width is given as 3 pixels at 96 per inch, so a derived measure is saved too.
    shape.PenWidth = TMm::FromPixels96(3);
    shape.PenColor = clRed;
    shape.PenMode = TPenMode::White;
    shape.BrushStyle = TBrushStyle::DiagCross;
    shape.BrushColor = clNavy;
    // Three pages: both items, an empty page, then the shape alone, so an empty page and an item
    // that appears on two pages both go through the format.
    doc.Pages = {{{text, shape}}, {}, {{shape}}};
    return doc;
}

// Binary mode writes the bytes exactly as given, with no line-ending translation.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Decoding raises EReadError naming the source, and nothing else; with `detail`, it says that in Italian.
void ExpectRejected(const std::vector<uint8_t>& bytes, const std::string& why, const std::string& detail = {}) {
    try {
        TReportFile::Decode(bytes, "libro.vrp");
        ADD_FAILURE() << "accepted: " << why;
    } catch (const EReadError& e) {
        EXPECT_NE(e.Message().find("\"libro.vrp\""), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("non è un report (" + detail), std::string::npos) << e.Message();
    }
}

// The least significant byte goes first: v = 0x01020304 writes 04, 03, 02, 01 at at through at +
// 3.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}

} // namespace

TEST(ReportFile, SavedReportsLoadAsTheSameDocument) {
    const TReportDocument sample = Sample();
    EXPECT_EQ(TReportFile::Decode(TReportFile::Encode(sample), "x"), sample);

    // A book laid out by the layout helpers must also survive a save to disk and a load, and come
    // back as three pages.
    TSpellRows rows(Concat({Spells("", 1), Spells("1", 12)}));
    const TReportDocument book = LayoutReport(Layout(rows), rows);
    TTempFile file(".vrp");
    TReportFile::Save(book, file.Path());
    const TReportDocument loaded = TReportFile::Load(file.Path());
    EXPECT_EQ(loaded, book);
    EXPECT_EQ(loaded.Pages.size(), 3u);

    // Saving over a report replaces it.
    TReportFile::Save(sample, file.Path());
    EXPECT_EQ(TReportFile::Load(file.Path()), sample);
}

TEST(ReportFile, EveryTruncationAndForeignHeaderIsRejected) {
    const std::vector<uint8_t> good = TReportFile::Encode(Sample());
    // Each proper prefix, from zero bytes up to one byte short of the whole, must be rejected, so
    // a partial file is never read as a report.
    for (size_t size = 0; size < good.size(); ++size)
        ExpectRejected(std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(size)),
                       "truncated to " + std::to_string(size));
    std::vector<uint8_t> longer = good;
    // A single extra byte is rejected as well, so the data must end exactly after the last page.
    longer.push_back(0);
    ExpectRejected(longer, "a byte after the last page");

    std::vector<uint8_t> bad = good;
    bad[0] = 'X';
    ExpectRejected(bad, "bad magic");
    bad = good;
    // Byte 8 follows the eight-byte magic and starts the version; a value of 2 reads as a later
    // version.
    bad[8] = 2;
    ExpectRejected(bad, "a later version");
    // The header of another file type is rejected like any foreign data.
    const std::string png = "\x89PNG\r\n\x1A\n and more";
    ExpectRejected(std::vector<uint8_t>(png.begin(), png.end()), "a picture");
}

TEST(ReportFile, HugeCountsAndOutOfRangeValuesAreRejectedBeforeAllocating) {
    const std::vector<uint8_t> good = TReportFile::Encode(Sample());
    // The header is 8 magic bytes, a 2-byte version and fields of 4, 4 and 1 bytes, so the page
    // count is at 19. The first page's 4-byte item count is at 23, the item-kind byte at 27, four
    // 4-byte bounds from 28, and the first text's length at 44.
    const size_t pageCount = 8 + 2 + 4 + 4 + 1;
    const size_t firstItemCount = pageCount + 4;
    const size_t firstTextLength = firstItemCount + 4 + 1 + 16;
    for (size_t at : {pageCount, firstItemCount, firstTextLength}) {
        // Each count is tried at the 32-bit maximum, at the largest signed value and at the file's
        // whole size; each of these is more than the bytes left could hold.
        for (uint32_t huge : {0xFFFFFFFFu, 0x7FFFFFFFu, uint32_t(good.size())}) {
            std::vector<uint8_t> bad = good;
            PutU32(bad, at, huge);
            ExpectRejected(bad, "count " + std::to_string(huge) + " at " + std::to_string(at));
        }
    }
    std::vector<uint8_t> bad = good;
    // Offset 10 is just past the 2-byte version, the field named in the comment.
    PutU32(bad, 10, 0); // paper width
    ExpectRejected(bad, "no paper width", "la larghezza della carta non è maggiore di zero");
    bad = good;
    PutU32(bad, firstItemCount + 4 + 1, 0x7FFFFFFF); // a left position of 2 km
    ExpectRejected(bad, "a position out of range", "una posizione da sinistra: misura fuori dai limiti");
    bad = good;
    // The byte right after the first page's item count is the item kind, and 9 is not a known
    // kind.
    bad[firstItemCount + 4] = 9;
    ExpectRejected(bad, "an unknown item kind", "il tipo di un elemento: valore 9 sconosciuto");

    // No single damaged byte makes the decoder misbehave: it rejects the file or reads a document.
    for (size_t i = 0; i < good.size(); ++i) {
        // Each byte is set to 0, to 255 and to itself with its top bit flipped; any exception
        // other than EReadError fails the test.
        for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(good[i] ^ 0x80)}) {
            bad = good;
            bad[i] = value;
            try {
                TReportFile::Decode(bad, "libro.vrp");
            } catch (const EReadError&) {
            }
        }
    }

    TReportDocument unsavable = Sample();
    // A font size of zero makes Encode throw EWriteError, so a document the decoder would reject
    // is not written.
    std::get<TReportText>(unsavable.Pages[0].Items[0]).Font.SizePt = 0;
    EXPECT_THROW(TReportFile::Encode(unsavable), EWriteError);
}

TEST(ReportFile, FileErrorsNameTheFile) {
    // The temporary file does not exist yet, so the first Load fails to open and the error names
    // the path.
    TTempFile file(".vrp");
    try {
        TReportFile::Load(file.Path());
        FAIL() << "a missing file loaded";
    } catch (const EFOpenError& e) {
        EXPECT_NE(e.Message().find(file.Path()), std::string::npos) << e.Message();
    }
    // An empty file opens, but decoding it fails, and this error also names the path.
    WriteBytes(file.Path(), {});
    try {
        TReportFile::Load(file.Path());
        FAIL() << "an empty file loaded";
    } catch (const EReadError& e) {
        EXPECT_NE(e.Message().find(file.Path()), std::string::npos) << e.Message();
    }
    // A folder cannot be opened as a report.
    EXPECT_THROW(TReportFile::Load(std::filesystem::temp_directory_path().string()), EFOpenError);
    EXPECT_THROW(TReportFile::Save(Sample(), "/nonexistent-folder/libro.vrp"), EFCreateError);
    // A document that could not be loaded again is refused before the saved report is touched.
    TReportFile::Save(Sample(), file.Path());
    TReportDocument unsavable = Sample();
    // A width of 20000 mm is outside the range the format accepts; the test then checks that the
    // sample saved just before is unchanged.
    std::get<TReportShape>(unsavable.Pages[0].Items[1]).Bounds.Width = TMm(20000.0);
    EXPECT_THROW(TReportFile::Save(unsavable, file.Path()), EWriteError);
    EXPECT_EQ(TReportFile::Load(file.Path()), Sample());
}
