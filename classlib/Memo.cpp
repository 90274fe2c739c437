/*
 * Keeps a multi-line edit's text and its line list in step, and lays out, scrolls and handles keys
 * for the memo's view. TMemoStrings holds no lines of its own: each read splits the memo's current
 * text at its line breaks, and each change rebuilds the whole text and sets it back, so every list
 * operation costs a pass over the text. TCustomMemo breaks the text into visual lines, wrapping at
 * blanks when word wrap is on. ViewChanged keeps the window's native scroll bars in step with the
 * view. DefaultHandler turns scroll, wheel and dialog-code messages into view moves, and EditKey
 * and EditChar add line, page, Return and Tab keys to the edit's own handling.
 */
#include "classlib/Memo.h"

#include "classlib/SysUtils.h"
#include "platform/FontEngine.h"
#include "platform/ScrollBar.h"

#include <algorithm>

namespace {
// Lines moved for each wheel notch of 120 delta units.
constexpr int WheelLines = 3;
} // namespace

// ---- lines -----------------------------------------------------------------------------------------------

std::vector<std::string> TMemoStrings::Split() const {
    std::vector<std::string> lines;
    std::string_view text = FMemo.Text();
    // Empty text gives no lines, and a break at the very end adds no empty line after it: with the
    // break written <br>, "a<br>b" gives ["a","b"] and "a<br>" gives only ["a"].
    while (!text.empty()) {
        size_t br = text.find(sLineBreak);
        lines.emplace_back(text.substr(0, br));
        // The last piece has no break after it: find returned npos, and substr took the rest of
        // the text.
        if (br == std::string_view::npos) break;
        text.remove_prefix(br + sLineBreak.size());
    }
    return lines;
}

// Joins the lines with a break between each pair and none after the last, so ["a","b"] becomes
// "a<br>b" and an empty list becomes empty text.
void TMemoStrings::Store(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += sLineBreak;
        text += lines[i];
    }
    FMemo.SetText(text);
}

int TMemoStrings::Count() const {
    // Splits the whole text on each call, so a loop over Count and Strings costs one split per
    // step.
    return int(Split().size());
}

std::string TMemoStrings::Get(int index) const {
    std::vector<std::string> lines = Split();
    // The index must lie in [0, Count).
    if (index < 0 || index >= int(lines.size())) IndexError(index);
    return lines[size_t(index)];
}

void TMemoStrings::Put(int index, const std::string& s) {
    std::vector<std::string> lines = Split();
    if (index < 0 || index >= int(lines.size())) IndexError(index);
    lines[size_t(index)] = s;
    // The whole text is rebuilt by Store, with no break after the last line.
    Store(lines);
}

void TMemoStrings::Insert(int index, const std::string& s) {
    std::vector<std::string> lines = Split();
    // Here the index may equal Count, which appends a line.
    if (index < 0 || index > int(lines.size())) IndexError(index);
    // An appended line goes after a break of its own: a text that ends in an empty line keeps it.
    if (index == int(lines.size()) && !FMemo.Text().empty()) return FMemo.SetText(FMemo.Text() + std::string(sLineBreak) + s);
    // Other positions, and an append to empty text, go through the split list: inserting "x" at 0
    // into "a<br>b" gives "x<br>a<br>b".
    lines.insert(lines.begin() + index, s);
    Store(lines);
}

void TMemoStrings::Delete(int index) {
    std::vector<std::string> lines = Split();
    if (index < 0 || index >= int(lines.size())) IndexError(index);
    lines.erase(lines.begin() + index);
    Store(lines);
}

void TMemoStrings::Clear() {
    // Empty text, so Count becomes 0.
    FMemo.SetText({});
}

void TMemoStrings::SetText(std::string_view text) {
    FMemo.SetText(std::string(text));
}

void TMemoStrings::Assign(const TPersistent* source) {
    auto* other = dynamic_cast<const TStrings*>(source);
    // A source that is not a TStrings, or this list itself, goes to TStrings::Assign.
    if (!other || other == this) return TStrings::Assign(source);
    std::string text;
    for (int i = 0; i < other->Count(); ++i) {
        const std::string line = other->Strings(i);
        // Each added line would end at a NUL, and one added to an empty text would become the whole text.
        const std::string_view kept = std::string_view(line).substr(0, line.find('\0'));
        if (!text.empty()) text += sLineBreak;
        text += kept;
    }
    FMemo.SetText(text);
}

// ---- the memo --------------------------------------------------------------------------------------------

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner, true) {
    SetBounds(0, 0, 185, 89);
    SetAutoSelect(false);
}

