/*
 * Answers a control's questions about the background behind it by looking at its direct parent. If
 * that parent is a form, the answer comes from a provider component the form owns, and the form
 * itself is not asked for the interface. Any other parent is asked directly, and a parent without
 * the interface counts as having no background.
 */
#include "buttons/KitBackground.h"

#include "ui/Control.h"
#include "ui/Form.h"
#include "ui/GraphicsBitmap.h"

namespace {

TCustomForm* ParentForm(TControl* Control) {
    return Control ? dynamic_cast<TCustomForm*>(Control->Parent()) : nullptr;
}

IKitBackground* ParentInterface(TControl* Control) {
    IKitBackground* Intf = nullptr;
    if (Control) QueryComponentInterface(Control->Parent(), Intf);
    return Intf;
}

IKitBackground* FormProvider(TCustomForm* Form) {
    IKitBackground* Intf = nullptr;
    FindBackgroundProvider(Form, Intf);
    return Intf;
}

} // namespace

bool FindBackgroundProvider(TCustomForm* Form, IKitBackground*& Intf) {
    Intf = nullptr;
    if (!Form) return false;
    for (int I = 0; I < Form->ComponentCount(); ++I) {
        TComponent* Component = Form->Components(I);
        if (dynamic_cast<TControl*>(Component)) continue;
        // A failed query sets Intf to null, so it is null as well when the loop ends without a
        // find.
        if (QueryComponentInterface(Component, Intf)) return true;
    }
    return false;
}

TBitmap* ParentBackgroundBitmap(TControl* Control) {
    if (TCustomForm* Form = ParentForm(Control)) {
        IKitBackground* Provider = FormProvider(Form);
        return Provider ? Provider->BackgroundBitmap() : nullptr;
    }
    IKitBackground* Parent = ParentInterface(Control);
    return Parent ? Parent->BackgroundBitmap() : nullptr;
}

bool ParentHasBackground(TControl* Control) {
    IKitBackground* Self = nullptr;
    if (!QueryComponentInterface(Control, Self)) return false;
    if (TCustomForm* Form = ParentForm(Control)) {
        IKitBackground* Provider = FormProvider(Form);
        // Under a form the control's own transparency is not consulted; under any other parent,
        // below, it must be transparent too.
        return Provider && Provider->HasBackground();
    }
    IKitBackground* Parent = ParentInterface(Control);
    return Parent && Self->IsTransparent() && Parent->HasBackground();
}

TPoint ParentBackgroundOrigin(TControl* Control, const TPoint& Point) {
    if (TCustomForm* Form = ParentForm(Control)) {
        if (!FormProvider(Form)) return Point;
        return {Point.X + Control->Left(), Point.Y + Control->Top()};
    }
    if (IKitBackground* Parent = ParentInterface(Control)) {
        // The parent translates the control's corner, and Point is added to the result. If it
        // turns (10, 20) into (110, 70), Point (3, 4) becomes (113, 74).
        const TPoint Origin = Parent->BackgroundOrigin({Control->Left(), Control->Top()});
        return {Point.X + Origin.X, Point.Y + Origin.Y};
    }
    return Point;
}

HPALETTE ParentBackgroundPalette(TControl* Control) {
    // Asked first, so that no palette is given for a bitmap whose owner reports no valid
    // background.
    if (!ParentHasBackground(Control)) return 0;
    TBitmap* Bitmap = ParentBackgroundBitmap(Control);
    return Bitmap ? Bitmap->Palette() : 0;
}
