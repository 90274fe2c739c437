/*
 * Saves and loads report documents in a little-endian binary format. The format holds a magic
 * header, a version, the paper width and height and the orientation, then a page count and, for
 * each page, an item count followed by tagged text or shape records. Encode fills a TByteWriter,
 * which refuses any length or font size that Decode would reject, and Save writes those bytes,
 * removing the file if the write or close fails. Load reads the whole file into memory after
 * checking its size and hands it to Decode. Decode's TByteReader checks every read against the
 * bytes left and throws EReadError, naming the file and byte offset, at the first fault.
 */
#include "report/ReportFile.h"

#include "platform/Exception.h"
#include "report/SystemReason.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

enum class TItemTag : uint8_t { Text = 1, Shape = 2 };
enum TTextFlags : uint8_t {
    tfBold = 1,
    tfItalic = 2,
    tfUnderline = 4,
    tfStrikeOut = 8,
    tfWordWrap = 16,
    tfTransparent = 32
};
// The union of all six flag bits (1+2+4+8+16+32). A flags byte read with any other bit set is
// rejected.
constexpr uint8_t AllTextFlags = 63;

// No length on a page reaches ten metres; the check keeps absurd values out of the renderer.
constexpr int64_t MaxMicrometres = 10'000'000;
constexpr double MaxFontSizePt = 1000;
// The smallest encoded item (a shape) and page: counts are checked against them before anything grows.
constexpr size_t MinItemBytes = 1 + 16 + 1 + 4 + 4 + 1 + 1 + 4;
// A page holds at least its 4-byte item count.
constexpr size_t MinPageBytes = 4;

class TByteWriter {
  public:
    void U8(uint8_t v) { FBytes.push_back(v); }
    void U16(uint16_t v) { Little(v, 2); }
    void U32(uint32_t v) { Little(v, 4); }
    void I32(int32_t v) { Little(uint32_t(v), 4); }
    void F64(double v) { Little(std::bit_cast<uint64_t>(v), 8); }
    // What could not be loaded again is not written.
    void Length(TMm v) {
        // With a bound of 10,000,000 micrometres either way, the value always fits in int32, so
        // the cast below loses nothing.
        if (v.Micrometres() < -MaxMicrometres || v.Micrometres() > MaxMicrometres)
            throw EWriteError("Una misura di " + std::to_string(v.Millimetres()) +
                              " mm non si può salvare nel report");
        I32(int32_t(v.Micrometres()));
    }
    void FontSize(double points) {
        // The negated form also rejects NaN, since every comparison with NaN is false.
        if (!(points > 0 && points <= MaxFontSizePt))
            throw EWriteError("Un carattere di " + std::to_string(points) + " pt non si può salvare nel report");
        F64(points);
    }
    // The comma operator writes the four lengths in left, top, width, height order, matching Rect
    // in the reader.
    void Rect(const TMmRect& r) { Length(r.Left), Length(r.Top), Length(r.Width), Length(r.Height); }
    void String(const std::string& s) {
        // The prefix is a 32-bit byte count, and the bytes follow as they are.
        U32(uint32_t(s.size()));
        FBytes.insert(FBytes.end(), s.begin(), s.end());
    }
    void Raw(const char* data, size_t size) { FBytes.insert(FBytes.end(), data, data + size); }
    // The bytes are moved out, so Take belongs after all writes.
    std::vector<uint8_t> Take() { return std::move(FBytes); }

  private:
    // Appends the low `bytes` bytes, least significant first. For example, U16(0x1234) appends
    // 0x34 and then 0x12.
    void Little(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            FBytes.push_back(uint8_t(v >> (8 * i)));
    }
    std::vector<uint8_t> FBytes;
};

class TByteReader {
  public:
    // The reader keeps only references, so the byte vector and the file name must outlive it.
    TByteReader(const std::vector<uint8_t>& bytes, const std::string& fileName)
        : FBytes(bytes), FFileName(fileName) {}

