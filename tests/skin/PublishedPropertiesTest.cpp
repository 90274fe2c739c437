// What a form layout can set on the picture panel, the caption panel, the picture button, the track bar, the
// scroll bar, the combo box, the frame, its title bar and the two menus: each name they publish, their own
// and the class library's. The drag, dock, 3-D and input-method names are published exactly where listed.
#include "skin/TAVButton.h"
#include "skin/TAVCheckBox.h"
#include "skin/TAVComboBox.h"
#include "skin/TAVDBCtrls.h"
#include "skin/TAVForm.h"
#include "skin/TAVMemo.h"
#include "skin/TAVToolBar.h"
#include "skin/TAVURLLabel.h"
#include "skin/TAVImagePanel.h"
#include "skin/TAVMainMenu.h"
#include "skin/TAVPopupMenu.h"
#include "skin/TAVScrollBar.h"
#include "skin/TAVTrackBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns, in list order, each name the class info does not find; comparing the result with an
// empty vector makes a failure print exactly the missing names.
std::vector<std::string> Unpublished(const TClassInfo& info, const std::vector<std::string>& names) {
    std::vector<std::string> missing;
    for (const std::string& name : names)
        if (!info.FindProperty(name)) missing.push_back(name);
    return missing;
}

// Events shared by both panels; each panel's list appends them to its own names.
const std::vector<std::string> PanelEvents = {
    "OnCanResize", "OnClick", "OnConstrainedResize", "OnDblClick", "OnEnter", "OnExit", "OnMouseDown",
    "OnMouseMove", "OnMouseUp", "OnResize"};

TEST(PublishedPropertiesTest, EachClassPublishesWhatALayoutMaySet) {
    std::vector<std::string> imagePanel = {"BiDiMode", "BorderWidth", "Anchors", "Picture", "Transparent",
                                           "AutoSize", "Alignment", "Align", "Font", "TabStop", "TabOrder",
                                           "Caption", "Color", "DrawStyle", "Visible", "PopupMenu"};
    // The events are appended to a local copy, so PanelEvents stays as written for the caption
    // panel.
    imagePanel.insert(imagePanel.end(), PanelEvents.begin(), PanelEvents.end());
    // A subset check only: names published beyond the list do not fail it.
    EXPECT_EQ(Unpublished(TtavImagePanel::StaticClassInfo(), imagePanel), std::vector<std::string>{});

    std::vector<std::string> captionPanel = {
        "FileTheme", "UIStyle", "BorderColor", "Font", "Caption", "ShowButton", "Height", "CaptionFontColor",
        "BiDiMode", "Anchors", "Align", "TabStop", "TabOrder", "Color", "Visible", "PopupMenu", "OnPush", "OnPop"};
    captionPanel.insert(captionPanel.end(), PanelEvents.begin(), PanelEvents.end());
    // TtavPanel is the caption panel; its list adds the theme, style, border and caption-colour
    // names and OnPush and OnPop to the shared events.
    EXPECT_EQ(Unpublished(TtavPanel::StaticClassInfo(), captionPanel), std::vector<std::string>{});

    const std::vector<std::string> imageButton = {
        "Caption", "AutoSize", "TabStop", "Anchors", "BiDiMode", "ParentBiDiMode", "Font", "ParentFont",
        "ParentColor", "PopupMenu", "ShowHint", "ParentShowHint", "Visible", "OnEnter", "OnExit", "UIStyle",
        "DrawFocused", "FocusedRectMargin", "PicNormal", "PicMouseOn", "PicMouseDown", "PicDisabled", "Stretch",
        "Cancel", "Default", "MouseContinuouslyDownInterval", "Enabled", "TabOrder", "Transparent",
        "ModalResult", "OnClick", "OnMouseMove", "OnMouseDown", "OnMouseUp", "OnKeyDown", "OnKeyUp",
        "OnKeyPress", "OnMouseEnter", "OnMouseExit", "OnMouseContinuouslyDown"};
    EXPECT_EQ(Unpublished(TtavImageButton::StaticClassInfo(), imageButton), std::vector<std::string>{});
    // FileTheme is the one name required to be absent here: the picture button publishes UIStyle
    // but no theme file.
    EXPECT_EQ(TtavImageButton::StaticClassInfo().FindProperty("FileTheme"), nullptr);

    const std::vector<std::string> trackBar = {
        "Orientation", "FileTheme", "UIStyle", "BarImage", "SliderImage", "Max", "Min", "Position", "PageSize",
        "LineSize", "ShowTick", "Transparent", "Frequency", "OnChange", "Align", "Alignment", "Anchors",
        "BiDiMode", "Color", "Enabled", "ParentBiDiMode", "ParentColor", "ParentFont", "ParentShowHint",
        "ShowHint", "TabOrder", "TabStop", "Visible", "OnCanResize", "OnClick", "OnContextPopup", "OnDblClick",
        "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize"};
    // The track bar spells out its events instead of using PanelEvents, adding OnChange and
    // OnContextPopup.
    EXPECT_EQ(Unpublished(TtavTrackBar::StaticClassInfo(), trackBar), std::vector<std::string>{});

    const std::vector<std::string> scrollBar = {
        "FileTheme", "LineButton", "Orientation", "UIStyle", "Max", "Min", "Position", "SmallChange",
        "LargeChange", "PageSize", "OnChange", "Align", "Anchors", "BiDiMode", "Color", "Constraints", "Enabled",
        "ParentBiDiMode", "ParentColor", "ParentShowHint", "PopupMenu", "ShowHint", "Visible", "OnContextPopup",
        "OnEnter", "OnExit"};
    // The scroll bar's list asks for no Font, tab-order or mouse-button names, only the change,
    // context and focus events.
    EXPECT_EQ(Unpublished(TtavScrollBar::StaticClassInfo(), scrollBar), std::vector<std::string>{});

    const std::vector<std::string> comboBox = {
        "UIStyle", "FileTheme", "BorderColor", "ButtonColor", "ArrowColor", "AutoComplete", "AutoDropDown",
        "Style", "Anchors", "BiDiMode", "CharCase", "Color", "Constraints", "DropDownCount", "Enabled", "Font",
        "ItemHeight", "ItemIndex", "MaxLength", "ParentBiDiMode", "ParentColor", "ParentFont", "ParentShowHint",
        "PopupMenu", "ShowHint", "Sorted", "TabOrder", "TabStop", "Text", "Visible", "Items", "OnChange",
        "OnClick", "OnContextPopup", "OnDblClick", "OnDrawItem", "OnDropDown", "OnEnter", "OnExit", "OnKeyDown",
        "OnKeyPress", "OnKeyUp", "OnMeasureItem", "OnSelect"};
    // The combo box's list also covers its drawing events, the item list, the text and the three
    // colours of its own frame.
    EXPECT_EQ(Unpublished(TtavComboBox::StaticClassInfo(), comboBox), std::vector<std::string>{});
}

