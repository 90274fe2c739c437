/*
 * Turns a panel into the skin of the form that owns it. It strips the form's caption and border,
 * draws its own title bar and border margin, shows a main menu as a tool bar of buttons, and keeps
 * itself sized to the form's client area. At run time it replaces the form's window procedure with
 * a hook that runs the saved procedure first and OwnerWndProc after it, and it may take the
 * application's message hook to route menu shortcuts. The hooks share records whose Frame pointer
 * the destructor clears. An MDI parent's client window is kept over the frame's free area, and
 * maximised MDI children hide their title bar, tracked by one program-wide flag.
 */
#include "skin/TAVForm.h"

#include "classlib/Application.h"
#include "classlib/Bitmap.h"
#include "classlib/MenuItem.h"
#include "platform/MessageBox.h"
#include "platform/Painting.h"
#include "skin/TAVImagePanel.h"
#include "skin/TAVMainMenu.h"
#include "skin/TAVMenu.h"
#include "skin/TAVPublic.h"
#include "skin/TAVThemeSource.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {
// The smallest height and width the running form may take, set in AfterConstruction.
constexpr int OwnerMinHeight = 50;
constexpr int OwnerMinWidth = 125;
// The sizing bands of the margin: 0 to 4 at the left and top, W - 4 to W - 1 at the right and bottom.
constexpr int SizingBand = 5;
// An MDI child's system border stays: its frame leaves room for it at the right and bottom.
constexpr int MDIChildBorder = 3;
// Sent to the main form's MDI client window by the frame of an MDI child; nothing needs to answer them.
constexpr UINT MDIChildActivated = 0x1330;
constexpr UINT MDIChildTitleBarScrolledAway = 0x1331;
constexpr UINT MDIChildTitleBarBack = 0x1332;

// One for the whole program: an MDI child's title bar was scrolled away as it was maximised.
bool gTitleBarScrolledAway = false;

void SendToMainClient(UINT msg, WPARAM wParam = 0) {
    // Nothing is sent before the main form has an MDI client window; SendMessage waits for the
    // answer.
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    if (main && IsWindow(main->ClientHandle())) SendMessage(main->ClientHandle(), msg, wParam, 0);
}
} // namespace

TtavForm::TtavForm(TComponent* owner) : TCustomPanel(owner) {
    // The title bar is a child of the frame; the destructor deletes it.
    FTitleBar = NewComponent<TtavTitleBar>(this);
    FTitleBar->SetParent(this);
}

TtavForm::~TtavForm() {
    Destroying();
    // The form's and its MDI client's window procedures go straight to their own from now on.
    if (FOwnerHook) FOwnerHook->Frame = nullptr;
    if (FClientHook) FClientHook->Frame = nullptr;
    // The application's hook is cleared only by the frame that set it.
    if (FHookOwned && Application) Application->OnMessage = nullptr;
    // A skinned menu still pointing at this frame is detached, so it stops calling into the frame.
    if (auto* menu = dynamic_cast<TtavMainMenu*>(FMenu); menu && menu->Frame() == this) menu->SetFrame(nullptr);
    delete FMenuBar;
    FMenuBar = nullptr;
    delete FTitleBar;
    FTitleBar = nullptr;
}

void TtavForm::PublishProperties(TPublisher<TtavForm>& p) {
    p.Boolean("TitleBarCustom", &TtavForm::TitleBarCustom, &TtavForm::SetTitleBarCustom, false)
        .Component("FileTheme", &TtavForm::FileTheme, &TtavForm::SetFileTheme)
        .Enum("UIStyle", &TtavForm::UIStyle, &TtavForm::SetUIStyle, TtavUIStyle::DeepBlue)
        .Boolean("UIStyleAutoUpdateSub", &TtavForm::UIStyleAutoUpdateSub, &TtavForm::SetUIStyleAutoUpdateSub,
                 false)
        .Color("BorderColor", &TtavForm::BorderColor, &TtavForm::SetBorderColor, clBlack)
        .Integer("BorderWidth", &TtavForm::BorderWidth, &TtavForm::SetBorderWidth, 1)
        .Boolean("TitleBarVisible", &TtavForm::TitleBarVisible, &TtavForm::SetTitleBarVisible, true)
        .Color("Color", &TtavForm::Color, &TtavForm::SetColor, clBtnFace)
        .String("Caption", &TtavForm::Caption, &TtavForm::SetCaption)
        .Component("FormPanel", &TtavForm::FormPanel, &TtavForm::SetFormPanel)
        .Collection("TitleBarButtons", &TtavForm::TitleBarButtons, &TtavForm::SetTitleBarButtons)
        .Collection("TitleBarSections", &TtavForm::TitleBarSections, &TtavForm::SetTitleBarSections)
        .Boolean("TitleBarDrawAppIcon", &TtavForm::TitleBarDrawAppIcon, &TtavForm::SetTitleBarDrawAppIcon, false)
        .Persistent("Font", &TtavForm::Font, &TtavForm::SetFont)
        .Component("Menu", &TtavForm::Menu, &TtavForm::SetMenu)
        .Color("MenuBarColor", &TtavForm::MenuBarColor, &TtavForm::SetMenuBarColor, clBtnFace)
        .Integer("MenuBarHeight", &TtavForm::MenuBarHeight, &TtavForm::SetMenuBarHeight, 22)
        .Integer("Height", &TtavForm::FrameHeight, &TtavForm::SetFrameHeight)
        .Integer("Width", &TtavForm::FrameWidth, &TtavForm::SetFrameWidth)
        .Integer("RoundCorner", &TtavForm::RoundCorner, &TtavForm::SetRoundCorner, 0)
        .String("Version", &TtavForm::Version, &TtavForm::SetVersion)
        .EventVia("OnTitleBarCustomBtnsClick", &TtavForm::SetOnTitleBarCustomBtnsClick)
        .EventVia("OnTitleBarHelpBtnClick", &TtavForm::SetOnTitleBarHelpBtnClick);
}