    [[noreturn]] void Fail(const std::string& what) const {
        // The offset is FPos at the moment of failure. When the file runs out, that is where the
        // field starts. When a value is out of range, it is just past the field.
        throw EReadError("Il file \"" + FFileName + "\" è rovinato o non è un report (" + what + ", al byte " +
                         std::to_string(FPos) + ")");
    }
    // Cannot underflow, because FPos only advances after a check against Remaining.
    size_t Remaining() const { return FBytes.size() - FPos; }

    uint8_t U8(const char* what) { return uint8_t(Little(1, what)); }
    uint16_t U16(const char* what) { return uint16_t(Little(2, what)); }
    uint32_t U32(const char* what) { return uint32_t(Little(4, what)); }
    // Reads the four bytes as two's complement, the inverse of I32 in the writer.
    int32_t I32(const char* what) { return int32_t(uint32_t(Little(4, what))); }
    double F64(const char* what) { return std::bit_cast<double>(Little(8, what)); }

    TMm Length(const char* what) {
        const int32_t v = I32(what);
        // The same bound the writer enforces, so every saved length loads again.
        if (v < -MaxMicrometres || v > MaxMicrometres) Fail(std::string(what) + ": misura fuori dai limiti");
        return TMm::FromMicrometres(v);
    }
    TMmRect Rect() {
        TMmRect r;
        r.Left = Length("una posizione da sinistra");
        r.Top = Length("una posizione dall'alto");
        r.Width = Length("una larghezza");
        r.Height = Length("un'altezza");
        return r;
    }
    std::string String(const char* what) {
        const uint32_t size = U32(what);
        // Checking against the bytes left before building the string keeps a corrupt huge size
        // from allocating memory or reading past the end.
        if (size > Remaining())
            Fail(std::string(what) + " di " + std::to_string(size) + " byte va oltre la fine del file");
        std::string s(reinterpret_cast<const char*>(FBytes.data() + FPos), size);
        FPos += size;
        return s;
    }
    // A count of things of at least `minBytes` each, checked against what is left.
    uint32_t Count(const char* what, size_t minBytes) {
        const uint32_t count = U32(what);
        // Widened to 64 bits so that a count near 4 billion times the minimum size cannot
        // overflow. For example, 1000 pages need at least 4000 bytes left, or the read fails
        // before anything is resized.
        if (uint64_t(count) * minBytes > Remaining())
            Fail(std::string(what) + " (" + std::to_string(count) + ") è più di quanto il file contenga");
        return count;
    }
    // Accepts every value from 0 to `last`, so it fits only enums numbered without gaps from zero.
    template <typename E> E Enum(const char* what, E last) {
        const uint8_t v = U8(what);
        if (v > uint8_t(last)) Fail(std::string(what) + ": valore " + std::to_string(v) + " sconosciuto");
        return E(v);
    }
    // On a mismatch the position stays where it was and no exception is thrown, unlike the reads.
    bool Match(const char* data, size_t size) {
        if (Remaining() < size || std::memcmp(FBytes.data() + FPos, data, size) != 0) return false;
        FPos += size;
        return true;
    }

  private:
    uint64_t Little(int bytes, const char* what) {
        if (Remaining() < size_t(bytes)) Fail(std::string("il file finisce troppo presto (") + what + ")");
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint64_t(FBytes[FPos + size_t(i)]) << (8 * i);
        FPos += size_t(bytes);
        return v;
    }

    const std::vector<uint8_t>& FBytes;
    const std::string& FFileName;
    size_t FPos = 0;
};

void WriteText(TByteWriter& out, const TReportText& text) {
    out.U8(uint8_t(TItemTag::Text));
    out.Rect(text.Bounds);
    out.String(text.Text);
    out.String(text.Font.Name);
    out.FontSize(text.Font.SizePt);
    out.U32(uint32_t(text.Font.Color));
    out.U8(uint8_t(text.Alignment));
    // Packs six booleans into one byte. Bold with word wrap, for example, gives 1 | 16 = 17.
    out.U8(uint8_t((text.Font.Bold ? tfBold : 0) | (text.Font.Italic ? tfItalic : 0) |
                   (text.Font.Underline ? tfUnderline : 0) | (text.Font.StrikeOut ? tfStrikeOut : 0) |
                   (text.WordWrap ? tfWordWrap : 0) | (text.Transparent ? tfTransparent : 0)));
    out.U32(uint32_t(text.Color));
}

