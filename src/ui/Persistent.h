// TPersistent: objects that can be assigned to one another and that store properties in
// component streams.
#pragma once

#include "rtl/Object.h"

class TFiler;

class TPersistent : public TObject {
public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;
    const char* ClassName() const override { return "TPersistent"; }

    // Copies Source into this object. The default asks Source to assign itself to this
    // object (AssignTo); when no class knows how, raises EConvertError
    // "Cannot assign a <source class> to a <this class>" ("nil" for a missing source).
    virtual void Assign(TPersistent* Source);
    // The owner in the sense of a property path (a sub-object's component); none by default.
    virtual TPersistent* GetOwner() { return nullptr; }

protected:
    // Copies this object into Dest; the default raises the EConvertError above.
    virtual void AssignTo(TPersistent* Dest);
    // Declares the properties this object stores beyond its streamed ones (see TFiler).
    virtual void DefineProperties(TFiler& Filer);

    friend class TReader;
    friend class TWriter;
};
