/*
 * Gives every control its base behaviour: messages go through the replaceable WindowProc to
 * WndProc, which turns mouse messages into click, double-click, MouseDown/Up and context-menu
 * calls before passing the rest to Dispatch and DefaultHandler. Bounds changes pass through
 * CheckNewSize's size handlers and constraints, and are then reported to the parent for aligning
 * or anchoring. Colour, font, hint and BiDiMode can follow the parent until set directly, and an
 * action link copies the action's properties. Three file-level values are shared by all controls:
 * the control holding the mouse capture, the control under the mouse and the popup presenter.
 * Dragging and docking are handed to TDragManager and the dock forms, and many steps check an
 * alive mark because a handler may free the control.
 */
#include "classlib/Controls.h"

#include "classlib/Application.h"
#include "classlib/DockForm.h"
#include "classlib/Menus.h"
#include "classlib/WinControl.h"
#include "platform/Input.h"
#include "platform/Painting.h"

#include <algorithm>

namespace {
// Set only by SetMouseCapture. The window holding the platform capture is this control's or its
// parent's. Cleared on WM_CANCELMODE, WM_CAPTURECHANGED and in the destructor, so it never
// outlives its control.
TControl* gCaptureControl = nullptr;
// The last control UpdateMouseControl found under the mouse; it receives CM_MOUSEENTER and
// CM_MOUSELEAVE. The destructor clears it.
TControl* gMouseControl = nullptr;
// Shows a control's PopupMenu from ContextMenu. While it is empty, context requests that no
// handler takes go on to the parent.
TPopupPresenter gPopupPresenter;

// GetKeyState sets the high bit, making the SHORT negative, while the key is down as of the
// message being handled.
bool IsDown(int vk) {
    return GetKeyState(vk) < 0;
}
} // namespace

// Names and values for the published Cursor property; the table is built once, on the first call.
const TEnumInfo& EnumTypeInfo(TCursor*) {
    static const TEnumInfo info(
        "TCursor", std::vector<std::pair<std::string, int64_t>>{
                       {"crDefault", 0},     {"crNone", -1},     {"crArrow", -2},       {"crCross", -3},
                       {"crIBeam", -4},      {"crSizeNESW", -6}, {"crSizeNS", -7},      {"crSizeNWSE", -8},
                       {"crSizeWE", -9},     {"crUpArrow", -10}, {"crHourGlass", -11},  {"crDrag", -12},
                       {"crNoDrop", -13},    {"crHSplit", -14},  {"crVSplit", -15},     {"crMultiDrag", -16},
                       {"crSQLWait", -17},   {"crNo", -18},      {"crAppStart", -19},   {"crHelp", -20},
                       {"crHandPoint", -21}, {"crSizeAll", -22}});
    return info;
}

// Swapping leaves the old presenter in the parameter, so the caller gets it back and can restore
// it later.
TPopupPresenter SetPopupPresenter(TPopupPresenter presenter) {
    std::swap(gPopupPresenter, presenter);
    return presenter;
}

// The mouse message's key flags carry no Alt bit, so Alt is read from the keyboard state instead.
TShiftState MouseShiftState(WPARAM keys) {
    TShiftState s;
    if (keys & MK_SHIFT) s.Include(ssShift);
    if (keys & MK_CONTROL) s.Include(ssCtrl);
    if (keys & MK_LBUTTON) s.Include(ssLeft);
    if (keys & MK_RBUTTON) s.Include(ssRight);
    if (keys & MK_MBUTTON) s.Include(ssMiddle);
    if (IsDown(VK_MENU)) s.Include(ssAlt);
    return s;
}

TShiftState KeyboardShiftState() {
    TShiftState s;
    if (IsDown(VK_SHIFT)) s.Include(ssShift);
    if (IsDown(VK_CONTROL)) s.Include(ssCtrl);
    if (IsDown(VK_MENU)) s.Include(ssAlt);
    return s;
}

