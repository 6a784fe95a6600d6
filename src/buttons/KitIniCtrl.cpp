/*
 * Holds where settings are stored and how their values are encoded. SetTarget resolves the target
 * and creates or drops the in-memory file, which starts with the path IniName builds. EncodeValue
 * and DecodeValue read the mode and key on each call, so text must be decoded under the settings
 * that encoded it.
 */
#include "buttons/KitIniCtrl.h"

#include "buttons/KitSysInfo.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "ui/Application.h"

namespace {

constexpr uint8_t AlphaLimit = 26;

} // namespace

TKitIniCtrl::TKitIniCtrl(TComponent* AOwner) : TKitCustomComponent(AOwner) {}

TKitIniCtrl::~TKitIniCtrl() {
    if (FMemIniFile) FMemIniFile->Clear();
}

void TKitIniCtrl::SetAlphaCounter(bool Value) {
    if (Value == FAlphaCounter) return;
    FAlphaCounter = Value;
    if (FMaxEntries > AlphaLimit) FMaxEntries = AlphaLimit;
}

void TKitIniCtrl::SetMaxEntries(uint8_t Value) {
    // Too large a value is refused, not clamped: with the counter on, 30 leaves the old figure.
    if (Value != FMaxEntries && (!FAlphaCounter || Value <= AlphaLimit)) FMaxEntries = Value;
}

void TKitIniCtrl::SetIniFile(const std::string& Value) {
    FIniFile = IsBlank(ExtractFileExt(Value)) ? Value + ".INI" : Value;
    if (FEffectiveTarget == itMemIniFile && FMemIniFile) FMemIniFile->Rename(FIniFile, false);
}

void TKitIniCtrl::SetNetUser(bool Value) {
    if (Value == FNetUser) return;
    FNetUser = Value;
    // Switching off keeps the user name already taken.
    if (Value) FUser = WindowsUserName();
}

void TKitIniCtrl::SetTarget(TKitIniTarget Value) {
    if (Value == FTarget) return;
    FTarget = Value;
    FEffectiveTarget = Value == itAuto ? itRegistry : Value;
    if (FEffectiveTarget != itMemIniFile) {
        if (FMemIniFile) FMemIniFile->Clear();
        FMemIniFile.reset();
    } else if (!FMemIniFile) {
        FMemIniFile = std::make_unique<TMemIniFile>(IniName());
    }
}

std::string TKitIniCtrl::IniName() {
    // The default is stored, so IniFile reports it from then on.
    if (FIniFile.empty()) FIniFile = ChangeFileExt(Application->ExeName(), ".INI");
    if (FIniPrefix == ppFixed) return FIniFile;
    // A folder given in IniFile is dropped here; only its file name goes under the prefix.
    return PathPrefix(FIniPrefix, true) + ExtractFileName(FIniFile);
}

std::string TKitIniCtrl::EncodeValue(const std::string& Text) {
    switch (FCryptMode) {
    case icmKey: return ScrambleText(Text, FEncKey);
    case icmTextKey: return Encode6Bit(ScrambleText(Text, FEncKey));
    case icmCustom: break;
    }
    std::string Result = Text;
    if (OnEncodeString) OnEncodeString(this, Result);
    return Result;
}

std::string TKitIniCtrl::DecodeValue(const std::string& Text) {
    switch (FCryptMode) {
    case icmKey: return UnscrambleText(Text, FEncKey);
    // Undoes the encoding steps in reverse order.
    case icmTextKey: return UnscrambleText(Decode6Bit(Text), FEncKey);
    case icmCustom: break;
    }
    std::string Result = Text;
    if (OnDecodeString) OnDecodeString(this, Result);
    return Result;
}

std::string TKitIniCtrl::WindowsUserName() { return CurrentUserName(); }
