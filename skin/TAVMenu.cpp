/*
 * Shared drawing for skinned menus. ApplyMenuStyle fills a TtavMenuLook with a style's sizes and
 * colours, taken from the file theme or the built-in table. MeasureSkinnedMenuItem and
 * DrawSkinnedMenuItem read that look for each item. An item is drawn in order: optional flat
 * border, separator or background, caption font, caption, shortcut, then check and image.
 * HookSkinnedMenuItems installs the handlers on items at every depth. The handlers are wrapped so
 * that, once the menu is gone, items fall back to the library's drawing and measuring leaves the
 * sizes untouched.
 */
#include "skin/TAVMenu.h"

#include "classlib/Bitmap.h"
#include "classlib/ImageList.h"
#include "classlib/MenuItemLook.h"
#include "classlib/Menus.h"
#include "classlib/ShortCut.h"
#include "platform/Painting.h"
#include "platform/Services.h"
#include "skin/TAVMgr.h"

namespace {

constexpr int CaptionInset = 4; // from the bar to the caption, and from the item's top to the text

// A theme colour by the style rule: the theme file when it is to be used, else the built-in table.
TColor LookColor(const TtavMenuLook& look, int key) {
    // ResolveFileThemeStyle reports whether the theme file is used; otherwise it writes into
    // effective the style whose built-in table is read.
    TtavUIStyle effective;
    return ResolveFileThemeStyle(look.FileTheme, look.UIStyle, effective)
               ? look.FileTheme->GetThemeColor(key)
               : GetBuiltinThemeColor(effective, key);
}

// The top rows of a MacOS picture, stretched over the rectangle.
void StretchMacOSPicture(TCanvas& canvas, const TRect& rect, const char* resourceName, int rows) {
    TBitmap bitmap;
    bitmap.LoadFromResourceName(resourceName);
    // Cropping to the top rows keeps only part of the picture: 12 rows for a separator and 20 for
    // an item or selection.
    bitmap.SetHeight(rows);
    canvas.StretchDraw(rect, &bitmap);
}

// The bar at the left and the background right of it.
void DrawBarAndBackground(const TtavMenuLook& look, TCanvas& canvas, const TRect& r) {
    // With BarWidth 0 no bar is drawn and the background starts at r.Left.
    if (look.BarWidth > 0)
        FillMenuRect(canvas, {r.Left, r.Top, r.Left + look.BarWidth, r.Bottom}, look.BarColor);
    FillMenuRect(canvas, {r.Left + look.BarWidth, r.Top, r.Right, r.Bottom}, look.Color);
}

void DrawSeparatorItem(const TtavMenuLook& look, TCanvas& canvas, const TRect& r) {
    // MacOS separators are a picture only, with no bar.
    if (look.UIStyle == TtavUIStyle::MacOS) return DrawMacOSMenuSeparator(canvas, r);
    DrawBarAndBackground(look, canvas, r);
    DrawMenuSeparatorLine(canvas, r, look.SeparatorColor, look.BarWidth);
}

void DrawItemBackground(const TtavMenuLook& look, const TMenuItem& item, TCanvas& canvas, const TRect& r,
                        bool selected) {
    const bool macOS = look.UIStyle == TtavUIStyle::MacOS;
    // Disabled items never show a selection; they get the plain background.
    if (selected && item.Enabled()) {
        if (macOS) return DrawMacOSMenuSelection(canvas, r);
        FillMenuRect(canvas, r, look.SelectedColor);
        FrameMenuRect(canvas, r, look.SelectedBorderColor);
        return;
    }
    if (macOS) return DrawMacOSMenuItemBackground(canvas, r);
    DrawBarAndBackground(look, canvas, r);
}

void SetCaptionFont(const TtavMenuLook& look, const TMenuItem& item, TCanvas& canvas, bool selected) {
    TFont& font = *canvas.Font();
    if (look.UseSystemFont) {
        ApplySystemMenuFont(font);
    } else {
        font.SetName(look.FontName);
        font.SetSize(look.FontSize);
        font.SetCharset(look.FontCharset);
    }
    canvas.Brush()->SetStyle(bsClear);
    // Gray for disabled items wins over the selected font colour.
    font.SetColor(!item.Enabled() ? clGray : selected ? look.SelectedFontColor : look.FontColor);
    if (item.Default()) font.SetStyle(font.Style() + TFontStyles{fsBold});
}

// Only on the popup window the canvas paints: its border is painted over on the screen.
void DrawFlatBorder(const TtavMenuLook& look, TCanvas& canvas) {
    // A canvas not tied to a window gets no border.
    HWND window = WindowFromDC(canvas.Handle());
    if (!window) return;
    DrawMenuPopupBorder(window, clBlack, LookColor(look, tavkey::FormBackgroundColor));
}

void DrawCheckAndImage(const TtavMenuLook& look, const TImageList& checkMarks, const TImageList* images,
                       const TMenuItem& item, TCanvas& canvas, const TRect& r) {
    // An image counts only if its index lies inside the list.
    const bool hasImage = item.ImageIndex() != -1 && images && item.ImageIndex() < images->Count();
    if (item.Checked()) {
        if (hasImage) {
            // A checked item with an image gets a highlighted 19-pixel box behind the image.
            // Without an image, the check mark at index 0 is drawn at the same offset.
            FrameMenuRect(canvas, {r.Left + 2, r.Top + 1, r.Left + 21, r.Top + 20}, clBlack);
            FillMenuRect(canvas, {r.Left + 3, r.Top + 2, r.Left + 20, r.Top + 19}, look.SelectedColor);
        } else {
            checkMarks.Draw(&canvas, r.Left + 4, r.Top + 3, 0, item.Enabled());
        }
    }
    if (hasImage) images->Draw(&canvas, r.Left + 4, r.Top + 3, item.ImageIndex(), item.Enabled());
}

} // namespace