// Takes the form over, in the order the frame's users rely on: a second frame is refused only after it has
// applied its style. A frame on anything but a form only carries its title bar.
void TtavForm::AfterConstruction() {
    TCustomPanel::AfterConstruction();
    auto* form = dynamic_cast<TForm*>(Owner());
    const bool running = !ComponentState().Contains(csDesigning);
    if (form) {
        FOwnerForm = form;
        // A layout reads its form's properties before its components: these replace the layout's.
        if (running) {
            form->Constraints()->SetMinHeight(OwnerMinHeight);
            form->Constraints()->SetMinWidth(OwnerMinWidth);
        }
        // The design bounds and maximised state are kept for OwnerSized, which restores the bounds
        // the first time the form leaves maximised.
        FSavedBounds = form->BoundsRect();
        FCreatedMaximized = form->WindowState() == wsMaximized;
    }
    FMenuBarColor = Color();
    FMenuBarHeight = 22;
    if (form) FOwnerBorderStyle = form->BorderStyle();
    // The style sets the border, the colours and the menu bar colour through their setters.
    SetUIStyle(TtavUIStyle::DeepBlue);
    FUIStyleAutoUpdateSub = false;
    if (form) {
        // Measured while the form still has its caption and border; OwnerFrameExtra adds these
        // sizes while designing.
        FNonClientHeight = form->Height() - form->ClientHeight();
        FNonClientWidth = form->Width() - form->ClientWidth();
    }
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
    SetBorderStyle(bsNone);
    SetAlign(alNone);
    SetCaption(form ? form->Caption() : std::string());
    SetTitleBarVisible(true);
    TCustomPanel::SetText(" ");
    FHookOwned = false;
    if (!form) return;
    // Only an earlier frame counts: this one is not among the form's controls yet.
    for (int i = 0; i < form->ControlCount(); ++i)
        if (dynamic_cast<TtavForm*>(form->Controls(i)))
            throw EComponentError("Sorry, You can create only one TtavForm component in one form!");
    // Scaling is turned off, and the take-over happens only at run time, so a form being designed
    // keeps its own window procedure.
    form->SetScaled(false);
    if (running) TakeOverOwner();
}

void TtavForm::Loaded() {
    TCustomPanel::Loaded();
    // Fits the frame to the form once every streamed property is in.
    ResizeFrame();
}

void TtavForm::TakeOverOwner() {
    TCustomForm* form = FOwnerForm;
    // MDI forms and children keep their border style; any other form loses its border, and the
    // frame draws its own.
    if (form->FormStyle() != fsMDIChild && form->FormStyle() != fsMDIForm) form->SetBorderStyle(bsNone);
    // The frame fits itself to the client area: bars of the form would only take room from it.
    form->SetAutoScroll(false);
    // The hook shares its record with the frame: once Frame is null, as the destructor leaves it,
    // messages go to the saved procedure only.
    FOwnerHook = std::make_shared<TOwnerHook>(TOwnerHook{this, form->WindowProc});
    form->WindowProc = [hook = FOwnerHook](TMessage& m) {
        if (hook->Frame)
            hook->Frame->OwnerWndProc(m);
        else
            hook->Saved(m);
    };
    const HWND window = form->Handle();
    // The system caption is removed from the window, and the title bar takes its place.
    if (const DWORD style = GetWindowStyle(window); style & WS_CAPTION)
        SetWindowStyle(window, style & ~DWORD(WS_CAPTION));
    // The first frame finding the application's hook free serves it: the main window's.
    if (Application && !Application->OnMessage) {
        Application->OnMessage = [this](MSG& msg, bool& handled) { AppMessageHook(msg, handled); };
        FHookOwned = true;
    }
}

bool TtavForm::OwnerIsMDIChild() const {
    return FOwnerForm && FOwnerForm->FormStyle() == fsMDIChild;
}