TControl* GetCaptureControl() {
    return gCaptureControl;
}

TControl* GetMouseControl() {
    return gMouseControl;
}

// The new control is stored before any notification, so the handlers already see it. Example:
// moving from A to B sets the value to B, tells the hint, sends A CM_MOUSELEAVE, then sends B
// CM_MOUSEENTER.
void UpdateMouseControl(TPoint screen) {
    TControl* target = TDragManager::FindDragTarget(screen);
    if (target == gMouseControl) return;
    TControl* old = gMouseControl;
    gMouseControl = target;
    if (Application) Application->HintMouseMoved();
    if (old) old->Perform(CM_MOUSELEAVE);
    // The leave handler may have moved the mouse control on, or freed the new one.
    if (target && gMouseControl == target) target->Perform(CM_MOUSEENTER);
}

TControl::TControl(TComponent* owner) : TComponent(owner) {
    // The default WindowProc calls the virtual WndProc; replacing it subclasses the control
    // without deriving.
    WindowProc = [this](TMessage& m) { WndProc(m); };
    FFont.OnChange = [this](TObject*) { FontChanged(); };
    FConstraints.OnChange = [this](TObject*) { ConstraintsChanged(); };
}

TControl::~TControl() {
    // The drag manager and both file-level pointers drop this control before it leaves its parent,
    // so none of them keeps a dangling pointer.
    Destroying();
    TDragManager::ControlDestroying(this);
    if (gMouseControl == this) {
        gMouseControl = nullptr;
        if (Application) Application->CancelHint();
    }
    if (gCaptureControl == this) {
        gCaptureControl = nullptr;
        // The global is cleared before ReleaseCapture, so the capture state already reads false
        // while the release is handled.
        ReleaseCapture();
    }
    if (FParent) FParent->RemoveControl(this);
}

