/*
 * Drives a single-line edit on a shown form with simulated keyboard and mouse input, then checks
 * its text, selection, clipboard keys, undo, length limit, letter case, painting and NUL handling.
 * It also checks the properties that a layout gives an edit, a memo and a combo box. The EditTest
 * fixture makes a focused TEdit in SetUp and counts its OnChange calls in FChanges. Its helpers
 * Type, Key and Chord hand input to FHost and then call Pump, so the queued messages have been
 * handled before a test reads the result. The tests show that positions and lengths count
 * characters, not bytes: "caffè" ends with the caret at 5, although è takes two bytes.
 */
#include "ControlsTestSupport.h"
#include "classlib/ComboBox.h"
#include "classlib/Edit.h"
#include "classlib/LayoutReader.h"
#include "classlib/Memo.h"
#include "classlib/RegisterEditControls.h"
#include "platform/Services.h"

namespace {

// Fixture for every test in the file, including those in the later anonymous namespaces; each test
// starts from an empty, focused edit and a change count of zero.
class EditTest : public TControlsTest {
  protected:
    void SetUp() override {
        TControlsTest::SetUp();
        // The edit control classes are registered before any edit is made, and the layout test
        // later reads TEdit, TMemo and TComboBox by their class names.
        RegisterEditControlsClasses();
        FForm = ShownForm();
        FEdit = Make<TEdit>(FForm, {10, 10, 160, 31});
        // One call per change; tests compare FChanges to see one report per typed character and
        // none when an edit is refused.
        FEdit->OnChange = [this](TObject*) { ++FChanges; };
        // The focus is set and pumped here, so keys typed by a test reach FEdit from its first
        // step.
        FEdit->SetFocus();
        Pump();
    }
    void Type(const std::string& text) {
        FHost.TypeText(text);
        Pump();
    }
    void Key(int vk) {
        FHost.KeyPress(vk);
        Pump();
    }
    // The screen point of a client point of the edit's window (inside its sunken border).
    TPoint At(TPoint client) { return ::ClientToScreen(FEdit->Handle(), client); }
    // The modifier is held down around one key press and released before pumping, so the edit sees
    // the shift state while it handles the key.
    void Chord(int modifier, int vk) {
        FHost.KeyDown(modifier);
        FHost.KeyPress(vk);
        FHost.KeyUp(modifier);
        Pump();
    }

