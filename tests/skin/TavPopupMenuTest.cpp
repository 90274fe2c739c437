/*
 * Builds a form from a stored layout with a skinned popup menu of two items, whose OnClick
 * handlers are published methods of the test form. The tests read the look values taken from the
 * layout and the style, and check that every item's draw and measure events are hooked and that
 * owner drawing cannot be turned off. They draw single items onto a lime bitmap and sample the
 * pixels, and open the menu with a real right click while a timer samples the menu window. Finally
 * they paint a popup border on the screen and move items between menus to see whose look they
 * wear.
 */
#include "SkinHostTest.h"

#include "classlib/Bitmap.h"
#include "classlib/LayoutReader.h"
#include "classlib/MenuWindow.h"
#include "classlib/RegisterMenus.h"
#include "classlib/ShortCut.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"
#include "skin/TAVPopupMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The Protein style's bar and selection colours; the layout's decimal BarColor and selection
// colours are expected to read back as these.
constexpr TColor ProteinBar = 0xCED3D6;
constexpr TColor ProteinSelected = 0xC4302D;

// A form with the selection grid's two commands.
class TMenuTestForm : public TForm {
    VMR_CLASS(TMenuTestForm, TForm)

  public:
    // Publishes the two handlers under the names the layout's OnClick lines use, so reading the
    // layout can bind them; each handler appends a tag, letting a test see which items ran and in
    // what order.
    static void PublishProperties(TPublisher<TMenuTestForm>& p) {
        p.Method("Cancellaselezione1Click", &TMenuTestForm::Cancellaselezione1Click)
            .Method("Cancellatutti1Click", &TMenuTestForm::Cancellatutti1Click);
    }
    void Cancellaselezione1Click(TObject*) { Commands.push_back("selezione"); }
    void Cancellatutti1Click(TObject*) { Commands.push_back("tutti"); }
    std::vector<std::string> Commands;

  protected:
    explicit TMenuTestForm(TComponent* owner) : TForm(owner) {}
    std::string LayoutName() const override { return {}; }
};

// The selection grid's popup menu as the main window's layout stores it.
constexpr std::string_view MenuLayout = R"(object MenuTestForm: TMenuTestForm
  Left = 100
  Top = 100
  Width = 300
  Height = 200
  BorderStyle = bsNone
  object tavPopupMenu1: TtavPopupMenu
    OwnerDraw = True
    UIStyle = Protein
    MenuItemHeight = 21
    SeparatorHeight = 5
    BarWidth = 26
    BarColor = 13554646
    Color = clWhite
    SeparatorColor = 8684164
    SelectedBorderColor = 12857389
    SelectedColor = 12857389
    SelectedFontColor = clWhite
    FontColor = clBlack
    BorderColor = clBlack
    FlatMenu = False
    FontName = 'MS Sans Serif'
    FontSize = 8
    FontCharset = DEFAULT_CHARSET
    UseSystemFont = True
    object Cancellaselezione1: TMenuItem
      Caption = 'Cancella selezione'
      OnClick = Cancellaselezione1Click
    end
    object Cancellatutti1: TMenuItem
      Caption = 'Cancella tutti'
      OnClick = Cancellatutti1Click
    end
  end
end
)";

class TavPopupMenuTest : public TSkinHostTest {
  protected:
    void SetUp() override {
        TSkinHostTest::SetUp();
        // The menu classes and the form class are registered before the layout is read, so the
        // reader can create every object the layout names.
        RegisterMenuClasses();
        RegisterClass<TMenuTestForm>();
        FForm = NewComponent<TMenuTestForm>(Application);
        ReadLayoutInto(*FForm, MenuLayout, "TMENUTESTFORM");
        FForm->Show();
        RunUntilIdle();
        FMenu = static_cast<TtavPopupMenu*>(FForm->FindComponent("tavPopupMenu1"));
        ASSERT_TRUE(FMenu);
    }
    TMenuItem* AddItem(const std::string& caption) {
        TMenuItem* item = NewComponent<TMenuItem>(FForm);
        item->SetCaption(caption);
        FMenu->Items()->Add(item);
        // Re-hooks after adding, because an item added later is drawn by the platform until
        // HookMenuItems runs again.
        FMenu->HookMenuItems();
        return item;
    }
    // The item drawn alone on a bitmap of its size.
    TBitmap& Drawn(TMenuItem* item, bool selected, TSize size = {160, 21}) {
        // The lime fill marks every pixel the menu leaves unpainted; the default 160 x 21 matches
        // the layout's item height.
        FBitmap.SetSize(size.cx, size.cy);
        FBitmap.Canvas()->Brush()->SetColor(clLime);
        FBitmap.Canvas()->FillRect({0, 0, size.cx, size.cy});
        FMenu->DrawSkinnedItem(item, FBitmap.Canvas(), {0, 0, size.cx, size.cy}, selected);
        return FBitmap;
    }
    TColor At(int x, int y) { return PixelToColor(FBitmap.Surface().Pixel(x, y)); }
    // Counts the pixels in r that match the predicate, with the right and bottom edges excluded.
    int CountIn(const TRect& r, const std::function<bool(TColor)>& match) {
        int count = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (match(At(x, y))) ++count;
        return count;
    }