// ---- properties ----------------------------------------------------------------------------------------

void TtavForm::SetFileTheme(TtavFileTheme* value) {
    // Same theme: nothing to redo.
    if (value == FFileTheme) return;
    FFileTheme = LinkFileTheme(this, FFileTheme, value);
    SetUIStyle(FUIStyle);
}

void TtavForm::SetUIStyle(TtavUIStyle value) {
    FUIStyle = value;
    const TtavThemeSource source(FFileTheme, value);
    SetBorderColor(source.Color(tavkey::FormBorderColor));
    SetBorderWidth(source.Int(tavkey::FormBorderWidthInt));
    SetColor(source.Color(tavkey::FormBackgroundColor));
    // Through the setter: a menu bar there is already takes the new background as well.
    SetMenuBarColor(Color());
    FTitleBar->SetFileTheme(FFileTheme);
    FTitleBar->SetUIStyle(value);
    // An MDI child's title bar keeps square corners, as SetRoundCorner also enforces.
    if (OwnerIsMDIChild()) FTitleBar->SetRoundCorner(0);
    if (auto* menu = dynamic_cast<TtavMainMenu*>(FMenu)) {
        menu->SetUIStyle(value);
        menu->SetFileTheme(FFileTheme);
    }
    // Children are restyled only when UIStyleAutoUpdateSub is set.
    if (FUIStyleAutoUpdateSub) ApplyThemeToChildren(this, value, FFileTheme);
    ResizeFrame();
    Repaint();
    PaintFormBorder();
}

void TtavForm::SetBorderColor(TColor value) {
    FBorderColor = value;
    ResizeFrame();
    PaintFormBorder();
}

void TtavForm::SetBorderWidth(int value) {
    FBorderWidth = value;
    // Setting the frame's width and height again resizes the form around the new margin: a frame
    // 400 wide with a margin of 2 gives a form 404 wide on a plain running form.
    SetFrameWidth(Width());
    ResizeFrame();
    SetFrameHeight(Height());
    PaintFormBorder();
}

void TtavForm::SetTitleBarVisible(bool value) {
    // No change, no work. Otherwise the bar goes back to the top and the frame refits, since
    // ResizeFrame starts the frame below the top margin only when the bar is hidden.
    if (value == FTitleBar->Visible()) return;
    FTitleBar->SetVisible(value);
    FTitleBar->SetTop(0);
    ResizeFrame();
    PaintFormBorder();
}

void TtavForm::SetCaption(const std::string& value) {
    FTitleBar->SetText(value);
    // The form's caption follows, keeping the window's text in step with the title bar.
    if (FOwnerForm) FOwnerForm->SetCaption(value);
}

void TtavForm::SetFormPanel(TCustomPanel* value) {
    // The frame cannot be its own content panel.
    if (value == this) {
        MessageBox(nullptr, "Sorry, you can't select the Form assign to FormPanel property", "Error",
                   MB_OK | MB_ICONERROR);
        return;
    }
    // Only the current panel is watched for removal.
    if (FFormPanel) FFormPanel->RemoveFreeNotification(this);
    FFormPanel = value;
    if (!value) return;
    value->FreeNotification(this);
    // The panel fills the frame. A plain panel also loses its bevels, border and caption; an image
    // panel loses only its caption.
    value->SetAlign(alClient);
    if (dynamic_cast<TPanel*>(value)) {
        value->SetBevelOuter(bvNone);
        value->SetBevelInner(bvNone);
        value->SetBorderStyle(bsNone);
        value->SetCaption("");
    } else if (dynamic_cast<TtavImagePanel*>(value)) {
        value->SetCaption("");
    }
}

void TtavForm::SetMenu(TMainMenu* value) {
    // The old skinned menu is detached only if it still points here, and a nil menu removes the
    // bar.
    if (auto* old = dynamic_cast<TtavMainMenu*>(FMenu); old && old->Frame() == this) old->SetFrame(nullptr);
    if (FMenu && FMenu != value) FMenu->RemoveFreeNotification(this);
    FMenu = value;
    if (auto* menu = dynamic_cast<TtavMainMenu*>(value)) menu->SetFrame(this);
    if (!value) return RemoveMenuBar();
    value->FreeNotification(this);
    CreateMenuBar();
    RebuildMenuBar();
}

void TtavForm::SetMenuBarColor(TColor value) {
    FMenuBarColor = value;
    if (FMenuBar) FMenuBar->SetColor(value);
}

void TtavForm::SetMenuBarHeight(int value) {
    FMenuBarHeight = value;
    if (!FMenuBar) return;
    // Both the bar and its buttons take the height.
    FMenuBar->SetHeight(value);
    FMenuBar->SetButtonHeight(value);
}

