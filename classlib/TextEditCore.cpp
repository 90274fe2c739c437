/*
 * Keeps the text of an edit or memo as UTF-8, with caret and anchor as byte offsets, and
 * implements character and word movement, case mapping and editing. Every incoming text passes
 * through Normalized, which applies the line-break rules and the char case, and a \r\n pair is
 * stepped over as one position through IsBreakAt. Edits from the user go through Replace, which
 * enforces MaxLength in characters, records FLastChange, bumps FChangeCount and keeps one undo
 * snapshot of text, caret and anchor. A run of Type calls shares one snapshot until Select or
 * another edit ends it. Undo swaps the snapshot with the current state, so a second Undo redoes.
 */
#include "classlib/TextEditCore.h"

#include "classlib/SysUtils.h"
#include "platform/Services.h"
#include "platform/Utf8.h"

namespace {

// Maps ASCII, Latin-1 and Latin Extended-A small letters to capitals and returns every other code
// point unchanged. Latin-1 small letters sit 32 above their capitals, skipping 0xF7, and 0xFF
// pairs with 0x178. In Extended-A the capital is mostly even, but 0x139–0x148 and 0x179–0x17E are
// shifted by one: 0x101 gives 0x100, while 0x13A gives 0x139.
char32_t ToUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c < 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149) {
        bool oddLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddLower ? (c % 2 == 0) : (c % 2 == 1)) return c - 1;
    }
    return c;
}

// Inverse of ToUpper over the same ranges, so 0x100 gives 0x101 and 0x139 gives 0x13A.
char32_t ToLower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c < 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149) {
        bool oddLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddLower ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
    }
    return c;
}

template <class F>
std::string MapChars(std::string_view text, F map) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t start = pos;
        char32_t c = DecodeUtf8(text, pos);
        char32_t mapped = map(c);
        if (mapped == c)
            out.append(text.substr(start, pos - start)); // malformed bytes stay as they were
        else
            out += Utf8Encode(mapped);
    }
    return out;
}

bool IsWordChar(char32_t c) {
    // OR-ing 32 folds ASCII capitals onto small letters for a single range test, and any non-ASCII
    // code point counts as part of a word.
    return c >= 0x80 || c == '_' || (c >= '0' && c <= '9') || ((c | 32) >= 'a' && (c | 32) <= 'z');
}

} // namespace

std::string Utf8ToUpper(std::string_view text) {
    return MapChars(text, ToUpper);
}

std::string Utf8ToLower(std::string_view text) {
    return MapChars(text, ToLower);
}

// ---- positions -------------------------------------------------------------------------------------------

size_t TTextEditCore::NextChar(size_t pos) const {
    if (pos >= FText.size()) return FText.size();
    if (IsBreakAt(pos)) return pos + 2;
    DecodeUtf8(FText, pos);
    return pos;
}

size_t TTextEditCore::PrevChar(size_t pos) const {
    if (pos == 0) return 0;
    pos = std::min(pos, FText.size());
    // A \r\n pair just before pos is stepped back over as one position.
    if (pos >= 2 && IsBreakAt(pos - 2)) return pos - 2;
    // The lead byte before the continuation bytes that end at `pos`, when it decodes to exactly them; a
    // malformed byte stands alone.
    size_t lead = pos - 1;
    // For example, with "é" stored as C3 A9 and pos 2, lead moves back to 0, decoding from 0 ends
    // at 2, and 0 is returned.
    while (lead > 0 && pos - lead < 4 && (static_cast<unsigned char>(FText[lead]) & 0xC0) == 0x80)
        --lead;
    size_t end = lead;
    DecodeUtf8(FText, end);
    if (end == pos) return lead;
    return pos - 1;
}

// Walks from the start by NextChar and returns the last boundary not past pos, so a position
// between \r and \n snaps back to the \r. Each call scans the text up to pos.
size_t TTextEditCore::Snap(size_t pos) const {
    pos = std::min(pos, FText.size());
    size_t p = 0;
    while (p < pos) {
        size_t next = NextChar(p);
        if (next > pos) return p;
        p = next;
    }
    return p;
}

size_t TTextEditCore::CharIndex(size_t offset) const {
    return Utf8Length(std::string_view(FText).substr(0, std::min(offset, FText.size())));
}

size_t TTextEditCore::OffsetOfChar(size_t charIndex) const {
    return Utf8Offset(FText, charIndex);
}