// Every call resets BarWidth and both heights, dropping values set earlier. UIStyle is stored
// first because LookColor reads it. MacOS gives heights 20 and 12; any other style gives 21 and 5.
void ApplyMenuStyle(TtavMenuLook& look, TtavUIStyle style) {
    look.UIStyle = style;
    look.BarWidth = 26;
    const bool macOS = style == TtavUIStyle::MacOS;
    look.MenuItemHeight = macOS ? 20 : 21;
    look.SeparatorHeight = macOS ? 12 : 5;
    look.SeparatorColor = macOS ? TColor(0) : TColor(0x848284);
    look.BarColor = LookColor(look, tavkey::MenuBarColor);
    look.Color = LookColor(look, tavkey::MenuBackgroundColor);
    look.FontColor = LookColor(look, tavkey::MenuFontColor);
    look.SelectedBorderColor = LookColor(look, tavkey::MenuSelectedBorderColor);
    look.SelectedColor = LookColor(look, tavkey::MenuSelectedBackgroundColor);
    look.SelectedFontColor = LookColor(look, tavkey::MenuSelectedFontColor);
}

void MeasureSkinnedMenuItem(const TtavMenuLook& look, const TMenuItem& item, TCanvas& canvas, int& width,
                            int& height) {
    height = item.IsLine() ? look.SeparatorHeight : look.MenuItemHeight;
    // Example: caption 50 px, shortcut 40 px and BarWidth 26 give a width of 50 + 40 + 26 + 40 =
    // 156.
    width = canvas.TextWidth(item.Caption()) + canvas.TextWidth(ShortCutToText(item.ShortCut())) +
            look.BarWidth + 40;
}

void DrawSkinnedMenuItem(const TtavMenuLook& look, const TImageList& checkMarks, const TImageList* itemImages,
                         const TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected) {
    // With FlatMenu the popup border is redrawn on every item paint.
    if (look.FlatMenu) DrawFlatBorder(look, canvas);
    if (item.IsLine()) return DrawSeparatorItem(look, canvas, rect);
    DrawItemBackground(look, item, canvas, rect, selected);
    SetCaptionFont(look, item, canvas, selected);
    // Example: rect.Left 0 and BarWidth 26 place the caption at x 30, 4 pixels below the item's
    // top.
    TRect text{rect.Left + look.BarWidth + CaptionInset, rect.Top + CaptionInset, rect.Right, rect.Bottom};
    canvas.Handle()->DrawText(item.Caption(), text, DT_SINGLELINE);
    // The shortcut is right-aligned, ending 16 pixels before the item's right edge.
    if (const std::string shortCut = ShortCutToText(item.ShortCut()); !shortCut.empty())
        canvas.TextOut(rect.Right - canvas.TextWidth(shortCut) - 16, rect.Top + CaptionInset, shortCut);
    // The check and image come last so they lie over the background.
    DrawCheckAndImage(look, checkMarks, itemImages, item, canvas, rect);
}

void InstallMenuDrawHandlers(TMenuItem* item, const TMenuDrawItemEvent& draw,
                             const TMenuMeasureItemEvent& measure) {
    item->OnDrawItem = draw;
    item->OnMeasureItem = measure;
    for (int i = 0; i < item->Count(); ++i)
        InstallMenuDrawHandlers(item->Items(i), draw, measure);
}