    TMenuTestForm* FForm = nullptr;
    TtavPopupMenu* FMenu = nullptr;
    TBitmap FBitmap;
};

TEST_F(TavPopupMenuTest, LayoutValuesAndEveryItemHooked) {
    const TtavMenuLook& look = FMenu->Look();
    EXPECT_TRUE(FMenu->OwnerDraw());
    EXPECT_EQ(FMenu->UIStyle(), TtavUIStyle::Protein);
    EXPECT_EQ(look.MenuItemHeight, 21);
    EXPECT_EQ(look.SeparatorHeight, 5);
    EXPECT_EQ(look.BarWidth, 26);
    EXPECT_EQ(look.BarColor, ProteinBar);
    EXPECT_EQ(look.Color, clWhite);
    EXPECT_EQ(look.SeparatorColor, TColor(0x848284));
    EXPECT_EQ(look.SelectedBorderColor, ProteinSelected);
    EXPECT_EQ(look.SelectedColor, ProteinSelected);
    EXPECT_EQ(look.SelectedFontColor, clWhite);
    EXPECT_EQ(look.FontColor, clBlack);
    EXPECT_EQ(look.BorderColor, clBlack);
    EXPECT_FALSE(look.FlatMenu);
    EXPECT_EQ(look.FontName, "MS Sans Serif");
    EXPECT_EQ(look.FontSize, 8);
    EXPECT_EQ(look.FontCharset, DEFAULT_CHARSET);
    EXPECT_TRUE(look.UseSystemFont);
    ASSERT_EQ(FMenu->Items()->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(FMenu->Items()->Items(i)->OnDrawItem) << i;
        EXPECT_TRUE(FMenu->Items()->Items(i)->OnMeasureItem) << i;
    }

    // Neither the published property, the menu's own setter nor the base menu's setter turns owner
    // drawing off, and reading through the property still returns 1.
    SetOrdProp(FMenu, "OwnerDraw", 0);
    EXPECT_TRUE(FMenu->OwnerDraw()) << "always owner-drawn";
    EXPECT_EQ(GetOrdProp(FMenu, "OwnerDraw"), 1);
    FMenu->SetOwnerDraw(false);
    static_cast<TMenu*>(FMenu)->SetOwnerDraw(false);
    EXPECT_TRUE(FMenu->OwnerDraw()) << "also when code sets it";
    EXPECT_TRUE(FMenu->IsOwnerDraw());

    // A sub-item added later is drawn by the platform until the items are hooked again, at any depth.
    TMenuItem* later = NewComponent<TMenuItem>(FForm);
    FMenu->Items()->Items(1)->Add(later);
    EXPECT_FALSE(later->OnDrawItem);
    FMenu->HookMenuItems();
    EXPECT_TRUE(later->OnDrawItem);
}

