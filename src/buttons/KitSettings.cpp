/*
 * Copies and describes the two setting objects, and registers their classes and TFont by name
 * during static initialisation. Assign copies from an object of the same class and leaves other
 * sources to the base class.
 */
#include "buttons/KitSettings.h"

#include "ui/ClassRegistry.h"
#include "ui/GraphicsObjects.h"

const char* KitBoolText(bool Value) { return Value ? SKitTrue : SKitFalse; }

void TKitColorObject::Assign(TPersistent* Source) {
    if (auto* Other = dynamic_cast<TKitColorObject*>(Source)) {
        FColor = Other->FColor;
        // Unlike SetColor, this notifies even when the colour is unchanged.
        NotifyChange();
        return;
    }
    TKitObject::Assign(Source);
}

std::string TKitColorObject::DescriptionText() const { return ColorToString(FColor); }

void TKitCtlSettings::Assign(TPersistent* Source) {
    if (auto* Other = dynamic_cast<TKitCtlSettings*>(Source)) {
        FTransparent = Other->FTransparent;
        FCtlXP = Other->FCtlXP;
        // Both fields are written directly, so listeners get one report and see the complete new
        // pair, where two setter calls could send two.
        NotifyChange();
        return;
    }
    TKitObject::Assign(Source);
}

std::string TKitCtlSettings::DescriptionText() const {
    return std::string("Transp.: ") + KitBoolText(FTransparent) + ", CtlXP: " + KitBoolText(FCtlXP);
}

namespace {

// The library's property classes are known to component streams from start-up.
const bool SettingObjectsRegistered = [] {
    RegisterClass<TFont>("TFont");
    RegisterClass<TKitColorObject>("TKitColorObject");
    RegisterClass<TKitCtlSettings>("TKitCtlSettings");
    return true;
}();

} // namespace
