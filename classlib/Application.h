#pragma once
#include "classlib/Forms.h"
#include "classlib/HintWindow.h"
#include "classlib/Timer.h"
#include "classlib/Icon.h"
#include "platform/MessageLoop.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;
using TMessageEvent = std::function<void(MSG& Msg, bool& Handled)>;
// A hook on the main window's messages; true marks the message handled.
using TWindowHook = std::function<bool(TMessage&)>;

// The program: its forms, its message loop and the one place escaping exceptions are shown. Making one
// makes the Screen too; both are global while they live.
class TApplication : public TComponent {
    VMR_CLASS(TApplication, TComponent)

  public:
    ~TApplication() override;

    void Initialize() {}
    // Creates a form owned by the application; `reference` points at it before its OnCreate runs, and the
    // first form created becomes the main form.
    template <class T>
    void CreateForm(T*& reference) {
        FPendingReference = [&reference](TCustomForm* form) { reference = static_cast<T*>(form); };
        try {
            T* form = NewComponent<T>(this);
            reference = form;
            if (!FMainForm) FMainForm = form;
        } catch (...) {
            FPendingReference = nullptr;
            reference = nullptr;
            throw;
        }
        FPendingReference = nullptr;
    }
    // Shows the main form and handles messages until the program ends (or, on the headless host, until
    // there is no more input).
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    void ProcessMessages();
    // Handles one message, or idles and waits for one.
    void HandleMessage();
    // Call inside a catch: OnException, or the error box with the title as caption; the program goes on.
    // Every window procedure and timer procedure the loop or SendMessage calls hands what it raises here.
    void HandleException(TObject* sender);
    // Once the program was told to end, the message also goes to the error output.
    void ShowException(const std::exception& e);

    void HookMainWindow(TWindowHook hook);
    void UnhookMainWindow();
    bool CallMainWindowHooks(TMessage& m);

    TCustomForm* MainForm() const { return FMainForm; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }
    std::string ExeName() const;
    bool Active() const;
    TIcon* Icon() { return FIcon.get(); }
    bool ShowMainForm() const { return FShowMainForm; }
    // Hints show after the mouse rests HintPause milliseconds on a control with ShowHint and a Hint.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    unsigned HintPause() const { return FHintPause; }
    void SetHintPause(unsigned value) { FHintPause = value; }
    THintWindow* HintWindow() const { return FHintWindow; }
    // The mouse moved onto another control (or off every control).
    void HintMouseMoved();
    void CancelHint();
    void SetShowMainForm(bool value) { FShowMainForm = value; }

    TExceptionEvent OnException;
    TMessageEvent OnMessage;
    TNotifyEvent OnIdle;

  protected:
    explicit TApplication(TComponent* owner);
    void Notification(TComponent* component, TOperation operation) override;

  private:
    friend class TCustomForm;
    void FormConstructing(TCustomForm* form);
    void FormDestroying(TCustomForm* form);
    bool HookMessage(MSG& msg);
    // The program is asked from outside to end (a signal, the display lost): it ends as a close of the main
    // form ends it, whatever that close raises or answers.
    void EndSession();
    // False when the host can never deliver more input.
    bool HandleOneMessage();
    void Idle();
    void ShowHintNow();

    TCustomForm* FMainForm = nullptr;
    std::function<void(TCustomForm*)> FPendingReference;
    bool FTerminated = false;
    bool FShowMainForm = true;
    std::string FTitle;
    std::unique_ptr<TIcon> FIcon;
    std::vector<TWindowHook> FWindowHooks;
    TMessageHook FPreviousHook;
    TExceptionHandler FPreviousExceptionHandler;
    bool FShowHint = true;
    unsigned FHintPause = 500;
    THintWindow* FHintWindow = nullptr;
    TTimer* FHintTimer = nullptr;
};

extern TApplication* Application;
