/*
 * Gives a control its own platform window and makes that window only when Handle() is first asked
 * for, either directly or while a parent's window is being made. Messages reach the control
 * through ControlWindowProc, which finds it in a map from window to control. Children are kept in
 * two lists, controls without a window and controls with one, and the windowed ones are also kept
 * in a tab list. Alignment lays the children out in the client area, and painting draws the
 * control's own window before its windowless children. Mouse messages are passed on to windowless
 * children, and key messages pass through parent, menu, key-event and dialog stages in a fixed
 * order.
 */
#include "classlib/WinControl.h"

#include "classlib/ControlCanvas.h"
#include "classlib/Forms.h"
#include "classlib/Screen.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"
#include "platform/Painting.h"

#include <algorithm>
#include <unordered_map>

namespace {
// The control whose window is being made: its procedure takes the window on the first message.
TWinControl* gCreatingControl = nullptr;
// The controls of the windows the class library made; other windows' user data is not ours to read.
std::unordered_map<HWND, TWinControl*> gControlOfWindow;

// Only these navigation keys are ever offered to the form as dialog keys; HandleDialogKey lets
// every other key pass.
bool IsDialogKeyCode(WORD key) {
    switch (key) {
    case VK_TAB:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_RETURN:
    case VK_ESCAPE: return true;
    default: return false;
    }
}

// Reads a WM_GETDLGCODE answer. DLGC_WANTALLKEYS keeps every key, while Enter and Escape are kept
// only that way; for example, DLGC_WANTARROWS with VK_TAB gives false, so Tab goes to the form.
bool WantsKey(LRESULT code, WORD key) {
    if (code & DLGC_WANTALLKEYS) return true;
    if (key == VK_TAB) return code & DLGC_WANTTAB;
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) return code & DLGC_WANTARROWS;
    return false;
}

// A key-down that was consumed must not leave its translated character behind.
void DropTranslatedChar(HWND hwnd) {
    // Only the next queued message is looked at, and it is removed only when it is a character
    // message for the same window.
    MSG next;
    if (PeekMessage(next, PM_NOREMOVE) && next.hwnd == hwnd &&
        (next.message == WM_CHAR || next.message == WM_SYSCHAR))
        PeekMessage(next, PM_REMOVE);
}
} // namespace