namespace {
// Past the end it yields 0, which IsWordChar rejects, so the word loops stop there.
char32_t CharAt(const std::string& text, size_t pos) {
    return pos < text.size() ? DecodeUtf8(text, pos) : 0;
}
} // namespace

size_t TTextEditCore::NextWord(size_t pos) const {
    size_t end = FText.size();
    // In "ab, cd" starting at 0, the first loop skips "ab" to 2 and the second skips ", " to 4,
    // stopping early at any break.
    if (pos >= end) return end;
    if (IsBreakAt(pos)) return pos + 2;
    while (pos < end && IsWordChar(CharAt(FText, pos)))
        pos = NextChar(pos);
    while (pos < end && !IsBreakAt(pos) && !IsWordChar(CharAt(FText, pos)))
        pos = NextChar(pos);
    return pos;
}

size_t TTextEditCore::PrevWord(size_t pos) const {
    if (pos == 0) return 0;
    if (pos >= 2 && IsBreakAt(pos - 2)) return pos - 2;
    // This mirrors NextWord. In "ab, cd", starting at 6 skips "cd" back to 4, and starting at 4
    // skips ", " and then "ab" back to 0.
    while (pos > 0 && !IsBreakAt(PrevChar(pos)) && !IsWordChar(CharAt(FText, PrevChar(pos))))
        pos = PrevChar(pos);
    while (pos > 0 && IsWordChar(CharAt(FText, PrevChar(pos))))
        pos = PrevChar(pos);
    return pos;
}

void TTextEditCore::WordAt(size_t pos, size_t& start, size_t& end) const {
    pos = Snap(pos);
    start = end = pos;
    // At the end or on a break, the result is the word ending at pos if there is one, else an
    // empty range at pos.
    if (pos >= FText.size() || IsBreakAt(pos)) {
        if (pos > 0 && IsWordChar(CharAt(FText, PrevChar(pos)))) start = PrevWord(pos);
        return;
    }
    bool word = IsWordChar(CharAt(FText, pos));
    // Extends over the run of the same class as the character at pos, word or non-word, and never
    // crosses a break.
    auto same = [&](size_t p) { return !IsBreakAt(p) && IsWordChar(CharAt(FText, p)) == word; };
    while (start > 0 && same(PrevChar(start)))
        start = PrevChar(start);
    while (end < FText.size() && same(end))
        end = NextChar(end);
}

// ---- text and selection ----------------------------------------------------------------------------------

std::string TTextEditCore::ReplaceAll(std::string text) {
    // Records the whole old text as replaced and hands the old text back by swap, which Undo uses
    // to exchange snapshots. Caret and anchor are left for the caller to reset or snap.
    FLastChange = {0, FText.size(), text.size()};
    ++FChangeCount;
    std::swap(FText, text);
    return text;
}

void TTextEditCore::SetText(std::string_view text) {
    ReplaceAll(Normalized(text));
    // Loading text is not an edit, so the undo snapshot, the typing run and the modified flag are
    // all reset.
    FCaret = FAnchor = 0;
    FHasUndo = false;
    FTyping = false;
    FModified = false;
}

void TTextEditCore::Select(size_t anchor, size_t caret) {
    FAnchor = Snap(anchor);
    FCaret = Snap(caret);
    FTyping = false;
}

void TTextEditCore::SetCharCase(TEditCharCase value) {
    // Set first so that Normalized applies the new case. The conversion takes no undo snapshot and
    // leaves FModified as it was.
    FCharCase = value;
    std::string converted = Normalized(FText);
    if (converted == FText) return;
    const bool sameLength = converted.size() == FText.size();
    ReplaceAll(std::move(converted));
    if (!sameLength) Select(FAnchor, FCaret); // a letter changed its length: keep the caret on a boundary
}