    TForm* FForm = nullptr;
    TEdit* FEdit = nullptr;
    int FChanges = 0;
};

TEST_F(EditTest, TypingAndEditingKeysWorkByCharactersNeverCuttingASequence) {
    Type("caffè");
    EXPECT_EQ(FEdit->Text(), "caffè");
    // Five changes for five characters, and the caret at 5 although the text is six bytes long.
    EXPECT_EQ(FChanges, 5);
    EXPECT_EQ(FEdit->SelStart(), 5);
    Key(VK_BACK); // the two bytes of è go together
    EXPECT_EQ(FEdit->Text(), "caff");
    Key(VK_HOME);
    Key(VK_DELETE);
    EXPECT_EQ(FEdit->Text(), "aff");
    Type("ß");
    EXPECT_EQ(FEdit->Text(), "ßaff");
    // From position 1, just after ß, Shift+End selects the three characters "aff"; SelStart stays
    // 1 although ß takes two bytes.
    Chord(VK_SHIFT, VK_END);
    EXPECT_EQ(FEdit->SelText(), "aff");
    EXPECT_EQ(FEdit->SelStart(), 1);
    EXPECT_EQ(FEdit->SelLength(), 3);
    Type("x"); // typing replaces the selection
    EXPECT_EQ(FEdit->Text(), "ßx");
}

TEST_F(EditTest, WordMovesAndShiftExtendTheSelection) {
    // Two spaces between "due" and "tre" check that a word move skips every space and not just
    // one.
    FEdit->SetText("uno due  tre");
    FEdit->SetSelStart(0);
    // From 0, Ctrl+Right lands at 4, the start of "due"; the next move lands at 9, the start of
    // "tre", past both spaces.
    Chord(VK_CONTROL, VK_RIGHT);
    EXPECT_EQ(FEdit->SelStart(), 4);
    Chord(VK_CONTROL, VK_RIGHT);
    EXPECT_EQ(FEdit->SelStart(), 9);
    // Two modifiers are needed, so the keys are pressed by hand in this order and released in
    // reverse, as Chord holds only one.
    FHost.KeyDown(VK_SHIFT);
    FHost.KeyDown(VK_CONTROL);
    FHost.KeyPress(VK_LEFT);
    FHost.KeyUp(VK_CONTROL);
    FHost.KeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(FEdit->SelStart(), 4);
    // Ctrl+Shift+Left from 9 back to 4 selects "due" together with its two trailing spaces.
    EXPECT_EQ(FEdit->SelText(), "due  ");
    Key(VK_LEFT); // collapses to the selection's start
    EXPECT_EQ(FEdit->SelStart(), 4);
    EXPECT_EQ(FEdit->SelLength(), 0);
}

TEST_F(EditTest, ClipboardKeysAndUndo) {
    Type("alfa beta");
    Chord(VK_CONTROL, 'A');
    Chord(VK_CONTROL, 'C');
    EXPECT_EQ(GetClipboardText(), "alfa beta");
    Key(VK_END);
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(FEdit->Text(), "alfa betaalfa beta");
    // Undo here has a single step that toggles: the first Ctrl+Z removes the paste and the second
    // puts it back.
    Chord(VK_CONTROL, 'Z');
    EXPECT_EQ(FEdit->Text(), "alfa beta");
    Chord(VK_CONTROL, 'Z'); // undoing the undo brings the paste back
    EXPECT_EQ(FEdit->Text(), "alfa betaalfa beta");

    FEdit->SetText("gamma");
    FEdit->SelectAll();
    // Shift+Delete, Shift+Insert and Ctrl+Insert are checked as alternative keys for cut, paste
    // and copy.
    Chord(VK_SHIFT, VK_DELETE); // cut
    EXPECT_EQ(FEdit->Text(), "");
    EXPECT_EQ(GetClipboardText(), "gamma");
    Chord(VK_SHIFT, VK_INSERT); // paste
    EXPECT_EQ(FEdit->Text(), "gamma");
    // In "gamma", a selection starting at 1 with length 2 covers "am".
    FEdit->SetSelStart(1);
    FEdit->SetSelLength(2);
    Chord(VK_CONTROL, VK_INSERT); // copy
    EXPECT_EQ(GetClipboardText(), "am");
    // Deleting the selection from code still leaves an undo step, as the next check shows.
    FEdit->ClearSelection();
    EXPECT_EQ(FEdit->Text(), "gma");
    EXPECT_TRUE(FEdit->CanUndo());
    // The comma operator runs SetText first, so CanUndo is read after the new text is set.
    EXPECT_FALSE((FEdit->SetText("nuovo"), FEdit->CanUndo())); // text from code forgets the undo
}

TEST_F(EditTest, MaxLengthCountsCharactersAndLimitsTypingAndPastingOnly) {
    FEdit->SetMaxLength(4);
    // Only four of the five accented letters go in; the limit counts characters, although each of
    // them takes two bytes.
    Type("àèìòù");
    EXPECT_EQ(FEdit->Text(), "àèìò");
    SetClipboardText("éé");
    FEdit->SetSelStart(1);
    FEdit->SetSelLength(1); // the selection's place counts as free room
    // Room is 4 − 4 + 1 = 1 (the limit, minus the length, plus the selected character), so only
    // the first é of "éé" replaces the è and the second é is dropped.
    FEdit->PasteFromClipboard();
    EXPECT_EQ(FEdit->Text(), "àéìò");
    // Text set from code is not trimmed to MaxLength.
    FEdit->SetText("più di quattro");
    EXPECT_EQ(FEdit->Text(), "più di quattro");
    int changes = FChanges;
    // With the text already over the limit, typing adds nothing and raises no OnChange.
    Type("x");
    EXPECT_EQ(FEdit->Text(), "più di quattro");
    EXPECT_EQ(FChanges, changes); // nothing changed, nothing reported
}

TEST_F(EditTest, ReadOnlyAndCharCase) {
    FEdit->SetText("fisso");
    FEdit->SetReadOnly(true);
    // Read-only refuses typing, Backspace and Ctrl+X alike.
    Type("x");
    Key(VK_BACK);
    Chord(VK_CONTROL, 'X');
    EXPECT_EQ(FEdit->Text(), "fisso");
    FEdit->SetReadOnly(false);
    // Setting the case converts the text already present, and later typed characters too, accented
    // ones included (ò becomes Ò).
    FEdit->SetCharCase(ecUpperCase);
    EXPECT_EQ(FEdit->Text(), "FISSO");
    FEdit->SetSelStart(5);
    Type("òa");
    EXPECT_EQ(FEdit->Text(), "FISSOÒA");
    FEdit->SetCharCase(ecLowerCase);
    EXPECT_EQ(FEdit->Text(), "fissoòa");
}

TEST_F(EditTest, KeyPressHandlerCanReplaceTheTypedCharacter) {
    // The handler gets the typed character as a char32_t by reference, so a character outside
    // ASCII can replace it before insertion.
    FEdit->OnKeyPress = [](TObject*, char32_t& key) {
        if (key == '\'') key = U'\u2019';
    };
    Type("l'arco");
    // The replacement is stored in the text's UTF-8 form, so the one apostrophe becomes a
    // three-byte sequence.
    EXPECT_EQ(FEdit->Text(), "l\u2019arco");
}

TEST_F(EditTest, MouseSelectsByPressDragAndDoubleClick) {
    FEdit->SetText("primo secondo");
    // The caret's X at positions 6 and 13 gives the pixel x of the start of "secondo" and of the
    // end of the text; y is 4 pixels below the caret's top, inside the line.
    FEdit->SetSelStart(6);
    int xSecond = FEdit->CaretPos().X;
    FEdit->SetSelStart(13);
    int xEnd = FEdit->CaretPos().X;
    int y = FEdit->CaretPos().Y + 4;
    FHost.MouseDown(At({xSecond, y}));
    // Dragging 30 pixels past the end of the text still selects only up to the last character.
    FHost.MouseMove(At({xEnd + 30, y}));
    FHost.MouseUp(At({xEnd + 30, y}));
    Pump();
    EXPECT_EQ(FEdit->SelText(), "secondo");
    // The virtual clock moves on by a second, so the next two clicks pair with each other and not
    // with the earlier press.
    FHost.Advance(1000);
    // Two clicks at x 3, inside the first word, make a double click that selects "primo".
    FHost.Click(At({3, y}));
    FHost.Click(At({3, y}));
    Pump();
    EXPECT_EQ(FEdit->SelText(), "primo");
}

TEST_F(EditTest, LongTextScrollsToKeepTheCaretInView) {
    // Eighty wide letters are more than the client width, so the text must scroll.
    std::string text(80, 'm');
    Type(text);
    EXPECT_GT(FEdit->ScrollX(), 0);
    int caretX = FEdit->CaretPos().X;
    EXPECT_GE(caretX, 0);
    EXPECT_LT(caretX, FEdit->ClientWidth());
    // Home puts the caret at 0, which brings the scroll back to 0.
    Key(VK_HOME);
    EXPECT_EQ(FEdit->ScrollX(), 0);
}

} // namespace