void TControl::PublishProperties(TPublisher<TControl>& p) {
    p.Integer("Left", &TControl::Left, &TControl::SetLeft)
        .Integer("Top", &TControl::Top, &TControl::SetTop)
        .Integer("Width", &TControl::Width, &TControl::SetWidth)
        .Integer("Height", &TControl::Height, &TControl::SetHeight)
        .Enum("Align", &TControl::Align, &TControl::SetAlign, alNone)
        .Set("Anchors", &TControl::Anchors, &TControl::SetAnchors, TAnchors{akLeft, akTop})
        .Persistent("Constraints", &TControl::Constraints, &TControl::SetConstraints)
        .Boolean("Visible", &TControl::Visible, &TControl::SetVisible, true)
        .Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
        .Color("Color", &TControl::Color, &TControl::SetColor, clWindow)
        .Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true)
        .Persistent("Font", &TControl::Font, &TControl::SetFont)
        .Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
        .Enum("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault)
        .String("Hint", &TControl::Hint, &TControl::SetHint)
        .Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false)
        .Boolean("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
        .Component("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
        .Component("Action", &TControl::Action, &TControl::SetAction)
        .Enum("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode, bdLeftToRight)
        .Boolean("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode, true)
        .Event("OnClick", &TControl::OnClick)
        .Event("OnDblClick", &TControl::OnDblClick)
        .Event("OnMouseDown", &TControl::OnMouseDown)
        .Event("OnMouseMove", &TControl::OnMouseMove)
        .Event("OnMouseUp", &TControl::OnMouseUp)
        .Event("OnMouseEnter", &TControl::OnMouseEnter)
        .Event("OnMouseLeave", &TControl::OnMouseLeave)
        .Event("OnResize", &TControl::OnResize)
        .Event("OnContextPopup", &TControl::OnContextPopup)
        .Event("OnCanResize", &TControl::OnCanResize)
        .Event("OnConstrainedResize", &TControl::OnConstrainedResize);
}

// Sends the message straight through WindowProc rather than the platform's queue, and returns
// whatever Result the handlers left, 0 if none set it.
LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage m{msg, wParam, lParam, 0};
    TWndMethod proc = WindowProc; // a handler may replace it, or free the control, while it runs
    proc(m);
    return m.Result;
}

void TControl::Dispatch(TMessage& message) {
    DefaultHandler(message);
}

// The drag manager sees every message first. Cases that return are fully handled; cases that break
// still reach Dispatch.
void TControl::WndProc(TMessage& m) {
    if (TDragManager::HandleMessage(this, m)) return;
    switch (m.Msg) {
    case WM_LBUTTONDOWN: return MouseButtonDown(m, mbLeft, false);
    case WM_RBUTTONDOWN: return MouseButtonDown(m, mbRight, false);
    case WM_MBUTTONDOWN: return MouseButtonDown(m, mbMiddle, false);
    case WM_LBUTTONDBLCLK: return MouseButtonDown(m, mbLeft, true);
    case WM_RBUTTONDBLCLK: return MouseButtonDown(m, mbRight, true);
    case WM_MBUTTONDBLCLK: return MouseButtonDown(m, mbMiddle, true);
    case WM_LBUTTONUP: return MouseButtonUp(m, mbLeft);
    case WM_RBUTTONUP: return MouseButtonUp(m, mbRight);
    case WM_MBUTTONUP: return MouseButtonUp(m, mbMiddle);
    case WM_MOUSEMOVE:
        MouseMove(MouseShiftState(m.WParam), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
        return;
    case WM_CONTEXTMENU: return ContextMenu(m);
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        // Losing the capture forgets a pending left press, so a later release cannot fire Click.
        FControlState.Exclude(csClicked);
        if (gCaptureControl == this) gCaptureControl = nullptr;
        break;
    case CM_MOUSEENTER: MouseEnter(); return;
    case CM_MOUSELEAVE: MouseLeave(); return;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED: Invalidate(); return;
    case CM_PARENTFONTCHANGED:
        if (FParentFont) TakeParentFont();
        return;
    case CM_PARENTCOLORCHANGED:
        if (FParentColor) TakeParentColor();
        return;
    case CM_PARENTSHOWHINTCHANGED:
        if (FParentShowHint) TakeParentShowHint();
        return;
    case CM_PARENTBIDIMODECHANGED:
        if (FParentBiDiMode) TakeParentBiDiMode();
        return;
    case CM_BIDIMODECHANGED: OwnedMenusTakeBiDiMode(); break;
    case CM_VISIBLECHANGED: VisibleChanged(); return;
    }
    Dispatch(m);
}

void TControl::MouseButtonDown(TMessage& m, TMouseButton button, bool doubleClick) {
    // As on the platform, an automatic drag takes the left press: no click and no OnMouseDown.
    if (button == mbLeft && FDragMode == dmAutomatic && !ComponentState().Contains(csDesigning))
        return BeginDrag(false);
    // Capture is taken before any handler runs, so the release still reaches this control when it
    // happens outside it.
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    TShiftState shift = MouseShiftState(m.WParam);
    // DblClick may free the control, so MouseDown is only called if it is still alive.
    auto alive = AliveMark();
    if (button == mbLeft) {
        // A double-click message fires DblClick but never sets csClicked, so its release gives no
        // second Click. A fast click-click gives Click on the first release, then DblClick and no
        // Click.
        if (doubleClick) {
            if (FControlStyle.Contains(csClickEvents)) DblClick();
        } else if (FControlStyle.Contains(csClickEvents)) {
            FControlState.Include(csClicked);
        }
    }
    if (doubleClick) shift.Include(ssDouble);
    if (!alive.expired()) MouseDown(button, shift, GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
}

void TControl::MouseButtonUp(TMessage& m, TMouseButton button) {
    TPoint p = LParamToPoint(m.LParam);
    // Taken before the capture goes, since losing the capture forgets the press.
    bool clicked = button == mbLeft && FControlState.Contains(csClicked);
    if (clicked) FControlState.Exclude(csClicked);
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    auto alive = AliveMark();
    // Click needs the release inside the control's own rectangle. Example: with width 80 and
    // height 20, a release at (85,10) skips Click but still calls MouseUp.
    if (clicked && TRect{0, 0, FWidth, FHeight}.Contains(p)) Click();
    if (!alive.expired()) MouseUp(button, MouseShiftState(m.WParam), p.X, p.Y);
    // A right release asks for the context menu: a window through its default handling.
    if (alive.expired() || button != mbRight) return;
    // A window control gets its context request through default handling. A graphic control
    // performs WM_CONTEXTMENU itself, with the release point in screen coordinates.
    if (dynamic_cast<TWinControl*>(this))
        Dispatch(m);
    else
        Perform(WM_CONTEXTMENU, 0, PointToLParam(ClientToScreen(p)));
}

void TControl::ContextMenu(TMessage& m) {
    TPoint screen = LParamToPoint(m.LParam);
    // A context request from the keyboard carries (-1,-1) instead of a mouse position.
    bool fromKeyboard = screen.X == -1 && screen.Y == -1;
    if (fromKeyboard) screen = KeyboardPopupPoint();
    bool handled = false;
    DoContextPopup(ScreenToClient(screen), handled);
    // The order is OnContextPopup, then the popup presenter, then the parent. A Result of 1 marks
    // the request as taken.
    if (handled) {
        m.Result = 1;
        return;
    }
    if (FPopupMenu && gPopupPresenter) {
        gPopupPresenter(this, FPopupMenu, screen);
        m.Result = 1;
        return;
    }
    // Unanswered, the request goes to the parent.
    if (dynamic_cast<TWinControl*>(this))
        Dispatch(m);
    else if (FParent)
        m.Result = FParent->Perform(m.Msg, m.WParam, m.LParam);
}

// Example: a control whose client origin is at screen (100,50) shows a keyboard menu at (104,54).
TPoint TControl::KeyboardPopupPoint() {
    constexpr int inset = 4;
    return ClientToScreen({inset, inset});
}

void TControl::DoContextPopup(TPoint mousePos, bool& handled) {
    if (OnContextPopup) OnContextPopup(this, mousePos, handled);
}

// OnClick wins over the action, and the action only runs outside design time.
void TControl::Click() {
    if (OnClick)
        OnClick(this);
    else if (FActionLink && !ComponentState().Contains(csDesigning))
        FActionLink->Execute(this);
}
void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}
void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}
void TControl::MouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}
void TControl::MouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}
void TControl::Resize() {
    if (OnResize) OnResize(this);
}

