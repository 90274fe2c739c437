/*
 * Implements the top-level form: a hidden window that registers itself with Application and
 * Screen, reads its layout and runs OnCreate, then takes its window styles from BorderStyle,
 * BorderIcons and FormStyle. Showing it places it once, gives it an owner window and applies
 * WindowState. Its menu either shows in a tool bar of the form's own or is merged into the main
 * form's menu, as visibility and the active MDI child decide. ShowModal disables the other
 * top-level windows and loops until ModalResult is set. FActiveControl and FFocusedControl track
 * focus, and calls into user handlers are followed by AliveMark checks because a handler may free
 * the form.
 */
#include "classlib/Forms.h"

#include "classlib/Application.h"
#include "classlib/LayoutReader.h"
#include "classlib/MDIClient.h"
#include "classlib/Menus.h"
#include "classlib/ToolBar.h"
#include "classlib/Screen.h"
#include "classlib/SysUtils.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"
#include "platform/Resources.h"
#include "platform/Services.h"

#include <algorithm>

namespace {
// Bars and the controls placed for them settle within a few rounds; more would only repeat themselves.
constexpr int MaxScrollPasses = 3;
} // namespace

// Forms start hidden: only Show, ShowModal or setting Visible brings up the window. The TControl
// version of SetBounds is called by name for the default 320 by 240 size.
TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
    SetVisible(false);
    SetColor(clBtnFace);
    SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
    TControl::SetBounds(0, 0, 320, 240);
}

// Destroying comes first so that csDestroying is set; MenuMerges then answers false and
// RebuildMenuBar stops building. The menu is unmerged while FMenu still points at it, and the
// focus pointers are cleared before the form leaves Screen and Application.
TCustomForm::~TCustomForm() {
    Destroying();
    MergeMenu(false);
    GuardBoundary(this, [this] { DoDestroy(); });
    FActiveControl = FFocusedControl = nullptr;
    if (Screen) Screen->RemoveForm(this);
    if (Application) Application->FormDestroying(this);
    DestroyHandle();
    DestroyComponents();
}