void TtavForm::SetFrameWidth(int value) {
    if (!FOwnerForm) return SetWidth(value);
    // The form is sized to hold the frame, the margin on both sides and OwnerFrameExtra; with no
    // form, only the frame changes.
    FOwnerForm->SetWidth(value + 2 * FBorderWidth + OwnerFrameExtra(true));
    ResizeFrame();
}

void TtavForm::SetFrameHeight(int value) {
    if (!FOwnerForm) return SetHeight(value);
    // The height adds one and a half margins, B + B / 2, so a margin of 2 adds 3.
    FOwnerForm->SetHeight(value + FBorderWidth + FBorderWidth / 2 + OwnerFrameExtra(false));
    ResizeFrame();
}

// What the form needs around the frame besides the margin: its non-client size while designing; at run
// time an MDI child keeps its system border, and the frame leaves room for it, so the child does not
// shrink each time the margin is set.
int TtavForm::OwnerFrameExtra(bool horizontal) const {
    if (ComponentState().Contains(csDesigning)) return horizontal ? FNonClientWidth : FNonClientHeight;
    if (!OwnerIsMDIChild()) return 0;
    TCustomForm* form = FOwnerForm;
    // A child 408 wide with a client 400 wide gets 8 + 3 = 11.
    const int nonClient = horizontal ? form->Width() - form->ClientWidth() : form->Height() - form->ClientHeight();
    return nonClient + MDIChildBorder;
}

void TtavForm::SetRoundCorner(int value) {
    // MDI children keep square corners.
    if (OwnerIsMDIChild()) return;
    FTitleBar->SetRoundCorner(value);
}

void TtavForm::Notification(TComponent* component, TOperation operation) {
    TCustomPanel::Notification(component, operation);
    if (!component) return;
    // An insertion matters only for the designer's menu advice; everything below handles removals.
    if (operation == opInsert) return AdviseMainMenu(component);
    // Each removed component the frame refers to is forgotten, and a removed menu takes the menu
    // bar with it.
    if (component == FFormPanel) FFormPanel = nullptr;
    if (component == FMenuBar) FMenuBar = nullptr;
    if (component == FMenu) RemoveMenuBar();
    // When the frame is removed from its owner without being destroyed, it repaints the form and
    // detaches a skinned menu pointing to it.
    if (component == this && !ComponentState().Contains(csDestroying)) {
        if (FOwnerForm) FOwnerForm->Repaint();
        if (auto* menu = dynamic_cast<TtavMainMenu*>(FMenu); menu && menu->Frame() == this) menu->SetFrame(nullptr);
    }
    if (component == FFileTheme) {
        FFileTheme = nullptr;
        if (ComponentState().Contains(csDestroying)) return;
        // A removed theme returns the frame and all its children to DeepBlue, whatever
        // UIStyleAutoUpdateSub says, unless the frame itself is being destroyed.
        ApplyThemeToChildren(this, TtavUIStyle::DeepBlue, nullptr);
        SetUIStyle(TtavUIStyle::DeepBlue);
    }
}

// Designing only: a plain main menu dropped on the form gets the advice to use the skinned one.
void TtavForm::AdviseMainMenu(TComponent* menu) {
    const TComponentState state = ComponentState();
    if (!state.Contains(csDesigning) || state.Contains(csLoading)) return;
    // A TtavMainMenu, recognised by its class name, gets no advice.
    if (!dynamic_cast<TMainMenu*>(menu) || menu->ClassName() == "TtavMainMenu") return;
    const std::string lines = "\r\n\r\n";
    const std::string text = "Strongly recommend you to use \"TtavMainMenu\" instead of \"TMainMenu\"." + lines +
                             "If you still want to use TMainForm, " + lines + "set " +
                             (Owner() ? Owner()->Name() : std::string()) + "'s MENU property to NIL please." + lines +
                             "And set " + Name() + "'s MENU property to this Menu when you finished designing the menu.";
    MessageBox(nullptr, text, "Information", MB_OK | MB_ICONINFORMATION);
}

// ---- menu bar ------------------------------------------------------------------------------------------

void TtavForm::CreateMenuBar() {
    // At most one bar, and none on an MDI child.
    if (FMenuBar || OwnerIsMDIChild()) return;
    FMenuBar = NewComponent<TToolBar>(this);
    FMenuBar->SetParent(this);
    FMenuBar->SetFlat(true);
    FMenuBar->SetEdgeBorders({});
    FMenuBar->SetShowCaptions(true);
    FMenuBar->SetHeight(FMenuBarHeight);
    FMenuBar->SetColor(FMenuBarColor);
    // Buttons are custom drawn only at run time, while the background handler is set while
    // designing too.
    if (!ComponentState().Contains(csDesigning))
        FMenuBar->OnCustomDrawButton = [this](TToolBar* bar, TToolButton* button, TCustomDrawState state,
                                              bool& defaultDraw) {
            DrawMenuBarButton(bar, button, state, defaultDraw);
        };
    FMenuBar->OnCustomDraw = [this](TToolBar* bar, const TRect& rect, bool& defaultDraw) {
        DrawMenuBarBackground(bar, rect, defaultDraw);
    };
    // The title bar stays above the menu bar.
    FTitleBar->SetTop(0);
}