// The defaults given here match the field initializers in the class.
void TCustomMemo::PublishProperties(TPublisher<TCustomMemo>& p) {
    p.Strings("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines)
        .Enum("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars, ssNone)
        .Boolean("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap, true)
        .Boolean("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns, true)
        .Boolean("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs, false)
        .Enum("Alignment", &TCustomMemo::Alignment, &TCustomMemo::SetAlignment, taLeftJustify);
}

DWORD TCustomMemo::ScrollStyleBits() const {
    // Maps the scroll style to window style bits; a value outside the four cases gives none.
    switch (FScrollBars) {
    case ssNone: return 0;
    case ssHorizontal: return WS_HSCROLL;
    case ssVertical: return WS_VSCROLL;
    case ssBoth: return WS_HSCROLL | WS_VSCROLL;
    }
    return 0;
}

void TCustomMemo::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    // Scroll bits for a window about to be made; SetScrollBars covers a window that already
    // exists.
    params.Style |= ScrollStyleBits();
}

void TCustomMemo::SetScrollBars(TScrollStyle value) {
    if (FScrollBars == value) return;
    FScrollBars = value;
    // Without a window only the field changes, and CreateParams applies it when the window is
    // made.
    if (!HandleAllocated()) return;
    // The style changes in place: the window, its text and its view stay.
    DWORD style = GetWindowStyle(Handle()) & ~DWORD(WS_HSCROLL | WS_VSCROLL);
    SetWindowStyle(Handle(), style | ScrollStyleBits());
    InvalidateLayout();
}

void TCustomMemo::SetWordWrap(bool value) {
    if (FWordWrap == value) return;
    FWordWrap = value;
    InvalidateLayout();
    Invalidate();
}

// ---- layout ----------------------------------------------------------------------------------------------

void TCustomMemo::BuildLines(std::vector<TVisualLine>& lines) {
    // Each visual line is a [start, end) byte range of the text, with the break left out. Without
    // wrapping, "ab<br>cd" gives {0,2} and {2+n,4+n} for a break n bytes long, and a text ending
    // in a break ends with an empty range at its end.
    const std::string& text = Core().Text();
    int width = TextArea().Width();
    size_t start = 0;
    while (true) {
        size_t br = text.find(sLineBreak, start);
        size_t end = br == std::string::npos ? text.size() : br;
        if (FWordWrap)
            WrapLine(start, end, width, lines);
        else
            lines.push_back({start, end});
        if (br == std::string::npos) break;
        start = br + sLineBreak.size();
    }
}

// Breaks one line of text after the last blank that fits, or inside a word longer than the width.
void TCustomMemo::WrapLine(size_t start, size_t end, int width, std::vector<TVisualLine>& lines) {
    const std::string& text = Core().Text();
    const TFontDesc font = Font()->Desc();
    TFontEngine& engine = TFontEngine::Instance();
    do {
        // A piece that fits whole ends the line; it also ends the loop for the last piece.
        if (TextWidthOf(start, end) <= width) {
            lines.push_back({start, end});
            return;
        }
        // Text widths add up character by character, so the line is measured once, not once per character.
        size_t fit = start, lastBreak = start;
        int fitWidth = 0;
        // With 10-pixel characters and a width of 60, "aaaa bbbbbbbb" stops after "aaaa b" with
        // fit 6 and lastBreak 5, so "aaaa " is cut; the next pass fits "bbbbbb" with no blank,
        // cuts at 6, and "bb" then fits whole.
        for (size_t p = start; p < end;) {
            size_t next = Core().NextChar(p);
            fitWidth += engine.TextWidth(font, std::string_view(text).substr(p, next - p));
            if (fitWidth > width) break;
            fit = next;
            // The blank stays at the end of the line it follows, and the next line starts after
            // it.
            if (text[p] == ' ' || text[p] == '\t') lastBreak = next;
            p = next;
        }
        // At least one character per line, however narrow the memo.
        size_t cut = lastBreak > start ? lastBreak : std::min(std::max(fit, Core().NextChar(start)), end);
        lines.push_back({start, cut});
        start = cut;
    } while (start < end);
}

// ---- scrolling -------------------------------------------------------------------------------------------

void TCustomMemo::ViewChanged() {
    if (!HandleAllocated()) return;
    int visible = VisibleLineCount();
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) {
        // Vertical range from 0 to the last visual line, paged by the visible line count: 50 lines
        // with 10 visible give 0 to 49 with page 10. SIF_DISABLENOSCROLL keeps the bar shown but
        // disabled when everything fits.
        SCROLLINFO info{SIF_ALL | SIF_DISABLENOSCROLL, 0, std::max(LineCount() - 1, 0), UINT(visible),
                        FirstVisibleLine(), 0};
        SetScrollInfo(Handle(), SB_VERT, info, true);
    }
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) {
        int width = TextArea().Width();
        // In pixels, the range is at least the text area's width, so the page never exceeds it: a
        // widest line of 800 in a 300-pixel area gives 0 to 800 with page 300.
        SCROLLINFO info{SIF_ALL | SIF_DISABLENOSCROLL, 0, std::max(WidestLine(), width - 1), UINT(width),
                        ScrollX(), 0};
        SetScrollInfo(Handle(), SB_HORZ, info, true);
    }
}

void TCustomMemo::Scroll(int bar, WPARAM request) {
    bool vertical = bar == SB_VERT;
    int pos = vertical ? FirstVisibleLine() : ScrollX();
    // A line step is one visual line vertically, or the font's average character width
    // horizontally, and at least 1 pixel.
    int line = vertical ? 1 : std::max(TFontEngine::Instance().Metrics(Font()->Desc()).AveCharWidth, 1);
    // A page is one line less than the visible count, so one line stays on screen, or the whole
    // text width horizontally.
    int page = vertical ? std::max(VisibleLineCount() - 1, 1) : std::max(TextArea().Width(), 1);
    int highest = vertical ? MaxTopLine() : MaxScrollX();
    const std::optional<int> requested = RequestedScrollPos(request, pos, line, page, highest);
    // With no position from RequestedScrollPos the view stays; otherwise only the scrolled axis
    // moves.
    if (!requested) return;
    if (vertical)
        ScrollTo(*requested, ScrollX());
    else
        ScrollTo(FirstVisibleLine(), *requested);
}

// ---- messages --------------------------------------------------------------------------------------------

void TCustomMemo::DefaultHandler(TMessage& m) {
    if (!HandleAllocated()) return TCustomEdit::DefaultHandler(m);
    switch (m.Msg) {
    case WM_GETDLGCODE:
        // The edit's own answer comes first, then the bits that keep Return and Tab for the memo
        // instead of the dialog.
        TCustomEdit::DefaultHandler(m);
        if (FWantReturns) m.Result |= DLGC_WANTALLKEYS;
        if (FWantTabs) m.Result |= DLGC_WANTTAB;
        return;
    case WM_VSCROLL: return Scroll(SB_VERT, m.WParam);
    case WM_HSCROLL: return Scroll(SB_HORZ, m.WParam);
    case WM_MOUSEWHEEL:
        // A delta of +120 moves the top line up by 3 and -240 moves it down by 6; the division
        // truncates, so 40 units move it by 1.
        ScrollTo(FirstVisibleLine() - GET_WHEEL_DELTA_WPARAM(m.WParam) * WheelLines / 120, ScrollX());
        m.Result = 0;
        return;
    }
    TCustomEdit::DefaultHandler(m);
}

bool TCustomMemo::EditKey(WORD key, bool shift, bool ctrl) {
    // Up, Down, PageUp and PageDown move the caret by visual lines at the x that GoalX gives,
    // extending the selection with Shift; other keys return false and are left to the edit.
    int line = CaretLine();
    int pageLines = std::max(VisibleLineCount() - 1, 1);
    auto moveToLine = [&](int target, int newTop) {
        target = std::clamp(target, 0, LineCount() - 1);
        MoveCaretTo(PosAtX(target, GoalX()), shift, true);
        // A negative newTop leaves the top line alone, and only the caret is brought into view.
        if (newTop >= 0) ScrollTo(newTop, ScrollX());
        ScrollCaretIntoView();
    };
    switch (key) {
    case VK_UP: moveToLine(line - 1, -1); return true;
    case VK_DOWN: moveToLine(line + 1, -1); return true;
    case VK_PRIOR: moveToLine(line - pageLines, std::max(FirstVisibleLine() - pageLines, 0)); return true;
    case VK_NEXT: moveToLine(line + pageLines, FirstVisibleLine() + pageLines); return true;
    case VK_TAB:
        // Without WantTabs the Tab key still moves the focus, as the dialog would have done.
        if (!FWantTabs && !ctrl)
            if (TCustomForm* form = ParentForm()) form->Perform(CM_DIALOGKEY, VK_TAB, 0);
        return true;
    }
    return false;
}

bool TCustomMemo::EditChar(char32_t ch) {
    // Return and Tab are taken here whether wanted or not, so unwanted ones are dropped instead of
    // typed; TextEdited follows only when Type reports a change.
    if (ch == '\r') {
        if (FWantReturns && Core().Type('\r')) TextEdited();
        return true;
    }
    if (ch == '\t') {
        if (FWantTabs && Core().Type('\t')) TextEdited();
        return true;
    }
    return false;
}
