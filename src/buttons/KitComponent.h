// TKitCustomComponent: the base of the button library's non-visual components. It adds a
// change event with a hold flag to the framework's component base.
#pragma once

#include "ui/Component.h"

class TKitCustomComponent : public TComponent {
public:
    explicit TKitCustomComponent(TComponent* AOwner) : TComponent(AOwner) {}
    const char* ClassName() const override { return "TKitCustomComponent"; }

    // Fired by NotifyChange (sender = the component) unless changes are held.
    TNotifyEvent OnChange;

    virtual void NotifyChange();
    // The target given to change links and owned sub-objects.
    virtual void SubObjectChanged(TObject* Sender);
    // Holds change notifications; a flag, not a counter, so nested calls do not stack.
    void BeginChange() { FHoldChange = true; }
    // Releases the hold, then notifies when Notify is true.
    void EndChange(bool Notify);
    // Called when the visual theme changed; nothing at this level.
    virtual void ThemeChanged() {}

protected:
    bool ChangesHeld() const { return FHoldChange; }

private:
    bool FHoldChange = false;
};