void TtavForm::RemoveMenuBar() {
    // An MDI child has no bar to delete; the menu reference is dropped in every case.
    if (!OwnerIsMDIChild()) {
        delete FMenuBar;
        FMenuBar = nullptr;
    }
    if (FMenu) FMenu->RemoveFreeNotification(this);
    FMenu = nullptr;
}

void TtavForm::RebuildMenuBar() {
    if (!FMenuBar) return;
    // With no menu left, the bar goes too.
    if (!FMenu) return RemoveMenuBar();
    FMenuBar->ShowMenuItems(FMenu, this);
    // The buttons are sized in the font their hot and pressed captions are drawn in.
    UpdateMenuBarFont();
}

void TtavForm::UpdateMenuBarItems() {
    if (!FMenuBar) return;
    // Copies each item's caption and enabled state onto its button; buttons without a menu item
    // are left alone.
    for (int i = 0; i < FMenuBar->ButtonCount(); ++i) {
        TToolButton* button = FMenuBar->Buttons(i);
        if (TMenuItem* item = button->MenuItem()) {
            button->SetCaption(item->Caption());
            button->SetEnabled(item->Enabled());
        }
    }
}

void TtavForm::UpdateMenuBarFont() {
    if (!FMenuBar || !FMenu) return;
    if (auto* menu = dynamic_cast<TtavMainMenu*>(FMenu)) {
        TFont* font = FMenuBar->Font();
        // A plain TMainMenu leaves the bar's font as it is; only the repaint happens.
        if (menu->UseSystemFont()) {
            ApplySystemMenuFont(*font);
        } else {
            font->SetName(menu->Look().FontName);
            font->SetSize(menu->Look().FontSize);
            font->SetCharset(menu->Look().FontCharset);
        }
    }
    FMenuBar->Repaint();
}

// A skinned menu's own style and theme win over the frame's.
TtavUIStyle TtavForm::MenuBarStyle() const {
    auto* menu = dynamic_cast<TtavMainMenu*>(FMenu);
    return menu ? menu->UIStyle() : FUIStyle;
}

TtavFileTheme* TtavForm::MenuBarTheme() const {
    auto* menu = dynamic_cast<TtavMainMenu*>(FMenu);
    return menu ? menu->FileTheme() : FFileTheme;
}

void TtavForm::DrawMenuBarButton(TToolBar* bar, TToolButton* button, TCustomDrawState state, bool& defaultDraw) {
    TCanvas* canvas = bar->Canvas();
    const TtavUIStyle style = MenuBarStyle();
    // The menu's font goes onto the canvas before the state test, so the default drawing of a
    // plain button uses it too.
    bool menuFont = false;
    auto* menu = dynamic_cast<TtavMainMenu*>(FMenu);
    if (menu) {
        const TtavMenuLook& look = menu->Look();
        if (look.UseSystemFont) {
            ApplySystemMenuFont(*canvas->Font());
        } else {
            canvas->Font()->SetName(look.FontName);
            canvas->Font()->SetSize(look.FontSize);
            canvas->Font()->SetCharset(look.FontCharset);
            canvas->Font()->SetColor(look.FontColor);
            menuFont = true;
        }
    }
    const bool hot = state.Contains(cdsHot), selected = state.Contains(cdsSelected);
    // Only hot or pressed buttons are drawn here.
    if (!hot && !selected) {
        defaultDraw = true;
        return;
    }
    defaultDraw = false;
    const TtavThemeSource source(MenuBarTheme(), style);
    const TColor fontColor = source.Color(tavkey::MenuSelectedFontColor);
    const UINT textFlags = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
    if (style == TtavUIStyle::MacOS) {
        // Composed off-screen: the selection picture with the caption over it.
        TBitmap bitmap;
        bitmap.SetSize(button->Width(), button->Height());
        TBitmap select;
        select.LoadFromResourceName("MACOS_MENU_SELECT");
        TCanvas* off = bitmap.Canvas();
        off->StretchDraw({0, 0, button->Width(), button->Height()}, &select);
        off->Brush()->SetStyle(bsClear);
        const TFont* from = canvas->Font();
        // The menu's font when it sets one, otherwise the font already on the bar's canvas.
        off->Font()->SetName(menuFont ? menu->Look().FontName : from->Name());
        off->Font()->SetSize(menuFont ? menu->Look().FontSize : from->Size());
        off->Font()->SetCharset(menuFont ? menu->Look().FontCharset : from->Charset());
        off->Font()->SetColor(fontColor);
        // Two pixels taller than the button, which moves the centred caption down by one pixel.
        TRect text{0, 0, button->Width(), button->Height() + 2};
        off->Handle()->DrawText(button->Caption(), text, textFlags);
        canvas->Draw(button->Left(), button->Top(), &bitmap);
        return;
    }
    TRect r = button->BoundsRect();
    // A pressed button is drawn 2 pixels narrower, with its caption 2 pixels further right; in
    // this style every caption sits 2 pixels lower.
    if (selected) r.Right -= 2;
    FillMenuRect(*canvas, r, source.Color(tavkey::MenuSelectedBackgroundColor));
    FrameMenuRect(*canvas, r, source.Color(tavkey::MenuSelectedBorderColor));
    if (selected) r.Left += 2;
    r.Top += 2;
    // Over the fill: a solid brush would box each letter in the border colour, dark where it differs.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(fontColor);
    canvas->Handle()->DrawText(button->Caption(), r, textFlags);
}