TEST_F(TavPopupMenuTest, ValuesComeFromTheStyle) {
    TtavPopupMenu* menu = NewComponent<TtavPopupMenu>(FForm);
    EXPECT_EQ(menu->UIStyle(), TtavUIStyle::DeepBlue) << "no skinned frame on the form";
    // The selection colour, bar width and system-font setting are DeepBlue's, reported before any
    // style is set on the new menu.
    EXPECT_EQ(menu->Look().SelectedColor, TColor(0xA04A44));
    EXPECT_EQ(menu->Look().BarWidth, 26);
    EXPECT_TRUE(menu->Look().UseSystemFont);

    menu->SetUIStyle(TtavUIStyle::MacOS);
    EXPECT_EQ(menu->MenuItemHeight(), 20);
    EXPECT_EQ(menu->SeparatorHeight(), 12);
    EXPECT_EQ(menu->Look().SeparatorColor, clBlack);
    EXPECT_EQ(menu->Look().Color, clBlack);
    // Under MacOS, both the setter and the published property leave the heights at 20 and 12.
    menu->SetMenuItemHeight(30);
    SetOrdProp(menu, "SeparatorHeight", 9);
    EXPECT_EQ(menu->MenuItemHeight(), 20) << "MacOS keeps its heights";
    EXPECT_EQ(menu->SeparatorHeight(), 12);

    menu->SetUIStyle(TtavUIStyle::BlueGlass);
    EXPECT_EQ(menu->MenuItemHeight(), 21);
    EXPECT_EQ(menu->SeparatorHeight(), 5);
    EXPECT_EQ(menu->Look().SeparatorColor, TColor(0x848284));
    EXPECT_EQ(menu->Look().Color, TColor(0xE7E7E7));
    EXPECT_EQ(menu->Look().SelectedFontColor, clWhite);
    // BlueGlass accepts a height of 30; switching to Protein then resets it to that style's 21.
    menu->SetMenuItemHeight(30);
    EXPECT_EQ(menu->MenuItemHeight(), 30);
    menu->SetUIStyle(TtavUIStyle::Protein);
    EXPECT_EQ(menu->MenuItemHeight(), 21) << "a style change overwrites the heights";
    EXPECT_EQ(menu->Look().SelectedColor, ProteinSelected);
}

TEST_F(TavPopupMenuTest, ARightClickShowsTheMenuAndItsItemsReachTheirHandlers) {
    auto* panel = Make<TSkinTestPanel>(FForm, {10, 10, 200, 100});
    panel->SetPopupMenu(FMenu);
    RunUntilIdle();
    const TPoint point = panel->ClientToScreen({20, 20});

    // While the menu is open: the items wear the style's bar and selection.
    TColor bar = clNone, selection = clNone;
    // The timer callback is a lambda with no captures, so it reaches the sampling code through
    // this static function object, which does capture the locals by reference.
    static std::function<void()> peek;
    peek = [&] {
        PresentWindows();
        for (HWND h : GetTopLevelWindows()) {
            if (GetClassName(h) != MenuWindowClass) continue;
            const TRect r = GetWindowRect(h);
            // Samples 3 pixels in from the window edge: 10 more lands in the 26-wide bar, while 60
            // right and 21 + 2 down lands inside the second item, 21 being the item height.
            bar = PixelToColor(FHost.ScreenPixel({r.Left + 3 + 10, r.Top + 3 + 10}));
            selection = PixelToColor(FHost.ScreenPixel({r.Left + 3 + 60, r.Top + 3 + 21 + 2}));
        }
    };
    // The timer samples every 30 ms while the menu is open; the 50 ms pause after the two Down
    // presses gives it a turn with the second item selected.
    SetTimer(nullptr, 11, 30, [](HWND, UINT, uintptr_t, DWORD) { peek(); });
    FHost.Click(point, 2);
    // The first Down selects the first item and the second moves to the next, so Enter runs
    // Cancellatutti1Click.
    FHost.KeyPress(VK_DOWN);
    FHost.KeyPress(VK_DOWN);
    FHost.Pause(50);
    FHost.KeyPress(VK_RETURN);
    RunUntilIdle();
    // Killed before the test ends, so peek, whose captured locals die with the test, never runs
    // again.
    KillTimer(nullptr, 11);
    EXPECT_EQ(FForm->Commands, std::vector<std::string>{"tutti"});
    EXPECT_EQ(bar, ProteinBar);
    EXPECT_EQ(selection, ProteinSelected);

    FHost.Click(point, 2);
    // One Down this time selects the first item, adding its command after the earlier one.
    FHost.KeyPress(VK_DOWN);
    FHost.KeyPress(VK_RETURN);
    RunUntilIdle();
    EXPECT_EQ(FForm->Commands, (std::vector<std::string>{"tutti", "selezione"}));
}