void WriteShape(TByteWriter& out, const TReportShape& shape) {
    out.U8(uint8_t(TItemTag::Shape));
    out.Rect(shape.Bounds);
    out.U8(uint8_t(shape.Kind));
    out.Length(shape.PenWidth);
    out.U32(uint32_t(shape.PenColor));
    out.U8(uint8_t(shape.PenMode));
    out.U8(uint8_t(shape.BrushStyle));
    out.U32(uint32_t(shape.BrushColor));
}

TReportText ReadText(TByteReader& in) {
    TReportText text;
    text.Bounds = in.Rect();
    text.Text = in.String("un testo");
    text.Font.Name = in.String("il nome di un carattere");
    text.Font.SizePt = in.F64("la grandezza di un carattere");
    // The same bound and NaN rejection as TByteWriter::FontSize.
    if (!(text.Font.SizePt > 0 && text.Font.SizePt <= MaxFontSizePt))
        in.Fail("la grandezza del carattere " + std::to_string(text.Font.SizePt) + " è fuori dai limiti");
    text.Font.Color = TColor(in.U32("il colore di un carattere"));
    // Any alignment value above Center is rejected.
    text.Alignment = in.Enum("un allineamento", TTextAlign::Center);
    const uint8_t flags = in.U8("i segni di un testo");
    if (flags & ~AllTextFlags) in.Fail("i segni di un testo: valore " + std::to_string(flags) + " sconosciuto");
    text.Font.Bold = flags & tfBold;
    text.Font.Italic = flags & tfItalic;
    text.Font.Underline = flags & tfUnderline;
    text.Font.StrikeOut = flags & tfStrikeOut;
    text.WordWrap = flags & tfWordWrap;
    text.Transparent = flags & tfTransparent;
    text.Color = TColor(in.U32("un colore di fondo"));
    return text;
}

TReportShape ReadShape(TByteReader& in) {
    TReportShape shape;
    shape.Bounds = in.Rect();
    shape.Kind = in.Enum("il tipo di una figura", TReportShapeKind::VertLine);
    shape.PenWidth = in.Length("lo spessore di una penna");
    shape.PenColor = TColor(in.U32("il colore di una penna"));
    const uint8_t mode = in.U8("il modo di una penna");
    // Pen modes are checked as the range from Black to White rather than from zero, as Enum would
    // check them.
    if (mode < uint8_t(TPenMode::Black) || mode > uint8_t(TPenMode::White))
        in.Fail("il modo di una penna: valore " + std::to_string(mode) + " sconosciuto");
    shape.PenMode = TPenMode(mode);
    shape.BrushStyle = in.Enum("lo stile di un pennello", TBrushStyle::Pattern);
    shape.BrushColor = TColor(in.U32("il colore di un pennello"));
    return shape;
}

// The tag byte decides which record reader runs, and its result becomes the matching alternative
// of the TPageItem variant.
TPageItem ReadItem(TByteReader& in) {
    const uint8_t tag = in.U8("il tipo di un elemento");
    if (tag == uint8_t(TItemTag::Text)) return ReadText(in);
    if (tag == uint8_t(TItemTag::Shape)) return ReadShape(in);
    // Fail never returns, so control cannot fall off the end of this function.
    in.Fail("il tipo di un elemento: valore " + std::to_string(tag) + " sconosciuto");
}

TMm ReadPaperSide(TByteReader& in, const char* what) {
    const TMm side = in.Length(what);
    // Paper sides must be above zero, while item lengths may be negative.
    if (side <= TMm()) in.Fail(std::string(what) + " non è maggiore di zero");
    return side;
}

// Reads errno at the moment of the call, so it must run before anything else can change errno.
std::string SystemError() {
    return SystemReason(errno);
}

} // namespace