void TtavForm::DrawMenuBarBackground(TToolBar* bar, const TRect& rect, bool&) {
    // Only the MacOS style has a picture; other styles keep the bar's default background, since
    // defaultDraw is left untouched.
    if (MenuBarStyle() != TtavUIStyle::MacOS) return;
    TBitmap background;
    background.LoadFromResourceName("MACOS_MENU_BAR");
    bar->Canvas()->StretchDraw(rect, &background);
}

bool TtavForm::HandleMenuShortCut(const TMessage& keyDown) {
    TCustomForm* form = FOwnerForm;
    // Only the active form with a menu runs shortcuts; IsShortCut gets the key code and the
    // current shift state.
    if (!form || !IsFormActive(form) || !form->Active() || !FMenu) return false;
    return FMenu->IsShortCut(WORD(keyDown.WParam), KeyboardShiftState());
}

void TtavForm::AppMessageHook(MSG& msg, bool& handled) {
    // Only key presses are checked; a key the menu took is marked handled, so it is not dispatched
    // further.
    if (msg.message != WM_KEYDOWN) return;
    const TMessage keyDown{WM_KEYDOWN, msg.wParam, msg.lParam, 0};
    if (HandleMenuShortCut(keyDown)) handled = true;
}

// ---- layout and painting -------------------------------------------------------------------------------

void TtavForm::ResizeFrame() {
    if (!FOwnerForm) return;
    // The frame fills the client area less the margin. With the title bar visible it starts at the
    // top edge, and an MDI child leaves 3 more pixels at the right and bottom. A client of 400 ×
    // 300 with a margin of 1 gives (1, 0, 398, 299), or (1, 0, 395, 296) in an MDI child.
    const TRect client = FOwnerForm->ClientRect();
    const int B = FBorderWidth;
    const int T = FTitleBar->Visible() ? 0 : B;
    const int system = OwnerIsMDIChild() ? MDIChildBorder : 0;
    SetBounds(B, T, client.Width() - 2 * B - system, client.Height() - B - T - system);
    PlaceMDIClient();
}

void TtavForm::AlignControls(TControl* changed, TRect& rect) {
    TCustomPanel::AlignControls(changed, rect);
    // Keeps the area the aligned children leave free, where an MDI parent's client window is
    // placed.
    FAlignedArea = rect;
    PlaceMDIClient();
}

TRect TtavForm::MDIClientArea() const {
    // In the form's client coordinates: the frame's whole area until the first alignment, then the
    // free area, moved by the frame's position.
    const TRect area = FAlignedArea.IsEmpty() ? Bounds(0, 0, Width(), Height()) : FAlignedArea;
    return area.Offsetted(Left(), Top());
}

// An MDI parent's client window, which holds its children, would lie under the frame: it is kept over the
// part the frame's bars leave free, wherever the form itself puts it.
void TtavForm::PlaceMDIClient() {
    if (!FOwnerForm || FOwnerForm->FormStyle() != fsMDIForm || ComponentState().Contains(csDesigning)) return;
    const HWND client = FOwnerForm->ClientHandle();
    if (!IsWindow(client)) return;
    // A new hook is made when the client window has changed; the old hook's Frame is cleared so it
    // just passes messages on.
    if (!FClientHook || FClientHook->Client != client) {
        if (FClientHook) FClientHook->Frame = nullptr;
        FClientHook = std::make_shared<TClientHook>(TClientHook{this, client, GetWindowProc(client)});
        SetWindowProc(client, [hook = FClientHook](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
            // Every move or resize of the client window is replaced by the frame's free area
            // before the saved procedure sees it.
            if (msg == WM_WINDOWPOSCHANGING && hook->Frame) {
                auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
                const TRect area = hook->Frame->MDIClientArea();
                pos->x = area.Left, pos->y = area.Top, pos->cx = area.Width(), pos->cy = area.Height();
            }
            return CallWindowProc(hook->Saved, h, msg, wParam, lParam);
        });
    }
    // Raised only when the frame has come over it: a raise repaints the client and every child.
    const std::vector<HWND> order = GetChildren(FOwnerForm->Handle());
    const auto at = [&order](HWND h) { return std::find(order.begin(), order.end(), h) - order.begin(); };
    // Whether the client is below is judged by the two windows' places in the list GetChildren
    // returns; otherwise SWP_NOZORDER keeps the client where it is.
    const bool below = HandleAllocated() && at(client) < at(Handle());
    const UINT keepOrder = below ? 0u : UINT(SWP_NOZORDER);
    SetWindowPos(client, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | keepOrder);
}

