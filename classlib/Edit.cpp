/*
 * A text edit control that keeps its text, selection and edit history in a core object and does
 * its own line layout, scrolling, painting and message handling on top of it. Messages reach it
 * through WndProc (mouse, font, enabled and border changes) and DefaultHandler (paint, keys,
 * characters, clipboard, window text, focus, size). Every edit goes through the core and then
 * TextEdited, which scrolls the caret into view, copies the text into the window text and fires
 * OnChange. Visual lines are cached as offset ranges with their widths, rebuilt lazily and, after
 * a single edit, only around the change. FTopLine and FScrollX hold the view and are always
 * clamped by ScrollTo.
 */
#include "classlib/Edit.h"

#include "platform/FontEngine.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace {
constexpr int TextMargin = 1; // pixels between the client edge and the text
// The codes WM_CHAR carries for Ctrl with a letter: the letter's place in the alphabet, A = 1 to Z
// = 26.
constexpr char32_t CtrlA = 1, CtrlC = 3, CtrlV = 22, CtrlX = 24, CtrlZ = 26;

// GetKeyState sets the high bit of its result while the key is down, which makes the value
// negative.
bool IsDown(int vk) {
    return GetKeyState(vk) < 0;
}
} // namespace

TCustomEdit::TCustomEdit(TComponent* owner, bool multiLine) : TWinControl(owner), FCore(multiLine) {
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetColor(clWindow);
    SetCursor(crIBeam);
}