// A throw from Length or FontSize ends the encode, so no partial byte vector is ever returned.
std::vector<uint8_t> TReportFile::Encode(const TReportDocument& document) {
    TByteWriter out;
    out.Raw(Magic, sizeof Magic);
    out.U16(Version);
    out.Length(document.Paper.Width);
    out.Length(document.Paper.Height);
    out.U8(uint8_t(document.Orientation));
    out.U32(uint32_t(document.Pages.size()));
    for (const TReportPage& page : document.Pages) {
        out.U32(uint32_t(page.Items.size()));
        for (const TPageItem& item : page.Items) {
            if (const auto* text = std::get_if<TReportText>(&item))
                WriteText(out, *text);
            else
                WriteShape(out, std::get<TReportShape>(item));
        }
    }
    return out.Take();
}

TReportDocument TReportFile::Decode(const std::vector<uint8_t>& bytes, const std::string& fileName) {
    TByteReader in(bytes, fileName);
    if (!in.Match(Magic, sizeof Magic)) in.Fail("non comincia con l'intestazione di un report");
    const uint16_t version = in.U16("la versione");
    if (version != Version) in.Fail("la versione " + std::to_string(version) + " del formato non è gestita");
    TReportDocument document;
    document.Paper.Width = ReadPaperSide(in, "la larghezza della carta");
    document.Paper.Height = ReadPaperSide(in, "l'altezza della carta");
    document.Orientation = in.Enum("l'orientamento", TPageOrientation::Landscape);
    // Count has already bounded the page count at 4 bytes each, so a corrupt count cannot make
    // resize allocate more pages than the file could describe.
    document.Pages.resize(in.Count("il numero delle pagine", MinPageBytes));
    for (TReportPage& page : document.Pages) {
        const uint32_t items = in.Count("il numero degli elementi di una pagina", MinItemBytes);
        // The item count is bounded the same way at 32 bytes per item before reserve.
        page.Items.reserve(items);
        for (uint32_t i = 0; i < items; ++i)
            page.Items.push_back(ReadItem(in));
    }
    // Any trailing bytes fail the whole file rather than being ignored.
    if (in.Remaining() != 0) in.Fail(std::to_string(in.Remaining()) + " byte seguono l'ultima pagina");
    return document;
}

void TReportFile::Save(const TReportDocument& document, const std::string& fileName) {
    const std::vector<uint8_t> bytes = Encode(document);
    // Encoding comes first, so a document that cannot be saved throws before trunc empties an
    // existing file.
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file) {
        // errno is copied at once, because building the message could change it.
        const int error = errno;
        throw EFCreateError("Il file del report \"" + fileName + "\" non si può creare: " +
                            WriteFailureReason(fileName, error));
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the stream, so a full disk may first show up here.
    file.close();
    if (!file) {
        // The reason is taken before remove, which can overwrite errno. The file is then removed
        // so that no cut-short report is left behind.
        const std::string reason = SystemError();
        std::remove(fileName.c_str());
        throw EWriteError("Il file del report \"" + fileName + "\" non si può scrivere: " + reason);
    }
}

TReportDocument TReportFile::Load(const std::string& fileName) {
    std::error_code error;
    // With an error_code, a failed check returns false instead of throwing, and the open below
    // reports the real reason.
    if (std::filesystem::is_directory(fileName, error))
        throw EFOpenError("Il file del report \"" + fileName + "\" non si può aprire: è una cartella");
    // Opening at the end (ate) lets tellg give the file size.
    std::ifstream file(fileName, std::ios::binary | std::ios::ate);
    if (!file) throw EFOpenError("Il file del report \"" + fileName + "\" non si può aprire: " + SystemError());
    const std::streamoff size = file.tellg();
    if (size < 0) throw EReadError("Il file del report \"" + fileName + "\" non si può leggere");
    // The size limit is checked before the buffer is allocated.
    if (uint64_t(size) > MaxFileSize)
        throw EReadError("Il file \"" + fileName + "\" è troppo grande per essere un report (" +
                         std::to_string(size) + " byte)");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // Rewinds so that the whole content is read in one call.
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        throw EReadError("Il file del report \"" + fileName + "\" non si può leggere: " + SystemError());
    return Decode(bytes, fileName);
}
