// Dragging controls onto others, and docking them into dock sites and out into tool windows of their own.
#include "ControlsTestSupport.h"

#include "classlib/ComboBox.h"
#include "classlib/DockForm.h"
#include "classlib/Edit.h"
#include "classlib/Panel.h"
#include "platform/Painting.h"

#include <array>

namespace {

using Log = std::vector<std::string>;

// Labels a log entry: a drag object by the control it carries, a named component by its name,
// anything else by its class name, and null as "nil", so a drag that ends with no target logs "end
// nil".
std::string NameOf(TObject* object) {
    if (auto* dock = dynamic_cast<TDragControlObject*>(object)) return "drag of " + NameOf(dock->Control());
    if (auto* component = dynamic_cast<TComponent*>(object); component && !component->Name().empty())
        return component->Name();
    return object ? object->ClassName() : "nil";
}

std::string At(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// Relies on TDragState's values being 0, 1 and 2, in the order enter, leave, move; any other value
// would index past the array.
std::string StateName(TDragState state) {
    return std::array{"enter", "leave", "move"}[int(state)];
}

class TDragDropTest : public TControlsTest {
  protected:
    // Every test works on a shown form named Frm, which Named uses as parent when none is given.
    void SetUp() override {
        TControlsTest::SetUp();
        FForm = ShownForm();
        FForm->SetName("Frm");
    }
    // The drag-over handler of a control: it logs and answers with `accept`.
    void WatchDrops(TControl* target, const bool& accept) {
        // accept is captured by reference, so a test can flip its bool later and the installed
        // handler answers with the new value; the bool must outlive the handlers.
        target->OnDragOver = [this, &accept](TObject* sender, TObject* source, int x, int y, TDragState state,
                                             bool& accepted) {
            EXPECT_TRUE(accepted) << "a control with OnDragOver is asked with acceptance on";
            FLog.push_back(NameOf(sender) + " over " + StateName(state) + " " + At(x, y) + " from " +
                           NameOf(source));
            accepted = accept;
        };
        target->OnDragDrop = [this](TObject* sender, TObject* source, int x, int y) {
            FLog.push_back(NameOf(sender) + " drop " + At(x, y) + " from " + NameOf(source));
        };
    }
    // Logs the start, end, start-dock and end-dock events of a source; the end entries name the
    // target, or nil when the drag found none.
    void WatchSource(TControl* source) {
        source->OnStartDrag = [this](TObject* sender, TDragObject*& object) {
            // The handler leaves the drag object null, so the library supplies its default one.
            EXPECT_EQ(object, nullptr);
            FLog.push_back(NameOf(sender) + " start");
        };
        source->OnEndDrag = [this](TObject* sender, TObject* target, int x, int y) {
            FLog.push_back(NameOf(sender) + " end " + NameOf(target) + " " + At(x, y));
        };
        source->OnStartDock = [this](TObject* sender, TDragDockObject*&) {
            FLog.push_back(NameOf(sender) + " start dock");
        };
        source->OnEndDock = [this](TObject* sender, TObject* target, int x, int y) {
            FLog.push_back(NameOf(sender) + " end dock " + NameOf(target) + " " + At(x, y));
        };
    }
    template <class T> T* Named(const std::string& name, TRect bounds, TWinControl* parent = nullptr) {
        T* control = Make<T>(parent ? parent : FForm, bounds);
        control->SetName(name);
        return control;
    }
    // Returns the entries since the last call and empties the log, so each check sees only its own
    // phase.
    std::vector<std::string> TakeLog() { return std::exchange(FLog, {}); }
    // A single move takes the pointer from the press to the release point; Pump then runs what the
    // host has queued, so every handler has run before the log is read.
    void DragAndDrop(TPoint from, TPoint to) {
        FHost.MouseDown(from);
        FHost.MouseMove(to);
        FHost.MouseUp(to);
        Pump();
    }

    TForm* FForm = nullptr;
    std::vector<std::string> FLog;
};

TEST_F(TDragDropTest, AnAutomaticDragCarriesAButtonOntoAPanelThatAcceptsIt) {
    TTestButton* button = Named<TTestButton>("Btn", {10, 10, 70, 30});
    TTestPanel* panel = Named<TTestPanel>("Pnl", {200, 50, 300, 150});
    button->SetDragMode(dmAutomatic);
    button->SetDragCursor(crHandPoint);
    bool accept = true;
    WatchDrops(panel, accept);
    WatchSource(button);
    int mouseDowns = 0;
    button->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mouseDowns; };

    // Pressed, and moved less than the threshold: the drag has begun but is not under way yet.
    FHost.MouseMove(ScreenPoint(button, {5, 5}));
    // The pointer was first moved onto the button so the press lands there; the move by 4 and 3
    // pixels then stays under the threshold, so OnStartDrag has run but no control has been asked
    // about the drag.
    FHost.MouseDown(ScreenPoint(button, {5, 5}));
    FHost.MouseMove(ScreenPoint(button, {9, 8}));
    Pump();
    EXPECT_TRUE(button->Dragging());
    EXPECT_EQ(TakeLog(), Log{"Btn start"});

    // Over the form, which takes nothing, then over the panel, off it and back.
    FHost.MouseMove(ScreenPoint(FForm, {150, 100}));
    Pump();
    // The form has no OnDragOver, so the cursor shows refusal.
    EXPECT_EQ(FHost.Cursor(), THostCursor::No);
    FHost.MouseMove(ScreenPoint(panel, {20, 30}));
    Pump();
    // Over the accepting panel the cursor is the button's DragCursor, crHandPoint.
    EXPECT_EQ(FHost.Cursor(), THostCursor::HandPoint);
    FHost.MouseMove(ScreenPoint(FForm, {150, 100}));
    // These moves and the release are queued with no pump between them; the single Pump below
    // delivers them all in order.
    FHost.MouseMove(ScreenPoint(panel, {22, 31}));
    FHost.MouseMove(ScreenPoint(panel, {25, 35}));
    FHost.MouseUp(ScreenPoint(panel, {25, 35}));
    Pump();
    // The leave entry is at the pointer's new place in panel coordinates: form point 150,100 less
    // the panel's corner 200,50 gives -50,50.
    EXPECT_EQ(TakeLog(), (Log{"Pnl over enter 20,30 from Btn", "Pnl over leave -50,50 from Btn",
                              "Pnl over enter 22,31 from Btn", "Pnl over move 25,35 from Btn",
                              "Pnl drop 25,35 from Btn", "Btn end Pnl 25,35"}));
    EXPECT_FALSE(button->Dragging());
    EXPECT_EQ(GetCapture(), nullptr);
    // With dmAutomatic the press starts the drag, so neither the click nor OnMouseDown runs.
    EXPECT_EQ(button->Clicks, 0) << "the press began a drag, not a click";
    EXPECT_EQ(mouseDowns, 0);

    // A non-windowed control is a target of its own, in its own coordinates.
    TTestShape* shape = Named<TTestShape>("Shp", {30, 30, 60, 60}, panel);
    WatchDrops(shape, accept);
    // The shape sits at 30,30 in the panel, yet the drop is reported at 4,6 in the shape's own
    // coordinates, not the panel's 34,36, and the panel is not asked at all.
    DragAndDrop(ScreenPoint(button, {5, 5}), ScreenPoint(shape, {4, 6}));
    EXPECT_EQ(TakeLog(),
              (Log{"Btn start", "Shp over enter 4,6 from Btn", "Shp drop 4,6 from Btn", "Btn end Shp 4,6"}));
}

TEST_F(TDragDropTest, ARefusedDropAndEscapeEndTheDragWithoutATarget) {
    TTestButton* button = Named<TTestButton>("Btn", {10, 10, 70, 30});
    TTestPanel* panel = Named<TTestPanel>("Pnl", {200, 50, 300, 150});
    button->SetDragMode(dmAutomatic);
    bool accept = false;
    WatchDrops(panel, accept);
    WatchSource(button);

    // accept is false, so the panel is asked and refuses.
    FHost.MouseDown(ScreenPoint(button, {5, 5}));
    FHost.MouseMove(ScreenPoint(panel, {10, 10}));
    Pump();
    EXPECT_EQ(FHost.Cursor(), THostCursor::No);
    FHost.MouseUp(ScreenPoint(panel, {10, 10}));
    Pump();
    // Released over a refusing panel, the panel gets a leave at the release point and the drag
    // ends with no target at 0,0.
    EXPECT_EQ(TakeLog(), (Log{"Btn start", "Pnl over enter 10,10 from Btn", "Pnl over leave 10,10 from Btn",
                              "Btn end nil 0,0"}));

    // Escape cancels over a panel that would take it; the release after it is an ordinary one.
    accept = true;
    // Focus on the form lets the Escape key below reach the drag.
    FForm->SetFocus();
    FHost.MouseDown(ScreenPoint(button, {5, 5}));
    FHost.MouseMove(ScreenPoint(panel, {10, 10}));
    Pump();
    EXPECT_EQ(FHost.Cursor(), THostCursor::SizeAll) << "crDrag, the default DragCursor";
    FHost.KeyDown(VK_ESCAPE);
    Pump();
    // Escape ends the drag and releases the capture before the mouse comes up.
    EXPECT_FALSE(button->Dragging());
    EXPECT_EQ(GetCapture(), nullptr);
    FHost.MouseUp(ScreenPoint(panel, {10, 10}));
    Pump();
    // The log matches a refused drop: the panel got a leave and the end had no target.
    EXPECT_EQ(TakeLog(), (Log{"Btn start", "Pnl over enter 10,10 from Btn", "Pnl over leave 10,10 from Btn",
                              "Btn end nil 0,0"}));

    // Released before the threshold: nothing was dragged over anything.
    FHost.MouseDown(ScreenPoint(button, {5, 5}));
    // A move of 1 pixel stays under the threshold: the drag starts and ends, but no control is
    // asked.
    FHost.MouseUp(ScreenPoint(button, {6, 5}));
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"Btn start", "Btn end nil 0,0"}));

    // What a drop handler raises reaches the application, and the next drag begins as usual.
    panel->OnDragDrop = [](TObject*, TObject*, int, int) { throw Exception("Caduto"); };
    // The exception surfaces as one message box in FBoxes, and the capture is still released.
    DragAndDrop(ScreenPoint(button, {5, 5}), ScreenPoint(panel, {10, 10}));
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_NE(FBoxes[0].Text.find("Caduto"), std::string::npos);
    EXPECT_EQ(GetCapture(), nullptr);
    // Puts the logging handlers back in place of the throwing one; TakeLog drops what this drag
    // logged.
    WatchDrops(panel, accept);
    TakeLog();

    // From code: an immediate drag, ended by dropping where the pointer is; a source freed by a handler ends
    // the drag quietly.
    FHost.MouseMove(ScreenPoint(panel, {40, 20}));
    // The pointer is placed over the panel at 40,20 first, so the immediate drag finds the panel
    // at once and EndDrag(true) drops there.
    Pump();
    button->BeginDrag(true);
    EXPECT_TRUE(button->Dragging());
    button->EndDrag(true);
    EXPECT_EQ(TakeLog(), (Log{"Btn start", "Pnl over enter 40,20 from Btn", "Pnl drop 40,20 from Btn",
                              "Btn end Pnl 40,20"}));
    // The handler frees the source while it is dragged over the panel; the drag then ends without
    // OnEndDrag, so only "Btn start" is logged.
    panel->OnDragOver = [&](TObject*, TObject*, int, int, TDragState, bool&) { delete button; };
    button->BeginDrag(true);
    EXPECT_EQ(FForm->FindComponent("Btn"), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(TakeLog(), Log{"Btn start"});
}