TEST_F(TavPopupMenuTest, MeasuresAndDrawsItemsWithTheMenuValues) {
    TMenuItem* item = FMenu->Items()->Items(0);
    TMenuItem* line = AddItem("-");
    int width = 0, height = 0;
    FBitmap.SetSize(1, 1);
    TCanvas* canvas = FBitmap.Canvas();
    item->MeasureItem(canvas, width, height);
    EXPECT_EQ(height, 21);
    // Width is the caption's text width plus the BarWidth of 26 plus 40 more; a shortcut adds the
    // width of its text.
    EXPECT_EQ(width, canvas->TextWidth("Cancella selezione") + 26 + 40);
    line->MeasureItem(canvas, width, height);
    // A caption of "-" makes a separator, which measures the layout's SeparatorHeight of 5.
    EXPECT_EQ(height, 5);
    item->SetShortCut(ShortCut(VK_DELETE, {ssCtrl}));
    item->MeasureItem(canvas, width, height);
    EXPECT_EQ(width, canvas->TextWidth("Cancella selezione") +
                         canvas->TextWidth(ShortCutToText(item->ShortCut())) + 26 + 40);
    item->SetShortCut(scNone);

    Drawn(item, false);
    EXPECT_EQ(At(0, 0), ProteinBar);
    // The bar fills columns 0 to 25 (BarWidth 26) over the full height, and from column 26 on the
    // item shows the menu's white.
    EXPECT_EQ(At(25, 20), ProteinBar);
    EXPECT_EQ(At(26, 0), clWhite);
    EXPECT_EQ(At(159, 20), clWhite);
    EXPECT_GT(CountIn({30, 4, 159, 21}, [](TColor c) { return c == clBlack; }), 20) << "a black caption";
    EXPECT_EQ(CountIn({0, 0, 160, 4}, [](TColor c) { return c == clBlack; }), 0) << "its top at T + 4";
    EXPECT_EQ(CountIn({4, 3, 20, 19}, [](TColor c) { return c != ProteinBar; }), 0) << "no check mark";

    Drawn(item, true);
    // When selected, the frame colour covers the whole item, the bar included, and the caption
    // turns white.
    EXPECT_EQ(At(0, 0), ProteinSelected) << "the frame, over the bar too";
    EXPECT_EQ(At(10, 10), ProteinSelected);
    EXPECT_GT(CountIn({30, 4, 159, 21}, [](TColor c) { return c == clWhite; }), 20) << "a white caption";

    item->SetEnabled(false);
    Drawn(item, true);
    // A disabled item drawn as selected keeps the bar and the white background and greys its
    // caption.
    EXPECT_EQ(At(10, 10), ProteinBar) << "a disabled item shows no selection";
    EXPECT_GT(CountIn({30, 4, 159, 21}, [](TColor c) { return c == clGray; }), 20) << "a grey caption";
    item->SetEnabled(true);

    item->SetChecked(true);
    Drawn(item, false);
    EXPECT_GT(CountIn({4, 3, 20, 19}, [](TColor c) { return c != ProteinBar; }), 10) << "the check mark";
    // The check mark lies in the bar between x 4 and 20; its white pixels let the bar show
    // through.
    EXPECT_EQ(At(4, 3), ProteinBar) << "its white is transparent";

    Drawn(line, false, {160, 5});
    EXPECT_EQ(At(10, 2), ProteinBar);
    EXPECT_EQ(At(29, 2), clWhite) << "the line starts past the bar";
    // In the 5-row separator, row 2 carries the line from column 30 to 157; columns 26 to 29 and
    // from 158 on stay white, and row 1 has no line.
    EXPECT_EQ(At(30, 2), TColor(0x848284));
    EXPECT_EQ(At(157, 2), TColor(0x848284));
    EXPECT_EQ(At(158, 2), clWhite);
    EXPECT_EQ(At(60, 1), clWhite);

    SetOrdProp(FMenu, "BarWidth", 0);
    Drawn(item, false);
    // With BarWidth 0, the white background starts at column 0.
    EXPECT_EQ(At(0, 10), clWhite) << "no bar";
}