void TtavForm::PaintFormBorder(HDC dc) {
    // Nothing is drawn without a window, or when the margin is 0.
    if (!FOwnerForm || !FOwnerForm->HandleAllocated() || FBorderWidth <= 0) return;
    std::unique_ptr<TWindowDC> own;
    if (!dc) {
        // Without a DC from the caller, one for the whole form window is taken and freed on
        // return.
        own = std::make_unique<TWindowDC>(FOwnerForm->Handle());
        dc = own->Get();
    }
    if (!dc) return;
    const TRect client = GetClientRect(FOwnerForm->Handle());
    const int W = client.Width(), H = client.Height(), B = FBorderWidth;
    const TColor color = ColorToRGB(FBorderColor);
    // The DC's pen and brush are restored on return.
    TDCStateSaver saved(*dc);
    dc->SetPen({TPenStyle::Solid, B, color});
    const TBrushDesc brush = TBrushDesc::SolidColor(color);
    const bool child = OwnerIsMDIChild();
    const int system = child ? MDIChildBorder : 0;
    // Left, bottom and right bands are filled, then the top line is drawn with a pen as wide as
    // the margin. With 400 × 300 and a margin of 1: left (0,0,1,300), bottom (0,299,400,300),
    // right (399,0,400,300). An MDI child's bottom and right bands grow by 3 over its system
    // border, and its left band stops 2 short of the bottom.
    dc->FillRect({0, 0, B, child ? H - 2 : H}, brush);
    dc->FillRect({0, H - B - system, W, H}, brush);
    dc->FillRect({W - B - system, 0, W, H}, brush);
    dc->MoveTo({0, 0});
    dc->LineTo({W, 0});
}

void TtavForm::Paint() {
    PaintBackground();
    // The form being designed has no window procedure of the frame's to keep the margin up to date.
    if (!ComponentState().Contains(csDesigning)) return;
    ResizeFrame();
    PaintFormBorder();
}

void TtavForm::PaintBackground() {
    const TRect client = ClientRect();
    if (FUIStyle == TtavUIStyle::MacOS || FUIStyle == TtavUIStyle::Protein) {
        TBitmap tile;
        tile.LoadFromResourceName(FUIStyle == TtavUIStyle::MacOS ? "MACOS_FORM_BACKGROUND" : "PROTEIN_FORM_BACKGROUND");
        // Tiled straight into the part being painted, from the frame's top left corner wherever the DC puts
        // it: a frame-sized bitmap for each paint cost more than the paint. The canvas's brush stays as it is.
        TDC& dc = *Canvas()->Handle();
        const TDCStateSaver saved(dc);
        dc.SetBrushOrg(dc.GetViewportOrg());
        const auto pattern = std::make_shared<const TSurface>(std::as_const(tile).Surface());
        dc.FillRect(client, {TBrushStyle::Pattern, clWhite, pattern});
        return;
    }
    Canvas()->Brush()->SetColor(Color());
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->FillRect(client);
}

void TtavForm::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_CREATE:
        TCustomPanel::WndProc(m);
        // Once the window exists, the frame fits the form and draws the margin.
        ResizeFrame();
        PaintFormBorder();
        return;
    case WM_ERASEBKGND:
        PaintFormBorder();
        // The margin is drawn and the erase reported done; Paint fills the frame itself.
        m.Result = 1;
        return;
    case CM_MENUCHANGED:
        // The menu changed as a whole (a merge): its top-level items may be others now.
        if (FMenu && m.LParam == LPARAM(FMenu)) RebuildMenuBar();
        // Menu-change messages for any other menu stop here and are not passed to the panel.
        return;
    }
    TCustomPanel::WndProc(m);
}

// ---- the form's messages -------------------------------------------------------------------------------

