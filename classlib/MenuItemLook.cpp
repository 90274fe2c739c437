/*
 * Measures and paints menu items in the platform's menu look. Each item has a glyph column for a
 * check mark, a radio bullet or an image, then the caption and its shortcut, then room for a
 * sub-menu arrow, and the whole row is mirrored in right-to-left menus. MeasureMenuItem and
 * DrawMenuItem build the same columns from GutterWidth and ArrowColumn, so a measured width
 * matches the rectangles that are later painted. Both expect a canvas that already carries the
 * menu font; a default item makes that canvas's font bold and leaves it so.
 */
#include "classlib/MenuItemLook.h"

#include "classlib/Canvas.h"
#include "classlib/ImageList.h"
#include "classlib/Menus.h"
#include "platform/Services.h"

#include <algorithm>

namespace {

// Separator items are this many pixels high, with their line drawn at the middle.
constexpr int SeparatorHeight = 9;
constexpr int ArrowColumn = 16; // right of the caption: the sub-menu arrow
constexpr int ShortCutGap = 12; // at least this between caption and shortcut
constexpr int GlyphMargin = 3;  // around the check mark or image in the left column

const TImageList* ImagesOf(const TMenuItem& item) {
    const TMenu* menu = item.GetParentMenu();
    // An item with no parent menu has no images.
    return menu ? menu->Images() : nullptr;
}

// A right-to-left menu mirrors its items: glyph column right, arrow left, caption right-aligned.
bool RightToLeft(const TMenuItem& item) {
    const TMenu* menu = item.GetParentMenu();
    return menu && menu->UseRightToLeftAlignment();
}

bool HasImage(const TMenuItem& item) {
    const TImageList* images = ImagesOf(item);
    // The index must fall inside the image list; otherwise the item falls back to a check mark or
    // bullet.
    return images && item.ImageIndex() >= 0 && item.ImageIndex() < images->Count();
}

// The left column holds the check mark or the image; the caption starts after it.
int GutterWidth(const TMenuItem& item) {
    const TImageList* images = ImagesOf(item);
    // At least 16 pixels plus the margins on both sides: 22 without images, 30 with 24-pixel
    // images.
    return std::max(16, images ? images->Width() : 0) + 2 * GlyphMargin;
}

void Fill(TCanvas& canvas, const TRect& r, TColor color) {
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(color);
    canvas.FillRect(r);
}

TSize TextSize(TCanvas& canvas, const std::string& text, unsigned format) {
    TRect r;
    // DT_CALCRECT only measures, giving the size of the single line.
    canvas.Handle()->DrawText(text, r, format | DT_SINGLELINE | DT_CALCRECT);
    return r.Size();
}

void DrawSeparator(TCanvas& canvas, const TRect& r) {
    // A 9-pixel separator with its top at 0 gets its shadow line at y 3 and its highlight at y 4,
    // an etched look.
    int y = r.Top + r.Height() / 2 - 1;
    Fill(canvas, {r.Left + 1, y, r.Right - 1, y + 1}, clBtnShadow);
    Fill(canvas, {r.Left + 1, y + 1, r.Right - 1, y + 2}, clBtnHighlight);
}

// A tick of 7 x 7 pixels, three pixels thick.
void DrawCheck(TCanvas& canvas, TPoint at, TColor color) {
    for (int x = 0; x < 7; ++x) {
        // Each column is 3 pixels tall and starts at y 2, 3, 4, 3, 2, 1, 0 for x 0 to 6: down for
        // three columns, then up to the top right.
        int y = x <= 2 ? 2 + x : 6 - x;
        Fill(canvas, Bounds(at.X + x, at.Y + y, 1, 3), color);
    }
}

void DrawBullet(TCanvas& canvas, TPoint at, TColor color) {
    canvas.Pen()->SetColor(color);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(color);
    canvas.Ellipse(at.X, at.Y, at.X + 6, at.Y + 6);
}

// Pointing right, or left when `leftwards`.
void DrawArrow(TCanvas& canvas, const TRect& column, TColor color, bool leftwards) {
    // Four columns 7, 5, 3 and 1 pixels tall, centred on cy, with the tallest at cx and the tip at
    // cx + 3, the other way round when leftwards.
    int cx = column.Left + column.Width() / 2 - 2, cy = column.Top + column.Height() / 2;
    for (int i = 0; i < 4; ++i) {
        const int x = leftwards ? cx + 3 - i : cx + i;
        Fill(canvas, {x, cy - 3 + i, x + 1, cy + 4 - i}, color);
    }
}

void DrawGlyphColumn(const TMenuItem& item, TCanvas& canvas, const TRect& column, TColor color) {
    if (HasImage(item)) {
        const TImageList* images = ImagesOf(item);
        TPoint at{column.Left + (column.Width() - images->Width()) / 2,
                  column.Top + (column.Height() - images->Height()) / 2};
        // A checked item with an image shows the image sunken in a one-pixel frame: shadow on top
        // and left, highlight on bottom and right.
        if (item.Checked()) {
            TRect box = Bounds(at.X - 1, at.Y - 1, images->Width() + 2, images->Height() + 2);
            Fill(canvas, {box.Left, box.Top, box.Right, box.Top + 1}, clBtnShadow);
            Fill(canvas, {box.Left, box.Top, box.Left + 1, box.Bottom}, clBtnShadow);
            Fill(canvas, {box.Left, box.Bottom - 1, box.Right, box.Bottom}, clBtnHighlight);
            Fill(canvas, {box.Right - 1, box.Top, box.Right, box.Bottom}, clBtnHighlight);
        }
        images->Draw(&canvas, at.X, at.Y, item.ImageIndex(), item.Enabled());
    } else if (item.Checked()) {
        // Without an image, the 6-pixel bullet or the 7-pixel tick is centred on the column's
        // middle.
        TPoint centre{column.Left + column.Width() / 2, column.Top + column.Height() / 2};
        if (item.RadioItem())
            DrawBullet(canvas, {centre.X - 3, centre.Y - 3}, color);
        else
            DrawCheck(canvas, {centre.X - 3, centre.Y - 4}, color);
    }
}

void DrawTexts(const TMenuItem& item, TCanvas& canvas, TRect text, TColor color) {
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->SetColor(color);
    const bool rightToLeft = RightToLeft(item);
    TRect caption = text;
    const unsigned captionSide = rightToLeft ? DT_RIGHT : DT_LEFT;
    const unsigned shortCutSide = rightToLeft ? DT_LEFT : DT_RIGHT;
    // Caption and shortcut share one rectangle with opposite alignments; only the shortcut uses
    // DT_NOPREFIX, so an "&" in it is shown as it is.
    canvas.Handle()->DrawText(item.Caption(), caption, DT_SINGLELINE | DT_VCENTER | captionSide);
    std::string shortCut = ShortCutToText(item.ShortCut());
    if (!shortCut.empty())
        canvas.Handle()->DrawText(shortCut, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | shortCutSide);
}

} // namespace