// Every window class registered by CreateWnd uses this procedure. A window not yet in the map is
// bound to gCreatingControl on its first message, so messages sent during CreateWindowEx already
// reach the control; a window with no control and none being made goes to DefWindowProc.
LRESULT ControlWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto found = gControlOfWindow.find(hwnd);
    TWinControl* control = found == gControlOfWindow.end() ? nullptr : found->second;
    if (!control) {
        control = gCreatingControl;
        if (!control) return DefWindowProc(hwnd, msg, wParam, lParam);
        // Cleared at once so that no later unknown window is bound to the same control.
        gCreatingControl = nullptr;
        control->FHandle = hwnd;
        gControlOfWindow[hwnd] = control;
    }
    // Result starts at 0, so a message no handler answers returns 0.
    TMessage m{msg, wParam, lParam, 0};
    // WM_NCDESTROY is the window's last message and never reaches WindowProc; clearing FHandle and
    // the map entry lets a later Handle() call make a new window.
    if (msg == WM_NCDESTROY) {
        FreeDeviceContexts();
        control->FHandle = nullptr;
        gControlOfWindow.erase(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    GuardBoundary(control, [&] {
        TWndMethod proc = control->WindowProc; // the control may be freed while it runs
        proc(m);
    });
    return m.Result;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// The destructor leaves the parent, then drops its own window, which takes the children's windows
// with it, and only then frees the children.
TWinControl::~TWinControl() {
    Destroying();
    TDragManager::ControlDestroying(this);
    // Leave the parent (and the form's focus) while this is still a windowed control to it.
    if (Parent()) Parent()->RemoveControl(this);
    DestroyHandle();
    // Windowed children are freed first, each from the back of its list, and each is removed
    // before delete so that the lists never hold a freed pointer.
    while (!FControls.empty() || !FWinControls.empty()) {
        TControl* child = FWinControls.empty() ? FControls.back() : FWinControls.back();
        RemoveControl(child);
        delete child;
    }
}

// Publishes TabOrder (default -1), TabStop (default false) and BorderWidth (default 0) with their
// getters and setters, plus the five key and focus events.
void TWinControl::PublishProperties(TPublisher<TWinControl>& p) {
    p.Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, -1)
        .Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false)
        .Integer("BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth, 0)
        .Event("OnEnter", &TWinControl::OnEnter)
        .Event("OnExit", &TWinControl::OnExit)
        .Event("OnKeyDown", &TWinControl::OnKeyDown)
        .Event("OnKeyPress", &TWinControl::OnKeyPress)
        .Event("OnKeyUp", &TWinControl::OnKeyUp);
}

// Finds only windows made through ControlWindowProc; any other window gives nullptr.
TWinControl* TWinControl::FindControl(HWND hwnd) {
    auto found = gControlOfWindow.find(hwnd);
    return found == gControlOfWindow.end() ? nullptr : found->second;
}

// ---- the window ----------------------------------------------------------------------------------------

HWND TWinControl::Handle() {
    // Any read of the handle can make the window, and with it the parent's window, so this can
    // throw what CreateWnd throws.
    if (!FHandle) CreateWnd();
    return FHandle;
}

// By default the window is a child that clips its children and siblings, at the control's bounds,
// with its state taken from Visible, Enabled and TabStop. Asking for the parent's handle can make
// the parent's window first. Each ClassName gets its own window class.
void TWinControl::CreateParams(TCreateParams& params) {
    params.Caption = Text();
    params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (Visible()) params.Style |= WS_VISIBLE;
    if (!Enabled()) params.Style |= WS_DISABLED;
    if (FTabStop) params.Style |= WS_TABSTOP;
    params.X = Left();
    params.Y = Top();
    params.Width = Width();
    params.Height = Height();
    if (Parent()) params.WndParent = Parent()->Handle();
    params.WinClassName = ClassName();
    if (ControlStyle().Contains(csDoubleClicks)) params.ClassStyle |= CS_DBLCLKS;
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    // Making the parent's window made this one with it.
    if (FHandle) return;
    // An override that makes a top-level window must clear WS_CHILD or supply WndParent, or this
    // throws.
    if ((params.Style & WS_CHILD) && !params.WndParent)
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    RegisterClass(WNDCLASS{params.WinClassName, params.ClassStyle, ControlWindowProc, clNone, THostCursor::Arrow});
    // Set only around CreateWindowEx, so ControlWindowProc binds just the window made here, and
    // reset before a failed creation throws.
    gCreatingControl = this;
    HWND hwnd = CreateWindowEx(params.ExStyle, params.WinClassName, params.Caption, params.Style, params.X,
                               params.Y, params.Width, params.Height, params.WndParent);
    gCreatingControl = nullptr;
    if (!hwnd) throw EOutOfResources("Error creating window of " + ClassName() + " '" + Name() + "'");
    FHandle = hwnd;
    // The window may have changed the requested size, so the control reads its bounds back before
    // the children's windows are made against its client area.
    UpdateBoundsFromWindow();
    CreateChildHandles();
    CreateHandleDone();
}

// Works on a copy because making a window sends messages whose handlers can change FWinControls.
void TWinControl::CreateChildHandles() {
    std::vector<TWinControl*> children = FWinControls;
    for (TWinControl* child : children)
        child->Handle();
    // Windows above their siblings in the order the controls were made.
    for (TWinControl* child : children)
        SetWindowPos(child->FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// csDestroyingHandle is set while the window is being destroyed, so handlers reached by
// DestroyWindow can tell this teardown apart from others.
void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    FControlState.Include(csDestroyingHandle);
    DestroyWindow(FHandle); // the children's windows go with it; WM_NCDESTROY clears each handle
    FControlState.Exclude(csDestroyingHandle);
    FHandle = nullptr;
}

// Does nothing for a control that has no window yet; one is made only when Handle() is next asked
// for.
void TWinControl::RecreateWnd() {
    if (!FHandle) return;
    DestroyHandle();
    Handle();
}

// A child window's screen rectangle is turned into parent client coordinates. For example, screen
// (300,200) with the parent's client origin at (250,150) gives Left 50 and Top 50. The bounds are
// set only when they differ, and the children are realigned afterwards.
void TWinControl::UpdateBoundsFromWindow() {
    TRect r = GetWindowRect(FHandle);
    if (HWND parent = GetParent(FHandle); parent && (GetWindowStyle(FHandle) & WS_CHILD)) {
        TPoint topLeft = ::ScreenToClient(parent, r.TopLeft());
        r = {topLeft.X, topLeft.Y, topLeft.X + r.Width(), topLeft.Y + r.Height()};
    }
    if (r == BoundsRect()) return;
    FAnchoring = true; // the window system moved it: keep the rules of the bounds it was given
    TControl::SetBounds(r.Left, r.Top, r.Width(), r.Height());
    FAnchoring = false;
    // A size the control refused goes back to its window.
    if (r != BoundsRect()) BoundsChanged(r);
    Realign();
}

// Children are realigned only when the width or height changes; a plain move leaves their layout
// as it is.
void TWinControl::SetBounds(int left, int top, int width, int height) {
    TSize oldClient{Width(), Height()};
    TControl::SetBounds(left, top, width, height);
    if (oldClient.cx != Width() || oldClient.cy != Height()) Realign();
}

// The control's bounds are pushed to its window; without a window this does nothing.
void TWinControl::BoundsChanged(const TRect&) {
    if (!FHandle) return;
    SetWindowPos(FHandle, nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // The window may have kept or adjusted its size (WM_WINDOWPOSCHANGING): the control takes what it got.
    if (FHandle) UpdateBoundsFromWindow();
}

// The end of FWinControls is the top: the control is moved there or to the front, and its window
// is moved to match. The tab order stays as it is.
void TWinControl::SetZOrder(bool topmost) {
    if (Parent()) {
        auto& list = Parent()->FWinControls;
        if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) {
            list.erase(it);
            list.insert(topmost ? list.end() : list.begin(), this);
        }
    }
    if (FHandle)
        SetWindowPos(FHandle, topmost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::VisibleChanged() {
    // SW_SHOWNA shows the window without activating it.
    if (FHandle) ShowWindow(FHandle, Visible() ? SW_SHOWNA : SW_HIDE);
    if (!Visible()) {
        // When the control is hidden, its form is told through ControlHidden; a form hiding itself
        // is not reported.
        if (TCustomForm* form = ParentForm(); form && form != this) form->ControlHidden(this);
    }
}

// With a window, the platform's client rectangle is used, and that window is made here when the
// chain up to a top-level control allows it, so asking for the client area can create the window.
TRect TWinControl::ClientRect() {
    // A control not yet placed on a window has no frame to take off.
    if (!FHandle && !CanHaveHandle()) return TControl::ClientRect();
    return ::GetClientRect(Handle());
}

// Walks up the parents. It is true only when a top-level control is reached before any control
// marked csDestroying, and false when the chain ends without one.
bool TWinControl::CanHaveHandle() const {
    for (const TWinControl* c = this; c; c = c->Parent()) {
        // A window made while its form is being freed would outlive its control.
        if (c->ComponentState().Contains(csDestroying)) return false;
        if (c->IsTopLevel()) return true;
    }
    return false;
}

// Disabling reports the control to its form the same way hiding does in VisibleChanged.
void TWinControl::SetEnabled(bool value) {
    if (Enabled() == value) return;
    TControl::SetEnabled(value);
    if (!value) {
        if (TCustomForm* form = ParentForm(); form && form != this) form->ControlHidden(this);
    }
}

void TWinControl::SetText(const std::string& value) {
    if (Text() == value) return;
    // The window's text is set before the control's own text changes.
    if (FHandle) SetWindowText(FHandle, value);
    TControl::SetText(value);
}

void TWinControl::Invalidate() {
    if (FHandle) InvalidateRect(FHandle, nullptr, !ControlStyle().Contains(csOpaque));
}

void TWinControl::Update() {
    if (FHandle) UpdateWindow(FHandle);
}

// Negative widths become 0. AdjustClientRect takes the width off every side, so a BorderWidth of 4
// on a 100x50 client aligns the children in (4,4)-(96,46).
void TWinControl::SetBorderWidth(int value) {
    value = std::max(value, 0);
    if (FBorderWidth == value) return;
    FBorderWidth = value;
    Realign();
    Invalidate();
}

// ---- children -------------------------------------------------------------------------------------------

TControl* TWinControl::Controls(int index) const {
    // Indexes run through the windowless children first and then the windowed ones. With 2
    // windowless and 3 windowed children, index 3 gives FWinControls[1].
    if (index < 0 || index >= ControlCount())
        throw EListError("Control index out of bounds (" + std::to_string(index) + ")");
    if (size_t(index) < FControls.size()) return FControls[size_t(index)];
    return FWinControls[size_t(index) - FControls.size()];
}

// True for this control itself and for any control whose parent chain reaches it.
bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

void TWinControl::InsertControl(TControl* control) {
    auto* asWin = dynamic_cast<TWinControl*>(control);
    // Rejects placing a windowed control inside itself or inside one of its own descendants, which
    // would make a loop of parents.
    if (asWin && asWin->ContainsControl(this))
        throw EInvalidOperation("Control '" + control->Name() + "' cannot contain its own parent");
    control->FParent = this;
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        FWinControls.push_back(win);
        FTabList.push_back(win);
        // A windowed child goes last in the tab order, and its window is made at once when this
        // control already has a window and is not being freed.
        if (FHandle && !ComponentState().Contains(csDestroying)) win->Handle();
    } else {
        FControls.push_back(control);
    }
    // These notices let the new child take the parent's inherited color, font, hint, bidi and 3D
    // settings.
    control->Perform(CM_PARENTCOLORCHANGED);
    control->Perform(CM_PARENTFONTCHANGED);
    control->Perform(CM_PARENTSHOWHINTCHANGED);
    control->Perform(CM_PARENTBIDIMODECHANGED);
    control->Perform(CM_PARENTCTL3DCHANGED);
    control->UpdateAnchorRules();
    control->Invalidate();
    AlignControl(control);
    // LParam 1 marks an insertion; RemoveControl sends 0 for a removal.
    Perform(CM_CONTROLLISTCHANGE, WPARAM(control), 1);
}

void TWinControl::RemoveControl(TControl* control) {
    // A control whose parent is not this one is ignored.
    if (control->FParent != this) return;
    // A control being freed is no longer whole enough to be asked anything.
    if (!control->ComponentState().Contains(csDestroying) && !ComponentState().Contains(csDestroying))
        Perform(CM_CONTROLLISTCHANGE, WPARAM(control), 0);
    control->Invalidate();
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        // The form is told while the child is still in the lists and still has its window.
        if (TCustomForm* form = ParentForm()) form->ControlHidden(win);
        win->DestroyHandle();
        std::erase(FWinControls, win);
        std::erase(FTabList, win);
    } else {
        // A windowless child that holds mouse capture gives it up before it leaves.
        if (GetCaptureControl() == control) control->SetMouseCapture(false);
        std::erase(FControls, control);
    }
    control->FParent = nullptr;
    // No realignment happens while this control itself is being freed.
    if (!ComponentState().Contains(csDestroying)) AlignControl(control);
}

TControl* TWinControl::ControlAtPos(TPoint client, bool allowDisabled, bool allowWinControls) {
    // Hidden children never match, and disabled children match only when allowDisabled is set.
    auto hit = [&](TControl* c) {
        return c->Visible() && (allowDisabled || c->Enabled()) && c->BoundsRect().Contains(client);
    };
    // Windowed children are tested before windowless ones, and within each list the end, which is
    // the topmost, is tested first.
    if (allowWinControls)
        for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
            if (hit(*it)) return *it;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if (hit(*it)) return *it;
    return nullptr;
}

// Works on a copy of both lists, windowless children first, and stops at the first child that sets
// a non-zero Result.
void TWinControl::Broadcast(TMessage& message) {
    std::vector<TControl*> children(FControls.begin(), FControls.end());
    children.insert(children.end(), FWinControls.begin(), FWinControls.end());
    for (TControl* child : children) {
        TWndMethod proc = child->WindowProc;
        proc(message);
        if (message.Result) return;
    }
}

// Unlike Broadcast, every child gets the message whatever the results.
void TWinControl::NotifyControls(UINT msg) {
    std::vector<TControl*> children(FControls.begin(), FControls.end());
    children.insert(children.end(), FWinControls.begin(), FWinControls.end());
    for (TControl* child : children)
        child->Perform(msg);
}

// ---- alignment -------------------------------------------------------------------------------------------

void TWinControl::EnableAlign() {
    // Only the call that brings the counter down to zero realigns, and only if an alignment was
    // deferred; calls made while the counter is already zero do nothing.
    if (FAlignDisabled > 0 && --FAlignDisabled == 0 && FAlignPending) Realign();
}

void TWinControl::Realign() {
    AlignControl(nullptr);
}

// Alignment waits while it is disabled, while loading and while being freed; FAlignPending lets
// EnableAlign or Loaded run it later.
bool TWinControl::AlignDeferred() {
    if (FAlignDisabled == 0 && !ComponentState().Contains(csLoading) && !ComponentState().Contains(csDestroying))
        return false;
    FAlignPending = true;
    return true;
}

void TWinControl::AlignControl(TControl* changed) {
    // A nested call made during an alignment is dropped, not deferred.
    if (FAligning || AlignDeferred()) return;
    FAlignPending = false;
    FAligning = true;
    try {
        TRect rect = ClientRect();
        AdjustClientRect(rect);
        AlignControls(changed, rect);
    } catch (...) {
        FAligning = false;
        throw;
    }
    FAligning = false;
}

void TWinControl::AdjustClientRect(TRect& rect) {
    rect.Left += FBorderWidth;
    rect.Top += FBorderWidth;
    rect.Right -= FBorderWidth;
    rect.Bottom -= FBorderWidth;
}

// The control types take their space in a fixed order: top, bottom, left, right, client, custom.
// For example, on a 200x100 client an alTop of height 20 gets (0,0,200,20), an alLeft of width 50
// gets (0,20,50,80), and an alClient then gets (50,20,150,80).
void TWinControl::AlignControls(TControl* changed, TRect& rect) {
    std::vector<TControl*> all(FControls.begin(), FControls.end());
    all.insert(all.end(), FWinControls.begin(), FWinControls.end());
    auto key = [](TControl* c, TAlign align) {
        switch (align) {
        case alTop: return c->Top();
        // Negating the bottom and right edges sorts the control nearest that edge first, so it is
        // the one placed against the edge.
        case alBottom: return -(c->Top() + c->Height());
        case alLeft: return c->Left();
        case alRight: return -(c->Left() + c->Width());
        default: return 0;
        }
    };
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient, alCustom}) {
        std::vector<TControl*> list;
        for (TControl* c : all)
            if (c->Align() == align && c->Visible()) list.push_back(c);
        // The control being moved goes before those at the same place.
        std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) {
            int ka = key(a, align), kb = key(b, align);
            return ka < kb || (ka == kb && a == changed && b != changed);
        });
        for (TControl* c : list) {
            // Widths and heights are held at 0 once the remaining space is used up and the
            // rectangle turns inverted.
            int w = std::max(rect.Width(), 0), h = std::max(rect.Height(), 0);
            switch (align) {
            case alTop:
                c->SetBounds(rect.Left, rect.Top, w, c->Height());
                rect.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(rect.Left, rect.Bottom - c->Height(), w, c->Height());
                rect.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(rect.Left, rect.Top, c->Width(), h);
                rect.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(rect.Right - c->Width(), rect.Top, c->Width(), h);
                rect.Right -= c->Width();
                break;
            case alClient: c->SetBounds(rect.Left, rect.Top, w, h); break;
            case alCustom: CustomAlignPosition(c, rect); break;
            case alNone: break;
            }
        }
    }
    // Anchoring uses the full client size without the border. Any control not aligned and not
    // anchored exactly left and top is placed again, with FAnchoring set as in
    // UpdateBoundsFromWindow; controls still loading are skipped.
    TRect client = ClientRect();
    TSize size{client.Width(), client.Height()};
    for (TControl* c : all) {
        if (c->Align() != alNone || c->Anchors() == TAnchors{akLeft, akTop}) continue;
        if (c->ComponentState().Contains(csLoading)) continue;
        c->FAnchoring = true;
        c->SetBoundsRect(c->AnchoredBounds(size));
        c->FAnchoring = false;
    }
}

