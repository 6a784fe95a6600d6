// TKitIniCtrl: where the library's settings live (an INI file under a chosen folder, an
// in-memory INI file or the settings store) and how stored values are encoded.
#pragma once

#include "buttons/KitComponent.h"
#include "buttons/KitUtils.h"

#include <functional>
#include <memory>
#include <string>

class TMemIniFile;

enum TKitRegRootKey : uint8_t { rpClassesRoot, rpCurrentUser, rpLocalMachine, rpUsers, rpCurrentConfig, rpDynData };
enum TKitIniTarget : uint8_t { itIniFile, itRegistry, itAuto, itMemIniFile };
enum TKitIniCryptMode : uint8_t { icmKey, icmTextKey, icmCustom };

using TKitIniCryptEvent = std::function<void(TObject* Sender, std::string& Data)>;

class TKitIniCtrl : public TKitCustomComponent {
public:
    explicit TKitIniCtrl(TComponent* AOwner);
    ~TKitIniCtrl() override;
    const char* ClassName() const override { return "TKitIniCtrl"; }

    bool AlphaCounter() const { return FAlphaCounter; }
    // Switching either way limits MaxEntries to 26.
    void SetAlphaCounter(bool Value);
    uint8_t MaxEntries() const { return FMaxEntries; }
    // Above 26 while AlphaCounter is on: ignored.
    void SetMaxEntries(uint8_t Value);
    bool Common() const { return FCommon; }
    void SetCommon(bool Value) { FCommon = Value; }
    const std::string& IniFile() const { return FIniFile; }
    // A name without extension gets ".INI"; an existing memory file takes the new name.
    void SetIniFile(const std::string& Value);
    TKitPathPrefix IniPrefix() const { return FIniPrefix; }
    void SetIniPrefix(TKitPathPrefix Value) { FIniPrefix = Value; }
    bool NetUser() const { return FNetUser; }
    // Switching it on takes User from WindowsUserName.
    void SetNetUser(bool Value);
    const std::string& User() const { return FUser; }
    void SetUser(const std::string& Value) { FUser = Value; }
    const std::string& RegPath() const { return FRegPath; }
    void SetRegPath(const std::string& Value) { FRegPath = Value; }
    TKitRegRootKey RegRoot() const { return FRegRoot; }
    void SetRegRoot(TKitRegRootKey Value) { FRegRoot = Value; }
    TKitIniTarget Target() const { return FTarget; }
    // Also sets EffectiveTarget and makes or drops the memory file.
    void SetTarget(TKitIniTarget Value);
    // itAuto resolved to itRegistry.
    TKitIniTarget EffectiveTarget() const { return FEffectiveTarget; }
    TMemIniFile* MemIniFile() const { return FMemIniFile.get(); }
    uint16_t EncKey() const { return FEncKey; }
    void SetEncKey(uint16_t Value) { FEncKey = Value; }
    bool Encoded() const { return FEncoded; }
    void SetEncoded(bool Value) { FEncoded = Value; }
    TKitIniCryptMode CryptMode() const { return FCryptMode; }
    void SetCryptMode(TKitIniCryptMode Value) { FCryptMode = Value; }

    TKitIniCryptEvent OnEncodeString;
    TKitIniCryptEvent OnDecodeString;

    // The INI file's full name: IniFile (the program's name with ".INI" when empty) under the
    // folder of IniPrefix, or IniFile itself for ppFixed.
    std::string IniName();
    // The user's login name, "(Unknown)" when it cannot be found.
    virtual std::string WindowsUserName();
    virtual std::string EncodeValue(const std::string& Text);
    virtual std::string DecodeValue(const std::string& Text);

private:
    bool FAlphaCounter = false;
    uint8_t FMaxEntries = 16;
    bool FCommon = true;
    std::string FIniFile;
    TKitPathPrefix FIniPrefix = ppWindows;
    bool FNetUser = false;
    std::string FUser;
    std::string FRegPath;
    TKitRegRootKey FRegRoot = rpCurrentUser;
    TKitIniTarget FTarget = itAuto;
    TKitIniTarget FEffectiveTarget = itRegistry;
    uint16_t FEncKey = 27183;
    bool FEncoded = false;
    TKitIniCryptMode FCryptMode = icmKey;
    std::unique_ptr<TMemIniFile> FMemIniFile;
};