// The value that closes each entry is the property's default; Text and OnChange have none.
void TCustomEdit::PublishProperties(TPublisher<TCustomEdit>& p) {
    p.String("Text", &TCustomEdit::Text, &TCustomEdit::SetText)
        .Integer("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0)
        .Boolean("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false)
        .Enum("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase, ecNormal)
        .Enum("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle, bsSingle)
        .Boolean("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect, true)
        .Boolean("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection, true)
        .Event("OnChange", &TCustomEdit::OnChange);
}

// ---- properties ------------------------------------------------------------------------------------------

void TCustomEdit::SetText(const std::string& value) {
    // Comparing with the normalized form means a value the core would store unchanged resets no
    // scroll and fires no OnChange.
    if (FCore.Normalized(value) == FCore.Text()) return;
    FCore.SetText(value);
    FTopLine = FScrollX = 0;
    TextEdited();
}

void TCustomEdit::SetSelStart(int value) {
    // SelStart counts characters while the core works in offsets into its text; a negative value
    // is taken as 0.
    size_t pos = FCore.OffsetOfChar(size_t(std::max(value, 0)));
    FCore.Select(pos, pos);
    ScrollCaretIntoView();
}

void TCustomEdit::SetSelLength(int value) {
    size_t start = FCore.SelStart();
    // The length also counts characters from the selection's start: start is turned into a
    // character index, the length added, and the result turned back into an offset.
    size_t end = FCore.OffsetOfChar(FCore.CharIndex(start) + size_t(std::max(value, 0)));
    FCore.Select(start, end);
    ScrollCaretIntoView();
}

void TCustomEdit::SetSelText(const std::string& value) {
    // Code replaces the selection whatever the limits of typing are.
    bool readOnly = FCore.ReadOnly();
    // The limits are saved so they can be restored once the insertion is done.
    int maxLength = FCore.MaxLength();
    FCore.SetReadOnly(false);
    FCore.SetMaxLength(0);
    bool changed = FCore.InsertText(value);
    FCore.SetReadOnly(readOnly);
    FCore.SetMaxLength(maxLength);
    // TextEdited runs only when the insertion actually changed the text.
    if (changed) TextEdited();
}

void TCustomEdit::SelectAll() {
    FCore.SelectAll();
    ScrollCaretIntoView();
}

void TCustomEdit::SetReadOnly(bool value) {
    FCore.SetReadOnly(value);
    Invalidate();
}

void TCustomEdit::SetCharCase(TEditCharCase value) {
    if (value == FCore.CharCase()) return;
    std::string before = FCore.Text();
    FCore.SetCharCase(value);
    // Changing the case can rewrite the stored text; only then is the edit reported.
    if (FCore.Text() != before) TextEdited();
}

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
    // Only two border styles exist here: anything other than bsNone becomes bsSingle.
    if (value != bsNone) value = bsSingle;
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    BorderChanged();
}

void TCustomEdit::BorderChanged() {
    // Without a handle there is nothing to update: CreateParams applies the style when the window
    // is made.
    if (!HandleAllocated()) return;
    UpdateSingleBorder(FBorderStyle == bsSingle);
    InvalidateLayout();
}

void TCustomEdit::SetHideSelection(bool value) {
    FHideSelection = value;
    Invalidate();
}

void TCustomEdit::SetAlignment(TAlignment value) {
    if (FAlignment == value) return;
    FAlignment = value;
    Invalidate();
}

// ---- the window ------------------------------------------------------------------------------------------

void TCustomEdit::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    SingleBorderParams(params, FBorderStyle == bsSingle);
}

void TCustomEdit::CreateHandleDone() {
    TWinControl::CreateHandleDone();
    // The layout depends on the client rectangle, which only now exists.
    InvalidateLayout();
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::TextEdited() {
    // The view and its scroll information first: the window text's WM_SETTEXT tells of a text laid out.
    ScrollCaretIntoView();
    // The core's own text is passed, so the WM_SETTEXT this causes is recognized by its address in
    // DefaultHandler and acknowledged without being read again.
    TWinControl::SetText(FCore.Text());
    Change();
}

void TCustomEdit::InvalidateLayout() {
    FLinesValid = false;
    // ScrollTo clamps the view against the layout it rebuilds and repaints, so a shorter or
    // narrower text cannot leave the view past its end.
    if (HandleAllocated()) ScrollTo(FTopLine, FScrollX);
}

// ---- layout ----------------------------------------------------------------------------------------------

size_t TCustomEdit::LineEnd(size_t, size_t end) {
    return end;
}

const std::vector<TCustomEdit::TVisualLine>& TCustomEdit::VisualLines() {
    // The text changed since the last layout: follow that change, which may instead mark the whole
    // layout stale.
    if (FLinesValid && FLaidOutChange != FCore.ChangeCount()) FollowTextChange();
    if (!FLinesValid) {
        FLines.clear();
        FLineWidths.clear();
        // A full layout: unchangedFrom lies past the text's end, where no line can start, so no
        // old line is reused.
        LayOutFrom(0, FCore.Text().size() + 1, 0);
        FLinesValid = true;
    }
    // The change count laid out is recorded so the next call can tell how many edits happened
    // since.
    FLaidOutChange = FCore.ChangeCount();
    return FLines;
}

size_t TCustomEdit::LaidOutLineOf(size_t pos) const {
    // The last line starting at or before the position: a caret at a wrap point belongs to the next line.
    auto it = std::upper_bound(FLines.begin(), FLines.end(), pos,
                               [](size_t p, const TVisualLine& l) { return p < l.Start; });
    return it == FLines.begin() ? 0 : size_t(it - FLines.begin()) - 1;
}

// Typing lays out only the lines around the change: a key costs the same in a long text as in a short one.
void TCustomEdit::FollowTextChange() {
    // The core reports only its last change, so only a single edit since the last layout can be
    // followed; after more, everything is laid out again.
    if (FCore.ChangeCount() != FLaidOutChange + 1) {
        FLinesValid = false;
        return;
    }
    const TTextChange& change = FCore.LastChange();
    size_t line = LaidOutLineOf(change.Start);
    // A shortened first word may now fit on the line before, when that line wrapped into this one.
    if (line > 0 && FLines[line - 1].End == FLines[line].Start) --line;
    // Text from NewEnd on is unchanged but moved by NewEnd - OldEnd. Example: 3 bytes at 10..13
    // replaced by 1 give OldEnd 13, NewEnd 11 and a shift of -2, so a new line at 20 matches the
    // old one at 22.
    LayOutFrom(line, change.NewEnd, ptrdiff_t(change.NewEnd) - ptrdiff_t(change.OldEnd));
}

void TCustomEdit::LayOutFrom(size_t firstLine, size_t unchangedFrom, ptrdiff_t shift) {
    const std::string& text = FCore.Text();
    std::vector<TVisualLine> laidOut;
    std::vector<int> widths;
    // When no old line matches, every old line from firstLine on is replaced.
    size_t kept = FLines.size(); // the first old line that stays
    // With firstLine past the cached lines, as in a full layout on an empty cache, layout starts
    // at the text's beginning.
    size_t pos = firstLine < FLines.size() ? FLines[firstLine].Start : 0;
    // Only CR LF pairs end a line; a lone CR or LF stays inside it.
    size_t br = text.find("\r\n", pos);
    while (true) {
        const size_t end = br == std::string::npos ? text.size() : br;
        const size_t cut = LineEnd(pos, end);
        laidOut.push_back({pos, cut});
        widths.push_back(TextWidthOf(pos, cut));
        // Layout ends with the last hard line; a text ending in CR LF gets an empty last line, so
        // "ab\r\n" gives {0,2} and {4,4}.
        if (cut == end && br == std::string::npos) break;
        // After a cut inside the line the next line begins at the cut; after a hard break it
        // begins past the two break bytes.
        const size_t next = cut < end ? cut : br + 2;
        // The next break is looked for only once the current hard line is finished.
        if (cut == end) br = text.find("\r\n", next);
        if (next >= unchangedFrom) {
            // From a line starting where an old one did, in text that did not change, the lines are the old.
            const size_t oldStart = size_t(ptrdiff_t(next) - shift);
            auto it = std::lower_bound(FLines.begin() + ptrdiff_t(firstLine), FLines.end(), oldStart,
                                       [](const TVisualLine& l, size_t p) { return l.Start < p; });
            if (it != FLines.end() && it->Start == oldStart) {
                kept = size_t(it - FLines.begin());
                break;
            }
        }
        pos = next;
    }
    // The old lines kept move by the change's size.
    for (size_t i = kept; i < FLines.size(); ++i) {
        FLines[i].Start = size_t(ptrdiff_t(FLines[i].Start) + shift);
        FLines[i].End = size_t(ptrdiff_t(FLines[i].End) + shift);
    }
    const auto first = ptrdiff_t(firstLine), last = ptrdiff_t(kept);
    // Old lines [firstLine, kept) are replaced by the new ones in both vectors, which stay index
    // for index in step.
    FLines.erase(FLines.begin() + first, FLines.begin() + last);
    FLines.insert(FLines.begin() + first, laidOut.begin(), laidOut.end());
    FLineWidths.erase(FLineWidths.begin() + first, FLineWidths.begin() + last);
    FLineWidths.insert(FLineWidths.begin() + first, widths.begin(), widths.end());
    // At least one line is always laid out, so the widths are never empty here.
    FWidest = *std::max_element(FLineWidths.begin(), FLineWidths.end());
}

int TCustomEdit::LineHeight() const {
    // At least 1, so the divisions by the line height can never divide by zero.
    return std::max(TFontEngine::Instance().Metrics(const_cast<TCustomEdit*>(this)->FontDesc()).Height, 1);
}

TRect TCustomEdit::TextArea() {
    // Before the window exists the control's bounds stand in for the client rectangle.
    TRect r = HandleAllocated() ? ::GetClientRect(Handle()) : TRect{0, 0, Width(), Height()};
    // BorderWidth keeps a ring free for a frame that a derived class paints.
    r.Left += BorderWidth() + TextMargin;
    r.Right -= BorderWidth() + TextMargin;
    r.Top += BorderWidth();
    r.Bottom -= BorderWidth();
    return r;
}

int TCustomEdit::VisibleLineCount() {
    // At least one line even when the area is lower than a line.
    return std::max(TextArea().Height() / LineHeight(), 1);
}

int TCustomEdit::LineOf(size_t pos) {
    VisualLines();
    return int(LaidOutLineOf(pos));
}

int TCustomEdit::LineLeft(int line) {
    if (FAlignment == taLeftJustify) return 0;
    VisualLines();
    // The caret after a right-aligned line stays inside the area.
    const int room = std::max(TextArea().Width() - 1 - FLineWidths[size_t(line)], 0);
    return FAlignment == taCenter ? room / 2 : room;
}

int TCustomEdit::TextWidthOf(size_t start, size_t end) const {
    if (end <= start) return 0;
    return TFontEngine::Instance().TextWidth(const_cast<TCustomEdit*>(this)->FontDesc(),
                                             std::string_view(FCore.Text()).substr(start, end - start));
}

int TCustomEdit::XOf(size_t pos) {
    const int index = LineOf(pos);
    const TVisualLine& line = FLines[size_t(index)];
    // A position past the line's end, such as its break, is measured to the line's end.
    return LineLeft(index) + TextWidthOf(line.Start, std::min(pos, line.End));
}

// Walks the line character by character and returns the boundary nearest x.
size_t TCustomEdit::PosAtX(int lineIndex, int x) {
    const auto& lines = VisualLines();
    // Lines above or below the text clamp to the first or last line; the layout always holds at
    // least one.
    lineIndex = std::clamp(lineIndex, 0, int(lines.size()) - 1);
    const TVisualLine line = lines[size_t(lineIndex)];
    x -= LineLeft(lineIndex);
    size_t pos = line.Start;
    int left = 0;
    while (pos < line.End) {
        size_t next = std::min(FCore.NextChar(pos), line.End);
        int right = TextWidthOf(line.Start, next);
        // Example: a character spanning 10 to 18 has its midpoint at (10 + 18 + 1) / 2 = 14; x 13
        // stays before it, x 14 goes past.
        if (x < (left + right + 1) / 2) break; // nearer the left edge of this character
        pos = next;
        left = right;
    }
    return pos;
}

size_t TCustomEdit::PosAt(TPoint client) {
    TRect area = TextArea();
    // Above the area the line is FTopLine - 1, so a drag above scrolls up; division alone would
    // truncate a small negative offset to 0.
    int line = FTopLine + (client.Y < area.Top ? -1 : (client.Y - area.Top) / LineHeight());
    // x becomes relative to the line's text, including the horizontal scroll.
    return PosAtX(line, client.X - area.Left + FScrollX);
}

TPoint TCustomEdit::CaretPos() {
    TRect area = TextArea();
    return {area.Left + XOf(FCore.Caret()) - FScrollX, area.Top + (LineOf(FCore.Caret()) - FTopLine) * LineHeight()};
}

int TCustomEdit::MaxTopLine() {
    // The top line can go down only until the last line sits at the area's bottom.
    return std::max(int(VisualLines().size()) - VisibleLineCount(), 0);
}

int TCustomEdit::MaxScrollX() {
    VisualLines();
    return std::max(FWidest + 1 - TextArea().Width(), 0); // room for the caret after the widest line
}

// ---- the view --------------------------------------------------------------------------------------------

void TCustomEdit::ScrollTo(int topLine, int scrollX) {
    // Out-of-range requests are clamped; the repaint and ViewChanged happen even when nothing
    // moved, as after a relayout.
    topLine = std::clamp(topLine, 0, MaxTopLine());
    scrollX = std::clamp(scrollX, 0, MaxScrollX());
    if (topLine != FTopLine || scrollX != FScrollX) {
        FTopLine = topLine;
        FScrollX = scrollX;
    }
    Invalidate();
    ViewChanged();
}

void TCustomEdit::ScrollCaretIntoView() {
    // The view is only adjusted once a handle exists; CreateHandleDone lays it out then.
    if (!HandleAllocated()) return;
    TRect area = TextArea();
    int top = FTopLine, x = FScrollX;
    int line = LineOf(FCore.Caret());
    int visible = VisibleLineCount();
    // The view moves vertically only as far as needed to show the caret's line.
    if (line < top) top = line;
    if (line >= top + visible) top = line - visible + 1;
    int caretX = XOf(FCore.Caret());
    int width = std::max(area.Width() - 1, 1);
    // Jump by a third of the width, as the platform does, so typing does not scroll at every character.
    if (caretX < x) x = std::max(caretX - width / 3, 0);
    // Example: width 99, scroll 0 and caret at 120 give x = 120 - 99 + 33 = 54, putting the caret
    // at 66 inside the view.
    if (caretX > x + width) x = caretX - width + width / 3;
    ScrollTo(top, x);
}

void TCustomEdit::MoveCaretTo(size_t pos, bool extend, bool vertical) {
    FCore.MoveCaret(pos, extend);
    // Horizontal moves set the goal column; vertical moves keep it so moving across short lines
    // can return to it.
    if (!vertical) FGoalX = XOf(FCore.Caret());
    ScrollCaretIntoView();
}

// ---- painting --------------------------------------------------------------------------------------------

void TCustomEdit::Paint(TDC& dc) {
    // The whole client area is filled, margins included, before text is clipped to the text area.
    TRect client = ::GetClientRect(Handle());
    dc.FillRect(client, TBrushDesc::SolidColor(Color()));
    dc.SetFont(FontDesc());
    dc.SetBkMode(TBkMode::Transparent);
    TRect area = TextArea();
    dc.IntersectClipRect(area);
    bool focused = Focused();
    // HideSelection hides the selection only while the control is unfocused.
    bool showSelection = FCore.HasSelection() && (focused || !FHideSelection);
    const auto& lines = VisualLines();
    int lh = LineHeight();
    for (int i = FTopLine, y = area.Top; i < int(lines.size()) && y < area.Bottom; ++i, y += lh)
        PaintLine(dc, i, y, showSelection);
    // The caret is a one-pixel bar, shown only when focused and nothing is selected.
    if (focused && !FCore.HasSelection()) {
        TPoint caret = CaretPos();
        dc.FillRect({caret.X, caret.Y, caret.X + 1, caret.Y + lh}, TBrushDesc::SolidColor(clWindowText));
    }
}

void TCustomEdit::PaintLine(TDC& dc, int index, int y, bool showSelection) {
    const TVisualLine& line = FLines[size_t(index)];
    int x0 = TextArea().Left - FScrollX + LineLeft(index);
    std::string_view text = std::string_view(FCore.Text()).substr(line.Start, line.End - line.Start);
    // The line is drawn in the normal color first, then drawn again clipped to the selection band
    // in the highlight color.
    dc.SetTextColor(Enabled() ? Font()->Color() : clGrayText);
    dc.TextOut(x0, y, text);
    if (!showSelection) return;
    size_t from = std::max(FCore.SelStart(), line.Start), to = std::min(FCore.SelEnd(), line.End);
    // A break is selected when the selection runs past this line's end, starts at or before it,
    // and the line is not the text's last.
    bool breakSelected = FCore.SelEnd() > line.End && FCore.SelStart() <= line.End && line.End < FCore.Text().size();
    // from > to means the selection does not touch this line.
    if (from > to || (from == to && !breakSelected)) return;
    int left = x0 + TextWidthOf(line.Start, from), right = x0 + TextWidthOf(line.Start, to);
    if (breakSelected) right += TextWidthOf(0, 0) + 4; // a selected line break shows as a small block
    TRect band{left, y, right, y + LineHeight()};
    dc.FillRect(band, TBrushDesc::SolidColor(clHighlight));
    // The saver restores the clip afterwards, so later lines are not clipped to this band.
    TDCStateSaver saver(dc);
    dc.IntersectClipRect(band);
    dc.SetTextColor(clHighlightText);
    dc.TextOut(x0, y, text);
}

// ---- messages --------------------------------------------------------------------------------------------

void TCustomEdit::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
        // A handler run by the base class may destroy the control; once the mark has expired
        // nothing may touch it.
        auto alive = AliveMark();
        TWinControl::WndProc(m);
        // A press that began a drag, and the moves of the drag, are not the edit's.
        if (!alive.expired() && !Dragging()) MouseSelect(m);
        return;
    }
    case CM_FONTCHANGED:
        TWinControl::WndProc(m);
        // A new font changes the line height and every width.
        InvalidateLayout();
        return;
    case CM_ENABLEDCHANGED:
        TWinControl::WndProc(m);
        Invalidate();
        return;
    case CM_CTL3DCHANGED:
        TWinControl::WndProc(m);
        BorderChanged();
        return;
    }
    TWinControl::WndProc(m);
}

void TCustomEdit::DefaultHandler(TMessage& m) {
    if (!HandleAllocated()) return TWinControl::DefaultHandler(m);
    switch (m.Msg) {
    case WM_PAINT:
        // With a DC in WParam the edit paints into it itself; otherwise the base class handles the
        // paint.
        if (m.WParam) {
            Paint(*reinterpret_cast<HDC>(m.WParam));
            return;
        }
        break;
    case WM_ERASEBKGND: m.Result = 1; return; // the paint fills everything
    // Tells dialog navigation to leave characters and arrow keys to the edit.
    case WM_GETDLGCODE: m.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL; return;
    case WM_KEYDOWN: return KeyDownDefault(m);
    case WM_CHAR: return CharDefault(m);
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO: return ClipboardMessage(m.Msg);
    // The window's text is the edit's own, as a C string: up to a NUL.
    case WM_GETTEXTLENGTH: m.Result = LRESULT(WindowText().size()); return;
    case WM_GETTEXT:
        m.Result = CopyTextToBuffer(WindowText(), size_t(m.WParam), reinterpret_cast<char*>(m.LParam));
        return;
    case WM_SETTEXT: {
        // The edit's own text (the core's, or the control's copy of it) told after a change: nothing to read,
        // whatever its length.
        if (m.LParam == reinterpret_cast<LPARAM>(FCore.Text().c_str()) ||
            m.LParam == reinterpret_cast<LPARAM>(Text().c_str())) {
            m.Result = 1;
            return;
        }
        // A null text is taken as empty.
        const std::string text = m.LParam ? reinterpret_cast<const char*>(m.LParam) : "";
        if (text != WindowText()) {
            // The text may have come from the core's own buffer, which SetText frees: the window stores
            // what the core now holds.
            FCore.SetText(text);
            FTopLine = FScrollX = 0;
            m.LParam = reinterpret_cast<LPARAM>(FCore.Text().c_str());
            TWinControl::DefaultHandler(m);
            // TextEdited sends the core's text back as WM_SETTEXT, which the check above
            // acknowledges, so this does not recurse.
            TextEdited();
            return;
        }
        break;
    }
    case WM_SETFOCUS:
        // The view stays where it was scrolled, as on the platform; only selecting everything moves it.
        if (FAutoSelect && !IsDown(VK_LBUTTON)) SelectAll();
        Invalidate();
        break;
    case WM_KILLFOCUS: Invalidate(); break;
    case WM_SIZE:
        TWinControl::DefaultHandler(m);
        // The new client size changes the text area, so the layout and the view are checked again.
        InvalidateLayout();
        return;
    }
    TWinControl::DefaultHandler(m);
}

void TCustomEdit::MouseSelect(TMessage& m) {
    TPoint p = LParamToPoint(m.LParam);
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
        // When the class library will not move focus here, the window still takes the keyboard
        // focus directly.
        if (GetFocus() != Handle()) {
            if (CanFocus())
                SetFocus();
            else
                ::SetFocus(Handle());
        }
        FSelecting = true;
        // Shift-click extends the selection from its anchor.
        MoveCaretTo(PosAt(p), (m.WParam & MK_SHIFT) != 0);
        break;
    case WM_LBUTTONDBLCLK: {
        size_t start = 0, end = 0;
        // A double click selects the word under the pointer, and the goal column follows its end.
        FCore.WordAt(PosAt(p), start, end);
        FCore.Select(start, end);
        FGoalX = XOf(end);
        ScrollCaretIntoView();
        break;
    }
    case WM_MOUSEMOVE:
        // Extends the selection only while the button is still held, as WParam reports.
        if (FSelecting && (m.WParam & MK_LBUTTON)) MoveCaretTo(PosAt(p), true);
        break;
    case WM_LBUTTONUP: FSelecting = false; break;
    }
}

void TCustomEdit::KeyDownDefault(TMessage& m) {
    WORD key = WORD(m.WParam);
    bool shift = IsDown(VK_SHIFT), ctrl = IsDown(VK_CONTROL);
    const auto& lines = VisualLines();
    // The caret's line is copied, because moving the caret can lay the lines out again.
    const TVisualLine line = lines[size_t(LineOf(FCore.Caret()))];
    size_t caret = FCore.Caret();
    switch (key) {
    case VK_LEFT:
        if (ctrl)
            MoveCaretTo(FCore.PrevWord(caret), shift);
        else if (FCore.HasSelection() && !shift)
            MoveCaretTo(FCore.SelStart(), false);
        else
            MoveCaretTo(FCore.PrevChar(caret), shift);
        return;
    case VK_RIGHT:
        if (ctrl)
            MoveCaretTo(FCore.NextWord(caret), shift);
        else if (FCore.HasSelection() && !shift)
            MoveCaretTo(FCore.SelEnd(), false);
        else
            MoveCaretTo(FCore.NextChar(caret), shift);
        return;
    // Home and End go to the visual line's ends, with Ctrl to the text's ends.
    case VK_HOME: MoveCaretTo(ctrl ? 0 : line.Start, shift); return;
    case VK_END: MoveCaretTo(ctrl ? FCore.Text().size() : line.End, shift); return;
    case VK_DELETE:
        // Shift+Delete cuts; Ctrl+Delete with nothing selected deletes up to the next word.
        if (shift) {
            Perform(WM_CUT);
            return;
        }
        if (ctrl && !FCore.HasSelection()) FCore.Select(caret, FCore.NextWord(caret));
        if (FCore.DeleteForward()) TextEdited();
        return;
    case VK_INSERT:
        // Ctrl+Insert copies and Shift+Insert pastes.
        if (ctrl) Perform(WM_COPY);
        if (shift) Perform(WM_PASTE);
        return;
    }
    // Keys not handled here go to the derived hook, then to the base class.
    if (!EditKey(key, shift, ctrl)) TWinControl::DefaultHandler(m);
}

void TCustomEdit::CharDefault(TMessage& m) {
    char32_t ch = char32_t(m.WParam);
    switch (ch) {
    // Shortcuts arrive as control characters and are sent as messages, so any handling of those
    // messages applies.
    case CtrlA: SelectAll(); return;
    case CtrlC: Perform(WM_COPY); return;
    case CtrlV: Perform(WM_PASTE); return;
    case CtrlX: Perform(WM_CUT); return;
    case CtrlZ: Perform(WM_UNDO); return;
    case '\b':
        if (FCore.DeleteBack()) TextEdited();
        return;
    }
    if (EditChar(ch)) return;
    if (ch < 0x20 || ch == 0x7F) return; // other control characters insert nothing
    if (FCore.Type(ch)) TextEdited();
}

// Returns true when a derived class handled the key; here nothing is.
bool TCustomEdit::EditKey(WORD, bool, bool) {
    return false;
}

bool TCustomEdit::EditChar(char32_t) {
    return false;
}

void TCustomEdit::ClipboardMessage(UINT msg) {
    bool changed = false;
    switch (msg) {
    case WM_CUT: changed = FCore.Cut(); break;
    // Copying changes no text, so nothing is reported.
    case WM_COPY: FCore.Copy(); return;
    case WM_PASTE: changed = FCore.Paste(); break;
    case WM_CLEAR: changed = FCore.Clear(); break;
    case WM_UNDO: changed = FCore.Undo(); break;
    }
    if (changed) TextEdited();
}