bool TControl::MouseCapture() const {
    return gCaptureControl == this;
}

// A graphic control captures through its parent's window. With no window control anywhere, the
// call does nothing. Releasing when another control holds the capture returns early, because
// MouseCapture() is already false.
void TControl::SetMouseCapture(bool value) {
    if (MouseCapture() == value) return;
    if (!value) {
        gCaptureControl = nullptr;
        ReleaseCapture();
        return;
    }
    auto* win = dynamic_cast<TWinControl*>(this);
    if (!win) win = FParent;
    if (!win) return;
    SetCapture(win->Handle());
    gCaptureControl = this;
}

void TControl::SetParent(TWinControl* parent) {
    if (FParent == parent) return;
    // Only a direct self-parent is refused. The old parent removes the control before the new one
    // inserts it.
    if (parent == this) throw EInvalidOperation("A control cannot be its own parent");
    if (FParent) FParent->RemoveControl(this);
    if (parent) parent->InsertControl(this);
}

void TControl::SetParentComponent(TComponent* parent) {
    // Parents that are not window controls are ignored when streaming sets the parent.
    if (auto* win = dynamic_cast<TWinControl*>(parent)) SetParent(win);
}

TComponent* TControl::GetParentComponent() const {
    return FParent;
}

// Walks up to the topmost parent; the result is null unless that control is a form.
TCustomForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->FParent)
        c = c->FParent;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