void TWinControl::Loaded() {
    TControl::Loaded();
    // Runs the alignment that was deferred while loading.
    if (FAlignPending) Realign();
}

// ---- look, input methods and docking ---------------------------------------------------------------------

void TWinControl::SetCtl3D(bool value) {
    // An explicit value always stops the control from following its parent, but CM_CTL3DCHANGED is
    // sent only when the value really changes.
    if (FCtl3D == value && !FParentCtl3D) return;
    bool changed = FCtl3D != value;
    FCtl3D = value;
    FParentCtl3D = false;
    if (changed) Perform(CM_CTL3DCHANGED);
}

// Turning this on takes the parent's value at once; turning it off keeps the value the control has
// now.
void TWinControl::SetParentCtl3D(bool value) {
    if (FParentCtl3D == value) return;
    FParentCtl3D = value;
    if (value) TakeParentCtl3D();
}

void TWinControl::TakeParentCtl3D() {
    if (!Parent() || Parent()->FCtl3D == FCtl3D) return;
    FCtl3D = Parent()->FCtl3D;
    Perform(CM_CTL3DCHANGED);
}

// A bordered control gets a client edge when 3D and a thin border otherwise; an unbordered one
// keeps the styles unchanged.
void TWinControl::SingleBorderParams(TCreateParams& params, bool bordered) const {
    if (!bordered) return;
    if (FCtl3D)
        params.ExStyle |= WS_EX_CLIENTEDGE;
    else
        params.Style |= WS_BORDER;
}

