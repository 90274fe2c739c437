/*
 * Checks the multi-line edit control in a shown form. Keys and text go in through the host's
 * simulated input, and a Pump follows before any lines, text or scroll information are read back.
 * SetUp gives every test a focused memo with a vertical bar. Info reads a bar's range, page and
 * position from the window, and Visible gives the number of whole lines the client area holds. The
 * tests cover scrolling in lines and in pixels, word wrap, line lists with empty lines, key
 * handling, the order of notifications, layout kept across edits against a fresh layout, and
 * alignment judged by screen pixels.
 */
#include "ControlsTestSupport.h"
#include "classlib/Memo.h"
#include "classlib/RegisterEditControls.h"
#include "platform/FontEngine.h"
#include "platform/Color.h"
#include "platform/ScrollBar.h"
#include "platform/Utf8.h"

#include <random>

namespace {

class MemoTest : public TControlsTest {
  protected:
    // The edit classes are registered before the memo is made, and the focus plus a Pump leave it
    // ready for typed keys, which the tests send without focusing it again.
    void SetUp() override {
        TControlsTest::SetUp();
        RegisterEditControlsClasses();
        FForm = ShownForm();
        FMemo = Make<TMemo>(FForm, {10, 10, 210, 110});
        FMemo->SetScrollBars(ssVertical);
        FMemo->SetFocus();
        Pump();
    }
    // SIF_ALL asks for range, page and position in one call, so each check reads a consistent set.
    SCROLLINFO Info(int bar) {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        GetScrollInfo(FMemo->Handle(), bar, info);
        return info;
    }
    // Return is pressed before every line but the first, so count lines get count - 1 breaks and
    // no trailing empty line. For example, 3 gives "riga 0".."riga 2", with the caret at the end
    // of the last one.
    void TypeLines(int count) {
        for (int i = 0; i < count; ++i) {
            if (i) FHost.KeyPress(VK_RETURN);
            FHost.TypeText("riga " + std::to_string(i));
        }
        Pump();
    }
    // The integer division drops a partly shown last line; for example, a client height of 100
    // with a 16-pixel line gives 6.
    int Visible() { return FMemo->ClientHeight() / TFontEngine::Instance().Metrics(FMemo->Font()->Desc()).Height; }

    TForm* FForm = nullptr;
    TMemo* FMemo = nullptr;
};

// Thirty lines give a range of 0..29, one per line, and a page of the whole visible lines. Because
// the caret sits on the last line, the view must end there.
TEST_F(MemoTest, TypedLinesKeepLinesAndTheVerticalScrollInformationInStep) {
    TypeLines(30);
    ASSERT_EQ(FMemo->Lines()->Count(), 30);
    EXPECT_EQ(FMemo->Lines()->Strings(29), "riga 29");
    // Lines are joined by CR LF, so the first 14 characters are 6 + 2 + 6: two lines and one
    // break.
    EXPECT_EQ(FMemo->Text().substr(0, 14), "riga 0\r\nriga 1");
    SCROLLINFO info = Info(SB_VERT);
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 29);
    EXPECT_EQ(int(info.nPage), Visible());
    EXPECT_EQ(info.nPos, 30 - Visible()); // the caret's line is the last one shown
    // The memo's first visible line and the bar's position must be the same value.
    EXPECT_EQ(FMemo->FirstVisibleLine(), info.nPos);