TEST(PublishedPropertiesTest, TheFrameItsTitleBarAndTheMainMenuPublishWhatALayoutMaySet) {
    const std::vector<std::string> frame = {
        "TitleBarCustom", "FileTheme", "UIStyle", "UIStyleAutoUpdateSub", "BorderColor", "BorderWidth",
        "TitleBarVisible", "Color", "Caption", "FormPanel", "TitleBarButtons", "TitleBarSections",
        "TitleBarDrawAppIcon", "Font", "Menu", "MenuBarColor", "MenuBarHeight", "Height", "Width", "RoundCorner",
        "Version", "OnTitleBarCustomBtnsClick", "OnTitleBarHelpBtnClick", "BiDiMode", "PopupMenu", "OnMouseDown",
        "OnClick", "OnMouseUp"};
    // The frame publishes its title bar's settings under TitleBar-prefixed names, while the title
    // bar below publishes the same settings without the prefix.
    EXPECT_EQ(Unpublished(TtavForm::StaticClassInfo(), frame), std::vector<std::string>{});

    const std::vector<std::string> titleBar = {
        "Custom", "FileTheme", "UIStyle", "AutoSize", "BiDiMode", "Height", "Sections", "Buttons",
        "ButtonInterval", "Caption", "Font", "FormActive", "LeftBtnXOffset", "RightBtnXOffset", "DrawAppIcon",
        "RoundCorner", "OnCustomBtnsClick", "OnHelpBtnClick"};
    EXPECT_EQ(Unpublished(TtavTitleBar::StaticClassInfo(), titleBar), std::vector<std::string>{});

    const std::vector<std::string> mainMenu = {
        "Images", "OwnerDraw", "FileTheme", "UIStyle", "MenuItemHeight", "SeparatorHeight", "UseSystemFont",
        "BarWidth", "BarColor", "Color", "SeparatorColor", "SelectedBorderColor", "SelectedColor",
        "SelectedFontColor", "FontColor", "BorderColor", "FlatMenu", "FontName", "FontSize", "FontCharset",
        "AutoHotkeys", "AutoLineReduction", "AutoMerge", "BiDiMode", "ParentBiDiMode", "OnChange"};
    // The two menus share the look names; only the main menu lists AutoMerge and OnChange, and
    // only the popup lists Alignment, AutoPopup and OnPopup.
    EXPECT_EQ(Unpublished(TtavMainMenu::StaticClassInfo(), mainMenu), std::vector<std::string>{});

    const std::vector<std::string> popupMenu = {
        "OwnerDraw", "FileTheme", "UIStyle", "MenuItemHeight", "SeparatorHeight", "UseSystemFont", "BarWidth",
        "BarColor", "Color", "SeparatorColor", "SelectedBorderColor", "SelectedColor", "SelectedFontColor",
        "FontColor", "BorderColor", "FlatMenu", "FontName", "FontSize", "FontCharset", "Images", "Alignment",
        "AutoPopup", "AutoHotkeys", "AutoLineReduction", "BiDiMode", "ParentBiDiMode", "OnPopup"};
    EXPECT_EQ(Unpublished(TtavPopupMenu::StaticClassInfo(), popupMenu), std::vector<std::string>{});
}