void TWinControl::UpdateSingleBorder(bool bordered) {
    if (!FHandle) return;
    TCreateParams params;
    // Both border bits are cleared first, so switching the 3D look swaps one border for the other
    // instead of adding both.
    params.Style = GetWindowStyle(FHandle) & ~DWORD(WS_BORDER);
    params.ExStyle = GetWindowExStyle(FHandle) & ~DWORD(WS_EX_CLIENTEDGE);
    SingleBorderParams(params, bordered);
    SetWindowStyle(FHandle, params.Style);
    SetWindowExStyle(FHandle, params.ExStyle);
}

void TWinControl::SetDockSite(bool value) {
    if (FDockSite == value) return;
    FDockSite = value;
    // The drag manager is told of every change so that it can add or drop the docking site.
    TDragManager::RegisterDockSite(this, value);
}

void TWinControl::DockOver(TDragDockObject* source, int x, int y, TDragState state, bool& accept) {
    if (OnDockOver) OnDockOver(this, source, x, y, state, accept);
}

// The top-left corner of the dock rectangle is turned from screen into client coordinates, and the
// client is moved there with the rectangle's size. OnDockDrop runs only if reparenting did not
// free this control.
void TWinControl::DockDrop(TDragDockObject* source, int x, int y) {
    TRect r = source->DockRect();
    TPoint at = ScreenToClient(r.TopLeft());
    TControl* client = source->Control();
    auto alive = AliveMark();
    client->SetParent(this);
    client->SetBounds(at.X, at.Y, r.Width(), r.Height());
    if (OnDockDrop && !alive.expired()) OnDockDrop(this, source, x, y);
}