// Only the Visible flags up the parent chain count; window handles play no part.
bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FVisible) return false;
    return true;
}

// CheckNewSize may change the size or refuse it, and its handlers may free the control. The
// no-change test comes after clamping, so a request that clamps back to the current bounds does
// nothing. Resize fires only when the size changed, not on a move.
void TControl::SetBounds(int left, int top, int width, int height) {
    auto alive = AliveMark();
    if (!CheckNewSize(width, height) || alive.expired()) return;
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    TRect old = BoundsRect();
    bool resized = width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    BoundsChanged(old);
    if (!FAnchoring) UpdateAnchorRules();
    RequestAlign();
    if (resized && !alive.expired()) Resize();
}

// Asked on every SetBounds, a move too: the size may be refused (and the move with it) or changed, then it
// is held to the limits.
bool TControl::CheckNewSize(int& width, int& height) {
    // Negative sizes become 0 before the handlers see them. The limits are applied after
    // OnCanResize and OnConstrainedResize, since either may change the values. Example: with
    // MinWidth 50, a width of 30 becomes 50.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (!CanResize(width, height)) return false;
    int minWidth = FConstraints.MinWidth(), minHeight = FConstraints.MinHeight();
    int maxWidth = FConstraints.MaxWidth(), maxHeight = FConstraints.MaxHeight();
    ConstrainedResize(minWidth, minHeight, maxWidth, maxHeight);
    width = TSizeConstraints::Constrain(std::max(width, 0), minWidth, maxWidth);
    height = TSizeConstraints::Constrain(std::max(height, 0), minHeight, maxHeight);
    return true;
}

bool TControl::CanResize(int& newWidth, int& newHeight) {
    bool resize = true;
    if (OnCanResize) OnCanResize(this, newWidth, newHeight, resize);
    return resize;
}

void TControl::ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight) {
    if (OnConstrainedResize) OnConstrainedResize(this, minWidth, minHeight, maxWidth, maxHeight);
}

void TControl::BoundsChanged(const TRect& old) {
    // The old area is repainted on the parent and the new one through Invalidate. Nothing happens
    // while the parent has no handle.
    if (!FParent || !FParent->HandleAllocated()) return;
    InvalidateRect(FParent->Handle(), &old, true);
    Invalidate();
}

TRect TControl::ClientRect() {
    return {0, 0, FWidth, FHeight};
}

// Keeps the frame size. Example: Width 100 with ClientWidth 96 and a value of 200 gives Width 204.
void TControl::SetClientWidth(int value) {
    SetWidth(FWidth - ClientWidth() + value);
}

void TControl::SetClientHeight(int value) {
    SetHeight(FHeight - ClientHeight() + value);
}

TPoint TControl::ClientOrigin() {
    if (!FParent) return {FLeft, FTop};
    // Adds each level's Left and Top up the chain; a control with no parent uses its own position.
    return FParent->ClientOrigin() + TPoint{FLeft, FTop};
}

void TControl::SetAlign(TAlign value) {
    if (FAlign == value) return;
    TAlign old = FAlign;
    FAlign = value;
    // When leaving alNone, the current bounds become the anchor snapshot.
    if (old == alNone) UpdateAnchorRules();
    if (FParent) FParent->AlignControl(this);
}

void TControl::SetAnchors(TAnchors value) {
    if (FAnchors == value) return;
    FAnchors = value;
    UpdateAnchorRules();
}

// Records the bounds and the parent's client size that AnchoredBounds measures from. Skipped while
// loading; Loaded records them afterwards.
void TControl::UpdateAnchorRules() {
    if (!FParent || ComponentState().Contains(csLoading)) return;
    FAnchorBounds = BoundsRect();
    TRect client = FParent->ClientRect();
    FAnchorParentSize = {client.Width(), client.Height()};
}

