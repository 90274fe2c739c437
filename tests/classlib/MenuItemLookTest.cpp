/*
 * Checks the platform's own measuring and drawing of menu items that do not draw themselves. Each
 * test adds items to a popup menu, puts the menu font on a bitmap's canvas, then measures an item
 * or draws it over the 200 by 40 bitmap. Draw counts the pixels of one exact colour, so the checks
 * compare colour counts across states and pixel columns. The font itself comes from the system's
 * non-client metrics.
 */
#include "classlib/MenuItemLook.h"
#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Menus.h"
#include "platform/MessageLoop.h"
#include "platform/Services.h"
#include "platform/host/headless/HeadlessHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The platform's own look of items that do not draw themselves, drawn on a bitmap.
class MenuItemLookTest : public ::testing::Test {
  protected:
    // The headless host becomes the window system before any component exists. FOwner owns the
    // menu and every item, so resetting it in TearDown frees them before the shutdown.
    void SetUp() override {
        InitWindowSystem(FHost);
        FOwner.reset(NewComponent<TComponent>(nullptr));
        FMenu = NewComponent<TPopupMenu>(FOwner.get());
        FBitmap.SetSize(200, 40);
    }
    void TearDown() override {
        FOwner.reset();
        ShutdownWindowSystem();
    }
    // Each item is added to the menu, so settings made on the menu, such as the BiDi mode, reach
    // it.
    TMenuItem* Item(const std::string& caption) {
        TMenuItem* item = NewComponent<TMenuItem>(FOwner.get());
        item->SetCaption(caption);
        FMenu->Items()->Add(item);
        return item;
    }
    TSize Measure(const TMenuItem& item) {
        // The menu font goes on the canvas first, because measuring uses the canvas.
        ApplyMenuFont(*FBitmap.Canvas()->Font());
        return MeasureMenuItem(item, *FBitmap.Canvas());
    }
    // Draws the item over the whole bitmap and counts the pixels of a colour.
    int Draw(const TMenuItem& item, bool selected, TColor color) {
        ApplyMenuFont(*FBitmap.Canvas()->Font());
        DrawMenuItem(item, *FBitmap.Canvas(), {0, 0, 200, 40}, selected);
        // Only exact matches with the colour's pixel value are counted.
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x)
                count += FBitmap.Surface().Pixel(x, y) == ColorToPixel(color);
        return count;
    }

    THeadlessHost FHost;
    std::unique_ptr<TComponent> FOwner;
    TPopupMenu* FMenu = nullptr;
    TBitmap FBitmap;
};

// ApplyMenuFont replaces the italic style and size set before it with the metrics' menu font, and
// sets the menu text colour.
TEST_F(MenuItemLookTest, MenuFontIsThePlatforms) {
    NONCLIENTMETRICS metrics;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics));
    TFont font;
    font.SetStyle({fsItalic});
    font.SetSize(20);
    ApplyMenuFont(font);
    EXPECT_EQ(font.Desc(), metrics.lfMenuFont);
    EXPECT_EQ(font.Color(), clMenuText);
    // A cbSize that is not the structure's own makes the call fail.
    metrics.cbSize = 340;
    EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics)) << "a structure of another size";
}

// A separator measures 9 high and a text item at least 19. A shortcut adds its text plus a gap,
// and a default item is measured bold, so it comes out wider.
TEST_F(MenuItemLookTest, Measures) {
    TMenuItem* plain = Item("&Open");
    TMenuItem* line = Item("-");
    TMenuItem* withKey = Item("&Open");
    withKey->SetShortCut(ShortCut('O', {ssCtrl}));
    EXPECT_EQ(Measure(*line).cy, 9);
    EXPECT_GE(Measure(*plain).cy, 19);
    EXPECT_GT(Measure(*withKey).cx, Measure(*plain).cx + 12) << "the shortcut text and its gap";
    TMenuItem* bold = Item("&Open");
    bold->SetDefault(true);
    EXPECT_GT(Measure(*bold).cx, Measure(*plain).cx) << "the default item is measured bold";
}

