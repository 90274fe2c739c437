/*
 * Checks three things through the shared StdCtrlATest fixture: how TPanel lays out and paints its
 * borders and bevels, where TImage places its picture and how it sizes itself, and how a text
 * layout is read into live controls. Each test makes controls with the fixture's Make, with an
 * optional parent control. It then changes properties and reads back bounds, the image's DestRect,
 * or pixels from the fixture's Pixel. The layout test registers the classlib classes before
 * reading, so the reader can create each type the text names.
 */
#include "StdCtrlATestSupport.h"

#include "classlib/Bitmap.h"
#include "classlib/Image.h"
#include "classlib/Panel.h"

#include <memory>

namespace {

using PanelTest = StdCtrlATest;
using ImageTest = StdCtrlATest;

TEST_F(PanelTest, AlignedChildrenLieInsideBorderBevelsAndBorderWidth) {
    TPanel* panel = Make<TPanel>();
    panel->SetBounds(10, 10, 200, 100);
    TPanel* top = Make<TPanel>(panel);
    top->SetHeight(20);
    top->SetAlign(alTop);
    TPanel* rest = Make<TPanel>(panel);
    // alClient takes what top leaves, so rest begins where top ends.
    rest->SetAlign(alClient);

    // The default raised outer bevel of width 1.
    EXPECT_EQ(top->BoundsRect(), (TRect{1, 1, 199, 21}));
    // The 1-pixel bevel also trims the bottom: 100 - 1 = 99.
    EXPECT_EQ(rest->BoundsRect(), (TRect{1, 21, 199, 99}));

    // Sunken border 2, outer bevel 2, inner bevel 2, BorderWidth 3: 9 pixels on each side; a flat border
    // without Ctl3D takes one.
    panel->SetBorderStyle(bsSingle);
    panel->SetBevelWidth(2);
    panel->SetBevelInner(bvLowered);
    panel->SetBorderWidth(3);
    // Left edge: 2 + 2 + 2 + 3 = 9. Right edge: 200 - 9 = 191. Bottom of top: 9 + 20 = 29.
    EXPECT_EQ(top->BoundsRect(), (TRect{9, 9, 191, 29}));
    EXPECT_EQ(rest->BoundsRect(), (TRect{9, 29, 191, 91}));
    panel->SetCtl3D(false);
    // A flat border is 1 pixel, so 1 + 2 + 2 + 3 = 8.
    EXPECT_EQ(top->BoundsRect(), (TRect{8, 8, 192, 28}));
    EXPECT_EQ(rest->BoundsRect(), (TRect{8, 28, 192, 92}));

    panel->SetBevelOuter(bvNone);
    panel->SetBevelInner(bvNone);
    panel->SetBorderStyle(bsNone);
    // Only BorderWidth 3 is left, so rest spans from 3 + 20 = 23 to 100 - 3 = 97.
    EXPECT_EQ(rest->BoundsRect(), (TRect{3, 23, 197, 97}));

    // A resize lays the children out again and tells OnResize.
    int resized = 0;
    panel->OnResize = [&](TObject*) { ++resized; };
    panel->SetHeight(150);
    EXPECT_EQ(resized, 1);
    // The new height gives 150 - 3 = 147.
    EXPECT_EQ(rest->BoundsRect(), (TRect{3, 23, 197, 147}));
}

TEST_F(PanelTest, PaintsBorderBevelsAndFace) {
    TPanel* panel = Make<TPanel>();
    panel->SetBounds(10, 10, 100, 60);
    panel->SetBorderStyle(bsSingle);
    panel->SetBevelInner(bvLowered);
    // With Ctl3D the border is sunken, two pixels wide.
    EXPECT_EQ(Pixel(10, 10), RGB(clBtnShadow));
    EXPECT_EQ(Pixel(11, 11), RGB(cl3DDkShadow));
    // The panel's last pixel is at 10 + 100 - 1 = 109 and 10 + 60 - 1 = 69.
    EXPECT_EQ(Pixel(109, 69), RGB(clBtnHighlight));
    EXPECT_EQ(Pixel(108, 68), RGB(cl3DLight));
    EXPECT_EQ(Pixel(12, 12), RGB(clBtnHighlight)) << "the raised outer bevel";
    // Without: a flat frame, then the raised outer bevel, then the lowered inner one, then the face.
    panel->SetCtl3D(false);
    EXPECT_EQ(Pixel(10, 10), RGB(clWindowFrame));
    EXPECT_EQ(Pixel(11, 11), RGB(clBtnHighlight));
    EXPECT_EQ(Pixel(108, 68), RGB(clBtnShadow));
    EXPECT_EQ(Pixel(12, 12), RGB(clBtnShadow));
    // The inner bevel lies one pixel inside the outer one, so its bottom-right edge is at 107, 67.
    EXPECT_EQ(Pixel(107, 67), RGB(clBtnHighlight));
    EXPECT_EQ(Pixel(20, 20), RGB(clBtnFace));
}

// Returns a w by h bitmap filled with one colour. The caller keeps it alive while an image shows
// it.
std::unique_ptr<TBitmap> Solid(int w, int h, TColor color) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(w, h);
    b->Canvas()->Brush()->SetColor(color);
    b->Canvas()->FillRect(TRect{0, 0, w, h});
    return b;
}