    // MAKEWPARAM puts the wanted position in the high word, next to the SB_THUMBPOSITION code.
    SendMessage(FMemo->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
    EXPECT_EQ(FMemo->FirstVisibleLine(), 7);
    EXPECT_EQ(Info(SB_VERT).nPos, 7);
    SendMessage(FMemo->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Info(SB_VERT).nPos, 8);
    SendMessage(FMemo->Handle(), WM_VSCROLL, SB_PAGEUP, 0);
    // Page Up moves one line less than a page and stops at 0; with 6 visible lines, it goes from 8
    // to 3.
    EXPECT_EQ(Info(SB_VERT).nPos, std::max(8 - (Visible() - 1), 0));
    SendMessage(FMemo->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(Info(SB_VERT).nPos, 30 - Visible());
    SendMessage(FMemo->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 500), 0); // past the end: clamped
    EXPECT_EQ(Info(SB_VERT).nPos, 30 - Visible());
    SendMessage(FMemo->Handle(), WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(FMemo->FirstVisibleLine(), 0);

    // A wheel delta of -120 is one notch towards the user; the check expects it to scroll three
    // lines from the top.
    FHost.Wheel(FMemo->ClientToScreen({20, 20}), -120);
    Pump();
    EXPECT_EQ(FMemo->FirstVisibleLine(), 3);
    // Ctrl+Home puts the caret on the first line, and Page Down then moves it down one page less a
    // line, to line Visible() - 1.
    FHost.KeyDown(VK_CONTROL);
    FHost.KeyPress(VK_HOME);
    FHost.KeyUp(VK_CONTROL);
    FHost.KeyPress(VK_NEXT);
    Pump();
    EXPECT_EQ(FMemo->CaretLine(), Visible() - 1);
}

// Hiding and showing the memo, and changing its bars, must keep both the text and the top line.
TEST_F(MemoTest, ScrollPositionSurvivesHidingAndAChangeOfScrollBars) {
    TypeLines(40);
    SendMessage(FMemo->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 12), 0);
    FMemo->Hide();
    Pump();
    FMemo->Show();
    Pump();
    EXPECT_EQ(FMemo->FirstVisibleLine(), 12);
    EXPECT_EQ(Info(SB_VERT).nPos, 12);

    // The text is saved so the bar change can be shown to leave it untouched.
    std::string text = FMemo->Text();
    FMemo->SetScrollBars(ssBoth);
    Pump();
    EXPECT_EQ(FMemo->Text(), text);
    EXPECT_EQ(FMemo->FirstVisibleLine(), 12);
    EXPECT_EQ(Info(SB_VERT).nPos, 12);
    // The new style bit shows the horizontal bar was really added to the window.
    EXPECT_TRUE(GetWindowStyle(FMemo->Handle()) & WS_HSCROLL);
    // rgstate[0] holds the state of the bar as a whole.
    SCROLLBARINFO bar;
    GetScrollBarInfo(FMemo->Handle(), OBJID_HSCROLL, bar);
    EXPECT_EQ(bar.rgstate[0], DWORD(STATE_SYSTEM_UNAVAILABLE)); // short lines: nothing to scroll sideways

    // With no bars there is no scroll information left to read, yet the top line still holds.
    FMemo->SetScrollBars(ssNone);
    EXPECT_FALSE(GetWindowStyle(FMemo->Handle()) & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(FMemo->FirstVisibleLine(), 12);
}

// Without word wrap, the horizontal range is in pixels. nMax equals the width of the widest line
// in the memo's font, and the page lies between 100 and the client width.
TEST_F(MemoTest, HorizontalScrollIsInPixelsWithoutWordWrap) {
    FMemo->SetWordWrap(false);
    FMemo->SetScrollBars(ssHorizontal);
    FMemo->Lines()->Add(std::string(100, 'w'));
    FMemo->Lines()->Add("corta");
    ASSERT_EQ(FMemo->LineCount(), 2);
    // The width is measured with the same engine and font description as the memo uses, so nMax
    // must match it exactly.
    int widest = TFontEngine::Instance().TextWidth(FMemo->Font()->Desc(), std::string(100, 'w'));
    SCROLLINFO info = Info(SB_HORZ);
    EXPECT_EQ(info.nMax, widest);
    EXPECT_GT(int(info.nPage), 100);
    EXPECT_LT(int(info.nPage), FMemo->ClientWidth());
    // The position is taken in pixels, so ScrollX reads back 40 exactly.
    SendMessage(FMemo->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), 0);
    EXPECT_EQ(FMemo->ScrollX(), 40);
    EXPECT_EQ(Info(SB_HORZ).nPos, 40);

    // A horizontal bar scrolls long lines: WordWrap wraps them only once the bar is gone.
    FMemo->SetWordWrap(true);
    EXPECT_EQ(FMemo->LineCount(), 2);
    EXPECT_EQ(FMemo->ScrollX(), 40);
    // Both bars still include the horizontal one, so the long line stays unwrapped.
    FMemo->SetScrollBars(ssBoth);
    EXPECT_EQ(FMemo->LineCount(), 2);
    // Dropping the horizontal bar makes the wrap take effect. The long line becomes several visual
    // lines and the sideways scroll resets, while Lines keeps its two logical lines.
    FMemo->SetScrollBars(ssVertical);
    EXPECT_GT(FMemo->LineCount(), 2);
    EXPECT_EQ(FMemo->ScrollX(), 0);
    EXPECT_EQ(FMemo->Lines()->Count(), 2);

    // Narrower than a character, and with empty lines: one character a line, nothing lost.
    FMemo->Lines()->SetText("ab\n\ncd");
    // At 3 pixels wide, each character gets a visual line and the empty line keeps one: a, b,
    // empty, c, d makes 5.
    FMemo->SetWidth(3);
    Pump();
    EXPECT_EQ(FMemo->LineCount(), 5);
    // The bare LF breaks given to SetText come back as CR LF in Text.
    EXPECT_EQ(FMemo->Text(), "ab\r\n\r\ncd");
}

// Copied, added and inserted lines keep empty entries, including consecutive ones, in both Count
// and Text.
TEST_F(MemoTest, LinesAssignedOrAddedKeepTheirEmptyLines) {
    TStringList source;
    for (const char* line : {"Titolo", "", "primo paragrafo", "", "", "secondo"})
        source.Add(line);
    FMemo->SetLines(&source);
    EXPECT_EQ(FMemo->Lines()->Count(), 6);
    // Six lines are joined by five CR LF, and no break follows the last line.
    EXPECT_EQ(FMemo->Text(), "Titolo\r\n\r\nprimo paragrafo\r\n\r\n\r\nsecondo");
    FMemo->Lines()->Add("");
    FMemo->Lines()->Add("fine");
    EXPECT_EQ(FMemo->Lines()->Count(), 8);
    EXPECT_EQ(FMemo->Lines()->Strings(6), "");
    // Inserting at 0 shifts every existing line down by one.
    FMemo->Lines()->Insert(0, "");
    EXPECT_EQ(FMemo->Lines()->Strings(0), "");
    EXPECT_EQ(FMemo->Lines()->Strings(1), "Titolo");
}

// Assigning a list and adding its lines one at a time must give the same Text and Count. The lists
// include empty ones, lists of only empty lines, stray CR and LF inside lines, and embedded NUL
// characters.
TEST_F(MemoTest, AssignedLinesGiveTheTextThatAddingThemOneByOneGives) {
    TMemo* added = Make<TMemo>(FForm, {10, 120, 210, 220});
    const std::vector<std::vector<std::string>> lists{
        {"Titolo", "", "primo", "", ""},
        {"", "", "dopo due vuote", "fine"},
        {"", ""},
        {},
        {"a\r", "\nb", "c\r\nd", std::string("e\0ignorato", 11), "f"},
        {std::string("\0tutto", 6), "g"},
    };
    for (const auto& list : lists) {
        TStringList source;
        for (const std::string& line : list) source.Add(line);
        FMemo->Lines()->Assign(&source);
        added->Lines()->Clear();
        for (const std::string& line : list) added->Lines()->Add(line);
        // PrintToString names the list that failed.
        EXPECT_EQ(FMemo->Text(), added->Text()) << testing::PrintToString(list);
        EXPECT_EQ(FMemo->Lines()->Count(), added->Lines()->Count());
    }
    // SetLines on a memo that already had lines assigned replaces them, rather than appending to
    // them.
    TStringList source;
    source.Add("x");
    source.Add("y");
    FMemo->SetLines(&source);
    EXPECT_EQ(FMemo->Text(), "x\r\ny");
}

TEST_F(MemoTest, ReturnsTabsAndReadOnly) {
    FHost.TypeText("a");
    FHost.KeyPress(VK_RETURN);
    FHost.KeyPress(VK_TAB); // WantTabs is off: no tab in the text
    FHost.TypeText("b");
    Pump();
    EXPECT_EQ(FMemo->Text(), "a\r\nb");
    // With WantTabs on, Tab inserts a character instead of being left out of the text.
    FMemo->SetWantTabs(true);
    FHost.KeyPress(VK_TAB);
    Pump();
    EXPECT_EQ(FMemo->Text(), "a\r\nb\t");
    // The three Backspaces remove the tab, the b and the break, in that order.
    FHost.KeyPress(VK_BACK);
    FHost.KeyPress(VK_BACK);
    FHost.KeyPress(VK_BACK); // the line break goes as one character
    Pump();
    EXPECT_EQ(FMemo->Text(), "a");
    // Read only blocks typed keys, but text set through Lines still goes in.
    FMemo->SetReadOnly(true);
    FHost.KeyPress(VK_RETURN);
    FHost.TypeText("z");
    Pump();
    EXPECT_EQ(FMemo->Text(), "a");
    // Mixed LF and CR LF breaks are both stored as CR LF.
    FMemo->Lines()->SetText("uno\ndue\r\ntre");
    EXPECT_EQ(FMemo->Text(), "uno\r\ndue\r\ntre");
}

} // namespace

