#pragma once
#include "classlib/Forms.h"

#include <functional>

// Called for a window of the preview (the preview itself, the printer set-up, the file name prompt) once its
// modal loop runs with it shown: tests answer or close it from here so that nothing blocks.
using TQRDialogShownHook = std::function<void(TCustomForm& form)>;
TQRDialogShownHook SetQRDialogShownHook(TQRDialogShownHook hook); // returns the previous hook

class TQRPushButton;

// The preview's windows: built in code, and told to the hook when shown.
class TQRDialogForm : public TForm {
    VMR_CLASS(TQRDialogForm, TForm)

  protected:
    explicit TQRDialogForm(TComponent* owner) : TForm(owner) {}
    TQRPushButton* AddButton(const std::string& caption, const TRect& bounds, TNotifyEvent onClick);
    // Enter presses the button that has the focus rather than the window's own default.
    bool ButtonFocused() const;
    // A message box over this window, titled as every box of the program.
    int Tell(const std::string& text, UINT type);
    // Whether the file may be written: nothing is there yet, or the user agrees to replace what is.
    bool MayWriteFile(const std::string& path);
    std::string LayoutName() const override { return {}; }
    void VisibleChanged() override;
    void WndProc(TMessage& message) override;
};
