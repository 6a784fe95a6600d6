/*
 * Supplies the failing end of assignment: Assign passes the work to the source's AssignTo, which
 * throws unless a class overrides it.
 */
#include "ui/Persistent.h"

#include "rtl/Exceptions.h"
#include "ui/Component.h"

void TPersistent::Assign(TPersistent* Source) {
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    throw EConvertError(SAssignError, {"nil", ClassName()});
}

void TPersistent::AssignTo(TPersistent* Dest) {
    throw EConvertError(SAssignError, {ClassName(), Dest ? Dest->ClassName() : "nil"});
}

void TPersistent::DefineProperties(TFiler&) {}