void TCustomForm::PublishProperties(TPublisher<TCustomForm>& p) {
    p.String("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption)
        .Integer("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth)
        .Integer("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight)
        .Enum("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, bsSizeable)
        .Set("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
             TBorderIcons{biSystemMenu, biMinimize, biMaximize})
        .Enum("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle, fsNormal)
        .Enum("Position", &TCustomForm::Position, &TCustomForm::SetPosition, poDesigned)
        .Enum("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState, wsNormal)
        .Boolean("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, false)
        .Component("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
        .Boolean("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled, true)
        .Integer("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch, 96)
        .Integer("TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight, 13)
        .Boolean("OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder, false)
        .Boolean("AutoScroll", &TCustomForm::AutoScroll, &TCustomForm::SetAutoScroll, true)
        .Component("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu)
        .Event("OnCreate", &TCustomForm::OnCreate)
        .Event("OnDestroy", &TCustomForm::OnDestroy)
        .Event("OnShow", &TCustomForm::OnShow)
        .Event("OnHide", &TCustomForm::OnHide)
        .Event("OnActivate", &TCustomForm::OnActivate)
        .Event("OnDeactivate", &TCustomForm::OnDeactivate)
        .Event("OnPaint", &TCustomForm::OnPaint)
        .Event("OnClose", &TCustomForm::OnClose)
        .Event("OnCloseQuery", &TCustomForm::OnCloseQuery);
}

// TForm and TCustomForm themselves have no layout. A derived class named TfrmMain reads
// "TFRMMAIN".
std::string TCustomForm::LayoutName() const {
    const TClassInfo& info = ClassInfo();
    if (&info == &TForm::StaticClassInfo() || &info == &TCustomForm::StaticClassInfo()) return {};
    return UpperCase(info.Name());
}

// The form is registered before its layout is read, and OnCreate runs only afterwards, so its
// handler sees every control the layout made.
void TCustomForm::AfterConstruction() {
    TWinControl::AfterConstruction();
    if (Application) Application->FormConstructing(this);
    if (Screen) Screen->AddForm(this);
    if (std::string name = LayoutName(); !name.empty()) ReadLayoutResource(*this, name);
    GuardBoundary(this, [this] { DoCreate(); });
}

void TCustomForm::Loaded() {
    TWinControl::Loaded();
    // The bar's buttons and the merge both depend on the menu's items, which exist only once
    // loading is done.
    RebuildMenuBar(); // the menu's items are read by now
    UpdateMenuMerge();
}

// ---- window ----------------------------------------------------------------------------------------------

void TCustomForm::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    // A form is top level: whatever child or visibility bits the base set are dropped, and the
    // base's extended styles are replaced.
    params.Style &= ~(WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    params.WndParent = nullptr;
    params.ExStyle = 0;
    DWORD icons = 0;
    // Minimise and maximise boxes need the system menu; without biSystemMenu no icons are added at
    // all.
    if (FBorderIcons.Contains(biSystemMenu)) {
        icons |= WS_SYSMENU;
        if (FBorderIcons.Contains(biMinimize)) icons |= WS_MINIMIZEBOX;
        if (FBorderIcons.Contains(biMaximize)) icons |= WS_MAXIMIZEBOX;
    }
    switch (FBorderStyle) {
    case bsNone: params.Style |= WS_POPUP; break;
    case bsSingle: params.Style |= WS_CAPTION | WS_BORDER | icons; break;
    case bsSizeable: params.Style |= WS_CAPTION | WS_THICKFRAME | icons; break;
    case bsDialog:
        params.Style |= WS_POPUP | WS_CAPTION | (icons & WS_SYSMENU);
        params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    case bsToolWindow:
        params.Style |= WS_CAPTION | (icons & WS_SYSMENU);
        params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    case bsSizeToolWin:
        params.Style |= WS_CAPTION | WS_THICKFRAME | (icons & WS_SYSMENU);
        params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    }
    if (FFormStyle == fsStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
    // MDIChildParams runs after the border styles are set because it rewrites WS_POPUP and the
    // parent, and it throws when no MDI main form is ready.
    if (FFormStyle == fsMDIChild) MDIChildParams(params);
}

void TCustomForm::MDIChildParams(TCreateParams& params) {
    TCustomForm* parent = Application ? Application->MainForm() : nullptr;
    if (!parent || parent == this || parent->FormStyle() != fsMDIForm || !parent->Handle() || !parent->ClientHandle())
        throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
    // A bsNone child would carry WS_POPUP, which is swapped for WS_CHILD; the parent is the main
    // form's MDI client, not the form itself.
    params.Style = (params.Style & ~DWORD(WS_POPUP)) | WS_CHILD | WS_CLIPSIBLINGS;
    params.WndParent = parent->ClientHandle();
}

void TCustomForm::CreateHandleDone() {
    // When a form's window is made again, its old MDI client went with the old window, so IsWindow
    // decides whether a new one is needed. Realign gives the new client the room left by the
    // aligned controls.
    if (FFormStyle == fsMDIForm && !IsWindow(FClientHandle)) {
        FClientHandle = CreateMDIClient(Handle());
        Realign();
    }
    UpdateScrollRange(); // a window made again has no bars yet
    if (Visible()) {
        PlaceOnFirstShow();
        UpdateWindowState();
    }
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    // Border style and icons exist only as creation styles, so the window is made again.
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons value) {
    if (FBorderIcons == value) return;
    FBorderIcons = value;
    RecreateWnd();
}

// Only the topmost flag is pushed to a live window; any other style change reaches it through
// CreateParams the next time the window is made.
void TCustomForm::SetFormStyle(TFormStyle value) {
    if (FFormStyle == value) return;
    FFormStyle = value;
    if (HandleAllocated())
        SetWindowPos(Handle(), value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState value) {
    if (FWindowState == value) return;
    FWindowState = value;
    if (Visible() && HandleAllocated()) UpdateWindowState();
}

void TCustomForm::UpdateWindowState() {
    // The table is indexed by the enum's order: wsNormal, wsMinimized, wsMaximized.
    static constexpr int commands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
    ShowWindow(Handle(), commands[int(FWindowState)]);
}

// A form's window belongs to `preferred` (a modal form's to the window that was active) or else to the main
// form's, so that the desktop keeps it above that one and minimises it with it.
void TCustomForm::TakeOwnerWindow(HWND preferred) {
    // An MDI child has a parent window, not an owner. When `preferred` is null or is the form's
    // own window, the main form's window is used; with neither available the owner is left as it
    // is.
    if (FFormStyle == fsMDIChild || !HandleAllocated()) return;
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    HWND owner = preferred && preferred != Handle()                      ? preferred
                 : main && main != this && main->HandleAllocated() ? main->Handle()
                                                                   : nullptr;
    if (owner) SetWindowOwner(Handle(), owner);
}

// FPlaced makes this run once per form, on whichever of window creation and showing comes first
// while visible. Example: a work area of 1920 by 1040 and a form of 320 by 240 gives left 800 and
// top 400. poDesigned and poDefaultSizeOnly keep the bounds as they are.
void TCustomForm::PlaceOnFirstShow() {
    if (FPlaced) return;
    FPlaced = true;
    TRect area = Screen ? Screen->WorkAreaRect() : TRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    auto centreOn = [this](const TRect& r) {
        SetBounds(r.Left + (r.Width() - Width()) / 2, r.Top + (r.Height() - Height()) / 2, Width(), Height());
    };
    TCustomForm* mainForm = Application ? Application->MainForm() : nullptr;
    auto* ownerForm = dynamic_cast<TCustomForm*>(Owner());
    switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter: centreOn(area); break;
    case poMainFormCenter: centreOn(mainForm && mainForm != this ? mainForm->BoundsRect() : area); break;
    case poOwnerFormCenter: centreOn(ownerForm ? ownerForm->BoundsRect() : area); break;
    case poDefault:
    case poDefaultPosOnly: SetBounds(area.Left + 22, area.Top + 22, Width(), Height()); break;
    default: break;
    }
}

void TCustomForm::AlignControls(TControl* changed, TRect& rect) {
    TWinControl::AlignControls(changed, rect);
    // The bars took room or gave it back: the controls placed again in the new client area may reach less
    // far, or further (anchored ones, or a control that fits itself to the form on WM_SIZE).
    for (int pass = 0; pass < MaxScrollPasses && FAutoScroll && FScroller.UpdateRange(); ++pass) {
        rect = ClientRect();
        AdjustClientRect(rect);
        TWinControl::AlignControls(changed, rect);
    }
    // The MDI client gets whatever rectangle the last alignment left.
    if (IsWindow(FClientHandle)) MoveWindow(FClientHandle, rect.Left, rect.Top, rect.Width(), rect.Height());
}

// ---- AutoScroll ------------------------------------------------------------------------------------------

void TCustomForm::SetAutoScroll(bool value) {
    if (FAutoScroll == value) return;
    FAutoScroll = value;
    // Turning AutoScroll off realigns only when Reset reports that it undid something.
    if (value)
        UpdateScrollRange();
    else if (FScroller.Reset())
        Realign();
}

void TCustomForm::ControlBoundsChanged(TControl*) {
    UpdateScrollRange();
}

void TCustomForm::UpdateScrollRange() {
    // Alignment and scrolling move controls themselves and range the bars afterwards.
    if (!FAutoScroll || FScroller.Moving() || FAligning || AlignDeferred()) return;
    if (FScroller.UpdateRange()) Realign();
}

TCustomForm* TCustomForm::ActiveMDIChild() const {
    if (!IsWindow(FClientHandle)) return nullptr;
    // The MDI client names its active child window; FindControl maps it back to a control, and
    // anything that is not a form gives nullptr.
    auto* active = reinterpret_cast<HWND>(SendMessage(FClientHandle, WM_MDIGETACTIVE));
    return dynamic_cast<TCustomForm*>(FindControl(active));
}

void TCustomForm::ActivateMDIChild() {
    if (FFormStyle == fsMDIChild && HandleAllocated() && Visible())
        SendMessage(GetParent(Handle()), WM_MDIACTIVATE, WPARAM(Handle()));
}

void TCustomForm::Show() {
    SetVisible(true);
    BringToFront();
    // The MDI child goes no further than this: the desktop's active window stays the main form.
    if (FFormStyle == fsMDIChild) return ActivateMDIChild();
    if (HandleAllocated()) {
        BringWindowToTop(Handle());
        SetActiveWindow(Handle());
    }
}

void TCustomForm::VisibleChanged() {
    if (Visible()) {
        // OnShow runs before the window is made or shown, so its handler can still change bounds
        // or state.
        DoShow();
        HWND hwnd = Handle(); // made now when it was not yet
        // An owner is taken only when none is set yet, so an owner that ShowModal has already
        // given is kept.
        if (!GetWindow(hwnd, GW_OWNER)) TakeOwnerWindow(nullptr);
        PlaceOnFirstShow();
        // Visible is checked again because OnShow may have hidden the form.
        if (Visible() && IsWindow(hwnd)) UpdateWindowState();
    } else if (HandleAllocated()) {
        ShowWindow(Handle(), SW_HIDE);
        DoHide();
    }
    // Showing and hiding both change whether the menu merges.
    UpdateMenuMerge();
}

void TCustomForm::PaintWindow(HDC dc) {
    FCanvas.PaintOn(dc, [this] {
        // The form's font is copied on each paint, so a font change shows on the next paint.
        FCanvas.Font()->Assign(Font());
        Paint();
    });
}

void TCustomForm::Paint() {
    if (OnPaint) OnPaint(this);
}

// ---- events ----------------------------------------------------------------------------------------------

void TCustomForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}
void TCustomForm::DoDestroy() {
    if (OnDestroy) OnDestroy(this);
}
void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}
void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}
// The handler may change `action`; Close and CloseModal act on the value it leaves.
void TCustomForm::DoClose(TCloseAction& action) {
    if (OnClose) OnClose(this, action);
}
void TCustomForm::Activate() {
    if (OnActivate) OnActivate(this);
}
void TCustomForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

// ---- menu ----------------------------------------------------------------------------------------------

void TCustomForm::SetMenu(TMainMenu* value) {
    if (FMenu == value) return;
    // The old menu is unmerged while FMenu still names it, because MergeMenu works through FMenu.
    MergeMenu(false);
    if (FMenu) FMenu->RemoveFreeNotification(this);
    FMenu = value;
    // The free notification lets Notification clear FMenu when the menu is freed elsewhere.
    if (value) value->FreeNotification(this);
    RebuildMenuBar();
    UpdateMenuMerge();
}

// An MDI child's menu, and a menu that merges by itself on another form than the main form, show in the main
// form's bar only.
bool TCustomForm::MenuShownByMainForm() const {
    const TCustomForm* main = Application ? Application->MainForm() : nullptr;
    // Example: a form other than the main form whose menu has AutoMerge set gets no bar of its
    // own, even while it is hidden.
    return FMenu && main && main != this && (FFormStyle == fsMDIChild || FMenu->AutoMerge());
}

void TCustomForm::UpdateMenuMerge() {
    MergeMenu(MenuMerges());
}

bool TCustomForm::MenuMerges() const {
    // A non-MDI form merges whenever its menu has AutoMerge set and it is visible. An MDI child
    // merges only while it is the main form's active child.
    if (!FMenu || !Visible() || ComponentState().Contains(csDestroying)) return false;
    if (FFormStyle != fsMDIChild) return FMenu->AutoMerge();
    const TCustomForm* parent = Application ? Application->MainForm() : nullptr;
    return parent && parent->ActiveMDIChild() == this;
}

void TCustomForm::MergeMenu(bool merge) {
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    // This does nothing on the main form itself or when the main form has no menu to merge into.
    if (!FMenu || !main || main == this || !main->FMenu) return;
    if (merge)
        main->FMenu->Merge(FMenu);
    else
        main->FMenu->Unmerge(FMenu);
}

void TCustomForm::RebuildMenuBar() {
    // With no menu, or with the menu shown by the main form, the form's own bar is not needed.
    if (!FMenu || MenuShownByMainForm()) {
        delete FMenuBar;
        return;
    }
    if (ComponentState().Contains(csDestroying)) return;
    if (!FMenuBar) {
        FMenuBar = NewComponent<TToolBar>(this);
        FMenuBar->SetFlat(true);
        FMenuBar->SetEdgeBorders({});
        FMenuBar->SetShowCaptions(true);
        // The bar is one button high and sits among the form's children, where alignment places
        // it.
        FMenuBar->SetHeight(FMenuBar->ButtonHeight());
        FMenuBar->SetParent(this);
    }
    FMenuBar->SetBiDiMode(FMenu->BiDiMode());
    FMenuBar->ShowMenuItems(FMenu, FMenuBar);
}

bool TCustomForm::IsShortCut(WORD key, TShiftState shift) {
    return FMenu && FMenu->IsShortCut(key, shift);
}

void TCustomForm::MenuChanged(TMessage& m) {
    if (FMenu && m.LParam == LPARAM(FMenu)) {
        UpdateMenuMerge();
        RebuildMenuBar();
    }
    // A child's rebuilt bar may take others along: each is told only while it lives.
    std::vector<std::pair<TControl*, std::weak_ptr<const bool>>> children;
    for (int i = 0; i < ControlCount(); ++i)
        children.emplace_back(Controls(i), Controls(i)->AliveMark());
    for (const auto& [child, alive] : children)
        if (!alive.expired()) child->Perform(m.Msg, m.WParam, m.LParam);
}

// ---- closing -----------------------------------------------------------------------------------------------

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    // On a modal form, Close only sets a result; the modal loop then calls CloseModal, which asks
    // OnCloseQuery and OnClose.
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    auto alive = AliveMark();
    // Either handler may free the form, so the alive mark is checked before any member is touched.
    if (!CloseQuery() || alive.expired()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (alive.expired() || action == caNone) return;
    // Any action except caNone on the main form ends the program, whatever action was chosen.
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    // caFree frees the form later through a posted message, not during the handler.
    case caFree: Release(); break;
    case caNone: break;
    }
}

void TCustomForm::CloseModal() {
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    // A refused close sets the result back to mrNone, so the modal loop keeps running. caHide and
    // caMinimize end the loop, and ShowModal hides the form.
    if (action == caNone) FModalResult = mrNone;
    if (action == caFree) Release();
}

TModalResult TCustomForm::ShowModal() {
    // A form that is already visible, disabled or modal cannot start another modal loop.
    if (Visible() || !Enabled() || FModal) throw EInvalidOperation("Cannot make a visible window modal");
    if (GetCapture()) ReleaseCapture();
    // Calling Handle makes the window now, so it exists before the owner is set and the other
    // windows are disabled.
    const HWND self = Handle();
    TakeOwnerWindow(GetActiveWindow());
    std::vector<HWND> disabled;
    for (HWND top : GetTopLevelWindows())
        if (top != self && IsWindowVisible(top) && IsWindowEnabled(top)) {
            EnableWindow(top, false);
            disabled.push_back(top);
        }
    auto alive = AliveMark();
    FModal = true;
    FModalResult = mrNone;
    auto restore = [&] {
        for (HWND top : disabled)
            EnableWindow(top, true);
    };
    try {
        Show();
        // The loop ends when the predicate answers true: on the form's destruction, on
        // termination, or once CloseModal accepts a result.
        bool ended = RunModalLoop([this, &alive] {
            if (alive.expired() || (Application && Application->Terminated())) return true;
            if (FModalResult == mrNone) return false;
            GuardBoundary(this, [this] { CloseModal(); });
            return FModalResult != mrNone;
        });
        // A freed form must not be touched: the windows are re-enabled and mrCancel is returned.
        if (alive.expired()) {
            restore();
            return mrCancel;
        }
        // A loop that answered false and left no result counts as a cancel.
        if (!ended && FModalResult == mrNone) FModalResult = mrCancel;
    } catch (...) {
        restore();
        if (!alive.expired()) FModal = false;
        throw;
    }
    restore();
    FModal = false;
    Hide();
    return FModalResult;
}

void TCustomForm::Release() {
    // WndProc deletes the form when CM_RELEASE arrives, after the messages already in the queue.
    PostMessage(Handle(), CM_RELEASE);
}

// ---- focus -------------------------------------------------------------------------------------------------

void TCustomForm::SetActiveControl(TWinControl* control) {
    if (FActiveControl == control) return;
    // The control must lie on this form and must not be the form itself.
    if (control && (control == this || control->ParentForm() != this))
        throw EInvalidOperation("Invalid active control '" + control->Name() + "' for form '" + Name() + "'");
    // While loading, while the form is inactive, or for null, the control is only recorded;
    // WindowActivated focuses it later.
    if (ComponentState().Contains(csLoading) || !FActive || !control) {
        FActiveControl = control;
        return;
    }
    control->SetFocus();
}

void TCustomForm::FocusControl(TWinControl* control) {
    // On an inactive form the control is recorded and the window activated, and WindowActivated
    // then focuses the recorded control. If activation fails, nothing more happens.
    if (!FActive) {
        FActiveControl = control;
        if (Visible() && HandleAllocated()) SetActiveWindow(Handle());
        if (!FActive) return;
    }
    ::SetFocus(control->Handle());
}

bool TCustomForm::SetFocusedControl(TWinControl* control) {
    if (FFocusedControl == control) return true;
    TWinControl* old = FFocusedControl;
    FFocusedControl = control;
    FActiveControl = control;
    // An MDI child that gains focus becomes the active child.
    if (control && !FActive) ActivateMDIChild();
    if (Screen && Screen->ActiveForm() != this && FActive) Screen->SetActiveForm(this);
    auto alive = AliveMark();
    // Exits from the control that had the focus up to the parent it shares with the new one.
    for (TWinControl* c = old; c && !c->ContainsControl(control); c = c->Parent()) {
        auto mark = c->AliveMark();
        c->Perform(CM_EXIT);
        if (alive.expired()) return false;
        // A control freed by its exit handler cannot lead on to its parent, so the exits stop
        // there.
        if (mark.expired()) break;
    }
    std::vector<TWinControl*> entered;
    for (TWinControl* c = control; c && c != this && !(old && c->ContainsControl(old)); c = c->Parent())
        entered.push_back(c);
    for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
        (*it)->Perform(CM_ENTER);
        if (alive.expired()) return false;
    }
    Perform(CM_FOCUSCHANGED, 0, LPARAM(control));
    // The result is false when a handler moved the focus elsewhere in the meantime.
    return FFocusedControl == control;
}

void TCustomForm::ControlHidden(TWinControl* control) {
    if (FActiveControl && control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
    if (FFocusedControl && control->ContainsControl(FFocusedControl)) {
        FFocusedControl = nullptr;
        // The focus goes back to the form's window, so no hidden control keeps it.
        if (FActive && HandleAllocated()) ::SetFocus(Handle());
    }
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == FMenuBar) FMenuBar = nullptr;
    // The menu is cleared through SetMenu so that the unmerge and the menu bar follow.
    if (component == FMenu) SetMenu(nullptr);
    if (component == FActiveControl) FActiveControl = nullptr;
    if (component == FFocusedControl) FFocusedControl = nullptr;
}

void TCustomForm::WindowActivated(bool active) {
    if (FActive == active) return;
    FActive = active;
    if (!active) {
        Deactivate();
        return;
    }
    if (Screen) Screen->SetActiveForm(this);
    auto alive = AliveMark();
    Activate();
    // OnActivate may free or deactivate the form, and then nothing is focused.
    if (alive.expired() || !FActive) return;
    TWinControl* target = FActiveControl;
    // When the recorded control cannot take the focus, the first control in tab order that can is
    // used; failing that, the form's window takes it.
    if (!target || !target->CanFocus()) target = FindNextControl(nullptr, true, true, false);
    if (target && target->CanFocus())
        ::SetFocus(target->Handle());
    else
        ::SetFocus(Handle());
}

// ---- messages ----------------------------------------------------------------------------------------------

void TCustomForm::DialogKey(TMessage& m) {
    // A negative key state means the key is down, so these keys are handled only without Alt.
    if (GetKeyState(VK_MENU) >= 0) {
        switch (m.WParam) {
        case VK_TAB:
            if (GetKeyState(VK_CONTROL) >= 0) {
                // Tab moves forward and Shift+Tab backward; Ctrl+Tab is left to the children.
                SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
                m.Result = 1;
                return;
            }
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            if (FActiveControl && FActiveControl->Parent()) {
                // Arrow keys move among the siblings in the active control's parent; Right and
                // Down move forward.
                FActiveControl->Parent()->SelectNext(FActiveControl, m.WParam == VK_RIGHT || m.WParam == VK_DOWN,
                                                     false);
                m.Result = 1;
                return;
            }
            break;
        }
    }
    // Keys the form did not use are offered to its controls.
    Broadcast(m);
}

void TCustomForm::WndProc(TMessage& m) {
    // The application's hooks see the main form's messages first and can consume them.
    if (Application && Application->MainForm() == this && Application->CallMainWindowHooks(m)) return;
    switch (m.Msg) {
    case CM_DIALOGKEY: return DialogKey(m);
    // The form is gone after the delete, so nothing else may run here.
    case CM_RELEASE: delete this; return;
    // Closing goes through Close, so the default handling never destroys the window directly.
    case WM_CLOSE: Close(); return;
    case WM_ACTIVATE:
        WindowActivated(LOWORD(m.WParam) != WA_INACTIVE);
        return;
    case WM_SETFOCUS:
        // The form's own window took the focus: hand it to the active control.
        if (FActiveControl && FActiveControl != this && FActiveControl->CanFocus()) {
            ::SetFocus(FActiveControl->Handle());
            return;
        }
        break;
    case WM_MDIACTIVATE:
        if (FFormStyle == fsMDIChild) {
            auto alive = AliveMark();
            WindowActivated(HWND(m.LParam) == Handle());
            if (!alive.expired()) UpdateMenuMerge();
        }
        break;
    case CM_MENUCHANGED: return MenuChanged(m);
    case WM_NCLBUTTONDOWN:
        ActivateMDIChild();
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The form's own bars; a scroll bar control's notification names its window in LParam.
        if (!FAutoScroll || m.LParam) break;
        FScroller.Scroll(m.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ, m.WParam);
        return;
    case WM_MOUSEWHEEL:
        if (FAutoScroll && FScroller.Wheel(GET_WHEEL_DELTA_WPARAM(m.WParam))) {
            m.Result = 1;
            return;
        }
        break;
    case WM_SIZE:
        // A plain restore size counts only while the form is visible, so a hidden form keeps the
        // state it was given.
        if (m.WParam == SIZE_MINIMIZED) FWindowState = wsMinimized;
        else if (m.WParam == SIZE_MAXIMIZED) FWindowState = wsMaximized;
        else if (Visible()) FWindowState = wsNormal;
        break;
    case WM_GETMINMAXINFO: {
        // The default handling fills in the system limits first, and each constraint above zero
        // then replaces its limit.
        DefaultHandler(m);
        auto* info = reinterpret_cast<MINMAXINFO*>(m.LParam);
        const TSizeConstraints& c = *Constraints();
        if (c.MinWidth() > 0) info->ptMinTrackSize.X = c.MinWidth();
        if (c.MinHeight() > 0) info->ptMinTrackSize.Y = c.MinHeight();
        if (c.MaxWidth() > 0) info->ptMaxTrackSize.X = c.MaxWidth();
        if (c.MaxHeight() > 0) info->ptMaxTrackSize.Y = c.MaxHeight();
        return;
    }
    }
    TWinControl::WndProc(m);
}