TEST_F(TavPopupMenuTest, AFlatMenuPaintsItsBorderOverThePopupWindowOnTheScreen) {
    FForm->SetColor(clLime);
    RunUntilIdle();
    // Paints straight onto the form's window on the screen, so pixels are read from the screen
    // after presenting the windows, not from a bitmap.
    DrawMenuPopupBorder(FForm->Handle(), clBlack, clBlue);
    const TRect w = GetWindowRect(FForm->Handle());
    auto screen = [&](int x, int y) {
        PresentWindows();
        return PixelToColor(FHost.ScreenPixel({x, y}));
    };
    EXPECT_EQ(screen(w.Left, w.Top), clLime) << "the top-left pixel is left alone";
    // The outermost top row, right column and bottom row take the second colour, the left column
    // and the next ring in take the first, the third ring at the left and top is white, and the
    // inside keeps the form's lime.
    EXPECT_EQ(screen(w.Left + 1, w.Top), clBlue);
    EXPECT_EQ(screen(w.Right - 1, w.Top + 10), clBlue);
    EXPECT_EQ(screen(w.Left + 10, w.Bottom - 1), clBlue);
    EXPECT_EQ(screen(w.Left, w.Top + 10), clBlack);
    EXPECT_EQ(screen(w.Left + 10, w.Top + 1), clBlack);
    EXPECT_EQ(screen(w.Right - 2, w.Top + 10), clBlack);
    EXPECT_EQ(screen(w.Left + 10, w.Bottom - 2), clBlack);
    EXPECT_EQ(screen(w.Left + 1, w.Top + 10), clWhite);
    EXPECT_EQ(screen(w.Left + 10, w.Top + 2), clWhite);
    EXPECT_EQ(screen(w.Left + 10, w.Top + 10), clLime);
}

// An item moved into another owner-drawn menu keeps this menu's handlers: it wears this menu's look, as it
// stands, while this menu lives, and the platform's once it is gone. Either menu may go first.
TEST_F(TavPopupMenuTest, AnItemMovedIntoAnotherMenuKeepsTheLookWhileTheMenuLives) {
    auto* other = NewComponent<TPopupMenu>(FForm);
    other->SetOwnerDraw(true);
    TMenuItem* moved = FMenu->Items()->Items(0);
    FMenu->Items()->Remove(moved);
    other->Items()->Add(moved);
    FBitmap.SetSize(160, 21);
    TCanvas* canvas = FBitmap.Canvas();
    auto drawnAt = [&](int x, int y) {
        moved->DrawItem(canvas, {0, 0, 160, 21}, false);
        return At(x, y);
    };
    int width = 0, height = 0;
    // Though it now sits in a plain owner-drawn menu, the moved item still measures with the
    // skinned menu's bar width and margin.
    moved->MeasureItem(canvas, width, height);
    EXPECT_EQ(width, canvas->TextWidth("Cancella selezione") + 26 + 40);
    FMenu->SetUIStyle(TtavUIStyle::BlueGlass);
    EXPECT_EQ(drawnAt(40, 2), TColor(0xE7E7E7)) << "the menu's look as it stands";
    delete FMenu;
    FMenu = nullptr;
    // Once the skinned menu is deleted, the moved item draws with the platform's menu colour.
    EXPECT_EQ(drawnAt(40, 2), ColorToRGB(clMenu)) << "the platform's look";

    // The other way round: the menu that took an item goes first, and the skinned one goes on.
    auto* menu = NewComponent<TtavPopupMenu>(FForm);
    for (int i = 0; i < 2; ++i)
        menu->Items()->Add(NewComponent<TMenuItem>(FForm));
    menu->HookMenuItems();
    TMenuItem* lent = menu->Items()->Items(1);
    menu->Items()->Remove(lent);
    other->Items()->Add(lent);
    // Deleting the menu that holds the lent item first must leave the skinned menu working: after
    // re-hooking, its remaining item measures 21 high.
    delete other;
    menu->HookMenuItems();
    menu->Items()->Items(0)->MeasureItem(canvas, width, height);
    EXPECT_EQ(height, 21);
    delete menu;
}

// MacOS draws backgrounds, selections and separators from its pictures' top rows, stretched to the item.
TEST_F(TavPopupMenuTest, MacOSDrawsItsItemsFromPictures) {
    FMenu->SetUIStyle(TtavUIStyle::MacOS);
    TMenuItem* item = FMenu->Items()->Items(0);
    Drawn(item, false, {160, 20});
    EXPECT_EQ(At(0, 0), RGB(0xF5, 0xF5, 0xF5));
    EXPECT_EQ(At(100, 19), RGB(0xE0, 0xE0, 0xE0)) << "the top twenty of 22 rows";
    Drawn(item, true, {160, 20});
    EXPECT_EQ(At(0, 10), RGB(0x39, 0x73, 0xC4));
    // A disabled item drawn as selected shows the background picture, not the selection picture.
    item->SetEnabled(false);
    Drawn(item, true, {160, 20});
    EXPECT_EQ(At(0, 10), RGB(0xEA, 0xEA, 0xEA)) << "disabled: no selection";
    Drawn(AddItem("-"), false, {160, 12});
    EXPECT_EQ(At(80, 11), RGB(0xE9, 0xE9, 0xE9)) << "the top twelve rows, no line";
}

} // namespace