TEST_F(ImageTest, PlacesThePictureAsStretchCenterAndProportionalSay) {
    TImage* image = Make<TImage>();
    image->SetBounds(0, 0, 100, 100);
    auto small = Solid(20, 10, clRed);
    image->Picture()->SetGraphic(small.get());

    // With no flag set, the picture is drawn at its own size in the top-left corner.
    EXPECT_EQ(image->DestRect(), (TRect{0, 0, 20, 10}));
    image->SetCenter(true);
    // Centered: (100 - 20) / 2 = 40 across and (100 - 10) / 2 = 45 down.
    EXPECT_EQ(image->DestRect(), (TRect{40, 45, 60, 55}));
    // Proportional alone never enlarges a small picture.
    image->SetProportional(true);
    EXPECT_EQ(image->DestRect(), (TRect{40, 45, 60, 55}));
    image->SetStretch(true);
    // Stretch with Proportional scales by 100 / 20 = 5, giving 100 by 50, centred from 25 down.
    EXPECT_EQ(image->DestRect(), (TRect{0, 25, 100, 75}));
    image->SetCenter(false);
    EXPECT_EQ(image->DestRect(), (TRect{0, 0, 100, 50}));
    image->SetProportional(false);
    // Stretch alone fills the control and ignores the picture's shape.
    EXPECT_EQ(image->DestRect(), (TRect{0, 0, 100, 100}));
    EXPECT_EQ(Pixel(99, 99), clRed);

    // A picture too large shrinks to fit with Proportional, keeping its shape.
    auto tall = Solid(50, 400, clBlue);
    image->Picture()->SetGraphic(tall.get());
    image->SetStretch(false);
    image->SetProportional(true);
    // The scale is 100 / 400 = 0.25, so 50 becomes 12.5 and is cut to 12.
    EXPECT_EQ(image->DestRect(), (TRect{0, 0, 12, 100}));
}

TEST_F(ImageTest, AutoSizeTakesThePictureSizeAndUnstretchedDrawsOnce) {
    FForm->SetColor(clWhite);
    TImage* image = Make<TImage>();
    image->SetBounds(5, 5, 100, 100);
    auto picture = Solid(30, 20, clLime);
    image->Picture()->SetGraphic(picture.get());
    EXPECT_EQ(Pixel(5 + 29, 5 + 19), clLime);
    // The picture's last pixel is lime and the one past it shows the form's white: it is drawn
    // once, not tiled.
    EXPECT_EQ(Pixel(5 + 30, 5 + 20), clWhite);

    image->SetAutoSize(true);
    // AutoSize keeps the left and top and takes the 30 by 20 of the picture.
    EXPECT_EQ(image->BoundsRect(), (TRect{5, 5, 35, 25}));
    auto larger = Solid(60, 40, clLime);
    image->Picture()->SetGraphic(larger.get());
    // A new graphic resizes the control again.
    EXPECT_EQ(image->BoundsRect(), (TRect{5, 5, 65, 45}));
}

} // namespace

#include "classlib/Label.h"
#include "classlib/LayoutReader.h"
#include "classlib/ListBox.h"
#include "classlib/RegisterClasslib.h"
#include "classlib/ToolBar.h"

namespace {

using StdCtrlALayoutTest = StdCtrlATest;

TEST_F(StdCtrlALayoutTest, LayoutsCreateTheControlsWithTheirProperties) {
    // Registration has to come first so the reader can create each named class.
    RegisterClasslibClasses();
    ReadLayoutInto(*FForm, R"(object Form1: TForm
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 200
    Height = 120
    BevelOuter = bvLowered
    BevelInner = bvRaised
    BevelWidth = 2
    BorderStyle = bsSingle
    Caption = 'Pannello'
    Alignment = taLeftJustify
    object Label1: TLabel
      Left = 8
      Top = 8
      Caption = '&Nome'
      Layout = tlCenter
      Transparent = True
      FocusControl = List1
    end
    object List1: TListBox
      Left = 8
      Top = 30
      Width = 100
      Height = 60
      Items.Strings = (
        'beta'
        'alfa')
      Sorted = True
      Style = lbOwnerDrawFixed
      ItemHeight = 18
    end
  end
  object Bar1: TToolBar
    Flat = True
    EdgeBorders = [ebTop, ebBottom]
    ShowCaptions = True
    object Button1: TToolButton
      Caption = 'Uno'
      Style = tbsCheck
      Down = True
    end
  end
end
)",
                   "TFORM1");
    // The names are those given in the layout text. The ASSERT below stops the test before a
    // missing control is used.
    auto* panel = static_cast<TPanel*>(FForm->FindComponent("Panel1"));
    auto* label = static_cast<TLabel*>(FForm->FindComponent("Label1"));
    auto* list = static_cast<TListBox*>(FForm->FindComponent("List1"));
    auto* bar = static_cast<TToolBar*>(FForm->FindComponent("Bar1"));
    ASSERT_TRUE(panel && label && list && bar);
    EXPECT_EQ(panel->BevelOuter(), bvLowered);
    EXPECT_EQ(panel->BevelWidth(), 2);
    EXPECT_EQ(panel->BorderStyle(), bsSingle);
    EXPECT_EQ(panel->Caption(), "Pannello");
    EXPECT_EQ(label->FocusControl(), list);
    EXPECT_EQ(label->Layout(), tlCenter);
    EXPECT_TRUE(label->Transparent());
    EXPECT_GT(label->Width(), 0); // measured once loaded
    ASSERT_EQ(list->Items()->Count(), 2);
    // Sorted reorders the items, so 'alfa' comes first though the layout lists 'beta' first.
    EXPECT_EQ(list->Items()->Strings(0), "alfa");
    EXPECT_EQ(list->ItemHeight(), 18);
    EXPECT_TRUE(bar->Flat());
    EXPECT_EQ(bar->EdgeBorders(), (TEdgeBorders{ebTop, ebBottom}));
    ASSERT_EQ(bar->ButtonCount(), 1);
    EXPECT_TRUE(bar->Buttons(0)->Down());
    EXPECT_EQ(bar->Buttons(0)->Style(), tbsCheck);
}

} // namespace