namespace {

TEST_F(EditTest, LayoutsCreateEditsMemosAndComboBoxesWithTheirProperties) {
    // CharCase reads before Text in this layout, and the expected "CONO" shows the case applied to
    // a text read after it.
    const std::string layout = "object Scheda: TForm\n"
                               "  object Area: TEdit\n"
                               "    Left = 4\n"
                               "    BorderStyle = bsNone\n"
                               "    CharCase = ecUpperCase\n"
                               "    MaxLength = 19\n"
                               "    Text = 'cono'\n"
                               "  end\n"
                               "  object Descrizione: TMemo\n"
                               "    Lines.Strings = (\n"
                               "      'prima'\n"
                               "      'seconda')\n"
                               "    ReadOnly = True\n"
                               "    ScrollBars = ssVertical\n"
                               "    WordWrap = False\n"
                               "  end\n"
                               "  object Classe: TComboBox\n"
                               "    Style = csDropDownList\n"
                               "    ItemHeight = 13\n"
                               "    ItemIndex = 1\n"
                               "    Items.Strings = (\n"
                               "      'Bardo'\n"
                               "      'Ranger')\n"
                               "  end\n"
                               "end\n";
    // The owner is null, so the unique_ptr alone frees the root and the controls it owns.
    std::unique_ptr<TComponent> root(ReadLayout(layout, "TSCHEDA", nullptr));
    auto* area = dynamic_cast<TEdit*>(root->FindComponent("Area"));
    auto* memo = dynamic_cast<TMemo*>(root->FindComponent("Descrizione"));
    auto* combo = dynamic_cast<TComboBox*>(root->FindComponent("Classe"));
    ASSERT_TRUE(area && memo && combo);
    EXPECT_EQ(area->Text(), "CONO");
    EXPECT_EQ(area->MaxLength(), 19);
    EXPECT_EQ(area->BorderStyle(), bsNone);
    // The memo's lines are joined with CR LF in Text, with no break after the last line.
    EXPECT_EQ(memo->Text(), "prima\r\nseconda");
    EXPECT_TRUE(memo->ReadOnly());
    EXPECT_EQ(memo->ScrollBars(), ssVertical);
    EXPECT_FALSE(memo->WordWrap());
    EXPECT_EQ(combo->Style(), csDropDownList);
    // ItemIndex 1 is read before Items in the layout, yet the combo's text is the second item,
    // "Ranger".
    EXPECT_EQ(combo->Text(), "Ranger");
}

} // namespace