void ApplyMenuFont(TFont& font) {
    NONCLIENTMETRICS metrics;
    TFontDesc desc =
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics) ? metrics.lfMenuFont : TFontDesc{};
    font.SetName(desc.Name);
    font.SetHeight(desc.Height);
    TFontStyles style;
    if (desc.Bold()) style.Include(fsBold);
    if (desc.Italic) style.Include(fsItalic);
    if (desc.Underline) style.Include(fsUnderline);
    if (desc.StrikeOut) style.Include(fsStrikeOut);
    font.SetStyle(style);
    font.SetCharset(DEFAULT_CHARSET);
    font.SetColor(clMenuText);
}

TSize MeasureMenuItem(const TMenuItem& item, TCanvas& canvas) {
    // A separator is as wide as the glyph column and SeparatorHeight high.
    if (item.IsLine()) return {GutterWidth(item), SeparatorHeight};
    if (item.Default()) canvas.Font()->SetStyle({fsBold});
    TSize caption = TextSize(canvas, item.Caption(), 0);
    std::string shortCut = ShortCutToText(item.ShortCut());
    // The gap is added only when there is a shortcut to show.
    int shortCutWidth = shortCut.empty() ? 0 : ShortCutGap + TextSize(canvas, shortCut, DT_NOPREFIX).cx;
    const TImageList* images = ImagesOf(item);
    // With 16-pixel images, a 60-pixel caption and a 40-pixel shortcut, the width is 22 + 60 + 12
    // + 40 + 16 = 150, and the height is the largest of caption plus 6, the system menu height and
    // 19.
    int height = std::max({caption.cy + 6, GetSystemMetrics(SM_CYMENU), images ? images->Height() + 3 : 0});
    return {GutterWidth(item) + caption.cx + shortCutWidth + ArrowColumn, height};
}

void DrawMenuItem(const TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected) {
    // A separator never takes the highlight.
    Fill(canvas, rect, selected && !item.IsLine() ? clHighlight : clMenu);
    if (item.IsLine()) {
        DrawSeparator(canvas, rect);
        return;
    }
    if (item.Default()) canvas.Font()->SetStyle({fsBold});
    TColor color = !item.Enabled() ? clGrayText : selected ? clHighlightText : clMenuText;
    const int gutter = GutterWidth(item);
    TRect column{rect.Left, rect.Top, rect.Left + gutter, rect.Bottom};
    TRect text{column.Right, rect.Top, rect.Right - ArrowColumn, rect.Bottom};
    // Right-to-left puts the glyph column at the right and the arrow room at the left.
    if (RightToLeft(item)) {
        column = {rect.Right - gutter, rect.Top, rect.Right, rect.Bottom};
        text = {rect.Left + ArrowColumn, rect.Top, column.Left, rect.Bottom};
    }
    DrawGlyphColumn(item, canvas, column, color);
    // Disabled and unselected draws a highlight copy one pixel down and right, then the shadow
    // text over it; disabled and selected stays plain grey.
    if (!item.Enabled() && !selected) {
        DrawTexts(item, canvas, text.Offsetted(1, 1), clBtnHighlight); // the embossed look
        color = clBtnShadow;
    }
    DrawTexts(item, canvas, text, color);
}

void DrawSubMenuArrow(const TMenuItem& item, TCanvas& canvas, const TRect& rect, TColor color) {
    if (RightToLeft(item))
        DrawArrow(canvas, {rect.Left, rect.Top, rect.Left + ArrowColumn, rect.Bottom}, color, true);
    else
        DrawArrow(canvas, {rect.Right - ArrowColumn, rect.Top, rect.Right, rect.Bottom}, color, false);
}