// Per axis: both edges anchored stretch the control, the far edge alone moves it, and the near
// edge alone leaves it unchanged. Example: the parent grows from 400 to 500 wide and the snapshot
// is 10..110. Left and right give 10..210, right alone gives 110..210, neither gives 60..160.
// Integer division rounds halves toward zero: a delta of -101 shifts by -50.
TRect TControl::AnchoredBounds(TSize parentClient) const {
    TRect r = FAnchorBounds;
    auto follow = [](int& low, int& high, bool lowAnchor, bool highAnchor, int delta) {
        if (highAnchor && lowAnchor) {
            high += delta;
        } else if (highAnchor) {
            low += delta;
            high += delta;
        } else if (!lowAnchor) {
            // Neither edge anchored: the control keeps its size and its relative place.
            int shift = delta / 2;
            low += shift;
            high += shift;
        }
    };
    follow(r.Left, r.Right, FAnchors.Contains(akLeft), FAnchors.Contains(akRight),
           parentClient.cx - FAnchorParentSize.cx);
    follow(r.Top, r.Bottom, FAnchors.Contains(akTop), FAnchors.Contains(akBottom),
           parentClient.cy - FAnchorParentSize.cy);
    return r;
}

// Aligned controls are realigned; the others only report their new bounds to the parent.
void TControl::RequestAlign() {
    if (!FParent) return;
    if (FAlign != alNone)
        FParent->AlignControl(this);
    else
        FParent->ControlBoundsChanged(this);
}

