#include "classlib/DragDrop.h"

#include "classlib/Screen.h"
#include "classlib/WinControl.h"
#include "platform/Input.h"

#include <cstdlib>
#include <optional>
#include <vector>

struct TDragManager::TActiveDrag {
    TControl* Source = nullptr; // nullptr once the source is gone
    TDragObject* Object = nullptr;
    std::unique_ptr<TDragObject> OwnedObject; // the object the class library made
    bool Dock = false;
    bool Started = false;   // the pointer moved past the threshold
    bool Finishing = false; // End runs: what it causes (the capture leaving) ends nothing again
    bool Accepted = false;  // the target took the drag at the last move
    int Threshold = DefaultThreshold;
    TPoint StartPos;
    TRect StartBounds; // the source on the screen when it began
};

std::optional<TDragManager::TActiveDrag>& TDragManager::ActiveDrag() {
    static std::optional<TActiveDrag> drag;
    return drag;
}

namespace {
std::vector<TWinControl*> gDockSites;

void ShowCursor(TCursor cursor) {
    ::SetCursor(TScreen::HostCursor(cursor));
}
} // namespace

TCursor TDragObject::GetDragCursor(bool accepted, int, int) {
    return accepted ? crDrag : crNoDrop;
}

TObject* TDragControlObject::SourceObject() {
    return FControl;
}

TCursor TDragControlObject::GetDragCursor(bool accepted, int, int) {
    return accepted ? FControl->DragCursor() : crNoDrop;
}

// Dropped where no site takes it, a docked control floats: nothing forbids the drop.
TCursor TDragDockObject::GetDragCursor(bool accepted, int, int) {
    return accepted ? FControl->DragCursor() : crDefault;
}

// ---- the drag ---------------------------------------------------------------------------------------------

void TDragManager::Begin(TControl* control, bool immediate, int threshold) {
    if (ActiveDrag() || !control) return;
    TActiveDrag drag;
    drag.Source = control;
    drag.Dock = control->DragKind() == dkDock;
    drag.Threshold = threshold < 0 ? DefaultThreshold : threshold;
    drag.StartPos = GetCursorPos();
    drag.StartBounds = ScreenBounds(control);
    auto alive = control->AliveMark();
    if (drag.Dock) {
        TDragDockObject* object = nullptr;
        control->DoStartDock(object);
        if (!object) drag.OwnedObject.reset(object = new TDragDockObject(control));
        object->SetDockRect(drag.StartBounds);
        drag.Object = object;
    } else {
        TDragObject* object = nullptr;
        control->DoStartDrag(object);
        if (!object) drag.OwnedObject.reset(object = new TDragControlObject(control));
        drag.Object = object;
    }
    // The handler may have freed the control, or begun a drag of its own.
    if (alive.expired() || ActiveDrag()) return;
    drag.Object->FDragPos = drag.StartPos;
    ActiveDrag() = std::move(drag);
    control->SetMouseCapture(true);
    if (!immediate) return;
    ActiveDrag()->Started = true;
    MoveTo(ActiveDrag()->StartPos);
}

bool TDragManager::Dragging(const TControl* control) {
    return ActiveDrag() && ActiveDrag()->Source == control;
}

bool TDragManager::HandleMessage(TControl* control, TMessage& m) {
    auto& drag = ActiveDrag();
    if (!drag || drag->Finishing) return false;
    if (m.Msg == WM_KEYDOWN) {
        if (m.WParam != VK_ESCAPE) return false;
        End(false);
        return true;
    }
    // A non-windowed source holds the capture through its parent's window, which hears of its loss.
    bool holder = control == drag->Source || (drag->Source && control == drag->Source->Parent() &&
                                              !dynamic_cast<TWinControl*>(drag->Source));
    if (!holder) return false;
    switch (m.Msg) {
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE: End(false); return false; // the control still forgets its capture
    }
    if (control != drag->Source) return false;
    switch (m.Msg) {
    case WM_MOUSEMOVE: MoveTo(control->ClientToScreen(LParamToPoint(m.LParam))); return true;
    case WM_LBUTTONUP:
        drag->Object->FDragPos = control->ClientToScreen(LParamToPoint(m.LParam));
        End(true);
        return true;
    case WM_RBUTTONUP: End(false); return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return true;
    }
    return false;
}

void TDragManager::MoveTo(TPoint screen) {
    TActiveDrag& drag = *ActiveDrag();
    drag.Object->FDragPos = screen;
    TPoint moved = screen - drag.StartPos;
    if (!drag.Started) {
        if (std::abs(moved.X) < drag.Threshold && std::abs(moved.Y) < drag.Threshold) return;
        drag.Started = true;
    }
    if (drag.Dock) static_cast<TDragDockObject*>(drag.Object)->SetDockRect(drag.StartBounds.Offsetted(moved.X, moved.Y));
    FollowTarget(screen);
    auto& after = ActiveDrag();
    if (!after || after->Finishing) return;
    TPoint at = after->Object->FDragTargetPos;
    ShowCursor(after->Object->GetDragCursor(after->Accepted, at.X, at.Y));
}

// The target under the pointer hears of the drag entering, moving over it and leaving it.
void TDragManager::FollowTarget(TPoint screen) {
    TActiveDrag& drag = *ActiveDrag();
    TControl* target = drag.Dock ? FindDockSite(drag.Source, screen) : FindDragTarget(screen);
    TControl* previous = drag.Object->FDragTarget;
    drag.Object->FDragTarget = target;
    drag.Accepted = false;
    bool entering = target != previous;
    if (entering && previous) SendDragOver(previous, screen, dsDragLeave);
    auto& after = ActiveDrag();
    if (!after || after->Finishing || !after->Object->FDragTarget) return;
    bool accepted = SendDragOver(target, screen, entering ? dsDragEnter : dsDragMove);
    if (ActiveDrag()) ActiveDrag()->Accepted = accepted;
}

