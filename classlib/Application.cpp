/*
 * Sets up the one global application object, puts its own message hook and exception handler in
 * front of the platform's, and runs the message loop. Run calls HandleOneMessage, which runs Idle
 * only when the queue is empty and then waits in GetMessage; each message first passes
 * HookMessage, where a press or key cancels any hint and OnMessage may claim it. Escaping
 * exceptions reach HandleException, which goes to OnException or an error box. CreateForm hands
 * its reference to FormConstructing, and Notification and FormDestroying clear the cached pointers
 * to the main form, hint timer and hint window when those components go.
 */
#include "classlib/Application.h"

#include "classlib/Actions.h"
#include "classlib/Screen.h"
#include "classlib/SysUtils.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

#include <algorithm>
#include <cstdio>

TApplication* Application = nullptr;

// Must run inside a catch, because the bare throw rethrows the exception being handled; with no
// application the box has no owner, and an exception that is not a std::exception keeps the text
// "Unknown error".
void HandleBoundaryException(TObject* sender) {
    if (Application) return Application->HandleException(sender);
    std::string text = "Unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
    }
    MessageBox(nullptr, text, "Error", MB_OK | MB_ICONSTOP);
}

TApplication::TApplication(TComponent* owner) : TComponent(owner), FIcon(std::make_unique<TIcon>()) {
    Application = this;
    // The screen is made only if none exists, and the application owns it, so DestroyComponents
    // frees it.
    if (!Screen) Screen = NewComponent<TScreen>(this);
    std::string name = ExtractFileName(::ExeName());
    // The title is the program file's name without its extension, e.g. "tool.exe" gives "tool";
    // with no dot, rfind gives npos and the whole name stays.
    FTitle = name.substr(0, name.rfind('.'));
    if (HasResource("MAINICON")) FIcon->LoadFromResourceName("MAINICON");
    // The previous hook and handler are kept so the destructor can put them back.
    FPreviousHook = SetMessageHook([this](MSG& msg) { return HookMessage(msg); });
    FPreviousExceptionHandler = SetExceptionHandler([this] { HandleException(this); });
}

TApplication::~TApplication() {
    Destroying();
    // Both hooks capture this, so they are put back before the components are freed.
    SetMessageHook(std::move(FPreviousHook));
    SetExceptionHandler(std::move(FPreviousExceptionHandler));
    DestroyComponents();
    // The global is cleared only if it still points at this object.
    if (Application == this) Application = nullptr;
}

std::string TApplication::ExeName() const {
    return ::ExeName();
}

namespace {
// A press or a key acts on the control: its hint goes, and shows again only over another control.
bool EndsHint(UINT message) {
    static constexpr UINT presses[] = {
        WM_KEYDOWN,       WM_SYSKEYDOWN,      WM_LBUTTONDOWN,   WM_LBUTTONDBLCLK,  WM_RBUTTONDOWN,
        WM_RBUTTONDBLCLK, WM_MBUTTONDOWN,     WM_MBUTTONDBLCLK, WM_NCLBUTTONDOWN,  WM_NCLBUTTONDBLCLK,
        WM_NCRBUTTONDOWN, WM_NCRBUTTONDBLCLK, WM_NCMBUTTONDOWN, WM_NCMBUTTONDBLCLK};
    return std::find(std::begin(presses), std::end(presses), message) != std::end(presses);
}
} // namespace

bool TApplication::HookMessage(MSG& msg) {
    // A session end with no window is consumed here, so it goes no further in the message's
    // handling.
    if (msg.message == WM_ENDSESSION && !msg.hwnd) {
        EndSession();
        return true;
    }
    if (EndsHint(msg.message)) CancelHint();
    bool handled = false;
    // Handled stays false unless OnMessage sets it; anything OnMessage raises goes to
    // GuardBoundary instead of out of the hook.
    if (OnMessage) GuardBoundary(this, [&] { OnMessage(msg, handled); });
    return handled;
}

void TApplication::FormConstructing(TCustomForm* form) {
    if (!FPendingReference) return;
    // The callback is moved out and cleared before it runs, so only the first form constructed
    // during a CreateForm gets the reference, not forms that form makes in turn.
    auto assign = std::move(FPendingReference);
    FPendingReference = nullptr;
    assign(form);
}

void TApplication::FormDestroying(TCustomForm* form) {
    if (FMainForm == form) FMainForm = nullptr;
}

void TApplication::Run() {
    if (FMainForm && FShowMainForm) FMainForm->Show();
    // Ends when Terminate was called or when the host can deliver no more input.
    while (!FTerminated && HandleOneMessage()) {}
}

void TApplication::Terminate() {
    FTerminated = true;
    // The posted quit wakes a loop waiting in GetMessage, which then sets FTerminated and returns
    // false.
    PostQuitMessage(0);
}

