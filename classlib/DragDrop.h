#pragma once
#include "classlib/Object.h"
#include "platform/Geometry.h"
#include "platform/Messages.h"

#include <functional>
#include <memory>
#include <optional>

class TControl;
class TWinControl;
enum class TCursor : int;

enum class TDragMode { dmManual, dmAutomatic };
using enum TDragMode;
VMR_ENUM_NAMES(TDragMode, "dmManual", "dmAutomatic")

enum class TDragKind { dkDrag, dkDock };
using enum TDragKind;
VMR_ENUM_NAMES(TDragKind, "dkDrag", "dkDock")

enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using enum TDragState;

class TDragObject;
class TDragDockObject;

// Source is the dragged control for a drag the class library began, else the drag object.
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
// Target is nullptr (and X, Y are 0) when nothing took the drop.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TStartDockEvent = std::function<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TDockOverEvent =
    std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDockDropEvent = std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;
using TUnDockEvent = std::function<void(TObject* Sender, TControl* Client, TWinControl* NewTarget, bool& Allow)>;
using TGetSiteInfoEvent = std::function<void(TObject* Sender, TControl* DockClient, TRect& InfluenceRect,
                                             TPoint MousePos, bool& CanDock)>;

// What is being dragged, where the pointer is and over which control. A drag object given by OnStartDrag
// stays its handler's; the one the class library makes for the control is freed when the drag ends.
class TDragObject : public TObject {
    VMR_CLASS(TDragObject, TObject)

  public:
    TDragObject() = default;
    TPoint DragPos() const { return FDragPos; }
    TControl* DragTarget() const { return FDragTarget; }
    // The pointer in the target's client coordinates.
    TPoint DragTargetPos() const { return FDragTargetPos; }
    bool Dropped() const { return FDropped; }

    // What OnDragOver and OnDragDrop receive as Source.
    virtual TObject* SourceObject() { return this; }
    virtual TCursor GetDragCursor(bool accepted, int x, int y);

  private:
    friend class TDragManager;
    TPoint FDragPos;
    TControl* FDragTarget = nullptr;
    TPoint FDragTargetPos;
    bool FDropped = false;
};

// A control dragged: the source that handlers see is the control itself.
class TDragControlObject : public TDragObject {
    VMR_CLASS(TDragControlObject, TDragObject)

  public:
    explicit TDragControlObject(TControl* control) : FControl(control) {}
    TControl* Control() const { return FControl; }
    TObject* SourceObject() override;
    TCursor GetDragCursor(bool accepted, int x, int y) override;

  protected:
    TControl* FControl;
};

// A control dragged to be docked: DockRect is where it would go on the screen (its bounds moved with the
// pointer); dropped where no site takes it, it floats there. Over a site that takes it the pointer shows
// the control's DragCursor, elsewhere the default one.
class TDragDockObject : public TDragControlObject {
    VMR_CLASS(TDragDockObject, TDragControlObject)

  public:
    explicit TDragDockObject(TControl* control) : TDragControlObject(control) {}
    TRect DockRect() const { return FDockRect; }
    void SetDockRect(const TRect& value) { FDockRect = value; }
    TObject* SourceObject() override { return this; }
    TCursor GetDragCursor(bool accepted, int x, int y) override;

  private:
    TRect FDockRect;
};

// The one drag under way. The source holds the mouse capture and hands its mouse messages here; Escape,
// through whichever control has the keyboard, cancels.
class TDragManager {
  public:
    static constexpr int DefaultThreshold = 5;

    // threshold < 0 takes the default; without immediate, the drag starts once the pointer moved that far.
    static void Begin(TControl* control, bool immediate, int threshold);
    static void End(bool drop);
    static bool Dragging(const TControl* control);
    // True when the message belonged to the drag and was used.
    static bool HandleMessage(TControl* control, TMessage& m);
    // A control that goes stops being the drag's source or target.
    static void ControlDestroying(TControl* control);

    // The control under a screen point: a window's non-windowed child there, else the window.
    static TControl* FindDragTarget(TPoint screen);
    // Where a control lies on the screen.
    static TRect ScreenBounds(TControl* control);

    // Dock sites register themselves while DockSite is on; a dock drag looks for its site among them.
    static void RegisterDockSite(TWinControl* site, bool registered);
    static TWinControl* FindDockSite(TControl* client, TPoint screen);

  private:
    struct TActiveDrag;
    static std::optional<TActiveDrag>& ActiveDrag();
    static void MoveTo(TPoint screen);
    static void FollowTarget(TPoint screen);
    static bool SendDragOver(TControl* target, TPoint screen, TDragState state);
    // Releases the capture, then drops on the target (or floats a dock drag) or tells it the drag left: the
    // target of the end, or nullptr.
    static TControl* DropOrCancel(bool drop);
    // The drop on an accepting target; false when it did not take place (a dock site's host refused).
    static bool Drop(TControl* target, TPoint screen);
};