bool TWinControl::DoUnDock(TWinControl* newTarget, TControl* client) {
    bool allow = true;
    // Undocking is allowed unless OnUnDock clears allow.
    if (OnUnDock) OnUnDock(this, client, newTarget, allow);
    return allow;
}

void TWinControl::GetSiteInfo(TControl* client, TRect& influenceRect, TPoint mousePos, bool& canDock) {
    if (OnGetSiteInfo) OnGetSiteInfo(this, client, influenceRect, mousePos, canDock);
}

// ---- focus and tab order ---------------------------------------------------------------------------------

int TWinControl::TabOrder() const {
    // The position in the parent's tab list, or -1 when the control has no parent or is not in
    // that list.
    if (!Parent()) return -1;
    auto& list = Parent()->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void TWinControl::SetTabOrder(int value) {
    if (!Parent()) return;
    auto& list = Parent()->FTabList;
    std::erase(list, this);
    // Negative or too-large values go to the end. For example, [A,B,C] with C set to 0 gives
    // [C,A,B].
    size_t at = value < 0 ? list.size() : std::min(size_t(value), list.size());
    list.insert(list.begin() + ptrdiff_t(at), this);
}

void TWinControl::SetTabStop(bool value) {
    if (FTabStop == value) return;
    FTabStop = value;
    Perform(CM_TABSTOPCHANGED);
}

// Appends without clearing, depth first: each child is followed by all of its own descendants
// before the next child.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    for (TWinControl* c : FTabList) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    auto it = std::find(list.begin(), list.end(), current);
    // When current is not in the list, start is chosen so that the first step lands on the first
    // entry going forward or on the last entry going back.
    size_t start = it == list.end() ? (goForward ? list.size() - 1 : 0) : size_t(it - list.begin());
    size_t n = list.size();
    for (size_t step = 1; step <= n; ++step) {
        // Wraps around the list; with n=4 and start 1 going back, the steps visit 0, 3 and 2. The
        // loop stops on coming back to current.
        size_t i = goForward ? (start + step) % n : (start + n - step % n) % n;
        TWinControl* c = list[i];
        if (c == current) break;
        if ((!checkTabStop || c->TabStop()) && (!checkParent || c->Parent() == this) && c->CanFocus()) return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    // When tab stops are checked, any descendant may be chosen; otherwise only direct children may
    // be. If nothing qualifies, focus stays where it is.
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop)) next->SetFocus();
}