bool TDragManager::SendDragOver(TControl* target, TPoint screen, TDragState state) {
    TActiveDrag& drag = *ActiveDrag();
    TPoint at = target->ScreenToClient(screen);
    drag.Object->FDragTargetPos = at;
    // A dock site takes a control unless OnDockOver refuses it; another control only when it says so.
    bool accept = drag.Dock;
    if (drag.Dock)
        static_cast<TWinControl*>(target)->DockOver(static_cast<TDragDockObject*>(drag.Object), at.X, at.Y, state,
                                                    accept);
    else
        target->DragOver(drag.Object->SourceObject(), at.X, at.Y, state, accept);
    return accept;
}

void TDragManager::End(bool drop) {
    if (!ActiveDrag() || ActiveDrag()->Finishing) return;
    TActiveDrag& drag = *ActiveDrag();
    drag.Finishing = true;
    TControl* endTarget = nullptr;
    try {
        endTarget = DropOrCancel(drop);
    } catch (...) {
        ActiveDrag().reset(); // what a handler raised ends the drag: the next one can begin
        throw;
    }
    TPoint at = endTarget ? endTarget->ScreenToClient(drag.Object->FDragPos) : TPoint{};
    drag.Object->FDropped = endTarget != nullptr;
    TControl* source = drag.Source;
    bool dock = drag.Dock;
    std::unique_ptr<TDragObject> owned = std::move(drag.OwnedObject); // handlers may still look at it
    ActiveDrag().reset();
    if (!source) return;
    if (dock)
        source->DoEndDock(endTarget, at.X, at.Y);
    else
        source->DoEndDrag(endTarget, at.X, at.Y);
}

TControl* TDragManager::DropOrCancel(bool drop) {
    TActiveDrag& drag = *ActiveDrag();
    if (drag.Source && drag.Source->MouseCapture()) drag.Source->SetMouseCapture(false);
    ShowCursor(crDefault);
    TPoint screen = drag.Object->FDragPos;
    TControl* endTarget = nullptr;
    if (TControl* target = drag.Object->FDragTarget) {
        if (drop && drag.Accepted && Drop(target, screen))
            endTarget = drag.Object->FDragTarget; // nullptr when the drop freed it
        else
            SendDragOver(target, screen, dsDragLeave);
    }
    // A dock drag let go where no site took it floats the control there.
    if (!endTarget && drop && drag.Dock && drag.Started && drag.Source &&
        drag.Source->ManualFloat(static_cast<TDragDockObject*>(drag.Object)->DockRect()))
        endTarget = drag.Source ? drag.Source->HostDockSite() : nullptr;
    return endTarget;
}

bool TDragManager::Drop(TControl* target, TPoint screen) {
    TActiveDrag& drag = *ActiveDrag();
    TPoint at = target->ScreenToClient(screen);
    if (!drag.Dock) {
        target->DragDrop(drag.Object->SourceObject(), at.X, at.Y);
        return true;
    }
    return drag.Source && drag.Source->DockInto(static_cast<TWinControl*>(target),
                                                *static_cast<TDragDockObject*>(drag.Object), at);
}

void TDragManager::ControlDestroying(TControl* control) {
    std::erase_if(gDockSites, [control](TWinControl* site) { return site == control; });
    auto& drag = ActiveDrag();
    if (!drag) return;
    if (drag->Object->FDragTarget == control) {
        drag->Object->FDragTarget = nullptr;
        drag->Accepted = false;
    }
    if (drag->Source != control) return;
    drag->Source = nullptr;
    // Without its source the drag is over, quietly; a drag that is ending finishes by itself.
    if (!drag->Finishing) drag.reset();
}

TRect TDragManager::ScreenBounds(TControl* control) {
    TPoint origin = control->Parent() ? control->Parent()->ClientToScreen(control->BoundsRect().TopLeft())
                                      : control->BoundsRect().TopLeft();
    return Bounds(origin.X, origin.Y, control->Width(), control->Height());
}

TControl* TDragManager::FindDragTarget(TPoint screen) {
    TWinControl* win = TWinControl::FindControl(WindowFromPoint(screen));
    if (!win) return nullptr;
    TControl* inner = win->ControlAtPos(win->ScreenToClient(screen), false);
    return inner ? inner : win;
}

// ---- dock sites -------------------------------------------------------------------------------------------

void TDragManager::RegisterDockSite(TWinControl* site, bool registered) {
    std::erase(gDockSites, site);
    if (registered) gDockSites.push_back(site);
}

// The innermost shown site whose influence covers the point, other than the client, what lies inside it, and
// the tool window it floats in.
TWinControl* TDragManager::FindDockSite(TControl* client, TPoint screen) {
    auto* clientWin = dynamic_cast<TWinControl*>(client);
    TWinControl* found = nullptr;
    for (TWinControl* site : std::vector<TWinControl*>(gDockSites)) {
        if (!site->Showing() || !site->HandleAllocated() || site == client) continue;
        if ((clientWin && clientWin->ContainsControl(site)) || (client && client->Floating() && site == client->Parent()))
            continue;
        TRect influence = GetWindowRect(site->Handle()).Inflated(10, 10);
        bool canDock = true;
        site->GetSiteInfo(client, influence, screen, canDock);
        if (canDock && influence.Contains(screen) && (!found || found->ContainsControl(site))) found = site;
    }
    return found;
}