TEST_F(TDragDropTest, ADockPanelDocksIntoASiteFloatsOutOfItAndComesBack) {
    TTestPanel* site = Named<TTestPanel>("Site", {200, 50, 380, 250});
    TTestPanel* client = Named<TTestPanel>("Dock", {10, 100, 90, 140});
    site->SetDockSite(true);
    client->SetDragKind(dkDock);
    client->SetDragMode(dmAutomatic);
    WatchSource(client);
    // The handler leaves accept as it found it, so the site takes the control.
    site->OnDockOver = [this](TObject* sender, TDragDockObject* source, int x, int y, TDragState state,
                              bool& accept) {
        EXPECT_TRUE(accept) << "a dock site takes what OnDockOver does not refuse";
        FLog.push_back(NameOf(sender) + " dock over " + StateName(state) + " " + At(x, y) + " from " +
                       NameOf(source));
    };
    site->OnDockDrop = [this](TObject* sender, TDragDockObject* source, int x, int y) {
        // OnDockDrop runs after the control has been reparented into the site.
        EXPECT_EQ(source->Control()->Parent(), sender) << "the control is in the site by now";
        FLog.push_back(NameOf(sender) + " dock drop " + At(x, y) + " from " + NameOf(source));
    };
    bool allowUndock = true;
    // allow follows allowUndock by reference, so the test can later make the site keep its
    // control.
    site->OnUnDock = [&](TObject* sender, TControl* control, TWinControl* target, bool& allow) {
        FLog.push_back(NameOf(sender) + " undock " + NameOf(control) + " to " + NameOf(target));
        allow = allowUndock;
    };

    // Dragged into the site: it keeps where the pointer holds it.
    DragAndDrop(ScreenPoint(client, {5, 5}), ScreenPoint(site, {40, 50}));
    // No undock entry: OnUnDock is set only on the site, and the client starts on the form.
    EXPECT_EQ(TakeLog(), (Log{"Dock start dock", "Site dock over enter 40,50 from drag of Dock",
                              "Site dock drop 40,50 from drag of Dock", "Dock end dock Site 40,50"}));
    EXPECT_EQ(client->Parent(), site);
    EXPECT_EQ(client->HostDockSite(), site);
    // Held at 5,5 and let go at 40,50 in the site, the client's corner goes to 35,45 and it keeps
    // its 80 by 40 size, giving 35,45,115,85.
    EXPECT_EQ(client->BoundsRect(), (TRect{35, 45, 115, 85}));

    // Dragged out where no site is, it floats in a tool window whose client area is where it was let go.
    DragAndDrop(ScreenPoint(client, {5, 5}), {700, 600});
    ASSERT_TRUE(client->Floating());
    auto* host = dynamic_cast<TCustomDockForm*>(client->Parent());
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->Visible());
    // The client area starts at the release point less the 5,5 grip, so 700,600 gives 695,595, and
    // it is sized to the client's 80 by 40.
    EXPECT_EQ(host->ClientOrigin(), (TPoint{695, 595}));
    EXPECT_EQ(host->ClientWidth(), 80);
    EXPECT_EQ(host->ClientHeight(), 40);
    EXPECT_EQ(client->BoundsRect(), (TRect{0, 0, 80, 40}));
    // The site is asked to let go with a nil target, the floating case; the end names the unnamed
    // host by its class name, at 5,5, the release point in the host's client coordinates.
    EXPECT_EQ(TakeLog(),
              (Log{"Dock start dock", "Site undock Dock to nil", "Dock end dock TCustomDockForm 5,5"}));

    // Floating, it moves with its window; docked from code, the empty window goes.
    EXPECT_TRUE(client->ManualFloat({600, 500, 680, 540}));
    EXPECT_EQ(client->Parent(), host);
    EXPECT_EQ(host->ClientOrigin(), (TPoint{600, 500}));
    // An expired mark shows the empty host was destroyed; it is checked after Pump.
    auto hostAlive = host->AliveMark();
    EXPECT_TRUE(client->ManualDock(site, alTop));
    Pump();
    EXPECT_TRUE(hostAlive.expired());
    EXPECT_EQ(client->Parent(), site);
    EXPECT_EQ(client->Align(), alTop);
    // Docking from code logs only the drop, at 0,0, with no start or end events; no undock either,
    // since OnUnDock is watched only on the site, not on the host the control leaves.
    EXPECT_EQ(TakeLog(), Log{"Site dock drop 0,0 from drag of Dock"});

    // The site may keep its control: neither a float from code nor a drag takes it away then.
    allowUndock = false;
    // With allow false the site is asked and ManualFloat returns false.
    EXPECT_FALSE(client->ManualFloat({600, 500, 680, 540}));
    DragAndDrop(ScreenPoint(client, {5, 5}), {700, 600});
    EXPECT_EQ(client->Parent(), site);
    // The first entry is ManualFloat's refused undock; the drag then starts, is refused the same
    // way, and ends with no target.
    EXPECT_EQ(TakeLog(), (Log{"Site undock Dock to nil", "Dock start dock", "Site undock Dock to nil",
                              "Dock end dock nil 0,0"}));

    // Escape leaves everything where it was; a refusing OnDockOver lets the control float instead.
    allowUndock = true;
    FForm->SetFocus();
    FHost.MouseDown(ScreenPoint(client, {5, 5}));
    FHost.MouseMove({700, 600});
    // Escape comes before the release, so the drag ends with no target and the site is never asked
    // to let go.
    FHost.KeyDown(VK_ESCAPE);
    FHost.MouseUp({700, 600});
    Pump();
    EXPECT_EQ(client->Parent(), site);
    EXPECT_EQ(TakeLog(), (Log{"Dock start dock", "Dock end dock nil 0,0"}));
    client->SetAlign(alNone);
    EXPECT_TRUE(client->ManualFloat({600, 500, 680, 540}));
    // This refusing handler logs nothing; the log is emptied before this drag, so its entries
    // remain for the check at the end.
    site->OnDockOver = [](TObject*, TDragDockObject*, int, int, TDragState, bool& accept) { accept = false; };
    TakeLog();
    DragAndDrop(ScreenPoint(client, {5, 5}), ScreenPoint(site, {100, 100}));
    EXPECT_TRUE(client->Floating());

    // A site's influence reaches as far as OnGetSiteInfo says: let go beside it, the control docks there.
    site->OnDockOver = nullptr;
    site->OnGetSiteInfo = [&](TObject*, TControl* dockClient, TRect& influence, TPoint, bool& canDock) {
        EXPECT_EQ(dockClient, client);
        EXPECT_TRUE(canDock);
        // Widening the influence by 40 on each side makes a release 30 pixels left of the site
        // count as over it.
        influence = influence.Inflated(40, 0);
    };
    DragAndDrop(ScreenPoint(client, {5, 5}), ScreenPoint(site, {-30, 10}));
    EXPECT_EQ(client->Parent(), site);
    // The first two entries come from the refused drag above, which ended in the floating host at
    // 5,5; the last three are this drag's, with the drop at -30,10, outside the site's own
    // rectangle.
    EXPECT_EQ(TakeLog(), (Log{"Dock start dock", "Dock end dock TCustomDockForm 5,5", "Dock start dock",
                              "Site dock drop -30,10 from drag of Dock", "Dock end dock Site -30,10"}));
}