void TApplication::EndSession() {
    if (FTerminated) return;
    // Told to end first, so that no box of the close's own failures waits for a user who is gone; the main
    // form then closes as the user's close would close it, posting what was typed.
    Terminate();
    if (FMainForm) GuardBoundary(this, [this] { FMainForm->Close(); });
}

void TApplication::ProcessMessages() {
    if (!ProcessPendingMessages()) FTerminated = true;
}

void TApplication::HandleMessage() {
    HandleOneMessage();
}

bool TApplication::HandleOneMessage() {
    MSG msg;
    // Idle runs only when nothing is queued, just before GetMessage may wait.
    if (!PeekMessage(msg, PM_NOREMOVE)) Idle();
    if (!GetMessage(msg)) {
        // GetMessage returning false ends Run either way; only a quit marks the program
        // terminated.
        if (msg.message == WM_QUIT) FTerminated = true;
        return false;
    }
    ProcessMessage(msg);
    return true;
}

void TApplication::Idle() {
    FreeDeviceContexts();
    GuardBoundary(this, UpdateAllActionLists);
    if (OnIdle) GuardBoundary(this, [this] { OnIdle(this); });
}

void TApplication::HandleException(TObject* sender) {
    // Rethrowing the current exception is how its type is learned. If OnException handles it, no
    // box shows; if OnException itself raises a std::exception, that one is shown instead.
    std::exception_ptr current = std::current_exception();
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        if (OnException) {
            try {
                OnException(sender, e);
                return;
            } catch (const std::exception& inner) {
                return ShowException(inner);
            }
        }
        ShowException(e);
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
}

void TApplication::ShowException(const std::exception& e) {
    // Once the program ends, a box's loop ends at once: the error output keeps the message.
    if (FTerminated) std::fprintf(stderr, "%s: %s\n", FTitle.c_str(), e.what());
    // The box belongs to the window the user works in: over a modal window, that one, not the main form.
    HWND owner = GetActiveWindow();
    // With no active window, the box falls back to the main form's window if it has one.
    if (!owner && FMainForm && FMainForm->HandleAllocated()) owner = FMainForm->Handle();
    MessageBox(owner, e.what(), FTitle, MB_OK | MB_ICONSTOP);
}

void TApplication::HookMainWindow(TWindowHook hook) {
    FWindowHooks.push_back(std::move(hook));
}

void TApplication::UnhookMainWindow() {
    if (!FWindowHooks.empty()) FWindowHooks.pop_back();
}

bool TApplication::CallMainWindowHooks(TMessage& m) {
    // Hooks are called on a copy, so a hook may hook or unhook while running; the last one hooked
    // is asked first, and the first to return true stops the rest.
    std::vector<TWindowHook> hooks = FWindowHooks;
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        if ((*it)(m)) return true;
    return false;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    // These pointers are not owned references, so each is cleared when its component is removed.
    if (component == FHintTimer) FHintTimer = nullptr;
    if (component == FHintWindow) FHintWindow = nullptr;
    if (component == FMainForm) FMainForm = nullptr;
}

void TApplication::SetShowHint(bool value) {
    FShowHint = value;
    if (!value) CancelHint();
}

void TApplication::HintMouseMoved() {
    CancelHint();
    TControl* control = GetMouseControl();
    // A hint needs the application's ShowHint, the control's ShowHint and a non-empty Hint;
    // otherwise the hint just cancelled stays gone.
    if (!FShowHint || !control || !control->ShowHint() || control->Hint().empty()) return;
    if (!FHintTimer) {
        // The timer is made once and owned by the application; each move restarts it with the
        // current pause.
        FHintTimer = NewComponent<TTimer>(this);
        FHintTimer->OnTimer = [this](TObject*) { ShowHintNow(); };
    }
    FHintTimer->SetInterval(FHintPause);
    FHintTimer->SetEnabled(true);
}

void TApplication::ShowHintNow() {
    // The timer fires once: it is switched off before the hint shows.
    FHintTimer->SetEnabled(false);
    TControl* control = GetMouseControl();
    if (!control || !control->ShowHint() || control->Hint().empty()) return;
    if (!FHintWindow) FHintWindow = NewComponent<THintWindow>(this);
    // The hint is placed 20 pixels below the cursor.
    FHintWindow->ActivateHint(GetCursorPos() + TPoint{0, 20}, control->Hint());
}

void TApplication::CancelHint() {
    if (FHintTimer) FHintTimer->SetEnabled(false);
    if (FHintWindow) FHintWindow->ReleaseHint();
}

bool TApplication::Active() const {
    HWND active = GetActiveWindow();
    // True only when the active window belongs to a control of this program.
    return active && TWinControl::FindControl(active);
}