// The names of dragging, docking, the 3-D border and input methods that a class publishes.
std::vector<std::string> DragDockNames(const TClassInfo& info) {
    // Kept in alphabetical order, so DragDockNames returns matches in that order, and every
    // expected list below must be written in it too. Built once, on the first call.
    static const std::vector<std::string> all = {
        "Ctl3D", "DockSite", "DragCursor", "DragKind", "DragMode", "ImeMode", "ImeName", "OEMConvert",
        "OnDockDrop", "OnDockOver", "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnGetSiteInfo",
        "OnStartDock", "OnStartDrag", "OnUnDock", "ParentCtl3D"};
    std::vector<std::string> published;
    for (const std::string& name : all)
        if (info.FindProperty(name)) published.push_back(name);
    return published;
}

// Unlike the subset checks above, these are exact: a name that is published but not expected fails
// just as one expected and missing does.
TEST(PublishedPropertiesTest, DragDockAnd3DNamesArePublishedExactlyWhereListed) {
    using V = std::vector<std::string>;
    // The check box publishes these six drag and dock events and none of the property names.
    const V dragEvents = {"OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnStartDock", "OnStartDrag"};
    // DockSite and OnGetSiteInfo appear in no expected list, so every class checked here must lack
    // both.
    EXPECT_EQ(DragDockNames(TtavComboBox::StaticClassInfo()),
              (V{"Ctl3D", "DragCursor", "DragKind", "DragMode", "ImeMode", "ImeName", "OnDragDrop", "OnDragOver",
                 "OnEndDock", "OnEndDrag", "OnStartDock", "OnStartDrag", "ParentCtl3D"}));
    EXPECT_EQ(DragDockNames(TtavCheckBox::StaticClassInfo()), dragEvents);
    // Among the classes checked, only the track bar publishes OnDockDrop, OnDockOver and OnUnDock.
    EXPECT_EQ(DragDockNames(TtavTrackBar::StaticClassInfo()),
              (V{"DragKind", "DragMode", "OnDockDrop", "OnDockOver", "OnDragDrop", "OnDragOver", "OnEndDock",
                 "OnEndDrag", "OnStartDock", "OnStartDrag", "OnUnDock"}));
    EXPECT_EQ(DragDockNames(TtavScrollBar::StaticClassInfo()),
              (V{"DragCursor", "DragKind", "DragMode", "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag",
                 "OnStartDock", "OnStartDrag"}));
    // The memo is the only class with OEMConvert; it and the combo box are the two with both Ctl3D
    // and the input-method names.
    EXPECT_EQ(DragDockNames(TtavMemo::StaticClassInfo()),
              (V{"Ctl3D", "DragCursor", "DragKind", "DragMode", "ImeMode", "ImeName", "OEMConvert", "OnDragDrop",
                 "OnDragOver", "OnEndDock", "OnEndDrag", "OnStartDock", "OnStartDrag", "ParentCtl3D"}));
    // The DB navigator publishes ParentCtl3D without Ctl3D.
    EXPECT_EQ(DragDockNames(TtavDBNavigator::StaticClassInfo()),
              (V{"DragCursor", "DragKind", "DragMode", "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag",
                 "OnStartDock", "OnStartDrag", "ParentCtl3D"}));
    // These resize events lie outside the drag and dock list, so they are checked separately, for
    // presence only.
    EXPECT_TRUE(TtavTrackBar::StaticClassInfo().FindProperty("OnCanResize"));
    EXPECT_TRUE(TtavTrackBar::StaticClassInfo().FindProperty("OnResize"));
    EXPECT_TRUE(TtavDBNavigator::StaticClassInfo().FindProperty("OnResize"));

    // The skinned controls whose lists have none of them publish none.
    for (const TClassInfo* info :
         {&TtavButton::StaticClassInfo(), &TtavImageButton::StaticClassInfo(), &TtavImagePanel::StaticClassInfo(),
          &TtavPanel::StaticClassInfo(), &TtavForm::StaticClassInfo(), &TtavToolBar::StaticClassInfo(),
          &TtavURLLabel::StaticClassInfo(), &TtavDBEdit::StaticClassInfo(), &TtavDBMemo::StaticClassInfo(),
          &TtavDBLookupListBox::StaticClassInfo()})
        EXPECT_EQ(DragDockNames(*info), V{}) << info->Name();
}

} // namespace