TEST_F(TDragDropTest, Ctl3DOffGivesASingleBorderAFlatLine) {
    TTestPanel* panel = Named<TTestPanel>("Pnl", {10, 10, 200, 100});
    TEdit* edit = Named<TEdit>("Edt", {10, 10, 110, 31}, panel);
    TEdit* own = Named<TEdit>("Own", {10, 40, 110, 61}, panel);
    own->SetCtl3D(true);
    // Setting Ctl3D directly clears ParentCtl3D, so Own no longer follows the panel.
    EXPECT_FALSE(own->ParentCtl3D());
    EXPECT_TRUE(GetWindowExStyle(edit->Handle()) & WS_EX_CLIENTEDGE);
    // The edit is 100 wide; the sunken client edge takes 2 pixels on each side, leaving 96.
    EXPECT_EQ(edit->ClientWidth(), 96);

    // Edt follows the panel because its ParentCtl3D is still on; Own keeps its own setting.
    panel->SetCtl3D(false);
    EXPECT_FALSE(edit->Ctl3D()) << "ParentCtl3D follows the parent";
    EXPECT_TRUE(edit->ParentCtl3D());
    EXPECT_TRUE(own->Ctl3D());
    EXPECT_FALSE(GetWindowExStyle(edit->Handle()) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(GetWindowStyle(edit->Handle()) & WS_BORDER);
    // 98 is 100 less 1 pixel on each side.
    EXPECT_EQ(edit->ClientWidth(), 98) << "a one-pixel border";
    // The colour shown at a client point of a control, once everything is painted.
    auto pixel = [&](TControl* c, TPoint p) {
        Pump();
        PresentWindows();
        // The form's surface is addressed from its client origin, so the control's client point
        // goes to the screen and then is made relative to that origin.
        TPoint at = c->ClientToScreen(p) - FForm->ClientOrigin();
        return PixelToColor(
            static_cast<THeadlessSurface*>(GetHostSurface(FForm->Handle()))->Pixels().Pixel(at.X, at.Y));
    };
    // Point -1,5 lies just outside the client area, on the flat border; 0,5 is the first client
    // pixel.
    EXPECT_EQ(pixel(edit, {-1, 5}), ColorToRGB(clWindowFrame));
    EXPECT_EQ(pixel(edit, {0, 5}), ColorToRGB(edit->Color()));

    // A drop-down combo box draws its own edge: sunken with Ctl3D, a flat line without.
    TComboBox* combo = Named<TComboBox>("Cmb", {10, 70, 110, 91}, panel);
    combo->SetStyle(csDropDownList);
    // The combo takes the panel's Ctl3D, which is off, hence a flat line at x = 0.
    combo->SetParentCtl3D(true);
    EXPECT_EQ(pixel(combo, {0, 10}), ColorToRGB(clWindowFrame));
    combo->SetCtl3D(true);
    // With Ctl3D the outer edge pixel and the one inside it differ in colour, a two-tone sunken
    // edge.
    EXPECT_EQ(pixel(combo, {0, 10}), ColorToRGB(clBtnShadow));
    EXPECT_EQ(pixel(combo, {1, 10}), ColorToRGB(cl3DDkShadow));

    edit->SetBorderStyle(bsNone);
    // bsNone removes the plain border.
    EXPECT_FALSE(GetWindowStyle(edit->Handle()) & WS_BORDER);
    edit->SetBorderStyle(bsSingle);
    edit->SetCtl3D(true);
    // Turning Ctl3D on swaps WS_BORDER for the client edge, so the two styles do not appear
    // together.
    EXPECT_TRUE(GetWindowExStyle(edit->Handle()) & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(GetWindowStyle(edit->Handle()) & WS_BORDER);
}

} // namespace