namespace {

TEST_F(EditTest, PaintsTheClassicLookWithTheSelectionHighlighted) {
    FEdit->SetText("MMMM");
    FEdit->SelectAll();
    FEdit->Repaint();
    Pump();
    // Only the low 24 bits are compared, so the top byte of a pixel or of a colour value plays no
    // part.
    auto pixel = [&](TPoint client) { return FHost.ScreenPixel(At(client)) & 0xFFFFFF; };
    TPoint caret = FEdit->CaretPos(); // after the selected text
    // x 2 lies inside the selected text, which is drawn in the highlight colour.
    EXPECT_EQ(pixel({2, caret.Y}), ColorToPixel(clHighlight) & 0xFFFFFF);
    // Ten pixels right of the caret is past the text, on the plain window background.
    EXPECT_EQ(pixel({caret.X + 10, caret.Y + 2}), ColorToPixel(clWindow) & 0xFFFFFF);
    // Two pixels up and left of the client origin is the outer line of the sunken border, drawn in
    // the shadow colour.
    TPoint corner = ::ClientToScreen(FEdit->Handle(), {0, 0}) - TPoint{2, 2}; // the sunken edge's outer line
    EXPECT_EQ(FHost.ScreenPixel(corner) & 0xFFFFFF, ColorToPixel(clBtnShadow) & 0xFFFFFF);

    // The selection hides when the focus leaves.
    Make<TEdit>(FForm, {10, 60, 160, 81})->SetFocus();
    // A second edit now holds the focus; after a repaint, the place where the selection was shows
    // the window colour.
    Pump();
    FEdit->Repaint();
    Pump();
    EXPECT_EQ(pixel({2, caret.Y}), ColorToPixel(clWindow) & 0xFFFFFF);
}

} // namespace

namespace {

// A text holding a NUL is kept whole by edits and memos, however code gives it; only a window message, which
// carries a C string, ends at the NUL.
TEST_F(EditTest, ATextHoldingANulIsKeptWholeByEditsAndMemos) {
    // Ten bytes, with the NUL at index 5 between "prima" and "dopo".
    const std::string withNul("prima\0dopo", 10);
    TMemo* memo = Make<TMemo>(FForm, {10, 60, 160, 120});
    // The same steps run on an edit and a memo through their common TCustomEdit base; SCOPED_TRACE
    // names the class in any failure.
    for (TCustomEdit* edit : {static_cast<TCustomEdit*>(FEdit), static_cast<TCustomEdit*>(memo)}) {
        SCOPED_TRACE(edit->ClassName());
        // Setting another text first makes the NUL text a real change.
        edit->SetText("altro");
        edit->SetText(withNul);
        EXPECT_EQ(edit->Text(), withNul);
        // The window text is read as a C string, so it stops at the NUL.
        EXPECT_EQ(GetWindowText(edit->Handle()), "prima");
        edit->SetFocus();
        Pump();
        // The caret goes after the NUL, so Backspace removes the NUL itself and "-" takes its
        // place.
        edit->SetSelStart(6);
        FHost.KeyPress(VK_BACK);
        FHost.TypeText("-");
        Pump();
        EXPECT_EQ(edit->Text(), std::string("prima-dopo"));
        EXPECT_EQ(GetWindowText(edit->Handle()), "prima-dopo") << "the window's text is the edit's";
        edit->SetSelStart(5);
        // The inserted text holds a NUL too: "prima" + "x\0y" + "-dopo" is 5 + 3 + 5 = 13 bytes.
        edit->SetSelText(std::string("x\0y", 3));
        EXPECT_EQ(edit->Text(), std::string("primax\0y-dopo", 13));
        edit->Repaint();
        Pump();
        // A window message carries a C string, so only "dal" reaches the control.
        SetWindowText(edit->Handle(), std::string("dal\0messaggio", 13));
        EXPECT_EQ(edit->Text(), "dal");
    }
    // A memo line added through Lines keeps its NUL as well.
    memo->Lines()->Add(std::string("riga\0coda", 9));
    EXPECT_EQ(memo->Lines()->Strings(memo->Lines()->Count() - 1), std::string("riga\0coda", 9));
}

} // namespace