void TControl::ConstraintsChanged() {
    // Reapplies the current bounds so the new limits clamp them; SetBounds' no-change test only
    // runs after clamping.
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetVisible(bool value) {
    if (FVisible == value) return;
    FVisible = value;
    // CM_VISIBLECHANGED goes out before the parent realigns, so VisibleChanged repaints the spot
    // before the layout moves anything.
    Perform(CM_VISIBLECHANGED, value);
    if (FParent) FParent->AlignControl(this);
}

void TControl::VisibleChanged() {
    if (FParent && FParent->HandleAllocated()) {
        TRect r = BoundsRect();
        InvalidateRect(FParent->Handle(), &r, true);
    }
}

void TControl::SetEnabled(bool value) {
    if (FEnabled == value) return;
    FEnabled = value;
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetColor(TColor value) {
    // Setting a colour always ends ParentColor, even if the value is the same; the test lets that
    // case through so the flag is cleared.
    if (FColor == value && !FParentColor) return;
    FColor = value;
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value) {
    if (FParentColor == value) return;
    FParentColor = value;
    if (value) TakeParentColor();
}

void TControl::TakeParentColor() {
    if (!FParent) return;
    TColor color = FParent->Color();
    bool changed = FColor != color;
    FColor = color;
    // CM_COLORCHANGED only goes out when the parent's colour differs from the current one.
    if (changed) Perform(CM_COLORCHANGED);
}

void TControl::FontChanged() {
    // Any font change not made by TakeParentFont ends ParentFont.
    if (!FTakingParentFont) FParentFont = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool value) {
    if (FParentFont == value) return;
    FParentFont = value;
    if (value) TakeParentFont();
}

void TControl::TakeParentFont() {
    if (!FParent) return;
    FTakingParentFont = true;
    // The flag is reset before rethrowing; otherwise later direct font changes would keep
    // ParentFont set.
    try {
        FFont.Assign(FParent->Font());
    } catch (...) {
        FTakingParentFont = false;
        throw;
    }
    FTakingParentFont = false;
}

void TControl::SetText(const std::string& value) {
    if (FText == value) return;
    FText = value;
    Perform(CM_TEXTCHANGED);
}

void TControl::SetCursor(TCursor value) {
    if (FCursor == value) return;
    FCursor = value;
    Perform(CM_CURSORCHANGED);
}

void TControl::SetShowHint(bool value) {
    if (FShowHint == value && !FParentShowHint) return;
    FShowHint = value;
    FParentShowHint = false;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool value) {
    if (FParentShowHint == value) return;
    FParentShowHint = value;
    if (value) TakeParentShowHint();
}

void TControl::TakeParentShowHint() {
    if (!FParent) return;
    // Unlike the colour, this sends CM_SHOWHINTCHANGED even when the value did not change.
    FShowHint = FParent->ShowHint();
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetBiDiMode(TBiDiMode value) {
    if (FBiDiMode == value && !FParentBiDiMode) return;
    FBiDiMode = value;
    FParentBiDiMode = false;
    Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool value) {
    if (FParentBiDiMode == value) return;
    FParentBiDiMode = value;
    if (value) TakeParentBiDiMode();
}

void TControl::TakeParentBiDiMode() {
    // Returns early when the modes already match, so no message is sent.
    if (!FParent || FParent->FBiDiMode == FBiDiMode) return;
    FBiDiMode = FParent->FBiDiMode;
    Perform(CM_BIDIMODECHANGED);
}

// The menus the control owns follow its BiDiMode as its child controls do. A menu's change may rebuild the
// owner's menu bar, whose buttons the owner owns too: the menus are listed first.
void TControl::OwnedMenusTakeBiDiMode() {
    std::vector<TMenu*> menus;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* menu = dynamic_cast<TMenu*>(Components(i))) menus.push_back(menu);
    for (TMenu* menu : menus)
        menu->ParentBiDiModeChanged();
}

void TControl::SetAction(TBasicAction* value) {
    if (Action() == value) return;
    // Once a new link is made, ActionChange copies the action's properties. While the action is
    // still loading, only properties the control has left at their defaults are copied.
    if (RelinkAction(*this, FActionLink, value, [this] { return std::make_unique<TControlActionLink>(this); }))
        ActionChange(value, value->ComponentState().Contains(csLoading));
}

void TControl::ActionChange(TBasicAction* sender, bool checkDefaults) {
    auto* action = dynamic_cast<TCustomAction*>(sender);
    if (!action) return;
    // With checkDefaults, only defaults are replaced: an empty caption or hint, Enabled true,
    // Visible true. Example: Caption "OK" stays, while an empty Hint takes the action's hint.
    if (!checkDefaults || Caption().empty()) SetCaption(action->Caption());
    if (!checkDefaults || Enabled()) SetEnabled(action->Enabled());
    if (!checkDefaults || Hint().empty()) SetHint(action->Hint());
    if (!checkDefaults || Visible()) SetVisible(action->Visible());
}

void TControlActionLink::Change() {
    // A change in the linked action is always copied, overwriting the control's own values.
    FClient->ActionChange(Action(), false);
}

void TControl::SetPopupMenu(TComponent* value) {
    if (FPopupMenu == value) return;
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = value;
    // The free notification lets Notification clear the pointer when the menu is destroyed.
    if (value) value->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == FPopupMenu) FPopupMenu = nullptr;
    if (FActionLink && component == FActionLink->Action()) FActionLink.reset();
}

void TControl::Invalidate() {
    if (!FParent || !FParent->HandleAllocated() || !FVisible) return;
    TRect r = BoundsRect();
    // A graphic control paints on its parent's window, so its rectangle is marked there. The
    // background is erased unless csOpaque is set. Nothing happens while hidden or while the
    // parent has no handle.
    InvalidateRect(FParent->Handle(), &r, !FControlStyle.Contains(csOpaque));
}

void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::SetZOrder(bool topmost) {
    if (!FParent) return;
    auto& list = FParent->FControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Topmost moves the control to the end of the parent's list, otherwise to the front.
    list.insert(topmost ? list.end() : list.begin(), this);
    Invalidate();
}

void TControl::Loaded() {
    TComponent::Loaded();
    if (FParent) {
        // After streaming, the parent's values are taken again and the action is applied with
        // checkDefaults, so values read from the stream are kept. The anchor snapshot skipped
        // during loading is made last.
        if (FParentColor) TakeParentColor();
        if (FParentFont) TakeParentFont();
        if (FParentShowHint) TakeParentShowHint();
        if (FParentBiDiMode) TakeParentBiDiMode();
    }
    if (TBasicAction* action = Action()) ActionChange(action, true);
    UpdateAnchorRules();
}

// ---- drag and dock ----------------------------------------------------------------------------------------

void TControl::BeginDrag(bool immediate, int threshold) {
    TDragManager::Begin(this, immediate, threshold);
}

void TControl::EndDrag(bool drop) {
    if (Dragging()) TDragManager::End(drop);
}

bool TControl::Dragging() const {
    return TDragManager::Dragging(this);
}

void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
    // Without an OnDragOver handler the drop is refused; a handler starts with accept set and may
    // change it.
    accept = bool(OnDragOver);
    if (OnDragOver) OnDragOver(this, source, x, y, state, accept);
}