void HookSkinnedMenuItems(const TMenu& menu, const TMenuDrawItemEvent& draw,
                          const TMenuMeasureItemEvent& measure) {
    // Items keep their handlers after the menu is gone, so they capture only a weak mark of the
    // menu.
    const std::weak_ptr<const bool> alive = menu.AliveMark();
    const TMenuDrawItemEvent drawWhileAlive = [alive, draw](TObject* sender, TCanvas* canvas, TRect rect,
                                                            bool selected) {
        if (!alive.expired())
            draw(sender, canvas, rect, selected);
        else
            DrawMenuItem(*static_cast<TMenuItem*>(sender), *canvas, rect, selected);
    };
    const TMenuMeasureItemEvent measureWhileAlive = [alive, measure](TObject* sender, TCanvas* canvas,
                                                                     int& width, int& height) {
        if (!alive.expired()) measure(sender, canvas, width, height);
    };
    // Handlers go on the top-level items and, through recursion, their children; the root item
    // itself gets none.
    for (int i = 0; i < menu.Items()->Count(); ++i)
        InstallMenuDrawHandlers(menu.Items()->Items(i), drawWhileAlive, measureWhileAlive);
}

std::unique_ptr<TImageList> NewCheckMarkImages() {
    // White is the mask colour, so white pixels of the mark become transparent. The mark sits at
    // index 0, which DrawCheckAndImage uses.
    auto list = TImageList::CreateSize(16, 16);
    TBitmap mark;
    mark.LoadFromResourceName("MENU_CHECKED");
    mark.SetTransparent(true);
    list->AddMasked(&mark, clWhite);
    return list;
}

void FrameMenuRect(TCanvas& canvas, const TRect& rect, TColor color) {
    // The style is set explicitly because SetCaptionFont leaves the brush clear.
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(color);
    canvas.FrameRect(rect);
}

void FillMenuRect(TCanvas& canvas, const TRect& rect, TColor color) {
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(color);
    canvas.FillRect(rect);
}

void DrawMenuSeparatorLine(TCanvas& canvas, const TRect& rect, TColor color, int barWidth) {
    canvas.Pen()->SetColor(color);
    // The line runs at Top + 2, from 4 pixels past the bar to 2 pixels before the right edge.
    canvas.MoveTo(rect.Left + barWidth + 4, rect.Top + 2);
    canvas.LineTo(rect.Right - 2, rect.Top + 2);
}

void DrawMacOSMenuSeparator(TCanvas& canvas, const TRect& rect) {
    StretchMacOSPicture(canvas, rect, "MACOS_MENU_BAR", 12);
}

void DrawMacOSMenuSelection(TCanvas& canvas, const TRect& rect) {
    StretchMacOSPicture(canvas, rect, "MACOS_MENU_SELECT", 20);
}

void DrawMacOSMenuItemBackground(TCanvas& canvas, const TRect& rect) {
    StretchMacOSPicture(canvas, rect, "MACOS_MENU_BAR", 20);
}

void DrawMenuPopupBorder(HWND window, TColor frameColor, TColor edgeColor) {
    // The border is drawn on the desktop DC in screen coordinates from GetWindowRect, so it lies
    // over the popup as shown.
    TWindowDC dc(GetDesktopWindow(), true);
    if (!dc) return;
    TCanvas canvas;
    canvas.SetHandle(dc.Get());
    const TRect w = GetWindowRect(window);
    // A black outer frame and a white inner frame. The edge line then runs along the bottom, up
    // the right side and back across the top.
    FrameMenuRect(canvas, {w.Left, w.Top + 1, w.Right - 1, w.Bottom - 1}, frameColor);
    FrameMenuRect(canvas, {w.Left + 1, w.Top + 2, w.Right - 2, w.Bottom - 2}, clWhite);
    canvas.Pen()->SetColor(edgeColor);
    canvas.MoveTo(w.Left, w.Bottom - 1);
    canvas.LineTo(w.Right - 1, w.Bottom - 1);
    canvas.LineTo(w.Right - 1, w.Top);
    canvas.LineTo(w.Right, w.Top);
    canvas.LineTo(w.Left, w.Top);
    // The canvas lets go of the handle before dc goes out of scope.
    canvas.SetHandle(nullptr);
}

void ApplySystemMenuFont(TFont& font) {
    NONCLIENTMETRICS metrics;
    // If the metrics cannot be read, the font is left as it was.
    if (!SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics)) return;
    ApplyMenuFont(font);
}
