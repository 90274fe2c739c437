#pragma once
#include "classlib/Forms.h"

// The small tool window a control floats in once undocked: a dock site holding that one control, sized to
// it, which goes away when the control leaves it.
class TCustomDockForm : public TCustomForm {
    VMR_CLASS(TCustomDockForm, TCustomForm)

  public:
    // Makes a tool window whose client area covers screenRect, docks the control into it and shows it.
    static TCustomDockForm* Float(TControl* control, const TRect& screenRect);
    // Moves and sizes the window so that its client area covers screenRect.
    void CoverRect(const TRect& screenRect);

  protected:
    explicit TCustomDockForm(TComponent* owner);
    std::string LayoutName() const override { return {}; }
    void WndProc(TMessage& message) override;
};