void TControl::DragDrop(TObject* source, int x, int y) {
    if (OnDragDrop) OnDragDrop(this, source, x, y);
}

void TControl::DoStartDrag(TDragObject*& dragObject) {
    if (OnStartDrag) OnStartDrag(this, dragObject);
}

void TControl::DoEndDrag(TObject* target, int x, int y) {
    if (OnEndDrag) OnEndDrag(this, target, x, y);
}

void TControl::DoStartDock(TDragDockObject*& dragObject) {
    if (OnStartDock) OnStartDock(this, dragObject);
}

void TControl::DoEndDock(TObject* target, int x, int y) {
    if (OnEndDock) OnEndDock(this, target, x, y);
}

TWinControl* TControl::HostDockSite() const {
    // The parent counts as the host only when it is a dock site.
    return FParent && FParent->DockSite() ? FParent : nullptr;
}

bool TControl::Floating() const {
    return dynamic_cast<TCustomDockForm*>(FParent) != nullptr;
}

bool TControl::LeaveHostDockSite(TWinControl* newTarget) {
    TWinControl* host = HostDockSite();
    // True with no host, when re-docking in the same host, or when the host agrees to undock.
    return !host || host == newTarget || host->DoUnDock(newTarget, this);
}

bool TControl::DockInto(TWinControl* site, TDragDockObject& source, TPoint at) {
    auto alive = AliveMark();
    if (!LeaveHostDockSite(site) || alive.expired()) return false;
    site->DockDrop(&source, at.X, at.Y);
    return true;
}

bool TControl::ManualDock(TWinControl* newDockSite, TAlign controlSide) {
    // A null site floats the control at its current screen bounds.
    if (!newDockSite) return ManualFloat(TDragManager::ScreenBounds(this));
    TDragDockObject source(this);
    TPoint origin = newDockSite->ClientOrigin();
    // The dock rectangle keeps the control's size and sits at the site's client origin.
    source.SetDockRect(Bounds(origin.X, origin.Y, FWidth, FHeight));
    auto alive = AliveMark();
    if (!DockInto(newDockSite, source, {0, 0})) return false;
    // The side is set after docking, and only if the control survived it.
    if (controlSide != alNone && !alive.expired()) SetAlign(controlSide);
    return true;
}

bool TControl::ManualFloat(const TRect& screenRect) {
    // A control already floating in a dock form moves that form over the rectangle and fills it
    // from (0,0).
    if (auto* host = dynamic_cast<TCustomDockForm*>(FParent)) {
        host->CoverRect(screenRect);
        SetBounds(0, 0, screenRect.Width(), screenRect.Height());
        return true;
    }
    auto alive = AliveMark();
    // Otherwise the control leaves any host first; a refusal, or the control being freed, stops
    // the float.
    if (!LeaveHostDockSite(nullptr) || alive.expired()) return false;
    TCustomDockForm::Float(this, screenRect);
    return true;
}