namespace {
// The memo's window procedure is wrapped so that, at the moment WM_SETTEXT arrives, the vertical
// range is recorded. The first recorded range must already match the new text's last line index,
// so the scroll information is updated before the window text is.
TEST_F(MemoTest, TheWindowTextFollowsTheScrollInformation) {
    FMemo->SetScrollBars(ssVertical);
    std::vector<int> ranges;
    // The previous method is kept so the wrapper can chain to it, and so it can be put back at the
    // end.
    TWndMethod inherited = FMemo->WindowProc;
    FMemo->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_SETTEXT) {
            SCROLLINFO info;
            info.fMask = SIF_RANGE;
            GetScrollInfo(FMemo->Handle(), SB_VERT, info);
            ranges.push_back(info.nMax);
        }
        inherited(m);
    };
    std::string text;
    for (int i = 0; i < 40; ++i) text += "riga\r\n";
    FMemo->SetText(text);
    ASSERT_FALSE(ranges.empty());
    // LineCount is read after SetText returns and is compared with the range seen during the
    // message.
    EXPECT_EQ(ranges.front(), FMemo->LineCount() - 1) << "the new text's lines, not the old ones";
    // The wrapper captures locals by reference, so it is replaced before they go out of scope.
    FMemo->WindowProc = inherited;
}
} // namespace

