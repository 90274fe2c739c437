/*
 * Checks TTextEditCore, a text model used without a window, and the UTF-8 case-mapping functions
 * beside it. Offsets are byte positions into UTF-8 text, and stepping keeps multi-byte sequences
 * and CR LF pairs whole. The constructor's bool picks the handling of breaks: with true they all
 * become CR LF, with false normalizing keeps only the first line. Each test builds its own core,
 * so no state is shared.
 */
#include "classlib/TextEditCore.h"

#include <gtest/gtest.h>

namespace {

TEST(EditCore, CharacterStepsKeepSequencesAndLineBreaksWhole) {
    TTextEditCore core(true);
    core.SetText("a\xC3\xA8\n\xF0\x9F\x98\x80z\xA8"); // è, a line break, an emoji, a stray continuation byte
    // SetText turned the lone LF into CR LF, adding a byte: 11 in all.
    EXPECT_EQ(core.Text(), "a\xC3\xA8\r\n\xF0\x9F\x98\x80z\xA8");
    std::vector<size_t> forward{0};
    while (forward.back() < core.Text().size())
        forward.push_back(core.NextChar(forward.back()));
    // Boundaries: a at 0, è at 1 (2 bytes), the break at 3, the emoji at 5 (4 bytes), z at 9, the
    // stray byte at 10 as a step of its own, the end at 11.
    EXPECT_EQ(forward, (std::vector<size_t>{0, 1, 3, 5, 9, 10, 11}));
    std::vector<size_t> backward{core.Text().size()};
    while (backward.back() > 0)
        backward.push_back(core.PrevChar(backward.back()));
    std::reverse(backward.begin(), backward.end());
    // Stepping back from the end lands on exactly the same boundaries.
    EXPECT_EQ(backward, forward);

    core.Select(2, 2); // inside è: moved back to its start
    EXPECT_EQ(core.Caret(), 1u);
    // The caret goes after the emoji, so DeleteBack removes all four of its bytes, 5 to 9.
    core.MoveCaret(9, false);
    EXPECT_TRUE(core.DeleteBack());
    EXPECT_EQ(core.Text(), "a\xC3\xA8\r\nz\xA8");
    EXPECT_TRUE(core.DeleteBack()); // the break goes as one
    EXPECT_EQ(core.Text(), "a\xC3\xA8z\xA8");
}

TEST(EditCore, EveryKindOfBreakBecomesOnePlatformBreak) {
    const TTextEditCore memo(true), line(false);
    // LF followed by CR counts as two breaks, so "c\n\r" ends in two CR LF pairs; only CR LF is a
    // single break.
    EXPECT_EQ(memo.Normalized("\r\na\r\rb\n\nc\n\r"), "\r\na\r\n\r\nb\r\n\r\nc\r\n\r\n");
    EXPECT_EQ(memo.Normalized("abc"), "abc");
    EXPECT_EQ(memo.Normalized(""), "");
    EXPECT_EQ(memo.Normalized("\r"), "\r\n");
    EXPECT_EQ(memo.Normalized(std::string_view("a\nb\0c\nd", 7)), std::string("a\r\nb\0c\r\nd", 9)); // a NUL stays
    // The single-line core keeps only what comes before the first break.
    EXPECT_EQ(line.Normalized("ab\r\ncd"), "ab");
    std::string longText, expected;
    for (int i = 0; i < 500; ++i) {
        const std::string line = "riga " + std::to_string(i);
        longText += line;
        // Lines where i is divisible by 3 end in CR LF, the rest in LF; all must come out as CR
        // LF.
        longText += i % 3 ? "\n" : "\r\n";
        expected += line;
        expected += "\r\n";
    }
    EXPECT_EQ(memo.Normalized(longText), expected);
}

TEST(EditCore, WordsAndTheUndoOfATypingRun) {
    TTextEditCore core;
    core.SetText("l'arco  di_fuoco, città");
    // The apostrophe ends "l'", so the next word starts at 2; from there both spaces are skipped
    // to "di_fuoco" at 8.
    EXPECT_EQ(core.NextWord(0), 2u);
    EXPECT_EQ(core.NextWord(2), 8u);
    // From the end, byte 24 since à takes two bytes, the previous word is "città" at 18.
    EXPECT_EQ(core.PrevWord(core.Text().size()), 18u);
    size_t start = 0, end = 0;
    core.WordAt(10, start, end);
    // The underscore joins the word.
    EXPECT_EQ(core.Text().substr(start, end - start), "di_fuoco");
    core.WordAt(20, start, end);
    // Offset 20 lies inside "città"; the accented letter counts as part of the word.
    EXPECT_EQ(core.Text().substr(start, end - start), "città");

    core.SetText("x");
    core.MoveCaret(1, false);
    // The range covers the literal's terminating zero too; the check skips it.
    for (char32_t c : U"yz")
        if (c) core.Type(c);
    core.MoveCaret(0, false);
    // The caret move ends the y, z run, so w starts a new one.
    core.Type(U'w');
    EXPECT_EQ(core.Text(), "wxyz");
    EXPECT_TRUE(core.Undo()); // a new run after a caret move: only "w" goes
    EXPECT_EQ(core.Text(), "xyz");
    // Caret at 3, the end of "xyz".
    core.MoveCaret(3, false);
    core.Type(U'1');
    core.Type(U'2');
    EXPECT_TRUE(core.Undo()); // both characters of the run go together
    EXPECT_EQ(core.Text(), "xyz");
}

TEST(EditCore, CaseMappingCoversLatinLetters) {
    // Upper-casing leaves ſ as it is, and lower-casing leaves ×, which is not a letter.
    EXPECT_EQ(Utf8ToUpper("perché è così ÿ łódź ſ"), "PERCHÉ È COSÌ Ÿ ŁÓDŹ ſ");
    EXPECT_EQ(Utf8ToLower("PERCHÉ È COSÌ Ÿ ŁÓDŹ ×"), "perché è così ÿ łódź ×");
}

} // namespace
