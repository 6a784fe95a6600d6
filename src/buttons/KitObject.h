// TKitObject: the base of the button library's property objects. It reports its changes
// through one event and can hold those reports while several properties are set.
#pragma once

#include "ui/Persistent.h"

#include <string>

class TKitObject : public TPersistent {
public:
    TKitObject() = default;
    const char* ClassName() const override { return "TKitObject"; }

    // Sender = the object.
    TNotifyEvent OnChange;

    // Calls OnChange unless changes are held; subclasses recompute derived data first.
    virtual void NotifyChange();
    // Given as OnChange to the objects this one owns, so a change inside reaches its owner.
    virtual void SubObjectChanged(TObject* Sender);
    // A one-line summary of the settings; empty here.
    virtual std::string DescriptionText() const { return {}; }
    // Holds notifications; a flag, not a counter: the first EndChange releases.
    void BeginChange() { FHoldChange = true; }
    void EndChange(bool Notify);

protected:
    bool ChangesHeld() const { return FHoldChange; }
    // Stores Value into Field and notifies when it differs: the writer of every property.
    template <class T>
    void SetAndNotify(T& Field, const T& Value) {
        if (Field == Value) return;
        Field = Value;
        NotifyChange();
    }

private:
    bool FHoldChange = false;
};