namespace {
// After the control's own handling of the enabled notification, the window's enabled state must
// already match the new value: false, then true.
TEST_F(MemoTest, TheWindowIsDisabledWhileTheEnabledNotificationIsHandled) {
    std::vector<bool> seen;
    TWndMethod inherited = FMemo->WindowProc;
    FMemo->WindowProc = [&](TMessage& m) {
        // The inherited method runs first, so the recorded state is the one the control left
        // behind.
        inherited(m);
        if (m.Msg == CM_ENABLEDCHANGED) seen.push_back(IsWindowEnabled(FMemo->Handle()));
    };
    FMemo->SetEnabled(false);
    FMemo->SetEnabled(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    FMemo->WindowProc = inherited;
}
} // namespace

namespace {
// Getting the focus back must not scroll the view to the caret; only moving the caret does.
TEST_F(MemoTest, TakingTheFocusLeavesTheViewWhereItWasScrolled) {
    FMemo->SetScrollBars(ssBoth);
    FMemo->SetWordWrap(false);
    std::string text;
    // Each line is longer than the memo is wide, so the horizontal bar has a range to scroll.
    for (int i = 0; i < 40; ++i) text += "riga di un testo che va ben oltre il bordo destro del memo\r\n";
    FMemo->SetText(text);
    FMemo->SetSelStart(0);
    SendMessage(FMemo->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 12), 0);
    SendMessage(FMemo->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30), 0);
    // A second memo takes the focus away, so SetFocus on FMemo is a real change of focus.
    auto* other = Make<TMemo>(FForm, {10, 150, 210, 200});
    other->SetFocus();
    FMemo->SetFocus();
    Pump();
    EXPECT_EQ(FMemo->FirstVisibleLine(), 12) << "the caret on the first line is not brought into view";
    EXPECT_EQ(Info(SB_VERT).nPos, 12);
    EXPECT_EQ(Info(SB_HORZ).nPos, 30);
    FHost.KeyPress(VK_DOWN);
    Pump();
    EXPECT_EQ(FMemo->FirstVisibleLine(), 1) << "moving the caret brings it into view";
}
} // namespace