TEST_F(MenuItemLookTest, DrawsTheClassicStates) {
    TMenuItem* item = Item("&Open");
    // Unselected, the item paints no highlight colour at all.
    EXPECT_EQ(Draw(*item, false, clHighlight), 0);
    EXPECT_GT(Draw(*item, false, clMenuText), 10) << "the caption";
    // Selected, the highlight bar covers more than half of the 8000 pixels.
    EXPECT_GT(Draw(*item, true, clHighlight), 200 * 40 / 2) << "the selection bar";
    EXPECT_GT(Draw(*item, true, clHighlightText), 10);
    int plainText = Draw(*item, false, clMenuText);
    // The check mark adds menu-text pixels to those of the caption.
    item->SetChecked(true);
    EXPECT_GT(Draw(*item, false, clMenuText), plainText) << "the check mark";
    // Disabled, the caption takes no menu-text pixels. It is drawn in the button highlight colour,
    // and in grey text when selected.
    item->SetEnabled(false);
    EXPECT_EQ(Draw(*item, false, clMenuText), 0);
    EXPECT_GT(Draw(*item, false, clBtnHighlight), 10) << "the embossed look";
    EXPECT_GT(Draw(*item, true, clGrayText), 10) << "disabled and selected: grey on the bar";
    TMenuItem* line = Item("-");
    // Even with selected true, a separator paints no highlight; its line covers at least 190
    // pixels of the shadow colour.
    EXPECT_EQ(Draw(*line, true, clHighlight), 0) << "a separator is never highlighted";
    EXPECT_GE(Draw(*line, false, clBtnShadow), 190) << "the separator line";
}

} // namespace

namespace {

// Right to left, the caption stands at the right, the check mark at the right edge and the arrow at the left.
TEST_F(MenuItemLookTest, ARightToLeftMenuMirrorsItsItems) {
    // The item is checked and has a sub-item, so the check mark and the sub-menu arrow are both
    // drawn.
    TMenuItem* item = Item("&Open");
    item->SetChecked(true);
    TMenuItem* sub = NewComponent<TMenuItem>(FOwner.get());
    item->Add(sub);
    // Counts menu-text pixels in columns from to to - 1 over all 40 rows.
    auto inColumns = [this](int from, int to) {
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = from; x < to; ++x)
                count += FBitmap.Surface().Pixel(x, y) == ColorToPixel(clMenuText);
        return count;
    };
    // As a menu window shows it: the item, then the arrow of its sub-menu.
    auto drawWithArrow = [&] {
        Draw(*item, false, clMenuText);
        DrawSubMenuArrow(*item, *FBitmap.Canvas(), {0, 0, 200, 40}, clMenuText);
    };
    drawWithArrow();
    // Gutter, caption, the rest of the text column, arrow column.
    const int leftToRight[] = {inColumns(0, 22), inColumns(22, 100), inColumns(100, 184),
                               inColumns(184, 200)};
    // The mode is set on the menu, not on the item, and the item's drawing follows it.
    FMenu->SetBiDiMode(bdRightToLeft);
    drawWithArrow();
    // These bands mirror the ones above across the 200-pixel width: 16 and 22 pixels at the edges
    // swap sides, and the 78- and 84-pixel bands swap too. Each count can therefore equal its
    // mirror exactly.
    const int rightToLeft[] = {inColumns(0, 16), inColumns(16, 100), inColumns(100, 178),
                               inColumns(178, 200)};
    EXPECT_GT(leftToRight[0], 0);
    EXPECT_GT(leftToRight[1], 0);
    EXPECT_EQ(leftToRight[2], 0);
    EXPECT_GT(leftToRight[3], 0) << "the arrow";
    EXPECT_EQ(rightToLeft[0], leftToRight[3]) << "the arrow, mirrored";
    EXPECT_EQ(rightToLeft[1], 0);
    EXPECT_EQ(rightToLeft[2], leftToRight[1]) << "the caption";
    EXPECT_EQ(rightToLeft[3], leftToRight[0]) << "the check mark";
}

} // namespace