// Needs a parent form and needs every control from this one up through its parents to be visible
// and enabled.
bool TWinControl::CanFocus() {
    TCustomForm* form = ParentForm();
    if (!form) return false;
    for (TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

void TWinControl::SetFocus() {
    // Throws instead of failing silently; the form carries out the focusing.
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    ParentForm()->FocusControl(this);
}

bool TWinControl::Focused() const {
    // False when there is no window, since only a window can hold the platform focus.
    return FHandle && GetFocus() == FHandle;
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

// ---- keyboard --------------------------------------------------------------------------------------------

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyPress(char32_t& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

// Parents answer CM_CHILDKEY by passing it up their own parents, so any container above can claim
// the key by answering non-zero.
bool TWinControl::ChildKey(TMessage& m) {
    TWinControl* parent = Parent();
    return parent && parent->Perform(CM_CHILDKEY, m.WParam, LPARAM(this)) != 0;
}

// Each key routine lets the form see the key first when it previews keys; a zeroed key is consumed.
bool TWinControl::DoKeyDown(TMessage& m) {
    // The form's preview and the control share one key variable, and the result is written back
    // into WParam. Returning true when the control was freed keeps the caller from touching it
    // again. For example, a preview that zeroes VK_RETURN makes this return true.
    WORD key = WORD(m.WParam);
    TShiftState shift = KeyboardShiftState();
    auto alive = AliveMark();
    TCustomForm* form = ParentForm();
    if (form && form != this && form->KeyPreview()) static_cast<TWinControl*>(form)->KeyDown(key, shift);
    if (key && !alive.expired()) KeyDown(key, shift);
    m.WParam = key;
    return key == 0 || alive.expired();
}

bool TWinControl::DoKeyUp(TMessage& m) {
    WORD key = WORD(m.WParam);
    TShiftState shift = KeyboardShiftState();
    auto alive = AliveMark();
    TCustomForm* form = ParentForm();
    if (form && form != this && form->KeyPreview()) static_cast<TWinControl*>(form)->KeyUp(key, shift);
    if (key && !alive.expired()) KeyUp(key, shift);
    m.WParam = key;
    return key == 0 || alive.expired();
}

// Works like DoKeyDown, using the character in WParam.
bool TWinControl::DoKeyPress(TMessage& m) {
    char32_t ch = char32_t(m.WParam);
    auto alive = AliveMark();
    TCustomForm* form = ParentForm();
    if (form && form != this && form->KeyPreview()) static_cast<TWinControl*>(form)->KeyPress(ch);
    if (ch && !alive.expired()) KeyPress(ch);
    m.WParam = WPARAM(ch);
    return ch == 0 || alive.expired();
}

// A shortcut of the form's menu runs before the control sees the key.
bool TWinControl::MenuKey(TMessage& m) {
    TCustomForm* form = ParentForm();
    return form && form->IsShortCut(WORD(m.WParam), KeyboardShiftState());
}

bool TWinControl::HandleDialogKey(TMessage& m) {
    WORD key = WORD(m.WParam);
    // A navigation key that the control claims through WM_GETDLGCODE stays with it; any other one
    // goes to the form, and a non-zero answer consumes the key.
    if (!IsDialogKeyCode(key) || WantsKey(Perform(WM_GETDLGCODE), key)) return false;
    TCustomForm* form = ParentForm();
    return form && form->Perform(CM_DIALOGKEY, key, m.LParam) != 0;
}

bool TWinControl::HandleDialogChar(TMessage& m) {
    // A control that wants characters keeps WM_CHAR, but WM_SYSCHAR is always offered to the form.
    if (m.Msg == WM_CHAR && (Perform(WM_GETDLGCODE) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) return false;
    TCustomForm* form = ParentForm();
    return form && form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0;
}

// ---- painting --------------------------------------------------------------------------------------------

void TWinControl::PaintWindow(HDC dc) {
    // The default painting passes the device context in WParam to the platform's default
    // procedure.
    TMessage m{WM_PAINT, WPARAM(dc), 0, 0};
    DefaultHandler(m);
}

void TWinControl::PaintControls(HDC dc) {
    // Only windowless children are painted here; windowed children paint their own windows. The
    // copy lets paint handlers change the list.
    TRect clip = dc->GetClipBox();
    std::vector<TControl*> children = FControls;
    for (TControl* c : children) {
        TRect bounds = c->BoundsRect();
        if (!c->Visible() || Intersection(bounds, clip).IsEmpty()) continue;
        // Each child paints in its own coordinates and is clipped to its bounds, so a child at
        // (10,20) drawing at (0,0) lands at (10,20) in this control.
        TDCStateSaver saver(*dc);
        dc->IntersectClipRect(bounds);
        dc->OffsetViewportOrg(bounds.Left, bounds.Top);
        GuardBoundary(c, [&] { c->Perform(WM_PAINT, WPARAM(dc), 0); });
    }
}

void TWinControl::PaintHandler(HDC dc) {
    {
        // Restoring the state keeps the control's own clip and origin changes from reaching its
        // children, which are painted over it afterwards.
        TDCStateSaver saver(*dc);
        PaintWindow(dc);
    }
    PaintControls(dc);
}

void TWinControl::WindowPainting(TMessage& m) {
    // A device context given in WParam is painted into directly, with no BeginPaint.
    if (m.WParam) {
        PaintHandler(reinterpret_cast<HDC>(m.WParam));
        return;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(FHandle, ps);
    // The window is kept in a local, since painting handlers can clear FHandle while EndPaint
    // still needs the window; EndPaint runs even when no context was obtained.
    HWND hwnd = FHandle;
    if (dc) GuardBoundary(this, [&] { PaintHandler(dc); });
    EndPaint(hwnd, ps);
}

void TWinControl::EraseBackground(TMessage& m) {
    // Always reports the background as erased; opaque controls skip the fill because their
    // painting covers it.
    m.Result = 1;
    if (ControlStyle().Contains(csOpaque) || !m.WParam) return;
    auto* dc = reinterpret_cast<HDC>(m.WParam);
    dc->FillRect(::GetClientRect(FHandle), TBrushDesc::SolidColor(Color()));
}

void TWinControl::SetCursorFor(TMessage& m) {
    // Only the client-area hit code, read as signed, is handled here; every other area gets the
    // default cursor handling.
    if (int16_t(LOWORD(m.LParam)) != HTCLIENT) return DefaultHandler(m);
    TCursor cursor = Screen ? Screen->Cursor() : crDefault;
    // The screen cursor overrides everything unless it is crDefault. Otherwise the control under
    // the mouse, or its nearest parent with a cursor that is not crDefault, decides. Result 1
    // tells the platform the cursor is set.
    if (cursor == crDefault) {
        TControl* c = GetMouseControl();
        for (; c && c->Cursor() == crDefault; c = c->Parent()) {}
        if (c) cursor = c->Cursor();
    }
    if (cursor == crDefault) return DefaultHandler(m);
    ::SetCursor(TScreen::HostCursor(cursor));
    m.Result = 1;
}

// ---- messages --------------------------------------------------------------------------------------------

bool TWinControl::RouteMouseToControl(TMessage& m) {
    TPoint p = LParamToPoint(m.LParam);
    TControl* target = nullptr;
    TControl* capture = GetCaptureControl();
    // A child of this control that holds capture, while this window has the platform capture, gets
    // every message even outside its bounds. When another control holds capture on this window,
    // nothing is routed.
    if (capture && capture->Parent() == this && GetCapture() == FHandle)
        target = capture;
    else if (!capture || GetCapture() != FHandle)
        target = ControlAtPos(p, false);
    if (!target) return false;
    // The point is moved into the child's coordinates; (30,40) on a child at (10,20) becomes
    // (20,20).
    target->Perform(m.Msg, m.WParam, PointToLParam(p - TPoint{target->Left(), target->Top()}));
    return true;
}

void TWinControl::WndProc(TMessage& m) {
    // The drag manager sees every message first and can consume it.
    if (TDragManager::HandleMessage(this, m)) return;
    switch (m.Msg) {
    // As on the platform, the window is enabled or disabled while the notification is handled, so that
    // handlers after this one find its state (and its scroll bars') changed.
    case CM_ENABLEDCHANGED:
        if (FHandle) EnableWindow(FHandle, Enabled());
        break;
    case WM_MOUSEMOVE:
        // Leave tracking is asked for on each move so that WM_MOUSELEAVE arrives when the pointer
        // leaves the window.
        UpdateMouseControl(::ClientToScreen(FHandle, LParamToPoint(m.LParam)));
        if (FHandle) TrackMouseEvent(TRACKMOUSEEVENT{TME_LEAVE, FHandle});
        if (RouteMouseToControl(m)) return;
        break;
    case WM_MOUSELEAVE: UpdateMouseControl(GetCursorPos()); return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // A press anywhere in an MDI child form activates it.
        if (TCustomForm* form = ParentForm()) form->ActivateMDIChild();
        if (RouteMouseToControl(m)) return;
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (RouteMouseToControl(m)) return;
        break;
    case WM_PAINT: return WindowPainting(m);
    case WM_ERASEBKGND: return EraseBackground(m);
    case WM_SETCURSOR: return SetCursorFor(m);
    case WM_WINDOWPOSCHANGED:
        // The control holds its new bounds before WM_MOVE and WM_SIZE reach it, as on the platform.
        if (FHandle) UpdateBoundsFromWindow();
        DefaultHandler(m);
        return;
    case WM_SETFOCUS:
        if (TCustomForm* form = ParentForm(); form && form != this) form->SetFocusedControl(this);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        auto alive = AliveMark();
        // The stages run in this order and the first one that consumes the key stops the rest. The
        // liveness check keeps a freed control's handle from being used.
        if (ChildKey(m) || MenuKey(m) || DoKeyDown(m) || HandleDialogKey(m)) {
            if (!alive.expired()) DropTranslatedChar(FHandle);
            return;
        }
        break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (DoKeyUp(m)) return;
        break;
    case WM_CHAR:
        if (DoKeyPress(m) || HandleDialogChar(m)) return;
        break;
    case WM_SYSCHAR:
        if (HandleDialogChar(m)) return;
        break;
    case CM_CHILDKEY:
        // Up the parents: a container that acts on its children's keys (a control grid) answers non-zero.
        if (TWinControl* parent = Parent()) m.Result = parent->Perform(CM_CHILDKEY, m.WParam, m.LParam);
        return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
    // Dialog keys, dialog characters and focus changes go to the children until one answers.
    case CM_FOCUSCHANGED: return Broadcast(m);
    case CM_ENTER: return DoEnter();
    case CM_EXIT: return DoExit();
    case CM_COLORCHANGED:
        // The control takes its own change first, and its children are told afterwards so they can
        // inherit it.
        TControl::WndProc(m);
        return NotifyControls(CM_PARENTCOLORCHANGED);
    case CM_FONTCHANGED:
        TControl::WndProc(m);
        return NotifyControls(CM_PARENTFONTCHANGED);
    case CM_SHOWHINTCHANGED: return NotifyControls(CM_PARENTSHOWHINTCHANGED);
    case CM_BIDIMODECHANGED:
        TControl::WndProc(m);
        return NotifyControls(CM_PARENTBIDIMODECHANGED);
    case CM_CTL3DCHANGED:
        TControl::WndProc(m);
        return NotifyControls(CM_PARENTCTL3DCHANGED);
    case CM_PARENTCTL3DCHANGED:
        // Only a control that follows its parent takes the parent's new 3D value.
        if (FParentCtl3D) TakeParentCtl3D();
        return;
    case CM_TEXTCHANGED:
        // Keeps the window's text in step with the control's text before TControl handles the
        // change.
        if (FHandle) SetWindowText(FHandle, Text());
        break;
    }
    TControl::WndProc(m);
}

void TWinControl::DefaultHandler(TMessage& m) {
    // Without a window, the message's Result is left as it was.
    if (!FHandle) return;
    m.Result = DefWindowProc(FHandle, m.Msg, m.WParam, m.LParam);
}

TPoint TWinControl::ClientOrigin() {
    // Without a window, the inherited calculation is used; with one, the platform gives the screen
    // position of the client area's top-left corner.
    if (!HandleAllocated()) return TControl::ClientOrigin();
    return ::ClientToScreen(FHandle, {0, 0});
}
