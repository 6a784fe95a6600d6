// The two small setting objects of the library and the texts their summaries use.
#pragma once

#include "buttons/KitObject.h"
#include "ui/GraphicsColors.h"

inline constexpr const char* SKitFalse = "False";
inline constexpr const char* SKitTrue = "True";
// "False" or "True".
const char* KitBoolText(bool Value);

class TKitColorObject : public TKitObject {
public:
    TKitColorObject() = default;
    const char* ClassName() const override { return "TKitColorObject"; }

    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { SetAndNotify(FColor, Value); }
    // From another colour object: copies the colour and notifies.
    void Assign(TPersistent* Source) override;
    // The colour's name, e.g. "clBtnFace".
    std::string DescriptionText() const override;

private:
    TColor FColor = clBtnFace;
};

class TKitCtlSettings : public TKitObject {
public:
    TKitCtlSettings() = default;
    const char* ClassName() const override { return "TKitCtlSettings"; }

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { SetAndNotify(FTransparent, Value); }
    bool CtlXP() const { return FCtlXP; }
    void SetCtlXP(bool Value) { SetAndNotify(FCtlXP, Value); }
    void Assign(TPersistent* Source) override;
    // "Transp.: <Transparent>, CtlXP: <CtlXP>".
    std::string DescriptionText() const override;

private:
    bool FTransparent = false;
    bool FCtlXP = true;
};