void TtavForm::OwnerWndProc(TMessage& m) {
    // The local copy keeps the hook record alive if the form's own handling frees the frame.
    std::shared_ptr<TOwnerHook> hook = FOwnerHook;
    hook->Saved(m);
    if (!hook->Frame) return; // the form's handling freed the frame
    switch (m.Msg) {
    case WM_MDIACTIVATE:
        // Reported only when this child is the one being activated.
        if (HWND(m.LParam) == FOwnerForm->Handle()) SendToMainClient(MDIChildActivated);
        break;
    // A Result of 1 means the menu took the key.
    case WM_KEYDOWN: m.Result = HandleMenuShortCut(m) ? 1 : 0; break;
    // The form never shows a menu bar of its own.
    case WM_SHOWWINDOW: FOwnerForm->SetMenu(nullptr); break;
    // The title bar draws itself active or inactive along with the form.
    case WM_ACTIVATE: FTitleBar->SetFormActive(LOWORD(m.WParam) != WA_INACTIVE); break;
    case WM_SIZE: OwnerSized(); break;
    // The margin is drawn on the erase DC that came with the message.
    case WM_ERASEBKGND: PaintFormBorder(reinterpret_cast<HDC>(m.WParam)); break;
    // The form's own answer is already in Result; OwnerHitTest only refines it.
    case WM_NCHITTEST: OwnerHitTest(m); break;
    case WM_DESTROY:
        // A closing MDI child tells the main client, and also that its title bar is back if the
        // child was maximised.
        if (!OwnerIsMDIChild()) break;
        SendToMainClient(MDIChildActivated);
        if (FOwnerForm->WindowState() == wsMaximized) SendToMainClient(MDIChildTitleBarBack);
        break;
    }
}

void TtavForm::OwnerSized() {
    TCustomForm* form = FOwnerForm;
    const bool maximized = form->WindowState() == wsMaximized;
    // The first size message after a form designed maximised leaves that state restores its design
    // bounds. Every size message handled while the form was still designed-maximised marks the
    // title bar as scrolled away.
    if (FCreatedMaximized) {
        if (!maximized) {
            SetFormBounds(form, FSavedBounds);
            FCreatedMaximized = false;
        }
        gTitleBarScrolledAway = true;
    }
    // A maximised window leaves the task bar free.
    TRect area;
    // Only a top-level form whose designed border style was not bsNone is fitted to the work area.
    if (maximized && !OwnerIsMDIChild() && FOwnerBorderStyle != bsNone && GetWorkArea(area))
        SetFormBounds(form, area);
    ResizeFrame();
    PaintFormBorder();
    FTitleBar->UpdateMaxButtons();
    // A maximised MDI child hides its title bar, and a restored one shows it.
    if (OwnerIsMDIChild()) ScrollTitleBar(form->WindowState() == wsMaximized);
    FTitleBar->UpdateRoundCorner();
}

bool TtavForm::TitleBarScrolledAway() {
    return gTitleBarScrolledAway;
}

void TtavForm::SetTitleBarScrolledAway(bool value) {
    gTitleBarScrolledAway = value;
}

// A maximised MDI child hides its title bar; the first to do so moves its controls up into the room.
void TtavForm::ScrollTitleBar(bool away) {
    SetTitleBarVisible(!away);
    // Visibility always follows, but the controls move only when the shared flag changes: a title
    // bar 30 high moves every control of the frame up 30 when hidden and down 30 when shown.
    if (away == gTitleBarScrolledAway) return;
    const int step = away ? -FTitleBar->Height() : FTitleBar->Height();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* control = Controls(i);
        control->SetTop(control->Top() + step);
    }
    gTitleBarScrolledAway = away;
    // Hiding tells the main client which child did it; showing refreshes the maximise buttons and
    // reports that the title bar is back.
    if (away) return SendToMainClient(MDIChildTitleBarScrolledAway, WPARAM(FOwnerForm->Handle()));
    FTitleBar->UpdateMaxButtons();
    SendToMainClient(MDIChildTitleBarBack);
}

void TtavForm::OwnerHitTest(TMessage& m) {
    TCustomForm* form = FOwnerForm;
    // A maximised form cannot be sized from its edges.
    if (form->WindowState() == wsMaximized) return;
    // On an MDI parent, the client part lets the hit pass through to the window below.
    if (form->FormStyle() == fsMDIForm && m.Result == HTCLIENT) m.Result = HTTRANSPARENT;
    // Sizing bands exist only for a form designed as bsSizeable.
    if (FOwnerBorderStyle != bsSizeable) return;
    const TPoint p = form->ScreenToClient(LParamToPoint(m.LParam));
    const TRect client = form->ClientRect();
    const int W = client.Width(), H = client.Height();
    const bool left = p.X < SizingBand, top = p.Y < SizingBand;
    const bool right = p.X > W - SizingBand, bottom = p.Y > H - SizingBand;
    // Corners are tested before edges: with a client 400 × 300, a point at (2, 2) is HTTOPLEFT and
    // (397, 150) is HTRIGHT.
    if (left && top) m.Result = HTTOPLEFT;
    else if (right && top) m.Result = HTTOPRIGHT;
    else if (right && bottom) m.Result = HTBOTTOMRIGHT;
    else if (left && bottom) m.Result = HTBOTTOMLEFT;
    else if (left) m.Result = HTLEFT;
    else if (top) m.Result = HTTOP;
    else if (right) m.Result = HTRIGHT;
    else if (bottom) m.Result = HTBOTTOM;
}