namespace {

// A memo that shows the lines it laid out, to set beside a layout made afresh for the same text.
class TLaidOutMemo : public TMemo {
  public:
    // Each memo of this type is made through Make, as any TMemo is.
    explicit TLaidOutMemo(TComponent* owner) : TMemo(owner) {}
    // Copies the start and end of each visual line kept by the memo, so two layouts can be
    // compared as plain values.
    std::vector<std::pair<size_t, size_t>> Layout() {
        std::vector<std::pair<size_t, size_t>> lines;
        for (const TVisualLine& line : VisualLines()) lines.emplace_back(line.Start, line.End);
        return lines;
    }
    // Discards the kept layout, so the following Layout call reads lines laid out again from the
    // whole text.
    std::vector<std::pair<size_t, size_t>> FreshLayout() {
        InvalidateLayout();
        return Layout();
    }
};

// Three hundred random edits with a fixed seed, so the same sequence runs every time. After each
// edit, the layout the memo kept up to date must equal a fresh one.
TEST_F(MemoTest, EditsLayOutTheLinesAsAFreshLayoutOfTheWholeTextDoes) {
    auto* memo = Make<TLaidOutMemo>(FForm, {10, 130, 150, 230});
    memo->SetScrollBars(ssVertical);
    // The words range from one letter to one longer than the memo is wide. "è" is two bytes in
    // UTF-8, so lengths in bytes and in characters differ.
    const char* const words[] = {"a", "di", "fuoco", "incantesimo", "x", "lunghissimamenteinterminabile", "è"};
    std::mt19937 random(29);
    // pick gives a value from 0 to count - 1.
    auto pick = [&](size_t count) { return size_t(random() % count); };
    std::string text;
    // One word in twelve is followed by a line break instead of a space.
    for (int i = 0; i < 300; ++i) text += std::string(words[pick(7)]) + (pick(12) ? " " : "\r\n");
    memo->SetText(text);
    memo->SetFocus();
    for (int step = 0; step < 300; ++step) {
        // Selection positions count characters, so the length comes from Utf8Length rather than
        // the string size; pick(length + 1) allows the caret at the very end.
        const int length = int(Utf8Length(memo->Text()));
        memo->SetSelStart(int(pick(size_t(length) + 1)));
        // Three steps in four have no selection; the others select up to 11 characters.
        memo->SetSelLength(pick(4) ? 0 : int(pick(12)));
        switch (pick(5)) {
        case 0: FHost.TypeText(pick(2) ? " " : "ab"); break;
        case 1: FHost.KeyPress(VK_BACK); break;
        case 2: FHost.KeyPress(VK_DELETE); break;
        case 3: FHost.KeyPress(VK_RETURN); break;
        case 4: memo->SetSelText(words[pick(7)] + std::string(pick(2) ? " " : "\r\n")); break;
        }
        // Every fiftieth step also undoes, so the layout is checked after an undo too.
        if (step % 50 == 49) memo->Undo();
        Pump();
        // The kept layout is read first, because FreshLayout discards it.
        const auto followed = memo->Layout();
        ASSERT_EQ(followed, memo->FreshLayout()) << "step " << step;
    }
}

// The ink of a memo's text row: its leftmost and rightmost client columns that are not the window colour.
std::pair<int, int> InkColumns(THeadlessHost& host, TCustomMemo* memo, int row) {
    // Every pixel in the row's band of one line height is scanned, and only the lowest 24 bits are
    // compared, so the top byte never counts as ink. A row with no ink gives (ClientWidth, -1).
    const int lineHeight = TFontEngine::Instance().Metrics(memo->Font()->Desc()).Height;
    int left = memo->ClientWidth(), right = -1;
    for (int y = row * lineHeight; y < (row + 1) * lineHeight; ++y)
        for (int x = 0; x < memo->ClientWidth(); ++x)
            if ((host.ScreenPixel(memo->ClientToScreen({x, y})) & 0xFFFFFF) != (ColorToPixel(clWindow) & 0xFFFFFF)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// The text is checked left aligned, then right aligned, then centred, through the painted pixels,
// the caret position, clicks and Up and Down.
TEST_F(MemoTest, AlignmentPlacesEachLineTheCaretAndTheClickInTheArea) {
    FMemo->SetScrollBars(ssNone);
    FMemo->SetText("corta\r\nuna riga un po' più lunga");
    FMemo->SetSelStart(5);
    Pump();
    const int area = FMemo->ClientWidth() - 2; // a margin of one pixel each side
    const auto [shortLeft, shortRight] = InkColumns(FHost, FMemo, 0);
    // Left aligned, the short line begins within 4 pixels of the left edge.
    EXPECT_LT(shortLeft, 4);
    // The caret at 5 stands just after "corta", a couple of pixels right of its last ink.
    EXPECT_NEAR(FMemo->CaretPos().X, shortRight + 2, 2);

    FMemo->SetAlignment(taRightJustify);
    Pump();
    const auto [rightLeft, rightRight] = InkColumns(FHost, FMemo, 0);
    // Moving the line to the right keeps its inked width.
    EXPECT_EQ(rightRight - rightLeft, shortRight - shortLeft);
    EXPECT_GT(rightRight, area - 4);
    // The caret after the last character sits exactly on the area's right end.
    EXPECT_EQ(FMemo->CaretPos().X, area) << "the caret after the line stays inside the area";
    const auto [longLeft, longRight] = InkColumns(FHost, FMemo, 1);
    EXPECT_GT(longRight, area - 4);
    // The long line also ends at the right, and it starts right of where the left-aligned line
    // began, so it fits within the area.
    EXPECT_GT(longLeft, shortLeft);

    FMemo->SetAlignment(taCenter);
    Pump();
    const auto [centreLeft, centreRight] = InkColumns(FHost, FMemo, 0);
    // Centred, the left and right ink columns add up to the area within 4 pixels, which puts their
    // middle at the area's middle.
    EXPECT_NEAR(centreLeft + centreRight, area, 4);

    // A click left of a centred line puts the caret at its start; Up keeps the column across lines.
    FHost.Click(FMemo->ClientToScreen({3, 3}));
    Pump();
    EXPECT_EQ(FMemo->SelStart(), 0);
    // A click just right of the ink gives the end of "corta", which is 5.
    FHost.Click(FMemo->ClientToScreen({centreRight + 1, 3}));
    Pump();
    EXPECT_EQ(FMemo->SelStart(), 5);
    // Down then Up comes back to 5, so the column survives lines that start at different offsets.
    FHost.KeyPress(VK_DOWN);
    FHost.KeyPress(VK_UP);
    Pump();
    EXPECT_EQ(FMemo->SelStart(), 5);
    // Typing at the kept position shows the caret really is after "corta".
    FHost.TypeText("!");
    Pump();
    EXPECT_EQ(FMemo->Lines()->Strings(0), "corta!");
}

} // namespace
