// The root of the runtime's class hierarchy and the plain notification event.
#pragma once

#include <functional>

class TObject {
public:
    virtual ~TObject() = default;
    // The class name as messages and the component model show it.
    virtual const char* ClassName() const { return "TObject"; }
};

// An event that only tells which object sent it.
using TNotifyEvent = std::function<void(TObject* Sender)>;