std::string TTextEditCore::Normalized(std::string_view text) const {
    // A NUL is a character like another: the text shown is the whole text a field or the code gave.
    std::string out;
    if (FMultiLine) {
        // Every break the user or code brings (\n, \r or \r\n) becomes the platform's \r\n.
        // Long memo texts are copied a line at a time, the breaks found by the library's fast search.
        out.reserve(text.size());
        // Tracing "a\rb\r\nc\n": the lone \r gives i = 2, the \r\n pair is consumed in one step
        // giving i = 5, and the final \n gives i = 7, producing "a\r\nb\r\nc\r\n".
        size_t cr = text.find('\r'), lf = text.find('\n');
        for (size_t i = 0;;) {
            const size_t end = std::min({cr, lf, text.size()});
            out.append(text, i, end - i);
            if (end == text.size()) break;
            out += "\r\n";
            i = end + (end == cr && lf == end + 1 ? 2 : 1);
            if (cr < i) cr = text.find('\r', i);
            if (lf < i) lf = text.find('\n', i);
        }
    } else {
        // A single line keeps the text before its first break.
        out = text.substr(0, text.find_first_of("\r\n"));
    }
    switch (FCharCase) {
    case ecUpperCase: return Utf8ToUpper(out);
    case ecLowerCase: return Utf8ToLower(out);
    case ecNormal: break;
    }
    return out;
}

// ---- editing ---------------------------------------------------------------------------------------------

bool TTextEditCore::Replace(size_t start, size_t end, std::string_view text, bool typingRun) {
    std::string insert = Normalized(text);
    if (FMaxLength > 0) {
        // Counts are in characters. With MaxLength 10, an 8-character text and 3 selected
        // characters, kept is 5 and room is 5, so a 7-character insert is cut at the offset of its
        // fifth character.
        size_t kept = Utf8Length(FText) - Utf8Length(std::string_view(FText).substr(start, end - start));
        size_t room = kept >= size_t(FMaxLength) ? 0 : size_t(FMaxLength) - kept;
        if (Utf8Length(insert) > room) insert.resize(Utf8Offset(insert, room));
    }
    // When nothing is inserted and nothing removed, undo and the change counter are left
    // untouched.
    if (insert.empty() && start == end) return false;
    // A new snapshot is taken unless this continues a typing run, so typing "abc" and then calling
    // Undo removes all three characters.
    if (!(typingRun && FTyping && FHasUndo)) {
        FUndoText = FText;
        FUndoCaret = FCaret;
        FUndoAnchor = FAnchor;
        FHasUndo = true;
    }
    FText.replace(start, end - start, insert);
    FLastChange = {start, end, start + insert.size()};
    ++FChangeCount;
    FCaret = FAnchor = start + insert.size();
    FTyping = typingRun;
    FModified = true;
    return true;
}

bool TTextEditCore::Type(char32_t ch) {
    if (FReadOnly) return false;
    // Enter becomes \r\n. In a single-line edit Normalized drops it, so the call only deletes a
    // selection, or returns false if there is none.
    std::string text = ch == '\r' ? std::string("\r\n") : Utf8Encode(ch);
    return Replace(SelStart(), SelEnd(), text, true);
}

bool TTextEditCore::InsertText(std::string_view text) {
    if (FReadOnly) return false;
    return Replace(SelStart(), SelEnd(), text, false);
}

bool TTextEditCore::DeleteBack() {
    if (FReadOnly) return false;
    if (HasSelection()) return Replace(SelStart(), SelEnd(), {}, false);
    if (FCaret == 0) return false;
    // PrevChar makes this remove a whole \r\n pair or a whole multi-byte character.
    return Replace(PrevChar(FCaret), FCaret, {}, false);
}

bool TTextEditCore::DeleteForward() {
    if (FReadOnly) return false;
    if (HasSelection()) return Replace(SelStart(), SelEnd(), {}, false);
    if (FCaret >= FText.size()) return false;
    return Replace(FCaret, NextChar(FCaret), {}, false);
}

bool TTextEditCore::Clear() {
    if (FReadOnly || !HasSelection()) return false;
    return Replace(SelStart(), SelEnd(), {}, false);
}

void TTextEditCore::Copy() const {
    if (HasSelection()) SetClipboardText(SelText());
}

bool TTextEditCore::Cut() {
    // A read-only control neither copies nor deletes here, although Copy alone still works.
    if (FReadOnly || !HasSelection()) return false;
    Copy();
    return Clear();
}

bool TTextEditCore::Paste() {
    return InsertText(GetClipboardText());
}

bool TTextEditCore::Undo() {
    if (FReadOnly || !FHasUndo) return false;
    // The snapshot now holds the undone state and FHasUndo stays set, so calling Undo again
    // restores it. FModified is set even if the text returns to what was loaded.
    FUndoText = ReplaceAll(std::move(FUndoText));
    std::swap(FCaret, FUndoCaret);
    std::swap(FAnchor, FUndoAnchor);
    FTyping = false;
    FModified = true;
    return true;
}
